/*
 * Searches the pairs for the largest ratio in parallel parts, then merges them into one result.
 * Each part counts the pairs in the window and those the denominator bound drops, and keeps its
 * own candidate. The merge runs after all parts are done, and the winning pair is read again by
 * its position.
 */
#include "ratio/RatioMaximum.h"

#include "platform/WorkThreads.h"

#include <cmath>
#include <vector>

namespace {

// What one part of the pairs gives the search, by the one rule for the maximum.
struct PartSearch
{
    PointIndex inWindow = 0;
    PointIndex leftOut = 0;
    bool numeric = false;
    PointIndex first = -1; // the first pair taken
    LargestRatio largest;
};

} // namespace

RatioMaximum RatioMaximum::of(const RatioPairs &pairs, const XWindow &window, std::optional<double> minDenominator)
{
    RatioMaximum found;
    found.minDenominator = minDenominator;
    // Without a bound this is 0, and no magnitude is below 0, so nothing is left out, not even a
    // high Y of 0.
    const double smallest = minDenominator.value_or(0.0);
    // Parts on threads, then taken in order: the strict test keeps the earliest of equal ratios
    // across parts as within one.
    constexpr qint64 leastPerThread = qint64(1) << 15;
    std::vector<PartSearch> parts(size_t(std::max(WorkThreads::partsOf(pairs.size(), leastPerThread), 1)));
    WorkThreads::forEachPart(pairs.size(), leastPerThread, [&](int part, qint64 begin, qint64 end) {
        // Each part asks for its own reader, because by X the walk changes as it is read.
        parts[size_t(part)] = pairs.read([&](auto pairAt) {
            PartSearch search;
            for (PointIndex k = PointIndex(begin); k < PointIndex(end); ++k) {
                const RatioPair pair = pairAt(k);
                if (!window.contains(pair.lowX))
                    continue;
                ++search.inWindow;
                if (pair.below(smallest)) {
                    ++search.leftOut;
                    continue;
                }
                const double r = pair.ratio();
                // Set even when the ratio is NaN, so a pair remains to report when no ratio wins.
                search.first = search.first < 0 ? k : search.first;
                search.numeric = search.numeric || !std::isnan(r);
                search.largest.take(k, r);
            }
            return search;
        });
    });
    LargestRatio largest;
    PointIndex first = -1;
    for (const PartSearch &part : parts) {
        found.inWindow += part.inWindow;
        found.leftOut += part.leftOut;
        found.numeric = found.numeric || part.numeric;
        first = first < 0 ? part.first : first;
        if (part.largest.at >= 0)
            largest.take(part.largest.at, part.largest.largest);
    }
    // With 5 pairs in the window and 5 left out nothing is found, and the position, pair and ratio
    // keep their defaults.
    found.found = found.inWindow > found.leftOut;
    if (found.found) {
        found.position = largest.position(first);
        found.pair = pairs.at(found.position);
        found.ratio = found.pair.ratio();
    }
    return found;
}
