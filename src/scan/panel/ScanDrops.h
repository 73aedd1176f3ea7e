#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QDropEvent;
class QPoint;
class QWidget;

// Files dropped on a scan panel. One file dropped on the part of the panel that belongs to one
// scan loads into that scan; two files dropped together, anywhere on the panel, load into the
// low-energy scan, then the high-energy one. Anything else (no local file, three or more, one
// file on the plot or the result labels) is refused, and the pointer says so while it is dragged.
//
// The panel and every child that takes drops of its own (the name fields, the column choosers'
// text) hand their drag events to this filter, which keeps them from inserting the dropped text.
// The loads are asked for once the drop has been handed over, so the program the files came from
// never waits for them.
class ScanDrops : public QObject
{
public:
    // scanAt tells, for a point of the panel, the scan (0 or 1) that part belongs to, or -1.
    // load is asked for each file with its scan, in order, until it returns false (the
    // application is ending).
    ScanDrops(QWidget *panel, std::function<int(const QPoint &)> scanAt,
              std::function<bool(const QString &, int)> load);

    // The local files a drag holds, in its order; empty when it holds anything else.
    static QStringList localFiles(const QDropEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The scans the files of the event go to at its position, in order; empty when refused.
    QList<int> targets(QObject *watched, const QDropEvent *event, const QStringList &files) const;

    QWidget *const panel;
    const std::function<int(const QPoint &)> scanAt;
    const std::function<bool(const QString &, int)> load;
};
