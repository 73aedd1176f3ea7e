/*
 * Finds the panel's widgets by object name and works them through their own setters and signals,
 * so that the panel's connections react as they do in the window.
 */
#include "support/PanelDriver.h"

#include "plot/view/ScanView.h"
#include "scan/panel/ScanBase.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

PanelDriver::PanelDriver(ScanBase &panel)
    : panel(panel)
{
}

QSpinBox *PanelDriver::chooser(int fno, int axis) const
{
    // Names count from 1: scan 1, axis 0 is Col21.
    return panel.findChild<QSpinBox *>(QStringLiteral("Col%1%2").arg(fno + 1).arg(axis + 1));
}

QLineEdit *PanelDriver::fileField(int fno) const
{
    return panel.findChild<QLineEdit *>(QStringLiteral("File%1").arg(fno + 1));
}

ScanView *PanelDriver::view() const
{
    return panel.findChild<ScanView *>(QStringLiteral("View"));
}

void PanelDriver::setColumns(const QList<int> &columns) const
{
    // Index 2 gives scan 1, axis 0, the high X; a shorter list leaves the remaining choosers
    // alone.
    for (int i = 0; i < 4 && i < columns.size(); ++i)
        chooser(i / 2, i % 2)->setValue(columns[i]);
}

void PanelDriver::load(int fno, const QString &path) const
{
    emit panel.fileDialog(fno)->fileSelected(path);
}

void PanelDriver::loadBoth(const QString &low, const QString &high) const
{
    load(0, low);
    load(1, high);
}

QStringList PanelDriver::labels() const
{
    QStringList texts;
    for (const char *name : {"MaxP", "MaxX1", "MaxX2"})
        texts << panel.findChild<QLabel *>(QLatin1String(name))->text();
    return texts;
}

QStringList PanelDriver::repaintedLabels() const
{
    panel.show();
    if (!QTest::qWaitForWindowExposed(&panel))
        return {};
    // repaint paints before it returns, where update would only queue it, so the labels are read
    // after the paint.
    view()->repaint();
    return labels();
}
