#pragma once

#include <QDropEvent>
#include <QMouseEvent>
#include <QPoint>
#include <QPointF>
#include <QRect>

#include <utility>

// Where an event happened, and the rectangle a drag spans, the same on Qt 5 and Qt 6. A position in whole pixels is rounded the
// way Qt 5 rounds it, halves up (-2.5 to -2), where Qt 6 rounds halves away from zero.
namespace EventPosition {

// Qt 5's qRound for a double, step for step.
inline int roundHalfUp(double d)
{
    return d >= 0.0 ? int(d + 0.5) : int(d - double(int(d - 1)) + 0.5) + int(d - 1);
}

inline QPoint pixel(const QPointF &p)
{
    return QPoint(roundHalfUp(p.x()), roundHalfUp(p.y()));
}

inline QPointF local(const QMouseEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->position();
#else
    return event->localPos();
#endif
}

inline QPointF local(const QDropEvent *event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    return event->position();
#else
    return event->posF();
#endif
}

// The rectangle as Qt 5's QRect::normalized() gives it: edges swapped only where the right edge
// lies more than one pixel left of the left one, so a drag from right to left spans the same
// pixels as the same drag from left to right. Qt 6 gives such a rectangle a pixel less.
inline QRect normalized(const QRect &rect)
{
    int left = rect.left();
    int right = rect.right();
    int top = rect.top();
    int bottom = rect.bottom();
    if (right < left - 1)
        std::swap(left, right);
    if (bottom < top - 1)
        std::swap(top, bottom);
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace EventPosition
