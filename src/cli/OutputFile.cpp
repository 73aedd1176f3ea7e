#include "OutputFile.h"

#include "FileSystem.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The file a write under the name would make or replace: symlinks followed as QSaveFile follows
// them, to a target that need not exist, in the canonical path of its folder where that exists.
QString destination(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    const QString folder = info.absoluteDir().canonicalPath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return QDir(folder).filePath(info.fileName());
}

} // namespace

OutputFile::OutputFile(const QString &path)
    : path(path)
{
}

bool OutputFile::sameTarget(const QString &a, const QString &b)
{
    return FileSystem::sameFile(a, b) || destination(a) == destination(b);
}

bool OutputFile::write(const QByteArray &bytes)
{
    return write([&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); });
}

bool OutputFile::write(const Writer &writer)
{
    error.clear();
    const int descriptor = FileSystem::descriptorNamed(path);
    if (descriptor >= 0)
        return writeDirectly(descriptor, writer);
    switch (FileSystem::kindOf(path)) {
    case FileSystem::Kind::Folder:
        return fail(QStringLiteral("Is a directory"));
    case FileSystem::Kind::Other:
        return writeDirectly(-1, writer);
    case FileSystem::Kind::Regular:
        return FileSystem::hasOtherNames(path) ? rewriteInPlace(writer) : replace(writer, true);
    case FileSystem::Kind::Missing:
        break;
    }
    return replace(writer, false);
}

// Unbuffered, so that each write reports its own failure. Opening a FIFO waits for its reader,
// as every program writing into one does.
bool OutputFile::writeDirectly(int descriptor, const Writer &writer)
{
    QFile file(path);
    const bool opened = descriptor >= 0
        ? file.open(descriptor, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)
        : file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (!opened)
        return fail(file.errorString());
    if (!writer(file) || !file.flush())
        return fail(file.errorString());
    return true;
}

bool OutputFile::replace(const Writer &writer, bool exists)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        // A writable file in a folder that takes no new file can still be written.
        return exists ? rewriteInPlace(writer) : fail(file.errorString());
    }
    if (exists && !FileSystem::takeOwnerAndMode(file, path)) {
        file.cancelWriting();
        return rewriteInPlace(writer);
    }
    if (!writer(file)) {
        const QString why = file.errorString();
        file.cancelWriting();
        return fail(why);
    }
    return file.commit() || fail(file.errorString());
}

// The new content is made in memory first and room for it reserved, so that neither a failing
// writer nor a full disk leaves the file changed.
bool OutputFile::rewriteInPlace(const Writer &writer)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!writer(buffer))
            return fail(buffer.errorString());
    }
    QFile file(path);
    QString why = FileSystem::openWithoutTruncating(file);
    if (why.isEmpty())
        why = FileSystem::reserve(file, bytes.size());
    if (why.isEmpty() && (file.write(bytes) != bytes.size() || !file.resize(bytes.size())))
        why = file.errorString();
    if (why.isEmpty())
        why = FileSystem::syncToDisk(file);
    return why.isEmpty() || fail(why);
}

bool OutputFile::fail(const QString &why)
{
    error = why;
    return false;
}
