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
    widget->installEventFilter(this);
}

void ViewControls::painted()
{
    emit shown();
    if (view.readout() && over)
        report(pointer);
}

void ViewControls::report(const QPointF &at)
{
    if (!view.readout())
        return;
    timingMark("pointer");
    if (const std::optional<CursorReadout> r = view.readoutAt(at))
        emit readout(*r);
    else
        emit readoutLeft();
    timingMark("readout");
}

void ViewControls::dragTo(const QPoint &at)
{
    if (!band)
        band = new QRubberBand(QRubberBand::Rectangle, widget);
    band->setGeometry(EventPosition::normalized(QRect(recorder.pressPosition, at)).intersected(view.plotRect()));
    band->show();
}

bool ViewControls::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != widget)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        recorder.recordPress(mouse);
        dragging = mouse->button() == Qt::LeftButton && view.axes()
            && view.plotRect().contains(recorder.pressPosition);
        return dragging;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        recorder.recordPosition(mouse);
        over = true;
        pointer = EventPosition::local(mouse);
        if (dragging)
            dragTo(recorder.position);
        report(pointer);
        return dragging;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        recorder.recordRelease(mouse);
        if (!dragging || mouse->button() != Qt::LeftButton)
            return false;
        dragging = false;
        if (band)
            band->hide();
        view.zoomTo(EventPosition::normalized(QRect(recorder.pressPosition, recorder.releasePosition)));
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        recorder.recordExtra(mouse);
        if (!view.axes() || mouse->button() != Qt::LeftButton)
            return false;
        dragging = false;
        view.zoomHome();
        return true;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int notches = wheel->angleDelta().y();
        if (!view.axes() || notches == 0)
            return false;
        // Up zooms in; a touchpad's smaller steps zoom by as much less.
        view.zoomAround(wheel->position(), std::pow(wheelStep, notches / 120.0));
        return true;
    }
    case QEvent::Leave:
        over = false;
        if (view.readout())
            emit readoutLeft();
        return false;
    default:
        return false;
    }
}
