#pragma once

#include "core/CListLink.h"
#include "geometry/TPoint.h"

#include <cstdint>
#include <istream>
#include <ostream>

namespace varnolt {

/// One point of a contour polyline: plane position in metres with its elevation, the identity
/// of where it lies on the mesh (see TMessyEdge; 0 when unknown) and its image pixel position
/// (filled by the survey view). A new vertex is all zero.
class TVertex : public CListLinkObject {
public:
    void SetCoords(const TPoint3D& ptC) { ptCoords = ptC; }
    void SetCoordsXYZ(double x, double y, double z)
    {
        ptCoords.fX = x;
        ptCoords.fY = y;
        ptCoords.fZ = z;
    }
    void GetCoords(TPoint3D& ptC) const { ptC = ptCoords; }

    /// Int32 version 1, then x, y, z as Doubles. False when the stream failed.
    bool SaveToFile(std::ostream& out) const;
    /// Reads what SaveToFile wrote; identity and pixel position become 0. False on a wrong
    /// version or a short stream.
    bool LoadFromFile(std::istream& in);

    TPoint3D ptCoords;
    std::int64_t dEdgeId = 0;
    TFloatPoint2D ptPixelCoords;
};

} // namespace varnolt
