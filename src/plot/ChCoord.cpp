/*
 * Turns chart values into pixels and back, using ranges that the setters store and every mapping
 * reads afresh. A mapping call passes through mappingOf to an AxisMap for one axis, which does the
 * arithmetic; the bounded variants then clamp the result to the stored value range. Setting a home
 * range leaves the visible one alone until a restore copies it over. The drawing aids hand their
 * work to shared helpers, adding only this object's colours or its list of label rectangles.
 */
#include "plot/ChCoord.h"

#include "plot/AxisTicks.h"
#include "plot/FittedText.h"
#include "plot/LabelRects.h"
#include "plot/LegendBox.h"
#include "plot/PlotMapping.h"

// All ranges start at zero, so a mapping gives NaN (0 / 0) until both a pixel rectangle and a
// value range are set.
ChCoord::ChCoord()
    : QObject(nullptr)
    , boxLineColor(LegendBox::defaultColors().line)
    , boxOnColor(LegendBox::defaultColors().on)
    , boxOffColor(LegendBox::defaultColors().off)
    , textColor(LegendBox::defaultColors().text)
{
}

ChCoord::~ChCoord() = default;

// --- Range setters -------------------------------------------------------------------------

void ChCoord::setPixelRect(double x0, double y0, double x1, double y1)
{
    pixX0 = x0;
    pixX1 = x1;
    pixY0 = y0;
    pixY1 = y1;
}

void ChCoord::setValueRange(double x0, double y0, double x1, double y1)
{
    valX0 = x0;
    valX1 = x1;
    valY0 = y0;
    valY1 = y1;
}

void ChCoord::setXRange(double x0, double x1)
{
    valX0 = x0;
    valX1 = x1;
}

void ChCoord::setYRange(double y0, double y1)
{
    valY0 = y0;
    valY1 = y1;
}

void ChCoord::setHomeRange(double x0, double y0, double x1, double y1)
{
    homeX0 = x0;
    homeX1 = x1;
    homeY0 = y0;
    homeY1 = y1;
}

void ChCoord::setHomeXRange(double x0, double x1)
{
    homeX0 = x0;
    homeX1 = x1;
}

void ChCoord::setHomeYRange(double y0, double y1)
{
    homeY0 = y0;
    homeY1 = y1;
}

void ChCoord::restoreHome()
{
    restoreHomeX();
    restoreHomeY();
}

// Without an earlier home range this copies 0 and 0, an empty span that leaves the X mappings
// non-finite.
void ChCoord::restoreHomeX()
{
    valX0 = homeX0;
    valX1 = homeX1;
}

void ChCoord::restoreHomeY()
{
    valY0 = homeY0;
    valY1 = homeY1;
}

// --- Mappings ------------------------------------------------------------------------------
// Each mapping builds its axis from the members at the moment of the call, so a setter takes
// effect on the very next mapping, and builds it as a painting does (PlotMapping).

namespace {

PlotMapping mappingOf(const ChCoord &c)
{
    // The values go corner by corner, while the members are declared axis by axis; all are
    // doubles, so a swapped pair is easily missed.
    return {c.pixX0, c.pixY0, c.pixX1, c.pixY1, c.valX0, c.valY0, c.valX1, c.valY1};
}

} // namespace

AxisMap ChCoord::xMap() const
{
    return mappingOf(*this).xMap();
}

AxisMap ChCoord::yMap() const
{
    return mappingOf(*this).yMap();
}

double ChCoord::toPixelX(double x) const
{
    return xMap().transform(x);
}

double ChCoord::toPixelY(double y) const
{
    return yMap().transform(y);
}

double ChCoord::toPixelYScaled(double v, double low, double high) const
{
    // With a Y range of 0 to 10, v = 150 between 100 and 300 is a quarter of the way, so w = 2.5.
    // A v outside low and high lands outside the range too, and equal low and high divide by zero.
    const double w = valY0 + (valY1 - valY0) * ((v - low) / (high - low));
    return toPixelY(w);
}

double ChCoord::toPixelWidth(double dx) const
{
    return xMap().toPixelLength(dx);
}

double ChCoord::toPixelHeight(double dy) const
{
    return yMap().toPixelLength(dy);
}

