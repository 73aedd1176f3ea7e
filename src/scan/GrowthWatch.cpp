/*
 * Merges two sources into one changed() signal: the system watcher's notices pass through a
 * single-shot timer, while a repeating timer emits directly as long as some file could not be
 * watched.
 */
#include "scan/GrowthWatch.h"

#include <QFileSystemWatcher>
#include <QTimer>

namespace {

bool watcherRefused = false;

} // namespace

GrowthWatch::GrowthWatch(QObject *parent)
    : QObject(parent)
    , watcher(new QFileSystemWatcher(this))
    , settle(new QTimer(this))
    , poll(new QTimer(this))
{
    settle->setSingleShot(true);
    settle->setInterval(settleInterval);
    poll->setInterval(pollInterval);
    connect(watcher, &QFileSystemWatcher::fileChanged, this, [this] { changeSeen(); });
    connect(settle, &QTimer::timeout, this, &GrowthWatch::changed);
    connect(poll, &QTimer::timeout, this, &GrowthWatch::changed);
}

void GrowthWatch::setWatcherRefused(bool refused)
{
    watcherRefused = refused;
}

void GrowthWatch::setFiles(const QStringList &files)
{
    const QStringList watched = watcher->files();
    if (!watched.isEmpty())
        watcher->removePaths(watched);
    bool unwatched = false;
    for (const QString &file : files) {
        if (watcherRefused || !watcher->addPath(file))
            unwatched = true;
    }
    // A running poll is left alone: start() would restart its interval, and frequent calls could
    // put off its timeout.
    if (unwatched && !poll->isActive())
        poll->start();
    else if (!unwatched)
        poll->stop();
    // A pending settle would otherwise still emit changed() with no file left to follow.
    if (files.isEmpty())
        settle->stop();
}

bool GrowthWatch::polling() const
{
    return poll->isActive();
}

// Notices at 0, 20 and 40 ms give one signal near 50 ms; restarting settle each time would let a
// steady writer postpone it forever.
void GrowthWatch::changeSeen()
{
    // The watcher may drop a file that was replaced or removed; the look that follows finds out.
    if (!settle->isActive())
        settle->start();
}
