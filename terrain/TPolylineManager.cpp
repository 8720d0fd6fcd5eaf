#include "terrain/TPolylineManager.h"

#include "terrain/TerrainStreamIO.h"

#include <algorithm>

namespace varnolt {

TPolyline* TPolylineManager::NewPolyline()
{
    auto* pl = new TPolyline;
    PolylineList.AddInTail(pl);
    return pl;
}

void TPolylineManager::CalcBounding(TPoint3D& ptMin, TPoint3D& ptMax) const
{
    ptMin = TPoint3D{};
    ptMax = TPoint3D{};
    ptMax.fX = ptMax.fY = ptMax.fZ = 1.0;
    bool bFirst = true;
    for (TPolyline* pl = GetFirstPolyline(); pl != nullptr; pl = GetNextPolyline(pl)) {
        for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
            const TPoint3D& p = v->ptCoords;
            if (bFirst) {
                ptMin.fX = ptMax.fX = p.fX;
                ptMin.fY = ptMax.fY = p.fY;
                ptMin.fZ = ptMax.fZ = p.fZ;
                bFirst = false;
                continue;
            }
            ptMin.fX = std::min(ptMin.fX, p.fX);
            ptMin.fY = std::min(ptMin.fY, p.fY);
            ptMin.fZ = std::min(ptMin.fZ, p.fZ);
            ptMax.fX = std::max(ptMax.fX, p.fX);
            ptMax.fY = std::max(ptMax.fY, p.fY);
            ptMax.fZ = std::max(ptMax.fZ, p.fZ);
        }
    }
}

bool TPolylineManager::SaveToFile(std::ostream& out) const
{
    terrainio::WriteInt32(out, 1);
    terrainio::WriteInt32(out, GetPolylineCount());
    for (TPolyline* pl = GetFirstPolyline(); pl != nullptr; pl = GetNextPolyline(pl)) pl->SaveToFile(out);
    return static_cast<bool>(out);
}

bool TPolylineManager::LoadFromFile(std::istream& in)
{
    std::int32_t version = 0, count = 0;
    if (!terrainio::ReadInt32(in, version) || version != 1 || !terrainio::ReadInt32(in, count) || count < 0) {
        Clear();
        return false;
    }
    Clear();
    for (std::int32_t i = 0; i < count; ++i) {
        if (!NewPolyline()->LoadFromFile(in)) return false;
    }
    return true;
}

} // namespace varnolt
