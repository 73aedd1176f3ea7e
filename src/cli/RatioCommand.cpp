#include "cli/RatioCommand.h"

#include "cli/ColumnListing.h"
#include "cli/RatioBatch.h"
#include "cli/RatioRun.h"
#include "platform/WorkThreads.h"
#include "cli/RunWatch.h"
#include "cli/io/ProgressLine.h"
#include "platform/Terminal.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <new>
#include <optional>

namespace {

// The bytes read of a run's two scans, for its progress.
class ScanProgress : public RunWatch
{
public:
    explicit ScanProgress(ProgressLine &line)
        : line(line)
    {
    }

    void scanStarts(int) override { read = 0; }
    bool reading(qint64 bytesRead, qint64) override
    {
        // Both the source and the reader tell, each its own count: only a gain counts.
        if (bytesRead > read) {
            line.add(bytesRead - read);
            read = bytesRead;
        }
        return true;
    }
    void runEnds() override { line.finish(); }

private:
    ProgressLine &line;
    qint64 read = 0; // of the scan being read
};

// Both scans' sizes where both are files, else -1.
qint64 scanBytes(const RatioOptions &options)
{
    qint64 total = 0;
    for (const QString &name : {options.lowFile, options.highFile}) {
        const QFileInfo file(name);
        if (name == QLatin1String("-") || !file.isFile())
            return -1;
        total += file.size();
    }
    return total;
}

// Where a run shows its progress: on a terminal's standard error by default, in any standard
// error with --progress, never with --no-progress or, by default, with --quiet.
std::optional<ProgressLine::Shown> progressShown(const RatioOptions &options)
{
    const bool terminal = isTerminal(2);
    switch (options.progress) {
    case RatioOptions::Progress::Hidden:
        return std::nullopt;
    case RatioOptions::Progress::Shown:
        return terminal ? ProgressLine::Shown::OnTerminal : ProgressLine::Shown::InLog;
    case RatioOptions::Progress::Automatic:
        break;
    }
    if (options.quiet || !terminal)
        return std::nullopt;
    return ProgressLine::Shown::OnTerminal;
}

} // namespace

RatioCommand::RatioCommand(const QStringList &arguments)
    : request(commandLine.parse(arguments, &usageError))
{
}

bool RatioCommand::paints() const
{
    return (request == RatioCommandLine::Request::Run || request == RatioCommandLine::Request::Batch)
        && !commandLine.options().picture.isEmpty();
}

int RatioCommand::exec(QTextStream &out, QTextStream &err)
{
    switch (request) {
    case RatioCommandLine::Request::Help:
    case RatioCommandLine::Request::HelpAll:
        out << commandLine.helpText(request == RatioCommandLine::Request::HelpAll);
        return 0;
    case RatioCommandLine::Request::Version:
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        return 0;
    case RatioCommandLine::Request::UsageError:
        err << QCoreApplication::applicationName() << ": " << usageError << " (see --help)\n";
        return RatioFailure;
    case RatioCommandLine::Request::Run:
    case RatioCommandLine::Request::Columns:
    case RatioCommandLine::Request::Batch:
        break;
    }
    if (standardInput)
        return run(out, err, standardInput);
    // Opening reads nothing: standard input is read only where "-" names it.
    QFile input;
    if (!input.open(fileno(stdin), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return run(out, err, nullptr);
    return run(out, err, &input);
}

int RatioCommand::run(QTextStream &out, QTextStream &err, QIODevice *input)
{
    // Memory that runs out where no check can see it (a scan's points, the painter's own
    // buffers) ends the run with its reason, not with an abort.
    try {
        const RatioOptions &options = commandLine.options();
        if (request == RatioCommandLine::Request::Columns)
            return ColumnListing(options.columnsFile, input).exec(out, err);
        const std::optional<ProgressLine::Shown> shown = progressShown(options);
        // A batch's threads are its pairs, each read and compared on one; a single run's are its
        // pair's.
        const WorkThreads::Bound threads(request == RatioCommandLine::Request::Batch ? 1
                                         : options.jobsGiven                         ? options.jobs
                                                                                     : 0);
        if (request == RatioCommandLine::Request::Batch) {
            std::optional<ProgressLine> progress;
            if (shown)
                progress.emplace(ProgressLine::Counts::Pairs, *shown);
            RatioBatch batch(options, input);
            batch.setProgress(progress ? &*progress : nullptr);
            return batch.exec(out, err);
        }
        RatioRun single(options, input);
        if (!shown)
            return single.exec(out, err);
        ProgressLine progress(ProgressLine::Counts::Bytes, *shown);
        ScanProgress watch(progress);
        progress.setTotal(scanBytes(options));
        progress.start();
        single.setWatch(&watch);
        return single.exec(out, err);
    } catch (const std::bad_alloc &) {
        err << QCoreApplication::applicationName() << ": out of memory\n";
        return isBatch() ? BatchFailure : RatioFailure;
    }
}
