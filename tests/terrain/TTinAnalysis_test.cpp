#include "TerrainTestSupport.h"
#include "terrain/TCutFill.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TProfile.h"
#include "terrain/TTriangleSlopes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace varnolt {
namespace {

using testing::BuildMesh;
using testing::TXYZ;

// The tilted plane z = 100 + 0.1 x + 0.05 y over [0, 100]², sampled on a jittered grid so the
// triangulation has no regular pattern (every vertex lies on the plane, so the TIN is the plane).
constexpr double kGx = 0.1, kGy = 0.05;
double PlaneHeight(double x, double y) { return 100.0 + kGx * x + kGy * y; }

const TMeshBuilder& TiltedPlane()
{
    static TMeshBuilder mesh = [] {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> jitter(-3.0, 3.0);
        std::vector<TXYZ> pts;
        for (int i = 0; i <= 10; ++i) {
            for (int j = 0; j <= 10; ++j) {
                double x = 10.0 * i, y = 10.0 * j;
                if (i > 0 && i < 10) x += jitter(rng);
                if (j > 0 && j < 10) y += jitter(rng);
                pts.push_back({x, y, PlaneHeight(x, y)});
            }
        }
        TMeshBuilder m;
        BuildMesh(m, pts);
        return m;
    }();
    return mesh;
}

// A square pyramid: base [−50, 50]² at height 0, apex (0, 0) at 30; four triangles, one per face.
const TMeshBuilder& Pyramid()
{
    static TMeshBuilder mesh = [] {
        TMeshBuilder m;
        BuildMesh(m, {{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}, {0, 0, 30}});
        return m;
    }();
    return mesh;
}

TEST(TProfile, TiltedPlaneIsExactEverywhereAlongALine)
{
    const TMeshBuilder& mesh = TiltedPlane();
    ASSERT_GT(mesh.GetTriangleCount(), 150);
    const std::vector<TPoint2D> line{{5, 5}, {95, 60}, {20, 90}};
    const auto samples = TProfile::Sample(mesh, line);
    // Every triangle edge the line crosses gives a sample; on a 10 m grid that is dozens.
    ASSERT_GT(samples.size(), 30U);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const TProfilePoint& p = samples[i];
        EXPECT_NEAR(p.fZ, PlaneHeight(p.fX, p.fY), 1e-9);
        EXPECT_FALSE(p.bAfterGap);
        if (i > 0) {
            EXPECT_GT(p.fChainage, samples[i - 1].fChainage);
        }
    }
    // The line's own vertices are samples.
    EXPECT_NEAR(samples.front().fX, 5.0, 1e-9);
    EXPECT_NEAR(samples.back().fY, 90.0, 1e-9);

    const double l1 = std::hypot(90.0, 55.0), l2 = std::hypot(75.0, 30.0);
    const double dz1 = kGx * 90 + kGy * 55, dz2 = -kGx * 75 + kGy * 30;
    const TProfileSummary s = TProfile::Summarise(samples, TProfile::PlanLength(line));
    EXPECT_NEAR(s.fLength2D, l1 + l2, 1e-9);
    EXPECT_NEAR(s.fCovered2D, l1 + l2, 1e-6);
    EXPECT_NEAR(s.fLength3D, std::hypot(l1, dz1) + std::hypot(l2, dz2), 1e-6);
    EXPECT_NEAR(s.fAscent, dz1, 1e-9);
    EXPECT_NEAR(s.fDescent, -dz2, 1e-9);
    EXPECT_NEAR(s.fZMin, PlaneHeight(5, 5), 1e-9);
    EXPECT_NEAR(s.fZMax, PlaneHeight(95, 60), 1e-9);
    EXPECT_NEAR(s.fSteepestGrade, dz1 / l1, 1e-9); // the first leg climbs more steeply than the second falls
    EXPECT_FALSE(s.bHasGap);
}

