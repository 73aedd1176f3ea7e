#pragma once

#include <QRectF>
#include <QVector>

// Whether rect overlaps, with an area that is not empty, one of the rectangles that labels have
// taken: a label drawn there would cover part of another.
inline bool overlapsLabel(const QVector<QRectF> &taken, const QRectF &rect)
{
    for (const QRectF &label : taken) {
        if (label.intersects(rect))
            return true;
    }
    return false;
}
