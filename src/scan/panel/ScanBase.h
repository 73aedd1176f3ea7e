#pragma once

#include "plot/view/ScanView.h" // the form's plot view: ui_ScanBase.h needs the class
#include "ratio/Comparison.h"
#include "scan/ColumnChoice.h"
#include "scan/ScanFile.h"
#include "scan/ScanOrigin.h"
#include "scan/ScanReadCounts.h"
#include "scan/ScanSet.h"
#include "scan/panel/LoadQueue.h"
#include "scan/panel/PanelStatus.h"
#include "ui_ScanBase.h"

#include <QFrame>

#include <optional>

class GrowingFile;
class QFileDialog;
class QLineEdit;
class QMessageLogContext;
class QSpinBox;
class ScanFollower;

// The scan panel: file choosers, column choosers and result labels for the low-energy (0) and
// high-energy (1) scan, with the plot view beside them. It owns both scan sets, which the view reads
// through a pointer, and their comparison (Comparison), which the view paints from and asks for
// what its modes show, and whose doubts the status bar words. Beyond the loads, which append,
// the user may replace a scan's points, read its files again, clear both scans, give its columns
// by name or expression, and follow its files as they grow (ScanFollower): each only when asked.
class ScanBase : public QFrame, private Ui::ScanBase
{
    Q_OBJECT

public:
    explicit ScanBase(QWidget *parent);
    ~ScanBase() override;

    // Read-only access for the window's users and for tests; fno is 0 or 1.
    const ScanSet &scanSet(int fno) const { return scans[fno]; }
    QFileDialog *fileDialog(int fno) const { return fileDialogs[fno]; }

    // Loads fname into scan fno (0 low energy, 1 high energy) as a choice in that scan's dialog
    // does: every way of asking for a load comes here. With no load running it loads at once:
    // the name goes into the scan's name field, then the file is read. A request made while a
    // load runs (the events a long load handles let the user make one) waits, and runs after
    // the running load and those asked for before it, each exactly as if asked for alone then:
    // its name shown, its columns read, its points appended, its messages written when its turn
    // comes. Any other fno is ignored. Loads of all panels take turns the same way: a request
    // made while another panel loads waits until that panel's loads have ended. False when a
    // load this call ran ended because the application is quitting or the window closed, so
    // that the caller asks for nothing more.
    bool requestLoad(const QString &fname, int fno, unsigned group = 0);
    // A number for loads asked for together (the files named at start, a reload): the status
    // bar lists every failure among them, where it says only the last of loads asked for apart.
    static unsigned newLoadGroup();

    // The points of scan fno replaced by fname's, as a load into an emptied scan: its name shown,
    // its messages, the repaint and the doubts as for any load, asked for and waiting its turn as
    // requestLoad's. A file that does not open, runs out of memory, passes the point limit or is
    // canceled leaves the scan as it was. The only ways points ever go are this, reloads and
    // clearScans, each asked for by the user.
    bool requestReplace(const QString &fname, int fno, unsigned group = 0);
    // Reads every file scan fno (or, for -1, each scan) was loaded from again, in the order
    // loaded, with the scan's columns as chosen now, its points replaced by theirs: the first
    // file replaces them, the rest append. A first file that fails leaves the scan as it was,
    // and its other files unread. The status bar says what was read. False when there is no file
    // to read again; else requestLoad's.
    bool requestReload(int fno = -1);
    // Empties both scans, their names and labels, as the panel started; false, changing nothing,
    // while a load runs.
    bool clearScans();

    // The columns scan fno is read with from its next load on: each axis a number, a name its
    // file's header gives or an expression of columns, as marlovex-ratio's column options take
    // them (ColumnChoice; an empty text keeps the chooser's number). A number sets the chooser;
    // any other text sets it to the first column the text names, where it names one, and shows
    // in the chooser's tooltip and the status bar, until the chooser is changed. False, changing
    // nothing, for a text that is no choice at all.
    bool setColumns(int fno, const QString &x, const QString &y);
    // Shows the Columns dialog of scan fno (ColumnsDialog), window-modal; its OK sets the columns
    // and reads the scan's files again with them.
    void chooseColumns(int fno);
    // The column of scan fno's axis (0 X, 1 Y) as chosen now: the text given, or the chooser's
    // number.
    QString columnText(int fno, int axis) const;
    // The names in the header of scan fno's first file, read now (none before a load).
    ColumnNames headerNames(int fno) const;

    // Whether each file loaded that grows has its new complete lines added to its scan, as
    // ScanFollower reads them; off at start.
    void setFollowing(bool on);
    bool following() const;
    // The follower, for tests that look at once.
    ScanFollower *follower() const { return followedFiles; }

