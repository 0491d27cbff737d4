# The two commands a fresh machine needs: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test test-sanitizers bench screenshots package clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVUD_WERROR=ON >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/ruvud-zelvo

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD)/bench/bench_drawnumbers
	@$(BUILD)/bench/bench_startup

clean:
	rm -rf $(BUILD)

screenshots: build
	@$(BUILD)/tools/screenshots docs/screenshots
	@$(BUILD)/tools/browserscreenshot docs/screenshots

package: build
	@cd $(BUILD) && cpack -G DEB

# The test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a second build folder. The web engine does not run under the sanitizers,
# so the tests labelled "web" are left out there, and so is the package test.
ASAN_BUILD ?= build-asan
test-sanitizers: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUVUD_WERROR=ON -DRUVUD_SANITIZE=ON -DRUVUD_BUILD_BENCHMARKS=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE 'web|packaging'
