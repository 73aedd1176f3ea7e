#pragma once

#include <QStringList>

#include <optional>

// The program's arguments as the system keeps them, where it keeps them as wide characters: on
// Windows the process's command line in UTF-16, split as the C runtime splits it, so that a file
// name outside the ANSI code page arrives whole instead of with '?' in argv's bytes. None
// elsewhere, where argv's bytes are the arguments themselves.
std::optional<QStringList> wideArguments();
