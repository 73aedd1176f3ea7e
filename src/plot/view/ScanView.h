#pragma once

#include "plot/ChCoord.h"
#include "plot/CursorReadout.h"
#include "plot/PlotMapping.h"
#include "plot/ScanPlot.h"
#include "plot/figure/FigureLayout.h"
#include "plot/figure/FigureOptions.h"
#include "plot/figure/PlotPicture.h"
#include "plot/figure/ZoomRange.h"
#include "ratio/Comparison.h"
#include "ratio/MinDenominator.h"
#include "scan/ScanSet.h"
#include "ui_ScanView.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QSize>

#include <optional>

class QPainter;
class ViewControls;

// The plot: both scans as polylines and, once both are loaded, their ratio scaled to the full
// height. Each painting reports the index of the largest ratio through maxP.
//
// What it paints and reports comes from the comparison of the scans (Comparison), the one its
// owner's labels and status bar read too; the view itself keeps only what paints: its modes, the
// zoom, the picture it last painted and what that left (the plot's rectangle, the mapping the
// readout inverts). Beyond the plain painting, each off until switched on (Modes): the decorated
// figure that Export writes, at the view's size, with zoom (of all axes, or of one) and a
// logarithmic ratio axis; the values under the mouse; the ratio of pairs by X; the maximum
// searched within the X range shown; and a smallest denominator, the last three asked of the
// comparison. The mouse, the wheel and what they report go through the view's controls
// (ViewControls).
class ScanView : public QFrame, private Ui::ScanView
{
    Q_OBJECT

public:
    // How the view shows the scans; a new view has every mode off and paints its plain picture.
    struct Modes
    {
        bool axes = false;          // the figure Export writes: axes, titles, legend, the maximum marked
        bool readout = false;       // the values under the mouse, through the controls' signals
        bool pairByX = false;       // the ratio of each low point and the high Y interpolated at its X
        bool searchVisible = false; // the maximum among the pairs whose low X is shown
        bool logRatio = false;      // with the axes, a logarithmic ratio axis
    };

    explicit ScanView(QWidget *parent = nullptr);
    ~ScanView() override;

    // Paints the plot on painter at the view's size and reports its ratio maximum through maxP:
    // the plain painting, by X where pairing by X is on and can be had.
    void drawScans(QPainter *painter);

    const Modes &modes() const { return shownModes; }
    // Switches modes, and repaints. Leaving the axes leaves the zoom too.
    void setModes(const Modes &modes);
    // Leaves the pairs whose high Y is below the bound out of the maximum and of the ratio curve,
    // as marlovex-ratio --min-denominator does; none, the default, leaves none out. Repaints.
    void setMinDenominator(const std::optional<MinDenominator> &bound);
    const std::optional<MinDenominator> &minDenominator() const { return shownBound; }

    // The comparison of the scans behind scanSets that the view paints from and asks of what its
    // modes want, owned by the caller; until one is given, the view compares scanSets itself.
    void setComparison(Comparison *comparison);
    const Comparison &comparison() const;
    // The figure the axes mode shows, as options of a picture at the default size: decorated,
    // its ranges the zoom's and its ratio axis logarithmic as the modes have them.
    FigureOptions figureOptions() const;
    // The picture of what the view compares that options ask for, the one Export writes: the
    // pairing and the maximum as the modes have them, in the view's colours, rendered in format;
    // empty, with the reason in error, on failure.
    QByteArray renderFigure(FigureFormat::Id format, const FigureOptions &options, QString *error);
    // The same picture as an image, the pixels its PNG holds; null, with the reason in error, on
    // failure.
    QImage figureImage(const FigureOptions &options, QString *error);

    // To be called before the scans grow: the view lets go of their points, so that growing
    // does not copy them (the comparison lets go of its own: Comparison::release).
    void scansChanging();

