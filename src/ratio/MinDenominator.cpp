/*
 * Reads a smallest denominator from text and words the refusal.
 */
#include "ratio/MinDenominator.h"

#include <cmath>

std::optional<MinDenominator> MinDenominator::parse(const QString &text)
{
    // "5%" gives value 5, not 0.05, with percent set.
    const bool percent = text.endsWith(QLatin1Char('%'));
    bool number = false;
    const double value = (percent ? text.chopped(1) : text).toDouble(&number);
    if (!number || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return MinDenominator{value, percent, text};
}

QString MinDenominator::refusal(const QString &text)
{
    return QStringLiteral("\"%1\" is neither a number from 0 up nor a percentage P% of the high-energy scan's Y range")
        .arg(text);
}
