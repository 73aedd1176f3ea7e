#include "scan/panel/ScanBase.h"

#include "files/FileSystem.h"
#include "platform/Failure.h"
#include "platform/TimingLog.h"
#include "ratio/MaxLabels.h"
#include "ratio/RatioTable.h"
#include "scan/MessageBuffer.h"
#include "scan/PointMessages.h"
#include "scan/ScanFile.h"
#include "scan/panel/ChooserMenu.h"
#include "scan/panel/ColumnsDialog.h"
#include "scan/panel/ElidedName.h"
#include "scan/panel/LoadProgress.h"
#include "scan/panel/PanelStatus.h"
#include "scan/panel/ScanDrops.h"
#include "scan/panel/ScanFollower.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSpinBox>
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
    chooserTips[0][0] = tr("X column of the low-energy scan, counted from 0.\n"
                           "Read when the file is loaded: choose it before Load.");
    chooserTips[0][1] = tr("Y column of the low-energy scan, counted from 0.\n"
                           "Read when the file is loaded: choose it before Load.");
    chooserTips[1][0] = tr("X column of the high-energy scan, counted from 0.\n"
                           "Read when the file is loaded: choose it before Load.");
    chooserTips[1][1] = tr("Y column of the high-energy scan, counted from 0.\n"
                           "Read when the file is loaded: choose it before Load.");
    Col11->setToolTip(chooserTips[0][0]);
    Col12->setToolTip(chooserTips[0][1]);
    Col21->setToolTip(chooserTips[1][0]);
    Col22->setToolTip(chooserTips[1][1]);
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
    // A chooser the user changes reads its number again, whatever text was given before.
    for (int fno = 0; fno < 2; ++fno) {
        for (int axis = 0; axis < 2; ++axis) {
            connect(colBoxes[fno][axis], QOverload<int>::of(&QSpinBox::valueChanged), this, [this, fno, axis] {
                if (settingChoosers || columnTexts[fno][axis].isEmpty())
                    return;
                columnTexts[fno][axis].clear();
                showColumnChoice(fno, axis);
            });
        }
    }
    for (int fno = 0; fno < 2; ++fno) {
        new ElidedName(nameField(fno));
        const QString entry = fno == 0 ? tr("Columns of the low-energy scan...") : tr("Columns of the high-energy scan...");
        for (QSpinBox *chooser : colBoxes[fno])
            new ChooserMenu(chooser, entry, [this, fno] { chooseColumns(fno); });
    }
    followedFiles = new ScanFollower(
        panelStatus, [this] { return loads.running(); },
        [this](int fno, GrowingFile &file, QString *error) { return takeGrowth(fno, file, error); });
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

unsigned ScanBase::newLoadGroup()
{
    static unsigned groups = 0;
    if (++groups == 0)
        ++groups;
    return groups;
}

bool ScanBase::requestLoad(const QString &fname, int fno, unsigned group)
{
    if (fno != 0 && fno != 1)
        return true;
    LoadQueue::Request request{fname, fno};
    request.group = group;
    if (loads.running() || loadRunsElsewhere(this)) {
        loads.add(request);
        return true;
    }
    if (group == 0) {
        // The name is shown before reading, so it stays visible even when the file cannot be read.
        nameField(fno)->setText(fname);
        load(fname, fno);
        return !loadsEnding;
    }
    loads.add(request);
    runWaitingLoads();
    return !loadsEnding;
}

bool ScanBase::requestReplace(const QString &fname, int fno, unsigned group)
{
    if (fno != 0 && fno != 1)
        return true;
    loads.add(LoadQueue::Request::replacing(fname, fno, group));
    runWaitingLoads();
    return !loadsEnding;
}

