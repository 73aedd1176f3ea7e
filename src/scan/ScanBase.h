#pragma once

#include "ScanSet.h"
#include "ScanView.h" // the form's plot view: ui_ScanBase.h needs the class
#include "ui_ScanBase.h"

#include <QFrame>

class QFileDialog;
class QSpinBox;

// The scan panel: file choosers, column choosers and result labels for the low-energy (0) and
// high-energy (1) scan, with the plot view beside them. It owns both scan sets; the view reads
// them through a pointer.
class ScanBase : public QFrame, private Ui::ScanBase
{
    Q_OBJECT

public:
    explicit ScanBase(QWidget *parent);
    ~ScanBase() override;

    // Read-only access for the window's users and for tests; fno is 0 or 1.
    const ScanSet &scanSet(int fno) const { return scans[fno]; }
    QFileDialog *fileDialog(int fno) const { return fileDialogs[fno]; }

private slots:
    // Reached from either file dialog: shows the chosen name in that dialog's field and loads
    // the file into that dialog's scan set. Any other caller changes nothing.
    void LoadFile(const QString &fname);
    // Appends the file's points to scans[fno] with the columns chosen at this moment, then
    // logs every point of the set and asks the view to repaint. A file that does not open, runs
    // out of memory, passes the point limit or is canceled in the progress dialog leaves
    // everything as it was, with a warning for all but Cancel; so does an fno other than 0 or 1.
    void load(const QString &fname, int fno);
    void maxP(int p, double x1, double x2);

private:
    QFileDialog *fileDialogs[2] = {nullptr, nullptr};
    QSpinBox *colBoxes[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};
    ScanSet scans[2];
};
