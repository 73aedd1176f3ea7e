#pragma once

#include <QSize>
#include <QString>

// What one run of marlovex-ratio is asked to do, as its command line gave it.
struct RatioOptions
{
    QString lowFile;
    QString highFile;
    // Columns as the panel's choosers take them, 0 to 99.
    int lowX = 0;
    int lowY = 1;
    int highX = 0;
    int highY = 1;
    bool json = false;
    QString png; // empty: no picture
    QSize size{800, 600};
    bool decorate = false;
};

// The exit statuses, which scripts tell apart.
enum RatioExit {
    RatioFound = 0,
    NoRatio = 1,     // a scan has no points
    RatioFailure = 2 // a usage error, or a file that cannot be opened, read or written
};
