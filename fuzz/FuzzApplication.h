#pragma once

#include <QGuiApplication>
#include <QtGlobal>

// Fonts and images need an application object: one lives for the whole fuzzing run, on the
// platform that needs no display, and the toolkit's warnings about hostile values stay quiet.
inline void startGuiApplication(const char *name)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char *argv[] = {const_cast<char *>(name), nullptr};
    static QGuiApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

// The same for a target that runs marlovex-ratio's command in-process: messages name the program.
inline void startRatioApplication()
{
    startGuiApplication("marlovex-ratio");
    QCoreApplication::setApplicationName(QStringLiteral("marlovex-ratio"));
}
