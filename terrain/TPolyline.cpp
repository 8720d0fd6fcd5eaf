/*
 * Builds contour polylines as owned vertex lists, chains loose level segments onto either end by
 * matching end identities, removes repeated plane positions, and reads and writes polylines. Each
 * vertex is allocated here and handed to VertexList, which DelVertex and Clear use to destroy it.
 */
#include "terrain/TPolyline.h"

#include "terrain/TerrainStreamIO.h"

namespace varnolt {

void TPolyline::AddVertexEx(const TPoint3D& ptC, std::int64_t edgeID)
{
    auto* v = new TVertex;
    v->ptCoords = ptC;
    v->dEdgeId = edgeID;
    VertexList.AddInTail(v);
}

void TPolyline::AddVertexInHeadEx(const TPoint3D& ptC, std::int64_t edgeID)
{
    auto* v = new TVertex;
    v->ptCoords = ptC;
    v->dEdgeId = edgeID;
    VertexList.AddInHead(v);
}

TVertex* TPolyline::AddEmptyVertex()
{
    auto* v = new TVertex;
    VertexList.AddInTail(v);
    return v;
}

bool TPolyline::AttachEdge(const TMessyEdge& mEdge)
{
    const TVertex* first = GetFirstVertex();
    const TVertex* last = GetLastVertex();
    // An empty list also has no last vertex, so testing first covers both.
    if (first == nullptr) return false;
    // Tail identity equal to B means the segment runs into the tail, so A goes on next; e.g. tail
    // 7 and segment (A 5, B 7) appends A with identity 5.
    if (last->dEdgeId == mEdge.dEdgeIdB) {
        AddVertexEx(mEdge.ptA, mEdge.dEdgeIdA);
    } else if (last->dEdgeId == mEdge.dEdgeIdA) {
        AddVertexEx(mEdge.ptB, mEdge.dEdgeIdB);
    } else if (first->dEdgeId == mEdge.dEdgeIdA) {
        AddVertexInHeadEx(mEdge.ptB, mEdge.dEdgeIdB);
    } else if (first->dEdgeId == mEdge.dEdgeIdB) {
        AddVertexInHeadEx(mEdge.ptA, mEdge.dEdgeIdA);
    } else {
        return false;
    }
    return true;
}

void TPolyline::RemoveRepeatedPoints()
{
    TVertex* first = GetFirstVertex();
    TVertex* kept = first;
    TVertex* v = kept != nullptr ? GetNextVertex(kept) : nullptr;
    while (v != nullptr) {
        TVertex* next = GetNextVertex(v);
        // Compares with the last kept vertex, not just the neighbour, and only on exact x and y
        // equality.
        if (v->ptCoords.fX != kept->ptCoords.fX || v->ptCoords.fY != kept->ptCoords.fY) {
            kept = v;
        } else if (next != nullptr) {
            DelVertex(v);
        } else if (kept != first) {
            DelVertex(kept);
        }
        v = next;
    }
}

bool TPolyline::SaveToFile(std::ostream& out) const
{
    terrainio::WriteInt32(out, 1);
    terrainio::WriteBool(out, bClose);
    terrainio::WriteBool(out, bHighlight);
    terrainio::WriteInt32(out, GetVertexCount());
    for (TVertex* v = GetFirstVertex(); v != nullptr; v = GetNextVertex(v)) v->SaveToFile(out);
    return static_cast<bool>(out);
}

bool TPolyline::LoadFromFile(std::istream& in)
{
    Clear();
    std::int32_t version = 0, count = 0;
    if (!terrainio::ReadInt32(in, version) || version != 1 || !terrainio::ReadBool(in, bClose) ||
        !terrainio::ReadBool(in, bHighlight) || !terrainio::ReadInt32(in, count) || count < 0) {
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        // The vertex is appended before reading; on failure it is removed, keeping the vertices
        // already read.
        if (!AddEmptyVertex()->LoadFromFile(in)) {
            DelVertex(GetLastVertex());
            return false;
        }
    }
    return true;
}

} // namespace varnolt
