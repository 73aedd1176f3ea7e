#pragma once

#include "plot/PlotMapping.h"
#include "scan/PointIndex.h"

#include <QMetaType>
#include <QPointF>
#include <QVector>

#include <optional>

class Comparison;

// The point of a scan nearest to an X along X: the earliest of the nearest; -1 when no point has
// a finite X or x is no number. For points whose X is finite and monotonic, rising or falling,
// the point is found by bisection, for any other by a pass over every point; which holds is found
// once, when the points are handed over. Shares the points it is given.
class NearestX
{
public:
    NearestX() = default;
    explicit NearestX(const QVector<QPointF> &points);

    PointIndex of(double x) const;

private:
    enum class Order { Rising, Falling, Unordered };

    QVector<QPointF> points;
    Order order = Order::Unordered;
};

// What the plot shows under the mouse: X and the scans' Y at the mouse, by the inverse of the
// mapping the scans were painted with, and the low-energy point nearest to that X with the
// high-energy Y paired with it and their ratio, as the ratio curve pairs them.
struct CursorReadout
{
    double x = 0.0;
    double y = 0.0;
    // The nearest low-energy point; -1 when there is none.
    PointIndex index = -1;
    double lowX = 0.0;
    double lowY = 0.0;
    // Where the point has a pair: the high-energy X and Y it is divided by (by X, the low X and
    // the interpolated Y), and the ratio.
    std::optional<double> highX;
    std::optional<double> highY;
    std::optional<double> ratio;

    // At a pixel of the painting whose scans were placed by scans; nearest finds among low's
    // points, and the comparison, where both scans are paired, gives the pairs.
    static CursorReadout at(QPointF pixel, const PlotMapping &scans, const QVector<QPointF> &low,
                            const NearestX &nearest, const Comparison *ratio);
};

Q_DECLARE_METATYPE(CursorReadout)
