#pragma once

#include "core/CListLink.h"
#include "geometry/TPoint.h"

#include <cstdint>

namespace varnolt {

/// A loose two-point contour segment of one level, before chaining. Each end carries the
/// identity of where it lies on the mesh: a 1-based vertex index for a mesh vertex, or
/// (larger index << 32) + smaller index for a point inside a mesh edge. A new segment is all zero.
class TMessyEdge : public CListLinkObject {
public:
    void SetPointA(const TPoint3D& pA, std::int64_t edgeID)
    {
        ptA = pA;
        dEdgeIdA = edgeID;
    }
    void SetPointB(const TPoint3D& pB, std::int64_t edgeID)
    {
        ptB = pB;
        dEdgeIdB = edgeID;
    }
    void GetPointA(TPoint3D& pA, std::int64_t& edgeID) const
    {
        pA = ptA;
        edgeID = dEdgeIdA;
    }
    void GetPointB(TPoint3D& pB, std::int64_t& edgeID) const
    {
        pB = ptB;
        edgeID = dEdgeIdB;
    }
    /// Both points, identities untouched.
    void SetEdge(const TPoint3D& p1, const TPoint3D& p2)
    {
        ptA = p1;
        ptB = p2;
    }
    void GetEdge(TPoint3D& p1, TPoint3D& p2) const
    {
        p1 = ptA;
        p2 = ptB;
    }

    TPoint3D ptA;
    TPoint3D ptB;
    std::int64_t dEdgeIdA = 0;
    std::int64_t dEdgeIdB = 0;
};

} // namespace varnolt
