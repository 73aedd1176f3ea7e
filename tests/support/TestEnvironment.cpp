#include "support/TestEnvironment.h"

#include <QByteArray>

#include <clocale>

void prepareTestEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The caller's rules and configuration would take precedence over the rules a test sets.
    qunsetenv("QT_LOGGING_RULES");
    qunsetenv("QT_LOGGING_CONF");
    qunsetenv("QT_MESSAGE_PATTERN");
    qputenv("LC_ALL", "C.UTF-8");
    std::setlocale(LC_ALL, "C.UTF-8");
    qputenv("FONTCONFIG_FILE", MARLOVEX_TEST_FONTS);
}
