#pragma once

#include <QString>

// What a run leaves in the file system while it works (standard input kept in a named file, the
// private runtime folder, a new output before it is renamed over the old) is removed when
// SIGINT, SIGTERM, SIGHUP or SIGQUIT ends the process, which then ends by that signal as it
// would have without. A signal the caller ignored stays ignored. Nothing to do where there are no
// such signals.
namespace SignalCleanup {

// Installs the handlers; once, before anything is made.
void install();

// Removes the file, or the empty folder, at path if a signal ends the process before release.
// Returns the entry's number for release, or -1 when every entry is taken.
int removeOnSignal(const QString &path, bool folder = false);
void release(int entry);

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

} // namespace SignalCleanup
