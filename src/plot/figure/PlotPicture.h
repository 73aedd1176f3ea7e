#pragma once

#include "plot/ScanPlot.h"
#include "plot/figure/DecoratedPlot.h"
#include "plot/figure/FigureFormat.h"

#include <QByteArray>
#include <QSize>
#include <QString>

#include <optional>

class QBuffer;
class QImage;
class QIODevice;
class QPaintDevice;
class QSvgGenerator;
struct FigureLayout;
struct PlotCurves;
struct ScanSet;

// A picture of two scans as a file in one of the formats (FigureFormat): a PNG image, or an SVG
// or PDF file in which the curves are vector lines and the text is text. Plain, it is the window's
// painting at the picture's size (in a PNG at 96 DPI pixel for pixel the window's) on the ranges
// of the finite values, so that a value at an infinity breaks its curve as a NaN does; decorated,
// the DecoratedPlot of the figure.
// The figure's DPI sets the physical size, which each format states: the PNG's resolution, the
// SVG's width and height, the PDF's one page are the size in pixels at that DPI. It also widens
// the curves, so a plain picture at 96 DPI is the only one with the window's thin lines.
class PlotPicture
{
public:
    // A size as messages and the command line write it: "800x600".
    static QString sizeText(QSize size);
    // The reason write and render give when there is no memory for a picture of that size, so
    // that a caller can tell that reason from the others.
    static QString noMemoryFor(QSize size);

    QSize size{800, 600};
    bool decorate = false;
    // The figure's settings; only the DPI counts for a plain picture too.
    FigureSettings figure;
    ScanPlotColors colors = ScanPlotColors::defaults();

    // An empty text when the picture can be drawn as asked, else why not: a side below 1, a DPI
    // outside DecoratedPlot's range, or a decorated picture whose font size or line width is
    // outside its range or whose size is below DecoratedPlot::minimumSize.
    QString check() const;

    // Paints the picture and writes the whole file to device, which is open for writing; found,
    // when given, receives what the painting found. On failure (the check's, no memory for the
    // image, a painter that does not start, a write that fails) returns false with a message in
    // error that says what failed, without a file name. A vector file is written only once it is
    // complete, but a PNG goes out as it is encoded, so the device may then hold part of it:
    // write to a QSaveFile and cancel it on failure.
    bool write(QIODevice *device, FigureFormat::Id format, const ScanSet &low, const ScanSet &high, QString *error,
               PlotFindings *found = nullptr) const;

    // The whole file in memory; empty, with a message in error, on failure.
    QByteArray render(FigureFormat::Id format, const ScanSet &low, const ScanSet &high, QString *error) const;

    // Both for curves whose ratio is made of pairs of their own (PlotCurves).
    bool write(QIODevice *device, FigureFormat::Id format, const PlotCurves &curves, QString *error,
               PlotFindings *found = nullptr) const;
    QByteArray render(FigureFormat::Id format, const PlotCurves &curves, QString *error) const;

    // The picture as an image, the very pixels a PNG file of it holds. found, where given, is
    // what PlotFindings::of gives for the curves, worked out already; layout, where given,
    // receives a decorated picture's layout. A null image, with a message in error, on failure.
    QImage image(const PlotCurves &curves, QString *error, const PlotFindings *found = nullptr,
                 FigureLayout *layout = nullptr) const;

private:
    // The painting on a device of the picture's size, with what the curves' painting finds worked
    // out where found is null.
    PlotFindings paint(QPainter *painter, const PlotCurves &curves, const PlotFindings *found,
                       FigureLayout *layout) const;
    // The same with a painter of its own, which must start and end well: false when it does not.
    bool paintOn(QPaintDevice *device, const PlotCurves &curves, PlotFindings &painted,
                 const PlotFindings *found = nullptr, FigureLayout *layout = nullptr) const;
    bool writeImage(QIODevice *device, const FigureFormat &format, const PlotCurves &curves, QString *error,
                    PlotFindings *found) const;
    // The image the picture is painted on, painted; null, with a message in error, on failure.
    QImage paintedImage(const PlotCurves &curves, QString *error, PlotFindings &painted, const PlotFindings *found,
                        FigureLayout *layout) const;
    bool writeVector(QIODevice *device, const FigureFormat &format, const PlotCurves &curves, QString *error,
                     PlotFindings *found) const;
    // An SVG writer of the picture's size, resolution and title onto device.
    void setUp(QSvgGenerator &svg, QIODevice *device, const QString &title) const;
    // The SVG file painted in one writer onto buffer, or, decorated, in layers whose curves are
    // clipped to the plot (ClippedSvg) into bytes; false when a painter does not start or end.
    bool paintSvg(QBuffer &buffer, const QString &title, const PlotCurves &curves, PlotFindings &painted) const;
    bool paintClippedSvg(QByteArray &bytes, const QString &title, const PlotCurves &curves,
                         PlotFindings &painted) const;
};
