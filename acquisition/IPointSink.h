#pragma once

#include "geometry/TPoint.h"

#include <cstdint>
#include <vector>

namespace varnolt {

/// Where a terrain sampler puts its points: the TIN builder in the program, a recording list
/// in tests. Points come in plane coordinates (UTM easting x and northing y, metres) with the
/// height z in metres; dupTest asks the receiver to drop a point equal to one it holds.
class IPointSink {
public:
    virtual ~IPointSink() = default;
    virtual void AddPoint(double x, double y, double z, bool dupTest) = 0;
    /// The zone's outline as the surface's border: its points in drawing order (plane metres,
    /// implicitly closed) with the source's height at each in fZ. Receivers that build no
    /// surface have no use for it; the default ignores it.
    virtual void SetZoneBoundary(const std::vector<TPoint3D>& ring) { static_cast<void>(ring); }
    /// About dMore points are on their way (an upper bound a sampler knows from its window):
    /// receivers that store them may make room at once instead of growing step by step.
    virtual void ExpectPoints(std::int64_t dMore) { static_cast<void>(dMore); }
};

} // namespace varnolt
