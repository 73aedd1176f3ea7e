#pragma once

#include "plot/AxisMap.h"
#include "ratio/PlotFindings.h"
#include "scan/ScanSet.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>

#include <cmath>

// Where a decorated picture's maximum marker is centred: on the pixel of the ratio curve at its
// maximum, in a plot rectangle of the picture.
inline QPointF markerCentre(const ScanSet &low, const ScanSet &high, const QRect &plot)
{
    const PlotFindings f = PlotFindings::of(low, high);
    const AxisMap x(0, plot.width(), f.scans.minX, f.scans.maxX);
    const AxisMap y(plot.height(), 0, f.ratioMin, f.ratioMax, AxisMap::Direction::Upward);
    return QPointF(plot.left() + std::trunc(x.transform(f.lowX)) + 0.5,
                   plot.top() + std::trunc(y.transform(f.ratio)) + 0.5);
}

// How a plot with the maximum marked differs from the same plot without: pixels near the
// marker's centre (within its radius of 4.5 pixels at 96 DPI and a pen's width), and the
// rectangle around every other pixel that differs, which holds the marker's label.
struct MarkerDifference
{
    int nearMarker = 0;
    QRect text;

    // Empty when the difference is a marker and one label of at most two lines of text 15
    // pixels high, else what is wrong.
    QString problem() const
    {
        if (nearMarker <= 10)
            return QStringLiteral("no marker");
        if (text.isEmpty())
            return QStringLiteral("no label");
        if (text.height() > 2 * 15)
            return QStringLiteral("%1 rows changed outside the marker").arg(text.height());
        return QString();
    }

    // got and want of one size; centre in their coordinates.
    static MarkerDifference of(const QImage &got, const QImage &want, QPointF centre)
    {
        MarkerDifference d;
        for (int y = 0; y < got.height(); ++y) {
            for (int x = 0; x < got.width(); ++x) {
                if (got.pixel(x, y) == want.pixel(x, y))
                    continue;
                if (std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y()) <= 4.5 + 2.0)
                    ++d.nearMarker;
                else
                    d.text |= QRect(x, y, 1, 1);
            }
        }
        return d;
    }
};
