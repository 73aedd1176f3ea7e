#pragma once

#include "RatioOptions.h"
#include "ScanSet.h"

#include <QByteArray>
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
    // A target that is one of the inputs, under any name, is refused before anything is read.
    bool refuseInputsAsOutputs(QTextStream &err) const;
    bool readScan(int fno, QTextStream &err);
    // The picture as PNG bytes; none when the memory for an image or a painter ran out.
    QByteArray pictureBytes() const;
    bool writePicture(QTextStream &err) const;
    QString resultText(const PlotFindings &found) const;

    const RatioOptions options;
    ScanSet scans[2];
};
