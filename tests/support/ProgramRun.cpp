/*
 * Runs built programs for the tests and gathers their exit code and output. Both ways of starting
 * end in the same wait, which leaves the result at its defaults when the program fails to finish
 * normally.
 */
#include "support/ProgramRun.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

QProcessEnvironment scriptEnvironment()
{
    // Static, so the folder outlives each returned environment that names it and is shared by
    // them.
    static const QTemporaryDir runtime;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    return environment;
}

namespace {

ProgramRun finished(QProcess &process)
{
    ProgramRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace

ProgramRun runProgram(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.start(program, arguments);
    return finished(process);
}

ProgramRun runProgram(QProcess &process, const QString &program, const QStringList &arguments,
                      const QByteArray &input)
{
    process.start(program, arguments);
    process.write(input);
    // Without this, a program reading to the end of its input would wait forever.
    process.closeWriteChannel();
    return finished(process);
}

QByteArray withoutCreationDate(QByteArray pdf)
{
    static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9Z+'-]*\\)"));
    // Latin-1 maps every byte to one character and back, so the PDF's binary parts survive the
    // round trip.
    return QString::fromLatin1(pdf).remove(date).toLatin1();
}
