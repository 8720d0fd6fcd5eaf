#include "view/TSurveyViewPainter.h"

#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"
#include "tests/support/TRecordingPainter.h"
#include "tests/terrain/TerrainTestSupport.h"
#include "view/TImageViewObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace varnolt {
namespace {

using testing::TRecordingPainter;
using TKind = TRecordingPainter::TKind;

constexpr TPaintPen kOtherPen{{1, 2, 3}, 7}; // TRecordingPainter's starting pen
constexpr TPaintPen kZonePen{{0, 0, 0}, 2};
constexpr TPaintPen kTinPen{TMeshBuilder::kEdgeColor, 1};
constexpr TPaintPen kMasterPen{{255, 0, 0}, 1};
constexpr TPaintPen kIntermediatePen{{0, 0, 0}, 1};

/// Places map point (x, y) at image pixel (x, y) and image pixel (X, Y) at window point
/// (2X, 2Y); map points with x in `failing` cannot be placed.
class TFakeOverlayView final : public IOverlayView {
public:
    bool bHasImage = true;
    std::set<double> failing;

    bool HasGeoreference() const override { return bHasImage; }
    bool RealToImagePixel(const TPoint2D& ptReal, TFloatPoint2D& ptPixel) const override
    {
        if (failing.count(ptReal.fX) != 0) return false;
        ptPixel = {static_cast<float>(ptReal.fX), static_cast<float>(ptReal.fY)};
        return true;
    }
    bool ImagePixelToWindow(float fX, float fY, std::int32_t& x, std::int32_t& y) const override
    {
        if (!std::isfinite(fX) || !std::isfinite(fY)) return false;
        x = static_cast<std::int32_t>(fX * 2);
        y = static_cast<std::int32_t>(fY * 2);
        return true;
    }
};

TPoint3D P3(double x, double y, double z)
{
    TPoint3D p;
    p.fX = x;
    p.fY = y;
    p.fZ = z;
    return p;
}

TMissionPerimeter ZoneOf(const std::vector<TPoint2D>& pts)
{
    TMissionPerimeter zone;
    for (const TPoint2D& p : pts) zone.AddPoint(p);
    return zone;
}

std::vector<TPaintSegment> Segments(const TRecordingPainter& dc)
{
    std::vector<TPaintSegment> out;
    for (const auto& l : dc.lines) out.push_back(l.Segment);
    return out;
}

TEST(SurveyZoneDrawing, ClosesThePolygonFromTheLastVertexAndSkipsVerticesThatCannotBePlaced)
{
    struct TCase {
        const char* name;
        std::vector<TPoint2D> zone;
        std::set<double> failing;
        std::vector<TPaintSegment> expected;
    };
    const std::vector<TCase> cases = {
        {"triangle", {{1, 1}, {5, 1}, {5, 4}}, {}, {{10, 8, 2, 2}, {2, 2, 10, 2}, {10, 2, 10, 8}}},
        {"two vertices draw there and back", {{1, 1}, {5, 1}}, {}, {{10, 2, 2, 2}, {2, 2, 10, 2}}},
        {"middle vertex left out", {{1, 1}, {3, 3}, {5, 1}, {5, 4}}, {3}, {{10, 8, 2, 2}, {2, 2, 10, 2}, {10, 2, 10, 8}}},
        {"one vertex draws nothing", {{1, 1}}, {}, {}},
        {"last vertex unplaceable draws nothing", {{1, 1}, {5, 1}, {7, 4}}, {7}, {}},
    };
    const TCoordinateTransformation utm;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFakeOverlayView view;
        view.failing = c.failing;
        TRecordingPainter dc;
        ZoneOf(c.zone).Draw(dc, &utm, &view);
        EXPECT_EQ(Segments(dc), c.expected);
        if (c.expected.empty()) {
            EXPECT_TRUE(dc.calls.empty());
            continue;
        }
        ASSERT_GE(dc.calls.size(), 3U);
        EXPECT_EQ(dc.calls.front().Kind, TKind::SetPen);
        EXPECT_EQ(dc.calls.front().Pen, kZonePen);
        EXPECT_EQ(dc.calls[1].Kind, TKind::MoveTo);
        for (const auto& l : dc.lines) EXPECT_EQ(l.Pen, kZonePen);
        EXPECT_EQ(dc.pen, kOtherPen); // the previous pen is back
    }
}

