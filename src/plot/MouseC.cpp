#include "plot/MouseC.h"

#include "plot/EventPosition.h"

#include <QMouseEvent>

MouseC::MouseC()
    : QObject(nullptr)
{
}

MouseC::~MouseC() = default;

void MouseC::recordPosition(const QMouseEvent *event)
{
    record(position, event);
}

void MouseC::recordPress(const QMouseEvent *event)
{
    record(pressPosition, event);
    pressed = true;
}

void MouseC::recordRelease(const QMouseEvent *event)
{
    record(releasePosition, event);
    pressed = false;
}

void MouseC::recordExtra(const QMouseEvent *event)
{
    record(extraPosition, event);
}

bool MouseC::hitsLegendBox(const QMouseEvent *event, int x, int y) const
{
    // Offsets from the anchor in 64 bits, so that no anchor near the ends of int can overflow.
    const QPoint at = EventPosition::pixel(EventPosition::local(event));
    const qint64 dx = qint64(at.x()) - x;
    const qint64 dy = qint64(y) - at.y();
    return 5 < dx && dx <= 18 && 5 < dy && dy <= 18;
}

void MouseC::record(QPoint &target, const QMouseEvent *event)
{
    // The local position rounded as the toolkit's x() and y() did (halves go up).
    target = EventPosition::pixel(EventPosition::local(event));
    button = event->button();
    modifiers = event->modifiers();
}
