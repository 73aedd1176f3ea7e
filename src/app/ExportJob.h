#pragma once

#include "app/ExportFile.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <thread>

class QProgressDialog;
class QWidget;

// Writes a prepared figure or table on a thread of its own, so that the window goes on answering whatever
// the target does meanwhile: a pipe whose reader takes its time, a terminal that holds its output,
// a slow disk, another program's lock. Once the write has run for half a second, a window-modal
// progress dialog with Cancel shows on the window; Cancel ends every wait of the write at once,
// leaving a file that was to be replaced as it was. The job's end (done) comes on the window's
// thread; a job destroyed before (its window closed) cancels the write and waits for its thread.
class ExportJob : public QObject
{
    Q_OBJECT

public:
    // What is written, which the progress dialog names.
    enum class Content { Figure, Table };

    ExportJob(QWidget *window, ExportFile::Prepared prepared, Content content = Content::Figure);
    ~ExportJob() override;

    void start();

    // How long a write runs before the dialog shows (half a second); tests shorten it.
    static void setShowDelay(int msec);

signals:
    // Empty error: written. canceled: Cancel ended it.
    void done(const QString &error, bool canceled);

private:
    void showProgress();
    void finish(const QString &error, bool canceled);

    QWidget *const window;
    ExportFile::Prepared prepared;
    const Content content;
    std::atomic<bool> cancel{false};
    std::thread writer;
    QPointer<QProgressDialog> dialog;
};
