#include "cli/RatioCommand.h"

#include "cli/ColumnListing.h"
#include "cli/RatioRun.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <new>

RatioCommand::RatioCommand(const QStringList &arguments)
    : request(commandLine.parse(arguments, &usageError))
{
}

bool RatioCommand::paints() const
{
    return request == RatioCommandLine::Request::Run && !commandLine.options().picture.isEmpty();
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
        return RatioRun(options, input).exec(out, err);
    } catch (const std::bad_alloc &) {
        err << QCoreApplication::applicationName() << ": out of memory\n";
        return RatioFailure;
    }
}
