#pragma once

#include "core/CListLink.h"
#include "geometry/TPoint.h"
#include "terrain/TMessyEdge.h"
#include "terrain/TVertex.h"

#include <cstdint>

namespace varnolt {

class TBlockReader;
class TBlockWriter;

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

    /// Closed contours are recognised by their repeated end point; nothing to do here.
    void VerifyClosed() {}

    /// The polyline record of a project file: version 1, bClose, bHighlight, the vertex count,
    /// then each vertex (TVertex::SaveToFile).
    void SaveToFile(TBlockWriter& f) const;
    /// Replaces flags and vertices by a polyline record. False for a record or vertex version
    /// other than 1. Throws TBlockFileError when the vertex count is negative or the vertices
    /// cannot fit in the rest of the file (checked before any vertex is created).
    bool LoadFromFile(TBlockReader& f);
    /// Bytes of a polyline record without its vertices: version, two flags, vertex count.
    static constexpr std::int64_t kFileHeaderSize = 4 + 1 + 1 + 4;

    CListLink VertexList;
    bool bClose = false;
    bool bHighlight = false;
};

} // namespace varnolt
