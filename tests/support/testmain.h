#pragma once

#include <QTest>

#include "platform/ruvudapplication.h"
#include "platform/windowowner.h"

// Like QTEST_MAIN, but with the program's own application object, so the
// tests run under the same event handling as the program.
#define RUVUD_TEST_MAIN(TestClass)                                                                 \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        RuvudApplication::prepare();                                                               \
        RuvudApplication app(argc, argv);                                                          \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        WindowOwner windows;                                                                       \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
