#include "plot/FittedText.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace {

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

Fit measureFit(QPainter *painter, const QRectF &rect, const QFont &font, int flags, const QString &text)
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

// Measures, sets the font (scaled when fit is 1) on the painter, runs use, then puts the font
// back to its exact entry size and leaves the painter holding it. Returns the measurement.
template <typename Use>
Fit withFittedFont(QPainter *painter, const QRectF &rect, QFont &font, int flags, int fit, const QString &text,
                   Use use)
{
    const Fit m = measureFit(painter, rect, font, flags, text);
    if (fit == 1)
        font.setPointSize(truncatedPointSize(m.size()));
    painter->setFont(font);
    use();
    font.setPointSizeF(m.entrySize);
    painter->setFont(font);
    return m;
}

} // namespace

namespace FittedText {

QRectF draw(QPainter *painter, QRectF rect, QFont font, int flags, int fit, const QString &text)
{
    return withFittedFont(painter, rect, font, flags, fit, text, [&] { painter->drawText(rect, flags, text); })
        .extent;
}

QRectF rect(QPainter *painter, QRectF rect, QFont font, int flags, int fit, const QString &text)
{
    QRectF taken;
    withFittedFont(painter, rect, font, flags, fit, text, [&] { taken = painter->boundingRect(rect, flags, text); });
    return taken;
}

double pointSize(QPainter *painter, QRectF rect, QFont font, int flags, const QString &text)
{
    return measureFit(painter, rect, font, flags, text).size();
}

void drawRow(QPainter *painter, QRectF &rect, double dx, double dy, QFont &font, int flags,
             const QStringList &texts)
{
    // The common size starts far above any real one, so the first text always lowers it.
    double common = 100000.0;
    // Every text is measured against the starting rectangle, always in the single-line layout,
    // whatever flags the caller draws with.
    for (const QString &text : texts) {
        const double size = pointSize(painter, rect, font, singleLineFlags, text);
        if (common > size)
            common = size;
    }
    font.setPointSize(truncatedPointSize(common));
    for (const QString &text : texts) {
        draw(painter, rect, font, flags, 0, text);
        rect.translate(dx, dy);
    }
}

} // namespace FittedText
