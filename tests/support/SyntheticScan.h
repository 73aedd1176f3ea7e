#pragma once

#include <QString>

// Writes a synthetic scan file laid out like a real one: a few "#" header lines, then one line
// per point with three columns, the energy, then the low- and the high-energy counts, separated
// by a tab and a space. The counts follow an absorption edge with fine structure and noise, so a
// curve of a million points fills every pixel column with short vertical runs, as real data
// does. The same line count always gives the same bytes.
class SyntheticScan
{
public:
    explicit SyntheticScan(qint64 lines);

    // False when the file cannot be written.
    bool write(const QString &path) const;

private:
    qint64 lines = 0;
};
