/*
 * Joins the scan panel, the menus and the status bar by signals. The panel and its view hold the
 * scans, the comparison and the modes; the window keeps little more than its actions, its status
 * lines and the one export under way, and reads the rest afresh whenever a signal says that
 * something changed. An export is prepared on the window's own thread, because it reads the panel,
 * and is then handed to an ExportJob. While exportJob is set no second export starts. The dialogs
 * are opened without blocking, and their answers arrive through signals.
 */
#include "app/MainWindow.h"

#include "app/ExportDialog.h"
#include "app/ExportJob.h"
#include "app/FigureExport.h"
#include "app/MinDenominatorDialog.h"
#include "app/ScanActions.h"
#include "app/StatusLine.h"
#include "app/StatusTexts.h"
#include "plot/figure/FigureFormat.h"
#include "plot/view/ScanView.h"
#include "plot/view/ViewControls.h"
#include "ratio/RatioTable.h"
#include "scan/panel/PanelStatus.h"
#include "scan/panel/ScanBase.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

namespace {

// Deletes a window of its own once it has been closed and its panel has stopped loading: a load
// still running when the window closes ends at its next look at the window, and its panel must
// live until then.
class DeleteWhenClosed : public QObject
{
public:
    // The window is also the QObject parent, so this watcher goes when the window does and needs
    // no owner of its own.
    DeleteWhenClosed(QWidget *window, ScanBase *panel)
        : QObject(window)
        , window(window)
        , panel(panel)
    {
        window->installEventFilter(this);
        // Queued, so that the check runs from the event loop after the signal's emission has
        // returned, not in the middle of the panel's own work.
        connect(panel->status(), &PanelStatus::loadsEnded, this, [this] { deleteIfClosed(); },
                Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Looked at once the close has been handled, and only if it went through.
        if (watched == window && event->type() == QEvent::Close)
            QMetaObject::invokeMethod(this, [this] { deleteIfClosed(); }, Qt::QueuedConnection);
        // False passes the event on, so the window still handles its close itself.
        return false;
    }

private:
    // Reached from both the close and the end of loading, and whichever comes last finds both
    // conditions met. For a window closed during a load, the first call sees loading() and
    // returns; loadsEnded then brings the second call, which deletes. Two calls that both get
    // through do no harm, since deleteLater() may be repeated.
    void deleteIfClosed()
    {
        // A window that is still visible either refused its close or merely finished a load, so it
        // stays.
        if (window->isVisible() || panel->loading())
            return;
        // Its file dialogs go with it, so nothing starts a load in a window about to go.
        panel->fileDialog(0)->hide();
        panel->fileDialog(1)->hide();
        window->deleteLater();
    }

    QWidget *const window;
    ScanBase *const panel;
};

// The View menu's modes, in its order: each a checkable action that switches one of the view's
// modes, off at start.
struct ModeAction
{
    // The action's object name, by which it can be found among the window's children.
    const char *name;
    // This text and the tip are only marked for translation here; createViewMenu() passes them
    // through tr(). The context in the mark has to stay the class name, or tr() finds no
    // translation.
    const char *text;
    const char *tip;
    // A pointer to the flag in ScanView::Modes, so that one loop can set whichever mode a row
    // stands for.
    bool ScanView::Modes::*mode;
    // The mode it works within, which it waits for: none, or the axes, whose zoom shows the X range.
    bool ScanView::Modes::*within;
};

// A row's position is also its index in viewModeActions, and applyViewModes() relies on the two
// matching. A new row here gets its menu entry and its switch without further code.
const ModeAction modeActions[] = {
    {"actionAxes", QT_TRANSLATE_NOOP("MainWindow", "&Axes and legend"),
     QT_TRANSLATE_NOOP("MainWindow", "Draw the figure Export writes: axes with ticks, titles, a legend and the maximum "
                                     "marked; drag a rectangle or turn the wheel to zoom"),
     &ScanView::Modes::axes, nullptr},
    {"actionReadout", QT_TRANSLATE_NOOP("MainWindow", "Cursor &readout"),
     QT_TRANSLATE_NOOP("MainWindow", "Show in the status bar the X and Y under the mouse, and the nearest low-energy "
                                     "point with both scans' Y and their ratio"),
     &ScanView::Modes::readout, nullptr},
    {"actionPairByX", QT_TRANSLATE_NOOP("MainWindow", "Pair by &X"),
     QT_TRANSLATE_NOOP("MainWindow", "Divide each low-energy Y by the high-energy Y interpolated at its X, as "
                                     "marlovex-ratio --pair-by x does, instead of point by point"),
     &ScanView::Modes::pairByX, nullptr},
    {"actionSearchVisible", QT_TRANSLATE_NOOP("MainWindow", "&Search only the visible X range"),
     QT_TRANSLATE_NOOP("MainWindow", "Find the largest ratio among the points whose X the zoomed axes show, as "
                                     "marlovex-ratio --x-range does"),
     &ScanView::Modes::searchVisible, &ScanView::Modes::axes},
    {"actionLogRatio", QT_TRANSLATE_NOOP("MainWindow", "&Log ratio axis"),
     QT_TRANSLATE_NOOP("MainWindow", "Give the ratio a logarithmic axis, as marlovex-ratio --log-ratio does; a ratio "
                                     "at or below 0 has no place on it"),
     &ScanView::Modes::logRatio, &ScanView::Modes::axes},
};

} // namespace

MainWindow::MainWindow()
    : QMainWindow(nullptr)
{
    // Comes first: it creates ViewTab, menubar and statusbar, which everything below uses.
    setupUi(this);
    scanPanel = new ScanBase(nullptr);
    // The tab widget takes ownership of the panel; the tab label is deliberately not translated.
    ViewTab->addTab(scanPanel, QStringLiteral("page 0"));

    // Needs scanPanel, whose view receives the actions, and has to run before the lines below,
    // which use scanActions and zoomHomeAction; both are null until then.
    createMenus();
    // The lines share the bar, each taking the width its text needs in turn: how the last load
    // went and the doubts, the maximum, and the pairing in force; the readout, which follows the
    // mouse, has the bar to itself while it shows.
    auto *lines = new StatusLines(statusbar);
    // The stretch factor gives the lines the bar's free width.
    statusbar->addWidget(lines, 1);
    statusLine = new StatusLine;
    lines->add(statusLine);
    // Shown only while there is something to say, so that the bar starts as it always has.
    maximumLine = new StatusLine;
    maximumLine->setObjectName(QStringLiteral("maximum"));
    maximumLine->hide();
    lines->add(maximumLine);
    ratioLine = new StatusLine;
    ratioLine->setObjectName(QStringLiteral("shownRatio"));
    ratioLine->hide();
    lines->add(ratioLine);
    readoutLine = new StatusLine;
    readoutLine->setObjectName(QStringLiteral("readout"));
    readoutLine->hide();
    // What the scans are read from beyond the Load buttons' files, after the lines above.
    scanActions->addStatusLine(lines);
    lines->add(readoutLine, true);
    ViewControls *controls = scanPanel->view()->controls();
    connect(controls, &ViewControls::readout, this, [this](const CursorReadout &r) { showReadout(r); });
    connect(controls, &ViewControls::readoutLeft, this, [this] { hideReadout(); });
    // Sent by the view's controls, so the pairing line also follows changes that did not start in
    // this window's menus.
    connect(controls, &ViewControls::shown, this, [this] { showShownRatio(); });
    // The signal's own argument goes into setEnabled(), so Whole scans starts disabled and follows
    // the zoom from then on.
    connect(controls, &ViewControls::zoomChanged, zoomHomeAction, &QAction::setEnabled);
    connect(controls, &ViewControls::zoomNeedsAxes, this,
            [this] { statusbar->showMessage(tr("Zoom needs View > Axes and legend"), 5000); });
    connect(scanPanel->status(), &PanelStatus::changed, this, [this] { showStatus(); });
    // The export and copy actions are looked at again when loading ends, not at each change of
    // status.
    connect(scanPanel->status(), &PanelStatus::loadsEnded, this, [this] { enableExport(); });
    // Clear scans leaves nothing to export or copy, and runs no load whose end would say so.
    connect(findChild<QAction *>(QStringLiteral("actionClear")), &QAction::triggered, this, [this] { enableExport(); });
}

MainWindow::~MainWindow() = default;

// Most actions are locals that their menu owns. Those kept as members are switched later:
// enableExport() handles the exports and the copy, and the view's zoom signal handles Whole scans.
void MainWindow::createMenus()
{
    QMenu *file = menubar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("menuFile"));

