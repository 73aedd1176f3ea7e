#pragma once

#include "plot/CursorReadout.h"
#include "plot/MouseC.h"
#include "plot/figure/ZoomRange.h"

#include <QObject>
#include <QPointF>
#include <QRect>

#include <functional>
#include <optional>

class QRubberBand;
class QWidget;

// What the mouse and the wheel do on a plot view, and what the view reports besides its maximum:
// every press, move and release is recorded in a mouse state recorder (MouseC); in axes mode a
// drag with the left button zooms into the rectangle it spans, the wheel zooms about the mouse
// and a double-click returns home, and over an axis's ticks and labels a drag or the wheel zooms
// that axis alone; without the axes a drag or the wheel only reports that zooming needs them;
// with the readout on, the values under the mouse are reported as it moves and after each
// painting. The view's own meta-object keeps its one signal, so the reports come from here.
class ViewControls : public QObject
{
    Q_OBJECT

public:
    // Each notch of the wheel shrinks the ranges to this part, or grows them by its inverse.
    static constexpr double wheelStep = 0.8;

    // What the controls ask of the view they serve.
    struct View
    {
        std::function<bool()> axes;    // whether the axes mode, which zooms, is on
        std::function<bool()> readout; // whether the readout is on
        std::function<QRect()> plotRect;
        std::function<std::optional<CursorReadout>(const QPointF &)> readoutAt;
        std::function<bool(const QRect &)> zoomTo;
        std::function<bool(const QPointF &, double)> zoomAround;
        std::function<void()> zoomHome;
        // The axis beside the plot at a point, and the zoom of one axis alone: between two places
        // along it, or by a factor about one (x for X, y for the others).
        std::function<std::optional<ZoomRange::Axis>(const QPointF &)> axisAt;
        std::function<bool(ZoomRange::Axis, double, double)> zoomAxisTo;
        std::function<bool(ZoomRange::Axis, double, double)> zoomAxisAround;
    };

    // Watches widget, the view, which owns the controls.
    ViewControls(QWidget *widget, const View &view);

    const MouseC &mouse() const { return recorder; }
    // After each painting of the view: the readout at the mouse again, for what it shows now.
    void painted();

signals:
    // The values under the mouse, readout on and the mouse over the plot.
    void readout(const CursorReadout &readout);
    // Nothing to read out: the mouse left the plot, or the readout was switched off.
    void readoutLeft();
    // The view was painted: the ratio shown, its pairing and its window may have changed.
    void shown();
    // The zoom changed: zoomed, or back home.
    void zoomChanged(bool zoomed);
    // A drag or the wheel asked for a zoom that only the axes mode has.
    void zoomNeedsAxes();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report(const QPointF &at);
    void dragTo(const QPoint &at);
    // The value along an axis at a point: its x for X, its y for the others.
    static double along(ZoomRange::Axis axis, const QPointF &at);

    QWidget *const widget;
    const View view;
    MouseC recorder;
    QRubberBand *band = nullptr;
    bool dragging = false;
    std::optional<ZoomRange::Axis> draggedAxis; // a drag over an axis zooms it alone
    bool pressedPlain = false; // a press without the axes, which a drag answers once
    bool over = false; // the mouse is over the view
    QPointF pointer;   // where it was last
};
