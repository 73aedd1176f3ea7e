#pragma once

#include "ratio/PlotFindings.h"

struct ScanSet;

// What the last painting found, kept for the next one as long as the scans are the same: a
// repaint on a resize or an exposure then skips the pass over every point for the ranges and the
// ratio. Scans only ever grow at their end, so a scan is the same while its loaded flag, its
// point count and the place of its points are; any load that opens a file changes one of them.
class FindingsCache
{
public:
    const PlotFindings &of(const ScanSet &low, const ScanSet &high);

    // Counts the times the findings were worked out afresh: equal revisions, equal scans.
    unsigned revision() const { return revisions; }

private:
    struct Key
    {
        bool loaded[2] = {false, false};
        PointIndex count[2] = {-1, -1};
        const void *points[2] = {nullptr, nullptr};

        bool operator==(const Key &other) const;
    };
    static Key keyOf(const ScanSet &low, const ScanSet &high);

    Key key;
    PlotFindings findings;
    unsigned revisions = 0;
};
