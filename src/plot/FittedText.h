#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// Text fitted into a rectangle on any painter. One fit rule serves every operation: the text is
// measured with the font the painter holds on entry, in a large probe below rect, and the font's
// size is divided by the larger of the width and height ratios, so the text just fits. A side of
// 0 sets no limit in that direction, and then the text is never enlarged. Callers normally set
// the font on the painter first.
namespace FittedText {

// Left-aligned and vertically centred: the layout every common size is measured with.
constexpr int singleLineFlags = Qt::AlignLeft | Qt::AlignVCenter;

// With fit == 1 the font is scaled by the rule (its size truncated to whole points); any other
// fit uses the font as given. Both leave the painter holding the given font at its entry size.
// draw returns the text's measured extent, rect the rectangle the text takes inside rect.
QRectF draw(QPainter *painter, QRectF rect, QFont font, int flags, int fit, const QString &text);
QRectF rect(QPainter *painter, QRectF rect, QFont font, int flags, int fit, const QString &text);

// The point size at which text just fits rect, not rounded.
double pointSize(QPainter *painter, QRectF rect, QFont font, int flags, const QString &text);

// Draws texts at one common size, the largest at which every one fits rect in the single-line
// layout, moving rect by (dx, dy) after each. The common size is set on the font handed in, and
// rect ends n * (dx, dy) from where it started.
void drawRow(QPainter *painter, QRectF &rect, double dx, double dy, QFont &font, int flags,
             const QStringList &texts);

} // namespace FittedText
