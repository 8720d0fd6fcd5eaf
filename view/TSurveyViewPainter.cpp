#include "view/TSurveyViewPainter.h"

#include "geometry/TMissionPerimeter.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"
#include "view/TAnalysisLayer.h"
#include "view/TImageViewObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace varnolt {

// Square cells of 16 image pixels (more on a very large image, so that there are at most 4096
// cells a side). An edge is filed under the cell of the lower corner of its box; one whose box
// spans more than kReach cells either way is kept apart and looked at in every frame, so a
// frame looks kReach cells below and left of the window's cells.
struct TSurveyViewPainter::TEdgeIndex {
    static constexpr float kMinCell = 16.0F;
    static constexpr float kMaxCellsPerSide = 4096.0F;
    static constexpr std::int32_t kReach = 2;

    const TMeshBuilder* pMesh = nullptr;
    std::int32_t dPoints = 0, dTriangles = 0, dEdges = 0; // what the index was built for
    float fX0 = 0.0F, fY0 = 0.0F;                         // image pixel of cell (0, 0)
    float fCell = kMinCell;                               // cell side, image pixels
    std::int32_t nX = 0, nY = 0;
    std::vector<std::uint32_t> cellStart; // edges of cell c: edges[cellStart[c] .. cellStart[c + 1])
    std::vector<std::int32_t> edges;      // edge numbers (1-based), by cell
    std::vector<std::int32_t> wide;       // edges spanning more than kReach cells

    bool Fits(const TMeshBuilder& mesh) const
    {
        return pMesh == &mesh && dPoints == mesh.GetPointCount() && dTriangles == mesh.GetTriangleCount() &&
               dEdges == mesh.GetEdgeCount();
    }

    static std::shared_ptr<const TEdgeIndex> Build(const TMeshBuilder& mesh)
    {
        auto index = std::make_shared<TEdgeIndex>();
        index->pMesh = &mesh;
        index->dPoints = mesh.GetPointCount();
        index->dTriangles = mesh.GetTriangleCount();
        index->dEdges = mesh.GetEdgeCount();
        const std::int32_t n = mesh.GetEdgeCount();
        float xMin = INFINITY, yMin = INFINITY, xMax = -INFINITY, yMax = -INFINITY;
        TFloatPoint2D a, b;
        for (std::int32_t i = 1; i <= n; ++i) {
            if (!mesh.GetPixelEdge(i, a, b)) return nullptr;
            if (!std::isfinite(a.fX) || !std::isfinite(a.fY) || !std::isfinite(b.fX) || !std::isfinite(b.fY)) continue;
            xMin = std::min({xMin, a.fX, b.fX});
            yMin = std::min({yMin, a.fY, b.fY});
            xMax = std::max({xMax, a.fX, b.fX});
            yMax = std::max({yMax, a.fY, b.fY});
        }
        if (!(xMin <= xMax) || !(yMin <= yMax)) return index; // no edge to draw
        index->fX0 = xMin;
        index->fY0 = yMin;
        index->fCell = std::max({kMinCell, (xMax - xMin) / kMaxCellsPerSide, (yMax - yMin) / kMaxCellsPerSide});
        index->nX = static_cast<std::int32_t>(std::floor((xMax - xMin) / index->fCell)) + 1;
        index->nY = static_cast<std::int32_t>(std::floor((yMax - yMin) / index->fCell)) + 1;
        std::vector<std::int32_t> cellOf(static_cast<std::size_t>(n) + 1, -1);
        index->cellStart.assign(static_cast<std::size_t>(index->nX) * static_cast<std::size_t>(index->nY) + 1, 0);
        for (std::int32_t i = 1; i <= n; ++i) {
            mesh.GetPixelEdge(i, a, b);
            if (!std::isfinite(a.fX) || !std::isfinite(a.fY) || !std::isfinite(b.fX) || !std::isfinite(b.fY)) continue;
            const std::int32_t cx0 = index->CellX(std::min(a.fX, b.fX)), cx1 = index->CellX(std::max(a.fX, b.fX));
            const std::int32_t cy0 = index->CellY(std::min(a.fY, b.fY)), cy1 = index->CellY(std::max(a.fY, b.fY));
            if (cx1 - cx0 > kReach || cy1 - cy0 > kReach) {
                index->wide.push_back(i);
                continue;
            }
            const std::int32_t c = cy0 * index->nX + cx0;
            cellOf[static_cast<std::size_t>(i)] = c;
            ++index->cellStart[static_cast<std::size_t>(c) + 1];
        }
        for (std::size_t c = 1; c < index->cellStart.size(); ++c) index->cellStart[c] += index->cellStart[c - 1];
        index->edges.resize(index->cellStart.back());
        std::vector<std::uint32_t> next(index->cellStart.begin(), index->cellStart.end() - 1);
        for (std::int32_t i = 1; i <= n; ++i) {
            const std::int32_t c = cellOf[static_cast<std::size_t>(i)];
            if (c >= 0) index->edges[next[static_cast<std::size_t>(c)]++] = i;
        }
        return index;
    }

    std::int32_t CellX(float x) const { return std::clamp(static_cast<std::int32_t>(std::floor((x - fX0) / fCell)), 0, nX - 1); }
    std::int32_t CellY(float y) const { return std::clamp(static_cast<std::int32_t>(std::floor((y - fY0) / fCell)), 0, nY - 1); }
};

