#pragma once

#include "scan/GrowingFile.h"
#include "scan/panel/PanelStatus.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class GrowthWatch;

// The files a panel's scans were loaded from, followed as they grow while following is on (File >
// Follow growing files): each load's file, from where the load ended. Once the watch tells of a
// change, and no load of the panel runs (its scans stay as they are while one runs), every file is
// looked at; what one gained goes to take, the panel's, which reads it into that scan; a file
// that shrank, was replaced or vanished is no longer followed, and the panel's status says why.
class ScanFollower : public QObject
{
public:
    // take reads what file gained into scan fno and tells how that went; busy tells whether a
    // load of the panel runs. status hears which files are followed and why one stops.
    using Take = std::function<ScanFile::Status(int fno, GrowingFile &file, QString *error)>;
    ScanFollower(PanelStatus *status, std::function<bool()> busy, Take take);
    ~ScanFollower() override;

    // A load of scan fno read its file with formula, up to end (only a regular file has one);
    // lastPoint is the index of its last point, -1 for none.
    void loaded(int fno, const QString &fname, const PointFormula &formula, const ScanFile::End &end,
                PointIndex lastPoint);
    // Scan fno's points went (a replace, a reload, a clear): none of its files is followed.
    void forget(int fno);

    void setOn(bool on);
    bool isOn() const { return on; }
    // The files followed, also while following is off.
    int files() const;

    // Looks at every file followed now, as a change seen by the watch does.
    void lookNow();
    // How many times the files were looked at: nothing is looked at while nothing changes.
    int looks() const { return looked; }

private:
    void watchFiles();
    // Ends following file i of scan fno, for why.
    void stop(int fno, size_t i, PanelStatus::FollowEnd why, const QString &reason);

    PanelStatus *const status;
    const std::function<bool()> busy;
    const Take take;
    GrowthWatch *watch = nullptr;
    std::vector<std::unique_ptr<GrowingFile>> followed[2];
    bool on = false;
    bool waiting = false; // a change was seen while a load ran
    int looked = 0;
};
