#pragma once

#include "plot/view/ScanView.h" // the form's plot view: ui_ScanBase.h needs the class
#include "ratio/Comparison.h"
#include "scan/ScanOrigin.h"
#include "scan/ScanReadCounts.h"
#include "scan/ScanSet.h"
#include "scan/panel/LoadQueue.h"
#include "ui_ScanBase.h"

#include <QFrame>

class PanelStatus;
class QFileDialog;
class QLineEdit;
class QMessageLogContext;
class QSpinBox;

// The scan panel: file choosers, column choosers and result labels for the low-energy (0) and
// high-energy (1) scan, with the plot view beside them. It owns both scan sets, which the view reads
// through a pointer, and their comparison (Comparison), which the view paints from and asks for
// what its modes show, and whose doubts the status bar words.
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
    bool requestLoad(const QString &fname, int fno);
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
    bool loadOne(const QString &fname, int fno, const QMessageLogContext &context);
    // Starts the loads that wait, unless a load runs here or in another panel.
    void runWaitingLoads();
    // Keeps what the loaded file adds to scan fno's origin: its name, and for the scan's first
    // file its header names and columns.
    void noteOrigin(const QString &fname, int fno, int xColumn, int yColumn);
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