    QAction *openLow = file->addAction(tr("Open &low-energy scan..."), this, [this] { openScan(0); });
    openLow->setObjectName(QStringLiteral("actionOpenLow"));
    openLow->setShortcut(QKeySequence::Open);
    openLow->setStatusTip(tr("Choose the low-energy scan's file, as its Load button does"));
    QAction *openHigh = file->addAction(tr("Open &high-energy scan..."), this, [this] { openScan(1); });
    openHigh->setObjectName(QStringLiteral("actionOpenHigh"));
    openHigh->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    openHigh->setStatusTip(tr("Choose the high-energy scan's file, as its Load button does"));
    // Given the File menu at this point, after the two open actions and before the separator, so
    // the order of these calls shapes the menu.
    scanActions = new ScanActions(this, scanPanel, file);
    file->addSeparator();

    exportAction = file->addAction(tr("&Export figure..."), this, [this] { chooseExportFile(); });
    exportAction->setObjectName(QStringLiteral("actionExport"));
    exportAction->setStatusTip(tr("Save the plot with axes, titles, a legend and the maximum marked, as %1")
                                   .arg(FigureExport::formatNames()));
    // Nothing is loaded yet; enableExport() turns this on once there is a maximum.
    exportAction->setEnabled(false);
    exportTableAction = file->addAction(tr("Export &table..."), this, [this] { chooseTableFile(); });
    exportTableAction->setObjectName(QStringLiteral("actionExportTable"));
    exportTableAction->setStatusTip(tr("Save every pair with its ratio as a tab-separated table, as marlovex-ratio "
                                       "--table writes it"));
    exportTableAction->setEnabled(false);
    file->addSeparator();

