/*
 * Handles the same two switches twice: on the raw argv to decide about the catalogue, and on the
 * application's argument list to keep them out of the file names.
 */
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

QStringList fileArguments(const QStringList &arguments)
{
    QStringList files;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] != QLatin1String("-j") && arguments[i] != QLatin1String("-e"))
            files << arguments[i];
    }
    return files;
}
