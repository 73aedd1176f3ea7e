#include "RatioCommand.h"
#include "RuntimeFolder.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Scripts run this without a display: unless the caller chose a platform, the offscreen one
    // serves the fonts and the pictures.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Outside a login session the toolkit would warn about its runtime folder on every run.
    const auto runtimeFolder = providePrivateRuntimeFolder();
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("marlovex-ratio"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MARLOVEX_VERSION));

    QTextStream out(stdout);
    QTextStream err(stderr);
    return runRatioCommand(QCoreApplication::arguments(), out, err);
}
