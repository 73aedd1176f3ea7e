#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// What an SVG file holds, as an XML reader finds it: the line elements under each stroke
// colour (and those of them inside a group clipped by a clip path), the clip paths, the texts with
// their font sizes, the title, whether any picture is embedded, and the size.
// A line of text that the writer split into runs, one per font it was drawn from, counts as one
// text: runs that follow one another in one group on one baseline are joined.
struct SvgContent
{
    QString error;
    QMap<QString, int> linesByStroke;
    QMap<QString, int> clippedLinesByStroke;
    QStringList clipPaths; // the rectangle of each, "x y width height"
    QMap<QString, QString> fontSizeOfText;
    bool hasImage = false;
    QString width;
    QString height;
    QString viewBox;
    QString title; // the document's title element
};

SvgContent readSvg(const QByteArray &bytes);
