#pragma once

#include "ScanPlot.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class ChCoord;
class QPainter;
struct ScanSet;

// The plot for a report or a file: the curves exactly as the view paints them, drawn into a
// rectangle framed by numbered ticks along the bottom (X) and left (the scans' Y) edges, with a
// legend above it that has one box per curve, filled in that curve's colour. The ratio's entry
// states the ratio's range, since the ratio is scaled to the full height on its own.
class DecoratedPlot
{
public:
    // The legend's texts, for the low scan, the high scan and the ratio.
    struct Legend
    {
        QString low = QStringLiteral("low energy");
        QString high = QStringLiteral("high energy");
        QString ratio = QStringLiteral("ratio low / high");
    };

    DecoratedPlot(QSize size, const Legend &legend);

    // Where the curves go: what the legend, the tick labels and the frame leave free.
    QRect plotRect() const;
    // Whether the size leaves the curves and the legend room enough; paint needs it.
    bool fits() const;
    static QSize minimumSize();

    // Paints the whole size: background, curves (by paintScanPlot into plotRect()), frame,
    // ticks and legend. Returns what the painting of the curves found; nothing when the memory
    // for the curves' image ran out, and then the picture holds no curves.
    std::optional<PlotFindings> paint(QPainter *painter, const ScanSet &low, const ScanSet &high,
                                      const ScanPlotColors &colors) const;

    static constexpr int leftMargin = 64;   // Y tick labels and marks
    static constexpr int rightMargin = 28;  // room for half of the last X tick label
    static constexpr int topMargin = 28;    // the legend row
    static constexpr int bottomMargin = 26; // X tick marks and labels
    static constexpr int legendBaseline = 24;

private:
    // The aids object carries the drawing aids and the list of labels drawn so far, so that
    // crowded tick labels are left out instead of overlapping. That list only grows, so each
    // painting brings a fresh one.
    void drawXTicks(QPainter *painter, ChCoord &aids, double low, double high) const;
    void drawYTicks(QPainter *painter, ChCoord &aids, double low, double high) const;
    void drawLegend(QPainter *painter, ChCoord &aids, const ScanPlotColors &colors,
                    const QString &ratioText) const;

    QSize size;
    Legend legend;
};
