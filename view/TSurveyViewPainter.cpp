#include "view/TSurveyViewPainter.h"

#include "geometry/TMissionPerimeter.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"
#include "view/TAnalysisLayer.h"
#include "view/TImageViewObject.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace varnolt {

namespace {

/// One layer of a frame (the mesh, the contour lines), drawn into memory first and handed to
/// the surface by Finish, so that layers can be drawn on separate threads. While its lines are
/// few they go to the surface as lines; once the layer has more than a frame draws well line
/// by line, they are laid, one pixel wide and unsmoothed as the surface draws them, into a
/// plane that keeps for each pixel the pen of the last line over it, and each pen's pixels are
/// blended onto the surface as one block.
class TLayer final : public IPainter {
public:
    TLayer(const TPaintPen& pen, std::int32_t dWidth, std::int32_t dHeight, std::size_t dMaxLines)
        : FPen(pen), FWidth(std::max(0, dWidth)), FHeight(std::max(0, dHeight)), FMaxLines(dMaxLines)
    {
    }

    TPaintPen GetPen() const override { return FPen; }
    void SetPen(const TPaintPen& pen) override
    {
        FPen = pen;
        FPenMark = 0;
    }
    void MoveTo(std::int32_t x, std::int32_t y) override
    {
        FAtX = x;
        FAtY = y;
    }
    void LineTo(std::int32_t x, std::int32_t y) override
    {
        Add({FAtX, FAtY, x, y});
        FAtX = x;
        FAtY = y;
    }
    void DrawSegments(const TPaintSegment* pSegments, std::size_t dCount) override
    {
        for (std::size_t i = 0; i < dCount; ++i) Add(pSegments[i]);
    }
    void FillHatch(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b, const TPaintColor& color) override
    {
        Defer([=](IPainter& dc) { dc.FillHatch(l, t, r, b, color); });
    }
    void StretchBitmap(const TPaintBitmap& bitmap, std::int32_t sl, std::int32_t st, std::int32_t sw, std::int32_t sh,
                       std::int32_t dl, std::int32_t dt, std::int32_t dw, std::int32_t dh) override
    {
        Defer([=](IPainter& dc) { dc.StretchBitmap(bitmap, sl, st, sw, sh, dl, dt, dw, dh); });
    }
    void BlendShares(const std::uint8_t* p, std::int32_t pitch, std::int32_t l, std::int32_t t, std::int32_t w, std::int32_t h,
                     const TPaintColor& color) override
    {
        if (w <= 0 || h <= 0) return;
        std::vector<std::uint8_t> shares(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (std::int32_t y = 0; y < h; ++y)
            std::copy_n(p + static_cast<std::ptrdiff_t>(y) * pitch, w, shares.begin() + static_cast<std::ptrdiff_t>(y) * w);
        Defer([=, shares = std::move(shares)](IPainter& dc) { dc.BlendShares(shares.data(), w, l, t, w, h, color); });
    }

    /// Hands the layer to the surface, whose pen is as it was before afterwards.
    void Finish(IPainter& dc)
    {
        const TPaintPen oldPen = dc.GetPen();
        TakeLines();
        for (const auto& step : FSteps) step(dc);
        if (FX0 <= FX1 && FY0 <= FY1) {
            const std::int32_t w = FX1 - FX0 + 1, h = FY1 - FY0 + 1;
            std::vector<std::uint8_t> shares(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
            for (std::size_t k = 0; k < FPens.size(); ++k) {
                const auto mark = static_cast<std::uint8_t>(k + 1);
                for (std::int32_t y = 0; y < h; ++y) {
                    const std::uint8_t* pMarks = FMarks.data() +
                                                 static_cast<std::size_t>(FY0 + y) * static_cast<std::size_t>(FWidth) +
                                                 static_cast<std::size_t>(FX0);
                    std::uint8_t* pShares = shares.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
                    for (std::int32_t x = 0; x < w; ++x) pShares[x] = pMarks[x] == mark ? 255 : 0;
                }
                dc.BlendShares(shares.data(), w, FX0, FY0, w, h, FPens[k].Color);
            }
        }
        if (dc.GetPen() != oldPen) dc.SetPen(oldPen);
        FSteps.clear();
        FPens.clear();
        FMarks.clear();
    }

    /// Takes over the lines of a layer drawn after this one (over it) as if they had been
    /// drawn here; false, leaving both as they are, when that layer also holds anything else.
    bool Merge(TLayer& later)
    {
        if (!later.FSteps.empty()) return false;
        if (FMarks.empty() && later.FMarks.empty() && FCount + later.FCount <= FMaxLines) {
            for (auto& group : later.FGroups) {
                if (!FGroups.empty() && FGroups.back().first == group.first) {
                    FGroups.back().second.insert(FGroups.back().second.end(), group.second.begin(), group.second.end());
                } else {
                    FGroups.push_back(std::move(group));
                }
            }
            FCount += later.FCount;
            later.FGroups.clear();
            return true;
        }
        ToPlane();
        FPenMark = 0;
        for (const auto& [pen, lines] : later.FGroups) {
            const std::uint8_t mark = MarkOf(pen);
            for (const TPaintSegment& l : lines) Lay(mark, std::max(1, pen.dWidth), l);
        }
        later.FGroups.clear();
        if (later.FMarks.empty() || later.FX0 > later.FX1 || later.FY0 > later.FY1) return true;
        std::uint8_t marks[256] = {};
        for (std::size_t k = 0; k < later.FPens.size(); ++k) marks[k + 1] = MarkOf(later.FPens[k]);
        for (std::int32_t y = later.FY0; y <= later.FY1; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth);
            for (std::int32_t x = later.FX0; x <= later.FX1; ++x) {
                const std::uint8_t m = later.FMarks[row + static_cast<std::size_t>(x)];
                if (m != 0) FMarks[row + static_cast<std::size_t>(x)] = marks[m];
            }
        }
        FX0 = std::min(FX0, later.FX0);
        FY0 = std::min(FY0, later.FY0);
        FX1 = std::max(FX1, later.FX1);
        FY1 = std::max(FY1, later.FY1);
        later.FMarks.clear();
        return true;
    }

private:
    void Defer(std::function<void(IPainter&)> step)
    {
        TakeLines();
        FSteps.push_back(std::move(step));
    }

    /// The lines held back so far become a step of the layer.
    void TakeLines()
    {
        if (FGroups.empty()) return;
        FSteps.push_back([groups = std::move(FGroups)](IPainter& dc) {
            for (const auto& [pen, lines] : groups) {
                dc.SetPen(pen);
                for (std::size_t i = 0; i < lines.size(); i += TSegmentBatch::kSize)
                    dc.DrawSegments(lines.data() + i, std::min(TSegmentBatch::kSize, lines.size() - i));
            }
        });
        FGroups.clear();
    }

    void Add(const TPaintSegment& s)
    {
        if (FMarks.empty()) {
            if (FGroups.empty() || FGroups.back().first != FPen) FGroups.push_back({FPen, {}});
            FGroups.back().second.push_back(s);
            if (++FCount > FMaxLines) ToPlane();
            return;
        }
        if (FPenMark == 0) FPenMark = MarkOf(FPen);
        Lay(FPenMark, std::max(1, FPen.dWidth), s);
    }

    /// From here on every line of the layer goes into the plane, in the order drawn.
    void ToPlane()
    {
        if (!FMarks.empty()) return;
        FMarks.assign(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight), 0);
        for (const auto& [pen, lines] : FGroups) {
            const std::uint8_t mark = MarkOf(pen);
            for (const TPaintSegment& l : lines) Lay(mark, std::max(1, pen.dWidth), l);
        }
        FGroups.clear();
        FPenMark = 0;
    }

