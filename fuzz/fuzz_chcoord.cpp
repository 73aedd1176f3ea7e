// Fuzz target: the chart coordinates' arithmetic with arbitrary reals.
//
// The bytes set the pixel rectangle, value and home ranges, and pick operations with their
// arguments: every mapping, the step range, the placement of points on whole pixels, the tick
// step, and the fit rule and legend boxes (anchors anywhere in int) on a painter over a small
// image. Nothing may crash or trip a sanitizer (a real turned into an int out of range, or an
// int overflow, is one), placed points stay inside the pixel bound, and the tick step either
// refuses or gives a finite positive step and a finite first tick.

#include "FuzzApplication.h"
#include "FuzzInput.h"
#include "plot/ChCoord.h"
#include "plot/PixelMap.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char *what, double a, double b)
{
    std::fprintf(stderr, "%s: %.17g %.17g\n", what, a, b);
    std::abort();
}

// Results are summed into a volatile so that no call is optimised away.
volatile double sink = 0.0;

void checkPlaced(const PixelPoint &p)
{
    if (p.drawable && (std::abs(p.x) > PixelMap::pixelLimit || std::abs(p.y) > PixelMap::pixelLimit))
        fail("point placed beyond the pixel bound", p.x, p.y);
}

void checkTickStep(const ChCoord &coord, FuzzInput &in)
{
    const double count = in.real();
    const double a = in.real();
    const double b = in.real();
    double first = 0.0;
    double step = 0.0;
    coord.tickStep(count, a, b, first, step);
    if (std::isnan(first) && std::isnan(step))
        return; // refused
    if (!(std::isfinite(step) && step > 0.0) || !std::isfinite(first))
        fail("tick step neither refused nor usable", first, step);
}

// Alignment and text flags a caller might pass, word wrap included.
int textFlags(uint8_t b)
{
    static const int flags[] = {
        Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignRight | Qt::AlignBottom,
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Qt::AlignHCenter | Qt::TextSingleLine, 0};
    return flags[b % (sizeof flags / sizeof flags[0])];
}

QString text(FuzzInput &in)
{
    const int length = in.byte() % 24;
    QByteArray bytes;
    for (int i = 0; i < length; ++i)
        bytes += char(in.byte());
    return QString::fromUtf8(bytes);
}

void fitRule(const ChCoord &coord, FuzzInput &in)
{
    static QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(1.0 + in.byte() % 40);
    painter.setFont(font);
    QRectF rect(in.real(), in.real(), in.real(), in.real());
    const int flags = textFlags(in.byte());
    const QString label = text(in);
    switch (in.byte() % 5) {
    case 0:
        sink = sink + coord.fittedPointSize(&painter, rect, font, flags, label);
        break;
    case 1:
        sink = sink + coord.fittedTextRect(&painter, rect, font, flags, in.byte() % 3, label).width();
        break;
    case 2:
        sink = sink + coord.drawFittedText(&painter, rect, font, flags, in.byte() % 3, label).width();
        break;
    case 3: {
        const int x = in.anyInt();
        const int width = in.anyInt();
        coord.drawLegendBox(&painter, in.byte() % 2, label, x, width, in.anyInt());
        break;
    }
    default: {
        QStringList labels;
        for (int n = in.byte() % 4; n > 0; --n)
            labels << text(in);
        const double dx = in.real();
        const double dy = in.real();
        coord.drawLabelRow(&painter, rect, dx, dy, font, flags, labels);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startGuiApplication("fuzz_chcoord");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    ChCoord coord;
    coord.setPixelRect(in.real(), in.real(), in.real(), in.real());
    coord.setValueRange(in.real(), in.real(), in.real(), in.real());
    coord.setHomeRange(in.real(), in.real(), in.real(), in.real());
    const PixelMap map(coord.xMap(), coord.yMap(), in.integer(-1, 4096), in.integer(-1, 4096));

    for (int op = 0; op < 64 && !in.atEnd(); ++op) {
        switch (in.byte() % 12) {
        case 0:
            sink = sink + coord.toPixelX(in.real()) + coord.toPixelY(in.real()) + coord.toPixelWidth(in.real())
                + coord.toPixelHeight(in.real());
            break;
        case 1: {
            const double v = in.real();
            const double low = in.real();
            sink = sink + coord.toPixelYScaled(v, low, in.real());
            break;
        }
        case 2:
            sink = sink + coord.toValueX(in.real()) + coord.toValueY(in.real()) + coord.toValueOffsetX(in.real())
                + coord.toValueOffsetY(in.real()) + coord.toValueWidth(in.real())
                + coord.toValueHeight(in.real());
            break;
        case 3:
            sink = sink + coord.toValueXBounded(in.real()) + coord.toValueYBounded(in.real());
            break;
        case 4: {
            double low = 0.0;
            double high = 0.0;
            double step = 0.0;
            const int n = in.integer(-3, 12);
            if (in.byte() % 2)
                coord.yStepRange(&low, &high, &step, n);
            else
                coord.stepRange(&low, &high, &step, n);
            sink = sink + low + high + step;
            break;
        }
        case 5: {
            const double x = in.real();
            checkPlaced(map.at(x, in.real()));
            break;
        }
        case 6:
            checkTickStep(coord, in);
            break;
        case 7: {
            const double x0 = in.real();
            coord.setXRange(x0, in.real());
            const double y0 = in.real();
            coord.setYRange(y0, in.real());
            break;
        }
        case 8: {
            const double x0 = in.real();
            coord.setHomeXRange(x0, in.real());
            const double y0 = in.real();
            coord.setHomeYRange(y0, in.real());
            break;
        }
        case 9: {
            const uint8_t which = in.byte() % 3;
            if (which == 0)
                coord.restoreHome();
            else if (which == 1)
                coord.restoreHomeX();
            else
                coord.restoreHomeY();
            break;
        }
        case 10: {
            const double p = in.real();
            if (std::isfinite(p)) // its one precondition
                sink = sink + PixelMap::truncated(p);
            break;
        }
        default:
            fitRule(coord, in);
            break;
        }
    }
    return 0;
}
