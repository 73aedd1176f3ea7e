#include "ChCoord.h"

#include <QPainter>

#include <cmath>
#include <limits>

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

// --- Axis tick step ------------------------------------------------------------------------

void ChCoord::tickStep(double count, double a, double b, double &first, double &step) const
{
    const double refused = std::numeric_limits<double>::quiet_NaN();
    first = refused;
    step = refused;
    if (!std::isfinite(a) || !std::isfinite(b))
        return;

    const double hi = a > b ? a : b;
    const double lo = a > b ? b : a;
    if (hi == lo) {
        first = lo;
        step = 1.0;
        return;
    }

    // Only a finite, positive raw step lets the two loops below reach [1, 10): this refuses a
    // count that is not a positive finite number, a difference that overflows, and a quotient
    // that overflows or underflows to zero.
    if (!(count > 0.0) || !std::isfinite(count))
        return;
    double raw = (hi - lo) / count;
    if (!std::isfinite(raw) || !(raw > 0.0))
        return;

    double e = 0.0;
    while (raw >= 10.0) {
        e += 1.0;
        raw /= 10.0;
    }
    while (raw < 1.0) {
        e -= 1.0;
        raw *= 10.0;
    }
    const double m = raw <= 2.5 ? 1.0 : raw <= 7.5 ? 5.0 : 10.0;
    const double s = m * std::pow(10.0, e);

    // The index is truncated toward zero; outside the 32-bit range (or NaN, when the step
    // underflowed to zero) it has no integer value at all.
    const double k = std::trunc(lo / s + 1.0);
    if (!(k >= std::numeric_limits<qint32>::min() && k <= std::numeric_limits<qint32>::max()))
        return;
    // Near the ends of the real range the first tick itself can lie beyond them.
    const double f = static_cast<qint32>(k) * s;
    if (!std::isfinite(f))
        return;
    first = f;
    step = s;
}

// --- Fitted text ---------------------------------------------------------------------------

namespace {

// Left-aligned and vertically centred: the layout every fitting size is measured with.
constexpr int FitFlags = Qt::AlignLeft | Qt::AlignVCenter;

// What the fit rule finds for one text: the font's entry size, the text's extent as laid out by
// the painter's current font in a large probe below rect, and the factor by which the font must
// shrink (above 1) or grow (below 1) so that the text just fits rect.
struct Fit
{
    double entrySize;
    QRectF extent;
    double scale;

    double size() const { return entrySize / scale; }
};

// The one fit rule shared by all fitting operations. It measures before the given font is set on
// the painter, so the painter is expected to hold that font already. A side of 0 sets no limit
// in that direction, and then the text is never enlarged.
Fit measureFit(QPainter *painter, const QRectF &rect, const QFont &font, int flags,
               const QString &text)
{
    const double f = font.pointSizeF();
    const QRectF probe(rect.x(), rect.y() + rect.height(), 1000.0, 1000.0);
    const QRectF extent = painter->boundingRect(probe, flags, text);

    const double w = rect.width();
    const double h = rect.height();
    const double sx = w != 0.0 ? extent.width() / w : 1.0;
    double scale;
    if (h != 0.0) {
        const double sy = extent.height() / h;
        scale = sx == 0.0 && sy == 0.0 ? 1.0 : (sx > sy ? sx : sy);
    } else {
        scale = sx > 1.0 ? sx : 1.0;
    }
    return {f, extent, scale};
}

// A point size truncated toward zero. Values beyond int (from a huge rectangle) saturate; NaN
// gives 0, which QFont::setPointSize refuses, so the font keeps its own size.
int truncatedPointSize(double size)
{
    if (std::isnan(size))
        return 0;
    if (size >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (size <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(size);
}

// Puts the font back to its exact entry size and leaves the painter holding it.
void restoreFont(QPainter *painter, QFont &font, double entrySize)
{
    font.setPointSizeF(entrySize);
    painter->setFont(font);
}

} // namespace

QRectF ChCoord::drawFittedText(QPainter *painter, QRectF rect, QFont font, int flags, int fit,
                               const QString &text) const
{
    const Fit m = measureFit(painter, rect, font, flags, text);
    if (fit == 1)
        font.setPointSize(truncatedPointSize(m.size()));
    painter->setFont(font);
    painter->drawText(rect, flags, text);
    restoreFont(painter, font, m.entrySize);
    return m.extent;
}

QRectF ChCoord::fittedTextRect(QPainter *painter, QRectF rect, QFont font, int flags, int fit,
                               const QString &text) const
{
    const Fit m = measureFit(painter, rect, font, flags, text);
    if (fit == 1)
        font.setPointSize(truncatedPointSize(m.size()));
    painter->setFont(font);
    const QRectF taken = painter->boundingRect(rect, flags, text);
    restoreFont(painter, font, m.entrySize);
    return taken;
}

double ChCoord::fittedPointSize(QPainter *painter, QRectF rect, QFont font, int flags,
                                const QString &text) const
{
    return measureFit(painter, rect, font, flags, text).size();
}

void ChCoord::drawLabelRow(QPainter *painter, QRectF &rect, double dx, double dy, QFont &font,
                           int flags, const QStringList &texts) const
{
    // The common size starts far above any real one, so the first text always lowers it.
    double common = 100000.0;
    // Every text is measured against the starting rectangle, always in the single-line layout,
    // whatever flags the caller draws with.
    for (const QString &text : texts) {
        const double size = fittedPointSize(painter, rect, font, FitFlags, text);
        if (common > size)
            common = size;
    }
    font.setPointSize(truncatedPointSize(common));
    for (const QString &text : texts) {
        drawFittedText(painter, rect, font, flags, 0, text);
        rect.translate(dx, dy);
    }
}

// --- Legend boxes and label collision list -------------------------------------------------

void ChCoord::drawLegendBox(QPainter *painter, bool on, const QString &text, int x, int width,
                            int y) const
{
    const QFont font;
    // The corners are computed in 64 bits, as an anchor near the ends of int would overflow
    // them. A box whose edges int cannot hold (QRect itself adds the size to the left edge) lies
    // far outside any device: it is not drawn.
    const qint64 left = qint64(x) + 5;
    const qint64 top = qint64(y) - 19;
    if (left + 14 <= std::numeric_limits<int>::max() && top >= std::numeric_limits<int>::min()) {
        const QRect box[1] = {QRect(int(left), int(top), 14, 14)};
        painter->fillRect(box[0], on ? boxOnColor : boxOffColor);
        painter->setPen(boxLineColor);
        painter->drawRects(box, 1);
    }
    painter->setPen(textColor);
    drawFittedText(painter, QRectF(qreal(x) + 24, qreal(y) - 17, width, 11), font, FitFlags, 1, text);
}

bool ChCoord::overlapsLabel(QRectF rect) const
{
    for (const QRectF &taken : labelRects) {
        if (taken.intersects(rect))
            return true;
    }
    return false;
}

void ChCoord::addLabelRect(QRectF rect)
{
    labelRects.append(rect);
}
