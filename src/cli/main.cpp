#include "RatioCommand.h"
#include "RuntimeFolder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>

#include <memory>

int main(int argc, char *argv[])
{
    // Every argument is the user's and read by our own parser; the toolkit sees the program's
    // name only, so that none of its options (-platform, -style, ...) can take one away.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    RatioCommand command(arguments);

    static char programName[] = "marlovex-ratio";
    int toolkitArgc = 1;
    char *toolkitArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    std::unique_ptr<QTemporaryDir> runtimeFolder;
    std::unique_ptr<QCoreApplication> app;
    if (command.paints()) {
        // Scripts run this without a display: unless the caller chose a platform, the offscreen
        // one serves the fonts and the pictures.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // Outside a login session the platform would warn about its runtime folder on every run.
        runtimeFolder = providePrivateRuntimeFolder();
        app = std::make_unique<QGuiApplication>(toolkitArgc, toolkitArgv);
    } else {
        app = std::make_unique<QCoreApplication>(toolkitArgc, toolkitArgv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("marlovex-ratio"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MARLOVEX_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    return command.exec(out, err);
}
