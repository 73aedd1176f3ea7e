#include "PixelMap.h"

#include "ChCoord.h"

#include <algorithm>
#include <cmath>

PixelMap::PixelMap(const ChCoord &coord, int w, int h)
    : coord(coord)
    , midX(w / 2)
    , midY(h / 2)
{
}

int PixelMap::truncated(double p)
{
    const double limit = pixelLimit;
    return static_cast<int>(std::clamp(p, -limit, limit));
}

PixelPoint PixelMap::at(double x, double y) const
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return {};
    const double px = coord.toPixelX(x);
    const double py = coord.toPixelY(y);
    return {true, std::isfinite(px) ? truncated(px) : midX, std::isfinite(py) ? truncated(py) : midY};
}