TEST(SurveyOverlayDrawing, DrawsNothingWithoutAViewImage)
{
    TFakeOverlayView view;
    const TCoordinateTransformation utm;
    TMeshBuilder mesh;
    testing::BuildMesh(mesh, {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}, {10, 10, 4}});
    TPolylineManager contours;
    TPolyline* pl = contours.NewPolyline();
    pl->AddVertex(P3(1, 1, 0));
    pl->AddVertex(P3(2, 2, 0));
    mesh.CalcPixelCoords(&utm, &view);
    contours.CalcPixelCoords(&utm, &view);

    view.bHasImage = false;
    TRecordingPainter dc;
    ZoneOf({{1, 1}, {5, 1}, {5, 4}}).Draw(dc, &utm, &view);
    mesh.Draw(dc, &utm, &view);
    contours.Draw(dc, &utm, &view);
    // Nor without a coordinate transformation or without a view.
    view.bHasImage = true;
    mesh.Draw(dc, nullptr, &view);
    contours.Draw(dc, nullptr, &view);
    mesh.Draw(dc, &utm, nullptr);
    contours.Draw(dc, &utm, nullptr);
    ZoneOf({{1, 1}, {5, 1}, {5, 4}}).Draw(dc, &utm, nullptr);
    EXPECT_TRUE(dc.calls.empty());
}

TEST(SurveyMeshDrawing, DrawsEveryUniqueEdgeFromTheCacheInTheMeshPen)
{
    TFakeOverlayView view;
    view.failing = {30}; // the vertex at x = 30 cannot be placed: cached as (0, 0)
    const TCoordinateTransformation utm;
    TMeshBuilder mesh;
    testing::BuildMesh(mesh, {{0, 0, 1}, {10, 0, 2}, {0, 10, 3}, {10, 10, 4}, {30, 5, 5}});
    ASSERT_GT(mesh.GetEdgeCount(), 0);

    TRecordingPainter before;
    mesh.Draw(before, &utm, &view); // no cache yet
    EXPECT_TRUE(before.calls.empty());
    TFloatPoint2D pt;
    EXPECT_FALSE(mesh.GetPixelVertex(1, pt));

    mesh.CalcPixelCoords(&utm, &view);
    std::vector<TPaintSegment> expected;
    for (std::int32_t i = 1; i <= mesh.GetEdgeCount(); ++i) {
        TMeshVertex a, b;
        ASSERT_TRUE(mesh.GetEdge(i, a, b));
        const auto cached = [](const TMeshVertex& v) {
            return v.x == 30 ? TFloatPoint2D{} : TFloatPoint2D{float(v.x), float(v.y)};
        };
        TFloatPoint2D p1, p2;
        ASSERT_TRUE(mesh.GetPixelEdge(i, p1, p2));
        EXPECT_EQ(p1.fX, cached(a).fX);
        EXPECT_EQ(p1.fY, cached(a).fY);
        EXPECT_EQ(p2.fX, cached(b).fX);
        EXPECT_EQ(p2.fY, cached(b).fY);
        expected.push_back({int(cached(a).fX * 2), int(cached(a).fY * 2), int(cached(b).fX * 2), int(cached(b).fY * 2)});
    }
    EXPECT_FALSE(mesh.GetPixelEdge(0, pt, pt));
    EXPECT_FALSE(mesh.GetPixelEdge(mesh.GetEdgeCount() + 1, pt, pt));

    TRecordingPainter dc;
    mesh.Draw(dc, &utm, &view);
    EXPECT_EQ(Segments(dc), expected);
    for (const auto& l : dc.lines) EXPECT_EQ(l.Pen, kTinPen);
    EXPECT_EQ(dc.pen, kOtherPen);

    // New data makes the cache stale until it is computed again.
    mesh.AddPoint(40, 40, 1, false);
    TRecordingPainter stale;
    mesh.Draw(stale, &utm, &view);
    EXPECT_TRUE(stale.calls.empty());
    EXPECT_FALSE(mesh.GetPixelVertex(1, pt));
}

