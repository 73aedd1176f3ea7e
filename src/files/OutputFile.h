#pragma once

#include "files/FileSystem.h"

#include <QByteArray>
#include <QString>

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
// says why in the system's words.
class OutputFile
{
public:
    // Writes everything to the device; false when a write fails (the device tells why).
    using Writer = std::function<bool(QIODevice &device)>;

    explicit OutputFile(const QString &path);

    // Whether the name leads to something that can be written; if not, error gets why ("Too
    // many levels of symbolic links").
    bool resolved(QString *error) const;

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
    bool writeDirectly(const Writer &writer, QString *error);
    bool replace(const Writer &writer, QString *error);
    bool rewriteInPlace(const Writer &writer, QString *error);

    QString path;
    FileSystem::Target target;
};
