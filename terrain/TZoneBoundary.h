#pragma once

#include "geometry/TPoint.h"

#include <functional>
#include <vector>

namespace varnolt {

/// The outline of a survey zone as the terrain model's boundary: the zone's vertices, the
/// points where its edges cross one another, and extra points on its edges (typically where an
/// edge crosses a row or column of the elevation grid, so the boundary's profile follows the
/// grid's own resolution). Plane metres throughout.
class TZoneBoundary {
public:
    /// Points closer than this (metres) along an edge are one point: a crossing that near a
    /// vertex, or near another crossing, is left out.
    static constexpr double kMinSpacing = 0.01;

    /// Adds to `at` the parameters t in (0, 1) at which the edge a → b is to be split
    /// (a + t·(b − a)), in any order.
    using TSplitFn = std::function<void(const TPoint2D& a, const TPoint2D& b, std::vector<double>& at)>;

    /// The closed outline `zone` (implicitly closed, vertices in drawing order, plane metres)
    /// with every edge split where it crosses another edge of the zone and where `split` asks
    /// (no split when empty). The result runs in the same order, starting at zone[0], without
    /// repeating it at the end. A crossing of two edges appears once on each of them with the
    /// very same coordinates. Consecutive equal vertices of the zone appear once. Empty when
    /// the zone has fewer than 3 vertices.
    static std::vector<TPoint2D> Densify(const std::vector<TPoint2D>& zone, const TSplitFn& split = {});
};

} // namespace varnolt
