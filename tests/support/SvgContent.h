#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// What an SVG file holds, as an XML reader finds it: the line elements under each stroke
// colour, the texts with their font sizes, whether any picture is embedded, and the size.
struct SvgContent
{
    QString error;
    QMap<QString, int> linesByStroke;
    QMap<QString, QString> fontSizeOfText;
    bool hasImage = false;
    QString width;
    QString height;
    QString viewBox;
};

SvgContent readSvg(const QByteArray &bytes);
