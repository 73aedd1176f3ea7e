#pragma once

#include <QCoreApplication>

#include <memory>

// The application object marlovex-ratio runs under: a QGuiApplication when it paints (fonts need
// one; see PictureModule::startApplication, whose module must have been loaded already), else a
// QCoreApplication. Either gets the program's name as its only argument, so that none of the
// toolkit's own options (-platform, -style, -reverse, ...) can take one of the user's.
std::unique_ptr<QCoreApplication> startApplication(bool paints, const char *programPath);
