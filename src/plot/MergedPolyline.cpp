#include "plot/MergedPolyline.h"

#include "platform/VectorState.h"

#include <QPainter>

#include <algorithm>

MergedPolyline::MergedPolyline(QPainter *painter)
    : painter(painter)
{
    lines.reserve(batchSize);
}

MergedPolyline::~MergedPolyline()
{
    finish();
}

void MergedPolyline::add(const PixelPoint &p)
{
    if (!p.drawable) {
        closeChain();
        open = false;
        return;
    }
    if (open) {
        if (hasSegments && !continuesChain(p)) {
            // The chain cannot take this segment: draw the chain and start again from its end.
            closeChain();
            minX = maxX = last.x;
            minY = maxY = last.y;
        }
        if (continuesChain(p)) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            hasSegments = true;
            last = p;
            return;
        }
        // A slanted segment is drawn as it is.
        queue(last.x, last.y, p.x, p.y);
    }
    open = true;
    hasSegments = false;
    last = p;
    minX = maxX = p.x;
    minY = maxY = p.y;
}

bool MergedPolyline::continuesChain(const PixelPoint &p) const
{
    return (minX == maxX && p.x == minX) || (minY == maxY && p.y == minY);
}

void MergedPolyline::finish()
{
    closeChain();
    open = false;
    if (!lines.isEmpty())
        drawQueued();
}

void MergedPolyline::closeChain()
{
    // One of the two spans is empty, so this is the chain's one axis-parallel line.
    if (open && hasSegments)
        queue(minX, minY, maxX, maxY);
    hasSegments = false;
}

void MergedPolyline::queue(int x1, int y1, int x2, int y2)
{
    lines.append(QLine(x1, y1, x2, y2));
    if (lines.size() == batchSize)
        drawQueued();
}

void MergedPolyline::drawQueued()
{
    painter->drawLines(lines.constData(), int(lines.size())); // at most batchSize
    lines.clear();
    clearUpperVectorState();
}

PolylinePath::PolylinePath(QPainter *painter)
    : painter(painter)
{
}

PolylinePath::~PolylinePath()
{
    finish();
}

void PolylinePath::add(const PixelPoint &p)
{
    if (!p.drawable) {
        finish();
        return;
    }
    const QPoint point(p.x, p.y);
    // A point on the last one adds nothing to the line.
    if (!points.isEmpty() && points.constLast() == point)
        return;
    points.append(point);
    if (points.size() == batchSize) {
        finish();
        points.append(point);
    }
}

void PolylinePath::finish()
{
    if (points.size() >= 2)
        painter->drawPolyline(points.constData(), int(points.size())); // at most batchSize
    points.clear();
}
