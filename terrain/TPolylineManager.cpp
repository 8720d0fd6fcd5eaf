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

void TPolylineManager::Draw(IPainter& DC, const TCoordinateTransformation* coordTransPtr, const IOverlayView* imageView,
                            const TPixelBox* pVisible) const
{
    if (coordTransPtr == nullptr || imageView == nullptr || !imageView->HasGeoreference()) return;
    const TPaintPen oldPen = DC.GetPen();
    // Consecutive polylines of one pen go to the surface as one batch of lines; the batch is
    // handed over whenever the pen changes, so later lines still cover earlier ones.
    TSegmentBatch batch(DC);
    // A segment entirely on one outer side of the visible box cannot reach the window (a
    // position that is no number is never outside: it is placed and fails there).
    const auto outside = [pVisible](const TFloatPoint2D& a, const TFloatPoint2D& b) {
        return pVisible != nullptr &&
               ((a.fX < pVisible->fX0 && b.fX < pVisible->fX0) || (a.fX > pVisible->fX1 && b.fX > pVisible->fX1) ||
                (a.fY < pVisible->fY0 && b.fY < pVisible->fY0) || (a.fY > pVisible->fY1 && b.fY > pVisible->fY1));
    };
    bool bPenSet = false;
    bool bMasterPen = false;
    const TFloatPoint2D* pLast = nullptr; // the last vertex that has a position
    for (TPolyline* pl = GetFirstPolyline(); pl != nullptr; pl = GetNextPolyline(pl)) {
        if (!bPenSet || pl->bHighlight != bMasterPen) {
            batch.Flush();
            DC.SetPen(pl->bHighlight ? kMasterPen : kIntermediatePen);
            bPenSet = true;
            bMasterPen = pl->bHighlight;
        }
        // A vertex whose position is no number breaks the line: the pieces either side of
        // it are drawn, the segments touching it are not.
        const TFloatPoint2D* pPrevious = nullptr; // has a position, nullptr after a break
        bool bPreviousPlaced = false;             // ... and its window point is in (x, y)
        std::int32_t x = 0, y = 0;
        for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
            const TFloatPoint2D& p = v->ptPixelCoords;
            if (pPrevious != nullptr && outside(*pPrevious, p)) {
                pPrevious = &p;
                pLast = &p;
                bPreviousPlaced = false;
                continue;
            }
            TPaintSegment s{x, y, 0, 0};
            if (!imageView->ImagePixelToWindow(p.fX, p.fY, s.X2, s.Y2)) {
                pPrevious = nullptr;
                continue;
            }
            if (pPrevious != nullptr) {
                if (!bPreviousPlaced) imageView->ImagePixelToWindow(pPrevious->fX, pPrevious->fY, s.X1, s.Y1);
                batch.Add(s);
            }
            x = s.X2;
            y = s.Y2;
            pPrevious = &p;
            pLast = &p;
            bPreviousPlaced = true;
        }
    }
    batch.Flush();
    // The pen ends where the last polyline ended.
    std::int32_t x = 0, y = 0;
    if (pLast != nullptr && imageView->ImagePixelToWindow(pLast->fX, pLast->fY, x, y)) DC.MoveTo(x, y);
    DC.SetPen(oldPen);
}

} // namespace varnolt
