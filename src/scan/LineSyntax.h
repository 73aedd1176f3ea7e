#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

struct ScanReadCounts;

// The syntax of a scan file's lines, which every reader of them follows: the fast reader, the
// header's column names and the tests' reference reader. A line counts once simplified (white
// space trimmed at both ends and run together into single spaces between fields). It is a comment
// when it begins with the comment marker, and a data line when it is longer than the larger of the
// columns asked for and no comment; its fields are what white space separates, numbered from 0,
// and each field's value is what the toolkit's number conversion gives it.

// What begins a comment line.
inline constexpr char commentMarker = '#';

// The white space that QString::simplified and "\s" see among ASCII characters: tab, line feed,
// vertical tab, form feed, carriage return and space. A table keeps the field scan short.
struct AsciiSpaceTable
{
    bool space[256] = {};
    constexpr AsciiSpaceTable()
    {
        for (int c = '\t'; c <= '\r'; ++c)
            space[c] = true;
        space[int(' ')] = true;
    }
};
inline constexpr AsciiSpaceTable asciiSpaceTable;

inline bool isAsciiSpace(char c)
{
    return asciiSpaceTable.space[static_cast<unsigned char>(c)];
}

// The white space between fields in decoded text, QChar::isSpace, with the ASCII answer first.
inline bool isFieldSpace(ushort c)
{
    if (c < 0x80)
        return isAsciiSpace(char(c));
    return QChar::isSpace(uint(c));
}

// Whether a simplified line is a comment.
bool isCommentLine(const QString &simplified);

// Whether a simplified line is a data line for columns whose larger number is largerColumn.
bool isScanDataLine(const QString &simplified, int largerColumn);

// The fields of a simplified line, numbered from 0, as the reader splits a data line.
QStringList scanLineFields(const QString &simplified);

// A field's value as the toolkit converts it: one it rejects reads as 0, and is counted as
// non-numeric in counts when they are given.
double scanFieldValue(const QString &field, ScanReadCounts *counts = nullptr);
