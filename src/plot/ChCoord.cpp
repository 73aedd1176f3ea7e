#include "ChCoord.h"

ChCoord::ChCoord()
    : QObject(nullptr)
    , boxLineColor(0, 220, 220)
    , boxOnColor(170, 255, 170)
    , boxOffColor(140, 180, 140)
    , textColor(0, 0, 0)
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
// Each factor is one difference divided by the other, computed afresh on every call, so a
// setter takes effect on the very next mapping.

double ChCoord::toPixelX(double x) const
{
    return pixX0 + (pixX1 - pixX0) / (valX1 - valX0) * (x - valX0);
}

double ChCoord::toPixelY(double y) const
{
    return pixY1 - (pixY1 - pixY0) / (valY1 - valY0) * (y - valY0);
}

double ChCoord::toPixelYScaled(double v, double low, double high) const
{
    const double w = valY0 + (valY1 - valY0) * ((v - low) / (high - low));
    return toPixelY(w);
}

double ChCoord::toPixelWidth(double dx) const
{
    return (pixX1 - pixX0) / (valX1 - valX0) * dx;
}

double ChCoord::toPixelHeight(double dy) const
{
    return (pixY1 - pixY0) / (valY1 - valY0) * dy;
}

double ChCoord::toValueX(double px) const
{
    return valX0 + toValueOffsetX(px);
}

double ChCoord::toValueY(double py) const
{
    return valY0 + toValueOffsetY(py);
}

double ChCoord::toValueOffsetX(double px) const
{
    return (valX1 - valX0) / (pixX1 - pixX0) * (px - pixX0);
}

double ChCoord::toValueOffsetY(double py) const
{
    return (valY1 - valY0) / (pixY1 - pixY0) * (pixY1 - py);
}

namespace {

// Holds t inside the range from v0 to v1 in either direction, upper bound first. An empty range
// yields its single value.
double boundedToRange(double t, double v0, double v1)
{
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
    return (valX1 - valX0) / (pixX1 - pixX0) * dpx;
}

double ChCoord::toValueHeight(double dpy) const
{
    return (valY1 - valY0) / (pixY1 - pixY0) * dpy;
}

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