TEST(SurveyContourDrawing, DrawsMasterContoursInTheMasterPenAndOneVertexOnlyMoves)
{
    TFakeOverlayView view;
    const TCoordinateTransformation utm;
    TPolylineManager contours;
    TPolyline* a = contours.NewPolyline(); // intermediate
    a->AddVertex(P3(1, 1, 100));
    a->AddVertex(P3(2, 1, 100));
    a->AddVertex(P3(2, 3, 100));
    TPolyline* b = contours.NewPolyline(); // master, closed ring
    b->bHighlight = true;
    b->AddVertex(P3(5, 5, 110));
    b->AddVertex(P3(6, 5, 110));
    b->AddVertex(P3(5, 6, 110));
    b->AddVertex(P3(5, 5, 110));
    TPolyline* c = contours.NewPolyline(); // one vertex
    c->AddVertex(P3(9, 9, 120));
    contours.NewPolyline(); // empty

    view.failing = {9};
    c->GetFirstVertex()->ptPixelCoords = {4, 4}; // an old cached value stays when placing fails
    contours.CalcPixelCoords(&utm, &view);
    EXPECT_EQ(c->GetFirstVertex()->ptPixelCoords.fX, 4.0F);
    EXPECT_EQ(b->GetLastVertex()->ptPixelCoords.fY, 5.0F);

    TRecordingPainter dc;
    contours.Draw(dc, &utm, &view);
    ASSERT_EQ(dc.lines.size(), 5U);
    const std::vector<TPaintSegment> expected = {
        {2, 2, 4, 2}, {4, 2, 4, 6}, {10, 10, 12, 10}, {12, 10, 10, 12}, {10, 12, 10, 10}};
    EXPECT_EQ(Segments(dc), expected);
    EXPECT_EQ(dc.lines[0].Pen, kIntermediatePen);
    EXPECT_EQ(dc.lines[1].Pen, kIntermediatePen);
    for (std::size_t i = 2; i < 5; ++i) EXPECT_EQ(dc.lines[i].Pen, kMasterPen);
    // The one-vertex polyline drew nothing but left the pen at its vertex.
    EXPECT_EQ(dc.curX, 8);
    EXPECT_EQ(dc.curY, 8);
    EXPECT_EQ(dc.pen, kOtherPen);
}

TEST(SurveyContourDrawing, VerticesWithoutAFinitePositionBreakTheLine)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    TFakeOverlayView view;
    const TCoordinateTransformation utm;
    TPolylineManager contours;
    TPolyline* pl = contours.NewPolyline();
    const std::vector<TFloatPoint2D> cached = {{1, 1}, {kNaN, 1}, {2, 1}, {2, 3}, {3, kInf}, {-kInf, 4}, {4, 4}};
    for (const auto& p : cached) {
        pl->AddVertex(P3(0, 0, 100));
        pl->GetLastVertex()->ptPixelCoords = p;
    }
    TRecordingPainter dc;
    contours.Draw(dc, &utm, &view);
    const std::vector<TPaintSegment> expected = {{4, 2, 4, 6}};
    EXPECT_EQ(Segments(dc), expected);
    EXPECT_EQ(dc.curX, 8); // the pen ends at the last vertex that has a position
    EXPECT_EQ(dc.curY, 8);
}

/// A 400 × 300 picture whose pixel (column, row) centre lies at map point
/// (500000 + 10·column, 5000000 − 10·row).
PPMImageObject GeoreferencedImage()
{
    auto image = std::make_unique<TPMImageObject>();
    EXPECT_TRUE(image->NewImage(400, 300));
    image->GetWorldFileObject().SetWParams(10, 0, 0, -10, 500000, 5000000);
    return image;
}

TEST(TSurveyViewPainter, PaintsHatchThenImageThenOverlaysAndHidesWhatIsSwitchedOff)
{
    const PPMImageObject image = GeoreferencedImage();
    TImageViewObject view;
    view.SetWindowSize(400, 300);
    view.SetImageParams(&image); // zoom 1: image pixel = window pixel
    const TCoordinateTransformation utm;
    TMissionPerimeter zone = ZoneOf({{500100, 4999900}, {501000, 4999900}, {501000, 4998000}});
    TMeshBuilder mesh;
    testing::BuildMesh(mesh, {{500000, 5000000, 1}, {500500, 5000000, 2}, {500000, 4998000, 3}, {500500, 4998000, 4}});
    TPolylineManager contours;
    TPolyline* pl = contours.NewPolyline();
    pl->AddVertex(P3(500200, 4999000, 0));
    pl->AddVertex(P3(500300, 4999000, 0));

    TSurveyViewPainter painter;
    painter.View = &view;
    painter.CoordTrans = &utm;
    painter.Zone = &zone;
    painter.Mesh = &mesh;
    painter.Contours = &contours;
    painter.RefreshPixelCaches();

    const auto kinds = [&](bool bImage, bool bZone, bool bTin, bool bCdl) {
        painter.bShowImage = bImage;
        painter.bShowZone = bZone;
        painter.bShowTIN = bTin;
        painter.bShowCDL = bCdl;
        TRecordingPainter dc;
        painter.Paint(dc, 400, 300);
        std::vector<TPaintPen> pens; // the pen of each drawing layer, in order
        for (const auto& c : dc.calls)
            if (c.Kind == TKind::SetPen && c.Pen != kOtherPen && (pens.empty() || pens.back() != c.Pen)) pens.push_back(c.Pen);
        EXPECT_EQ(dc.calls.front().Kind, TKind::Hatch);
        EXPECT_EQ(dc.calls.front().X1, -2);
        EXPECT_EQ(dc.calls.front().Y1, -2);
        EXPECT_EQ(dc.calls.front().X2, 404);
        EXPECT_EQ(dc.calls.front().Y2, 304);
        EXPECT_EQ(dc.calls.front().Pen.Color, (TPaintColor{200, 240, 200}));
        bool bStretched = false;
        for (const auto& c : dc.calls) bStretched = bStretched || c.Kind == TKind::Stretch;
        EXPECT_EQ(bStretched, bImage);
        if (bImage) {
            EXPECT_EQ(dc.calls[1].Kind, TKind::Stretch);
        }
        return pens;
    };
    EXPECT_EQ(kinds(true, true, true, true), (std::vector<TPaintPen>{kZonePen, kTinPen, kIntermediatePen}));
    // Without the image the hatch stays behind the overlays.
    EXPECT_EQ(kinds(false, true, true, true), (std::vector<TPaintPen>{kZonePen, kTinPen, kIntermediatePen}));
    EXPECT_EQ(kinds(true, false, true, false), (std::vector<TPaintPen>{kTinPen}));
    EXPECT_EQ(kinds(false, true, false, true), (std::vector<TPaintPen>{kZonePen, kIntermediatePen}));
    EXPECT_TRUE(kinds(false, false, false, false).empty());

    // The zone lands where the georeference puts it: its last vertex is pixel (100, 200), its
    // first (10, 10).
    painter.bShowZone = true;
    TRecordingPainter dc;
    zone.Draw(dc, &utm, &view);
    ASSERT_GE(dc.lines.size(), 1U);
    EXPECT_EQ(dc.lines[0].Segment, (TPaintSegment{100, 200, 10, 10}));
}

