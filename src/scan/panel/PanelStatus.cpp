/*
 * Stores what the panel reports and emits changed() only after the fields are updated, so a slot
 * connected directly reads the new state. Calls that would alter nothing visible mostly return
 * without the signal.
 */
#include "scan/panel/PanelStatus.h"

PanelStatus::PanelStatus(QObject *parent)
    : QObject(parent)
{
}

std::optional<PanelStatus::Failure> PanelStatus::failure() const
{
    if (failed.isEmpty())
        return std::nullopt;
    return failed.constLast();
}

void PanelStatus::startLoad(unsigned group)
{
    // Group 0 never counts as together. With two loads in group 3, the second finds failureGroup
    // already 3 and returns below, so the first one's failure stays.
    const bool together = group != 0 && group == failureGroup;
    failureGroup = group;
    if (together || (failed.isEmpty() && !reloaded))
        return;
    failed.clear();
    reloaded.reset();
    emit changed();
}

void PanelStatus::setFailure(const Failure &failure, unsigned group)
{
    if (group == 0 || group != failureGroup)
        failed.clear();
    failureGroup = group;
    failed.append(failure);
    emit changed();
}

void PanelStatus::clearFailure()
{
    // Reset even when no failure is held, so a later load of the old group starts afresh.
    failureGroup = 0;
    if (failed.isEmpty())
        return;
    failed.clear();
    emit changed();
}

void PanelStatus::setDiagnostics(const RatioDiagnostics &diagnostics, const RatioMaximum &maximum)
{
    diagnosed = diagnostics;
    shownMaximum = maximum;
    emit changed();
}

void PanelStatus::clearDiagnostics()
{
    // Both fields are set and reset together, so testing one is enough.
    if (!diagnosed)
        return;
    diagnosed.reset();
    shownMaximum.reset();
    emit changed();
}

void PanelStatus::setReload(const Reload &reload)
{
    reloaded = reload;
    emit changed();
}

void PanelStatus::setFollowing(bool on, const QStringList &files)
{
    // A changed list alone keeps the stops already noted.
    if (followOn == on && followed == files)
        return;
    // Switching it on or off starts afresh.
    if (followOn != on)
        stops.clear();
    followOn = on;
    followed = files;
    emit changed();
}

void PanelStatus::addFollowStop(const FollowStop &stop)
{
    stops.append(stop);
    emit changed();
}

void PanelStatus::setColumnText(int fno, int axis, const QString &text)
{
    // Both indices go straight into a 2 by 2 array, so they must be 0 or 1.
    if (columns[fno][axis] == text)
        return;
    columns[fno][axis] = text;
    emit changed();
}