    /// The plane's mark of the pen's colour (1, 2, ...), a new one for a colour not yet seen.
    /// The layers drawn here use a pen or two; past kMaxPens colours the last mark is shared.
    std::uint8_t MarkOf(const TPaintPen& pen)
    {
        std::size_t k = 0;
        while (k < FPens.size() && FPens[k].Color != pen.Color) ++k;
        if (k == kMaxPens) return static_cast<std::uint8_t>(kMaxPens);
        if (k == FPens.size()) FPens.push_back(pen);
        return static_cast<std::uint8_t>(k + 1);
    }

    /// Sets the pixels of the line from (X1, Y1) to (X2, Y2), both ends included, that lie in
    /// the window: along its longer axis one pixel per step, the other coordinate rounded
    /// (halves up). A wider pen sets a square of its width about each pixel.
    void Lay(std::uint8_t mark, std::int32_t dPen, const TPaintSegment& s)
    {
        const std::int32_t dHalf = (dPen - 1) / 2, dExtra = dPen - 1 - dHalf;
        if (std::max(s.X1, s.X2) + dExtra < 0 || std::min(s.X1, s.X2) - dHalf >= FWidth || std::max(s.Y1, s.Y2) + dExtra < 0 ||
            std::min(s.Y1, s.Y2) - dHalf >= FHeight) {
            return;
        }
        FX0 = std::max(0, std::min({FX0, s.X1 - dHalf, s.X2 - dHalf}));
        FY0 = std::max(0, std::min({FY0, s.Y1 - dHalf, s.Y2 - dHalf}));
        FX1 = std::min(FWidth - 1, std::max({FX1, s.X1 + dExtra, s.X2 + dExtra}));
        FY1 = std::min(FHeight - 1, std::max({FY1, s.Y1 + dExtra, s.Y2 + dExtra}));
        std::uint8_t* pBits = FMarks.data();
        const auto width = static_cast<std::size_t>(FWidth);
        const auto set = [&](std::int64_t x, std::int64_t y) { // the pen's square about (x, y)
            for (std::int64_t v = std::max<std::int64_t>(0, y - dHalf); v <= std::min<std::int64_t>(FHeight - 1, y + dExtra); ++v)
                for (std::int64_t u = std::max<std::int64_t>(0, x - dHalf); u <= std::min<std::int64_t>(FWidth - 1, x + dExtra);
                     ++u)
                    pBits[static_cast<std::size_t>(v) * width + static_cast<std::size_t>(u)] = mark;
        };
        const std::int64_t dx = std::int64_t{s.X2} - s.X1, dy = std::int64_t{s.Y2} - s.Y1;
        const bool bAlongX = std::abs(dx) >= std::abs(dy);
        // Along the major axis a from a1 to a1 + da (da >= 0), the minor b = b1 + q, where q
        // is (2 (a - a1) db + da) over 2 da rounded down and r is what remains of it.
        std::int64_t a1 = bAlongX ? s.X1 : s.Y1, b1 = bAlongX ? s.Y1 : s.X1;
        std::int64_t da = bAlongX ? dx : dy, db = bAlongX ? dy : dx;
        if (da < 0) {
            a1 += da;
            b1 += db;
            da = -da;
            db = -db;
        }
        if (da == 0) {
            set(s.X1, s.Y1);
            return;
        }
        const std::int64_t dLimit = (bAlongX ? FWidth : FHeight) - 1 + dHalf;
        const std::int64_t from = std::max(a1, std::int64_t{-dExtra}), to = std::min(a1 + da, dLimit);
        const std::int64_t d = 2 * da;
        std::int64_t q = 0, r = da;
        if (from > a1) { // the line starts off the window: step in at once
            const std::int64_t n = 2 * (from - a1) * db + da;
            q = n >= 0 ? n / d : -((-n + d - 1) / d);
            r = n - q * d;
        }
        const auto step = [&] {
            r += 2 * db;
            if (r >= d) {
                r -= d;
                ++q;
            } else if (r < 0) {
                r += d;
                --q;
            }
        };
        if (dPen > 1) {
            for (std::int64_t a = from; a <= to; ++a, step()) {
                if (bAlongX) {
                    set(a, b1 + q);
                } else {
                    set(b1 + q, a);
                }
            }
            return;
        }
        // One pixel wide: the pixel's place in the plane moves by one step along the major
        // axis and by one along the minor axis whenever q does.
        const std::int64_t dMinorLimit = bAlongX ? FHeight : FWidth;
        const std::int64_t dMajorStride = bAlongX ? 1 : FWidth, dMinorStride = bAlongX ? FWidth : 1;
        for (std::int64_t a = from; a <= to; ++a, step()) {
            const std::int64_t b = b1 + q;
            if (b >= 0 && b < dMinorLimit) pBits[a * dMajorStride + b * dMinorStride] = mark;
        }
    }

