#pragma once

#include <QString>

#include <limits>
#include <optional>

// A window of X values, [from, to] with both ends included, either of which may be open: the part
// of a scan where the largest ratio is searched for. The default window has no limits and takes
// in every X, also one that is no number; a window with a limit takes in only numbers within it.
class XWindow
{
public:
    XWindow() = default;
    // An infinite end is an open one.
    XWindow(double from, double to);

    // Reads "A:B", where either number may be left out ("A:", ":B", ":"); A must not be above B,
    // and neither may be NaN. Numbers are read as the toolkit reads them ("." is the decimal
    // point). Without a value, error (where given) says what is wrong with the text, calling the
    // numbers what `of` says they are.
    static std::optional<XWindow> parse(const QString &text, QString *error = nullptr,
                                        const QString &of = QStringLiteral("X values"));

    bool contains(double x) const { return unlimited || (x >= low && x <= high); }
    bool isUnlimited() const { return unlimited; }
    double from() const { return low; }
    double to() const { return high; }
    // "A:B" as parse reads it, an open end left empty, numbers written to round-trip.
    QString text() const;

private:
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool unlimited = true;
};
