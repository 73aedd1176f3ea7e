#pragma once

#include "scan/PointIndex.h"
#include "scan/ReadProgress.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <memory>

class CloseRequestFilter;
class LoadQueue;
class QProgressDialog;
class QWidget;

// The window's side of a long load: once a load has run for half a second, a window-modal
// progress dialog with Cancel shows on the panel's window, first for reading (bytes read of the
// file's size, a busy bar for a source without one), then for the debug messages of the points.
// The read loop reports at least once per mebibyte and a waiting pipe every tenth of a second;
// once the dialog shows, a report at least a twentieth of a second after the last one updates it
// and lets the window handle its events, so the window never freezes. A short load shows nothing
// and handles no event.
//
// Loads asked for meanwhile wait in the panel's queue: the dialog says how many, and a second
// button drops them. Cancel ends this load only. When the application is asked to quit, or the
// window that was shown is closed, the load ends as if canceled and ending() says so: also by the
// window manager's close, which the toolkit would drop while the dialog blocks the window.
class LoadProgress : public ReadProgress
{
    Q_DECLARE_TR_FUNCTIONS(LoadProgress)

public:
    // queue, when given, is where the loads asked for during this one wait; it must outlive this.
    LoadProgress(QWidget *window, const QString &fileName, LoadQueue *queue = nullptr);
    ~LoadProgress() override;
    LoadProgress(const LoadProgress &) = delete;
    LoadProgress &operator=(const LoadProgress &) = delete;

    bool reading(qint64 bytesRead, qint64 totalBytes) override;
    bool waiting() override;

    // The second phase: writing the debug messages of count points. Report after each few
    // thousand; false means stop writing them.
    void startMessages(PointIndex count);
    bool messages(PointIndex written);

    // Whether the application was asked to quit, or the window closed, while this load handled
    // events: nothing more should be loaded.
    bool ending() const { return ended; }

    // How long a load runs before the dialog shows (half a second) and how long at least between
    // two updates (50 ms); tests shorten both.
    static void setTimes(int showDelayMsec, int refreshMsec);

private:
    // Takes the text (when not empty), value and maximum (when not negative); once the delay has
    // passed, shows them in the dialog and handles the window's events, at most once per refresh
    // interval. False once Cancel was pressed or the load is ending.
    bool report(const QString &text, int value, int maximum);

    const QPointer<QWidget> window;
    const QString fileName;
    LoadQueue *const queue;
    QElapsedTimer clock;
    qint64 refreshed = 0; // clock's time of the last update
    QString label; // what the dialog shows, once it shows
    int range = 0;
    int messageShift = 0; // the bar counts points in units of 2^messageShift, so it fits int
    QPointer<QProgressDialog> dialog;
    // While the dialog shows: the window manager's close of the window closes it.
    std::unique_ptr<CloseRequestFilter> closeRequests;
    bool windowWasShown = false; // the window was on screen when the dialog came
    bool canceled = false;
    bool ended = false;
};