    QAction *newWindow = file->addAction(tr("&New window"), this, [this] { openNewWindow(); });
    newWindow->setObjectName(QStringLiteral("actionNewWindow"));
    newWindow->setShortcut(QKeySequence::New);
    newWindow->setStatusTip(tr("Open another window for another pair of scans"));
    QAction *quit = file->addAction(tr("&Quit"), qApp, &QCoreApplication::quit);
    quit->setObjectName(QStringLiteral("actionQuit"));
    // The platform's own keys for it, and Ctrl+Q on every platform, also where it has none.
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    // Where the platform already binds Ctrl+Q the list stays as it is. Elsewhere Ctrl+Q goes to
    // the front and becomes the primary shortcut, the one the menu shows.
    if (!quitKeys.contains(QKeySequence(Qt::CTRL | Qt::Key_Q)))
        quitKeys.prepend(QKeySequence(Qt::CTRL | Qt::Key_Q));
    quit->setShortcuts(quitKeys);
    // On macOS the role moves the entry into the application menu; elsewhere it stays under File.
    quit->setMenuRole(QAction::QuitRole);
    quit->setStatusTip(tr("Close every window and end the program, and any load with it"));

    QMenu *edit = menubar->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("menuEdit"));
    copyResultAction = edit->addAction(tr("&Copy result"), this, [this] { copyResult(); });
    copyResultAction->setObjectName(QStringLiteral("actionCopyResult"));
    copyResultAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copyResultAction->setStatusTip(tr("Copy the index, both X values and the largest ratio, tab-separated and in full, "
                                      "as marlovex-ratio's result line gives them"));
    copyResultAction->setEnabled(false);

    QMenu *view = menubar->addMenu(tr("&View"));
    view->setObjectName(QStringLiteral("menuView"));
    createViewMenu(view);

    QMenu *help = menubar->addMenu(tr("&Help"));
    help->setObjectName(QStringLiteral("menuHelp"));
    QAction *about = help->addAction(tr("&About Marlovex"), this, [this] { showAbout(); });
    about->setObjectName(QStringLiteral("actionAbout"));
    about->setMenuRole(QAction::AboutRole);
    about->setStatusTip(tr("The version, the licence and where the manual is"));

    // Menus tell what their actions do in a tooltip too, not only in the status bar.
    for (QMenu *menu : {file, edit, view, help})
        menu->setToolTipsVisible(true);
    // Has to follow the last addAction() and setStatusTip(): actions() returns the list as it
    // stands, and the tip is copied, so later additions or changes would not reach the tooltips.
    for (QAction *action : file->actions() + edit->actions() + view->actions() + help->actions())
        action->setToolTip(action->statusTip());
}

