#include "scan/panel/LoadProgress.h"

#include "scan/panel/CloseRequestFilter.h"
#include "scan/panel/LoadQueue.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

int showDelay = 500;
int refreshInterval = 50;

// The progress dialog with a second button, left of Cancel, that drops the loads waiting behind
// this one; it shows only while some wait.
class LoadDialog : public QProgressDialog
{
public:
    LoadDialog(QWidget *parent, const std::function<void()> &dropWaiting)
        : QProgressDialog(parent)
        , cancelButton(findChild<QPushButton *>()) // the dialog's own, made with it
        , textLabel(findChild<QLabel *>())
        , dropButton(new QPushButton(LoadProgress::tr("Drop waiting loads"), this))
    {
        dropButton->setAutoDefault(false);
        dropButton->hide();
        connect(dropButton, &QPushButton::clicked, this, dropWaiting);
    }

    void showDropButton(bool shown)
    {
        if (dropButton->isHidden() != shown)
            return;
        dropButton->setVisible(shown);
        resize(size().expandedTo(sizeHint()));
        placeDropButton();
    }

    QSize sizeHint() const override
    {
        QSize hint = QProgressDialog::sizeHint();
        if (!dropButton->isHidden() && cancelButton && textLabel) {
            const int margin = textLabel->x();
            hint.setWidth(std::max(hint.width(), 3 * margin + dropButton->sizeHint().width()
                                                     + cancelButton->sizeHint().width()));
        }
        return hint;
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QProgressDialog::resizeEvent(event);
        placeDropButton();
    }

private:
    // On Cancel's row, where the label's text starts.
    void placeDropButton()
    {
        if (dropButton->isHidden() || !cancelButton || !textLabel)
            return;
        dropButton->setGeometry(textLabel->x(), cancelButton->y(), dropButton->sizeHint().width(),
                                cancelButton->height());
    }

    QPushButton *const cancelButton;
    QLabel *const textLabel;
    QPushButton *const dropButton;
};

// Lets the window handle its pending events, and tells whether the application was asked to quit,
// then or before. QCoreApplication::quit() leaves its mark only on the running event loops, which
// it ends with its code, and on those entered afterwards, which return -1 at once and handle
// nothing: so a loop of our own, with its own end already posted, answers the question. A quit
// request that still waits as an event is delivered first, since entering a loop would drop it.
bool handleEventsUntilQuit()
{
    constexpr int ownEnd = std::numeric_limits<int>::min();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::Quit);
    QEventLoop probe;
    QMetaObject::invokeMethod(&probe, [&probe] { probe.exit(ownEnd); }, Qt::QueuedConnection);
    return probe.exec() != ownEnd;
}

} // namespace

LoadProgress::LoadProgress(QWidget *window, const QString &fileName, LoadQueue *queue)
    : window(window)
    , fileName(QFileInfo(fileName).fileName())
    , queue(queue)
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

void LoadProgress::startMessages(PointIndex count)
{
    messageShift = 0;
    while ((qint64(count) >> messageShift) > std::numeric_limits<int>::max())
        ++messageShift;
    report(tr("Writing the points of %1 to the debug log").arg(fileName), 0, int(count >> messageShift));
}

bool LoadProgress::messages(PointIndex written)
{
    return report(QString(), int(written >> messageShift), -1);
}


bool LoadProgress::report(const QString &text, int value, int maximum)
{
    if (canceled)
        return false;
    if (!text.isEmpty())
        label = text;
    if (maximum >= 0)
        range = maximum;
    const qint64 now = clock.elapsed();
    auto *shown = static_cast<LoadDialog *>(dialog.data());
    if (!shown) {
        if (now < showDelay)
            return true;
        shown = new LoadDialog(window, [this] {
            if (queue)
                queue->drop();
        });
        dialog = shown;
        shown->setWindowTitle(tr("Loading a scan"));
        shown->setCancelButtonText(tr("Cancel"));
        shown->setWindowModality(Qt::WindowModal);
        shown->setMinimumDuration(0);
        shown->setAutoClose(false);
        shown->setAutoReset(false);
        windowWasShown = window && window->isVisible();
        if (windowWasShown) {
            // Closed once this report has handled its events, as close() from the window's own
            // code would: the load then ends here at the next report.
            closeRequests = std::make_unique<CloseRequestFilter>(window->internalWinId(), [target = window] {
                if (target)
                    QMetaObject::invokeMethod(target, [target] { target->close(); }, Qt::QueuedConnection);
            });
        }
        shown->show();
    } else if (now - refreshed < refreshInterval) {
        return true;
    }
    refreshed = now;
    const int waitingLoads = queue ? queue->waiting() : 0;
    const QString labelText =
        waitingLoads > 0 ? label + QLatin1Char('\n') + tr("%1 more waiting to load").arg(waitingLoads) : label;
    if (shown->labelText() != labelText)
        shown->setLabelText(labelText);
    shown->showDropButton(waitingLoads > 0);
    if (shown->maximum() != range || shown->minimum() != 0)
        shown->setRange(0, range); // 0 to 0 is the busy bar
    if (range > 0)
        shown->setValue(std::min(value, range));
    // The window stays responsive; the dialog's modality keeps its input away from the panel. A
    // window that was shown and is hidden now was closed.
    const bool quit = handleEventsUntilQuit();
    ended = quit || (windowWasShown && (!window || window->isHidden()));
    canceled = ended || !dialog || dialog->wasCanceled();
    return !canceled;
}
