#include "plot/FindingsCache.h"

#include "platform/VectorState.h"
#include "scan/ScanSet.h"

bool FindingsCache::Key::operator==(const Key &other) const
{
    for (int i = 0; i < 2; ++i) {
        if (loaded[i] != other.loaded[i] || count[i] != other.count[i] || points[i] != other.points[i])
            return false;
    }
    return true;
}

FindingsCache::Key FindingsCache::keyOf(const ScanSet &low, const ScanSet &high)
{
    Key k;
    const ScanSet *sets[2] = {&low, &high};
    for (int i = 0; i < 2; ++i) {
        k.loaded[i] = sets[i]->loaded;
        k.count[i] = sets[i]->points.size();
        k.points[i] = sets[i]->points.constData();
    }
    return k;
}

const PlotFindings &FindingsCache::of(const ScanSet &low, const ScanSet &high)
{
    const Key now = keyOf(low, high);
    if (!(now == key)) {
        // The painter's earlier raster calls may have left the vector registers in the state
        // that slows the pass over the points.
        clearUpperVectorState();
        findings = PlotFindings::of(low, high);
        key = now;
        ++revisions;
    }
    return findings;
}