// Builds one checkable action for each row of modeActions, appended in row order, then the entries
// that are not modes. It ends by sharing them all with the plot.
void MainWindow::createViewMenu(QMenu *menu)
{
    for (const ModeAction &mode : modeActions) {
        QAction *action = menu->addAction(tr(mode.text));
        action->setObjectName(QLatin1String(mode.name));
        action->setCheckable(true);
        action->setStatusTip(tr(mode.tip));
        // The slot ignores which action changed and reads them all again. Building the menu does
        // not call it, because toggled is sent only when a checked state changes.
        connect(action, &QAction::toggled, this, [this] { applyViewModes(); });
        // A mode that works within another waits for it.
        action->setEnabled(!mode.within);
        viewModeActions.append(action);
    }
    QAction *bound = menu->addAction(tr("Minimum &denominator..."), this, [this] { chooseMinDenominator(); });
    bound->setObjectName(QStringLiteral("actionMinDenominator"));
    bound->setStatusTip(tr("Leave the pairs whose high-energy Y is below a bound out of the maximum and the ratio "
                           "curve, as marlovex-ratio --min-denominator does"));
    menu->addSeparator();
    zoomHomeAction = menu->addAction(tr("&Whole scans"), this, [this] { scanPanel->view()->zoomHome(); });
    zoomHomeAction->setObjectName(QStringLiteral("actionZoomHome"));
    // A disabled action's shortcut does not trigger, so Escape zooms out only while the action is
    // enabled.
    zoomHomeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    zoomHomeAction->setStatusTip(tr("Zoom out to the whole scans, as a double-click on the plot does"));
    zoomHomeAction->setEnabled(false);

    // The same actions in the plot's own context menu.
    ScanView *plot = scanPanel->view();
    plot->setContextMenuPolicy(Qt::ActionsContextMenu);
    // These are the same QAction objects, not copies, so a mode checked in one menu is checked in
    // the other. The call stands last because an action added to the View menu afterwards would be
    // missing from the plot's.
    plot->addActions(menu->actions());
}

// Builds the modes anew from the check marks, so the actions are the only record of them in this
// window. A dependent action is disabled but not unchecked: with Axes and Log ratio both on,
// switching Axes off greys out Log ratio and still passes logRatio as true beside axes as false.
// Switching Axes on again finds the mark where it was.
void MainWindow::applyViewModes()
{
    ScanView::Modes modes;
    for (int i = 0; i < viewModeActions.size(); ++i)
        modes.*modeActions[i].mode = viewModeActions[i]->isChecked();
    // A second loop, so that every flag is read before one is asked about; a row may then stand
    // before the mode it works within.
    for (int i = 0; i < viewModeActions.size(); ++i) {
        if (modeActions[i].within)
            viewModeActions[i]->setEnabled(modes.*modeActions[i].within);
    }
    scanPanel->view()->setModes(modes);
    // The last values would otherwise stay in the bar after their mode was switched off.
    if (!modes.readout)
        hideReadout();
    // After setModes(), since the modes decide the pairing and the search window that this line
    // tells of.
    showShownRatio();
}

void MainWindow::showReadout(const CursorReadout &readout)
{
    const QString text = StatusTexts::readout(readout);
    readoutLine->setText({text, text, StatusText::Level::None});
    // Shown after the text is set, so the line never appears with its former words.
    readoutLine->show();
}

void MainWindow::hideReadout()
{
    readoutLine->hide();
    readoutLine->setText(StatusText());
}

// Reads the comparison afresh at each call, so it is called after whatever may have changed it:
// new modes, a new minimum denominator or the view's own signal. An empty brief text means there
// is nothing to say, and hides the line.
void MainWindow::showShownRatio()
{
    const StatusText text = StatusTexts::shownRatio(scanPanel->comparison());
    ratioLine->setText(text);
    ratioLine->setVisible(!text.brief.isEmpty());
}

