#include "terrain/TPolyline.h"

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

} // namespace varnolt
