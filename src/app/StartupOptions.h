#pragma once

#include <QStringList>

// Name of the Japanese catalogue in the resource system; QTranslator::load tries the ".qm"
// suffix first, which is where the build embeds it.
inline constexpr const char *catalogueResource = ":Marlovex_ja_JP";

// Marker in the program path that switches the catalogue off whatever the options say.
inline constexpr const char *englishMarker = "qMBEce";

// Reads the command line before the application object exists and tells whether the Japanese
// catalogue is to be loaded. "-j" turns it on (the default), "-e" off, the last one winning;
// any other argument is ignored. The marker anywhere in argv[0] turns it off.
bool catalogueSwitch(int argc, const char *const *argv);

// The scan files named on the command line, in order: every argument after the program's name
// but "-j" and "-e", once the application object has taken its own options out.
QStringList fileArguments(const QStringList &arguments);
