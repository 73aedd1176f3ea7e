#include "SvgContent.h"

#include <QStringList>
#include <QXmlStreamReader>

SvgContent readSvg(const QByteArray &bytes)
{
    SvgContent svg;
    QXmlStreamReader xml(bytes);
    QStringList strokes{QString()};
    QStringList fontSizes{QString()};
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes a = xml.attributes();
            const QString name = xml.name().toString();
            strokes.append(a.hasAttribute(QLatin1String("stroke")) ? a.value(QLatin1String("stroke")).toString()
                                                                    : strokes.constLast());
            fontSizes.append(a.hasAttribute(QLatin1String("font-size"))
                                 ? a.value(QLatin1String("font-size")).toString()
                                 : fontSizes.constLast());
            if (name == QLatin1String("svg")) {
                svg.width = a.value(QLatin1String("width")).toString();
                svg.height = a.value(QLatin1String("height")).toString();
                svg.viewBox = a.value(QLatin1String("viewBox")).toString();
            } else if (name == QLatin1String("polyline") || name == QLatin1String("path")
                       || name == QLatin1String("line")) {
                ++svg.linesByStroke[strokes.constLast()];
            } else if (name == QLatin1String("title")) {
                svg.title = xml.readElementText();
                strokes.removeLast();
                fontSizes.removeLast();
            } else if (name == QLatin1String("image")) {
                svg.hasImage = true;
            } else if (name == QLatin1String("text")) {
                const QString size = fontSizes.constLast();
                svg.fontSizeOfText[xml.readElementText(QXmlStreamReader::IncludeChildElements)] = size;
                strokes.removeLast();
                fontSizes.removeLast();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            strokes.removeLast();
            fontSizes.removeLast();
        }
    }
    if (xml.hasError())
        svg.error = xml.errorString();
    return svg;
}
