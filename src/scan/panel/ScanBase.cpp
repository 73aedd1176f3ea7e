#include "scan/panel/ScanBase.h"

#include "plot/TimingLog.h"
#include "scan/MaxLabels.h"
#include "scan/MessageBuffer.h"
#include "scan/PointMessages.h"
#include "scan/ScanFile.h"
#include "scan/panel/LoadProgress.h"

#include <QDir>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QStringList>

ScanBase::ScanBase(QWidget *parent)
    : QFrame(parent)
{
    setupUi(this);

    // What each chooser and result means, for a first-time user. Only tooltips are added: the
    // form's own texts, sizes and layout stay as they are.
    Col11->setToolTip(tr("X column of the low-energy scan, counted from 0.\n"
                         "Read when the file is loaded: choose it before Load."));
    Col12->setToolTip(tr("Y column of the low-energy scan, counted from 0.\n"
                         "Read when the file is loaded: choose it before Load."));
    Col21->setToolTip(tr("X column of the high-energy scan, counted from 0.\n"
                         "Read when the file is loaded: choose it before Load."));
    Col22->setToolTip(tr("Y column of the high-energy scan, counted from 0.\n"
                         "Read when the file is loaded: choose it before Load."));
    MaxP->setToolTip(tr("Index of the point where low-energy Y / high-energy Y is largest, counted from 0"));
    MaxX1->setToolTip(tr("X of the low-energy scan at the point of the largest ratio"));
    MaxX2->setToolTip(tr("X of the high-energy scan at the point of the largest ratio"));

    const QStringList filters{QStringLiteral("*.dat"), QStringLiteral("*.*"), QStringLiteral("*")};
    for (QFileDialog *&dialog : fileDialogs) {
        // Top-level and modeless: each Load click shows the same dialog again. The working
        // directory is asked for each time, as it is at this moment.
        dialog = new QFileDialog(nullptr, QString(), QString(), QString());
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setDirectory(QDir::currentPath());
        dialog->setNameFilters(filters);
        // Closing the main window ends the program even while a dialog is open, or a load
        // started from one runs.
        dialog->setAttribute(Qt::WA_QuitOnClose, false);
    }

    colBoxes[0][0] = Col11;
    colBoxes[0][1] = Col12;
    colBoxes[1][0] = Col21;
    colBoxes[1][1] = Col22;

    connect(Load1, SIGNAL(clicked()), fileDialogs[0], SLOT(show()));
    connect(Load2, SIGNAL(clicked()), fileDialogs[1], SLOT(show()));
    // Both dialogs share one slot, which tells them apart by the sender.
    connect(fileDialogs[0], SIGNAL(fileSelected(const QString &)), this, SLOT(LoadFile(const QString &)));
    connect(fileDialogs[1], SIGNAL(fileSelected(const QString &)), this, SLOT(LoadFile(const QString &)));
    connect(View, SIGNAL(maxP(int,double,double)), this, SLOT(maxP(int,double,double)));

    // The view only reads the scan sets; they outlive it because it is our child.
    View->scanSets = scans;
}

ScanBase::~ScanBase()
{
    // The dialogs have no parent, so nothing else would release them.
    delete fileDialogs[0];
    delete fileDialogs[1];
}

void ScanBase::LoadFile(const QString &fname)
{
    if (sender() == fileDialogs[0])
        requestLoad(fname, 0);
    if (sender() == fileDialogs[1])
        requestLoad(fname, 1);
}

void ScanBase::requestLoad(const QString &fname, int fno)
{
    if (fno != 0 && fno != 1)
        return;
    if (loads.running()) {
        loads.add({fname, fno, true});
        return;
    }
    // The name is shown before reading, so it stays visible even when the file cannot be read.
    nameField(fno)->setText(fname);
    load(fname, fno);
}

void ScanBase::load(const QString &fname, int fno)
{
    // The slot is reachable by name through the meta-object; only the two scans exist.
    if (fno != 0 && fno != 1)
        return;
    // Only the events that a running load handles can call this now.
    if (loads.running()) {
        loads.add({fname, fno, false});
        return;
    }
    const QMessageLogContext context(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, "default");
    loads.setRunning(true);
    LoadQueue::Request next{fname, fno, false};
    do {
        if (next.showName)
            nameField(next.fno)->setText(next.fileName);
        if (!loadOne(next.fileName, next.fno, context))
            loads.drop();
    } while (loads.takeNext(next));
    loads.setRunning(false);
}

bool ScanBase::loadOne(const QString &fname, int fno, const QMessageLogContext &context)
{
    // The columns are read now, so a later change waits for the next load. The reader gives
    // exactly the points a text stream with no codec set would give, byte-order marks included.
    // A long load shows a progress dialog with Cancel and keeps the window responsive. The scan
    // set stays exactly as it was until the load's last step, so whatever those events run
    // (a repaint, a resize) sees it as it was before the load.
    ScanSet &scan = scans[fno];
    ScanFile file(colBoxes[fno][0]->value(), colBoxes[fno][1]->value());
    LoadProgress progress(window(), fname, &loads);
    switch (QString why; file.readPending(fname, scan.points, &progress, &why)) {
    case ScanFile::Status::Read:
        break;
    case ScanFile::Status::CannotOpen:
        // The scan set stays as it was; the log is the only place that says why.
        qWarning("Cannot open scan file \"%s\": %s", qUtf8Printable(fname), qUtf8Printable(why));
        return !progress.ending();
    case ScanFile::Status::OutOfMemory:
    case ScanFile::Status::TooManyPoints:
        // Nothing of this file was kept; everything loaded before stays.
        qWarning("Cannot load scan file \"%s\": %s", qUtf8Printable(fname), qUtf8Printable(why));
        return !progress.ending();
    case ScanFile::Status::Canceled:
        return !progress.ending();
    case ScanFile::Status::ReadFailed:
        // The points before the failure are kept, as any opened file's are.
        qWarning("Error reading scan file \"%s\": %s", qUtf8Printable(fname), qUtf8Printable(why));
        break;
    }
    timingMark("read");

    // One message per point of the whole set, earlier loads' points included, with the load
    // slot as their source: the points held, then the file's, which join them afterwards.
    // Formatting a million messages costs more than reading them, so it is skipped when the
    // logging rules filter debug output out anyway. Cancel in the dialog stops the messages, not
    // the load. The points are taken by index, so no pointer into them lives across the events.
    if (QLoggingCategory::defaultCategory()->isDebugEnabled()) {
        const QVector<QPointF> *const parts[2] = {&scan.points, &file.pending()};
        progress.startMessages(parts[0]->size() + parts[1]->size());
        int written = 0;
        bool writing = true;
        for (const QVector<QPointF> *part : parts) {
            for (int i = 0; writing && i < part->size(); ++i) {
                PointMessages::write(context, part->at(i));
                if (++written % 16384 == 0)
                    writing = progress.messages(written);
            }
        }
        MessageBuffer::flush();
    }

    file.appendPending(scan.points);
    scan.loaded = true;
    View->update();
    return !progress.ending();
}

void ScanBase::maxP(int p, double x1, double x2)
{
    const MaxLabels labels = MaxLabels::of(p, x1, x2);
    MaxP->setText(labels.index);
    MaxX1->setText(labels.lowX);
    MaxX2->setText(labels.highX);
    timingMark("labels");
}
