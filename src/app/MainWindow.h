#pragma once

#include "app/ExportJob.h"
#include "plot/figure/FigureOptions.h"
#include "ui_MainWindow.h"

#include <QMainWindow>
#include <QStringList>
#include <QVector>

class QAction;
class QMenu;
class ScanActions;
class ScanBase;
class StatusLine;
struct CursorReadout;

// The top-level window: a tab widget whose single page is the scan panel. Around it, the form's
// menu bar and status bar: File (open either scan, correct the scans: ScanActions, export the
// figure or the ratio table, a new window, quit), Edit (copy the result), View (the plot's modes,
// each off at start, the smallest denominator and zooming home; the same in the plot's context
// menu) and Help (about); lines that say how the last load failed and what doubts the maximum on
// show raises, its ratio, what the scans are read from and, while their modes are on, the values
// under the mouse and the pairing in force.
class MainWindow : public QMainWindow, private Ui::MainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    ScanBase *panel() const { return scanPanel; }

    // Loads the files named on the command line as if chosen in the two dialogs: the first into
    // the low-energy scan, the second into the high-energy one. Further names are not loaded,
    // which the status bar says.
    void loadFiles(const QStringList &files);
    // Says on standard error and in the status bar that these options of the command line are
    // unknown, and that nothing was loaded for them; nothing for none.
    void refuseOptions(const QStringList &options);

    // Writes the panel's figure to path (FigureExport) on this thread, with the options the Export
    // dialog would start with: empty when written, else why not. The File menu's export writes it
    // on a thread of its own (ExportJob).
    QString exportFigure(const QString &path) const;
    // The same for the ratio table, as marlovex-ratio --table writes it.
    QString exportTable(const QString &path) const;
    // The result line Edit > Copy result copies: marlovex-ratio's, with the ratio and every number
    // in full; empty without a maximum.
    QString resultLine() const;

private:
    void createMenus();
    void createViewMenu(QMenu *menu);
    // Hands the View menu's checked modes to the plot.
    void applyViewModes();
    void showReadout(const CursorReadout &readout);
    void hideReadout();
    // What the status bar says of the ratio shown: its pairing, the window it was searched in.
    void showShownRatio();
    // Shows scan fno's file dialog, as its Load button does.
    void openScan(int fno);
    // Opens the Export dialog, which asks for a file name and exports the figure there.
    void chooseExportFile();
    void chooseTableFile();
    void chooseMinDenominator();
    void copyResult();
    void finishExport(const QString &path, const FigureOptions &options);
    // Writes what was prepared on a thread of its own; the status bar says when it is done.
    void startExport(ExportFile::Prepared prepared, ExportJob::Content content);
    void showExportFailure(const QString &error);
    // Export waits for both scans, and for the export under way to end.
    void enableExport();
    void showAbout();
    // A second, independent window, deleted once closed and done loading.
    void openNewWindow();
    void showStatus();

    ScanBase *scanPanel = nullptr;
    ScanActions *scanActions = nullptr;
    // The loads of the files named at start, whose failures are listed together.
    unsigned startGroup = 0;
    StatusLine *statusLine = nullptr;
    QAction *exportAction = nullptr;
    QAction *exportTableAction = nullptr;
    QAction *copyResultAction = nullptr;
    ExportJob *exportJob = nullptr; // the export under way
    // The View menu's modes, in its order.
    QVector<QAction *> viewModeActions;
    QAction *zoomHomeAction = nullptr;
    StatusLine *maximumLine = nullptr;
    StatusLine *ratioLine = nullptr;
    StatusLine *readoutLine = nullptr;
};
