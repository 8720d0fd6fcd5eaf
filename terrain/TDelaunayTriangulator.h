#pragma once

#include "terrain/TMeshRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace varnolt {

/// Delaunay triangulation of a set of plane points in expected O(n log n) time.
///
/// Method: randomised incremental insertion (Bowyer–Watson cavity re-triangulation) over a
/// biased randomised insertion order (rounds growing eightfold, each round ordered along a
/// Hilbert curve, followed further down inside cells crowded by clustered points; Amenta, Choi
/// and Rote 2003), with point location by a visibility walk from
/// the last triangle made. The outside of the convex hull is covered by "ghost" triangles that
/// join every hull edge to a vertex at infinity, so the result always covers the whole convex
/// hull and no bounding super-triangle is needed. Orientation and in-circle decisions use the
/// exact predicates of TRobustPredicates.h, so near-degenerate input (projected grids, collinear
/// runs, cocircular points) never produces overlapping or missing triangles.
///
/// Ties: a point exactly on a triangle's circumcircle does not conflict with it, so of the
/// triangulations of a cocircular set the one made first stays. The insertion order comes from a
/// fixed-seed generator, so the same input always gives the same triangles in the same order.
///
/// Points that coincide exactly with an earlier one (same x and y), and points whose x or y is
/// not finite, are left out of the triangulation. With fewer than three points, or with all points on one line, there are no
/// triangles.
class TDelaunayTriangulator {
public:
    /// Called every kProgressInterval insertions with the number of points handled so far
    /// (0..n); answering false stops the triangulation.
    using TProgressFn = std::function<bool(std::size_t dDone, std::size_t dTotal)>;

    static constexpr std::size_t kProgressInterval = 1024;

    /// Triangulates the points (x[i], y[i]), i = 0..n−1 (the vectors have the same size;
    /// coordinates finite). On success fills triangles with counter-clockwise index triples into
    /// the input and answers true; answers false, with triangles empty, when progress asked to
    /// stop.
    bool Triangulate(const std::vector<double>& x, const std::vector<double>& y,
                     std::vector<std::array<std::int32_t, 3>>& triangles, const TProgressFn& progress = {});

    /// The same triangulation as the terrain model stores it: triangles clockwise with 1-based
    /// indices, ordered by their smallest vertex index (ties in the order they were made), and
    /// the hull's edges as 1-based index pairs, each in the clockwise direction of the triangle
    /// along it. Every other edge is a side of two triangles, once in each direction. Answers
    /// as Triangulate does.
    bool TriangulateForModel(const std::vector<double>& x, const std::vector<double>& y, std::vector<STriangleIndex>& triangles,
                             std::vector<SEdgeIndex>& hull, const TProgressFn& progress = {});

private:
    static constexpr std::uint32_t kNoStamp = 0xFFFFFFFFU;
    struct TTri {
        std::int32_t v[3]; ///< vertices, counter-clockwise; the ghost vertex stands for infinity
        std::int32_t n[3]; ///< n[i]: the triangle across the edge opposite v[i]
        /// 2k: conflicts with point k, 2k+1: does not (kept beside the links, which the cavity
        /// search reads with it, to save a cache miss per triangle visited)
        std::uint32_t stamp;
    };
    struct TBoundaryEdge {
        std::int32_t a, b;       ///< the edge, in the orientation of the removed triangle
        std::int32_t dOutside;   ///< the kept triangle across it
        std::int32_t dBackIndex; ///< which neighbour slot of dOutside points into the cavity
    };

    /// Inserts the points; false when progress asked to stop (nothing is kept then).
    bool Run(const std::vector<double>& x, const std::vector<double>& y, const TProgressFn& progress);
    /// Releases all working storage.
    void Release();
    void InsertionOrder(const std::vector<double>& x, const std::vector<double>& y);
    bool MakeSeed();
    bool Conflicts(std::int32_t t, double qx, double qy) const;
    std::int32_t Locate(double qx, double qy);
    void Insert(std::int32_t p, std::int32_t tStart);
    std::uint32_t NextRandom();

    std::vector<std::int32_t> order; ///< input index of each point, in insertion order
    struct TXY {
        double x, y;
    };
    std::vector<TXY> pt; ///< coordinates in insertion order (slot n: the ghost)
    std::int32_t dGhost = 0;
    std::vector<TTri> tris;
    std::vector<std::int32_t> startAt; ///< per vertex: the new triangle whose boundary edge starts there
    std::vector<std::int32_t> cavity;
    std::vector<std::int32_t> stack;
    std::vector<TBoundaryEdge> boundary;
    std::int32_t dLast = 0; ///< a real triangle near the last inserted point
    std::uint32_t dRandom = 0x9E3779B9U;
};

} // namespace varnolt