bool ScanBase::requestReload(int fno)
{
    const unsigned group = newLoadGroup();
    bool any = false;
    for (int scan = 0; scan < 2; ++scan) {
        if (fno >= 0 && scan != fno)
            continue;
        // The files are those the scan holds when the reload's turn comes: a load running now
        // may add one.
        loads.add(LoadQueue::Request::reloadOf(scan, group));
        any = any || !compared.origin(scan).files.isEmpty();
    }
    if (!any && !loads.running())
        return false;
    runWaitingLoads();
    return !loadsEnding;
}

bool ScanBase::expandReload(LoadQueue::Request &request)
{
    while (request.reload && request.fileName.isEmpty()) {
        const QStringList files = compared.origin(request.fno).files;
        QVector<LoadQueue::Request> reads;
        for (int i = 0; i < files.size(); ++i)
            reads.append(LoadQueue::Request::rereading(files[i], request.fno, request.group, i == 0));
        loads.putFirst(reads);
        if (!loads.takeNext(request))
            return false;
    }
    return true;
}

bool ScanBase::clearScans()
{
    if (loads.running())
        return false;
    compared.release();
    View->scansChanging();
    for (int fno = 0; fno < 2; ++fno) {
        scans[fno] = ScanSet();
        readCounts[fno] = ScanReadCounts();
        compared.setOrigin(fno, ScanOrigin());
        nameField(fno)->clear();
        followedFiles->forget(fno);
    }
    // The labels as the form made them.
    MaxP->setText(QCoreApplication::translate("ScanBase", "0", nullptr));
    MaxX1->setText(QCoreApplication::translate("ScanBase", "0", nullptr));
    MaxX2->setText(QCoreApplication::translate("ScanBase", "0", nullptr));
    MaxP->setToolTip(maxPTip());
    panelStatus->clearFailure();
    panelStatus->clearDiagnostics();
    View->update();
    return true;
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
    if (firstRequest) {
        next = *firstRequest;
        next.showName = false; // shown already
        firstRequest.reset();
    }
    do {
        // A scan without files has nothing to read again.
        if (!expandReload(next))
            break;
        if (reloading && next.group != reloadGroup)
            finishReload();
        if (next.reload && !reloading) {
            reloading = PanelStatus::Reload{};
            reloadGroup = next.group;
        }
        if (next.showName)
            nameField(next.fno)->setText(next.fileName);
        // What the status says of a failed load holds until the next one, or, for loads asked
        // for together, until the next one that is not.
        panelStatus->startLoad(next.group);
        if (!loadOne(next, context)) {
            loads.drop();
            loadsEnding = true;
        }
    } while (loads.takeNext(next));
    finishReload();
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
    if (next.showName && !next.fileName.isEmpty())
        nameField(next.fno)->setText(next.fileName);
    // A replace or a load asked for with others runs through the slot too, as its first request.
    if (next.replace || next.group != 0 || next.continues || next.reload)
        firstRequest = next;
    load(next.fileName, next.fno);
}

ColumnChoice ScanBase::choice(int fno, int axis) const
{
    if (columnTexts[fno][axis].isEmpty())
        return ColumnChoice::ofNumber(colBoxes[fno][axis]->value());
    ColumnChoice::Refusal refusal = ColumnChoice::Refusal::None;
    return ColumnChoice::read(columnTexts[fno][axis], &refusal);
}

std::optional<PointFormula> ScanBase::formulaFor(int fno, const QString &fname, ColumnNames *names,
                                                 QString *why) const
{
    const ColumnChoice x = choice(fno, 0);
    const ColumnChoice y = choice(fno, 1);
    // The choosers' numbers, as every load reads them unless a text was given.
    if (!x.isName() && !y.isName())
        return PointFormula(x.number, y.number);
    if (x.needsNames() || y.needsNames()) {
        // A pipe or a device would give its data to the header and none to the load.
        if (FileSystem::kindOf(fname) != FileSystem::Kind::Regular) {
            fail(why, tr("the columns are given by name, and only a file that can be read twice has a header to "
                         "look them up in before its data"));
            return std::nullopt;
        }
        QString reason;
        const int larger = std::max({1, x.largerNumber(), y.largerNumber()});
        if (ColumnNames::readFile(fname, *names, &reason, larger) == ColumnNames::FileStatus::CannotOpen) {
            fail(why, reason);
            return std::nullopt;
        }
    }
    const std::optional<ColumnExpression> resolvedX = x.resolve(*names, why);
    if (!resolvedX)
        return std::nullopt;
    const std::optional<ColumnExpression> resolvedY = y.resolve(*names, why);
    if (!resolvedY)
        return std::nullopt;
    return PointFormula(*resolvedX, *resolvedY);
}

