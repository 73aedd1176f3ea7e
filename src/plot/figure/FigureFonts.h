#pragma once

#include <QFont>
#include <QStringList>

class QPainter;

// The fonts of a figure's text, for its layout, which measures the text, and its painting.
namespace FigureFonts {

// The families, in the order they are tried for each character: DejaVu Sans, then IPAGothic for
// the Japanese it lacks. Only what neither holds comes from another installed font, so the same
// figure looks the same on every machine that has both.
QStringList families();
// Text in those fonts at a size in points, for a device of the figure's resolution.
QFont font(double points, bool bold = false);
// The same for a figure of dpi, whatever resolution painter's device has: on a device of that
// resolution the size is the one given.
QFont font(const QPainter *painter, int dpi, double points, bool bold = false);
// How far down a line of text in font, centred in a rectangle by the painter, must move so that
// its baseline lies where whole-pixel font metrics put it. Qt 5 measures a scalable font's ascent
// and descent in whole pixels, rounded up; Qt 6 keeps their fractions and would set every line
// a fraction of a pixel higher. 0 on Qt 5.
double wholePixelShift(const QPainter *painter, const QFont &font);

} // namespace FigureFonts
