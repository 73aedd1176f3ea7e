// Fuzz target: painting of both scans and their ratio.
//
// The bytes choose the size of the plot (0 to 64 pixels each way, painted into an image of at
// least 1 x 1), which scans are loaded, how the points split between them, and the points
// themselves as reals, so NaN, infinities, denormals, +-1e308 and runs of equal values are all
// common. Nothing may crash or trip a sanitizer; a reported maximum must name a point that both
// scans have; and the fast drawing must give the very pixels of one drawLine per segment.

#include "FuzzApplication.h"
#include "FuzzInput.h"
#include "plot/ScanPlot.h"
#include "scan/ScanSet.h"
#include "support/ImageDifference.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int largestSide = 64;
constexpr int mostPoints = 4096;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startGuiApplication("fuzz_paint");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzInput in(data, size);
    const int w = in.integer(0, largestSide);
    const int h = in.integer(0, largestSide);
    const uint8_t which = in.byte();
    const uint8_t split = in.byte();

    QVector<QPointF> points;
    while (!in.atEnd() && points.size() < mostPoints) {
        const double x = in.real();
        const double y = in.real();
        points.append(QPointF(x, y));
    }
    ScanSet low;
    ScanSet high;
    low.loaded = which & 1;
    high.loaded = which & 2;
    const int lowCount = int(points.size() * split / 255);
    low.points = points.mid(0, lowCount);
    high.points = points.mid(lowCount);

    const ScanPlotColors colors{Qt::black, Qt::blue, Qt::red};
    const LineDrawing drawings[2] = {LineDrawing::Merged, LineDrawing::PerSegment};
    QImage images[2];
    PlotFindings found;
    for (int i = 0; i < 2; ++i) {
        images[i] = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
        images[i].fill(Qt::green);
        QPainter painter(&images[i]);
        ScanPlot plot(low, high);
        plot.colors = colors;
        plot.drawing = drawings[i];
        found = plot.paint(&painter, QSize(w, h));
    }

    if (found.hasMax && !(found.best >= 0 && found.best < std::min(low.points.size(), high.points.size())))
        fail("the maximum names a point that a scan does not have");
    const QString diff = firstDifference(images[0], images[1]);
    if (!diff.isEmpty()) {
        std::fprintf(stderr, "%d x %d: %s against one drawLine per segment\n", w, h, qPrintable(diff));
        fail("the fast drawing differs from one drawLine per segment");
    }
    return 0;
}
