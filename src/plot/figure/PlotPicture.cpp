#include "plot/figure/PlotPicture.h"

#include "platform/Failure.h"
#include "plot/figure/ClippedSvg.h"
#include "plot/figure/FigureFonts.h"
#include "plot/figure/FigureLayout.h"
#include "ratio/PlotCurves.h"
#include "ratio/PlotFindings.h"
#include "scan/ScanSet.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QtGlobal>

#include <cmath>
#include <new>

namespace {

constexpr double metresPerInch = 0.0254;

// The PDF writer writes a file's fonts in the order of a hash table of them, whose seed is drawn
// anew in every process: a figure in two fonts (a bold title, a Japanese name) came out in either
// order. While one of these lives the hash tables made take a fixed seed, so that the same
// figure is the same file in every run; the random seed comes back after it.
class FixedHashSeed
{
public:
    FixedHashSeed()
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
        QHashSeed::setDeterministicGlobalSeed();
#else
        qSetGlobalQHashSeed(0);
#endif
    }
    ~FixedHashSeed()
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 2, 0)
        QHashSeed::resetRandomGlobalSeed();
#else
        qSetGlobalQHashSeed(-1);
#endif
    }
    FixedHashSeed(const FixedHashSeed &) = delete;
    FixedHashSeed &operator=(const FixedHashSeed &) = delete;
};

// The SVG writer passes text through as it stands, but XML has no place for the C0 control
// characters other than tab, line feed and carriage return, nor for U+FFFE and U+FFFF: a column
// name or a title holding one would leave a file no reader opens. Each becomes U+FFFD in the
// UTF-8 the writer made, where a byte below 0x20 is always such a character itself.
QByteArray withXmlCharactersOnly(const QByteArray &utf8)
{
    static const QByteArray replacement("\xEF\xBF\xBD");
    // The length of the character at i that XML cannot hold, or 0.
    const auto outside = [&utf8](int i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x20)
            return byte == '\t' || byte == '\n' || byte == '\r' ? 0 : 1;
        return byte == 0xEF && i + 2 < utf8.size() && utf8[i + 1] == '\xBF'
                && (utf8[i + 2] == '\xBE' || utf8[i + 2] == '\xBF')
            ? 3
            : 0;
    };
    int i = 0;
    while (i < utf8.size() && outside(i) == 0)
        ++i;
    if (i == utf8.size())
        return utf8; // the usual case: shared, not copied
    QByteArray result = utf8.left(i);
    while (i < utf8.size()) {
        const int length = outside(i);
        if (length > 0) {
            result += replacement;
            i += length;
        } else {
            result += utf8[i++];
        }
    }
    return result;
}

// The SVG writer names a font by its first family alone. Named with all of the figure's families,
// the text is drawn by a viewer as it was laid out: the Japanese characters from IPAGothic too,
// not from whatever font the viewer would choose for them.
QByteArray withFigureFontFamilies(const QByteArray &svg)
{
    const QStringList families = FigureFonts::families();
    const auto attribute = [](const QString &value) {
        return QByteArrayLiteral("font-family=\"") + value.toUtf8() + '"';
    };
    return QByteArray(svg).replace(attribute(families.constFirst()), attribute(families.join(QLatin1String(", "))));
}

} // namespace

QString PlotPicture::noMemoryFor(QSize size)
{
    return QStringLiteral("no memory for a picture of %1 pixels").arg(sizeText(size));
}

QString PlotPicture::check() const
{
    if (size.width() < 1 || size.height() < 1)
        return QStringLiteral("a picture of %1 pixels has nothing to show").arg(sizeText(size));
    if (figure.dpi < FigureSettings::minimumDpi || figure.dpi > FigureSettings::maximumDpi)
        return QStringLiteral("%1 DPI is outside %2 to %3")
            .arg(figure.dpi)
            .arg(FigureSettings::minimumDpi)
            .arg(FigureSettings::maximumDpi);
    if (!decorate)
        return QString();
    if (!(figure.fontSize >= FigureSettings::minimumFontSize && figure.fontSize <= FigureSettings::maximumFontSize))
        return QStringLiteral("a font size of %1 points is outside %2 to %3")
            .arg(figure.fontSize)
            .arg(FigureSettings::minimumFontSize)
            .arg(FigureSettings::maximumFontSize);
    if (!(figure.lineWidth >= FigureSettings::minimumLineWidth && figure.lineWidth <= FigureSettings::maximumLineWidth))
        return QStringLiteral("a line width of %1 points is outside %2 to %3")
            .arg(figure.lineWidth)
            .arg(FigureSettings::minimumLineWidth)
            .arg(FigureSettings::maximumLineWidth);
    if (!DecoratedPlot(size, figure).fits())
        return QStringLiteral("%1 is too small for the decorated picture, which needs at least %2 at %3 DPI")
            .arg(sizeText(size), sizeText(DecoratedPlot::minimumSize(figure)))
            .arg(figure.dpi);
    return QString();
}

