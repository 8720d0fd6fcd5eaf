#pragma once

#include "geometry/TPoint.h"

#include <string>
#include <vector>

namespace varnolt {

/// What is wrong with the outline of a zone.
struct TZoneShapeCheck {
    /// The vertices enclose no area: fewer than three distinct ones, or all on one line.
    bool bZeroArea = false;
    /// Two edges meet where they should not: edges apart cross, touch or overlap, or an edge
    /// folds back along the one before it. Edge i starts at vertex i (counted from 1, as the
    /// caller gave them) and runs to the next distinct vertex.
    bool bSelfIntersecting = false;
    int dEdgeA = 0;
    int dEdgeB = 0;
    TPoint2D ptMeet; ///< a point where the two edges meet, in the vertices' coordinates

    explicit operator bool() const { return !bZeroArea && !bSelfIntersecting; }
};

/// Checks the outline of a closed zone given by its vertices in drawing order. Geographic
/// vertices (fX = longitude, fY = latitude, degrees) are taken the short way round the
/// globe from the first vertex, so a zone across the 180th meridian is one small polygon.
/// Repeated consecutive vertices are ignored. The first meeting found is reported.
TZoneShapeCheck CheckZoneShape(const std::vector<TPoint2D>& vertices, bool bGeographic);

/// A sentence for the user about a failed check of geographic vertices, naming the edges and
/// where they meet (latitude, longitude); empty for a zone that passed.
std::string DescribeZoneShape(const TZoneShapeCheck& check);

} // namespace varnolt
