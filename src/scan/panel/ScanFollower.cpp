/*
 * Keeps a GrowingFile for each load of a regular file and, while following is on, passes what the
 * files gain to the panel. A change from the watch, the end of a load, a new file or switching on
 * all lead to lookNow, which does the work or, while the panel is busy, leaves a mark for
 * loadsEnded. Whenever the followed files or the switch change, watchFiles tells the watch and the
 * status.
 */
#include "scan/panel/ScanFollower.h"

#include "scan/GrowthWatch.h"

#include <QMetaObject>

ScanFollower::ScanFollower(PanelStatus *status, std::function<bool()> busy, Take take)
    : QObject(status)
    , status(status)
    , busy(std::move(busy))
    , take(std::move(take))
    , watch(new GrowthWatch(this))
{
    connect(watch, &GrowthWatch::changed, this, [this] { lookNow(); });
    // A change seen while a load ran is looked at once the loads are over.
    connect(status, &PanelStatus::loadsEnded, this, [this] {
        if (waiting)
            QMetaObject::invokeMethod(this, [this] { lookNow(); }, Qt::QueuedConnection);
    });
}

ScanFollower::~ScanFollower() = default;

void ScanFollower::loaded(int fno, const QString &fname, const PointFormula &formula, const ScanFile::End &end,
                          PointIndex lastPoint)
{
    if (!end.regular)
        return;
    // Kept while following is off too, so that switching it on later covers files loaded before.
    followed[fno].push_back(std::make_unique<GrowingFile>(fname, formula, end, lastPoint));
    if (!on)
        return;
    watchFiles();
    // What it gained since the load ended, or while the load ran.
    QMetaObject::invokeMethod(this, [this] { lookNow(); }, Qt::QueuedConnection);
}

void ScanFollower::forget(int fno)
{
    followed[fno].clear();
    if (on)
        watchFiles();
}

void ScanFollower::setOn(bool follow)
{
    if (on == follow)
        return;
    on = follow;
    watchFiles();
    // The watch has had no files while following was off, so growth from that time needs a look of
    // its own.
    if (on)
        QMetaObject::invokeMethod(this, [this] { lookNow(); }, Qt::QueuedConnection);
}

int ScanFollower::files() const
{
    return int(followed[0].size() + followed[1].size());
}

void ScanFollower::watchFiles()
{
    QStringList names;
    for (const auto &files : followed) {
        for (const auto &file : files) {
            // A file loaded twice has two entries in followed, each with its own reading position,
            // but is watched under one name.
            if (!names.contains(file->fileName()))
                names << file->fileName();
        }
    }
    watch->setFiles(on ? names : QStringList());
    status->setFollowing(on, on ? names : QStringList());
}

void ScanFollower::lookNow()
{
    if (!on)
        return;
    // Set again on each look, so the mark clears itself once a look finds the panel idle.
    waiting = busy();
    if (waiting)
        return;
    ++looked;
    bool more = false;
    for (int fno = 0; fno < 2; ++fno) {
        std::vector<std::unique_ptr<GrowingFile>> &files = followed[fno];
        // No increment here: stop erases entry i, and the next file moves into its place. With
        // files A, B and C, stopping B at 1 leaves C at 1, which the next round looks at.
        for (size_t i = 0; i < files.size();) {
            GrowingFile &file = *files[i];
            QString why;
            const GrowingFile::Look look = file.look(&why);
            using End = PanelStatus::FollowEnd;
            switch (look) {
            case GrowingFile::Look::Same:
                ++i;
                continue;
            case GrowingFile::Look::Grew:
                break;
            case GrowingFile::Look::Shrunk:
                stop(fno, i, End::Shrunk, QString());
                continue;
            case GrowingFile::Look::Replaced:
                stop(fno, i, End::Replaced, QString());
                continue;
            case GrowingFile::Look::Vanished:
                stop(fno, i, End::Vanished, QString());
                continue;
            case GrowingFile::Look::Failed:
                stop(fno, i, End::ReadFailed, why);
                continue;
            }
            switch (take(fno, file, &why)) {
            case ScanFile::Status::OutOfMemory:
                stop(fno, i, End::OutOfMemory, why);
                continue;
            case ScanFile::Status::TooManyPoints:
                stop(fno, i, End::TooManyPoints, why);
                continue;
            // Any other status, a failed one included, keeps the file followed.
            default:
                more = more || file.more();
                ++i;
            }
        }
    }
    // A file that gained more than one look takes in is read on at once, the window answering
    // in between.
    if (more)
        QMetaObject::invokeMethod(this, [this] { lookNow(); }, Qt::QueuedConnection);
}

void ScanFollower::stop(int fno, size_t i, PanelStatus::FollowEnd why, const QString &reason)
{
    // The name is read before the erase destroys the GrowingFile; a caller's reference to that
    // file is dangling once this returns.
    status->addFollowStop({followed[fno][i]->fileName(), why, reason});
    followed[fno].erase(followed[fno].begin() + std::ptrdiff_t(i));
    watchFiles();
}
