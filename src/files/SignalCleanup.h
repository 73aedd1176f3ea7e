#pragma once

#include "platform/Platform.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFile;

// What a run leaves in the file system while it works (standard input kept in a named file, the
// private runtime folder, a new output before it is renamed over the old) is removed when a signal
// or a console event ends the process: on Unix SIGINT, SIGTERM, SIGHUP or SIGQUIT, after which the
// process ends by that signal as it would have without; on Windows Ctrl+C, Ctrl+Break, the console
// window closed, a logoff or a shutdown, after which the system ends it as it would have; elsewhere
// SIGINT and SIGTERM of standard C. A signal the caller ignored stays ignored.
//
// Threads of a batch make and rename such files while a signal may come on any of them. Every
// change to a name the signal would remove (made, linked, renamed away, removed, with its entry
// taken or given back) is one Step: the signal waits for the steps under way, and once it has
// begun to end the process no new step starts. So a name is listed before its file exists and
// unlisted only once it is gone, and the signal removes every name left and none of another
// program's.
namespace SignalCleanup {

// Installs the handlers; once, before anything is made.
void install();

// Removes the file, or the empty folder, at path if a signal ends the process before release.
// Returns the entry's number for release, or -1 when every entry is taken. A name that does not
// exist yet is listed within the Step that makes it.
int removeOnSignal(const QString &path, bool folder = false);
void release(int entry);

// While one lives on a thread, the signals wait for it to end (on Unix they are blocked on this
// thread, elsewhere a signal that comes on it is put off until its end, and a handler on another
// thread waits for it). Starting one once a signal has begun to end the process never returns:
// the process ends meanwhile. Steps may nest; the outermost counts.
class Step
{
public:
    Step();
    ~Step();
    Step(const Step &) = delete;
    Step &operator=(const Step &) = delete;
};

// While one lives, those signals wait: what it guards (a file rewritten in place) is finished,
// then the process ends by the signal that came.
class Held
{
public:
    Held();
    ~Held();
    Held(const Held &) = delete;
    Held &operator=(const Held &) = delete;
};

// A file or folder of the process's own under a new name, STEM followed by six random letters and
// digits, removed by a signal that ends the process while the object holds it, and by the object's
// end unless it was renamed away. Each call is one Step.
class TemporaryName
{
public:
    TemporaryName() = default;
    ~TemporaryName();
    TemporaryName(const TemporaryName &) = delete;
    TemporaryName &operator=(const TemporaryName &) = delete;

#if MARLOVEX_PLATFORM(UNIX)
    // Makes a new file with open(2)'s flags (O_CREAT | O_EXCL are added) and mode: its
    // descriptor, or -1 with errno.
    int createFile(const QByteArray &stem, int flags, int mode);
    // Gives the open file that has no name yet (O_TMPFILE) a name; false with errno.
    bool link(int fd, const QByteArray &stem);
    // Renames the file over target, which then holds it; false with errno, the name still held.
    bool renameTo(const QByteArray &target);
#else
    // Makes a new file and opens file on it with mode: false with the reason in error. On Windows
    // the file can be removed while it is open, as the console's handler must.
    bool createFile(QFile &file, const QString &stem, QIODevice::OpenMode mode, QString *error);
    // Renames the closed file over target, which then holds it; false with the reason in error,
    // the name still held.
    bool renameTo(const QString &target, QString *error);
#endif
    // Makes a new folder that only its owner may enter (mode's bits where the system has them);
    // false with errno on Unix.
    bool createFolder(const QByteArray &stem, int mode);
    // Removes the file or the empty folder now.
    void remove();

    bool isHeld() const { return !name.isEmpty(); }
    // The name's bytes: those the system takes on Unix and in the portable build, UTF-8 on Windows.
    QByteArray path() const { return name; }
    // The name as the toolkit names files.
    QString fileName() const;

private:
    // Tries new names until make makes one (false when it could not, for a reason other than the
    // name being taken).
    template <typename Make>
    bool made(const QByteArray &stem, bool folder, Make make);

    QByteArray name;
    bool folder = false;
    int entry = -1;
};

} // namespace SignalCleanup
