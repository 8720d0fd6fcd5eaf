#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include "ContourReference.h"
#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace varnolt {
namespace {

using testing::TLevelFigures;

// Identities of the mesh edges that belong to one triangle only.
std::vector<std::int64_t> BoundaryEdgeKeys(const TMeshBuilder& mesh)
{
    std::vector<std::int64_t> keys;
    keys.reserve(3 * static_cast<std::size_t>(mesh.GetTriangleCount()));
    for (std::int32_t t = 1; t <= mesh.GetTriangleCount(); ++t) {
        std::int32_t v[3];
        mesh.GetTriangleIndex(t, v[0], v[1], v[2]);
        for (int i = 0; i < 3; ++i) {
            const std::int64_t p = v[i], q = v[(i + 1) % 3];
            keys.push_back((std::max(p, q) << 32) + std::min(p, q));
        }
    }
    std::sort(keys.begin(), keys.end());
    std::vector<std::int64_t> boundary;
    for (std::size_t i = 0; i < keys.size();) {
        std::size_t j = i;
        while (j < keys.size() && keys[j] == keys[i]) ++j;
        if (j - i == 1) boundary.push_back(keys[i]);
        i = j;
    }
    return boundary;
}

TEST(TContourTileWhole, TenMetreContoursOfTheWholeTileAgreeWithGdalContour)
{
    const char* dir = std::getenv("VARNOLT_TEST_DATA");
    ASSERT_NE(dir, nullptr);
    const std::map<double, TLevelFigures> ref =
        testing::LoadContourReference(std::string(dir) + "/contours/N44W072_gdal_contour_10m.txt").levels;
    ASSERT_EQ(ref.size(), 179U) << "reference figures missing"; // 120 m to 1900 m
    const std::vector<testing::TXYZ> pts = testing::LoadTileWindow(0, 0, 1201, 1201);
    ASSERT_EQ(pts.size(), 1201U * 1201U) << "tile fixture missing";
    TMeshBuilder mesh;
    testing::BuildMesh(mesh, pts);

    TPolylineManager m;
    TNullProgress progress;
    ASSERT_GT(mesh.BuildCDL(10.0, 5, m, progress), 0);

    const std::vector<std::int64_t> boundary = BoundaryEdgeKeys(mesh);
    auto onBoundary = [&](std::int64_t id) { return std::binary_search(boundary.begin(), boundary.end(), id); };

    // The triangulation also fills the convex hull of the projected grid, whose north and east
    // sides curve inwards in UTM: thin triangles spanning many kilometres there, where
    // gdal_contour has no data. Only contours over the grid cells are compared: a contour point
    // on an edge between samples that are not grid neighbours lies in that fill.
    std::map<std::pair<double, double>, std::int32_t> gridIndex;
    for (std::size_t i = 0; i < pts.size(); ++i) gridIndex[{pts[i].x, pts[i].y}] = static_cast<std::int32_t>(i);
    std::vector<std::int32_t> row(static_cast<std::size_t>(mesh.GetPointCount()) + 1), col(row.size());
    for (std::int32_t i = 1; i <= mesh.GetPointCount(); ++i) {
        TMeshVertex v;
        mesh.GetPoint(i, v);
        const std::int32_t g = gridIndex.at({v.x, v.y});
        row[static_cast<std::size_t>(i)] = g / 1201;
        col[static_cast<std::size_t>(i)] = g % 1201;
    }
    auto inFill = [&](std::int64_t id) {
        const auto p = static_cast<std::size_t>(id >> 32), q = static_cast<std::size_t>(id & 0xFFFFFFFF);
        return std::abs(row[p] - row[q]) > 1 || std::abs(col[p] - col[q]) > 1;
    };

    std::map<double, TLevelFigures> ours;
    int dInnerOpenEnds = 0, dWrongMasters = 0, dInexactRings = 0;
    double fFillLength = 0.0;
    for (TPolyline* pl = m.GetFirstPolyline(); pl != nullptr; pl = m.GetNextPolyline(pl)) {
        const TVertex* first = pl->GetFirstVertex();
        const TVertex* last = pl->GetLastVertex();
        const double L = first->ptCoords.fZ;
        TLevelFigures& f = ours[L];
        bool bTouchesFill = inFill(first->dEdgeId);
        for (TVertex* v = pl->GetNextVertex(pl->GetFirstVertex()); v != nullptr; v = pl->GetNextVertex(v)) {
            const TVertex* u = pl->GetPrevVertex(v);
            const double d = std::hypot(v->ptCoords.fX - u->ptCoords.fX, v->ptCoords.fY - u->ptCoords.fY);
            const bool bFill = inFill(u->dEdgeId) || inFill(v->dEdgeId);
            (bFill ? fFillLength : f.fLength) += d;
            bTouchesFill = bTouchesFill || bFill;
        }
        if (first->dEdgeId == last->dEdgeId && pl->GetVertexCount() > 1) {
            if (!bTouchesFill) ++f.dClosed;
            if (first->ptCoords.fX != last->ptCoords.fX || first->ptCoords.fY != last->ptCoords.fY) ++dInexactRings;
        } else {
            ++f.dOpen;
            dInnerOpenEnds += !onBoundary(first->dEdgeId) + !onBoundary(last->dEdgeId);
        }
        if (pl->bHighlight != (std::fmod(L, 50.0) == 0.0)) ++dWrongMasters;
    }
    EXPECT_EQ(dInnerOpenEnds, 0) << "contours ending inside the mesh";
    EXPECT_EQ(dInexactRings, 0) << "rings whose last point differs from the first";
    EXPECT_EQ(dWrongMasters, 0) << "master flags off the multiples of 50 m";

    // Every level of gdal_contour and no other. The lengths differ where the two surfaces
    // differ: on the valley floors, where contours wind at the scale of one grid cell, the
    // length on a triangulated cell depends on its diagonal (marching triangles on this grid,
    // all cells split NW–SE: +0.9 % at 140 m against gdal_contour; all NE–SW: +9.8 %), and a
    // Delaunay triangulation of the projected grid splits nearly cocircular cells either way.
    // Steeper levels agree within 2 %; each level is held to 5 % and the total to 1.5 %.
    const testing::TContourAgreement a = testing::CompareLevels(ours, ref, 0.05);
    EXPECT_NEAR(a.fOurTotal, a.fRefTotal, 0.015 * a.fRefTotal);
    EXPECT_NEAR(a.dOurRings, a.dRefRings, 0.01 * a.dRefRings);
    std::cout << "closed rings " << a.dOurRings << " (gdal_contour " << a.dRefRings << "); total length "
              << 100.0 * (a.fOurTotal / a.fRefTotal - 1.0) << " % off; largest level deviation " << 100.0 * a.fWorst << " % at "
              << a.fWorstLevel << " m; " << fFillLength << " m over the hull fill left out\n";
}

} // namespace
} // namespace varnolt
