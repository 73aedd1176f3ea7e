#pragma once

#include <QByteArray>
#include <QString>

// What a run leaves in the file system while it works (standard input kept in a named file, the
// private runtime folder, a new output before it is renamed over the old) is removed when
// SIGINT, SIGTERM, SIGHUP or SIGQUIT ends the process, which then ends by that signal as it
// would have without. A signal the caller ignored stays ignored. Nothing to do where there are no
// such signals.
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

// While one lives on a thread, the signals wait for it to end (they are blocked on this thread,
// and a handler on another thread waits for it). Starting one once a signal has begun to end the
// process never returns: the process ends meanwhile. Steps may nest; the outermost counts.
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

#ifdef Q_OS_UNIX
    // Makes a new file with open(2)'s flags (O_CREAT | O_EXCL are added) and mode: its
    // descriptor, or -1 with errno.
    int createFile(const QByteArray &stem, int flags, int mode);
    // Makes a new folder with mode; false with errno.
    bool createFolder(const QByteArray &stem, int mode);
    // Gives the open file that has no name yet (O_TMPFILE) a name; false with errno.
    bool link(int fd, const QByteArray &stem);
    // Renames the file over target, which then holds it; false with errno, the name still held.
    bool renameTo(const QByteArray &target);
#else
    // Holds a file made by other means, where no signal can end the process.
    void adopt(const QByteArray &path) { name = path; }
#endif
    // Removes the file or the empty folder now.
    void remove();

    bool isHeld() const { return !name.isEmpty(); }
    QByteArray path() const { return name; }

private:
#ifdef Q_OS_UNIX
    // Tries new names until make makes one (false with errno, EEXIST for a name taken).
    template <typename Make>
    bool made(const QByteArray &stem, bool folder, Make make);
#endif

    QByteArray name;
    bool folder = false;
    int entry = -1;
};

} // namespace SignalCleanup