TEST(TProfile, PyramidSamplesAreTheEdgeCrossings)
{
    struct TCase {
        std::vector<TPoint2D> line;
        std::vector<TXYZ> expected; // chainage in x, then the point's y unused, z
    };
    const std::vector<TCase> cases{
        // Across the apex: up one face, down the other.
        {{{-50, 0}, {50, 0}}, {{0, 0, 0}, {50, 0, 30}, {100, 0, 0}}},
        // Parallel to the base edge at y = 10: crosses the two ridges at x = ±10, level between.
        {{{-50, 10}, {50, 10}}, {{0, 0, 0}, {40, 0, 24}, {60, 0, 24}, {100, 0, 0}}},
        // Along a ridge from a corner to the apex and on to the opposite corner.
        {{{-50, -50}, {50, 50}}, {{0, 0, 0}, {std::hypot(50.0, 50.0), 0, 30}, {std::hypot(100.0, 100.0), 0, 0}}},
        // A bend on the apex: the vertex of the line is the only sample in between.
        {{{0, -40}, {0, 0}, {40, 0}}, {{0, 0, 6}, {40, 0, 30}, {80, 0, 6}}},
    };
    for (const TCase& c : cases) {
        const auto samples = TProfile::Sample(Pyramid(), c.line);
        ASSERT_EQ(samples.size(), c.expected.size()) << c.line.front().fX << "," << c.line.front().fY;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            EXPECT_NEAR(samples[i].fChainage, c.expected[i].x, 1e-9);
            EXPECT_NEAR(samples[i].fZ, c.expected[i].z, 1e-9);
        }
    }
    const auto across = TProfile::Sample(Pyramid(), {{-50, 0}, {50, 0}});
    const TProfileSummary s = TProfile::Summarise(across, 100.0);
    EXPECT_NEAR(s.fLength3D, 2.0 * std::hypot(50.0, 30.0), 1e-9);
    EXPECT_NEAR(s.fAscent, 30.0, 1e-12);
    EXPECT_NEAR(s.fDescent, 30.0, 1e-12);
    EXPECT_NEAR(s.fSteepestGrade, 0.6, 1e-12); // the first piece climbs; later ones are no steeper
}

TEST(TProfile, StretchesOutsideTheModelAreGaps)
{
    const TMeshBuilder& mesh = TiltedPlane();
    // Starts 50 m west of the model, leaves it eastwards, returns further north.
    const std::vector<TPoint2D> line{{-50, 50}, {150, 50}, {150, 80}, {50, 80}};
    const auto samples = TProfile::Sample(mesh, line);
    ASSERT_FALSE(samples.empty());
    EXPECT_NEAR(samples.front().fChainage, 50.0, 1e-9);
    EXPECT_TRUE(samples.front().bAfterGap);
    int dResumed = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (!samples[i].bAfterGap) continue;
        ++dResumed;
        EXPECT_NEAR(samples[i - 1].fChainage, 150.0, 1e-9);           // left at x = 100
        EXPECT_NEAR(samples[i].fChainage, 200.0 + 30.0 + 50.0, 1e-9); // back in at x = 100
    }
    EXPECT_EQ(dResumed, 1);
    const TProfileSummary s = TProfile::Summarise(samples, TProfile::PlanLength(line));
    EXPECT_TRUE(s.bHasGap);
    EXPECT_NEAR(s.fLength2D, 330.0, 1e-9);
    EXPECT_NEAR(s.fCovered2D, 150.0, 1e-6);

    // A sliver of 1 cm rising 5 m (a border sample beside a grid sample) joins its neighbour
    // for the steepest grade: 6 m over the 10 m run, not 500.
    const TProfileSummary sliver = TProfile::Summarise(
        {{0.0, 0, 0, 0.0, false}, {10.0, 0, 0, 1.0, false}, {10.01, 0, 0, 6.0, false}, {20.0, 0, 0, 7.0, false}}, 20.0);
    EXPECT_NEAR(sliver.fSteepestGrade, 0.6, 1e-12);
    EXPECT_NEAR(sliver.fAscent, 7.0, 1e-12);

    EXPECT_TRUE(TProfile::Sample(mesh, {{200, 200}, {300, 300}}).empty());
    EXPECT_TRUE(TProfile::Sample(mesh, std::vector<TPoint2D>{TPoint2D{50, 50}}).empty());
    EXPECT_TRUE(TProfile::Summarise({}, 10.0).bHasGap);
}

