#include "plot/figure/FigureFonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QtGlobal>

#include <cmath>

namespace FigureFonts {

QStringList families()
{
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("IPAGothic")};
}

QFont font(double points, bool bold)
{
    const QStringList names = families();
    QFont font(names.constFirst());
    font.setFamilies(names);
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    font.setPointSizeF(points);
    return font;
}

QFont font(const QPainter *painter, int dpi, double points, bool bold)
{
    const int deviceDpi = painter->device()->logicalDpiY();
    return font(points * dpi / (deviceDpi > 0 ? deviceDpi : dpi), bold);
}

double wholePixelShift(const QPainter *painter, const QFont &font)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // A centred line's baseline lies half its height below the middle less its descent: it
    // moves by half of what rounding adds to the ascent less what it adds to the descent.
    const QFontMetricsF metrics(font, painter->device());
    const double ascent = metrics.ascent();
    const double descent = metrics.descent();
    return ((std::ceil(ascent) - ascent) - (std::ceil(descent) - descent)) / 2;
#else
    Q_UNUSED(painter)
    Q_UNUSED(font)
    return 0;
#endif
}

} // namespace FigureFonts
