/*
 * Splits a range at its colon, reads each half as a number or an open end, and makes a window only
 * when both can be read and are in order. Open ends are infinities, so comparing needs no special
 * case for them.
 */
#include "ratio/XWindow.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// An end of the window: empty is open (the given infinity), otherwise a number that is not NaN.
std::optional<double> windowEnd(const QString &part, double open)
{
    const QString trimmed = part.trimmed();
    if (trimmed.isEmpty())
        return open;
    bool number = false;
    const double value = trimmed.toDouble(&number);
    if (!number || std::isnan(value))
        return std::nullopt;
    return value;
}

QString endText(double value)
{
    return std::isinf(value) ? QString() : QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

// Both ends must be open, each in its own direction: a window from minus infinity to 5 still turns
// NaN away.
XWindow::XWindow(double from, double to)
    : low(from)
    , high(to)
    , unlimited(std::isinf(from) && from < 0 && std::isinf(to) && to > 0)
{
}

std::optional<XWindow> XWindow::parse(const QString &text, QString *error, const QString &of)
{
    const double infinity = std::numeric_limits<double>::infinity();
    const QStringList parts = text.split(QLatin1Char(':'));
    // Exactly one colon is needed: "5" gives one part and "1:2:3" three.
    if (parts.size() != 2) {
        if (error)
            *error = QStringLiteral("\"%1\" is no range of %2 A:B (either end may be left out)").arg(text, of);
        return std::nullopt;
    }
    const std::optional<double> from = windowEnd(parts.at(0), -infinity);
    const std::optional<double> to = windowEnd(parts.at(1), infinity);
    if (!from || !to) {
        if (error)
            *error = QStringLiteral("\"%1\": \"%2\" is not a number")
                         .arg(text, (from ? parts.at(1) : parts.at(0)).trimmed());
        return std::nullopt;
    }
    // Equal ends pass: "3:3" takes in X = 3 alone.
    if (*from > *to) {
        if (error)
            *error = QStringLiteral("\"%1\": the start is above the end").arg(text);
        return std::nullopt;
    }
    return XWindow(*from, *to);
}

QString XWindow::text() const
{
    return endText(low) + QLatin1Char(':') + endText(high);
}
