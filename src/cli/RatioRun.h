#pragma once

#include "RatioOptions.h"
#include "ScanSet.h"

#include <QString>

class QTextStream;
struct PlotFindings;

// One run of marlovex-ratio once its command line is accepted: reads both scans, finds where
// their ratio is largest, writes the picture when asked and prints the result.
class RatioRun
{
public:
    explicit RatioRun(const RatioOptions &options);

    // Returns the exit status; the result goes to out, one line per failure to err.
    int exec(QTextStream &out, QTextStream &err);

private:
    // Which file and columns scan fno (0 low, 1 high) comes from, and its name in messages.
    struct Source
    {
        QString role;
        QString file;
        int x = 0;
        int y = 1;
    };

    Source source(int fno) const;
    bool readScan(int fno, QTextStream &err);
    bool writePicture(QTextStream &err) const;
    QString resultText(const PlotFindings &found) const;

    const RatioOptions options;
    ScanSet scans[2];
};