bool ScanBase::loadOne(const LoadQueue::Request &request, const QMessageLogContext &context)
{
    // The columns are read now, so a later change waits for the next load. The reader gives
    // exactly the points a text stream with no codec set would give, byte-order marks included.
    // A long load shows a progress dialog with Cancel and keeps the window responsive. The scan
    // set stays exactly as it was until the load's last step, so whatever those events run
    // (a repaint, a resize) sees it as it was before the load.
    const QString &fname = request.fileName;
    const int fno = request.fno;
    ScanSet &scan = scans[fno];
    using Problem = PanelStatus::Problem;
    ColumnNames names;
    QString why;
    const std::optional<PointFormula> formula = formulaFor(fno, fname, &names, &why);
    if (!formula) {
        qWarning("Cannot load scan file \"%s\": %s", qUtf8Printable(fname), qUtf8Printable(why));
        panelStatus->setFailure({Problem::Columns, fname, why}, request.group);
        if (request.replace)
            loads.dropContinuing(fno, request.group);
        return true;
    }
    ScanFile file(*formula);
    // Fields that are no number are counted as the points are read, for the doubts; a replace
    // counts afresh.
    ScanReadCounts replacedCounts;
    file.setCounts(request.replace ? &replacedCounts : &readCounts[fno]);
    // A replace reads into a scan of its own, so that one that fails leaves the scan as it was.
    QVector<QPointF> replacing;
    QVector<QPointF> &into = request.replace ? replacing : scan.points;
    LoadProgress progress(window(), fname, &loads);
    const ScanFile::Status status = file.readPending(fname, into, &progress, &why);
    bool loaded = true;
    switch (status) {
    case ScanFile::Status::Read:
        // Loaded as every file is; the status says that it is no text file all the same.
        if (file.notText())
            panelStatus->setFailure({Problem::NotText, fname, QString()}, request.group);
        break;
    case ScanFile::Status::NotText: // the window refuses no file for its bytes
        break;
    case ScanFile::Status::CannotOpen:
        // The scan set stays as it was; the log and the status bar say why.
        qWarning("Cannot open scan file \"%s\": %s", qUtf8Printable(fname), qUtf8Printable(why));
        panelStatus->setFailure({Problem::CannotOpen, fname, why}, request.group);
        loaded = false;
        break;
    case ScanFile::Status::OutOfMemory:
    case ScanFile::Status::TooManyPoints:
        // Nothing of this file was kept; everything loaded before stays.
        qWarning("Cannot load scan file \"%s\": %s", qUtf8Printable(fname), qUtf8Printable(why));
        panelStatus->setFailure({status == ScanFile::Status::TooManyPoints ? Problem::TooManyPoints
                                                                           : Problem::OutOfMemory,
                                 fname, why, ScanFile::pointLimit()}, request.group);
        loaded = false;
        break;
    case ScanFile::Status::Canceled:
        // Closing the window or quitting cancels too; only the user's Cancel is worth saying.
        if (!progress.ending())
            panelStatus->setFailure({Problem::Canceled, fname, QString()}, request.group);
        loaded = false;
        break;
    case ScanFile::Status::ReadFailed:
        // The points before the failure are kept, as any opened file's are.
        qWarning("Error reading scan file \"%s\": %s", qUtf8Printable(fname), qUtf8Printable(why));
        panelStatus->setFailure({Problem::ReadFailed, fname, why}, request.group);
        break;
    }
    if (!loaded) {
        // A reload's later files of the scan would join the points it kept.
        if (request.replace)
            loads.dropContinuing(fno, request.group);
        return !progress.ending();
    }
    timingMark("read");

    // One message per point of the whole set, earlier loads' points included, with the load
    // slot as their source: the points held, then the file's, which join them afterwards.
    // Formatting a million messages costs more than reading them, so it is skipped when the
    // logging rules filter debug output out anyway. Cancel in the dialog stops the messages, not
    // the load. Nothing changes the scan's points or the file's while their messages are written,
    // the events handled meanwhile included (other loads, a followed file's growth and Clear
    // wait), so threads format them in place.
    if (QLoggingCategory::defaultCategory()->isDebugEnabled()) {
        progress.startMessages(into.size() + file.pending().size());
        // Formatted on threads where the messages go to standard error as they are.
        PointMessages::writeAll(context, into, file.pending(),
                                [&progress](PointIndex written) { return progress.messages(written); });
        MessageBuffer::flush();
    }

    // The comparison and the view let go of the points they share, so that they grow without a
    // copy.
    compared.release();
    View->scansChanging();
    if (request.replace) {
        scan.points = QVector<QPointF>();
        followedFiles->forget(fno);
    }
    const bool gavePoints = !file.pending().isEmpty();
    file.appendPending(scan.points);
    if (request.replace)
        readCounts[fno] = replacedCounts;
    scan.loaded = true;
    noteOrigin(fname, fno, *formula, names, request.replace);
    followedFiles->loaded(fno, fname, *formula, file.end(), gavePoints ? scan.points.size() - 1 : -1);
    if (reloading && request.group == reloadGroup) {
        reloading->files[fno] << fname;
        reloading->points[fno] = scan.points.size();
    }
    View->update();
    return !progress.ending();
}

