#pragma once

#include <QCoreApplication>

#include <memory>

// The application object marlovex-ratio runs under: a QGuiApplication when it paints (fonts need
// one), else a QCoreApplication. Either gets the program's name as its only argument, so that
// none of the toolkit's own options (-platform, -style, -reverse, ...) can take one of the
// user's. A painting run without a platform chosen in QT_QPA_PLATFORM uses the offscreen one,
// which needs no display. When the platform cannot start, the program says so in one line on
// standard error and ends with status 2, instead of the toolkit's abort.
std::unique_ptr<QCoreApplication> startApplication(bool paints, const char *programPath);
