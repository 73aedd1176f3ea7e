#include "cli/io/RuntimeFolder.h"

#include "files/FileNames.h"
#include "files/SignalCleanup.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

std::unique_ptr<QTemporaryDir> providePrivateRuntimeFolder()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    // The template is explicit because no application name is known yet. QTemporaryDir makes
    // the folder with mode 0700, as the toolkit demands of a runtime folder.
    auto folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/marlovex-ratio-runtime-XXXXXX"));
    if (!folder->isValid())
        return nullptr;
    // Left empty by the run; a signal that ends it takes the folder with it.
    SignalCleanup::removeOnSignal(folder->path(), true);
    qputenv("XDG_RUNTIME_DIR", FileNames::encode(folder->path()));
    return folder;
#else
    return nullptr;
#endif
}
