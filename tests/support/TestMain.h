#pragma once

#include "support/TestEnvironment.h"

#include <QApplication>
#include <QtTest>

// The body of QTEST_MAIN for a widgets test, on Qt 5 and Qt 6 alike: the application object with
// the fixed 96 DPI every Qt test assumes, then the test object run over the arguments.
#define MARLOVEX_TEST_RUN(TestObject)                                                              \
    QApplication app(argc, argv);                                                                  \
    app.setAttribute(Qt::AA_Use96Dpi, true);                                                       \
    TestObject tc;                                                                                 \
    QTEST_SET_MAIN_SOURCE_PATH                                                                     \
    return QTest::qExec(&tc, argc, argv);

// QTEST_MAIN for the project's tests: the same, with the environment made the test's own before
// the application object exists.
#define MARLOVEX_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        prepareTestEnvironment();                                                                  \
        MARLOVEX_TEST_RUN(TestObject)                                                              \
    }
