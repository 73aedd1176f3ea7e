#include "scan/panel/ScanBase.h"

#include "platform/TimingLog.h"
#include "ratio/MaxLabels.h"
#include "ratio/RatioTable.h"
#include "scan/MessageBuffer.h"
#include "scan/PointMessages.h"
#include "scan/ScanFile.h"
#include "scan/panel/LoadProgress.h"
#include "scan/panel/PanelStatus.h"
#include "scan/panel/ScanDrops.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>

namespace {

// Every panel of the process: their loads take turns, one panel's after another's.
QVector<ScanBase *> &allPanels()
{
    static QVector<ScanBase *> panels;
    return panels;
}

bool loadRunsElsewhere(const ScanBase *panel)
{
    const QVector<ScanBase *> &panels = allPanels();
    return std::any_of(panels.cbegin(), panels.cend(),
                       [panel](const ScanBase *other) { return other != panel && other->loading(); });
}

} // namespace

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
    MaxP->setToolTip(maxPTip());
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
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    connect(View, SIGNAL(maxP(qint64,double,double)), this, SLOT(maxP(qint64,double,double)));
#else
    connect(View, SIGNAL(maxP(int,double,double)), this, SLOT(maxP(int,double,double)));
#endif

    // The view only reads the scan sets and their comparison; they outlive it because it is our
    // child.
    compared.setScans(&scans[0], &scans[1]);
    View->scanSets = scans;
    View->setComparison(&compared);

    panelStatus = new PanelStatus(this);
    // Files dropped on the panel load as if chosen in the dialogs.
    new ScanDrops(
        this, [this](const QPoint &point) { return scanAt(point); },
        [this](const QString &fname, int fno) { return requestLoad(fname, fno); });
    allPanels().append(this);
}

