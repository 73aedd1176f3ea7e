#pragma once

#include "plot/figure/FigureAxis.h"

// A logarithmic axis of a decorated figure, for ratios that span decades: a FigureAxis over the
// common logarithms of the values (FigureAxis::logarithmic), so that the figure's mapping, tick
// marks and labels serve it unchanged, the labels reading the values themselves.
//
// The range: the data's or the limits', as on a linear axis; an open end moves out to the next
// labelled tick where that adds less than 5% of the span. An end at or below 0 has no logarithm
// and counts as open.
//
// The ticks: over less than a decade, the linear ticks of the values (1, 2 or 5 times a power of
// ten), as dense as their labels keep the room's pitch and gap at their places; over more, the
// powers of ten, with 2 and 5 times them labelled too where the labels keep to the room, else
// every second, fifth or tenth power labelled (marks at 2 to 9 times each power where they stand
// apart).
namespace LogAxis {

// The axis over positive data from dataLow to dataHigh; limits are values, not logarithms. An
// axis without positive data and without both limits keeps the data's logarithms as its ends
// (NaN for none) and has no ticks.
FigureAxis of(double dataLow, double dataHigh, const FigureAxis::Limits &limits, const FigureAxis::Room &room);

} // namespace LogAxis
