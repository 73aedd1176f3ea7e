// pictureModule() for a program that loads its picture code on demand: the shared module beside
// the program (a build folder), else in the installed program's private library folder. Only
// these two places are tried, each as an absolute path worked out from where the program itself
// lies, so that neither the working folder nor the environment can choose the code loaded.

#include "cli/picture/PictureModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

using Entry = const PictureModule *(*)(const char *version);

// The folder of the program file, links resolved: Linux names it in /proc.
QString programFolder()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

const PictureModule *load(QString *error)
{
    const QString folder = programFolder();
    if (folder.isEmpty()) {
        *error = QStringLiteral("cannot load the picture module: the program's own folder is unknown");
        return nullptr;
    }
    const QString name = QStringLiteral(MARLOVEX_PICTURE_MODULE_NAME);
    const QString installed = QDir::cleanPath(folder + QStringLiteral("/" MARLOVEX_PICTURE_MODULE_FOLDER));
    // Never unloaded: the application object and the painting live in it until the program ends.
    static QLibrary library;
    for (const QString &path : {folder + QLatin1Char('/') + name, installed + QLatin1Char('/') + name}) {
        if (!QFileInfo(path).isFile())
            continue;
        library.setFileName(path);
        const auto entry = reinterpret_cast<Entry>(library.resolve("marlovexRatioPicture"));
        if (!entry) {
            *error = QStringLiteral("cannot load the picture module %1: %2").arg(path, library.errorString());
            return nullptr;
        }
        if (const PictureModule *module = entry(MARLOVEX_VERSION))
            return module;
        *error = QStringLiteral("cannot load the picture module %1: it belongs to another version").arg(path);
        return nullptr;
    }
    *error = QStringLiteral("cannot load the picture module: no %1 beside the program or in %2")
                 .arg(name, installed);
    return nullptr;
}

} // namespace

const PictureModule *pictureModule(QString *error)
{
    static QString failure;
    static const PictureModule *const module = load(&failure);
    if (!module && error)
        *error = failure;
    return module;
}
