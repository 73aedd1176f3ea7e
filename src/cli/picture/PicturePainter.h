/*
 * Implements the interface without data members of its own, so that the one static const instance
 * pictureModule() hands out serves every call.
 */
#pragma once

#include "cli/picture/PictureModule.h"

// The picture code itself, on QGuiApplication and RatioPicture.
class PicturePainter : public PictureModule
{
public:
    std::unique_ptr<QCoreApplication> startApplication(int &argc, char **argv,
                                                       const char *programName) const override;
    QByteArray render(const RatioOptions &options, const Comparison &comparison, QString *error) const override;
};