    // Zoom, in axes mode only. The rectangle and points are in the view's pixels. Each repaints
    // and returns whether it zoomed: nothing outside the axes, a rectangle smaller than
    // ZoomRange::smallestRect or a range narrower than ZoomRange::narrowest.
    bool zoomTo(const QRect &rect);
    bool zoomAround(const QPointF &at, double factor);
    // The axis whose ticks and labels lie at a point of the view, beside the plot of the axes
    // mode: X below it, the scans' Y left of it, the ratio right of it; none elsewhere.
    std::optional<ZoomRange::Axis> axisAt(const QPointF &at) const;
    // One axis alone zoomed, the others as they are: to the values between two places along it
    // (the view's x for X, its y for the others), or by factor about one.
    bool zoomAxisTo(ZoomRange::Axis axis, double from, double to);
    bool zoomAxisAround(ZoomRange::Axis axis, double at, double factor);
    // Back to the saved home range of the chart coordinates, the figure's own ranges, when zoomed.
    void zoomHome();
    bool zoomed() const { return !zoom.isHome(); }
    const ZoomRange &zoomRange() const { return zoom; }
    // The rectangle of the curves in the last painting, in the view's pixels: the whole view for
    // the plain painting, the figure's plot in axes mode; empty before a painting with a scan.
    QRect plotRect() const { return shownPlot; }
    // The figure's layout in the last painting, when that painted the axes; else null.
    const FigureLayout *figureLayout() const { return shownLayout ? &*shownLayout : nullptr; }

    // What the last painting shows at a point of the view: none outside its plot rectangle.
    std::optional<CursorReadout> readoutAt(const QPointF &pixel);

    // Where the mouse and the wheel reach the view, and what they report.
    ViewControls *controls() const { return viewControls; }

    // The owner's two scan sets (low energy, high energy); null until the owner sets it, and
    // then nothing but the background is painted.
    const ScanSet *scanSets = nullptr;
    ChCoord coord;
    QColor backColor;
    QColor foreColor;
    QColor ratioColor;
    QColor lowColor;
    QColor highColor;

signals:
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // On Qt 6 a scan may hold more points than int counts.
    void maxP(qint64 p, double x1, double x2);
#else
    void maxP(int p, double x1, double x2);
#endif

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The picture the last painting made, with what made it: painting the same scans at the same
    // size and in the same colours again gives the same pixels, so a repaint that only exposes
    // the view (the layout settling after the labels change, a window uncovered) copies it.
    struct KeptPicture
    {
        bool figure = false; // the axes mode's figure, not the plain painting
        unsigned revision = 0; // the comparison's
        unsigned shown = 0;  // what else went into a figure: the modes and the zoom
        QSize size;
        qreal ratio = 1.0; // the device pixels per pixel it was painted at
        QRgb colors[3] = {0, 0, 0};
        QImage image;
    };

    // The comparison painted from: the caller's, else the view's own over scanSets.
    Comparison &shown();
    // Asks the comparison for the ratio the modes want: pairing by X, and the maximum within the
    // X range the zoomed axes show.
    void askRatio();
    // Whether a picture painted apart and copied in has exactly the pixels of painting directly:
    // opaque pens, on a device of a whole number of device pixels per pixel (the picture is then
    // painted at the device's ratio and copied pixel for pixel).
    bool canKeepPicture(const QPainter *painter) const;
    void drawKeptPicture(QPainter *painter);
    // The figure in axes mode, kept the same way; false when there is none to paint (no scan, a
    // view too small for it, no memory for it), and the plain painting stands in.
    bool drawFigure(QPainter *painter);
    // What a plain painting leaves behind: the chart coordinates, the mapping the readout
    // inverts, and maxP.
    void finishPlain(int w, int h);
    // maxP with the comparison's maximum, when there is one.
    void reportMaximum(const Comparison &compared);
    // The figure the axes mode paints and Export writes, at a size.
    PlotPicture figure(QSize size, const Comparison &compared) const;
    // Shows range, where there is one.
    bool zoomInto(const std::optional<ZoomRange> &range);
    // Shows the zoom with one axis's range replaced, where there is one.
    bool zoomAxisInto(ZoomRange::Axis axis, const std::optional<FigureAxis::Limits> &limits);
    // A place along an axis, from the view's pixels to the plot's.
    double alongPlot(ZoomRange::Axis axis, double at) const;
    // Counts each change of what the figure shows besides the comparison and the size, and asks
    // the comparison for what the modes and the zoom want now.
    void shownChanged();
    ScanPlotColors colors() const { return {lowColor, highColor, ratioColor}; }

    Comparison *given = nullptr;
    Comparison own;
    KeptPicture kept;
    Modes shownModes;
    std::optional<MinDenominator> shownBound;
    ZoomRange zoom;
    unsigned shownRevision = 1;
    // From the last painting: the plot, the figure's layout in axes mode, and the scans' mapping
    // in the view's pixels.
    QRect shownPlot;
    std::optional<FigureLayout> shownLayout;
    std::optional<PlotMapping> shownScans;
    // The low scan's points for the readout's search, kept until they change.
    NearestX nearest;
    const void *nearestPoints = nullptr;
    PointIndex nearestCount = -1;
    ViewControls *viewControls = nullptr;
};
