// The parts of FigureOptions that read and write an axis's range: text only. They live apart from
// the rest so that a program that checks its command line before it knows whether it paints
// (marlovex-ratio) takes them from the library without the painting code.

#include "plot/figure/FigureOptions.h"
#include "ratio/XWindow.h"

#include <cmath>

std::optional<FigureAxis::Limits> FigureOptions::parseLimits(const QString &text, QString *why)
{
    const std::optional<XWindow> range = XWindow::parse(text, why, QStringLiteral("values"));
    if (!range)
        return std::nullopt;
    if (range->from() == range->to()) {
        if (why)
            *why = QStringLiteral("\"%1\": the start is the end; an axis needs a range").arg(text);
        return std::nullopt;
    }
    return FigureAxis::Limits{range->from(), range->to()};
}

QString FigureOptions::limitsText(const FigureAxis::Limits &limits)
{
    if (!std::isfinite(limits.low) && !std::isfinite(limits.high))
        return QString();
    return XWindow(limits.low, limits.high).text();
}
