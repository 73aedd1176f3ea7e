#pragma once

#include <QString>

#include <optional>

// A smallest denominator as marlovex-ratio's --min-denominator and the window's View > Minimum
// denominator take it: a number from 0 up, or a percentage "P%" of the high-energy scan's Y range.
// Pairs whose high Y is below it in magnitude take no part in the maximum (RatioMaximum) and are
// left out of the pictures' ratio curves.
struct MinDenominator
{
    double value = 0.0;
    bool percent = false;
    QString text; // as given

    // The text read as the command line reads it; none for a text that is neither.
    static std::optional<MinDenominator> parse(const QString &text);
    // Why parse took no value for text, in one sentence without the option's name.
    static QString refusal(const QString &text);
};
