#include "ScanBase.h"

#include "LoadProgress.h"
#include "MaxLabels.h"
#include "MessageBuffer.h"
#include "PointMessages.h"
#include "ScanFile.h"
#include "TimingLog.h"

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
    // The name is shown before reading, so it stays visible even when the file cannot be read.
    if (sender() == fileDialogs[0]) {
        File1->setText(fname);
        load(fname, 0);
    }
    if (sender() == fileDialogs[1]) {
        File2->setText(fname);
        load(fname, 1);
    }
}

void ScanBase::load(const QString &fname, int fno)
{
    // The slot is reachable by name through the meta-object; only the two scans exist.
    if (fno != 0 && fno != 1)
        return;
    // The columns are read now, so a later change waits for the next load. The reader gives
    // exactly the points a text stream with no codec set would give, byte-order marks included.
    // A long load shows a progress dialog with Cancel and keeps the window responsive.
    ScanSet &scan = scans[fno];
    ScanFile file(colBoxes[fno][0]->value(), colBoxes[fno][1]->value());
    LoadProgress progress(window(), fname);
    switch (file.read(fname, scan.points, &progress)) {
    case ScanFile::Status::Read:
        break;
    case ScanFile::Status::CannotOpen:
        // The scan set stays as it was; the log is the only place that says why.
        qWarning("Cannot open scan file \"%s\": %s", qUtf8Printable(fname), qUtf8Printable(file.errorString()));
        return;
    case ScanFile::Status::OutOfMemory:
    case ScanFile::Status::TooManyPoints:
        // Nothing of this file was kept; everything loaded before stays.
        qWarning("Cannot load scan file \"%s\": %s", qUtf8Printable(fname), qUtf8Printable(file.errorString()));
        return;
    case ScanFile::Status::Canceled:
        return;
    case ScanFile::Status::ReadFailed:
        // The points before the failure are kept, as any opened file's are.
        qWarning("Error reading scan file \"%s\": %s", qUtf8Printable(fname), qUtf8Printable(file.errorString()));
        break;
    }
    scan.loaded = true;
    timingMark("read");

    // One message per point of the whole set, earlier loads' points included, with this slot
    // as their source. Formatting a million messages costs more than reading them, so it is
    // skipped when the logging rules filter debug output out anyway. Cancel in the dialog stops
    // the messages, not the load.
    if (QLoggingCategory::defaultCategory()->isDebugEnabled()) {
        const QMessageLogContext context(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, "default");
        progress.startMessages(scan.points.size());
        int written = 0;
        for (const QPointF &point : qAsConst(scan.points)) {
            PointMessages::write(context, point);
            if (++written % 16384 == 0 && !progress.messages(written))
                break;
        }
        MessageBuffer::flush();
    }

    View->update();
}

void ScanBase::maxP(int p, double x1, double x2)
{
    const MaxLabels labels = MaxLabels::of(p, x1, x2);
    MaxP->setText(labels.index);
    MaxX1->setText(labels.lowX);
    MaxX2->setText(labels.highX);
    timingMark("labels");
}
