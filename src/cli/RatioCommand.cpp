#include "RatioCommand.h"

#include "RatioRun.h"

#include <QCoreApplication>
#include <QTextStream>

#include <new>

RatioCommand::RatioCommand(const QStringList &arguments)
    : request(commandLine.parse(arguments))
{
}

bool RatioCommand::paints() const
{
    return request == RatioCommandLine::Request::Run && !commandLine.options().png.isEmpty();
}

int RatioCommand::exec(QTextStream &out, QTextStream &err)
{
    switch (request) {
    case RatioCommandLine::Request::Help:
        out << commandLine.helpText();
        return 0;
    case RatioCommandLine::Request::Version:
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
        return 0;
    case RatioCommandLine::Request::UsageError:
        err << QCoreApplication::applicationName() << ": " << commandLine.error() << " (see --help)\n";
        return RatioFailure;
    case RatioCommandLine::Request::Run:
        break;
    }
    // Memory that runs out where no check can see it (a scan's points, the painter's own
    // buffers) ends the run with its reason, not with an abort.
    try {
        return RatioRun(commandLine.options()).exec(out, err);
    } catch (const std::bad_alloc &) {
        err << QCoreApplication::applicationName() << ": out of memory\n";
        return RatioFailure;
    }
}
