/*
 * Watches a widget's mouse and wheel events and turns them into zooms and readouts through the
 * functions in View, without knowing the widget's class. A press decides what a drag will do,
 * moves draw the band and report the pointer, and the release asks for the zoom. The widget calls
 * painted after each painting, so that the values under a resting mouse are renewed. Outside axes
 * mode, a drag or a turn of the wheel is answered with zoomNeedsAxes instead.
 */
#include "plot/view/ViewControls.h"

#include "platform/TimingLog.h"
#include "plot/EventPosition.h"

#include <QEvent>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWheelEvent>

#include <cmath>

ViewControls::ViewControls(QWidget *widget, const View &view)
    : QObject(widget)
    , widget(widget)
    , view(view)
{
    // So that the readout can be queued and watched like any signal's value.
    qRegisterMetaType<CursorReadout>();
    // A filter sees the events before the widget's own handlers do, and returning true from it
    // keeps them from going further. Being a child of the widget, this object is deleted with it.
    widget->installEventFilter(this);
}

void ViewControls::painted()
{
    emit shown();
    // A zoom or new scans change the values under a mouse that has not moved, so the last place is
    // reported again while the mouse is over the widget.
    if (view.readout() && over)
        report(pointer);
}

void ViewControls::report(const QPointF &at)
{
    if (!view.readout())
        return;
    timingMark("pointer");
    // A point without values is reported as leaving, so that old values do not stay on display
    // beside the plot.
    if (const std::optional<CursorReadout> r = view.readoutAt(at))
        emit readout(*r);
    else
        emit readoutLeft();
    timingMark("readout");
}

void ViewControls::dragTo(const QPoint &at)
{
    // Made on the first drag and used again afterwards. As a child of the widget it takes its
    // geometry in the widget's pixels.
    if (!band)
        band = new QRubberBand(QRubberBand::Rectangle, widget);
    const QRect plot = view.plotRect();
    QRect spanned = EventPosition::normalized(QRect(recorder.pressPosition, at));
    // An axis's band runs across the whole plot.
    if (draggedAxis == ZoomRange::Axis::X)
        spanned = QRect(spanned.left(), plot.top(), spanned.width(), plot.height());
    else if (draggedAxis)
        spanned = QRect(plot.left(), spanned.top(), plot.width(), spanned.height());
    // For a plot from 50 to 450 across and 20 to 320 down, a drag along the X labels from 200 to
    // 260 shows a band between those two places over the plot's whole height, though the mouse is
    // below it.
    band->setGeometry(spanned.intersected(plot));
    band->show();
}

double ViewControls::along(ZoomRange::Axis axis, const QPointF &at)
{
    return axis == ZoomRange::Axis::X ? at.x() : at.y();
}

bool ViewControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        recorder.recordPress(mouse);
        const bool left = mouse->button() == Qt::LeftButton;
        // Remembers a left press made without axes, so that a move that follows can tell the user
        // what zooming needs.
        pressedPlain = left && !view.axes();
        draggedAxis = left && view.axes() ? view.axisAt(recorder.pressPosition) : std::nullopt;
        dragging = left && view.axes() && (view.plotRect().contains(recorder.pressPosition) || draggedAxis);
        return dragging;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        recorder.recordPosition(mouse);
        over = true;
        pointer = EventPosition::local(mouse);
        if (dragging)
            dragTo(recorder.position);
        // The distance is the sum of both directions: from (10, 10), a move to (12, 11) counts 3
        // and is still a click, while (12, 12) counts 4 and is a drag. Clearing the flag limits
        // the signal to one for each press.
        if (pressedPlain && (mouse->buttons() & Qt::LeftButton)
            && (recorder.position - recorder.pressPosition).manhattanLength() >= ZoomRange::smallestRect) {
            pressedPlain = false;
            emit zoomNeedsAxes();
        }
        report(pointer);
        return dragging;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        recorder.recordRelease(mouse);
        pressedPlain = false;
        // Releasing another button leaves the drag going.
        if (!dragging || mouse->button() != Qt::LeftButton)
            return false;
        dragging = false;
        if (band)
            band->hide();
        // A click without a drag also comes here; the view refuses so small a span or rectangle,
        // and nothing changes.
        if (draggedAxis)
            view.zoomAxisTo(*draggedAxis, along(*draggedAxis, recorder.pressPosition),
                            along(*draggedAxis, recorder.releasePosition));
        else
            view.zoomTo(EventPosition::normalized(QRect(recorder.pressPosition, recorder.releasePosition)));
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        recorder.recordExtra(mouse);
        if (!view.axes() || mouse->button() != Qt::LeftButton)
            return false;
        // Qt sends this event in place of the second press, so the release that follows finds no
        // drag and does not zoom again.
        dragging = false;
        view.zoomHome();
        return true;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        // Qt counts 120 for a notch of an ordinary wheel. A delta of 240 gives wheelStep squared
        // below, 60 its square root and -120 its inverse, so a notch up and a notch down cancel
        // out. A purely sideways turn has 0 here and is passed on.
        const int notches = wheel->angleDelta().y();
        if (notches == 0)
            return false;
        if (!view.axes()) {
            emit zoomNeedsAxes();
            return false;
        }
        // Up zooms in; a touchpad's smaller steps zoom by as much less.
        const double factor = std::pow(wheelStep, notches / 120.0);
        if (const std::optional<ZoomRange::Axis> axis = view.axisAt(wheel->position()))
            view.zoomAxisAround(*axis, along(*axis, wheel->position()), factor);
        else
            view.zoomAround(wheel->position(), factor);
        // Taken even when the zoom was refused, so that a scrolling parent does not start to move
        // once a limit is reached.
        return true;
    }
    case QEvent::Leave:
        // Keeps painted from reporting a place the mouse has left.
        over = false;
        if (view.readout())
            emit readoutLeft();
        return false;
    default:
        return false;
    }
}