TEST(TCutFill, ClosedFormVolumesOnPlaneAndPyramid)
{
    struct TCase {
        const char* name;
        const TMeshBuilder& mesh;
        double h, cut, fill, cutArea, fillArea, balance;
    };
    // Tilted plane: z − h = 0.1 u + 0.05 v about the centre (u, v in [−50, 50]) at h = 107.5;
    // the cut is ∫ 0.05 (50 + 0.5 v)² dv = (75³ − 25³) / 30.
    const double fHalf = (75.0 * 75.0 * 75.0 - 25.0 * 25.0 * 25.0) / 30.0;
    // Pyramid of volume 10000 · 30 / 3; above 15 m a similar pyramid of half the size.
    const std::vector<TCase> cases{
        {"plane below", TiltedPlane(), 100.0, 75000.0, 0.0, 10000.0, 0.0, 107.5},
        {"plane above", TiltedPlane(), 115.0, 0.0, 75000.0, 0.0, 10000.0, 107.5},
        {"plane through the middle", TiltedPlane(), 107.5, fHalf, fHalf, 5000.0, 5000.0, 107.5},
        {"pyramid on its base", Pyramid(), 0.0, 100000.0, 0.0, 10000.0, 0.0, 10.0},
        {"pyramid halfway up", Pyramid(), 15.0, 12500.0, 62500.0, 2500.0, 7500.0, 10.0},
        {"pyramid below its base", Pyramid(), -5.0, 150000.0, 0.0, 10000.0, 0.0, 10.0},
    };
    for (const TCase& c : cases) {
        const TCutFillResult r = ComputeCutFill(c.mesh, TReferencePlane::Horizontal(c.h));
        EXPECT_NEAR(r.fCut, c.cut, 1e-6 * (1.0 + c.cut)) << c.name;
        EXPECT_NEAR(r.fFill, c.fill, 1e-6 * (1.0 + c.fill)) << c.name;
        EXPECT_NEAR(r.fCutArea, c.cutArea, 1e-6) << c.name;
        EXPECT_NEAR(r.fFillArea, c.fillArea, 1e-6) << c.name;
        EXPECT_NEAR(r.fArea, 10000.0, 1e-6) << c.name;
        EXPECT_NEAR(r.fBalanceC, c.balance, 1e-9) << c.name;
        // At the balance height cut and fill are equal.
        const TCutFillResult b = ComputeCutFill(c.mesh, TReferencePlane::Horizontal(r.fBalanceC));
        EXPECT_NEAR(b.fCut, b.fFill, 1e-6 * b.fCut) << c.name;
    }
}

TEST(TCutFill, SlopedAndBestFitPlanes)
{
    // Three points on the tilted plane give it back: nothing to move.
    TReferencePlane through;
    ASSERT_TRUE(TReferencePlane::ThroughPoints({PlaneHeight(0, 0), false, 0, 0}, {PlaneHeight(80, 10), false, 80, 10},
                                               {PlaneHeight(30, 70), false, 30, 70}, through));
    EXPECT_NEAR(through.fA, kGx, 1e-12);
    EXPECT_NEAR(through.fB, kGy, 1e-12);
    const TCutFillResult none = ComputeCutFill(TiltedPlane(), through);
    EXPECT_NEAR(none.fCut + none.fFill, 0.0, 1e-6);
    // The same plane raised by 2 m: a fill of 2 m everywhere.
    through.fC += 2.0;
    EXPECT_NEAR(ComputeCutFill(TiltedPlane(), through).fFill, 20000.0, 1e-6);
    EXPECT_NEAR(ComputeCutFill(TiltedPlane(), through).fBalanceC, through.fC - 2.0, 1e-9);

    // Collinear or repeated plan positions, and values that are not numbers, make no plane.
    TReferencePlane untouched = TReferencePlane::Horizontal(7.0);
    EXPECT_FALSE(TReferencePlane::ThroughPoints({1, false, 0, 0}, {2, false, 10, 10}, {3, false, 20, 20}, untouched));
    EXPECT_FALSE(TReferencePlane::ThroughPoints({1, false, 0, 0}, {2, false, 0, 0}, {3, false, 20, 5}, untouched));
    EXPECT_FALSE(TReferencePlane::ThroughPoints({NAN, false, 0, 0}, {2, false, 10, 0}, {3, false, 0, 5}, untouched));
    EXPECT_EQ(untouched.fC, 7.0);

    TReferencePlane fit;
    ASSERT_TRUE(TReferencePlane::BestFit(TiltedPlane(), fit));
    EXPECT_NEAR(fit.fA, kGx, 1e-9);
    EXPECT_NEAR(fit.fB, kGy, 1e-9);
    EXPECT_NEAR(fit.At(50, 50), PlaneHeight(50, 50), 1e-9);
    // The pyramid is symmetric: its best-fit plane is level at its mean height, 10 m, and
    // balances cut against fill.
    ASSERT_TRUE(TReferencePlane::BestFit(Pyramid(), fit));
    EXPECT_NEAR(fit.fA, 0.0, 1e-12);
    EXPECT_NEAR(fit.fB, 0.0, 1e-12);
    EXPECT_NEAR(fit.At(0, 0), 10.0, 1e-9);
    const TCutFillResult r = ComputeCutFill(Pyramid(), fit);
    EXPECT_NEAR(r.fCut, r.fFill, 1e-6);
    EXPECT_GT(r.fCut, 1000.0);

    TMeshBuilder empty;
    EXPECT_FALSE(TReferencePlane::BestFit(empty, fit));
}

