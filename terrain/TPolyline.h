#pragma once

#include "core/CListLink.h"
#include "geometry/TPoint.h"
#include "terrain/TMessyEdge.h"
#include "terrain/TVertex.h"

#include <cstdint>
#include <istream>
#include <ostream>

namespace varnolt {

/// A contour polyline: its vertices in drawing order and a master-contour flag. A closed
/// contour is one whose last vertex repeats the first; bClose is only carried along.
class TPolyline : public CListLinkObject {
public:
    /// Destroys all vertices.
    void Clear() { VertexList.RemoveAll(); }

    /// A new vertex with the point and identity at the end (AddVertexEx) or at the start
    /// (AddVertexInHeadEx); the plain forms use identity 0.
    void AddVertexEx(const TPoint3D& ptC, std::int64_t edgeID);
    void AddVertexInHeadEx(const TPoint3D& ptC, std::int64_t edgeID);
    void AddVertex(const TPoint3D& ptC) { AddVertexEx(ptC, 0); }
    void AddVertexInHead(const TPoint3D& ptC) { AddVertexInHeadEx(ptC, 0); }
    /// A zero vertex at the end; the polyline owns it.
    TVertex* AddEmptyVertex();
    /// Removes and destroys a vertex of this polyline.
    void DelVertex(TVertex* PAtObj) { VertexList.Remove(PAtObj); }

    std::int32_t GetVertexCount() const { return VertexList.dCount; }
    TVertex* GetFirstVertex() const { return CListLink::At<TVertex>(VertexList.First()); }
    TVertex* GetLastVertex() const { return CListLink::At<TVertex>(VertexList.Last()); }
    /// Neighbours of a vertex of this polyline; nullptr past the ends.
    TVertex* GetNextVertex(TVertex* PAtObj) const { return CListLink::At<TVertex>(VertexList.Next(PAtObj)); }
    TVertex* GetPrevVertex(TVertex* PAtObj) const { return CListLink::At<TVertex>(VertexList.Prev(PAtObj)); }

    /// Extends the polyline by the segment when one of its identities matches an end: the tail
    /// is tried before the head, and at each end B's identity before A's. Answers false, leaving
    /// the polyline unchanged, when the polyline is empty or nothing matches.
    bool AttachEdge(const TMessyEdge& mEdge);

    /// Removes every vertex that repeats the plane position (x, y) of the vertex kept before
    /// it, as where a contour meets a mesh vertex lying exactly on its level along several
    /// edges. Both end vertices keep their identities: at the end of a run of equal positions
    /// reaching the last vertex, the last vertex stays, so a closed polyline still ends on its
    /// first vertex. A polyline whose vertices all coincide keeps its first and last.
    void RemoveRepeatedPoints();

    /// Int32 version 1, bClose, bHighlight, Int32 vertex count, the vertices in order.
    bool SaveToFile(std::ostream& out) const;
    /// Clears the polyline, then reads what SaveToFile wrote, stopping at the first vertex that
    /// fails. False on a wrong version, a negative count or a short stream.
    bool LoadFromFile(std::istream& in);

    /// Closed contours are recognised by their repeated end point; nothing to do here.
    void VerifyClosed() {}

    CListLink VertexList;
    bool bClose = false;
    bool bHighlight = false;
};

} // namespace varnolt
