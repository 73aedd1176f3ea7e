#include "plot/figure/ClippedSvg.h"

namespace {

// Where the writer's document has its parts: the end of its header, up to and including the
// opening tag of the group that holds the drawing, and the start of that group's closing tag at
// the end. False for a document of another form.
bool drawingOf(const QByteArray &svg, int &start, int &end)
{
    const int defs = int(svg.indexOf("</defs>"));
    const int group = defs < 0 ? -1 : int(svg.indexOf("<g ", defs));
    const int opened = group < 0 ? -1 : int(svg.indexOf('>', group));
    end = int(svg.lastIndexOf("</g>"));
    if (opened < 0 || end < opened || !svg.mid(end).startsWith("</g>\n</svg>"))
        return false;
    start = opened + 1;
    return true;
}

} // namespace

QByteArray ClippedSvg::joined(const QByteArray &below, const QByteArray &clipped, const QRect &clip,
                              const QByteArray &above)
{
    int starts[3] = {0, 0, 0};
    int ends[3] = {0, 0, 0};
    const QByteArray *layers[3] = {&below, &clipped, &above};
    for (int i = 0; i < 3; ++i) {
        if (!drawingOf(*layers[i], starts[i], ends[i]))
            return QByteArray();
    }
    QByteArray header = below.left(starts[0]);
    const QByteArray clipPath = QByteArrayLiteral("<clipPath id=\"plotArea\"><rect x=\"") + QByteArray::number(clip.x())
        + "\" y=\"" + QByteArray::number(clip.y()) + "\" width=\"" + QByteArray::number(clip.width()) + "\" height=\""
        + QByteArray::number(clip.height()) + "\"/></clipPath>\n";
    header.insert(int(header.indexOf("</defs>")), clipPath);
    header.replace(" version=\"1.2\" baseProfile=\"tiny\"", " version=\"1.1\"");

    QByteArray svg = header;
    svg += below.mid(starts[0], ends[0] - starts[0]);
    svg += "<g clip-path=\"url(#plotArea)\">";
    svg += clipped.mid(starts[1], ends[1] - starts[1]);
    svg += "</g>\n";
    svg += above.mid(starts[2]);
    return svg;
}
