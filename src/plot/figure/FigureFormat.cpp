/*
 * Holds one table of picture formats, built on first use, and answers lookups and message texts
 * from it. Lookups scan the rows in order and hand out references or pointers into the table
 * itself, so callers own nothing. The name lists share one joining helper, which takes a function
 * that picks the strings from a row.
 */
#include "plot/figure/FigureFormat.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

// What each format gives, in the table's order, joined for a sentence.
template <typename ItemsOf>
QString listed(ItemsOf itemsOf, const QString &separator, const QString &last)
{
    QStringList items;
    for (const FigureFormat &format : FigureFormat::all())
        items << itemsOf(format);
    // With no item or one there is no last pair to join, and constLast() needs a non-empty list.
    if (items.size() < 2)
        return items.join(separator);
    // For png, svg and pdf with ", " and " or ", the first two give "png, svg", then " or pdf"
    // follows.
    return items.mid(0, items.size() - 1).join(separator) + last + items.constLast();
}

} // namespace

const QVector<FigureFormat> &FigureFormat::all()
{
    // The filters stay untranslated here, since the table is built once; translatedFilter() looks
    // them up per call.
    static const QVector<FigureFormat> formats{
        {Id::Png, QStringLiteral("png"), {QStringLiteral("png")},
         QT_TRANSLATE_NOOP("FigureFormat", "PNG image (*.png)"), Writer::Image},
        {Id::Svg, QStringLiteral("svg"), {QStringLiteral("svg")},
         QT_TRANSLATE_NOOP("FigureFormat", "SVG drawing (*.svg)"), Writer::Svg},
        {Id::Pdf, QStringLiteral("pdf"), {QStringLiteral("pdf")},
         QT_TRANSLATE_NOOP("FigureFormat", "PDF document (*.pdf)"), Writer::Pdf},
    };
    return formats;
}

const FigureFormat &FigureFormat::of(Id id)
{
    for (const FigureFormat &format : all()) {
        if (format.id == id)
            return format;
    }
    // An id without a row gets the first format, so the reference is valid for any id.
    return all().constFirst();
}

const FigureFormat *FigureFormat::named(const QString &name)
{
    for (const FigureFormat &format : all()) {
        if (name.compare(format.name, Qt::CaseInsensitive) == 0)
            return &format;
    }
    return nullptr;
}

const FigureFormat *FigureFormat::ofFile(const QString &path)
{
    // Only what follows the last dot counts: "a.b.svg" gives "svg".
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return nullptr;
    for (const FigureFormat &format : all()) {
        for (const QString &own : format.suffixes) {
            if (suffix.compare(own, Qt::CaseInsensitive) == 0)
                return &format;
        }
    }
    return nullptr;
}

QString FigureFormat::names(const QString &separator, const QString &last)
{
    return listed([](const FigureFormat &format) { return QStringList{format.name}; }, separator, last);
}

QString FigureFormat::upperNames(const QString &separator, const QString &last)
{
    return listed([](const FigureFormat &format) { return QStringList{format.name.toUpper()}; }, separator, last);
}

QString FigureFormat::suffixNames(const QString &separator, const QString &last)
{
    const auto dotted = [](const FigureFormat &format) {
        QStringList items;
        for (const QString &suffix : format.suffixes)
            items << QLatin1Char('.') + suffix;
        return items;
    };
    return listed(dotted, separator, last);
}

QString FigureFormat::translatedFilter() const
{
    // The context must match the one in the table's QT_TRANSLATE_NOOP, or the filter comes back
    // untranslated.
    return QCoreApplication::translate("FigureFormat", filter);
}
