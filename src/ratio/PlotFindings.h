#pragma once

#include "ratio/ScanRatio.h"
#include "scan/PointIndex.h"

struct PlotCurves;
struct ScanSet;

// The range of a set of points, by strict tests from start values that any number replaces, so
// NaN never widens it. Empty (low above high) while no point has been taken in.
struct ValueBounds
{
    double minX = 1e300;
    double maxX = -1e300;
    double minY = 1e300;
    double maxY = -1e300;
};

// Everything a painting of two scans finds, computed in one place: the scans' range, which the
// scan curves are scaled to, and, once both scans are loaded, the ratio of their Y values index
// by index over the points both have, its range (the ratio curve's scale) and where it is
// largest. The window's labels, marlovex-ratio's output and the decorated picture all read it.
struct PlotFindings
{
    // Over the points of the loaded scans.
    ValueBounds scans;
    // Points paired when both scans are loaded: the smaller of both counts, so neither scan is
    // read past its end. 0 while either is not loaded.
    PointIndex pairs = 0;
    // Bounds over the ratios that are numbers; they keep their start values when none is (the
    // top's is LargestRatio's).
    double ratioMin = 1e300;
    double ratioMax = -1e300;
    // Whether there is a largest ratio to report: both scans loaded, with a pair of points.
    bool hasMax = false;
    // Index of the largest ratio by LargestRatio's rule: on ties the earliest, and a NaN ratio
    // never wins, so when no ratio is a number it is 0.
    PointIndex best = 0;
    // Each scan's X at best, and the ratio there (NaN when no ratio is a number).
    double lowX = 0.0;
    double highX = 0.0;
    double ratio = 0.0;

    // The same ranges over the finite values alone: the scans' over every finite X and every
    // finite Y, the ratio's over the finite ratios. Pictures are scaled to these, so that a value
    // at an infinity breaks its curve as a NaN does instead of taking the whole scale; the
    // window's plain painting keeps the ranges above. Equal to them where no value is infinite.
    ValueBounds finiteScans;
    double finiteRatioMin = 1e300;
    double finiteRatioMax = -1e300;

    static PlotFindings of(const ScanSet &low, const ScanSet &high);
    // The same for curves whose ratio is made of pairs of their own (by X, or some pairs only):
    // the range over the scans, the ratio over the curve's pairs, which count as loaded when the
    // scans are, and best the position along the curve.
    static PlotFindings of(const PlotCurves &curves);
};
