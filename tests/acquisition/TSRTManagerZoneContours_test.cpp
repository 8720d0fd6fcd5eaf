#include "acquisition/TMeshBuilderPointSink.h"
#include "acquisition/TSRTManager.h"
#include "terrain/TPolyline.h"
#include "terrain/TPolylineManager.h"
#include "terrain/TVertex.h"
#include "tests/acquisition/AcquisitionTestSupport.h"
#include "tests/support/ScriptedPorts.h"
#include "tests/terrain/ContourReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::Env;
using testing::TLevelFigures;

// The 10 m contours of a model sampled from the real tile over an L-shaped zone, against
// gdal_contour's on the tile grid clipped to the same zone (a committed reference, which also
// holds the zone: its vertices in degrees and as PROJ puts them in UTM 19 N).
void CheckZoneContours(const std::string& sReference)
{
    const fs::path data = Env("VARNOLT_TEST_DATA");
    const testing::TContourReference ref = testing::LoadContourReference((data / "contours" / sReference).string());
    ASSERT_EQ(ref.zone.size(), 6U) << "zone missing from the reference";
    ASSERT_GT(ref.levels.size(), 80U) << "reference figures missing";

    // The zone as the program projects it, where PROJ does.
    TCoordinateTransformation ct;
    ct.ResetCalcUTMParams();
    std::vector<TPoint2D> lonLat;
    for (const testing::TReferenceZoneVertex& v : ref.zone) lonLat.push_back({v.fLon, v.fLat});
    const TMissionPerimeter zone = testing::ZoneFromDegrees(ct, lonLat);
    double fWorstProjection = 0.0;
    for (std::size_t i = 0; i < ref.zone.size(); ++i) {
        const TPoint2D p = zone.GetPointAt(static_cast<int>(i));
        fWorstProjection = std::max(fWorstProjection, std::hypot(p.fX - ref.zone[i].fX, p.fY - ref.zone[i].fY));
    }
    EXPECT_LE(fWorstProjection, 1e-3) << "zone vertices placed away from PROJ's";

    TCoordinateTransformation* pct = &ct;
    const fs::path scratch = fs::path(Env("VARNOLT_TEST_SCRATCH")) / "zone-contours";
    TSRTManager sampler(pct, scratch.string() + "/");
    sampler.SetPerimeter(zone);
    auto mesh = std::make_unique<TMeshBuilder>();
    TMeshBuilder* slot = mesh.get();
    TMeshBuilderPointSink sink(slot);
    ASSERT_TRUE(sampler.LoadTilePoints(&sink, {-72.0, 44.0 + 3603.0 / 3600.0}, (data / "srtm" / "N44W072.hgt").string()));
    sampler.AddZoneBoundary(&sink);
    TNullProgress progress;
    testing::TScriptedPrompt prompt;
    mesh->Build(progress, prompt);
    TPolylineManager lines;
    ASSERT_GT(mesh->BuildCDL(10.0, 5, lines, progress), 0);

    std::map<double, TLevelFigures> ours;
    double fWorstOutside = 0.0, fWorstOpenEnd = 0.0;
    for (TPolyline* pl = lines.GetFirstPolyline(); pl != nullptr; pl = lines.GetNextPolyline(pl)) {
        TVertex* first = pl->GetFirstVertex();
        TVertex* last = pl->GetLastVertex();
        TLevelFigures& f = ours[first->ptCoords.fZ];
        for (TVertex* v = first; v != nullptr; v = pl->GetNextVertex(v)) {
            if (!zone.IsInnerPoint(v->ptCoords.P())) {
                fWorstOutside = std::max(fWorstOutside, testing::DistanceToOutline(zone, v->ptCoords.fX, v->ptCoords.fY));
            }
            if (v != first) {
                const TVertex* u = pl->GetPrevVertex(v);
                f.fLength += std::hypot(v->ptCoords.fX - u->ptCoords.fX, v->ptCoords.fY - u->ptCoords.fY);
            }
        }
        if (first->dEdgeId == last->dEdgeId && pl->GetVertexCount() > 1) {
            ++f.dClosed;
        } else {
            ++f.dOpen;
            for (const TVertex* end : {first, last}) {
                fWorstOpenEnd = std::max(fWorstOpenEnd, testing::DistanceToOutline(zone, end->ptCoords.fX, end->ptCoords.fY));
            }
        }
    }
    EXPECT_LE(fWorstOutside, 1e-3) << "contour vertex outside the zone";
    EXPECT_LE(fWorstOpenEnd, 1e-3) << "open contour ending off the zone's border";

    // The surfaces differ in how a grid cell is split: gdal_contour walks the squares, the
    // model triangulates the projected grid, and a Delaunay triangulation splits its nearly
    // cocircular cells either way. On the steep slopes that hardly matters; on valley floors
    // contours wind at the scale of one cell and their length follows the diagonals. In the
    // small zone (the valley floor at the east end of its southern arm, 470 m to 560 m),
    // marching triangles on this grid with every cell split NW–SE give +18.2 % at 480 m and
    // +4.4 % at 490 m against gdal_contour, split NE–SW +2.4 % and +11.0 %, and from 510 m to
    // 550 m both exceed 2 % (+2.0 % to +4.2 %). Such levels are short (0.9 km at 480 m), so the
    // total hardly moves. Saddles resolved the other way turn rings into open lines and back, a
    // few rings either way per zone: on zones of a few km that alone can move the ring count by
    // several per cent, on the large zone it averages out. Held: every level within 15 %, five
    // levels in six within 2 %, the total within 1.2 %, the closed rings within 1 %.
    const testing::TContourAgreement a = testing::CompareLevels(ours, ref.levels, 0.15);
    const auto dClose =
        std::count_if(a.deviations.begin(), a.deviations.end(), [](const auto& d) { return std::fabs(d.second) <= 0.02; });
    EXPECT_GE(6 * dClose, 5 * static_cast<long>(a.deviations.size()))
        << dClose << " of " << a.deviations.size() << " levels within 2 %";
    EXPECT_NEAR(a.fOurTotal, a.fRefTotal, 0.012 * a.fRefTotal);
    EXPECT_NEAR(a.dOurRings, a.dRefRings, 0.01 * a.dRefRings);
    std::cout << "closed rings " << a.dOurRings << " (gdal_contour " << a.dRefRings << "); total length "
              << 100.0 * (a.fOurTotal / a.fRefTotal - 1.0) << " % off; largest level deviation " << 100.0 * a.fWorst << " % at "
              << a.fWorstLevel << " m; " << dClose << " of " << a.deviations.size() << " levels within 2 %; zone vertices within "
              << 1e3 * fWorstProjection << " mm of PROJ's; contour vertices at most " << 1e3 * fWorstOutside
              << " mm outside the zone, open ends at most " << 1e3 * fWorstOpenEnd << " mm off its border\n";
    for (const auto& [level, d] : a.deviations) {
        if (std::fabs(d) <= 0.02) continue;
        std::cout << "level " << level << ": length " << 100.0 * d << " % off, rings " << ours[level].dClosed << " ("
                  << ref.levels.at(level).dClosed << ")\n";
    }
}

// Two zones: 71.5° W to 71.4° W and 44.04° N to 44.14° N less its north-east quarter (8 km by
// 11 km, arms 4 km and 5.5 km wide, a valley floor at 470 m to summits above 1300 m), and
// 71.9° W to 71.1° W and 44.1° N to 44.9° N less its north-east quarter (64 km by 89 km, the
// Presidential Range and the valleys around it, about 7,000 rings):
//
//   +-----+
//   |     |
//   |     +-----+
//   |           |
//   +-----------+
TEST(TSRTManagerZoneContours, TenMetreContoursOfLShapedZonesAgreeWithGdalContour)
{
    for (const char* sReference : {"N44W072_lzone_gdal_contour_10m.txt", "N44W072_large_lzone_gdal_contour_10m.txt"}) {
        SCOPED_TRACE(sReference);
        CheckZoneContours(sReference);
    }
}

} // namespace
} // namespace varnolt