PlotFindings PlotPicture::paint(QPainter *painter, const PlotCurves &curves, const PlotFindings *found,
                                FigureLayout *layout) const
{
    if (decorate) {
        const DecoratedPlot plot(size, figure);
        if (!found && !layout)
            return plot.paint(painter, curves, colors);
        const PlotFindings painted =
            found ? *found : PlotFindings::of(curves);
        plot.paint(painter, curves, painted, colors, layout);
        return plot.fits() ? painted : PlotFindings();
    }
    // The window's painting, on the ranges of the finite values.
    ScanPlot plot(curves);
    plot.colors = colors;
    plot.colors.lineWidth = DecoratedPlot::lineWidth(figure.dpi);
    plot.found = found;
    plot.finiteRanges = true;
    return plot.paint(painter, size);
}

bool PlotPicture::paintOn(QPaintDevice *device, const PlotCurves &curves, PlotFindings &painted,
                          const PlotFindings *found, FigureLayout *layout) const
{
    QPainter painter;
    if (!painter.begin(device))
        return false;
    // An SVG states the painter's font with every group, text or not: the figure's from the
    // start, not the one a new painter takes from the machine.
    painter.setFont(FigureFonts::font(&painter, figure.dpi, figure.fontSize));
    painted = paint(&painter, curves, found, layout);
    return painter.end();
}

bool PlotPicture::write(QIODevice *device, FigureFormat::Id format, const ScanSet &low, const ScanSet &high,
                        QString *error, PlotFindings *found) const
{
    return write(device, format, PlotCurves(low, high), error, found);
}

QByteArray PlotPicture::render(FigureFormat::Id format, const ScanSet &low, const ScanSet &high, QString *error) const
{
    return render(format, PlotCurves(low, high), error);
}

bool PlotPicture::write(QIODevice *device, FigureFormat::Id format, const PlotCurves &curves, QString *error,
                        PlotFindings *found) const
{
    const QString refused = check();
    if (!refused.isEmpty())
        return fail(error, refused);
    // The toolkit reports memory it cannot get by throwing; a picture too large for the memory
    // left is a failure like any other, not the end of the program.
    try {
        const FigureFormat &written = FigureFormat::of(format);
        return written.writer == FigureFormat::Writer::Image ? writeImage(device, written, curves, error, found)
                                                             : writeVector(device, written, curves, error, found);
    } catch (const std::bad_alloc &) {
        return fail(error, noMemoryFor(size));
    }
}

QByteArray PlotPicture::render(FigureFormat::Id format, const PlotCurves &curves, QString *error) const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!write(&buffer, format, curves, error))
        return QByteArray();
    buffer.close();
    return bytes;
}

bool PlotPicture::writeImage(QIODevice *device, const FigureFormat &format, const PlotCurves &curves, QString *error,
                             PlotFindings *found) const
{
    PlotFindings painted;
    const QImage picture = paintedImage(curves, error, painted, nullptr, nullptr);
    if (picture.isNull())
        return false;
    QImageWriter writer(device, format.name.toLatin1());
    if (!writer.write(picture))
        return fail(error,
                    QStringLiteral("cannot write the %1 file: %2").arg(format.name.toUpper(), writer.errorString()));
    if (found)
        *found = painted;
    return true;
}

QImage PlotPicture::image(const PlotCurves &curves, QString *error, const PlotFindings *found,
                          FigureLayout *layout) const
{
    const QString refused = check();
    if (!refused.isEmpty()) {
        fail(error, refused);
        return QImage();
    }
    PlotFindings painted;
    try {
        return paintedImage(curves, error, painted, found, layout);
    } catch (const std::bad_alloc &) {
        fail(error, noMemoryFor(size));
        return QImage();
    }
}

