#pragma once

#include "cli/RatioOptions.h"
#include "cli/RatioReport.h"
#include "cli/ScanInput.h"
#include "files/OutputFile.h"
#include "scan/ColumnExpression.h"
#include "scan/PointFormula.h"
#include "scan/ScanReadCounts.h"
#include "scan/ScanSet.h"

#include <QString>

#include <optional>

class Comparison;
class QIODevice;
class QTextStream;
class RatioPairs;
class RunWatch;
struct RatioMaximum;
struct ScanOrigin;

// One run of marlovex-ratio once its command line is accepted: reads both scans (their headers
// too where a column is named or a figure titled), compares them as the options ask (Comparison:
// the pairs, the largest ratio within the window, the doubts), writes the picture and the table
// when asked and prints the result with its warnings.
class RatioRun
{
public:
    // standardInput is what "-" reads; it may be nullptr when no input is "-".
    RatioRun(const RatioOptions &options, QIODevice *standardInput);

    // Returns the exit status; the result goes to out, warnings and one line per failure to err.
    int exec(QTextStream &out, QTextStream &err);

    // The run up to what it prints: reads, pairs, finds the maximum and writes the files asked
    // for. A failure goes to err as exec prints it; out takes only the table on standard output.
    // A batch runs each pair through it, so that its result is the single run's.
    struct Outcome
    {
        int status = RatioFailure;
        std::optional<RatioReport> report; // when a ratio was found
    };
    Outcome run(QTextStream &out, QTextStream &err);
    // The output files already resolved for this run (a batch resolves every pair's as it takes
    // it); what is not given is resolved when the run starts.
    void useOutputs(const std::optional<OutputFile> &picture, const std::optional<OutputFile> &table);
    // The report's warning lines, after the scans' names where the options ask for them.
    QString warnings(const RatioReport &report) const;
    // What hears of the reading and may end the run (RunWatch), for the run's whole life; nullptr
    // (the default) for none: then every wait lasts as long as it takes.
    void setWatch(RunWatch *watch) { this->watch = watch; }

private:
    // Which input and columns scan fno (0 low, 1 high) comes from, and its name in messages.
    struct Source
    {
        QString role;
        const ColumnChoice &x;
        const ColumnChoice &y;
    };

    Source source(int fno) const;
    // Whether the scan's header must be read: a column is given by name, or a figure's title
    // names its columns.
    bool needsHeader(int fno) const;
    // An output name that leads nowhere a file can be written (a symlink loop, a chain longer
    // than the system follows) is refused before anything is read, and so is a target that is
    // one of the inputs, under any name.
    bool refuseOutputs(QTextStream &err) const;
    // A table and a picture that are one file, under any names, are refused the same way: the
    // picture, written last, would replace the table.
    bool refuseTableOverPicture(QTextStream &err) const;
    // Spools what must be, reads the headers needed and turns column names into numbers.
    bool prepareInput(int fno, QTextStream &err);
    // The column or expression the choice stands for, its names looked up; false with one line
    // on err when it stands for none.
    bool resolveAxis(int fno, int axis, QTextStream &err);
    // How scan fno's points are made of its fields.
    PointFormula formula(int fno) const;
    // "columns 0 and 1", or every column the expressions refer to, for messages.
    QString columnsText(int fno) const;
    // Why scan fno has no points where its header shows it: a column beyond those it names.
    QString missingColumn(int fno) const;
    bool readScan(int fno, QTextStream &err);
    // Where scan fno came from, for the doubts and the figure's titles.
    ScanOrigin origin(int fno) const;
    // The exit status when there is no maximum to report (with its line on err), else none.
    std::optional<int> refuseNoMaximum(const RatioPairs &pairs, const RatioMaximum &maximum, QTextStream &err) const;
    // The picture is made in memory before any file is written, and written after the table.
    bool writeFiles(const Comparison &comparison, QTextStream &out, QTextStream &err);
    bool writeTable(const RatioPairs &pairs, QTextStream &out, QTextStream &err);
    // Whether the watch ended the run; if so, one line on err that says why and what the run
    // was doing.
    bool stoppedWhile(const QString &doing, QTextStream &err) const;
    void writeFailed(const QString &name, const QString &why, QTextStream &err) const;

    const RatioOptions options;
    ScanInput inputs[2];
    // x and y of each scan: a column (ColumnExpression::column) or an expression, its names
    // looked up.
    ColumnExpression axes[2][2];
    ScanSet scans[2];
    ScanReadCounts counts[2];
    // The files named, each resolved once: what is checked against the inputs is what is written.
    std::optional<OutputFile> tableFile;
    std::optional<OutputFile> pictureFile;
    RunWatch *watch = nullptr;
};
