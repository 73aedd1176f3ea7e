#pragma once

#include <QString>

class QFile;
class QFileDevice;

// What marlovex-ratio's output needs from the file system beyond Qt's portable calls: the kind
// and identity of a file, its owner, the descriptors the process was given. One small function
// each; where a platform has no such thing, a portable fallback answers so that the output is
// written as QSaveFile writes it.
namespace FileSystem {

enum class Kind {
    Missing, // nothing there yet, or a symlink to nothing
    Regular,
    Folder,
    Other // a device, a FIFO, a socket: written into, never replaced
};

// What the name leads to, symlinks followed.
Kind kindOf(const QString &path);

// Whether the regular file at path has further names (hard links), which a replacement under
// its one name would cut off.
bool hasOtherNames(const QString &path);

// Whether both names lead to one file: the same device and inode (elsewhere the same canonical
// path). False when either does not exist.
bool sameFile(const QString &a, const QString &b);

// Whether the name leads to the file the process reads as its standard input (false where
// that cannot be told).
bool isStandardInput(const QString &path);

// The descriptor that the name stands for when it names one the process holds open
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N, or a symlink to one of them), so that the output
// goes into that stream as the caller set it up, at its position; else -1.
int descriptorNamed(const QString &path);

// Gives the open file the owner, group and permission bits of the file at original. False when
// the process may not give it that owner or group.
bool takeOwnerAndMode(QFileDevice &file, const QString &original);

// Opens the existing file for writing, unbuffered, without truncating it. Empty when it opened,
// else the reason.
QString openWithoutTruncating(QFile &file);

// Reserves room for size bytes from the start of the open file, so that writing them later
// cannot run out of space. Empty when reserved, or when the file system cannot reserve at all;
// else the reason ("No space left on device").
QString reserve(QFileDevice &file, qint64 size);

// Writes the open file's data through to its disk, so that a late failure shows. Empty or the
// reason.
QString syncToDisk(QFileDevice &file);

// Standard input, output and error that the caller closed are taken by a null device opened the
// wrong way round, so that no file opened later takes their numbers and every write to them
// fails instead of landing in that file.
void guardStandardStreams();

} // namespace FileSystem
