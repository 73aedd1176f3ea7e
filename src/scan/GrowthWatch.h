#pragma once

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;
class QTimer;

// Tells when files may have changed, so that they are looked at only then: through the system's
// file watcher, which costs nothing while nothing changes; a file it cannot watch (no watch left,
// a file system without notices) is looked at every pollInterval instead. Changes that come close
// together (a writer adding a line every millisecond) are told once, settleInterval after the first
// of them, so that looking keeps up with any writer.
class GrowthWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int settleInterval = 50;
    static constexpr int pollInterval = 250;

    explicit GrowthWatch(QObject *parent = nullptr);

    // The files watched from now on; none stops watching.
    void setFiles(const QStringList &files);
    // Whether some file is looked at by the clock rather than through the system's watcher.
    bool polling() const;
    // Tests make every file one the system cannot watch.
    static void setWatcherRefused(bool refused);

signals:
    // Some file may have changed since the last time.
    void changed();

private:
    void changeSeen();

    QFileSystemWatcher *watcher = nullptr;
    QTimer *settle = nullptr;
    QTimer *poll = nullptr;
};
