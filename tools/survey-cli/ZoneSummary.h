#pragma once

#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"

#include <iosfwd>
#include <vector>

namespace varnolt {

/// A geographic zone turned into the survey's plane zone: the first vertex fixes the UTM zone
/// and hemisphere, every vertex is projected into that zone.
struct TZoneSummary {
    TCoordinateTransformation transform;
    TMissionPerimeter zone;
    std::vector<TPoint2D> geographic; ///< the input vertices (fX = longitude, fY = latitude)
    TPoint2D centre;                  ///< vertex mean, UTM metres
    TPoint2D centreGeographic;        ///< the same point in degrees
    double fPerimeter = 0.0;          ///< metres
};

/// Projects the vertices (at most 511 are kept, as the zone polygon holds no more).
TZoneSummary SummariseZone(const std::vector<TPoint2D>& geographic);

/// Writes the summary for a person to read: zone and hemisphere, vertices, bounds, centre,
/// perimeter.
void PrintZoneSummary(std::ostream& out, const TZoneSummary& s);

} // namespace varnolt
