/*
 * Builds chart mappings from value ranges already worked out, over all values or the finite ones
 * alone, passing empty ranges on unchecked.
 */
#include "plot/PlotMapping.h"

#include "ratio/PlotFindings.h"

PlotMapping PlotMapping::scans(int w, int h, const ValueBounds &bounds)
{
    // Values follow the fields' declaration order; the casts are needed because braces reject
    // narrowing int to double.
    return {0.0, 0.0, double(w), double(h), bounds.minX, bounds.minY, bounds.maxX, bounds.maxY};
}

PlotMapping PlotMapping::ratio(int w, int h, const PlotFindings &found)
{
    const ValueBounds &bounds = found.scans;
    return {0.0, 0.0, double(w), double(h), bounds.minX, found.ratioMin, bounds.maxX, found.ratioMax};
}

PlotMapping PlotMapping::finiteScans(int w, int h, const PlotFindings &found)
{
    return scans(w, h, found.finiteScans);
}

PlotMapping PlotMapping::finiteRatio(int w, int h, const PlotFindings &found)
{
    const ValueBounds &bounds = found.finiteScans;
    // Taking X from finiteScans keeps this curve column for column with finiteScans() at equal
    // size.
    return {0.0, 0.0, double(w), double(h), bounds.minX, found.finiteRatioMin, bounds.maxX, found.finiteRatioMax};
}
