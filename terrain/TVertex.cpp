#include "terrain/TVertex.h"

#include "core/TBlockFile.h"

namespace varnolt {
namespace {
constexpr std::int32_t kVertexVersion = 1;
}

void TVertex::SaveToFile(TBlockWriter& f) const
{
    f.WriteInt32(kVertexVersion);
    f.WriteDouble(ptCoords.fX);
    f.WriteDouble(ptCoords.fY);
    f.WriteDouble(ptCoords.fZ);
}

bool TVertex::LoadFromFile(TBlockReader& f)
{
    if (f.ReadInt32() != kVertexVersion) return false;
    ptCoords = TPoint3D{};
    ptCoords.fX = f.ReadDouble();
    ptCoords.fY = f.ReadDouble();
    ptCoords.fZ = f.ReadDouble();
    dEdgeId = 0;
    ptPixelCoords = TFloatPoint2D{};
    return true;
}

} // namespace varnolt
