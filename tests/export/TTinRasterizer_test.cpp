// The triangle rasteriser behind the elevation grid: which cells each triangle hands over and
// with which weights, checked against the model's own point-in-triangle lookup.
#include "export/TTinRasterizer.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace varnolt {
namespace {

using testing::BuildRealSurvey;
using testing::TTestSurvey;

// Every triangle of a real model over one grid: each cell centre inside the model is visited by
// exactly one triangle, the centres outside by none, and the interpolated height is the
// model's height there (GetQuota scans the triangles with its own crossing test).
TEST(TTinRasterizer, TrianglesOfAModelShareTheCellsAndInterpolateTheirHeights)
{
    TTestSurvey s;
    ASSERT_TRUE(BuildRealSurvey(s, 14, 16));
    const TPoint3D lo = s.mesh.GetMinCoords();
    double maxX = lo.fX, maxY = lo.fY;
    for (std::int32_t i = 1; i <= s.mesh.GetPointCount(); ++i) {
        maxX = std::max(maxX, s.mesh.VertexAt(i).x);
        maxY = std::max(maxY, s.mesh.VertexAt(i).y);
    }
    for (const double fCell : {7.0, 23.5, 61.0}) {
        SCOPED_TRACE(fCell);
        const TRasterGrid grid = TRasterGrid::Covering(lo.fX, lo.fY, maxX, maxY, fCell);
        ASSERT_LE(grid.fWestX, lo.fX);
        ASSERT_GE(grid.fWestX + grid.dCols * fCell, maxX);
        ASSERT_GE(grid.fNorthY, maxY);
        ASSERT_LE(grid.fNorthY - grid.dRows * fCell, lo.fY);
        std::vector<int> visits(static_cast<std::size_t>(grid.dCols * grid.dRows), 0);
        std::vector<double> heights(visits.size(), 0.0);
        for (std::int32_t t = 1; t <= s.mesh.GetTriangleCount(); ++t) {
            TMeshVertex a, b, c;
            ASSERT_TRUE(s.mesh.GetTriangle(t, a, b, c));
            RasterizeTriangle(grid, a.GetPoint3D().P(), b.GetPoint3D().P(), c.GetPoint3D().P(),
                              [&](std::int32_t col, std::int32_t row, double wa, double wb, double wc) {
                                  ASSERT_TRUE(col >= 0 && col < grid.dCols && row >= 0 && row < grid.dRows);
                                  const auto k = static_cast<std::size_t>(row * grid.dCols + col);
                                  ++visits[k];
                                  heights[k] = wa * a.z + wb * b.z + wc * c.z;
                              });
        }
        int dInside = 0;
        for (std::int32_t row = 0; row < grid.dRows; ++row) {
            for (std::int32_t col = 0; col < grid.dCols; ++col) {
                const auto k = static_cast<std::size_t>(row * grid.dCols + col);
                double fQuota = 0.0;
                const bool bInside = s.mesh.GetQuota({grid.CentreX(col), grid.CentreY(row)}, fQuota);
                EXPECT_EQ(visits[k], bInside ? 1 : 0) << col << "," << row;
                if (bInside && visits[k] == 1) {
                    EXPECT_NEAR(heights[k], fQuota, 1e-6) << col << "," << row;
                    ++dInside;
                }
            }
        }
        EXPECT_GT(dInside, grid.dCols * grid.dRows / 2);
    }
}

// Centres lying exactly on edges and corners: two triangles splitting a square along its
// diagonal, on a grid whose centres fall on the diagonal and on the square's sides.
TEST(TTinRasterizer, CentresOnASharedEdgeGoToOneTriangle)
{
    const TRasterGrid grid{-0.5, 4.5, 1.0, 5, 5}; // centres at 0..4 in x and in y
    const TPoint2D p00{0, 0}, p40{4, 0}, p44{4, 4}, p04{0, 4};
    std::vector<int> visits(25, 0);
    const auto count = [&](std::int32_t col, std::int32_t row, double wa, double wb, double wc) {
        EXPECT_NEAR(wa + wb + wc, 1.0, 1e-12);
        EXPECT_GE(std::min({wa, wb, wc}), -1e-12);
        ++visits[static_cast<std::size_t>(row * 5 + col)];
    };
    RasterizeTriangle(grid, p00, p40, p44, count);
    RasterizeTriangle(grid, p00, p44, p04, count);
    // Half-open in both directions: the east column (x = 4) and the north row (y = 4) are the
    // neighbours' cells; every other centre, the diagonal's included, is visited once.
    for (std::int32_t row = 0; row < 5; ++row) {
        for (std::int32_t col = 0; col < 5; ++col) {
            const bool bOwned = col < 4 && row > 0;
            EXPECT_EQ(visits[static_cast<std::size_t>(row * 5 + col)], bOwned ? 1 : 0) << col << "," << row;
        }
    }
    // A triangle without area visits nothing.
    int dDegenerate = 0;
    RasterizeTriangle(grid, p00, p44, TPoint2D{2, 2}, [&](auto...) { ++dDegenerate; });
    EXPECT_EQ(dDegenerate, 0);
}

} // namespace
} // namespace varnolt
