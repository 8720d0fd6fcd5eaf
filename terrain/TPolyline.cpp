#include "terrain/TPolyline.h"

#include "core/TBlockFile.h"

namespace varnolt {
namespace {
constexpr std::int32_t kPolylineVersion = 1;
} // namespace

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
    if (first == nullptr) return false;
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

void TPolyline::SaveToFile(TBlockWriter& f) const
{
    f.WriteInt32(kPolylineVersion);
    f.WriteBool(bClose);
    f.WriteBool(bHighlight);
    f.WriteInt32(GetVertexCount());
    for (const TVertex* v = GetFirstVertex(); v != nullptr; v = GetNextVertex(const_cast<TVertex*>(v))) v->SaveToFile(f);
}

bool TPolyline::LoadFromFile(TBlockReader& f)
{
    if (f.ReadInt32() != kPolylineVersion) return false;
    bClose = f.ReadBool();
    bHighlight = f.ReadBool();
    const std::int32_t dVertices = f.ReadCount(INT32_MAX, TVertex::kFileRecordSize);
    Clear();
    for (std::int32_t i = 0; i < dVertices; ++i) {
        if (!AddEmptyVertex()->LoadFromFile(f)) return false;
    }
    return true;
}

} // namespace varnolt