void ScanBase::noteOrigin(const QString &fname, int fno, const PointFormula &formula, ColumnNames names,
                          bool replaced)
{
    ScanOrigin origin = replaced ? ScanOrigin() : compared.origin(fno);
    origin.files << fname;
    // A pipe or a device gave its data to the load and cannot be read again for its header.
    if (names.columns().isEmpty() && FileSystem::kindOf(fname) == FileSystem::Kind::Regular)
        ColumnNames::readFile(fname, names, nullptr, std::max(1, formula.largerColumn()));
    ScanOrigin::Reading reading;
    reading.names = names;
    // An axis that is no single column keeps its text as given.
    reading.xColumn = formula.xColumn();
    reading.yColumn = formula.yColumn();
    if (reading.xColumn < 0)
        reading.xExpression = choice(fno, 0).text().trimmed();
    if (reading.yColumn < 0)
        reading.yExpression = choice(fno, 1).text().trimmed();
    origin.readings << reading;
    // A figure names the scan by the files loaded into it, each once.
    QStringList shown;
    for (const QString &file : qAsConst(origin.files)) {
        const QString name = QFileInfo(file).fileName();
        if (!shown.contains(name))
            shown << name;
    }
    origin.name = shown.join(QStringLiteral(" + "));
    origin.counts = readCounts[fno];
    compared.setOrigin(fno, origin);
}

ScanFile::Status ScanBase::takeGrowth(int fno, GrowingFile &file, QString *error)
{
    ScanSet &scan = scans[fno];
    const PointIndex before = scan.points.size();
    // The comparison and the view let go of the points first, as for a load.
    compared.release();
    View->scansChanging();
    PointIndex replaced = -1;
    const ScanFile::Status status = file.take(scan.points, readCounts[fno], &replaced, error);
    if (status != ScanFile::Status::Read)
        return status;
    // One message per point the scan gained, and for the point a finished line gave anew.
    const QMessageLogContext context(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC, "default");
    if (QLoggingCategory::defaultCategory()->isDebugEnabled()) {
        if (replaced >= 0)
            PointMessages::write(context, scan.points.at(replaced));
        for (PointIndex i = before; i < scan.points.size(); ++i)
            PointMessages::write(context, scan.points.at(i));
        MessageBuffer::flush();
    }
    ScanOrigin origin = compared.origin(fno);
    origin.counts = readCounts[fno];
    compared.setOrigin(fno, origin);
    View->update();
    return status;
}

