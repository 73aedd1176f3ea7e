/*
 * Reads the SVG in one forward pass and gathers what it finds into one SvgContent. Three stacks,
 * for stroke, font size and clipping, run in step with the open elements, so their last entries
 * are what the current element has or inherits. Texts wait in a list, where runs can still be
 * joined, and enter the map after the pass.
 */
#include "support/SvgContent.h"

#include <QPair>
#include <QStringList>
#include <QVector>
#include <QXmlStreamReader>

SvgContent readSvg(const QByteArray &bytes)
{
    SvgContent svg;
    QXmlStreamReader xml(bytes);
    // The bottom entry stands for "nothing set" and lets the root element call constLast.
    QStringList strokes{QString()};
    QStringList fontSizes{QString()};
    // Whether each open element lies within one that a clip path clips.
    QVector<bool> clipped{false};
    // The texts in the order read, with their font sizes. A line whose characters come from
    // several fonts is one element per font, side by side in one group on one baseline: while
    // nothing but such elements follows the last one read, they join its line.
    QVector<QPair<QString, QString>> texts;
    bool lineOpen = false;
    QString lineBaseline;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes a = xml.attributes();
            const QString name = xml.name().toString();
            const QString baseline = a.value(QLatin1String("y")).toString();
            // Must be worked out before lineOpen is cleared, since each start tag ends the line
            // unless it proves to be another run of it.
            const bool sameLine = lineOpen && name == QLatin1String("text") && baseline == lineBaseline;
            lineOpen = false;
            // A path without a stroke inside a group with stroke "#ff0000" is counted under
            // "#ff0000".
            strokes.append(a.hasAttribute(QLatin1String("stroke")) ? a.value(QLatin1String("stroke")).toString()
                                                                    : strokes.constLast());
            fontSizes.append(a.hasAttribute(QLatin1String("font-size"))
                                 ? a.value(QLatin1String("font-size")).toString()
                                 : fontSizes.constLast());
            clipped.append(clipped.constLast() || a.hasAttribute(QLatin1String("clip-path")));
            if (name == QLatin1String("svg")) {
                svg.width = a.value(QLatin1String("width")).toString();
                svg.height = a.value(QLatin1String("height")).toString();
                svg.viewBox = a.value(QLatin1String("viewBox")).toString();
            } else if (name == QLatin1String("polyline") || name == QLatin1String("path")
                       || name == QLatin1String("line")) {
                ++svg.linesByStroke[strokes.constLast()];
                if (clipped.constLast())
                    ++svg.clippedLinesByStroke[strokes.constLast()];
            } else if (name == QLatin1String("clipPath")) {
                // A null entry awaits its rectangle. Joined sides contain spaces and so are not
                // null, which keeps later rects from replacing them.
                svg.clipPaths.append(QString());
            } else if (name == QLatin1String("rect") && !svg.clipPaths.isEmpty()
                       && svg.clipPaths.constLast().isNull()) {
                QStringList sides;
                for (const char *side : {"x", "y", "width", "height"})
                    sides << a.value(QLatin1String(side)).toString();
                svg.clipPaths.last() = sides.join(QLatin1Char(' '));
            } else if (name == QLatin1String("title")) {
                svg.title = xml.readElementText();
                // readElementText has consumed the end tag, so the EndElement branch will not pop
                // this element; left on the stacks, its values would pass to the siblings after
                // it.
                strokes.removeLast();
                fontSizes.removeLast();
                clipped.removeLast();
            } else if (name == QLatin1String("image")) {
                svg.hasImage = true;
            } else if (name == QLatin1String("text")) {
                const QString run = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                // A joined line keeps the font size of its first run.
                if (sameLine)
                    texts.last().first += run;
                else
                    texts.append({run, fontSizes.constLast()});
                lineOpen = true;
                lineBaseline = baseline;
                strokes.removeLast();
                fontSizes.removeLast();
                clipped.removeLast();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Closing a group also ends the line, so an equal y in the next group starts a new
            // text.
            lineOpen = false;
            strokes.removeLast();
            fontSizes.removeLast();
            clipped.removeLast();
        }
    }
    // When the same text occurs twice, the later font size wins.
    for (const auto &text : qAsConst(texts))
        svg.fontSizeOfText[text.first] = text.second;
    // A parse error also ends the loop, and what was read before it stays in the result.
    if (xml.hasError())
        svg.error = xml.errorString();
    return svg;
}
