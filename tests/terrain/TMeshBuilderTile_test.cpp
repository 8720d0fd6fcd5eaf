/*
 * Builds meshes from windows of the tile fixture that LoadTileWindow returns: a 120 × 150 window
 * and the whole 1201 × 1201 grid. Each test checks the point count and the Delaunay property over
 * the hull. The whole-tile test also checks the edge count and that BuildCDL gives a positive
 * result.
 */
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

namespace varnolt {
namespace {

using testing::BuildMesh;
using testing::ExpectDelaunayCoveringHull;

TEST(TMeshBuilderTile, AWindowOfTheRealTileProjectedToUtmIsDelaunayOverItsHull)
{
    // Projected geographic grid: nearly regular, so nearly every quadruple is nearly cocircular.
    const std::vector<testing::TXYZ> pts = testing::LoadTileWindow(300, 400, 120, 150);
    ASSERT_EQ(pts.size(), 120U * 150U) << "tile fixture missing";
    TMeshBuilder mesh;
    BuildMesh(mesh, pts);
    EXPECT_EQ(mesh.GetPointCount(), 120 * 150);
    ExpectDelaunayCoveringHull(mesh);
}

TEST(TMeshBuilderTileWhole, TheWholeTileIsDelaunayOverItsHull)
{
    const std::vector<testing::TXYZ> pts = testing::LoadTileWindow(0, 0, 1201, 1201);
    ASSERT_EQ(pts.size(), 1201U * 1201U) << "tile fixture missing";
    TMeshBuilder mesh;
    BuildMesh(mesh, pts);
    EXPECT_EQ(mesh.GetPointCount(), 1442401);
    ExpectDelaunayCoveringHull(mesh);
    // A connected triangulation with V points, E edges and T triangles satisfies V − E + (T + 1) =
    // 2, with the outer face counted once. Hence E = V + T − 1.
    EXPECT_EQ(mesh.GetEdgeCount(), mesh.GetPointCount() + mesh.GetTriangleCount() - 1); // Euler

    TPolylineManager m;
    TNullProgress progress;
    EXPECT_GT(mesh.BuildCDL(50.0, 5, m, progress), 0);
}

} // namespace
} // namespace varnolt
