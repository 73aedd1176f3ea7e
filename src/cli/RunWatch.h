#pragma once

#include "scan/ReadProgress.h"

#include <QString>

#include <atomic>

// What watches one run of marlovex-ratio while it works: it hears how far the reading of its
// scans got (the progress a terminal shows), and may end the run (a batch's time limit for a
// pair), which every wait of the run then heeds: for a FIFO's writer or a pipe's data, for an
// output's reader or room, for another program's lock.
class RunWatch : public ReadProgress
{
public:
    // Set once the run is to end; nullptr for a watch that never ends it.
    virtual const std::atomic<bool> *stopFlag() const { return nullptr; }
    // Why it ends, once it does ("timed out after 1 s (--pair-timeout)").
    virtual QString stopReason() const { return QString(); }
    // The reading of scan fno (0 low, 1 high) begins.
    virtual void scanStarts(int fno) { Q_UNUSED(fno) }
    // The run has done its work, and is about to print its result and warnings.
    virtual void runEnds() {}

    bool stopped() const
    {
        const std::atomic<bool> *flag = stopFlag();
        return flag && flag->load();
    }

    bool reading(qint64 bytesRead, qint64 totalBytes) override
    {
        Q_UNUSED(bytesRead)
        Q_UNUSED(totalBytes)
        return !stopped();
    }
    bool waiting() override { return !stopped(); }
};
