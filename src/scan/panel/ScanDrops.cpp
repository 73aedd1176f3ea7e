/*
 * Turns drag events on the panel, and on its children that take drops, into load requests. For
 * each drag event localFiles lists the files and targets pairs them with scans; an empty pairing
 * is the one sign of refusal, shared by dragging and dropping. An accepted drop is answered first,
 * and its loads run later from the event loop.
 */
#include "scan/panel/ScanDrops.h"

#include "plot/EventPosition.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

ScanDrops::ScanDrops(QWidget *panel, std::function<int(const QPoint &)> scanAt,
                     std::function<bool(const QString &, int)> load)
    : QObject(panel)
    , panel(panel)
    , scanAt(std::move(scanAt))
    , load(std::move(load))
{
    // Drops anywhere on the panel reach it, unless a child takes them first: those children
    // hand them here too.
    panel->setAcceptDrops(true);
    panel->installEventFilter(this);
    // Only children that exist and accept drops at this moment are filtered, so the panel's
    // widgets must be set up before this object is made.
    for (QWidget *child : panel->findChildren<QWidget *>()) {
        if (child->acceptDrops())
            child->installEventFilter(this);
    }
}

QStringList ScanDrops::localFiles(const QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (!data || !data->hasUrls())
        return {};
    QStringList files;
    for (const QUrl &url : data->urls()) {
        // One URL that is not local refuses the whole drag: two files and a web link do not count
        // as two files.
        if (!url.isLocalFile())
            return {};
        files << url.toLocalFile();
    }
    return files;
}

QList<int> ScanDrops::targets(QObject *watched, const QDropEvent *event, const QStringList &files) const
{
    if (files.size() == 2)
        return {0, 1};
    if (files.size() != 1)
        return {};
    auto *widget = qobject_cast<QWidget *>(watched);
    const QPoint local = EventPosition::pixel(EventPosition::local(event));
    // A child reports positions in its own coordinates: (5, 3) in a child lying at (100, 40) of
    // the panel is (105, 43) for scanAt.
    const QPoint at = widget == panel ? local : widget->mapTo(panel, local);
    const int fno = scanAt(at);
    if (fno != 0 && fno != 1)
        return {};
    return {fno};
}

bool ScanDrops::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (targets(watched, drag, localFiles(drag)).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        return true;
    }
    case QEvent::DragLeave:
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList files = localFiles(drop);
        const QList<int> scans = targets(watched, drop, files);
        if (scans.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // Loaded once the drop has returned, so that the other program is not kept waiting; in
        // one call, so that the second file is asked for right after the first.
        QMetaObject::invokeMethod(
            this,
            [this, files, scans] {
                // targets gives one scan per file, so the same index fits both lists.
                for (int i = 0; i < files.size() && load(files[i], scans[i]); ++i) {
                }
            },
            Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}
