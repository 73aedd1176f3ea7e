#include "cli/io/RuntimeFolder.h"

#include "files/FileNames.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

void PrivateRuntimeFolder::provide()
{
// Where the toolkit reads the variable, whatever the platform functions do.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    if (folder.isHeld() || !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // The name is explicit because no application name is known yet; mode 0700, as the toolkit
    // demands of a runtime folder.
    if (!folder.createFolder(FileNames::encode(QDir::tempPath() + QStringLiteral("/marlovex-ratio-runtime-")), 0700))
        return;
    qputenv("XDG_RUNTIME_DIR", folder.path());
#endif
}

void PrivateRuntimeFolder::end()
{
    if (!folder.isHeld())
        return;
    folder.remove();
    qunsetenv("XDG_RUNTIME_DIR");
}
