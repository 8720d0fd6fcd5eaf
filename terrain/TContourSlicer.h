#pragma once

#include "terrain/TContourSegment.h"

#include <cstdint>
#include <span>
#include <vector>

namespace varnolt {

class TMeshBuilder;

/// Cuts a built mesh into contour segments level by level.
///
/// Levels are the whole multiples of the step, L = k·step, with zMin < L ≤ zMax: a level equal
/// to zMax is cut around the vertices that reach it, a level equal to zMin gives nothing (see
/// the on-level rule below).
///
/// A triangle is sliced only at the levels its elevation range reaches, and the triangles are
/// read in index order (which follows the x-sorted vertices), several levels per pass: the cost
/// is one pass over the triangles per batch of levels plus the number of segments, not
/// levels × triangles, and memory is read nearly in order.
///
/// Slicing one triangle at level L (marching triangles with symbolic perturbation): a vertex is
/// above the level when z ≥ L and below when z < L, so a vertex lying exactly on L counts as
/// lying just above it. A triangle with vertices on both sides is crossed by exactly two of
/// its edges, each at the point interpolated from the lower end towards the upper end, with
/// the edge's identity; the segment runs with the higher ground on its right (mesh triangles
/// are clockwise). Every contour point therefore lies on a mesh edge, never at a vertex of
/// its own: the neighbouring triangle across that edge computes the same point bit for bit,
/// so every contour closes or ends on the mesh boundary, and flat triangles or edges lying on
/// the level need no special case. A point at the upper end of its edge (that vertex lies on
/// the level) takes that vertex's position exactly.
class TContourSlicer {
public:
    /// The levels k·step, zMin < k·step ≤ zMax, ascending (empty when step ≤ 0, when the range
    /// is empty or not finite). Elevations and step in metres.
    static std::vector<double> ComputeLevels(double zMin, double zMax, double clStep);

    /// Whether a level of ComputeLevels is a master (index) contour: with N = highlightEvery ≥ 1
    /// the levels on whole multiples of N·step (k·step with k divisible by N, also k ≤ 0), as
    /// on topographic maps; with N ≤ 0 every level.
    static bool IsMasterLevel(double level, double clStep, std::int32_t highlightEvery);

    /// The elevations of a mesh's vertices in vertex order, with their limits as
    /// TMeshBuilder::GetElevationLimits gives them (false and 0 on a mesh without points):
    /// one pass over the vertex records serves both choosing the levels and slicing.
    struct TElevations {
        std::vector<double> z;
        double zMin = 0.0, zMax = 0.0;
        bool bAny = false;
    };
    /// Reads them on dThreads threads (0: one per processor core on a large mesh).
    static TElevations ReadElevations(const TMeshBuilder& mesh, unsigned dThreads = 1);

    /// Prepares slicing of mesh at the given ascending levels (one pass over the triangles to
    /// count what each level can receive, shared by dThreads threads; 0: one per processor
    /// core on a large mesh). The mesh must outlive this object and stay unchanged.
    TContourSlicer(const TMeshBuilder& mesh, std::vector<double> levels, unsigned dThreads = 1);
    /// As above, with the mesh's elevations already read by ReadElevations.
    TContourSlicer(const TMeshBuilder& mesh, const TElevations& elevations, std::vector<double> levels, unsigned dThreads = 1);

    std::size_t GetLevelCount() const { return levels.size(); }
    double GetLevel(std::size_t k) const { return levels[k]; }
    /// How many triangles reach level k: its segment count.
    std::size_t GetReachCount(std::size_t k) const { return reachCount[k]; }

    /// The segments of levels kBegin..kEnd−1 (0-based): out[k − kBegin] in triangle order, one
    /// per triangle crossed. One pass over the triangles.
    void SliceLevels(std::size_t kBegin, std::size_t kEnd, std::vector<std::vector<TContourSegment>>& out) const;
    /// The segments of level k alone.
    void SliceLevel(std::size_t k, std::vector<TContourSegment>& segments) const;
    /// As SliceLevels, into one array: the segments of level k are flat[starts[k − kBegin]]
    /// up to flat[starts[k − kBegin + 1]] (exclusive). flat only grows, so that slicing band
    /// after band into the same array allocates nothing once it is large enough.
    void SliceBand(std::size_t kBegin, std::size_t kEnd, std::vector<TContourSegment>& flat,
                   std::vector<std::size_t>& starts) const;

    /// The slicer splits the triangles into consecutive parts, one per thread it was made with,
    /// so that threads can slice the parts of one band side by side (SliceBandPart).
    std::size_t GetPartCount() const { return partFirst.size() - 1; }
    /// Sizes flat for the segments of levels kBegin..kEnd−1 and sets starts as SliceBand does,
    /// without slicing: the parts are then sliced into it by SliceBandPart, on any threads.
    void PrepareBand(std::size_t kBegin, std::size_t kEnd, std::vector<TContourSegment>& flat,
                     std::vector<std::size_t>& starts) const;
    /// Slices the triangles of one part into the places PrepareBand made: once every part is
    /// sliced, flat and starts hold what SliceBand gives. Parts write to separate places.
    void SliceBandPart(std::size_t kBegin, std::size_t kEnd, std::size_t part, std::vector<TContourSegment>& flat,
                       const std::vector<std::size_t>& starts) const;

    /// The triangles that reach each band of a series of neighbouring bands, so that slicing a
    /// band passes over its own triangles only, not over every triangle that reaches some level.
    struct TBandTriangles {
        std::vector<std::uint32_t> entries; ///< band i: entries[first[i]] up to entries[first[i + 1]]
        std::vector<std::size_t> first;
        std::span<const std::uint32_t> Of(std::size_t i) const { return {entries.data() + first[i], first[i + 1] - first[i]}; }
    };
    /// Bands [bounds[i], bounds[i + 1]) for i = 0..bounds.size() − 2; bounds ascending, from 0
    /// to GetLevelCount(). One pass over the triangles that reach a level.
    TBandTriangles IndexBands(const std::vector<std::size_t>& bounds) const;
    /// As SliceBand, passing only over the triangles of the band (IndexBands(...).Of(band)).
    void SliceBand(std::size_t kBegin, std::size_t kEnd, std::span<const std::uint32_t> bandTriangles,
                   std::vector<TContourSegment>& flat, std::vector<std::size_t>& starts) const;

private:
    /// Counts what each level can receive and which triangles reach a level (the constructors).
    void CountReach(const TElevations& elevations, unsigned dThreads);

    /// Calls emit(k, segment) for every segment of levels kBegin..kEnd−1, in triangle order,
    /// taking the reaching triangles at the positions `at` gives (at(i) for i < dCount).
    template <class TAt, class TEmit>
    void ForEachSegment(std::size_t kBegin, std::size_t kEnd, std::size_t dCount, TAt&& at, TEmit&& emit) const;

    /// A triangle that reaches levels [lo, hi).
    struct TReach {
        std::int32_t t;
        std::uint32_t lo, hi;
    };

    const TMeshBuilder& mesh;
    std::vector<double> levels;
    std::vector<std::size_t> reachCount;
    std::vector<TReach> reaching; ///< in triangle order
    std::vector<std::size_t> partFirst =
        std::vector<std::size_t>(1, 0);              ///< part p: reaching[partFirst[p]] up to reaching[partFirst[p + 1]]
    std::vector<std::vector<std::size_t>> partReach; ///< part p: how many of its triangles reach each level
};

} // namespace varnolt