TEST(TSlopeAspect, PlaneAndPyramidFaces)
{
    const TTriangleSlope s = TriangleSlope(TiltedPlane(), 1);
    EXPECT_NEAR(s.fPercent, 100.0 * std::hypot(kGx, kGy), 1e-9);
    EXPECT_NEAR(s.fDegrees, std::atan(std::hypot(kGx, kGy)) * 180.0 / std::numbers::pi, 1e-9);
    // Downhill points south-west: azimuth of (−0.1, −0.05).
    EXPECT_NEAR(s.fAspect, 180.0 + std::atan2(kGx, kGy) * 180.0 / std::numbers::pi, 1e-9);
    EXPECT_EQ(AspectSectorOf(s), TAspectSector::SW);

    const TSlopeClasses classes;
    const TSlopeSummary plane = SummariseSlopes(TiltedPlane(), classes);
    ASSERT_EQ(plane.classArea.size(), 6U);
    EXPECT_NEAR(plane.classArea[2], 10000.0, 1e-6); // 11.2 % lies in 10–15 %
    EXPECT_NEAR(plane.sectorArea[static_cast<int>(TAspectSector::SW)], 10000.0, 1e-6);

    // The pyramid's faces: 60 % each, facing the four main directions, 2500 m² apiece.
    const TSlopeSummary pyramid = SummariseSlopes(Pyramid(), classes);
    EXPECT_NEAR(pyramid.classArea[5], 10000.0, 1e-9);
    EXPECT_NEAR(pyramid.fMaxPercent, 60.0, 1e-9);
    for (TAspectSector d : {TAspectSector::N, TAspectSector::E, TAspectSector::S, TAspectSector::W}) {
        EXPECT_NEAR(pyramid.sectorArea[static_cast<int>(d)], 2500.0, 1e-9) << AspectSectorName(d);
    }
    const std::vector<std::uint8_t> perTriangle = ClassifyTriangleSlopes(Pyramid(), classes);
    EXPECT_EQ(perTriangle, std::vector<std::uint8_t>(4, 5));

    // A 10 % plane with a border sample 2 cm beyond a grid sample and 0.4 m above the plane:
    // the slivers between them count for the areas but not for the steepest triangle.
    TMeshBuilder sliver;
    BuildMesh(sliver, {{0, 0, 0}, {10, 0, 0}, {10, 10, 1}, {0, 10, 1}, {5, 10, 1}, {5, 10.02, 1.4}});
    const TSlopeSummary withSliver = SummariseSlopes(sliver, classes);
    EXPECT_NEAR(withSliver.fMaxPercent, 10.0, 1e-9);
    EXPECT_NEAR(withSliver.fArea, 100.1, 1e-9);

    // Flat ground has no aspect.
    TMeshBuilder flat;
    BuildMesh(flat, {{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 10, 5}});
    EXPECT_EQ(AspectSectorOf(TriangleSlope(flat, 1)), TAspectSector::Flat);
    EXPECT_NEAR(SummariseSlopes(flat, classes).sectorArea[static_cast<int>(TAspectSector::Flat)], 100.0, 1e-9);
}

TEST(TSlopeAspect, ClassAndSectorBoundaries)
{
    const TSlopeClasses classes;
    const std::vector<std::pair<double, int>> grades{{0.0, 0}, {4.999, 0}, {5.0, 1}, {14.9, 2}, {25.0, 4}, {45.0, 5}, {300.0, 5}};
    for (const auto& [fPercent, dClass] : grades) EXPECT_EQ(classes.ClassOf(fPercent), dClass) << fPercent;
    EXPECT_EQ(classes.Label(0), "0\u20135 %");
    EXPECT_EQ(classes.Label(5), "> 45 %");
    EXPECT_EQ(classes.LabelDegrees(1), "2.9\u20135.7\u00b0");

    const std::vector<std::pair<double, TAspectSector>> aspects{
        {0.0, TAspectSector::N},    {22.4, TAspectSector::N},  {22.5, TAspectSector::NE},
        {90.0, TAspectSector::E},   {180.0, TAspectSector::S}, {247.4, TAspectSector::SW},
        {292.5, TAspectSector::NW}, {337.5, TAspectSector::N}, {359.9, TAspectSector::N}};
    for (const auto& [fAspect, eSector] : aspects) {
        TTriangleSlope s;
        s.fAspect = fAspect;
        s.fGrade = 0.1;
        EXPECT_EQ(AspectSectorOf(s), eSector) << fAspect;
    }

    TSlopeClasses custom;
    std::string sError;
    ASSERT_TRUE(custom.Parse("2, 8,30", sError)) << sError;
    EXPECT_EQ(custom.Count(), 4);
    EXPECT_EQ(custom.ClassOf(10.0), 2);
    for (const char* bad : {"", "5,3", "0,5", "5,x", "5,,10", "inf", "-2"}) {
        EXPECT_FALSE(custom.Parse(bad, sError)) << bad;
        EXPECT_FALSE(sError.empty());
    }
    EXPECT_EQ(custom.Count(), 4); // a refused text leaves the classes alone
}

} // namespace
} // namespace varnolt
