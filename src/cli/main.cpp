#include "cli/ApplicationStart.h"
#include "cli/ProgramArguments.h"
#include "cli/RatioCommand.h"
#include "cli/RatioOptions.h"
#include "cli/io/RuntimeFolder.h"
#include "cli/io/StandardOutput.h"
#include "cli/picture/PictureModule.h"
#include "files/FileNames.h"
#include "files/FileSystem.h"
#include "files/SignalCleanup.h"
#include "platform/BrokenPipe.h"

#include <QTextStream>


int main(int argc, char *argv[])
{
    // Before any file is opened or written: closed standard streams stay unusable, a reader
    // that went away is a failed write, a signal leaves no temporary file behind, and file
    // names keep their bytes.
    FileSystem::guardStandardStreams();
    ignoreBrokenPipe();
    SignalCleanup::install();
    FileNames::keepBytes();

    FileNames::TextOutput errors(stderr);
    QTextStream &err = errors.stream();
    QString refused;
    const std::optional<QStringList> arguments = ProgramArguments::read(argc, argv, &refused);
    if (!arguments) {
        err << "marlovex-ratio: " << refused << '\n';
        return RatioFailure;
    }
    // The command line is read before any application object exists, by our own parser only.
    RatioCommand command(*arguments);
    // Outside a login session a platform would warn about its runtime folder on every run.
    PrivateRuntimeFolder runtimeFolder;
    if (command.paints()) {
        // The picture code, with the toolkit's painting libraries, is loaded by painting runs only.
        QString why;
        if (!pictureModule(&why)) {
            err << "marlovex-ratio: " << why << '\n';
            return RatioFailure;
        }
        runtimeFolder.provide();
    }
    const auto app = startApplication(command.paints(), argc > 0 ? argv[0] : nullptr);
    runtimeFolder.end();

    // A result that cannot be written to standard output is a failure like any other.
    StandardOutput out;
    const int status = command.exec(out.stream(), err);
    QString lost;
    if (!out.finish(&lost)) {
        // A failed run has reported its failure and ends with it, one line: most often it was
        // this very write (the table on standard output), which a second line would repeat.
        if (command.isBatch() ? status != BatchFailure : status != RatioFailure)
            err << QCoreApplication::applicationName() << ": cannot write to standard output: " << lost << '\n';
        return command.isBatch() ? BatchFailure : RatioFailure;
    }
    return status;
}
