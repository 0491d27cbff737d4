#pragma once

#include <QTest>

#include "platform/ruvudapplication.h"
#include "platform/windowowner.h"

// Like QTEST_MAIN, but with the program's own application object, so the
// tests run under the same event handling as the program, and with its bound
// on the toolkit's teardown (Qt 6.4 on Wayland can deadlock there).
#define RUVUD_TEST_MAIN(TestClass)                                                                 \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        RuvudApplication::prepare();                                                               \
        RuvudApplication app(argc, argv);                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        WindowOwner windows;                                                                       \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        const int status = QTest::qExec(&tc, argc, argv);                                          \
        RuvudApplication::ended(status);                                                           \
        return status;                                                                             \
    }
