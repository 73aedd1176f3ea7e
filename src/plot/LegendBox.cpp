#include "plot/LegendBox.h"

#include "plot/FittedText.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QRect>

#include <limits>

namespace LegendBox {

void draw(QPainter *painter, const Colors &colors, bool on, const QString &text, int x, int width, int y)
{
    const QFont font;
    // The corners are computed in 64 bits, as an anchor near the ends of int would overflow
    // them. A box whose edges int cannot hold (QRect itself adds the size to the left edge) lies
    // far outside any device: it is not drawn.
    const qint64 left = qint64(x) + 5;
    const qint64 top = qint64(y) - 19;
    if (left + 14 <= std::numeric_limits<int>::max() && top >= std::numeric_limits<int>::min())
        drawBox(painter, colors, on, QRect(int(left), int(top), 14, 14));
    painter->setPen(colors.text);
    FittedText::draw(painter, QRectF(qreal(x) + 24, qreal(y) - 17, width, 11), font, FittedText::singleLineFlags, 1,
                     text);
}

void drawBox(QPainter *painter, const Colors &colors, bool on, const QRect &box, int lineWidth)
{
    painter->fillRect(box, on ? colors.on : colors.off);
    painter->setPen(lineWidth == 1 ? QPen(colors.line)
                                   : QPen(QBrush(colors.line), lineWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    const QRect boxes[1] = {box};
    painter->drawRects(boxes, 1);
}

} // namespace LegendBox