    TPaintPen FPen;
    std::int32_t FWidth, FHeight;
    std::size_t FMaxLines;
    std::size_t FCount = 0;
    std::int32_t FAtX = 0, FAtY = 0;
    std::vector<std::pair<TPaintPen, std::vector<TPaintSegment>>> FGroups;
    std::vector<std::function<void(IPainter&)>> FSteps;
    static constexpr std::size_t kMaxPens = 255;
    /// Per window pixel, row after row: 0, or the mark of the pen of the last line laid over it.
    std::vector<std::uint8_t> FMarks;
    std::vector<TPaintPen> FPens; // by mark - 1
    std::uint8_t FPenMark = 0;    // the mark of the current pen, once known
    // The box of the pixels the plane may have marked.
    std::int32_t FX0 = std::numeric_limits<std::int32_t>::max(), FY0 = std::numeric_limits<std::int32_t>::max();
    std::int32_t FX1 = -1, FY1 = -1;
};

} // namespace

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

// Each edge lays its length as ink into the cells it crosses (long edges in pieces of at most
// a cell, each piece into the cell of its middle). The cell is kSpacingsPerCell mean spacings
// of the points, with at most kMaxCellsPerSide cells a side; a cell's density is its ink over its area,
// in image pixels of line per image pixel of area.
struct TSurveyViewPainter::TInkRaster {
    static constexpr float kMaxCellsPerSide = 2048.0F;
    /// A cell spans a few point spacings, so that a regular grid of points does not beat
    /// against the cells (bands of more and less ink).
    static constexpr float kSpacingsPerCell = 4.0F;

    struct TLevel {
        float fCell = 1.0F;
        std::int32_t nX = 0, nY = 0;
        std::vector<float> density;
    };
    float fX0 = 0.0F, fY0 = 0.0F; // image pixel of the corner of cell (0, 0), every level
    std::vector<TLevel> levels;   // level k has cells 2^k times the side of level 0

