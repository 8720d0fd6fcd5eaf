#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace varnolt {

/// Heights between scattered samples: the samples' Delaunay triangulation read as a surface of
/// plane facets (linear interpolation in the triangle holding the query point). Outside the
/// samples' convex hull the nearest sample's height is answered. Plane metres and metres.
///
/// Triangles are found through a uniform grid of buckets over the samples' extent, about one
/// triangle per bucket, so a query costs a few triangle tests.
class TSurfaceInterpolator {
public:
    /// Samples (x[i], y[i]) with height z[i] (same sizes; non-finite positions are ignored).
    TSurfaceInterpolator(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& z);

    /// False, leaving z untouched, when there are no samples.
    bool HeightAt(double qx, double qy, double& z) const;

private:
    std::int64_t Cell(double v, double lo) const;

    std::vector<double> px, py, pz;
    std::vector<std::array<std::int32_t, 3>> tris;
    double xMin = 0.0, yMin = 0.0, cellSize = 1.0;
    std::int64_t nx = 0, ny = 0;
    std::vector<std::uint32_t> cellStart; ///< bucket b holds cellTris[cellStart[b] .. cellStart[b + 1])
    std::vector<std::int32_t> cellTris;
};

} // namespace varnolt