    // How many loads wait behind the running one.
    int waitingLoads() const { return loads.waiting(); }
    // Whether a load of this panel runs now.
    bool loading() const { return loads.running(); }

    // The plot view, whose modes the window's View menu switches.
    ScanView *view() const { return View; }

    // The files, header names, columns and counts behind scan fno (0 or 1).
    const ScanOrigin &scanOrigin(int fno) const { return compared.origin(fno); }
    // The comparison of both scans as the view's modes ask for it.
    const Comparison &comparison() const { return compared; }
    // Whether a largest ratio is on show: both scans loaded, with a point each.
    bool hasMaximum() const;
    // How the last load failed and what the maximum on show rests on; it tells when either
    // changes. Owned by the panel.
    PanelStatus *status() const { return panelStatus; }

private slots:
    // Reached from either file dialog: requestLoad for that dialog's scan. Any other caller
    // changes nothing.
    void LoadFile(const QString &fname);
    // Appends the file's points to scans[fno] with the columns chosen at this moment, then
    // logs every point of the set and asks the view to repaint. A file that does not open, runs
    // out of memory, passes the point limit or is canceled in the progress dialog leaves
    // everything as it was, with a warning for all but Cancel; so does an fno other than 0 or 1.
    // Called while a load runs, it waits its turn as requestLoad's requests do, without touching
    // the name field; once it ran, it runs the loads that came meanwhile.
    void load(const QString &fname, int fno);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    void maxP(qint64 p, double x1, double x2);
#else
    void maxP(int p, double x1, double x2);
#endif

private:
    // One load of load(): its messages carry context. False when the application is quitting or
    // the window closed meanwhile, so that nothing more loads.
    bool loadOne(const LoadQueue::Request &request, const QMessageLogContext &context);
    // Starts the loads that wait, unless a load runs here or in another panel.
    void runWaitingLoads();
    // The columns of scan fno as chosen now, for a load of fname: the formula, the header's names
    // (read where a choice needs them, then the file must be one that can be read twice), or
    // nothing with the reason.
    std::optional<PointFormula> formulaFor(int fno, const QString &fname, ColumnNames *names, QString *why) const;
    ColumnChoice choice(int fno, int axis) const;
    // Keeps what the loaded file adds to scan fno's origin: its name, its header names and the
    // columns it was read with.
    void noteOrigin(const QString &fname, int fno, const PointFormula &formula, ColumnNames names, bool replaced);
    // Reads what a followed file gained into scan fno, with its messages.
    ScanFile::Status takeGrowth(int fno, GrowingFile &file, QString *error);
    // A reload's request for a scan becomes the requests of the scan's files, in front of the
    // queue, the first of them taken as request; false when nothing is left to run.
    bool expandReload(LoadQueue::Request &request);
    // What a reload has read so far goes to the status.
    void finishReload();
    // The chooser's tooltip and the status with what scan fno's axis is read with.
    void showColumnChoice(int fno, int axis);
    // The scan (0 or 1) whose controls lie at a point of the panel: the rows from its label to its
    // Y column chooser; -1 elsewhere (the plot, the result labels).
    int scanAt(const QPoint &point) const;
    // After a painting that found a maximum: the doubts about it, worked out again once the
    // painting is over, when the scans changed since they were last.
    void diagnoseLater();
    void diagnose();
    QLineEdit *nameField(int fno) const { return fno == 0 ? File1 : File2; }
    // What MaxP's tooltip says before a maximum's ratio is known.
    static QString maxPTip();

    QFileDialog *fileDialogs[2] = {nullptr, nullptr};
    QSpinBox *colBoxes[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    ScanSet scans[2];
    // The columns given by name or expression, per scan and axis; empty: the chooser's number.
    QString columnTexts[2][2];
    QString chooserTips[2][2];
    bool settingChoosers = false;
    ScanFollower *followedFiles = nullptr;
    // The request the next run of the load slot starts with, when it is more than a plain load.
    std::optional<LoadQueue::Request> firstRequest;
    // The reload whose loads run, and what it read.
    unsigned reloadGroup = 0;
    std::optional<PanelStatus::Reload> reloading;
    Comparison compared;
    // What the readings of each scan counted, failed ones included; each load hands it to the
    // comparison with the scan's origin.
    ScanReadCounts readCounts[2];
    LoadQueue loads;
    PanelStatus *panelStatus = nullptr;
    // The comparison's revision whose doubts the status shows.
    unsigned diagnosedRevision = 0;
    bool diagnosisPosted = false;
    // The last loads ended because the application is quitting or the window closed.
    bool loadsEnding = false;
};