void MainWindow::openScan(int fno)
{
    // The panel's own dialog is reused, not a new one. It may already be open behind the window,
    // and so it is raised and activated as well as shown.
    QFileDialog *dialog = scanPanel->fileDialog(fno);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// The names go to scans 0 and 1 in order. With three names the first two are requested and the
// third is reported as not taken; a fourth gets no message of its own, only the words "any file
// named after it". All these loads and the report share one group, which is what lets their
// failures be listed together.
void MainWindow::loadFiles(const QStringList &files)
{
    // Every failure of these loads is listed, not only the last.
    startGroup = 0;
    if (files.isEmpty())
        return;
    startGroup = ScanBase::newLoadGroup();
    // The group is announced before the first request, so that a failure of any of these loads
    // finds it started.
    scanPanel->status()->startLoad(startGroup);
    for (int fno = 0; fno < files.size() && fno < 2; ++fno) {
        // A request that returns false ends the method at once: no further scan is requested and
        // surplus names are not reported.
        if (!scanPanel->requestLoad(files[fno], fno, startGroup))
            return;
    }
    if (files.size() > 2) {
        qWarning("Not loading \"%s\" and any file named after it: the window compares two scans",
                 qUtf8Printable(files[2]));
        scanPanel->status()->setFailure({PanelStatus::Problem::NotTaken, files[2], QString()}, startGroup);
    }
}

// Files its report under startGroup, which loadFiles() sets, so it belongs after that call;
// earlier, the group would still be 0. It is also 0 when no files were named.
void MainWindow::refuseOptions(const QStringList &options)
{
    if (options.isEmpty())
        return;
    // Standard error gets a line for each option, the status bar a single entry with all of them
    // joined by spaces.
    for (const QString &option : options)
        qWarning("Unknown option \"%s\": nothing was loaded for it; a file of that name loads after \"--\"",
                 qUtf8Printable(option));
    scanPanel->status()->setFailure({PanelStatus::Problem::UnknownOption, options.join(QLatin1Char(' ')), QString()},
                                    startGroup);
}

// Drawing and writing are both finished when this returns, and the window is blocked meanwhile. It
// does not look at exportJob.
QString MainWindow::exportFigure(const QString &path) const
{
    return FigureExport::write(path, *scanPanel, ExportDialog::startingOptions(*scanPanel->view()));
}

QString MainWindow::exportTable(const QString &path) const
{
    return ExportFile::write(ExportFile::table(path, *scanPanel));
}

QString MainWindow::resultLine() const
{
    const Comparison &compared = scanPanel->comparison();
    // The tests run from left to right, so maximum() is asked for only once the scans are paired.
    // A comparison may be paired and still have found no maximum, and that gives an empty line
    // too.
    if (!scanPanel->hasMaximum() || !compared.paired() || !compared.maximum().found)
        return QString();
    return QString::fromLatin1(RatioTable::resultLine(compared.maximum()));
}

void MainWindow::chooseExportFile()
{
    // The dialog deletes itself when closed. Whether another export is under way is not asked here
    // but in finishExport(), when a path has been chosen.
    auto *dialog = new ExportDialog(this, *scanPanel);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &ExportDialog::exportTo, this,
            [this](const QString &path, const FigureOptions &options) { finishExport(path, options); });
    // Window-modal without an event loop of its own, so that nothing waits for it.
    dialog->open();
}

void MainWindow::chooseTableFile()
{
    const QStringList files = scanPanel->scanOrigin(0).files;
    // Starts beside the low-energy scan: for /data/run/low.dat the dialog opens in /data/run.
    // Without a file the folder is empty, and Qt takes the current directory.
    const QString folder = files.isEmpty() ? QString() : QFileInfo(files.first()).absolutePath();
    auto *dialog = new QFileDialog(this, tr("Export table"), folder);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilters({tr("Tab-separated tables (*.tsv *.txt *.dat)"), tr("All files (*)")});
    // Added to a name typed without a suffix: "ratios" becomes "ratios.tsv".
    dialog->setDefaultSuffix(QStringLiteral("tsv"));
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
        // Asked when the file is chosen, since exportJob holds one job only and a second would
        // overwrite the pointer to the first.
        if (exportJob)
            return showExportFailure(tr("Cannot export to \"%1\": another export is being written.").arg(path));
        ExportFile::Prepared prepared = ExportFile::table(path, *scanPanel);
        if (!prepared.error.isEmpty())
            return showExportFailure(prepared.error);
        startExport(std::move(prepared), ExportJob::Content::Table);
    });
    dialog->open();
}

void MainWindow::chooseMinDenominator()
{
    auto *dialog = new MinDenominatorDialog(this, scanPanel->view()->minDenominator());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog may be read here although it deletes itself on close: that deletion waits for the
    // event loop, which runs again only after this slot.
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // An empty bound() is passed on as it is, and lifts the bound in force.
        scanPanel->view()->setMinDenominator(dialog->bound());
        showShownRatio();
    });
    dialog->open();
}

void MainWindow::copyResult()
{
    const QString line = resultLine();
    // Can happen although the action is enabled: enableExport() asks only hasMaximum(), while
    // resultLine() also wants a paired comparison whose maximum was found.
    if (line.isEmpty()) {
        statusbar->showMessage(tr("There is no maximum to copy."), 5000);
        return;
    }
    QGuiApplication::clipboard()->setText(line);
    // The clipboard keeps the line unchanged; only the message is adapted. Trimming drops a line
    // end, and each tab becomes two spaces, so "7", "1.5" and "2.25" parted by tabs show as "7
    // 1.5  2.25".
    const QString shown = QString(line).trimmed().replace(QLatin1Char('\t'), QLatin1String("  "));
    statusbar->showMessage(tr("Copied: %1").arg(shown), 5000);
}

