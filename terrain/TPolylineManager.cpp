#include "terrain/TPolylineManager.h"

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

} // namespace varnolt
