#pragma once

#include "platform/Platform.h"

#include <QByteArray>
#include <QtTest>

// Scenarios that only Unix's own calls meet: FIFOs and terminals, descriptors named as files,
// signals other than standard C's, owners, hard links, the file behind standard input. The
// portable build (MARLOVEX_PORTABLE_PLATFORM) runs on Unix too, where such a scenario can be set
// up but the calls that handle it are not made, so there these tests are skipped, saying so.
//
// A whole test: UNIX_ONLY("what it needs") as its first line, or its body within
// #if MARLOVEX_PLATFORM(UNIX) where it makes Unix calls itself. One row of a table: its tag
// written UNIX_ONLY_ROW("tag") where the row is added, and SKIP_UNIX_ONLY_ROWS() as the test's
// first line.
#define UNIX_ONLY_ROW(tag) tag " [Unix only]"

#if MARLOVEX_PLATFORM(UNIX)
#define UNIX_ONLY(what) ((void)0)
#define SKIP_UNIX_ONLY_ROWS() ((void)0)
#else
#define UNIX_ONLY(what) QSKIP("Unix only: " what)
#define SKIP_UNIX_ONLY_ROWS()                                                                      \
    do {                                                                                           \
        if (QByteArray(QTest::currentDataTag()).endsWith(" [Unix only]"))                          \
            QSKIP("Unix only");                                                                    \
    } while (false)
#endif