/// A 400 × 300 window over the image, dZoomSteps closer (ZoomOut) at (x, y) and panned by
/// (dx, dy), with a painter of the mesh and the contour lines whose caches are made.
struct TFrameAt {
    TImageViewObject view;
    TSurveyViewPainter painter;
    TFrameAt(const PPMImageObject& image, const TCoordinateTransformation& utm, TMeshBuilder& mesh, TPolylineManager& contours,
             int dZoomSteps, std::int32_t x, std::int32_t y, std::int32_t dx, std::int32_t dy)
    {
        view.SetWindowSize(400, 300);
        view.SetImageParams(&image);
        for (int i = 0; i < dZoomSteps; ++i) view.ZoomOut(x, y);
        view.SetOffset(dx, dy);
        painter.View = &view;
        painter.CoordTrans = &utm;
        painter.Mesh = &mesh;
        painter.Contours = &contours;
        painter.RefreshPixelCaches();
    }
};

TEST(TSurveyViewPainter, AFrameDrawsEveryMeshEdgeThatCanReachTheWindowAndSkipsTheRest)
{
    const PPMImageObject image = GeoreferencedImage();
    const TCoordinateTransformation utm;
    // Samples every 50 m (5 image pixels) over the picture, a little jittered, so the mesh has
    // short edges everywhere and long ones along its hull.
    std::vector<testing::TXYZ> pts;
    for (int r = 0; r <= 60; ++r) {
        for (int c = 0; c <= 80; ++c) pts.push_back({500000.0 + 50 * c + (r * 7 % 5), 5000000.0 - 50 * r - (c * 3 % 4), 1.0 * r});
    }
    TMeshBuilder mesh;
    testing::BuildMesh(mesh, pts);
    TPolylineManager contours;
    TNullProgress quiet;
    ASSERT_GT(mesh.BuildCDL(5.0, 5, contours, quiet), 0);
    const auto key = [](const TPaintSegment& s) { return std::make_tuple(s.X1, s.Y1, s.X2, s.Y2); };
    const auto sorted = [&](std::vector<TPaintSegment> v) {
        std::sort(v.begin(), v.end(), [&](const TPaintSegment& a, const TPaintSegment& b) { return key(a) < key(b); });
        return v;
    };

    struct TCase {
        const char* name;
        int dZoomSteps; // closer (ZoomOut) steps at (x, y)
        std::int32_t x, y, dx, dy;
        bool bFewer;  // the frame must leave edges out
        bool bOnMesh; // the window shows part of the mesh
    };
    const TCase cases[] = {
        {"fitted", 0, 0, 0, 0, 0, false, true},
        {"close at the centre", 6, 200, 150, 0, 0, true, true},
        {"close at a corner, panning", 8, 5, 290, 40, -30, true, true},
        {"panned off the mesh", 3, 200, 150, 3000, 3000, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFrameAt at(image, utm, mesh, contours, c.dZoomSteps, c.x, c.y, c.dx, c.dy);
        const TImageViewObject& view = at.view;
        const TSurveyViewPainter& painter = at.painter;

        // Mesh edges and contour segments alike, each against drawing everything.
        TRecordingPainter all;
        mesh.Draw(all, &utm, &view);
        contours.Draw(all, &utm, &view);
        TRecordingPainter frame;
        painter.Paint(frame, 400, 300);
        const std::vector<TPaintSegment> drawn = sorted(Segments(frame));
        std::vector<TPaintSegment> reaching; // edges whose box meets the window
        for (const TPaintSegment& s : Segments(all)) {
            if (std::max(s.X1, s.X2) >= 0 && std::min(s.X1, s.X2) <= 400 && std::max(s.Y1, s.Y2) >= 0 &&
                std::min(s.Y1, s.Y2) <= 300) {
                reaching.push_back(s);
            }
        }
        reaching = sorted(reaching);
        const std::vector<TPaintSegment> everything = sorted(Segments(all));
        EXPECT_TRUE(std::includes(drawn.begin(), drawn.end(), reaching.begin(), reaching.end(),
                                  [&](const TPaintSegment& a, const TPaintSegment& b) { return key(a) < key(b); }))
            << "an edge that reaches the window is missing";
        EXPECT_TRUE(std::includes(everything.begin(), everything.end(), drawn.begin(), drawn.end(),
                                  [&](const TPaintSegment& a, const TPaintSegment& b) { return key(a) < key(b); }))
            << "only the mesh's own edges are drawn";
        if (c.bFewer) {
            EXPECT_LT(drawn.size(), everything.size() / 2);
        } else {
            EXPECT_EQ(drawn.size(), everything.size());
        }
        std::size_t dContourLines = 0;
        for (const auto& l : frame.lines) dContourLines += l.Pen != kTinPen ? 1 : 0;
        EXPECT_EQ(dContourLines > 0, c.bOnMesh);
        EXPECT_EQ(drawn.empty(), !c.bOnMesh);
    }

    // A mesh changed after the index was made is drawn whole until the caches are refreshed.
    TImageViewObject view;
    view.SetWindowSize(400, 300);
    view.SetImageParams(&image);
    TSurveyViewPainter painter;
    painter.View = &view;
    painter.CoordTrans = &utm;
    painter.Mesh = &mesh;
    painter.RefreshPixelCaches();
    TMeshBuilder other;
    testing::BuildMesh(other, {{500000, 5000000, 1}, {500500, 5000000, 2}, {500000, 4998000, 3}, {500500, 4998000, 4}});
    ASSERT_GT(other.GetEdgeCount(), 0);
    other.CalcPixelCoords(&utm, &view);
    painter.Mesh = &other;
    painter.Contours = nullptr;
    TRecordingPainter dc;
    painter.Paint(dc, 400, 300);
    EXPECT_EQ(dc.lines.size(), static_cast<std::size_t>(other.GetEdgeCount()));
}

/// Samples every 50 m (5 window pixels at the fitted zoom of GeoreferencedImage), a little
/// jittered, on a wavy slope, so that the contour lines bend; contour lines every fInterval
/// metres, every fifth an index line.
void WavySlope(TMeshBuilder& mesh, TPolylineManager& contours, double fInterval)
{
    std::vector<testing::TXYZ> pts;
    for (int r = 0; r <= 60; ++r) {
        for (int c = 0; c <= 80; ++c)
            pts.push_back({500000.0 + 50 * c + (r * 7 % 5), 5000000.0 - 50 * r - (c * 3 % 4), r + 4.0 * std::sin(c / 3.0)});
    }
    testing::BuildMesh(mesh, pts);
    TNullProgress quiet;
    ASSERT_GT(mesh.BuildCDL(fInterval, 5, contours, quiet), 0);
}

TEST(TSurveyViewPainter, AFrameWithMoreThanItCanDrawShowsTheMeshAsInkAndThinsTheContourLines)
{
    const PPMImageObject image = GeoreferencedImage();
    const TCoordinateTransformation utm;
    TMeshBuilder mesh;
    TPolylineManager contours;
    ASSERT_NO_FATAL_FAILURE(WavySlope(mesh, contours, 2.0));
    TImageViewObject view;
    view.SetWindowSize(400, 300);
    view.SetImageParams(&image); // one image pixel per window pixel
    TSurveyViewPainter painter;
    painter.View = &view;
    painter.CoordTrans = &utm;
    painter.Mesh = &mesh;
    painter.Contours = &contours;
    painter.RefreshPixelCaches();
    TRecordingPainter lines;
    painter.Paint(lines, 400, 300);
    TSurveyViewPainter coarse = painter;
    coarse.dMaxFrameEdges = 1000;
    coarse.dMaxFrameContourVertices = 100;
    TRecordingPainter frame;
    coarse.Paint(frame, 400, 300);

    // The mesh: no edge drawn as a line, and as much ink per pixel as the edges are long.
    double fEdgeLength = 0.0;
    for (const auto& l : lines.lines) {
        if (l.Pen == kTinPen) fEdgeLength += std::hypot(l.Segment.X2 - l.Segment.X1, l.Segment.Y2 - l.Segment.Y1);
    }
    ASSERT_GT(fEdgeLength, 0.0);
    for (const auto& l : frame.lines) EXPECT_NE(l.Pen, kTinPen);
    double fInk = 0.0;
    for (const auto& c : frame.calls) {
        if (c.Kind != TKind::Shares) continue;
        EXPECT_EQ(c.Pen.Color, TMeshBuilder::kEdgeColor);
        EXPECT_GE(c.X1, 0);
        EXPECT_GE(c.Y1, 0);
        EXPECT_LE(c.X1 + c.X2, 400);
        EXPECT_LE(c.Y1 + c.Y2, 300);
        for (const std::uint8_t a : c.Shares) fInk += a / 255.0;
    }
    EXPECT_NEAR(fInk, fEdgeLength, 0.05 * fEdgeLength);

    // The contour lines: fewer segments, between vertices of the full drawing, and no vertex of
    // the full drawing further than the thinning (plus a pixel of rounding either way) from
    // the thinned lines of its pen.
    std::vector<testing::TRecordingPainter::TLine> full, thin;
    for (const auto& l : lines.lines)
        if (l.Pen != kTinPen) full.push_back(l);
    for (const auto& l : frame.lines) thin.push_back(l);
    ASSERT_FALSE(full.empty());
    ASSERT_FALSE(thin.empty());
    EXPECT_LT(thin.size(), full.size() * 2 / 3);
    std::set<std::pair<std::int32_t, std::int32_t>> vertices;
    for (const auto& l : full) {
        vertices.insert({l.Segment.X1, l.Segment.Y1});
        vertices.insert({l.Segment.X2, l.Segment.Y2});
    }
    for (const auto& l : thin) {
        EXPECT_EQ(vertices.count({l.Segment.X1, l.Segment.Y1}), 1U);
        EXPECT_EQ(vertices.count({l.Segment.X2, l.Segment.Y2}), 1U);
    }
    const auto distance = [](double x, double y, const TPaintSegment& s) {
        const double dx = s.X2 - s.X1, dy = s.Y2 - s.Y1, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((x - s.X1) * dx + (y - s.Y1) * dy) / len2, 0.0, 1.0) : 0.0;
        return std::hypot(x - s.X1 - t * dx, y - s.Y1 - t * dy);
    };
    double fWorst = 0.0;
    for (const auto& l : full) {
        double fNearest = std::numeric_limits<double>::infinity();
        for (const auto& t : thin)
            if (t.Pen == l.Pen) fNearest = std::min(fNearest, distance(l.Segment.X1, l.Segment.Y1, t.Segment));
        fWorst = std::max(fWorst, fNearest);
    }
    EXPECT_LE(fWorst, TSurveyViewPainter::kThinPixels + 2.0);
    // ... and no thinned segment strays from the lines it stands for.
    fWorst = 0.0;
    for (const auto& t : thin) {
        double fNearest = std::numeric_limits<double>::infinity();
        const double x = (t.Segment.X1 + t.Segment.X2) / 2.0, y = (t.Segment.Y1 + t.Segment.Y2) / 2.0;
        for (const auto& l : full)
            if (t.Pen == l.Pen) fNearest = std::min(fNearest, distance(x, y, l.Segment));
        fWorst = std::max(fWorst, fNearest);
    }
    EXPECT_LE(fWorst, TSurveyViewPainter::kThinPixels + 2.0);
}