void TSurveyViewPainter::Paint(IPainter& DC, std::int32_t dWidth, std::int32_t dHeight) const
{
    DC.FillHatch(-2, -2, dWidth + 4, dHeight + 4, kBackgroundColor);
    if (View == nullptr) return;
    if (bShowImage) {
        if (Analysis != nullptr && !Analysis->Empty()) {
            Analysis->Draw(DC, *View);
        } else {
            View->Draw(DC);
        }
    }
    if (bShowZone && Zone != nullptr) Zone->Draw(DC, CoordTrans, View);
    if (bShowTIN && Mesh != nullptr) DrawMesh(DC, dWidth, dHeight);
    if (bShowCDL && Contours != nullptr) {
        const TPixelBox visible = VisibleImagePixels(dWidth, dHeight);
        Contours->Draw(DC, CoordTrans, View, &visible);
    }
}

TPixelBox TSurveyViewPainter::VisibleImagePixels(std::int32_t dWidth, std::int32_t dHeight) const
{
    // The image pixels under the window's corners, widened by a pixel for the truncations.
    const TPoint topLeft = View->GetImgPixelCoord(0, 0);
    const TPoint bottomRight = View->GetImgPixelCoord(dWidth, dHeight);
    return {
        static_cast<float>(std::min(topLeft.X, bottomRight.X) - 1), static_cast<float>(std::min(topLeft.Y, bottomRight.Y) - 1),
        static_cast<float>(std::max(topLeft.X, bottomRight.X) + 1), static_cast<float>(std::max(topLeft.Y, bottomRight.Y) + 1)};
}

void TSurveyViewPainter::DrawMesh(IPainter& DC, std::int32_t dWidth, std::int32_t dHeight) const
{
    const std::shared_ptr<const TEdgeIndex> index = EdgeIndex;
    if (!index || !index->Fits(*Mesh) || CoordTrans == nullptr || !View->HasGeoreference()) {
        Mesh->Draw(DC, CoordTrans, View);
        return;
    }
    if (index->nX == 0) return;
    const TPixelBox visible = VisibleImagePixels(dWidth, dHeight);
    const float xLo = visible.fX0, xHi = visible.fX1, yLo = visible.fY0, yHi = visible.fY1;
    const float xEnd = index->fX0 + static_cast<float>(index->nX) * index->fCell;
    const float yEnd = index->fY0 + static_cast<float>(index->nY) * index->fCell;
    const bool bCellsVisible = xHi >= index->fX0 && yHi >= index->fY0 && xLo <= xEnd && yLo <= yEnd;

    const TPaintPen oldPen = DC.GetPen();
    DC.SetPen({TMeshBuilder::kEdgeColor, 1});
    constexpr std::size_t kBatch = 4096;
    std::vector<TPaintSegment> batch;
    batch.reserve(kBatch);
    auto add = [&](std::int32_t i) {
        TFloatPoint2D a, b;
        TPaintSegment s;
        if (!Mesh->GetPixelEdge(i, a, b) || !View->ImagePixelToWindow(a.fX, a.fY, s.X1, s.Y1) ||
            !View->ImagePixelToWindow(b.fX, b.fY, s.X2, s.Y2)) {
            return; // a damaged vertex: its edges are left out
        }
        batch.push_back(s);
        if (batch.size() == kBatch) {
            DC.DrawSegments(batch.data(), batch.size());
            batch.clear();
        }
    };
    if (bCellsVisible) {
        const std::int32_t cx0 = std::max(0, index->CellX(xLo) - TEdgeIndex::kReach), cx1 = index->CellX(xHi);
        const std::int32_t cy0 = std::max(0, index->CellY(yLo) - TEdgeIndex::kReach), cy1 = index->CellY(yHi);
        for (std::int32_t cy = cy0; cy <= cy1; ++cy) {
            const auto row = static_cast<std::size_t>(cy) * static_cast<std::size_t>(index->nX);
            const std::uint32_t from = index->cellStart[row + static_cast<std::size_t>(cx0)];
            const std::uint32_t to = index->cellStart[row + static_cast<std::size_t>(cx1) + 1];
            for (std::uint32_t e = from; e < to; ++e) add(index->edges[e]);
        }
    }
    for (const std::int32_t i : index->wide) {
        TFloatPoint2D a, b;
        if (!Mesh->GetPixelEdge(i, a, b)) continue;
        if (std::max(a.fX, b.fX) < xLo || std::min(a.fX, b.fX) > xHi || std::max(a.fY, b.fY) < yLo ||
            std::min(a.fY, b.fY) > yHi) {
            continue;
        }
        add(i);
    }
    if (!batch.empty()) DC.DrawSegments(batch.data(), batch.size());
    DC.SetPen(oldPen);
}

void TSurveyViewPainter::RefreshPixelCaches() const
{
    if (View == nullptr) return;
    if (Contours != nullptr) Contours->CalcPixelCoords(CoordTrans, View);
    if (Mesh != nullptr) {
        Mesh->CalcPixelCoords(CoordTrans, View);
        EdgeIndex = TEdgeIndex::Build(*Mesh);
    }
}

} // namespace varnolt