double ChCoord::toValueX(double px) const
{
    return xMap().invTransform(px);
}

double ChCoord::toValueY(double py) const
{
    return yMap().invTransform(py);
}

double ChCoord::toValueOffsetX(double px) const
{
    return xMap().valueOffset(px);
}

double ChCoord::toValueOffsetY(double py) const
{
    return yMap().valueOffset(py);
}

namespace {

// Holds t inside the range from v0 to v1 in either direction, upper bound first. An empty range
// yields its single value.
double boundedToRange(double t, double v0, double v1)
{
    // Sorting the ends first lets a descending range work: t = 12 in 10 to 0 gives hi = 10, lo = 0
    // and the result 10. A NaN t fails both comparisons and comes back as NaN, so bounded results
    // can still be non-finite.
    const double hi = v1 > v0 ? v1 : v0;
    const double lo = v1 > v0 ? v0 : v1;
    const double m = t > hi ? hi : t;
    return lo > m ? lo : m;
}

} // namespace

double ChCoord::toValueXBounded(double px) const
{
    return boundedToRange(toValueX(px), valX0, valX1);
}

double ChCoord::toValueYBounded(double py) const
{
    return boundedToRange(toValueY(py), valY0, valY1);
}

double ChCoord::toValueWidth(double dpx) const
{
    return xMap().toValueLength(dpx);
}

double ChCoord::toValueHeight(double dpy) const
{
    return yMap().toValueLength(dpy);
}

// A descending range of 8 to 2 with n = 3 gives low 2, high 8 and step 2. The division is in
// floating point, so n = 0 gives an infinite step.
void ChCoord::yStepRange(double *low, double *high, double *step, int n) const
{
    if (valY0 == valY1) {
        *low = 0.0;
        *high = 1.0;
        *step = 1.0;
    } else if (valY0 < valY1) {
        *low = valY0;
        *high = valY1;
        *step = (valY1 - valY0) / n;
    } else {
        *low = valY1;
        *high = valY0;
        *step = (valY0 - valY1) / n;
    }
}

void ChCoord::stepRange(double *low, double *high, double *step, int n) const
{
    yStepRange(low, high, step, n);
}

// --- Drawing aids, each kept in a file of its own ------------------------------------------

void ChCoord::tickStep(double count, double a, double b, double &first, double &step) const
{
    // Works from the arguments alone, not the stored ranges. The count is only approximate: 5 over
    // 0 to 10 has a raw step of 2, which rounds to 1, with the first tick at 1.
    const AxisTicks::Step ticks = AxisTicks::roundedStep(count, a, b);
    first = ticks.first;
    step = ticks.step;
}

QRectF ChCoord::drawFittedText(QPainter *painter, QRectF rect, QFont font, int flags, int fit,
                               const QString &text) const
{
    return FittedText::draw(painter, rect, font, flags, fit, text);
}

QRectF ChCoord::fittedTextRect(QPainter *painter, QRectF rect, QFont font, int flags, int fit,
                               const QString &text) const
{
    return FittedText::rect(painter, rect, font, flags, fit, text);
}

double ChCoord::fittedPointSize(QPainter *painter, QRectF rect, QFont font, int flags,
                                const QString &text) const
{
    return FittedText::pointSize(painter, rect, font, flags, text);
}

void ChCoord::drawLabelRow(QPainter *painter, QRectF &rect, double dx, double dy, QFont &font,
                           int flags, const QStringList &texts) const
{
    FittedText::drawRow(painter, rect, dx, dy, font, flags, texts);
}

void ChCoord::drawLegendBox(QPainter *painter, bool on, const QString &text, int x, int width,
                            int y) const
{
    LegendBox::draw(painter, {boxLineColor, boxOnColor, boxOffColor, textColor}, on, text, x, width, y);
}

// --- Label collision list ------------------------------------------------------------------

bool ChCoord::overlapsLabel(QRectF rect) const
{
    // The leading :: is needed because the member of the same name hides the free function.
    return ::overlapsLabel(labelRects, rect);
}

void ChCoord::addLabelRect(QRectF rect)
{
    // Appends without testing, so ask overlapsLabel before adding: afterwards a rectangle with any
    // area collides with itself.
    labelRects.append(rect);
}
