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

// What the command line asks of the window once the application object has taken its own
// options (-style, -platform, ...) out: the scan files it names, in order, and the options it
// does not know, which name no file. After the program's name, "-j" and "-e" are the language's;
// any other argument that starts with "-" but "-" itself is an option until "--", which is none;
// after "--" every argument names a file, so that a file named "-E" can be loaded.
struct StartupArguments
{
    QStringList files;
    QStringList unknownOptions;
};

StartupArguments startupArguments(const QStringList &arguments);
