#pragma once

#include <QString>

// Texts from the command line and the files (names, option values, column names) as they go into
// the program's one-line messages: a control character, a line feed above all, is shown as an
// escape (\n, \t, \r, \x1b, \x9b), so that every failure stays one line on standard error
// whatever a file is called, and no text from a file can steer the terminal.
namespace MessageText {

// The text with its control characters escaped.
QString oneLine(const QString &text);

// The same in double quotes: "low.dat".
QString quoted(const QString &text);

} // namespace MessageText