void ScanBase::finishReload()
{
    if (!reloading)
        return;
    panelStatus->setReload(*reloading);
    reloading.reset();
}

bool ScanBase::setColumns(int fno, const QString &x, const QString &y)
{
    if (fno != 0 && fno != 1)
        return false;
    const QString texts[2] = {x.trimmed(), y.trimmed()};
    ColumnChoice chosen[2];
    for (int axis = 0; axis < 2; ++axis) {
        ColumnChoice::Refusal refusal = ColumnChoice::Refusal::None;
        chosen[axis] = texts[axis].isEmpty() ? ColumnChoice::ofNumber(colBoxes[fno][axis]->value())
                                             : ColumnChoice::read(texts[axis], &refusal);
        if (refusal != ColumnChoice::Refusal::None)
            return false;
    }
    for (int axis = 0; axis < 2; ++axis) {
        const ColumnChoice &choice = chosen[axis];
        // The chooser shows the column a text names first, where the header makes one of it.
        int shown = choice.number;
        if (choice.isName()) {
            const std::optional<ColumnExpression> resolved = choice.resolve(headerNames(fno), nullptr);
            const QVector<int> columns = resolved ? resolved->columns() : QVector<int>();
            shown = columns.isEmpty() ? colBoxes[fno][axis]->value() : columns.constFirst();
        }
        settingChoosers = true;
        colBoxes[fno][axis]->setValue(shown);
        settingChoosers = false;
        columnTexts[fno][axis] = choice.isName() ? choice.name : QString();
        showColumnChoice(fno, axis);
    }
    return true;
}

void ScanBase::chooseColumns(int fno)
{
    if (fno != 0 && fno != 1)
        return;
    const QStringList &files = compared.origin(fno).files;
    const bool headerKnown = !files.isEmpty() && FileSystem::kindOf(files.constFirst()) == FileSystem::Kind::Regular;
    auto *dialog = new ColumnsDialog(window(), fno, headerNames(fno), headerKnown, columnText(fno, 0), columnText(fno, 1));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog, fno] {
        if (setColumns(fno, dialog->text(0), dialog->text(1)))
            requestReload(fno);
    });
    // Window-modal without an event loop of its own, so that nothing waits for it.
    dialog->open();
}

QString ScanBase::columnText(int fno, int axis) const
{
    return choice(fno, axis).text();
}

ColumnNames ScanBase::headerNames(int fno) const
{
    ColumnNames names;
    const QStringList &files = compared.origin(fno).files;
    if (!files.isEmpty() && FileSystem::kindOf(files.constFirst()) == FileSystem::Kind::Regular) {
        const int larger = std::max({1, choice(fno, 0).largerNumber(), choice(fno, 1).largerNumber()});
        ColumnNames::readFile(files.constFirst(), names, nullptr, larger);
    }
    return names;
}

void ScanBase::showColumnChoice(int fno, int axis)
{
    const QString &text = columnTexts[fno][axis];
    colBoxes[fno][axis]->setToolTip(text.isEmpty() ? chooserTips[fno][axis]
                                                   : chooserTips[fno][axis] + QLatin1Char('\n')
                                                       + tr("Read as %1 until this chooser is changed.").arg(text));
    panelStatus->setColumnText(fno, axis, text);
}

void ScanBase::setFollowing(bool on)
{
    followedFiles->setOn(on);
}

bool ScanBase::following() const
{
    return followedFiles->isOn();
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
