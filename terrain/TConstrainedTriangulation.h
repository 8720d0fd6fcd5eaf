#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace varnolt {

/// Forces segments into a Delaunay triangulation and keeps the part a closed outline encloses.
///
/// Method: segment recovery by cavity re-triangulation. The triangles a segment crosses are
/// found by walking from one end to the other; they are removed, and the two polygons the
/// segment leaves on either side are re-triangulated by recursive choice of the vertex whose
/// circle through the segment holds no other vertex of the polygon (Anglada, "An improved
/// incremental algorithm for constructing restricted Delaunay triangulations", 1997). The
/// result is the constrained Delaunay triangulation of the points and the segments. Every
/// orientation and in-circle decision uses the exact predicates of TRobustPredicates.h.
///
/// A vertex lying exactly on a segment splits it there: both halves become constraints.
/// Segments that cross one another must be split at their crossing beforehand; a segment that
/// would cut an earlier one is still forced in, the earlier one losing the cut edge
/// (InsertSegment then answers false).
class TConstrainedTriangulation {
public:
    using TTriangle = std::array<std::int32_t, 3>;

    /// x, y: the points; triangles: a triangulation of them, counter-clockwise index triples
    /// covering their convex hull, as TDelaunayTriangulator gives it (which leaves out a point
    /// at the very position of an earlier one: a segment ending at such a point ends at the
    /// point that stands in its place). The coordinates are referenced, not copied: they must
    /// outlive this object.
    TConstrainedTriangulation(const std::vector<double>& x, const std::vector<double>& y,
                              const std::vector<TTriangle>& triangles);

    /// Makes the segment between points a and b (indices into x, y) a chain of triangulation
    /// edges and marks them as constraints. A segment met twice counts twice (see KeepEnclosed).
    /// False when an earlier constraint had to be cut; a == b, or an index that no triangle
    /// uses, is ignored (answering false).
    bool InsertSegment(std::int32_t a, std::int32_t b);

    /// The triangles enclosed by the constraints under the even-odd rule: a triangle counts as
    /// inside when a path from outside the convex hull to it crosses constraint edges an odd
    /// number of times (an edge met by an odd number of segments counts once, by an even number
    /// not at all). Counter-clockwise.
    std::vector<TTriangle> KeepEnclosed() const;

    /// All live triangles, counter-clockwise.
    std::vector<TTriangle> AllTriangles() const;

    /// Whether the undirected edge a–b is an edge of the triangulation.
    bool HasEdge(std::int32_t a, std::int32_t b) const;

private:
    struct TTri {
        std::int32_t v[3]; ///< counter-clockwise
        std::int32_t n[3]; ///< n[i]: triangle across the edge opposite v[i]; −1 outside the hull
        std::uint8_t c[3]; ///< c[i]: how many segments were forced onto the edge opposite v[i]
        bool bLive;
    };

    int Orient(std::int32_t a, std::int32_t b, std::int32_t c) const;
    /// Triangles around vertex v, in counter-clockwise order where the fan is open.
    void Fan(std::int32_t v, std::vector<std::int32_t>& out) const;
    void MarkEdge(std::int32_t t, int i);
    /// Re-triangulates the polygon chain[0] … chain[last] (chain[0] and chain[last] are the
    /// segment ends, the rest lying on one side), appending counter-clockwise triangles.
    void TriangulatePseudoPolygon(const std::vector<std::int32_t>& chain, std::size_t lo, std::size_t hi, bool bLeft,
                                  std::vector<TTriangle>& out) const;
    /// Replaces the triangles in `removed` by `added`, linking them to each other and to the
    /// triangles around the cavity.
    void ReplaceTriangles(const std::vector<std::int32_t>& removed, const std::vector<TTriangle>& added);

    const std::vector<double>& px;
    const std::vector<double>& py;
    std::vector<TTri> tris;
    std::vector<std::int32_t> vertexTri; ///< per point: a live triangle using it, or −1
    std::vector<std::int32_t> standIn;   ///< per point: itself, or the used point at its position
    std::vector<std::int32_t> freeSlots;
};

} // namespace varnolt