ScanBase::~ScanBase()
{
    allPanels().removeOne(this);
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

bool ScanBase::requestLoad(const QString &fname, int fno)
{
    if (fno != 0 && fno != 1)
        return true;
    if (loads.running() || loadRunsElsewhere(this)) {
        loads.add({fname, fno, true});
        return true;
    }
    // The name is shown before reading, so it stays visible even when the file cannot be read.
    nameField(fno)->setText(fname);
    load(fname, fno);
    return !loadsEnding;
}

void ScanBase::load(const QString &fname, int fno)
{
    // The slot is reachable by name through the meta-object; only the two scans exist.
    if (fno != 0 && fno != 1)
        return;
    // Only the events that a running load handles can call this now, or another panel's load.
    if (loads.running() || loadRunsElsewhere(this)) {
        loads.add({fname, fno, false});
        return;
    }
    const QMessageLogContext context(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, "default");
    loads.setRunning(true);
    loadsEnding = false;
    LoadQueue::Request next{fname, fno, false};
    do {
        if (next.showName)
            nameField(next.fno)->setText(next.fileName);
        // What the status says of a failed load holds until the next one.
        panelStatus->clearFailure();
        if (!loadOne(next.fileName, next.fno, context)) {
            loads.drop();
            loadsEnding = true;
        }
    } while (loads.takeNext(next));
    loads.setRunning(false);
    // Other panels' loads that waited for these take their turn once this returns.
    for (ScanBase *panel : allPanels()) {
        if (panel != this && panel->loads.waiting() > 0)
            QMetaObject::invokeMethod(panel, [panel] { panel->runWaitingLoads(); }, Qt::QueuedConnection);
    }
    emit panelStatus->loadsEnded();
}

void ScanBase::runWaitingLoads()
{
    LoadQueue::Request next;
    if (loads.running() || loadRunsElsewhere(this) || !loads.takeNext(next))
        return;
    if (next.showName)
        nameField(next.fno)->setText(next.fileName);
    load(next.fileName, next.fno);
}

bool ScanBase::loadOne(const QString &fname, int fno, const QMessageLogContext &context)
{
    // The columns are read now, so a later change waits for the next load. The reader gives
    // exactly the points a text stream with no codec set would give, byte-order marks included.
    // A long load shows a progress dialog with Cancel and keeps the window responsive. The scan
    // set stays exactly as it was until the load's last step, so whatever those events run
    // (a repaint, a resize) sees it as it was before the load.
    ScanSet &scan = scans[fno];
    const int xColumn = colBoxes[fno][0]->value();
    const int yColumn = colBoxes[fno][1]->value();
    ScanFile file(xColumn, yColumn);
    // Fields that are no number are counted as the points are read, for the doubts.
    file.setCounts(&readCounts[fno]);
    LoadProgress progress(window(), fname, &loads);
    using Problem = PanelStatus::Problem;
    QString why;
    const ScanFile::Status status = file.readPending(fname, scan.points, &progress, &why);
    switch (status) {
    case ScanFile::Status::Read:
        // Loaded as every file is; the status says that it is no text file all the same.
        if (file.notText())
            panelStatus->setFailure({Problem::NotText, fname, QString()});
        break;
    case ScanFile::Status::NotText: // the window refuses no file for its bytes
        break;
    case ScanFile::Status::CannotOpen:
        // The scan set stays as it was; the log and the status bar say why.
        qWarning("Cannot open scan file \"%s\": %s", qUtf8Printable(fname), qUtf8Printable(why));
        panelStatus->setFailure({Problem::CannotOpen, fname, why});
        return !progress.ending();
    case ScanFile::Status::OutOfMemory:
    case ScanFile::Status::TooManyPoints:
        // Nothing of this file was kept; everything loaded before stays.
        qWarning("Cannot load scan file \"%s\": %s", qUtf8Printable(fname), qUtf8Printable(why));
        panelStatus->setFailure({status == ScanFile::Status::TooManyPoints ? Problem::TooManyPoints
                                                                           : Problem::OutOfMemory,
                                 fname, why, ScanFile::pointLimit()});
        return !progress.ending();
    case ScanFile::Status::Canceled:
        // Closing the window or quitting cancels too; only the user's Cancel is worth saying.
        if (!progress.ending())
            panelStatus->setFailure({Problem::Canceled, fname, QString()});
        return !progress.ending();
    case ScanFile::Status::ReadFailed:
        // The points before the failure are kept, as any opened file's are.
        qWarning("Error reading scan file \"%s\": %s", qUtf8Printable(fname), qUtf8Printable(why));
        panelStatus->setFailure({Problem::ReadFailed, fname, why});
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
        PointIndex written = 0;
        bool writing = true;
        for (const QVector<QPointF> *part : parts) {
            for (PointIndex i = 0; writing && i < part->size(); ++i) {
                PointMessages::write(context, part->at(i));
                if (++written % 16384 == 0)
                    writing = progress.messages(written);
            }
        }
        MessageBuffer::flush();
    }

    // The comparison and the view let go of the points they share, so that they grow without a
    // copy.
    compared.release();
    View->scansChanging();
    file.appendPending(scan.points);
    scan.loaded = true;
    noteOrigin(fname, fno, xColumn, yColumn);
    View->update();
    return !progress.ending();
}

void ScanBase::noteOrigin(const QString &fname, int fno, int xColumn, int yColumn)
{
    ScanOrigin origin = compared.origin(fno);
    origin.files << fname;
    if (origin.files.size() == 1) {
        origin.xColumn = xColumn;
        origin.yColumn = yColumn;
        // A pipe or a device gave its data to the load and cannot be read again for its header.
        if (QFileInfo(fname).isFile())
            ColumnNames::readFile(fname, origin.names, nullptr, std::max({1, xColumn, yColumn}));
    }
    // A figure names the scan by the files loaded into it.
    QStringList names;
    for (const QString &file : qAsConst(origin.files))
        names << QFileInfo(file).fileName();
    origin.name = names.join(QStringLiteral(" + "));
    origin.counts = readCounts[fno];
    compared.setOrigin(fno, origin);
}

bool ScanBase::hasMaximum() const
{
    return scans[0].loaded && scans[1].loaded && !scans[0].points.isEmpty() && !scans[1].points.isEmpty();
}

QString ScanBase::maxPTip()
{
    return tr("Index of the point where low-energy Y / high-energy Y is largest, counted from 0");
}

int ScanBase::scanAt(const QPoint &point) const
{
    if (View->geometry().contains(point))
        return -1;
    if (point.y() < label_2->geometry().top())
        return 0;
    if (point.y() < MaxP->geometry().top())
        return 1;
    return -1;
}

void ScanBase::diagnoseLater()
{
    if (diagnosedRevision == compared.revision() || diagnosisPosted)
        return;
    // Once the painting is over: the pass over every point does not delay what it shows.
    diagnosisPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            diagnosisPosted = false;
            diagnose();
        },
        Qt::QueuedConnection);
}

void ScanBase::diagnose()
{
    if (diagnosedRevision == compared.revision() || !hasMaximum())
        return;
    // The command line's rules on the pairs and the maximum the view shows: by index over the
    // whole scans, unless its modes ask for pairs by X or a window of X.
    if (!compared.paired() || !compared.maximum().found)
        return;
    diagnosedRevision = compared.revision();
    const RatioMaximum &maximum = compared.maximum();
    panelStatus->setDiagnostics(compared.doubts(), maximum);
    // The ratio itself, to the last digit that tells it apart, as marlovex-ratio --json gives it.
    MaxP->setToolTip(maxPTip() + QLatin1Char('\n')
                     + tr("The largest ratio: %1").arg(QString::fromLatin1(RatioTable::number(maximum.ratio))));
    timingMark("doubts");
}

void ScanBase::maxP(PointIndex p, double x1, double x2)
{
    const MaxLabels labels = MaxLabels::of(p, x1, x2);
    MaxP->setText(labels.index);
    MaxX1->setText(labels.lowX);
    MaxX2->setText(labels.highX);
    timingMark("labels");
    diagnoseLater();
}