QImage PlotPicture::paintedImage(const PlotCurves &curves, QString *error, PlotFindings &painted,
                                 const PlotFindings *found, FigureLayout *layout) const
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull()) {
        fail(error, noMemoryFor(size));
        return QImage();
    }
    // The PNG states the resolution, and text in points takes its size from it.
    const int dotsPerMetre = int(std::lround(figure.dpi / metresPerInch));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    if (!paintOn(&image, curves, painted, found, layout)) {
        fail(error, QStringLiteral("cannot paint a picture of %1 pixels").arg(sizeText(size)));
        return QImage();
    }
    return image;
}

void PlotPicture::setUp(QSvgGenerator &svg, QIODevice *device, const QString &title) const
{
    svg.setOutputDevice(device);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setResolution(figure.dpi);
    // The generator escapes the text it draws but writes the title element as it is given.
    svg.setTitle(title.toHtmlEscaped());
    svg.setDescription(QStringLiteral("Two scans and their ratio, drawn by Marlovex"));
}

bool PlotPicture::paintSvg(QBuffer &buffer, const QString &title, const PlotCurves &curves, PlotFindings &painted) const
{
    QSvgGenerator svg;
    setUp(svg, &buffer, title);
    return paintOn(&svg, curves, painted);
}

bool PlotPicture::paintClippedSvg(QByteArray &bytes, const QString &title, const PlotCurves &curves,
                                  PlotFindings &painted) const
{
    // The background, the curves and the rest in three documents, joined with the curves clipped
    // to the plot.
    QByteArray layers[3];
    QBuffer buffers[3];
    QSvgGenerator svgs[3];
    QPainter painters[3];
    for (int i = 0; i < 3; ++i) {
        buffers[i].setBuffer(&layers[i]);
        buffers[i].open(QIODevice::WriteOnly);
        setUp(svgs[i], &buffers[i], title);
        if (!painters[i].begin(&svgs[i]))
            return false;
        // An SVG states the painter's font with every group, text or not: the figure's from the
        // start, not the one a new painter takes from the machine.
        painters[i].setFont(FigureFonts::font(&painters[i], figure.dpi, figure.fontSize));
    }
    const DecoratedPlot plot(size, figure);
    const PlotFindings found = PlotFindings::of(curves);
    FigureLayout layout;
    plot.paint(DecoratedPlot::Layers{&painters[0], &painters[1], &painters[2]}, curves, found, colors, &layout);
    bool ended = true;
    for (QPainter &painter : painters)
        ended = painter.end() && ended;
    if (!ended)
        return false;
    painted = plot.fits() ? found : PlotFindings();
    bytes = plot.fits() ? ClippedSvg::joined(layers[0], layers[1], layout.plot, layers[2]) : layers[0];
    return !bytes.isEmpty();
}

bool PlotPicture::writeVector(QIODevice *device, const FigureFormat &format, const PlotCurves &curves, QString *error,
                              PlotFindings *found) const
{
    // Drawn into memory, so that only a whole file reaches the device: the writers themselves
    // do not report a device that fails.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QString title = figure.title.isEmpty() ? QStringLiteral("Marlovex plot") : figure.title;
    const QString cannot = QStringLiteral("cannot draw the %1 file").arg(format.name.toUpper());
    PlotFindings painted;
    if (format.writer == FigureFormat::Writer::Svg) {
        const bool drawn =
            decorate ? paintClippedSvg(bytes, title, curves, painted) : paintSvg(buffer, title, curves, painted);
        if (!drawn)
            return fail(error, cannot);
        buffer.close();
        bytes = withFigureFontFamilies(withXmlCharactersOnly(bytes));
    } else {
        const FixedHashSeed fixedFontOrder;
        QPdfWriter pdf(&buffer);
        pdf.setResolution(figure.dpi);
        pdf.setCreator(QStringLiteral("Marlovex"));
        pdf.setTitle(title);
        const QPageSize page(QSizeF(size) / figure.dpi, QPageSize::Inch, QString(), QPageSize::ExactMatch);
        if (!pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF()))
            || !paintOn(&pdf, curves, painted))
            return fail(error, cannot);
    }
    buffer.close();
    if (device->write(bytes) != bytes.size())
        return fail(error, QStringLiteral("cannot write the %1 file: %2").arg(format.name.toUpper(), device->errorString()));
    if (found)
        *found = painted;
    return true;
}
