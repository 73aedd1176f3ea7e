/*
 * Creates the application object, a plain QCoreApplication or the one the picture module makes for
 * painting, then gives it its name and version.
 */
#include "cli/ApplicationStart.h"

#include "cli/picture/PictureModule.h"

namespace {

const char programName[] = "marlovex-ratio";

} // namespace

std::unique_ptr<QCoreApplication> startApplication(bool paints, const char *programPath)
{
    // The toolkit keeps references to both for the application's whole life.
    static QByteArray path(programPath ? programPath : programName);
    // These statics are initialised on the first call, so a later call's programPath has no
    // effect.
    static int argc = 1;
    static char *argv[] = {path.data(), nullptr};

    std::unique_ptr<QCoreApplication> app;
    if (paints)
        app = pictureModule(nullptr)->startApplication(argc, argv, programName);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    // ColumnListing::exec starts its messages with this name.
    QCoreApplication::setApplicationName(QLatin1String(programName));
    QCoreApplication::setApplicationVersion(QStringLiteral(MARLOVEX_VERSION));
    return app;
}
