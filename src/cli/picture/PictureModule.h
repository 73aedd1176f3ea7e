#pragma once

#include "cli/RatioPicture.h"

#include <QByteArray>
#include <QString>

#include <memory>

class Comparison;
class QCoreApplication;
struct RatioOptions;

// What only a run that paints needs: the application object that fonts need and the picture
// itself. Everything else marlovex-ratio does needs Qt Core alone, so the program reaches this
// code through pictureModule() only when it paints: where the build loads it on demand, a text run
// never maps the toolkit's painting libraries.
class PictureModule
{
public:
    virtual ~PictureModule() = default;

    // A QGuiApplication on argc and argv, which the toolkit keeps for the application's whole
    // life. A painting run without a platform chosen in QT_QPA_PLATFORM uses the offscreen one,
    // which needs no display. When the platform cannot start, the program says so in one line on
    // standard error, naming itself programName, and ends with status 2 instead of the toolkit's
    // abort.
    virtual std::unique_ptr<QCoreApplication> startApplication(int &argc, char **argv,
                                                               const char *programName) const = 0;

    // The picture's file as RatioPicture::render makes it of the run's comparison.
    virtual QByteArray render(const RatioOptions &options, const Comparison &comparison, QString *error) const = 0;
};

// The picture code: linked into the program, or loaded from the program's picture module the first
// time it is asked for. Null, with one line in error (no program name, no end of line) saying why,
// when the module cannot be loaded; error may be null once a call has succeeded.
const PictureModule *pictureModule(QString *error);
