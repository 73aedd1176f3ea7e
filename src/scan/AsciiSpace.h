#pragma once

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
