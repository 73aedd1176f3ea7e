#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// The ticks of one axis of a chart, worked out in one place: a rounded step, the tick values
// inside a span, and a label for each that tells it from its neighbours, written in full or with
// a factor the axis states once.
struct AxisTicks
{
    // How labels are written: Plain, each value in full; Auto, with the common factor that makes
    // them shortest where a label in full would take more than longestShortLabel characters.
    enum class Format { Plain, Auto };
    static constexpr int longestShortLabel = 5;

    // What every label of an axis leaves out: a label L stands for L x 10^decade + offset. The
    // offset serves a narrow span far from zero, whose labels would otherwise repeat its leading
    // digits; the power of ten, values much larger or smaller than one.
    struct Factor
    {
        int decade = 0;
        double offset = 0.0;

        bool isNone() const { return decade == 0 && offset == 0.0; }
        // As the axis states it: "×10⁵", "+8979", "×10⁻³ + 8979", with U+2212 for a minus.
        QString text() const;
        bool operator==(const Factor &other) const { return decade == other.decade && offset == other.offset; }
    };

    // A rounded distance between ticks, 1 or 5 times a power of ten, dividing a span into about
    // count intervals, and the first tick: a multiple of the step strictly above the lower end
    // (its index lo / step + 1 truncated toward zero, so below -1 step a multiple may be passed
    // over). The ends a and b may come in either order.
    //
    // Equal finite ends give first = the end and step = 1, whatever the count. Everything else that
    // has no answer gives NaN for both, so that no tick loop can run away: a count that is zero,
    // negative or not finite, ends that are not finite or whose difference (or its quotient by the
    // count) overflows or vanishes, a first-tick index outside the 32-bit range, or a first tick
    // beyond the largest real.
    struct Step
    {
        double first = 0.0;
        double step = 0.0;
    };
    static Step roundedStep(double count, double a, double b);

    // A bound on the ticks of one axis, whatever the span and the step.
    static constexpr int maxTicks = 1000;

    // The n-th multiple of a step, n an integer: for a step of an integer (up to 9) times a power
    // of ten, rounded once from the exact product, so that a multiple that is a short decimal is
    // that decimal (6 x 5e-10 is 3e-9, where the product in doubles is 3.0000000000000004e-9);
    // n x step for any other step.
    static double multiple(double n, double step);

    // The ticks of [low, high] along an axis length units long, where text is textHeight units
    // high: about one tick per perTick text heights, and at least one interval. The values are
    // every multiple of the rounded step inside the span, ends included, ascending, each worked
    // out on its own as multiple() gives it, never by adding steps up; the labels have as many
    // digits as the step needs, the same for every tick: fixed decimals for values of ordinary
    // size (0.5, 1.0, 1.5), else an exponent with enough significant digits to tell neighbours
    // apart (1.0005e+06). No ticks at all (step 0) where the span is empty, reversed, not finite
    // or too wide for a step.
    static AxisTicks of(double low, double high, double length, double textHeight, double perTick);
    // The same for a step that roundedStep gave for [low, high], whatever count it was asked for;
    // no ticks for a step that is not a positive finite number.
    static AxisTicks within(double low, double high, const Step &rounded);

    // The same ticks with their labels written for the format: Auto's choice is labelFactor().
    AxisTicks written(Format format) const;
    // The same ticks with every label written without factor: a label stands for the value
    // divided by 10^decade after the offset is taken off, with as many decimals as the step
    // needs there.
    AxisTicks withFactor(const Factor &factor) const;
    // The factor Auto writes these ticks with: none while every label in full is short enough,
    // else shortestFactor().
    Factor labelFactor() const;
    // A power of ten (the largest tick's decade, as scientific notation writes it) where that
    // makes the labels short; else whichever of that and an offset (a round value next to the
    // ticks on the side of zero, with the power of ten of what is left) gives the shorter labels;
    // none where neither is shorter than in full.
    Factor shortestFactor() const;
    // The length of the longest label, in characters.
    int longestLabel() const;

    double step = 0.0;
    QVector<double> values;
    QStringList labels; // with "-" for a minus; FigureAxis writes the figure's minus sign
    Factor factor;
};
