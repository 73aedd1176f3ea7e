#pragma once

#include "files/FileSystem.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

class QIODevice;

// One output file of marlovex-ratio or of the window's export, written so that it is never
// destroyed and never half written. The name is resolved once, when the object is made, as the
// system resolves it when the file is opened (FileSystem::resolveOutput); what it leads to is
// what the write goes into, and what callers compare with the inputs. Then:
// - a new name, or a regular file, gets a new file beside it that is written whole, synced to
//   its disk and only then renamed over it, with the old file's owner, group and permission
//   bits; the new file has no name until it is complete where the system allows, and is removed
//   if a signal ends the run;
// - a regular file that a renamed copy could not stand in for (it has further hard links, its
//   owner cannot be given to a new file, or its folder takes no new file) is rewritten in place
//   instead, once the new content is complete in memory: under an exclusive lock on the file,
//   so that runs onto one file take turns, with room for it reserved first, and with SIGINT,
//   SIGTERM, SIGHUP and SIGQUIT waiting until it is written and synced. Only SIGKILL or a crash
//   of the machine in that moment can leave it part new and part old;
// - anything else that exists (a device, a FIFO, a socket, a descriptor the process was given
//   as /dev/stdout or /dev/fd/N) is opened and written directly, every write checked, never
//   replaced.
// Every write and the final sync are checked: a failure leaves a regular file as it was and
// says why in the system's words. Waiting for another program's lock has a time limit.
class OutputFile
{
public:
    // Writes everything to the device; false when a write fails (the device tells why).
    using Writer = std::function<bool(QIODevice &device)>;

    // What a failed write ran into, for a caller that words some failures itself.
    enum class Failure { None, NoReader, Canceled, Other };

    explicit OutputFile(const QString &path);

    // For a window, which must never wait on another program: a FIFO or a device is opened
    // without waiting, so that a FIFO no program reads is refused at once (Failure::NoReader),
    // and every wait (for room in a pipe or a terminal, for the lock of a file rewritten in place)
    // looks at *cancel, whose setting ends the write (Failure::Canceled) and leaves a replaced
    // file as it was. cancel outlives the writes.
    void neverWait(const std::atomic<bool> *cancel) { this->cancel = cancel; }
    // For a run with a time limit: every wait looks at *cancel as with neverWait, but a FIFO
    // without a reader is waited on (in short steps) until one opens it or *cancel is set.
    void waitUntil(const std::atomic<bool> *cancel)
    {
        this->cancel = cancel;
        awaitReader = true;
    }
    Failure failure() const { return lastFailure; }

    // How long a rewrite in place waits for the lock another program holds on the file before it
    // fails (a minute); tests shorten it. 0 restores the default.
    static void setLockWait(int msec);

    // Whether the name leads to something that can be written; if not, error gets why ("Too
    // many levels of symbolic links").
    bool resolved(QString *error) const;

    // What the name was resolved to.
    const FileSystem::Target &resolution() const { return target; }

    // Whether writing would go into or replace the file of that identity.
    bool writesOnto(const FileSystem::FileId &file) const { return target.id == file; }

    // Whether both would end in one file, so that the second would replace the first: one
    // existing file under two names (links included), or one place once symlinks and folders are
    // resolved, which covers a name that does not exist yet.
    bool sameTarget(const OutputFile &other) const;

    // False with the reason in the system's words ("No space left on device").
    bool write(const QByteArray &bytes, QString *error);
    bool write(const Writer &writer, QString *error);

private:
    bool writeTo(const Writer &writer, QString *error);
    bool writeDirectly(const Writer &writer, QString *error);
    bool replace(const Writer &writer, QString *error);
    bool rewriteInPlace(const Writer &writer, QString *error);
    bool canceled() const { return cancel && cancel->load(); }

    QString path;
    FileSystem::Target target;
    const std::atomic<bool> *cancel = nullptr;
    bool awaitReader = false;
    Failure lastFailure = Failure::None;
};
