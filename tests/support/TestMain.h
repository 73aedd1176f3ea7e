#pragma once

#include "support/TestEnvironment.h"

#include <QtTest>

// QTEST_MAIN for the project's tests: the same, with the environment made the test's own before
// the application object exists.
#define MARLOVEX_TEST_MAIN(TestObject)                                                             \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        prepareTestEnvironment();                                                                  \
        QTEST_MAIN_IMPL(TestObject)                                                                \
    }
