#pragma once

#include <QColor>
#include <QString>

class QPainter;
class QRect;

// One legend entry anchored at (x, y) in whole pixels: a 14 x 14 box at (x + 5, y - 19), filled
// in one of two colours by an on/off state and outlined, with its label fitted into the
// rectangle (x + 24, y - 17, width, 11) to its right.
namespace LegendBox {

struct Colors
{
    QColor line; // the box's outline
    QColor on;   // fill of a ticked box
    QColor off;  // fill of an unticked box
    QColor text; // the label
};

// The colours a chart's legend starts with: a cyan outline, a pale green box ticked and a
// greyish green one unticked, black text.
inline Colors defaultColors()
{
    return {QColor(0, 220, 220), QColor(170, 255, 170), QColor(140, 180, 140), QColor(0, 0, 0)};
}

// An anchor so near the ends of int that the box's corners do not fit in one draws the label
// only. The painter is left with the text pen and the default font at its entry size.
void draw(QPainter *painter, const Colors &colors, bool on, const QString &text, int x, int width, int y);

// The box alone, of any size: box filled, then outlined by QPainter::drawRects with a pen of the
// given width, mitred at the corners; for the width 1 exactly the box of draw. The painter is
// left with the outline's pen.
void drawBox(QPainter *painter, const Colors &colors, bool on, const QRect &box, int lineWidth = 1);

} // namespace LegendBox
