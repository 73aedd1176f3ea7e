#pragma once

#include <QTemporaryDir>

#include <memory>

// Where no login session has set up a runtime folder (cron, containers, a bare ssh command), the
// toolkit warns on standard error that XDG_RUNTIME_DIR is not set and falls back on a folder of its
// own. This makes a private folder for the run and points XDG_RUNTIME_DIR at it, so that a clean run
// writes nothing to standard error; the folder goes when the returned object does. A variable that
// is already set is left as it is, so the toolkit still reports a real folder with the wrong owner
// or mode. The folder is removed too when a signal ends the run (SignalCleanup). Call it before
// the application object exists. Returns null when nothing was needed or
// the folder could not be made (the toolkit then warns as before), and always on platforms whose
// toolkit does not read the variable.
std::unique_ptr<QTemporaryDir> providePrivateRuntimeFolder();
