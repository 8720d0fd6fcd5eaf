#pragma once

#include "geometry/TPoint.h"

#include <cstddef>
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
    /// n points at once (x[i], y[i], z[i]), none asking for the duplicate test: a grid row.
    /// The default hands them to AddPoint one by one.
    virtual void AddPoints(const double* x, const double* y, const double* z, std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i) AddPoint(x[i], y[i], z[i], false);
    }
    /// The zone's outline as the surface's border: its points in drawing order (plane metres,
    /// implicitly closed) with the source's height at each in fZ. Receivers that build no
    /// surface have no use for it; the default ignores it.
    virtual void SetZoneBoundary(const std::vector<TPoint3D>& ring) { static_cast<void>(ring); }
    /// About dMore points are on their way (an upper bound a sampler knows from its window):
    /// receivers that store them may make room at once instead of growing step by step.
    virtual void ExpectPoints(std::int64_t dMore) { static_cast<void>(dMore); }
};

} // namespace varnolt