    static std::shared_ptr<const TInkRaster> Build(const TMeshBuilder& mesh)
    {
        const std::int32_t dPoints = mesh.GetPointCount(), dEdges = mesh.GetEdgeCount();
        float xMin = INFINITY, yMin = INFINITY, xMax = -INFINITY, yMax = -INFINITY;
        TFloatPoint2D p;
        for (std::int32_t i = 1; i <= dPoints; ++i) {
            if (!mesh.GetPixelVertex(i, p) || !std::isfinite(p.fX) || !std::isfinite(p.fY)) continue;
            xMin = std::min(xMin, p.fX);
            yMin = std::min(yMin, p.fY);
            xMax = std::max(xMax, p.fX);
            yMax = std::max(yMax, p.fY);
        }
        if (dEdges <= 0 || !(xMin <= xMax) || !(yMin <= yMax)) return nullptr;
        auto ink = std::make_shared<TInkRaster>();
        ink->fX0 = xMin;
        ink->fY0 = yMin;
        const float w = xMax - xMin, h = yMax - yMin;
        const float fSpacing = std::sqrt(std::max(w * h, 1.0F) / static_cast<float>(std::max(dPoints, 1)));
        TLevel base;
        base.fCell = std::max({kSpacingsPerCell * fSpacing, w / kMaxCellsPerSide, h / kMaxCellsPerSide, 1e-3F});
        base.nX = static_cast<std::int32_t>(std::floor(w / base.fCell)) + 1;
        base.nY = static_cast<std::int32_t>(std::floor(h / base.fCell)) + 1;
        base.density.assign(static_cast<std::size_t>(base.nX) * static_cast<std::size_t>(base.nY), 0.0F);
        const float fInv = 1.0F / base.fCell;
        TFloatPoint2D a, b;
        for (std::int32_t i = 1; i <= dEdges; ++i) {
            if (!mesh.GetPixelEdge(i, a, b)) return nullptr;
            if (!std::isfinite(a.fX) || !std::isfinite(a.fY) || !std::isfinite(b.fX) || !std::isfinite(b.fY)) continue;
            const float dx = b.fX - a.fX, dy = b.fY - a.fY;
            const float len = std::sqrt(dx * dx + dy * dy);
            const std::int32_t pieces = std::max(1, static_cast<std::int32_t>(std::ceil(len * fInv)));
            const float share = len / static_cast<float>(pieces);
            for (std::int32_t k = 0; k < pieces; ++k) {
                const float t = (static_cast<float>(k) + 0.5F) / static_cast<float>(pieces);
                const auto cx = std::clamp(static_cast<std::int32_t>((a.fX + t * dx - xMin) * fInv), 0, base.nX - 1);
                const auto cy = std::clamp(static_cast<std::int32_t>((a.fY + t * dy - yMin) * fInv), 0, base.nY - 1);
                base.density[static_cast<std::size_t>(cy) * static_cast<std::size_t>(base.nX) + static_cast<std::size_t>(cx)] +=
                    share;
            }
        }
        const float fArea = base.fCell * base.fCell;
        for (float& d : base.density) d /= fArea;
        ink->levels.push_back(std::move(base));
        while (ink->levels.back().nX > 1 || ink->levels.back().nY > 1) {
            const TLevel& fine = ink->levels.back();
            TLevel coarse;
            coarse.fCell = fine.fCell * 2.0F;
            coarse.nX = (fine.nX + 1) / 2;
            coarse.nY = (fine.nY + 1) / 2;
            coarse.density.assign(static_cast<std::size_t>(coarse.nX) * static_cast<std::size_t>(coarse.nY), 0.0F);
            for (std::int32_t y = 0; y < fine.nY; ++y) {
                for (std::int32_t x = 0; x < fine.nX; ++x) {
                    coarse.density[static_cast<std::size_t>(y / 2) * static_cast<std::size_t>(coarse.nX) +
                                   static_cast<std::size_t>(x / 2)] +=
                        0.25F * fine.density[static_cast<std::size_t>(y) * static_cast<std::size_t>(fine.nX) +
                                             static_cast<std::size_t>(x)];
                }
            }
            ink->levels.push_back(std::move(coarse));
        }
        return ink;
    }
};

// Runs of consecutive placed vertices of each contour line (a vertex without a position ends a
// run), in list order. A vertex's thinning is the distance at which the recursive split of its
// piece of run at the farthest vertex from the chord would first leave it out: a frame that
// thins by t keeps the vertices whose thinning is at least t, which is the same split stopped
// at t.
struct TSurveyViewPainter::TContourIndex {
    struct TRun {
        std::uint32_t dFirst = 0, dCount = 0;
        TPixelBox box{};
        bool bHighlight = false;
    };
    static constexpr std::uint32_t kPiece = 256;
    const TPolylineManager* pContours = nullptr;
    std::int32_t dPolylines = 0;
    std::size_t dVertices = 0;
    std::vector<TRun> runs;
    std::vector<TFloatPoint2D> points;
    std::vector<float> thinning;
    /// The vertices kept at thinnings kCoarseFrom · 2^k, k = 0, 1, ...: copies of their places
    /// and thinnings, run after run (run r from runStart[r]), so that a coarse frame reads only
    /// what it may draw, in order.
    static constexpr float kCoarseFrom = 0.25F;
    struct TCoarse {
        float fThin = 0.0F;
        std::vector<TFloatPoint2D> points;
        std::vector<float> thinning;
        std::vector<std::uint32_t> runStart;
    };
    std::vector<TCoarse> coarse;

    static std::size_t VertexCount(const TPolylineManager& contours)
    {
        std::size_t n = 0;
        for (TPolyline* pl = contours.GetFirstPolyline(); pl != nullptr; pl = contours.GetNextPolyline(pl))
            n += static_cast<std::size_t>(pl->GetVertexCount());
        return n;
    }

    /// The first and the last line and their vertex counts: what a rebuilt or edited set of
    /// lines changes, seen without walking every line in every frame.
    struct TEnds {
        const TPolyline* pFirst = nullptr;
        const TPolyline* pLast = nullptr;
        std::int32_t dFirst = 0, dLast = 0;
        friend bool operator==(const TEnds&, const TEnds&) = default;
    };
    TEnds ends;
    static TEnds EndsOf(const TPolylineManager& contours)
    {
        TEnds e{contours.GetFirstPolyline(), contours.GetLastPolyline()};
        e.dFirst = e.pFirst != nullptr ? e.pFirst->GetVertexCount() : 0;
        e.dLast = e.pLast != nullptr ? e.pLast->GetVertexCount() : 0;
        return e;
    }