// Has to be called whenever hasMaximum() or exportJob may have changed. Copying is not held back
// by an export, as it does not touch the job.
void MainWindow::enableExport()
{
    const bool ready = scanPanel->hasMaximum();
    exportAction->setEnabled(ready && !exportJob);
    exportTableAction->setEnabled(ready && !exportJob);
    copyResultAction->setEnabled(ready);
}

void MainWindow::finishExport(const QString &path, const FigureOptions &options)
{
    // The action waits for the export under way; a dialog still open from before it is refused.
    if (exportJob)
        return showExportFailure(tr("Cannot export to \"%1\": another export is being written.").arg(path));
    // Everything that reads the panel happens here, before the job exists, so a refusal is shown
    // at once and no thread is started for it.
    FigureExport::Prepared prepared = FigureExport::prepare(path, *scanPanel, options);
    if (!prepared.error.isEmpty())
        return showExportFailure(prepared.error);
    startExport(std::move(prepared), ExportJob::Content::Figure);
}

void MainWindow::startExport(ExportFile::Prepared prepared, ExportJob::Content content)
{
    // Made from the scans as they are now: loads meanwhile change nothing of it.
    const QString path = prepared.path;
    exportJob = new ExportJob(this, std::move(prepared), content);
    connect(exportJob, &ExportJob::done, this, [this, path, content](const QString &error, bool canceled) {
        // Deleted later, not at once, because the job is the sender of the signal being handled.
        exportJob->deleteLater();
        // Cleared before enableExport(), which would otherwise still see an export under way and
        // leave the actions disabled.
        exportJob = nullptr;
        enableExport();
        // An empty error decides first: a file that was written is reported as written even if
        // canceled is set. A canceled export gets only a passing message, while a real failure
        // opens a box that stays until dismissed.
        if (error.isEmpty())
            statusbar->showMessage(content == ExportJob::Content::Figure ? tr("Figure written to %1").arg(path)
                                                                         : tr("Table written to %1").arg(path),
                                   10000);
        else if (canceled)
            statusbar->showMessage(error, 10000);
        else
            showExportFailure(error);
    });
    // With exportJob now set, this disables both exports until done arrives.
    enableExport();
    // Started last, after done is connected, so that its end cannot be missed.
    exportJob->start();
}

void MainWindow::showExportFailure(const QString &error)
{
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Export figure"), error, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("exportFailure"));
    // Returns at once; the box stays open on its own and deletes itself when closed.
    box->open();
}

void MainWindow::showAbout()
{
    // Each command and the path on a line of its own, so that the box's wrapping never breaks one
    // (at a hyphen or a slash) however narrow the box.
    const QString text =
        tr("Marlovex %1\n\n"
           "Compares a low-energy and a high-energy scan of one sample and finds their largest ratio.\n\n"
           "Copyright 2026 Marlovex maintainers. Free software under the MIT licence.\n\n"
           "The manuals of the window and of the command line:\n"
           "man marlovex\n"
           "man marlovex-ratio\n\n"
           "The README and the licence's full text, once the package is installed:\n"
           "/usr/share/doc/marlovex")
            .arg(QStringLiteral(MARLOVEX_VERSION));
    auto *box = new QMessageBox(QMessageBox::Information, tr("About Marlovex"), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("about"));
    // Puts the window's own icon in place of the standard information one.
    box->setIconPixmap(windowIcon().pixmap(64));
    box->open();
}

void MainWindow::openNewWindow()
{
    // Has no parent, so it outlives the window it was opened from. Its deletion is left to the
    // watcher created next, which the new window owns.
    auto *other = new MainWindow;
    new DeleteWhenClosed(other, other->panel());
    other->show();
}

// Rewrites both lines from the whole status at each change, so it does not matter which part
// changed. Without a maximum the second line is emptied and hidden.
void MainWindow::showStatus()
{
    const PanelStatus &status = *scanPanel->status();
    statusLine->setText(StatusTexts::of(status));
    const std::optional<RatioMaximum> &maximum = status.maximum();
    maximumLine->setText(maximum ? StatusTexts::maximum(*maximum) : StatusText());
    maximumLine->setVisible(maximum.has_value());
}
