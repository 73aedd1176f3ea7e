#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// One output file of marlovex-ratio, written so that it is never destroyed and never half
// written:
// - a new name, or a regular file, gets a temporary file beside it that is renamed over it once
//   complete, with the old file's owner, group and permission bits;
// - a regular file that a renamed copy could not stand in for (it has further hard links, its
//   owner cannot be given to a new file, or its folder takes no new file) is rewritten in place
//   instead, once the new content is complete and room for it reserved;
// - anything else that exists (a device, a FIFO, a socket, a descriptor the process was given
//   as /dev/stdout or /dev/fd/N) is opened and written directly, every write checked, never
//   replaced.
// Symlinks are followed to their target. A failure leaves a regular file as it was (in place:
// as far as the system reports a failure before the first byte changes).
class OutputFile
{
public:
    // Writes everything to the device; false when a write fails (the device tells why).
    using Writer = std::function<bool(QIODevice &device)>;

    explicit OutputFile(const QString &path);

    // Whether writes under the two names would end in one file, so that the second would replace
    // the first: one existing file under two names (links included), or one place once symlinks
    // and folders are resolved, which covers a name that does not exist yet.
    static bool sameTarget(const QString &a, const QString &b);

    bool write(const QByteArray &bytes);
    bool write(const Writer &writer);

    // Why the last write failed, in the system's words ("No space left on device").
    QString errorString() const { return error; }

private:
    bool writeDirectly(int descriptor, const Writer &writer);
    bool replace(const Writer &writer, bool exists);
    bool rewriteInPlace(const Writer &writer);
    bool fail(const QString &why);

    QString path;
    QString error;
};
