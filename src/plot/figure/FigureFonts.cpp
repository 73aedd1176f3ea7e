#include "plot/figure/FigureFonts.h"

#include <QPaintDevice>
#include <QPainter>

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

} // namespace FigureFonts
