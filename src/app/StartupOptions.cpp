#include "app/StartupOptions.h"

#include <QString>

bool catalogueSwitch(int argc, const char *const *argv)
{
    bool on = true;
    // Each match overwrites the previous one: "-e -j" sets false, then true.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromUtf8(argv[i]);
        if (arg == QLatin1String("-j"))
            on = true;
        if (arg == QLatin1String("-e"))
            on = false;
    }
    // The marker check runs after the options, so it overrides "-j".
    if (argc > 0 && QString::fromUtf8(argv[0]).indexOf(QLatin1String(englishMarker), 0, Qt::CaseSensitive) >= 0)
        on = false;
    return on;
}

StartupArguments startupArguments(const QStringList &arguments)
{
    StartupArguments given;
    bool options = true;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        if (options && arg == QLatin1String("--"))
            options = false;
        else if (options && (arg == QLatin1String("-j") || arg == QLatin1String("-e")))
            continue;
        else if (options && arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-"))
            given.unknownOptions << arg;
        else
            given.files << arg;
    }
    return given;
}
