#pragma once

#include "plot/PixelMap.h"

#include <QLine>
#include <QPoint>
#include <QVector>

class QPainter;

// Draws a polyline, given point by point, with exactly the pixels that one
// QPainter::drawLine(int, int, int, int) per segment gives under an opaque aliased pen, but
// hands the painter far fewer lines, in batches.
//
// Qt draws an axis-parallel line as the closed run of pixels between its ends, both included,
// whichever way it points (each run clipped to the device). Consecutive segments that all keep
// one x (or one y) share their end points, so their runs join into the one run from the lowest
// to the highest row (or column) they reach: one line from there to there covers the same
// pixels. Such chains are merged; this includes duplicates, which are segments of length zero.
// Every other segment is handed over as it is, ends in their order. With an opaque pen, a pixel
// drawn twice looks like a pixel drawn once, so only the union of the pixels matters.
class MergedPolyline
{
public:
    explicit MergedPolyline(QPainter *painter);
    ~MergedPolyline();

    MergedPolyline(const MergedPolyline &) = delete;
    MergedPolyline &operator=(const MergedPolyline &) = delete;

    // The next point of the polyline. A point that is not drawable leaves out both segments
    // touching it.
    void add(const PixelPoint &p);
    // Draws everything added so far; the next point starts a new polyline.
    void finish();

private:
    // Whether the segment from the last point to p keeps the open chain on one row or column.
    bool continuesChain(const PixelPoint &p) const;
    void closeChain();
    void queue(int x1, int y1, int x2, int y2);
    void drawQueued();

    // Lines handed to the painter in one call; bounds the memory whatever the point count.
    static constexpr int batchSize = 4096;

    QPainter *painter = nullptr;
    QVector<QLine> lines;
    // The open chain: it ends at the last point added and spans the box below. It is
    // axis-parallel while minX == maxX or minY == maxY.
    bool open = false;
    bool hasSegments = false;
    PixelPoint last;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
};

// Draws a polyline, given point by point, as one QPainter::drawPolyline per stretch of drawable
// points, so that a dashed pen's pattern runs on from segment to segment instead of starting
// again at each one. A point that is not drawable ends a stretch, as it leaves out both segments
// touching it.
class PolylinePath
{
public:
    explicit PolylinePath(QPainter *painter);
    ~PolylinePath();

    PolylinePath(const PolylinePath &) = delete;
    PolylinePath &operator=(const PolylinePath &) = delete;

    void add(const PixelPoint &p);
    // Draws the stretch added so far; the next point starts a new one.
    void finish();

private:
    // Points handed to the painter in one call; the next call starts at the last of them, so the
    // line goes on, and its pattern starts again only once in so many points.
    static constexpr int batchSize = 65536;

    QPainter *painter = nullptr;
    QVector<QPoint> points;
};