    bool Fits(const TPolylineManager& contours) const
    {
        return pContours == &contours && dPolylines == contours.GetPolylineCount() && ends == EndsOf(contours);
    }

    static std::shared_ptr<const TContourIndex> Build(const TPolylineManager& contours)
    {
        auto index = std::make_shared<TContourIndex>();
        index->pContours = &contours;
        index->dPolylines = contours.GetPolylineCount();
        index->dVertices = VertexCount(contours);
        index->ends = EndsOf(contours);
        index->points.reserve(index->dVertices);
        const auto close = [&](TRun& run) {
            run.dCount = static_cast<std::uint32_t>(index->points.size()) - run.dFirst;
            if (run.dCount >= 2) index->runs.push_back(run);
            run.dFirst = static_cast<std::uint32_t>(index->points.size());
            run.box = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        };
        for (TPolyline* pl = contours.GetFirstPolyline(); pl != nullptr; pl = contours.GetNextPolyline(pl)) {
            TRun run;
            run.bHighlight = pl->bHighlight;
            run.dFirst = static_cast<std::uint32_t>(index->points.size());
            run.box = {INFINITY, INFINITY, -INFINITY, -INFINITY};
            for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
                const TFloatPoint2D& p = v->ptPixelCoords;
                if (!std::isfinite(p.fX) || !std::isfinite(p.fY)) {
                    close(run);
                    continue;
                }
                index->points.push_back(p);
                run.box = {std::min(run.box.fX0, p.fX), std::min(run.box.fY0, p.fY), std::max(run.box.fX1, p.fX),
                           std::max(run.box.fY1, p.fY)};
            }
            close(run);
        }
        index->thinning.assign(index->points.size(), INFINITY);
        struct TSpan {
            std::uint32_t i, j;
            float cap;
        };
        std::vector<TSpan> stack;
        for (const TRun& run : index->runs) {
            // Split in pieces of at most kPiece vertices, whose ends always stay: the cost of a
            // split is bounded however unevenly a long line divides.
            for (std::uint32_t i = run.dFirst; i + 1 < run.dFirst + run.dCount; i += kPiece - 1)
                stack.push_back({i, std::min(i + kPiece - 1, run.dFirst + run.dCount - 1), INFINITY});
            while (!stack.empty()) {
                const TSpan span = stack.back();
                stack.pop_back();
                if (span.j - span.i < 2) continue;
                const TFloatPoint2D a = index->points[span.i], b = index->points[span.j];
                const double dx = double{b.fX} - a.fX, dy = double{b.fY} - a.fY, len2 = dx * dx + dy * dy;
                double dMax = -1.0;
                std::uint32_t kMax = span.i + 1;
                for (std::uint32_t k = span.i + 1; k < span.j; ++k) {
                    const TFloatPoint2D& p = index->points[k];
                    const double px = double{p.fX} - a.fX, py = double{p.fY} - a.fY;
                    const double t = len2 > 0.0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
                    const double ex = px - t * dx, ey = py - t * dy, d = ex * ex + ey * ey;
                    if (d > dMax) {
                        dMax = d;
                        kMax = k;
                    }
                }
                const float fKeep = std::min(span.cap, static_cast<float>(std::sqrt(dMax)));
                index->thinning[kMax] = fKeep;
                stack.push_back({span.i, kMax, fKeep});
                stack.push_back({kMax, span.j, fKeep});
            }
        }
        for (float fThin = kCoarseFrom; fThin < 4096.0F; fThin *= 2.0F) {
            TCoarse level;
            level.fThin = fThin;
            for (const TRun& run : index->runs) {
                level.runStart.push_back(static_cast<std::uint32_t>(level.points.size()));
                for (std::uint32_t k = run.dFirst; k < run.dFirst + run.dCount; ++k) {
                    if (index->thinning[k] < fThin) continue;
                    level.points.push_back(index->points[k]);
                    level.thinning.push_back(index->thinning[k]);
                }
            }
            level.runStart.push_back(static_cast<std::uint32_t>(level.points.size()));
            const std::size_t dKept = level.points.size();
            index->coarse.push_back(std::move(level));
            if (dKept <= 2 * index->runs.size()) break; // only the ends are left
        }
        return index;
    }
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
    // The mesh and the contour lines are drawn into memory in two parts side by side (the
    // second part over the first), then handed to the surface in this order.
    const bool bMesh = bShowTIN && Mesh != nullptr, bContours = bShowCDL && Contours != nullptr;
    const TPaintPen pen = DC.GetPen();
    TLayer mesh[2] = {{pen, dWidth, dHeight, dMaxFrameLines}, {pen, dWidth, dHeight, dMaxFrameLines}};
    TLayer contours[2] = {{pen, dWidth, dHeight, dMaxFrameLines}, {pen, dWidth, dHeight, dMaxFrameLines}};
    // Contour lines too few to thin go whole to the second part, which draws less of the mesh.
    std::size_t dWholeContours = 0;
    if (bMesh && bContours) {
        dWholeContours = ContourVerticesReaching(VisibleImagePixels(dWidth, dHeight));
        if (dWholeContours > dMaxFrameContourVertices) dWholeContours = 0;
    }
    const auto draw = [&](std::size_t part) {
        if (bMesh) DrawMesh(mesh[part], dWidth, dHeight, part, 2, dWholeContours);
        if (bContours) DrawContours(contours[part], dWidth, dHeight, part, 2);
    };
    {
        std::jthread worker;
        if (bMesh || bContours) worker = std::jthread(draw, 1);
        draw(0);
    }
    for (TLayer* layer : {mesh, contours}) {
        const bool bMerged = layer[0].Merge(layer[1]);
        layer[0].Finish(DC);
        if (!bMerged) layer[1].Finish(DC);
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

void TSurveyViewPainter::DrawMesh(IPainter& DC, std::int32_t dWidth, std::int32_t dHeight, std::size_t dPart, std::size_t dParts,
                                  std::size_t dLastPartLoad) const
{
    const std::shared_ptr<const TEdgeIndex> index = EdgeIndex;
    if (!index || !index->Fits(*Mesh) || CoordTrans == nullptr || !View->HasGeoreference()) {
        if (dPart == 0) Mesh->Draw(DC, CoordTrans, View);
        return;
    }
    if (index->nX == 0) return;
    const TPixelBox visible = VisibleImagePixels(dWidth, dHeight);
    const float xLo = visible.fX0, xHi = visible.fX1, yLo = visible.fY0, yHi = visible.fY1;
    const float xEnd = index->fX0 + static_cast<float>(index->nX) * index->fCell;
    const float yEnd = index->fY0 + static_cast<float>(index->nY) * index->fCell;
    const bool bCellsVisible = xHi >= index->fX0 && yHi >= index->fY0 && xLo <= xEnd && yLo <= yEnd;
    // The cells the frame reads (none when the window is off them).
    const std::int32_t cx0 = std::max(0, index->CellX(xLo) - TEdgeIndex::kReach), cx1 = index->CellX(xHi);
    const std::int32_t cy0 = std::max(0, index->CellY(yLo) - TEdgeIndex::kReach);
    const std::int32_t cy1 = bCellsVisible ? index->CellY(yHi) : cy0 - 1;
    const auto cellsOfRow = [&](std::int32_t cy) {
        const auto row = static_cast<std::size_t>(cy) * static_cast<std::size_t>(index->nX);
        return std::pair{index->cellStart[row + static_cast<std::size_t>(cx0)],
                         index->cellStart[row + static_cast<std::size_t>(cx1) + 1]};
    };

    if (bCellsVisible && InkRaster) {
        // The edges filed under the cells the frame reads, and every wide one: more than a
        // frame can draw line by line, the mesh goes as ink per pixel.
        std::size_t dReaching = index->wide.size();
        for (std::int32_t cy = cy0; cy <= cy1; ++cy) dReaching += cellsOfRow(cy).second - cellsOfRow(cy).first;
        if (dReaching > dMaxFrameEdges) {
            DrawMeshInk(DC, *InkRaster, dWidth, dHeight, dPart, dParts);
            return;
        }
    }

    const TPaintPen oldPen = DC.GetPen();
    DC.SetPen({TMeshBuilder::kEdgeColor, 1});
    TSegmentBatch batch(DC);
    auto add = [&](std::int32_t i) {
        TFloatPoint2D a, b;
        TPaintSegment s;
        if (!Mesh->GetPixelEdge(i, a, b) || !View->ImagePixelToWindow(a.fX, a.fY, s.X1, s.Y1) ||
            !View->ImagePixelToWindow(b.fX, b.fY, s.X2, s.Y2)) {
            return; // a damaged vertex: its edges are left out
        }
        batch.Add(s);
    };
    // This part's share of the rows of cells; the wide edges go with the first part.
    // This part's rows of cells: the parts' shares of the edges and of the last part's other
    // load (counted first) are about equal.
    std::size_t dEdges = 0;
    for (std::int32_t cy = cy0; cy <= cy1; ++cy) dEdges += cellsOfRow(cy).second - cellsOfRow(cy).first;
    const auto rowAt = [&](std::size_t k) { // the first row of part k
        if (k == 0) return cy0;
        if (k >= dParts) return cy1 + 1;
        const std::size_t dBefore = std::min(dEdges, (dEdges + dLastPartLoad) * k / dParts);
        std::int32_t cy = cy0;
        for (std::size_t n = 0; cy <= cy1 && n < dBefore; ++cy) n += cellsOfRow(cy).second - cellsOfRow(cy).first;
        return cy;
    };
    const std::int32_t rowFrom = rowAt(dPart), rowTo = rowAt(dPart + 1);
    for (std::int32_t cy = rowFrom; cy < rowTo; ++cy) {
        const auto [from, to] = cellsOfRow(cy);
        for (std::uint32_t e = from; e < to; ++e) add(index->edges[e]);
    }
    for (const std::int32_t i : index->wide) {
        if (dPart != 0) break;
        TFloatPoint2D a, b;
        if (!Mesh->GetPixelEdge(i, a, b)) continue;
        if (std::max(a.fX, b.fX) < xLo || std::min(a.fX, b.fX) > xHi || std::max(a.fY, b.fY) < yLo ||
            std::min(a.fY, b.fY) > yHi) {
            continue;
        }
        add(i);
    }
    batch.Flush();
    DC.SetPen(oldPen);
}

void TSurveyViewPainter::DrawMeshInk(IPainter& DC, const TInkRaster& ink, std::int32_t dWidth, std::int32_t dHeight,
                                     std::size_t dPart, std::size_t dParts) const
{
    if (dWidth <= 0 || dHeight <= 0) return;
    // Window pixel (x, y) has its centre at image pixel (x0 + (x + ½) z, y0 - (dHeight - y - ½) z).
    const double z = View->GetZoomFactor();
    const TPoint origin = View->GetImgPixelCoord(0, dHeight);
    // The finest level whose cells are no smaller than a window pixel (the finest there is
    // when a pixel is smaller than its cells).
    std::size_t k = 0;
    while (k + 1 < ink.levels.size() && ink.levels[k].fCell < z) ++k;
    if (k > 0 && ink.levels[k].fCell > z && ink.levels[k - 1].fCell >= z / 2.0) --k;
    const TInkRaster::TLevel& level = ink.levels[k];

    // The cell under each window column and row (-1: off the raster).
    // Per window column and row: the two cells whose centres enclose the pixel's centre and
    // the weight of the second (clamped at the raster's outer cells), or cell -1 off the raster.
    struct TTap {
        std::int32_t c0 = -1, c1 = -1;
        float fW = 0.0F;
    };
    const auto taps = [&](std::int32_t n, const auto& imageAt, float fFrom, std::int32_t nCells) {
        std::vector<TTap> out(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            const double u = (imageAt(i) - fFrom) / level.fCell;
            if (!(u >= 0.0 && u < nCells)) continue;
            const double c = std::clamp(std::floor(u - 0.5), 0.0, static_cast<double>(nCells - 1));
            TTap& t = out[static_cast<std::size_t>(i)];
            t.c0 = static_cast<std::int32_t>(c);
            t.c1 = std::min(t.c0 + 1, nCells - 1);
            t.fW = static_cast<float>(std::clamp(u - 0.5 - c, 0.0, 1.0));
        }
        return out;
    };
    const std::vector<TTap> cols = taps(
        dWidth, [&](std::int32_t x) { return origin.X + (x + 0.5) * z; }, ink.fX0, level.nX);
    const std::vector<TTap> rows = taps(
        dHeight, [&](std::int32_t y) { return origin.Y - (dHeight - y - 0.5) * z; }, ink.fY0, level.nY);
    const auto on = [](const TTap& t) { return t.c0 >= 0; };
    const auto x0 = static_cast<std::int32_t>(std::find_if(cols.begin(), cols.end(), on) - cols.begin());
    const auto x1 = static_cast<std::int32_t>(cols.rend() - std::find_if(cols.rbegin(), cols.rend(), on));
    const auto yFirst = static_cast<std::int32_t>(std::find_if(rows.begin(), rows.end(), on) - rows.begin());
    const auto yEnd = static_cast<std::int32_t>(rows.rend() - std::find_if(rows.rbegin(), rows.rend(), on));
    // This part's share of the rows.
    const auto dRows = static_cast<std::size_t>(std::max(0, yEnd - yFirst));
    const auto y0 = yFirst + static_cast<std::int32_t>(dRows * dPart / dParts);
    const auto y1 = yFirst + static_cast<std::int32_t>(dRows * (dPart + 1) / dParts);
    if (x0 >= x1 || y0 >= y1) return;

    // A line one window pixel wide covers its length in window pixels: per window pixel the
    // ink is the density times z.
    const auto w = static_cast<std::size_t>(x1 - x0);
    std::vector<std::uint8_t> shares(w * static_cast<std::size_t>(y1 - y0), 0);
    const auto fScale = static_cast<float>(255.0 * z);
    const auto row = [&](std::int32_t c) {
        return level.density.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(level.nX);
    };
    for (std::int32_t y = y0; y < y1; ++y) {
        const TTap& ty = rows[static_cast<std::size_t>(y)];
        if (ty.c0 < 0) continue;
        const float* pRow0 = row(ty.c0);
        const float* pRow1 = row(ty.c1);
        std::uint8_t* out = shares.data() + static_cast<std::size_t>(y - y0) * w;
        for (std::int32_t x = x0; x < x1; ++x) {
            const TTap& tx = cols[static_cast<std::size_t>(x)];
            if (tx.c0 < 0) continue;
            const float top = pRow0[tx.c0] + tx.fW * (pRow0[tx.c1] - pRow0[tx.c0]);
            const float bottom = pRow1[tx.c0] + tx.fW * (pRow1[tx.c1] - pRow1[tx.c0]);
            out[x - x0] = static_cast<std::uint8_t>(std::min(255.0F, (top + ty.fW * (bottom - top)) * fScale + 0.5F));
        }
    }
    DC.BlendShares(shares.data(), static_cast<std::int32_t>(w), x0, y0, x1 - x0, y1 - y0, TMeshBuilder::kEdgeColor);
}

std::size_t TSurveyViewPainter::ContourVerticesReaching(const TPixelBox& visible) const
{
    const std::shared_ptr<const TContourIndex> index = ContourIndex;
    std::size_t dReaching = 0;
    if (index && index->Fits(*Contours) && CoordTrans != nullptr && View->HasGeoreference()) {
        for (const auto& run : index->runs) {
            const TPixelBox& b = run.box;
            const bool bMeets = b.fX1 >= visible.fX0 && b.fX0 <= visible.fX1 && b.fY1 >= visible.fY0 && b.fY0 <= visible.fY1;
            dReaching += bMeets ? run.dCount : 0;
        }
    }
    return dReaching;
}

void TSurveyViewPainter::DrawContours(IPainter& DC, std::int32_t dWidth, std::int32_t dHeight, std::size_t dPart,
                                      std::size_t dParts) const
{
    const TPixelBox visible = VisibleImagePixels(dWidth, dHeight);
    const std::shared_ptr<const TContourIndex> index = ContourIndex;
    const auto meets = [&visible](const TPixelBox& b) {
        return b.fX1 >= visible.fX0 && b.fX0 <= visible.fX1 && b.fY1 >= visible.fY0 && b.fY0 <= visible.fY1;
    };
    const std::size_t dReaching = ContourVerticesReaching(visible);
    if (dReaching <= dMaxFrameContourVertices) {
        if (dPart + 1 == dParts) Contours->Draw(DC, CoordTrans, View, &visible);
        return;
    }
    // This part's runs: about its share of the vertices that reach the window.
    std::size_t dRunFrom = index->runs.size(), dRunTo = index->runs.size(), dSoFar = 0;
    for (std::size_t r = 0; r < index->runs.size(); ++r) {
        if (dRunFrom == index->runs.size() && dSoFar >= dReaching * dPart / dParts) dRunFrom = r;
        if (dSoFar >= dReaching * (dPart + 1) / dParts) {
            dRunTo = r;
            break;
        }
        dSoFar += meets(index->runs[r].box) ? index->runs[r].dCount : 0;
    }

    const auto z = static_cast<float>(View->GetZoomFactor());
    const float fThin = static_cast<float>(kThinPixels) * z;
    const TPaintPen oldPen = DC.GetPen();
    TSegmentBatch batch(DC);
    bool bPenSet = false, bMasterPen = false;
    // The coarsest copy that still holds every vertex this frame keeps.
    const TContourIndex::TCoarse* pLevel = nullptr;
    for (const auto& level : index->coarse)
        if (level.fThin <= fThin) pLevel = &level;
    for (std::size_t r = dRunFrom; r < dRunTo; ++r) {
        const auto& run = index->runs[r];
        if (!meets(run.box) || std::max(run.box.fX1 - run.box.fX0, run.box.fY1 - run.box.fY0) < z) continue;
        if (!bPenSet || run.bHighlight != bMasterPen) {
            batch.Flush();
            DC.SetPen(run.bHighlight ? TPolylineManager::kMasterPen : TPolylineManager::kIntermediatePen);
            bPenSet = true;
            bMasterPen = run.bHighlight;
        }
        // The run's vertices in the coarse copy, or all of them.
        const TFloatPoint2D* pPoints = pLevel != nullptr ? pLevel->points.data() : index->points.data();
        const float* pThinning = pLevel != nullptr ? pLevel->thinning.data() : index->thinning.data();
        const std::uint32_t first = pLevel != nullptr ? pLevel->runStart[r] : run.dFirst;
        const std::uint32_t to = pLevel != nullptr ? pLevel->runStart[r + 1] : run.dFirst + run.dCount;
        const TFloatPoint2D* pFrom = &pPoints[first];
        TPaintSegment s;
        bool bFromPlaced = false;
        for (std::uint32_t i = first + 1; i < to; ++i) {
            if (pThinning[i] < fThin) continue;
            const TFloatPoint2D& p = pPoints[i];
            const bool bOutside =
                (pFrom->fX < visible.fX0 && p.fX < visible.fX0) || (pFrom->fX > visible.fX1 && p.fX > visible.fX1) ||
                (pFrom->fY < visible.fY0 && p.fY < visible.fY0) || (pFrom->fY > visible.fY1 && p.fY > visible.fY1);
            if (bOutside) {
                pFrom = &p;
                bFromPlaced = false;
                continue;
            }
            if (!bFromPlaced) View->ImagePixelToWindow(pFrom->fX, pFrom->fY, s.X1, s.Y1);
            View->ImagePixelToWindow(p.fX, p.fY, s.X2, s.Y2);
            pFrom = &p;
            bFromPlaced = true;
            if (s.X1 == s.X2 && s.Y1 == s.Y2) continue; // within one pixel: the line goes on from here
            batch.Add(s);
            s.X1 = s.X2;
            s.Y1 = s.Y2;
        }
    }
    batch.Flush();
    DC.SetPen(oldPen);
}

void TSurveyViewPainter::RefreshPixelCaches() const
{
    if (View == nullptr) return;
    if (Contours != nullptr) Contours->CalcPixelCoords(CoordTrans, View);
    if (Mesh != nullptr) {
        Mesh->CalcPixelCoords(CoordTrans, View);
        EdgeIndex = TEdgeIndex::Build(*Mesh);
        InkRaster = EdgeIndex ? TInkRaster::Build(*Mesh) : nullptr;
    }
    if (Contours != nullptr) ContourIndex = TContourIndex::Build(*Contours);
}

} // namespace varnolt
