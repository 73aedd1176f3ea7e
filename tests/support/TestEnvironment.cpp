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
    // One device pixel per pixel whatever the caller's display asks: a test that paints at
    // another ratio says so itself.
    for (const char *scaling : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                                "QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_FONT_DPI"})
        qunsetenv(scaling);
    qputenv("LC_ALL", "C.UTF-8");
    std::setlocale(LC_ALL, "C.UTF-8");
    qputenv("FONTCONFIG_FILE", MARLOVEX_TEST_FONTS);
}
