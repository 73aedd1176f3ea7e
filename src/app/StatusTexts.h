#pragma once

#include <QCoreApplication>
#include <QString>

class Comparison;
class PanelStatus;
struct CursorReadout;
struct RatioMaximum;

// What the status bar shows of a panel's status: a short line, the whole of it for the tooltip
// (one sentence per line), and how serious it is, which chooses the icon.
struct StatusText
{
    enum class Level { None, Doubt, Failure };

    QString brief;
    QString full;
    Level level = Level::None;
};

// Words the panel's facts in the window's language: how the last load failed (every failure of
// loads asked for together), then each doubt about the maximum on show, with the numbers the
// command line gives for it, what a reload read again and why a file is no longer followed.
// Nothing when the last load went well, there is no doubt and nothing else happened.
class StatusTexts
{
    Q_DECLARE_TR_FUNCTIONS(StatusTexts)

public:
    static StatusText of(const PanelStatus &status);
    // The values under the mouse: X and Y there, and the nearest low-energy point's index with
    // both scans' Y and the ratio where it has a pair ("low / high = ratio").
    static QString readout(const CursorReadout &readout);
    // The pairing in force where pairing by X was asked for (by index, and why, where it cannot
    // be had), the X range searched for the maximum where a range was asked for, and how many
    // pairs a smallest denominator leaves out; nothing else, and nothing before both scans are
    // loaded.
    static StatusText shownRatio(const Comparison &comparison);
    // The maximum on show with its ratio ("ratio 67.70 at point 118"), and every number of it.
    static StatusText maximum(const RatioMaximum &maximum);
    // A ratio as the status bar shows it: four significant digits, trailing zeros kept.
    static QString fourDigits(double value);
    // The sources of the scans where they are more than the Load buttons' files and the choosers'
    // numbers: the files followed as they grow, and the columns given by name or expression.
    static StatusText scanSources(const PanelStatus &status);
};
