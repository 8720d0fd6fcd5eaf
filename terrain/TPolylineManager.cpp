#include "terrain/TPolylineManager.h"

#include "core/TBlockFile.h"

#include <algorithm>

namespace varnolt {
namespace {
constexpr std::int32_t kContourLinesVersion = 1;
} // namespace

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

void TPolylineManager::SaveToFile(TBlockWriter& f) const
{
    f.WriteInt32(kContourLinesVersion);
    f.WriteInt32(GetPolylineCount());
    for (TPolyline* pl = GetFirstPolyline(); pl != nullptr; pl = GetNextPolyline(pl)) pl->SaveToFile(f);
}

bool TPolylineManager::LoadFromFile(TBlockReader& f)
{
    if (f.ReadInt32() != kContourLinesVersion) return false;
    // Every polyline record takes at least its header, so a count the file cannot hold is
    // refused before a single polyline is created.
    const std::int32_t dPolylines = f.ReadCount(INT32_MAX, TPolyline::kFileHeaderSize);
    Clear();
    for (std::int32_t i = 0; i < dPolylines; ++i) {
        if (!NewPolyline()->LoadFromFile(f)) return false;
    }
    return true;
}

} // namespace varnolt
