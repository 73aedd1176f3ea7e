#pragma once

#include "files/FileNames.h"

#include <QString>
#include <QtGlobal>

#include <atomic>

class QFile;

namespace SignalCleanup {
class TemporaryName;
}

// What the programs' output files need from the file system beyond Qt's portable calls: the kind
// and identity of a file, what a name leads to, its owner, the descriptors the process was given,
// writes that are completed or fail with the system's reason. One small function each; where a
// platform has no such thing, a portable fallback answers so that the output is still written
// whole under a new name and then renamed over the old.
namespace FileSystem {

enum class Kind {
    Missing, // nothing there yet, or a symlink to nothing
    Regular,
    Folder,
    Other // a device, a FIFO, a socket: written into, never replaced
};

// Which file a name led to when it was looked at: its device and inode (elsewhere its canonical
// path). Two identities are equal only when both name an existing file and it is the same one.
struct FileId
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    QString canonicalPath; // where there are no inodes

    bool operator==(const FileId &other) const
    {
        return exists && other.exists && device == other.device && inode == other.inode
            && FileNames::sameName(canonicalPath, other.canonicalPath);
    }
    bool operator!=(const FileId &other) const { return !(*this == other); }
};

// An output name resolved once, as the system resolves it when the file is opened: symlinks
// followed with the system's own limit, so that a chain or loop it refuses is refused here too.
struct Target
{
    Kind kind = Kind::Missing;
    // The file a write goes into or replaces: the end of the name's symlinks, in the canonical
    // path of its folder where that exists, so that two names of one place are one string.
    QString path;
    FileId id; // of the existing file
    // A regular file's names (hard links), owner, group and permission bits.
    int links = 0;
    uint owner = 0;
    uint group = 0;
    uint mode = 0;
    bool pipe = false; // a FIFO, which only a reader lets a write go on
    // The descriptor the name stands for when it names one the process holds open
    // (/dev/stdout, /dev/fd/N, /proc/self/fd/N, or a symlink to one of them), else -1.
    int descriptor = -1;
    // Why the name leads to nothing that can be written ("Too many levels of symbolic links");
    // empty when it does.
    QString error;
};

// The system's reason for the error number, in words ("No space left on device"); never empty.
QString reason(int error);

// What the name leads to, symlinks followed.
Kind kindOf(const QString &path);

Target resolveOutput(const QString &name);

// The file the name leads to, as reading it would open it.
FileId idOf(const QString &path);
// The file the process reads as its standard input, and writes as its standard output (none
// where that cannot be told).
FileId idOfStandardInput();
FileId idOfStandardOutput();

// The descriptor that the name stands for (see Target::descriptor), or -1.
int descriptorNamed(const QString &path);

// Writes all size bytes to the descriptor, a short write continued and an interrupted one
// retried. A descriptor that takes no more for now (one opened without blocking) is waited on,
// in short steps that look at *cancel where given, which ends the write with canceledReason().
bool writeAll(int descriptor, const char *data, qint64 size, QString *error,
              const std::atomic<bool> *cancel = nullptr);
QString canceledReason();

// Writes a regular file's data through to its disk, so that a late failure shows; nothing for
// pipes, terminals and devices.
bool syncToDisk(int descriptor, QString *error);

// Standard input, output and error that the caller closed are taken by a null device opened the
// wrong way round, so that no file opened later takes their numbers and every write to them
// fails instead of landing in that file.
void guardStandardStreams();

// A new file in folder that has no name there (Linux's O_TMPFILE), opened with open(2)'s access
// flags and mode bits: its descriptor, or -1 with errno, EOPNOTSUPP where the system or the
// folder's file system has no such files. MARLOVEX_NAMED_TEMPORARIES=1 in the environment says
// the same everywhere, so that the named files of those file systems can be tried on any.
int openUnnamed(const QString &folder, int access, int mode);
// Whether errno, after openUnnamed failed, says only that there are no unnamed files there.
bool unnamedUnsupported(int error);

// Opens a new, empty file in folder for reading and writing and returns the name it is read by.
// Where the system allows, the file has no name in the folder at all (Linux: the name is
// /proc/self/fd/N), so that nothing is left behind however the process ends; elsewhere it is
// named stem followed by six random characters and kept holds it, which removes it in the end or
// on a signal. Empty with the reason in error when no file could be made.
QString createUnnamed(QFile &file, const QString &folder, const QString &stem, SignalCleanup::TemporaryName *kept,
                      QString *error);

} // namespace FileSystem
