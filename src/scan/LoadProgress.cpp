#include "LoadProgress.h"

#include <QFileInfo>
#include <QProgressDialog>

#include <algorithm>

namespace {

int showDelay = 500;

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

void LoadProgress::setShowDelay(int msec)
{
    showDelay = msec;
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
    if (!dialog) {
        if (clock.elapsed() < showDelay)
            return true;
        dialog = new QProgressDialog(window);
        dialog->setWindowTitle(tr("Loading a scan"));
        dialog->setCancelButtonText(tr("Cancel"));
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setMinimumDuration(0);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->show();
    }
    if (!text.isEmpty() && dialog->labelText() != text)
        dialog->setLabelText(text);
    if (maximum >= 0 && (dialog->maximum() != maximum || dialog->minimum() != 0))
        dialog->setRange(0, maximum);
    if (dialog->maximum() > 0)
        dialog->setValue(std::min(value, dialog->maximum()));
    // The window stays responsive; the dialog's modality keeps its input away from the panel.
    QCoreApplication::processEvents();
    canceled = !dialog || dialog->wasCanceled();
    return !canceled;
}
