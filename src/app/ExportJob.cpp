/*
 * Runs the write on a worker thread and keeps the dialog and the ending on the job's own thread.
 * The two sides share prepared and the atomic cancel flag; the result comes back as a queued call
 * to finish(). Call start() once, as assigning over a running std::thread ends the program.
 */
#include "app/ExportJob.h"

#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

namespace {

int showDelay = 500;

} // namespace

void ExportJob::setShowDelay(int msec)
{
    showDelay = msec;
}

ExportJob::ExportJob(QWidget *window, ExportFile::Prepared prepared, Content content)
    : QObject(window)
    , window(window)
    , prepared(std::move(prepared))
    , content(content)
{
}

ExportJob::~ExportJob()
{
    // Set before the join, which would otherwise last as long as the write does.
    cancel = true;
    if (writer.joinable())
        writer.join();
    delete dialog;
}

void ExportJob::start()
{
    writer = std::thread([this] {
        bool canceled = false;
        const QString error = ExportFile::write(prepared, &cancel, &canceled);
        // Handed to the window's thread, and dropped there if the job is gone by then.
        QMetaObject::invokeMethod(
            this, [this, error, canceled] { finish(error, canceled); }, Qt::QueuedConnection);
    });
    QTimer::singleShot(showDelay, this, [this] { showProgress(); });
}

void ExportJob::showProgress()
{
    // The timer still fires after a quick write, but finish() has joined the writer by then, so no
    // dialog appears.
    if (!writer.joinable() || dialog)
        return;
    // The dialog's own Cancel button, in the toolkit's words.
    dialog = new QProgressDialog(window);
    const bool figure = content == Content::Figure;
    dialog->setLabelText((figure ? tr("Writing the figure to \"%1\"...") : tr("Writing the table to \"%1\"..."))
                             .arg(prepared.path));
    // An empty range shows a busy bar without a percentage.
    dialog->setRange(0, 0);
    dialog->setObjectName(QStringLiteral("exportProgress"));
    dialog->setWindowTitle(figure ? tr("Export figure") : tr("Export table"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    connect(dialog, &QProgressDialog::canceled, this, [this] { cancel = true; });
    dialog->show();
}

void ExportJob::finish(const QString &error, bool canceled)
{
    writer.join();
    delete dialog;
    emit done(error, canceled);
}
