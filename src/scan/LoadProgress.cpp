/*
 * Shows how far a load has come and lets the user stop it. Each public report goes through
 * report(), which opens the dialog late, redraws it at limited intervals and returns false once
 * the load is canceled. Label, range and the canceled state last from one call to the next.
 */
#include "LoadProgress.h"

#include <QFileInfo>
#include <QProgressDialog>

#include <algorithm>

namespace {

int showDelay = 500;
int refreshInterval = 50;

} // namespace

LoadProgress::LoadProgress(QWidget *window, const QString &fileName)
    : window(window)
    , fileName(QFileInfo(fileName).fileName())
{
    clock.start();
}

LoadProgress::~LoadProgress()
{
    delete dialog;
}

void LoadProgress::setTimes(int showDelayMsec, int refreshMsec)
{
    showDelay = showDelayMsec;
    refreshInterval = refreshMsec;
}

bool LoadProgress::reading(qint64 bytesRead, qint64 totalBytes)
{
    // The bar counts kibibytes, so files beyond 2 GiB still fit its int range.
    if (totalBytes <= 0)
        return report(tr("Reading %1").arg(fileName), 0, 0);
    return report(tr("Reading %1").arg(fileName), int(bytesRead / 1024), int(totalBytes / 1024));
}

bool LoadProgress::waiting()
{
    return report(tr("Waiting for data from %1").arg(fileName), 0, 0);
}

void LoadProgress::startMessages(int count)
{
    // The result is dropped here: a cancel is remembered, so the next messages() returns false.
    report(tr("Writing the points of %1 to the debug log").arg(fileName), 0, count);
}

bool LoadProgress::messages(int written)
{
    return report(QString(), written, -1);
}


bool LoadProgress::report(const QString &text, int value, int maximum)
{
    if (canceled)
        return false;
    // Kept even when nothing is drawn yet, so a dialog opened later starts with the current text
    // and range.
    if (!text.isEmpty())
        label = text;
    if (maximum >= 0)
        range = maximum;
    const qint64 now = clock.elapsed();
    if (!dialog) {
        if (now < showDelay)
            return true;
        dialog = new QProgressDialog(window);
        dialog->setWindowTitle(tr("Loading a scan"));
        dialog->setCancelButtonText(tr("Cancel"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setMinimumDuration(0);
        // Reaching the maximum must not hide the dialog, since the messages may follow the reading
        // in it.
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->show();
    } else if (now - refreshed < refreshInterval) {
        // Too soon after the last refresh; a click on Cancel is seen at a later one.
        return true;
    }
    refreshed = now;
    if (dialog->labelText() != label)
        dialog->setLabelText(label);
    if (dialog->maximum() != range || dialog->minimum() != 0)
        dialog->setRange(0, range); // 0 to 0 is the busy bar
    if (range > 0)
        dialog->setValue(std::min(value, range));
    // The window stays responsive; the dialog's modality keeps its input away from the panel.
    QCoreApplication::processEvents();
    // A dialog that is gone after the events counts as canceled.
    canceled = !dialog || dialog->wasCanceled();
    return !canceled;
}
