#pragma once

#include <QGuiApplication>
#include <QtGlobal>

#include <cstring>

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

// The fuzzed code must agree on every bit of a double, so -0.0 and NaN payloads count.
inline bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
