#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program's arguments as text, each checked to turn back into the very bytes it came from,
// so that a file name opens the file it names and two names never become one; on Windows the
// wide command line itself (wideArguments), which argv's bytes could not carry whole.
namespace ProgramArguments {
// The arguments, the program first; nothing when one does not survive as text, with error naming
// it.
std::optional<QStringList> read(int argc, char **argv, QString *error);
} // namespace ProgramArguments
