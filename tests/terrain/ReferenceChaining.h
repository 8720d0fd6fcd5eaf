#pragma once

#include "core/CListLink.h"
#include "terrain/TContourSegment.h"
#include "terrain/TMessyEdge.h"
#include "terrain/TPolylineManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnolt::testing {

/// The classic chaining of one level's segments, written as plainly as possible to serve as
/// the reference for the indexed chainer: the segments go into a list of TMessyEdge in their
/// order; while the list is not empty its first segment r starts a polyline, then passes walk
/// the list after r, attaching (TPolyline::AttachEdge) and removing every segment that fits,
/// until a pass attaches nothing; then r is removed; repeated points are merged as the chainer
/// does. Quadratic, for tests only.
inline void ReferenceChain(const std::vector<TContourSegment>& segments, bool bHighlight, TPolylineManager& out)
{
    CListLink list;
    for (const TContourSegment& s : segments) {
        auto* e = new TMessyEdge;
        e->SetPointA(s.ptA, s.dIdA);
        e->SetPointB(s.ptB, s.dIdB);
        list.AddInTail(e);
    }
    while (!list.IsEmpty()) {
        auto* r = CListLink::At<TMessyEdge>(list.First());
        TPolyline* pl = out.NewPolyline();
        pl->bHighlight = bHighlight;
        pl->AddVertexEx(r->ptA, r->dEdgeIdA);
        pl->AddVertexEx(r->ptB, r->dEdgeIdB);
        bool bAttached = true;
        while (bAttached) {
            bAttached = false;
            PCListLinkObject p = list.Next(r);
            while (p != nullptr) {
                const PCListLinkObject next = list.Next(p);
                if (pl->AttachEdge(*CListLink::At<TMessyEdge>(p))) {
                    list.Remove(p);
                    bAttached = true;
                }
                p = next;
            }
        }
        pl->VerifyClosed();
        pl->RemoveRepeatedPoints();
        list.Remove(r);
    }
}

/// Polylines, vertices (position, elevation, identity), directions, flags and order all equal.
inline void ExpectSamePolylines(const TPolylineManager& a, const TPolylineManager& b)
{
    ASSERT_EQ(a.GetPolylineCount(), b.GetPolylineCount());
    TPolyline* pa = a.GetFirstPolyline();
    TPolyline* pb = b.GetFirstPolyline();
    for (int k = 0; pa != nullptr; ++k, pa = a.GetNextPolyline(pa), pb = b.GetNextPolyline(pb)) {
        ASSERT_EQ(pa->bHighlight, pb->bHighlight) << "polyline " << k;
        ASSERT_EQ(pa->bClose, pb->bClose) << "polyline " << k;
        ASSERT_EQ(pa->GetVertexCount(), pb->GetVertexCount()) << "polyline " << k;
        TVertex* va = pa->GetFirstVertex();
        TVertex* vb = pb->GetFirstVertex();
        for (; va != nullptr; va = pa->GetNextVertex(va), vb = pb->GetNextVertex(vb)) {
            ASSERT_EQ(va->dEdgeId, vb->dEdgeId) << "polyline " << k;
            ASSERT_EQ(va->ptCoords.fX, vb->ptCoords.fX);
            ASSERT_EQ(va->ptCoords.fY, vb->ptCoords.fY);
            ASSERT_EQ(va->ptCoords.fZ, vb->ptCoords.fZ);
        }
    }
}

} // namespace varnolt::testing
