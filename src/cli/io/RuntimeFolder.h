#pragma once

#include "files/SignalCleanup.h"

// Where no login session has set up a runtime folder (cron, containers, a bare ssh command), the
// toolkit warns on standard error that XDG_RUNTIME_DIR is not set and falls back on a folder of its
// own. provide() makes a private folder for the run and points XDG_RUNTIME_DIR at it, so that a
// clean run writes nothing to standard error. The toolkit looks at the folder only while its
// application object starts, so end() removes it right after that and gives the variable up
// again: a run that is killed later (SIGKILL) leaves nothing, and a signal that ends it before
// takes the folder with it (SignalCleanup). A variable that is already set is left as it is, so
// the toolkit still reports a real folder with the wrong owner or mode. Nothing is made where the
// folder could not be (the toolkit then warns as before), nor on platforms whose toolkit does not
// read the variable.
class PrivateRuntimeFolder
{
public:
    PrivateRuntimeFolder() = default;
    ~PrivateRuntimeFolder() { end(); }
    PrivateRuntimeFolder(const PrivateRuntimeFolder &) = delete;
    PrivateRuntimeFolder &operator=(const PrivateRuntimeFolder &) = delete;

    // Before the application object exists.
    void provide();
    // Once it exists.
    void end();

private:
    SignalCleanup::TemporaryName folder;
};
