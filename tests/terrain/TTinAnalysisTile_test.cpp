#include "TerrainTestSupport.h"
#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"
#include "terrain/TCutFill.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TProfile.h"
#include "terrain/TZoneBoundary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace varnolt {
namespace {

// The window of the real tile and the zone drawn in it, as in reference/tile_earthworks.py.
constexpr int kRow0 = 300, kCol0 = 400, kRows = 121, kCols = 151;
const std::vector<TPoint2D> kZoneLonLat{{-71.65, 44.735}, {-71.58, 44.74}, {-71.555, 44.70}, {-71.60, 44.665}, {-71.655, 44.685}};

// Heights of the tile's window, read between samples by bilinear interpolation in longitude
// and latitude, as the DEM itself defines the surface.
class TTileWindow {
public:
    TTileWindow()
    {
        const char* dir = std::getenv("VARNOLT_TEST_DATA");
        if (dir == nullptr) return;
        std::ifstream in(std::string(dir) + "/srtm/N44W072.hgt", std::ios::binary);
        raw.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Loaded() const { return raw.size() == 1201U * 1201U * 2U; }
    double Sample(int r, int c) const
    {
        const std::size_t at = (static_cast<std::size_t>(r) * 1201 + static_cast<std::size_t>(c)) * 2;
        return static_cast<std::int16_t>((raw[at] << 8) | raw[at + 1]);
    }
    double Bilinear(const TPoint2D& lonLat) const
    {
        const double gc = (lonLat.fX + 72.0) * 1200.0, gr = (45.0 - lonLat.fY) * 1200.0;
        const int c = static_cast<int>(std::floor(gc)), r = static_cast<int>(std::floor(gr));
        const double fc = gc - c, fr = gr - r;
        return (1 - fr) * ((1 - fc) * Sample(r, c) + fc * Sample(r, c + 1)) +
               fr * ((1 - fc) * Sample(r + 1, c) + fc * Sample(r + 1, c + 1));
    }

private:
    std::vector<unsigned char> raw;
};

// The model of the zone as a survey builds it: the grid samples inside the zone and the
// zone's outline split every 20 m, with the DEM's heights.
void BuildZoneModel(TMeshBuilder& mesh, const TTileWindow& tile, TCoordinateTransformation& utm)
{
    std::vector<TPoint2D> zone;
    TMissionPerimeter perimeter;
    for (const TPoint2D& ll : kZoneLonLat) {
        zone.push_back(utm.FromLatLngToPoint(ll));
        perimeter.AddPoint(zone.back());
    }
    perimeter.CalcBounds();
    mesh.Clear();
    for (const testing::TXYZ& p : testing::LoadTileWindow(kRow0, kCol0, kRows, kCols)) {
        if (perimeter.IsInnerPoint({p.x, p.y})) mesh.AddPoint(p.x, p.y, p.z, false);
    }
    const auto every20m = [](const TPoint2D& a, const TPoint2D& b, std::vector<double>& at) {
        const int n = static_cast<int>(Distance2D(a, b) / 20.0);
        for (int i = 1; i < n; ++i) at.push_back(static_cast<double>(i) / n);
    };
    std::vector<TPoint3D> ring;
    for (const TPoint2D& p : TZoneBoundary::Densify(zone, every20m)) {
        TPoint3D q;
        q.SetP(p);
        q.fZ = tile.Bilinear(utm.FromPointToLatLng(p));
        ring.push_back(q);
    }
    mesh.SetZoneBoundary(ring);
    TNullProgress progress;
    testing::TScriptedPrompt prompt;
    mesh.Build(progress, prompt);
}

TEST(TTinAnalysisTile, EarthworksAgreeWithTheDemGridWithinTwoTenthsOfAPercent)
{
    TTileWindow tile;
    ASSERT_TRUE(tile.Loaded()) << "tile fixture missing";
    TCoordinateTransformation utm;
    TMeshBuilder mesh;
    BuildZoneModel(mesh, tile, utm);
    ASSERT_GT(mesh.GetTriangleCount(), 10000);

    // Figures of reference/tile_earthworks.py (GDAL + numpy on the DEM grid, 6 × 6 sub-cells);
    // the TIN and the bilinear grid surface differ by a few hundredths of a percent here.
    struct TRef {
        double h, cut, fill;
    };
    constexpr double kArea = 47016180.9, kMean = 375.212;
    const std::vector<TRef> refs{{350.0, 2276405783.6, 1091029229.6},
                                 {375.0, 1820121525.3, 1810149494.7},
                                 {410.0, 1333067798.1, 2968662100.3},
                                 {500.0, 564515889.6, 6431566476.0}};
    for (const TRef& ref : refs) {
        const TCutFillResult r = ComputeCutFill(mesh, TReferencePlane::Horizontal(ref.h));
        EXPECT_NEAR(r.fArea, kArea, 0.001 * kArea);
        EXPECT_NEAR(r.fBalanceC, kMean, 0.5);
        EXPECT_NEAR(r.fCut, ref.cut, 0.002 * ref.cut) << ref.h;
        EXPECT_NEAR(r.fFill, ref.fill, 0.002 * ref.fill) << ref.h;
    }
}

} // namespace
} // namespace varnolt
