#include "plot/figure/MarkerLabel.h"

#include "plot/LabelRects.h"
#include "plot/figure/CurveCover.h"
#include "plot/figure/FigureAxis.h"
#include "plot/figure/FigureLengths.h"
#include "plot/figure/TextMeasure.h"
#include "ratio/MaxLabels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Place
{
    QPointF corner; // top left, relative to the marker's centre
    double distance = 0.0;
};

// The point of rect nearest to p.
QPointF nearestOf(const QRectF &rect, const QPointF &p)
{
    return {std::clamp(p.x(), rect.left(), rect.right()), std::clamp(p.y(), rect.top(), rect.bottom())};
}

// Whether the line from a to b runs through one of the rectangles.
bool crossesAny(const QVector<QRectF> &rects, const QPointF &a, const QPointF &b)
{
    return std::any_of(rects.begin(), rects.end(),
                       [&](const QRectF &rect) { return CurveCover::partInside(a, b, rect) > 0.0; });
}

} // namespace

QString MarkerLabel::textOf(const QString &pattern, PointIndex index, double x, double ratio)
{
    const MaxLabels texts = MaxLabels::of(index, x, x);
    return QString(pattern)
        .replace(QLatin1String("{x}"), FigureAxis::minusSigned(texts.lowX))
        .replace(QLatin1String("{ratio}"), FigureAxis::minusSigned(QString::number(ratio, 'g', 6)))
        .replace(QLatin1String("{index}"), texts.index);
}

MarkerLabel MarkerLabel::placed(const QString &text, const QPointF &centre, const Room &room,
                                const TextMeasure &measure)
{
    MarkerLabel label;
    if (text.isEmpty() || !room.cover)
        return label;
    const QRectF &plot = room.plot;
    const QString shown = measure.elided(text, plot.width() - 2 * room.scale);
    const double w = std::ceil(measure.width(shown)) + 2 * room.scale;
    const double h = room.lineHeight;
    const double d = room.ringRadius + FigureLengths::markerLabelGap * room.scale;
    const double r = room.ringRadius;
    const QRectF ring(centre - QPointF(r, r), QSizeF(2 * r, 2 * r));

    // A place that keeps inside the plot, off the ring and clear of the other texts; where it
    // juts out of the plot sideways, it is moved in.
    const auto usable = [&](QRectF rect, QRectF &at) {
        rect.moveLeft(std::clamp(rect.left(), plot.left(), plot.right() + 1 - w));
        if (!plot.contains(rect) || rect.intersects(ring) || overlapsLabel(room.taken, rect))
            return false;
        at = rect;
        return true;
    };
    // The curve pixels the label would hide, and those just around it.
    const auto covered = [&](const QRectF &rect, double enough) {
        return room.cover->pixelsIn(rect.adjusted(-h / 2, -h / 2, h / 2, h / 2).translated(-plot.topLeft()), enough);
    };
    const double inf = std::numeric_limits<double>::infinity();

    // Beside the marker: right, left, the four corners, above and below; the first of the least
    // covered wins.
    const double c = 0.7 * d;
    const QPointF beside[8] = {{d, -h / 2},      {-d - w, -h / 2}, {c, -c - h},     {c, c},
                               {-c - w, -c - h}, {-c - w, c},      {-w / 2, -d - h}, {-w / 2, d}};
    double best = inf;
    for (int i = 0; i < 8; ++i) {
        QRectF at;
        if (!usable(QRectF(centre + beside[i], QSizeF(w, h)), at))
            continue;
        const double n = covered(at, best);
        if (n < best) {
            best = n;
            label.rect = at;
        }
    }

    if (label.rect.isNull()) {
        // No side has room: farther off, anywhere in the plot, in steps of a line down or up and of
        // two lines sideways; the least covered of the places within two lines of the nearest that
        // has room and a leader clear of the other texts.
        QVector<Place> places;
        const int downs = int(std::ceil(plot.height() / h)) + 1;
        const int asides = int(std::ceil(plot.width() / (2 * h))) + 1;
        for (int down = 0; down < downs; ++down) {
            for (int aside = 0; aside < asides; ++aside) {
                const double dx = d + aside * 2 * h, dy = d + down * h;
                const double distance = std::hypot(dx, dy);
                places << Place{{dx, dy}, distance} << Place{{-dx - w, dy}, distance}
                       << Place{{dx, -dy - h}, distance} << Place{{-dx - w, -dy - h}, distance};
            }
        }
        std::stable_sort(places.begin(), places.end(),
                         [](const Place &a, const Place &b) { return a.distance < b.distance; });
        double farthest = inf;
        for (const Place &place : qAsConst(places)) {
            if (place.distance > farthest)
                break;
            QRectF at;
            if (!usable(QRectF(centre + place.corner, QSizeF(w, h)), at)
                || crossesAny(room.taken, centre, nearestOf(at, centre)))
                continue;
            farthest = std::min(farthest, place.distance + 2 * h);
            const double n = covered(at, best);
            if (n < best) {
                best = n;
                label.rect = at;
            }
        }
        if (label.rect.isNull())
            return label;
        // From the ring's edge to the nearest point of the label.
        const QPointF nearest = nearestOf(label.rect, centre);
        const QLineF toLabel(centre, nearest);
        if (toLabel.length() > r) {
            const QPointF unit = (nearest - centre) / toLabel.length();
            label.leader = QLineF(centre + unit * r, nearest);
        }
    }
    label.text = shown;
    label.overCurves = room.cover->pixelsIn(label.rect.translated(-plot.topLeft()), 1.0) > 0.0;
    return label;
}
