#pragma once

#include "plot/AxisTicks.h"

#include <QString>
#include <QVector>

#include <cmath>
#include <functional>
#include <limits>

// One axis of a decorated figure: the value range it shows and its ticks, chosen for the axis's
// length in pixels and the size of its labels.
//
// The range: the data's, or the limits the figure asks for; an open end is the data's, moved out
// to the next labelled tick (else the next tick) where that adds less than 5% of the span. A span
// of no width is opened around its value, so that its ticks and its curve have a scale.
//
// The ticks: the steps the one ticker (AxisTicks) gives, finest first; at each step every tick
// labelled, then (for a step of 1 times a power of ten) every second one, so that the labels
// step by 1, 2 or 5 times a power of ten. The first choice whose labels keep the least pitch
// between their centres and the least air between their edges wins; where none does, the
// coarsest step, which a painter still thins out where labels would overlap.
//
// The labels: in full, or in the Auto format with the factor the ticker chooses (AxisTicks), which
// the axis states once (ticks.factor), where a label in full would be too long to read at a glance
// or where fewer than leastLabels would fit and the factor lets more of them fit.
struct FigureAxis
{
    // The fewest labels that let a reader take a scale from an axis.
    static constexpr int leastLabels = 4;

    // The range an axis shows; an infinite end is open.
    struct Limits
    {
        double low = -std::numeric_limits<double>::infinity();
        double high = std::numeric_limits<double>::infinity();
    };

    // The room for the labels along the axis.
    struct Room
    {
        double length = 0.0;   // pixels from the range's low end to its high end
        double pitch = 0.0;    // the least distance between the centres of two labels
        double gap = 0.0;      // the least air between two labels
        // A label's size along the axis, in pixels.
        std::function<double(const QString &)> extent;
    };

    // A labelled tick.
    struct Label
    {
        double value = 0.0;
        double position = 0.0; // pixels from the low end
        QString text;          // with U+2212 for the minus sign
        double extent = 0.0;
    };

    double low = 0.0;
    double high = 0.0;
    // Every tick mark, with the factor its labels carry; labels holds the labelled ones, every
    // labelEvery-th mark.
    AxisTicks ticks;
    int labelEvery = 1;
    QVector<Label> labels;
    // A logarithmic axis (LogAxis) is a linear one over the values' common logarithms: its ends,
    // its ticks and its labels' values are logarithms, and its labels' texts the values.
    bool logarithmic = false;

    // Where a value goes on the axis's own scale: the value, or on a logarithmic axis its
    // logarithm, NaN for a value at or below 0, which has no place there.
    double placeOf(double value) const
    {
        if (!logarithmic)
            return value;
        return value > 0.0 ? std::log10(value) : std::numeric_limits<double>::quiet_NaN();
    }
    // The value at a place of the axis's scale.
    double valueAt(double place) const { return logarithmic ? std::pow(10.0, place) : place; }

    // The axis over data from dataLow to dataHigh. An axis without data (its ends not finite, or
    // dataLow above dataHigh, and no limits to stand in) keeps the data's ends and has no ticks.
    static FigureAxis of(double dataLow, double dataHigh, const Limits &limits, const Room &room,
                         AxisTicks::Format format = AxisTicks::Format::Plain);

    // Whether the range can be drawn on: both ends finite and low below high.
    bool hasScale() const;
    // The position of a value, in pixels from the low end along an axis length pixels long.
    double positionOf(double value, double length) const;

    // A number as the figure writes it: with U+2212, the minus sign, for "-".
    static QString minusSigned(QString text);
};
