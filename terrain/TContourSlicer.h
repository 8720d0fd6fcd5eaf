#pragma once

#include "terrain/TContourSegment.h"

#include <cstdint>
#include <vector>

namespace varnolt {

class TMeshBuilder;

/// Cuts a built mesh into contour segments level by level.
///
/// The levels of a step are L1 = (trunc(zMin/step) + 1)·step and then K − 1 more, each the
/// previous plus step, with K = trunc((zMax − zMin)/step) − 1 (no levels when K < 1).
///
/// A triangle is sliced only at the levels its elevation range can reach, and the triangles
/// are read in index order (which follows the x-sorted vertices), several levels per pass:
/// the cost is one pass over the triangles per batch of levels plus the number of segments,
/// not levels × triangles, and memory is read nearly in order.
///
/// Slicing one triangle (vertices P1, P2, P3 = vv0, vv1, vv2; "≈" is the 1e-5 m tolerance):
/// a flat triangle gives nothing; an edge on the level gives that edge; otherwise the edges
/// (P1,P2), (P2,P3), (P3,P1) each give their end on the level or the interpolated crossing,
/// and the first two distinct identities form the segment. Two kinds of degenerate segment are
/// left out: a zero-length one (the triangle touches the level at one vertex only), and the
/// second copy of an on-level mesh edge reported by both sloped triangles that share it (the
/// copy of the lower-numbered triangle stays).
class TContourSlicer {
public:
    /// The levels for a step, as above (empty when step ≤ 0 or K < 1).
    static std::vector<double> ComputeLevels(double zMin, double zMax, double clStep);

    /// Prepares slicing of mesh at the given ascending levels (one pass over the triangles to
    /// count what each level can receive). The mesh must outlive this object and stay unchanged.
    TContourSlicer(const TMeshBuilder& mesh, std::vector<double> levels);

    std::size_t GetLevelCount() const { return levels.size(); }
    double GetLevel(std::size_t k) const { return levels[k]; }
    /// How many triangles reach level k: an upper bound of its segment count.
    std::size_t GetReachCount(std::size_t k) const { return reachCount[k]; }

    /// The segments of levels kBegin..kEnd−1 (0-based): out[k − kBegin] in triangle order,
    /// degenerate ones left out. One pass over the triangles.
    void SliceLevels(std::size_t kBegin, std::size_t kEnd, std::vector<std::vector<TContourSegment>>& out) const;
    /// The segments of level k alone.
    void SliceLevel(std::size_t k, std::vector<TContourSegment>& segments) const;

private:
    /// A triangle that reaches levels [lo, hi).
    struct TReach {
        std::int32_t t;
        std::uint32_t lo, hi;
    };

    const TMeshBuilder& mesh;
    std::vector<double> levels;
    std::vector<std::size_t> reachCount;
    std::vector<TReach> reaching;  ///< in triangle order
};

} // namespace varnolt
