# The loopback web server of the web tests, also serving the screenshot tools
# and the benchmarks: one small static library all of them link.
find_package(Qt6 REQUIRED COMPONENTS Network)
add_library(ruvud_webtestsupport STATIC
    ${CMAKE_CURRENT_LIST_DIR}/loopbackserver.h ${CMAKE_CURRENT_LIST_DIR}/loopbackserver.cpp)
target_include_directories(ruvud_webtestsupport PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(ruvud_webtestsupport PUBLIC Qt6::Network Qt6::Core)
