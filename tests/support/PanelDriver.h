#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QSpinBox;
class ScanBase;
class ScanView;

// Drives a scan panel as a user does, through its own widgets and dialogs: choose columns, pick
// files, show it and read the three result labels.
class PanelDriver
{
public:
    explicit PanelDriver(ScanBase &panel);

    // The column chooser of scan fno (0 low, 1 high) for axis 0 (X) or 1 (Y).
    QSpinBox *chooser(int fno, int axis) const;
    QLineEdit *fileField(int fno) const;
    ScanView *view() const;

    // Sets the four choosers: low X, low Y, high X, high Y.
    void setColumns(const QList<int> &columns) const;
    // Picks path in scan fno's file dialog, as a user who chose it there.
    void load(int fno, const QString &path) const;
    // Picks low and high in their dialogs, one after the other.
    void loadBoth(const QString &low, const QString &high) const;

    // The texts of MaxP, MaxX1 and MaxX2 as they are now.
    QStringList labels() const;
    // Shows the panel, repaints its view for real and returns the labels then; empty when the
    // panel could not be shown.
    QStringList repaintedLabels() const;

private:
    ScanBase &panel;
};
