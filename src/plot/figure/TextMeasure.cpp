/*
 * Measures text with a font enlarged by up and again at its real size, and lets the wider result
 * decide whether text fits.
 */
#include "plot/figure/TextMeasure.h"

#include "plot/figure/FigureFonts.h"

#include <algorithm>
#include <cmath>

QImage TextMeasure::device(int dpi)
{
    QImage image(1, 1, QImage::Format_RGB32);
    const int dotsPerMetre = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

// 10 points at 96 DPI are 13.3 pixels, so up is 19.2. The font of metrics is sized with up, so up
// must stay declared before it.
TextMeasure::TextMeasure(int dpi, double points, bool bold, const QPaintDevice *device)
    : up(std::max(1.0, 256.0 / (points * dpi / 72.0)))
    , metrics(FigureFonts::font(points * up, bold), device)
    , painted(FigureFonts::font(points, bold), device)
{
}

double TextMeasure::width(const QString &text) const
{
    return std::max(metrics.horizontalAdvance(text) / up, painted.horizontalAdvance(text));
}

double TextMeasure::height() const
{
    return metrics.height() / up;
}

QString TextMeasure::elided(const QString &text, double width) const
{
    if (this->width(text) <= width)
        return text;
    const QString shorter = metrics.elidedText(text, Qt::ElideMiddle, width * up);
    // Text cut by the enlarged metrics can still be too wide as painted; then painted does the
    // cutting.
    return this->width(shorter) <= width ? shorter : painted.elidedText(text, Qt::ElideMiddle, width);
}
