#pragma once

#include <QByteArray>
#include <QRect>

// An SVG drawing in three layers, the middle one clipped to a rectangle. The toolkit's SVG writer
// keeps no clip at all, so a figure's curves would run over its frame, its labels and its legend
// wherever an axis's range leaves points out: each layer is drawn by a writer of its own, and the
// three are joined into one document, the middle one in a group that refers to one clip path of
// the rectangle. The document then declares SVG 1.1, which has clip paths, where the writer
// declares SVG Tiny 1.2, which has none.
namespace ClippedSvg {

// The documents the writer made of one picture, joined: below's header and layer, clipped's layer
// inside the clip of clip (in the picture's pixels), and above's layer. Empty where a document
// does not have the form the writer gives them.
QByteArray joined(const QByteArray &below, const QByteArray &clipped, const QRect &clip, const QByteArray &above);

} // namespace ClippedSvg
