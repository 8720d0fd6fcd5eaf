#pragma once

#include "geometry/TPoint.h"

#include <cstdint>
#include <vector>

namespace varnolt {

class TMeshBuilder;

/// One sample of a terrain profile: where the drawn line enters or leaves a triangle of the
/// model (or one of the line's own vertices), with its elevation on that triangle's plane.
struct TProfilePoint {
    double fChainage = 0.0; ///< plan distance from the line's start, metres
    double fX = 0.0;        ///< plane metres
    double fY = 0.0;
    double fZ = 0.0; ///< metres
    /// True on the first sample after a stretch of the line where the model has no triangle
    /// (and on no sample of a line the model covers whole).
    bool bAfterGap = false;
};

/// Figures of a profile. Lengths in metres, grades as rise over run (0.1 is 10 %).
struct TProfileSummary {
    double fLength2D = 0.0;  ///< plan length of the whole drawn line
    double fCovered2D = 0.0; ///< plan length of the stretches the model covers
    double fLength3D = 0.0;  ///< slope length along the surface over the covered stretches
    double fZMin = 0.0;      ///< 0 when no stretch is covered
    double fZMax = 0.0;
    double fAscent = 0.0;        ///< sum of the rises walking from start to end
    double fDescent = 0.0;       ///< sum of the drops (positive)
    double fSteepestGrade = 0.0; ///< largest |rise| / run, pieces joined into runs of 0.5 m or more; signed walking forward
    bool bHasGap = false;        ///< part of the line lies outside the model
};

/// An exact profile of the model along an open polyline of plane points: the surface is linear
/// on every triangle, so sampling it where the line crosses a triangle edge (plus the line's
/// own vertices) gives the whole profile without loss. Pieces of the line outside the model are
/// gaps: no sample lies in them, and the sample that resumes after one carries bAfterGap.
///
/// Each segment is clipped against every triangle whose bounding box it meets (a pass over the
/// triangles per segment); the crossing with a mesh edge is computed from that edge's vertices
/// in one fixed order, so two triangles sharing the edge agree on it to the last bit.
class TProfile {
public:
    /// Samples `mesh` along `line` (at least two points, plane metres). A line of fewer than
    /// two points or a model without triangles gives no samples.
    static std::vector<TProfilePoint> Sample(const TMeshBuilder& mesh, const std::vector<TPoint2D>& line);

    /// Lengths, height range, ascent and descent and the steepest grade of a sampled profile;
    /// lineLength2D is the drawn line's plan length (the covered part may be shorter).
    static TProfileSummary Summarise(const std::vector<TProfilePoint>& samples, double lineLength2D);

    /// Plan length of an open polyline.
    static double PlanLength(const std::vector<TPoint2D>& line);
};

} // namespace varnolt
