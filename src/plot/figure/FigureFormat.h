#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The formats a picture is written in, one row each: the name the command line takes and
// messages use, the file name suffixes that choose it, the export dialog's filter and the kind of
// writer that makes its file. Every program that names, chooses or writes a format reads this
// table, so a new format is a new row; a raster format needs nothing more, since the toolkit's
// image writer writes it under its name. Text only, so that a program that checks its command line
// before it knows whether it paints (marlovex-ratio) takes it without the painting code.
struct FigureFormat
{
    enum class Id { Png, Svg, Pdf };
    // What makes the file: an image the toolkit's image writer encodes under the format's name, or
    // a vector device that keeps the curves as lines and the text as text.
    enum class Writer { Image, Svg, Pdf };

    Id id;
    // Lower case ("png"): --format takes it in any case, and messages give it in upper case.
    QString name;
    // Without the dot, in any case on a file name; the first is the one the dialog adds.
    QStringList suffixes;
    // The export dialog's name filter, translated in the context "FigureFormat".
    const char *filter;
    Writer writer;

    // Every format, in the order the dialog offers them; the first is the default.
    static const QVector<FigureFormat> &all();
    static const FigureFormat &of(Id id);
    // The format of that name, in any case; null for another name.
    static const FigureFormat *named(const QString &name);
    // The format a file name's suffix chooses, in any case; null for another suffix or none.
    static const FigureFormat *ofFile(const QString &path);
    // Every name, in lower or upper case, or every suffix with its dot, for messages: "png, svg
    // or pdf" with ", " and " or ".
    static QString names(const QString &separator, const QString &last);
    static QString upperNames(const QString &separator, const QString &last);
    static QString suffixNames(const QString &separator, const QString &last);

    // The filter in the window's language.
    QString translatedFilter() const;
};
