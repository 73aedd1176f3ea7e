#pragma once

#include <QFontMetricsF>
#include <QImage>
#include <QString>

// Text in the figure's font at a size in points, measured on a device of the figure's resolution,
// so that every format gets one layout: small text is measured as text at least 256 pixels high and
// scaled back, so that the hinting of small sizes does not skew it, and a figure at three times the
// DPI is laid out three times as large. A width is at least the one the text is painted with, whose
// glyphs' advances are rounded to whole pixels, so that painted text keeps to its room.
class TextMeasure
{
public:
    // A device of a resolution to measure text on.
    static QImage device(int dpi);

    TextMeasure(int dpi, double points, bool bold, const QPaintDevice *device);

    double width(const QString &text) const;
    double height() const;
    // Elided in the middle to at most width.
    QString elided(const QString &text, double width) const;

private:
    double up;
    QFontMetricsF metrics;
    QFontMetricsF painted;
};
