#include "terrain/TPolylineManager.h"

#include "core/ports/IPainter.h"
#include "geometry/IOverlayView.h"
#include "terrain/TerrainStreamIO.h"

#include <algorithm>
#include <vector>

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

void TPolylineManager::CalcPixelCoords(const TCoordinateTransformation* coordTransPtr, const IOverlayView* imageView)
{
    if (coordTransPtr == nullptr || imageView == nullptr || !imageView->HasGeoreference()) return;
    for (TPolyline* pl = GetFirstPolyline(); pl != nullptr; pl = GetNextPolyline(pl)) {
        for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
            TFloatPoint2D ptPixel;
            if (imageView->RealToImagePixel({v->ptCoords.fX, v->ptCoords.fY}, ptPixel)) v->ptPixelCoords = ptPixel;
        }
    }
}

void TPolylineManager::Draw(IPainter& DC, const TCoordinateTransformation* coordTransPtr, const IOverlayView* imageView) const
{
    if (coordTransPtr == nullptr || imageView == nullptr || !imageView->HasGeoreference()) return;
    const TPaintPen masterPen{{255, 0, 0}, 1};
    const TPaintPen intermediatePen{{0, 0, 0}, 1};
    const TPaintPen oldPen = DC.GetPen();
    // Consecutive polylines of one pen go to the surface as one batch of lines; the batch is
    // handed over whenever the pen changes, so later lines still cover earlier ones.
    constexpr std::size_t kBatch = 4096;
    std::vector<TPaintSegment> batch;
    batch.reserve(kBatch);
    const auto flush = [&] {
        if (!batch.empty()) DC.DrawSegments(batch.data(), batch.size());
        batch.clear();
    };
    bool bPenSet = false;
    bool bMasterPen = false;
    bool bMoved = false;
    std::int32_t x = 0;
    std::int32_t y = 0;
    for (TPolyline* pl = GetFirstPolyline(); pl != nullptr; pl = GetNextPolyline(pl)) {
        if (!bPenSet || pl->bHighlight != bMasterPen) {
            flush();
            DC.SetPen(pl->bHighlight ? masterPen : intermediatePen);
            bPenSet = true;
            bMasterPen = pl->bHighlight;
        }
        // A vertex whose position is no number breaks the line: the pieces either side of
        // it are drawn, the segments touching it are not.
        bool bHavePrevious = false;
        for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
            TPaintSegment s{x, y, 0, 0};
            if (!imageView->ImagePixelToWindow(v->ptPixelCoords.fX, v->ptPixelCoords.fY, s.X2, s.Y2)) {
                bHavePrevious = false;
                continue;
            }
            if (bHavePrevious) batch.push_back(s);
            if (batch.size() == kBatch) flush();
            x = s.X2;
            y = s.Y2;
            bHavePrevious = true;
            bMoved = true;
        }
    }
    flush();
    if (bMoved) DC.MoveTo(x, y); // the pen ends where the last polyline ended
    DC.SetPen(oldPen);
}

} // namespace varnolt
