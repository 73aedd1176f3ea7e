#pragma once

#include "scan/PointIndex.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class CurveCover;
class TextMeasure;

// The label of the marked maximum and where it goes: beside the marker, on the side where the
// fewest curve pixels lie within two label heights of it (its place and half a label height
// around); where no side has room (the plot's edge, the legend, another text), at the nearest
// place farther off where the least of the curves lies, tied to the marker by a thin leader line.
struct MarkerLabel
{
    // What the places are chosen among, in the picture's pixels.
    struct Room
    {
        QRectF plot;
        QVector<QRectF> taken;              // the texts and the legend the label must keep clear of
        const CurveCover *cover = nullptr;  // the curves, in the plot's pixels
        double lineHeight = 0.0;
        double scale = 1.0;                 // the figure's DPI / 96
        double ringRadius = 0.0;            // to the outer edge of the marker's ring
    };

    QString text;            // as shown, elided in the middle where wider than the plot; empty for none
    QRectF rect;             // where it is drawn
    bool overCurves = false; // a curve runs under it, so it takes a pale ground
    QLineF leader;           // from the ring to the label; null where the label is beside the marker

    // The label for pattern, with {x}, {ratio} and {index} filled in, numbers with U+2212 for a minus.
    static QString textOf(const QString &pattern, PointIndex index, double x, double ratio);
    // The text placed for a marker at centre; no label (an empty text) where it has no place at all.
    static MarkerLabel placed(const QString &text, const QPointF &centre, const Room &room, const TextMeasure &measure);
};