TEST(TSurveyViewPainter, AFrameWithManyLinesSetsThePixelsTheLinesWouldCoverPenByPen)
{
    const PPMImageObject image = GeoreferencedImage();
    const TCoordinateTransformation utm;
    TMeshBuilder mesh;
    TPolylineManager contours;
    // Lines a pixel or two apart at the fitted zoom, so that lines of both pens meet.
    ASSERT_NO_FATAL_FAILURE(WavySlope(mesh, contours, 0.25));
    constexpr std::int32_t kW = 400, kH = 300;

    struct TCase {
        const char* name;
        int dZoomSteps; // closer (ZoomOut) steps at (x, y), then a pan
        std::int32_t x, y, dx, dy;
        bool bThin; // contour lines thinned, as a frame with too many of them does
    };
    // Fitted: short lines all inside; close at a corner: long lines, many crossing the border.
    const TCase cases[] = {{"fitted", 0, 0, 0, 0, 0, true}, {"close at a corner, panning", 4, 5, 290, 40, -30, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TFrameAt at(image, utm, mesh, contours, c.dZoomSteps, c.x, c.y, c.dx, c.dy);
        TSurveyViewPainter& painter = at.painter;
        if (c.bThin) painter.dMaxFrameContourVertices = 0;
        painter.dMaxFrameLines = std::numeric_limits<std::size_t>::max();
        TRecordingPainter lines;
        painter.Paint(lines, kW, kH);
        painter.dMaxFrameLines = 50;
        TRecordingPainter frame;
        painter.Paint(frame, kW, kH);

        // The frame draws no line; per pen colour, the pixels its blocks set.
        EXPECT_TRUE(frame.lines.empty());
        EXPECT_EQ(frame.pen, lines.pen) << "the pen is restored";
        std::map<std::tuple<int, int, int>, std::vector<std::uint8_t>> setBy; // colour -> kW x kH
        for (const auto& call : frame.calls) {
            if (call.Kind != TKind::Shares) continue;
            auto& plane = setBy[{call.Pen.Color.Red, call.Pen.Color.Green, call.Pen.Color.Blue}];
            plane.resize(static_cast<std::size_t>(kW * kH), 0);
            ASSERT_GE(call.X1, 0);
            ASSERT_GE(call.Y1, 0);
            ASSERT_LE(call.X1 + call.X2, kW);
            ASSERT_LE(call.Y1 + call.Y2, kH);
            for (std::int32_t y = 0; y < call.Y2; ++y) {
                for (std::int32_t x = 0; x < call.X2; ++x) {
                    const std::uint8_t a = call.Shares[static_cast<std::size_t>(y * call.X2 + x)];
                    EXPECT_TRUE(a == 0 || a == 255);
                    if (a == 255) plane[static_cast<std::size_t>((call.Y1 + y) * kW + call.X1 + x)] = 1;
                }
            }
        }
        ASSERT_EQ(setBy.size(), 3U) << "mesh, intermediate and index contours";

        // Each line's band: the pixels within half a pixel either way of a point on it. A
        // pixel may be set only in the band of a line of its colour; and where a line's end
        // point lies in no later line's band of its layer (the contour lines are a layer over
        // the mesh), that pixel has the line's colour: later lines cover earlier ones.
        const auto band = [&](const TPaintSegment& s, const auto& visit) {
            const int n = std::max({std::abs(s.X2 - s.X1), std::abs(s.Y2 - s.Y1), 1}) * 2;
            for (int k = 0; k <= n; ++k) {
                const double px = s.X1 + (s.X2 - s.X1) * double(k) / n, py = s.Y1 + (s.Y2 - s.Y1) * double(k) / n;
                for (int y = int(std::floor(py)); y <= int(std::ceil(py)); ++y)
                    for (int x = int(std::floor(px)); x <= int(std::ceil(px)); ++x)
                        if (x >= 0 && x < kW && y >= 0 && y < kH && std::abs(x - px) <= 0.5 && std::abs(y - py) <= 0.5)
                            visit(static_cast<std::size_t>(y * kW + x));
            }
        };
        const auto key = [](const TPaintColor& c) { return std::tuple<int, int, int>{c.Red, c.Green, c.Blue}; };
        for (const bool bMeshLayer : {true, false}) {
            SCOPED_TRACE(bMeshLayer ? "mesh" : "contour lines");
            std::map<std::tuple<int, int, int>, std::vector<std::uint8_t>> bands;
            std::vector<std::size_t> last(static_cast<std::size_t>(kW * kH), 0); // 1 + the last line over a pixel
            for (std::size_t i = 0; i < lines.lines.size(); ++i) {
                const auto& l = lines.lines[i];
                if ((l.Pen.Color == TMeshBuilder::kEdgeColor) != bMeshLayer) continue;
                auto& own = bands[key(l.Pen.Color)];
                own.resize(static_cast<std::size_t>(kW * kH), 0);
                band(l.Segment, [&](std::size_t p) { own[p] = 1, last[p] = i + 1; });
            }
            ASSERT_EQ(bands.size(), bMeshLayer ? 1U : 2U);
            std::size_t dStray = 0, dWrong = 0, dChecked = 0;
            for (const auto& [colour, own] : bands) {
                const std::vector<std::uint8_t>& plane = setBy[colour];
                for (std::size_t p = 0; p < own.size(); ++p) dStray += plane[p] != 0 && own[p] == 0 ? 1 : 0;
            }
            for (std::size_t i = 0; i < lines.lines.size(); ++i) {
                const auto& l = lines.lines[i];
                if ((l.Pen.Color == TMeshBuilder::kEdgeColor) != bMeshLayer) continue;
                for (const auto& [x, y] : {std::pair{l.Segment.X1, l.Segment.Y1}, std::pair{l.Segment.X2, l.Segment.Y2}}) {
                    const auto p = static_cast<std::size_t>(y * kW + x);
                    if (x < 0 || x >= kW || y < 0 || y >= kH || last[p] != i + 1) continue;
                    ++dChecked;
                    dWrong += setBy[key(l.Pen.Color)][p] == 0 ? 1 : 0;
                }
            }
            EXPECT_EQ(dStray, 0U) << "a pixel set away from every line of its colour";
            EXPECT_GT(dChecked, 100U);
            EXPECT_EQ(dWrong, 0U) << "an end point not in the colour of the last line over it";
        }
    }

    // However a frame divides its work, later lines cover earlier ones: the same zigzags drawn
    // in the intermediate pen, then in the index pen, show in the index pen only.
    TPolylineManager twice;
    for (const bool bIndex : {false, true}) {
        for (int k = 0; k < 40; ++k) {
            TPolyline* pl = twice.NewPolyline();
            pl->bHighlight = bIndex;
            for (int i = 0; i <= 20; ++i)
                pl->AddVertex(P3(500000 + 10 * (10 + 19 * i), 5000000 - 10 * (10 + 7 * k + 2 * (i % 2)), 0));
        }
    }
    TImageViewObject view;
    view.SetWindowSize(kW, kH);
    view.SetImageParams(&image);
    TSurveyViewPainter painter;
    painter.View = &view;
    painter.CoordTrans = &utm;
    painter.Contours = &twice;
    painter.RefreshPixelCaches();
    painter.dMaxFrameContourVertices = 0;
    painter.dMaxFrameLines = 50;
    TRecordingPainter frame;
    painter.Paint(frame, kW, kH);
    std::map<std::tuple<int, int, int>, std::size_t> inked;
    for (const auto& call : frame.calls) {
        if (call.Kind != TKind::Shares) continue;
        auto& n = inked[{call.Pen.Color.Red, call.Pen.Color.Green, call.Pen.Color.Blue}];
        for (const std::uint8_t a : call.Shares) n += a != 0 ? 1 : 0;
    }
    const std::size_t dIndex = inked[std::tuple{255, 0, 0}], dIntermediate = inked[std::tuple{0, 0, 0}];
    EXPECT_GT(dIndex, 40U * 19 * 10);
    EXPECT_EQ(dIntermediate, 0U);
}

TEST(TSurveyViewPainter, CopiesTheImageFromBottomUpSourceRowsIncludingThePendingPan)
{
    const PPMImageObject image = GeoreferencedImage();
    struct TCase {
        const char* name;
        int winW, winH, panX, panY;
        int srcLeft, srcTop, srcW, srcH;
    };
    const std::vector<TCase> cases = {
        {"fitted", 400, 300, 0, 0, 0, 0, 400, 300},
        // Centred in a larger window at zoom 1.
        {"centred", 800, 600, 0, 0, -200, -150, 800, 600},
        // The mouse moved 10 up and 5 left: the picture follows it, so the window shows
        // rows from 10 further down and columns from 5 further right.
        {"panned", 400, 300, 5, 10, 5, 10, 400, 300},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TImageViewObject view;
        view.SetImageParams(&image); // no window yet: the zoom stays 1
        view.SetWindowSize(c.winW, c.winH);
        view.SetOffset(c.panX, c.panY);
        TRecordingPainter dc;
        view.Draw(dc);
        ASSERT_EQ(dc.calls.size(), 1U);
        const auto& s = dc.calls[0];
        EXPECT_EQ(s.Kind, TKind::Stretch);
        EXPECT_EQ(s.SrcLeft, c.srcLeft);
        EXPECT_EQ(s.SrcTop, c.srcTop);
        EXPECT_EQ(s.SrcWidth, c.srcW);
        EXPECT_EQ(s.SrcHeight, c.srcH);
        EXPECT_EQ(s.X1, 0);
        EXPECT_EQ(s.Y1, 0);
        EXPECT_EQ(s.X2, c.winW);
        EXPECT_EQ(s.Y2, c.winH);
        EXPECT_EQ(dc.lastBitmap.dWidth, 400);
        EXPECT_EQ(dc.lastBitmap.dHeight, 300);
        EXPECT_TRUE(dc.lastBitmap.bBottomUp);
        EXPECT_NE(dc.lastBitmap.pBits, nullptr);
    }
    // No image, or an empty slot: nothing is copied.
    TImageViewObject empty;
    empty.SetWindowSize(400, 300);
    TRecordingPainter dc;
    empty.Draw(dc);
    const PPMImageObject none;
    empty.SetImageParams(&none);
    empty.Draw(dc);
    EXPECT_TRUE(dc.calls.empty());
}

} // namespace
} // namespace varnolt
