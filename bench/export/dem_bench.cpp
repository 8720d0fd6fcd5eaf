// Speed of the triangle rasteriser behind the elevation grid, against GDAL's linear gridding
// (GDALGridCreate with GGA_Linear: the same points, the same grid, linear interpolation in
// Delaunay triangles) as the reference. Runs alternate between the two; the summary prints the
// fastest run of each and their ratio. GDAL triangulates as part of its work, the rasteriser is
// handed the model's triangles, as the export is: the ratio is the gain of reusing the TIN.

#include "export/TTinRasterizer.h"
#include "terrain/TMeshBuilder.h"

#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"

#include <benchmark/benchmark.h>
#include <gdal_alg.h>
#include <gdal_priv.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using namespace varnolt;

class TSilentPrompt final : public IUserPrompt {
public:
    TAnswer AskYesNo(int, const std::string&) override { return TAnswer::No; }
    TAnswer AskYesNoCancel(int, const std::string&) override { return TAnswer::No; }
    void ShowError(int, const std::string&) override {}
};

// 160,000 scattered samples of hilly ground over 4 km × 4 km (about 10 m apart), gridded at
// 2 m: 4 million cells.
struct TDemCase {
    TMeshBuilder mesh;
    std::vector<double> xs, ys, zs;
    TRasterGrid grid;

    TDemCase()
    {
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> along(0.0, 4000.0);
        for (int i = 0; i < 160000; ++i) {
            const double x = along(rng), y = along(rng);
            const double z = 300.0 + 80.0 * std::sin(x / 400.0) * std::cos(y / 530.0) + 6.0 * std::sin((x - y) / 37.0);
            mesh.AddPoint(x, y, z, false);
        }
        TNullProgress progress;
        TSilentPrompt prompt;
        mesh.Build(progress, prompt);
        for (std::int32_t i = 1; i <= mesh.GetPointCount(); ++i) {
            xs.push_back(mesh.VertexAt(i).x);
            ys.push_back(mesh.VertexAt(i).y);
            zs.push_back(mesh.VertexAt(i).z);
        }
        grid = TRasterGrid::Covering(0.0, 0.0, 4000.0, 4000.0, 2.0);
    }
};

TDemCase& Case()
{
    static TDemCase c;
    return c;
}

double fBestOwn = 1e300;
double fBestGdal = 1e300;

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void RunOwn(std::vector<float>& cells)
{
    const TDemCase& c = Case();
    std::fill(cells.begin(), cells.end(), -32768.0F);
    for (std::int32_t t = 1; t <= c.mesh.GetTriangleCount(); ++t) {
        const STriangleIndex& tri = c.mesh.TriangleAt(t);
        const TMeshVertex& a = c.mesh.VertexAt(tri.vv0);
        const TMeshVertex& b = c.mesh.VertexAt(tri.vv1);
        const TMeshVertex& d = c.mesh.VertexAt(tri.vv2);
        RasterizeTriangle(
            c.grid, {a.x, a.y}, {b.x, b.y}, {d.x, d.y}, [&](std::int32_t col, std::int32_t row, double wa, double wb, double wd) {
                cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(c.grid.dCols) + static_cast<std::size_t>(col)] =
                    static_cast<float>(wa * a.z + wb * b.z + wd * d.z);
            });
    }
}

void RunGdal(std::vector<float>& cells)
{
    const TDemCase& c = Case();
    GDALGridLinearOptions options{};
    options.nSizeOfStructure = sizeof(options);
    options.dfRadius = -1.0; // no nearest-neighbour fill outside the triangles
    options.dfNoDataValue = -32768.0;
    const double yTop = c.grid.fNorthY, yBottom = c.grid.fNorthY - c.grid.dRows * c.grid.fCell;
    // GDAL's rows run from yMin upwards; only the time matters here.
    if (GDALGridCreate(GGA_Linear, &options, static_cast<GUInt32>(c.xs.size()), c.xs.data(), c.ys.data(), c.zs.data(),
                       c.grid.fWestX, c.grid.fWestX + c.grid.dCols * c.grid.fCell, yBottom, yTop,
                       static_cast<GUInt32>(c.grid.dCols), static_cast<GUInt32>(c.grid.dRows), GDT_Float32, cells.data(), nullptr,
                       nullptr) != CE_None) {
        std::abort();
    }
}

void BM_DemAlternating(benchmark::State& state)
{
    const TDemCase& c = Case();
    std::vector<float> own(static_cast<std::size_t>(c.grid.dCols) * static_cast<std::size_t>(c.grid.dRows));
    std::vector<float> gdal(own.size());
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        RunOwn(own);
        fBestOwn = std::min(fBestOwn, Seconds(t0));
        t0 = std::chrono::steady_clock::now();
        RunGdal(gdal);
        fBestGdal = std::min(fBestGdal, Seconds(t0));
    }
    // Both give the same heights where both have one (GDAL's rows counted from the south).
    double fWorst = 0.0;
    int dCompared = 0;
    for (std::int32_t row = 0; row < c.grid.dRows; row += 97) {
        for (std::int32_t col = 0; col < c.grid.dCols; col += 89) {
            const float a = own[static_cast<std::size_t>(row * c.grid.dCols + col)];
            const float b = gdal[static_cast<std::size_t>((c.grid.dRows - 1 - row) * c.grid.dCols + col)];
            if (a == -32768.0F || b == -32768.0F) continue;
            fWorst = std::max(fWorst, static_cast<double>(std::fabs(a - b)));
            ++dCompared;
        }
    }
    state.counters["max_height_difference_m"] = fWorst;
    state.counters["cells_compared"] = dCompared;
    state.counters["triangles"] = c.mesh.GetTriangleCount();
    state.counters["cells"] = static_cast<double>(own.size());
}
BENCHMARK(BM_DemAlternating)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    GDALAllRegister();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nElevation grid of %d triangles, %d x %d cells: rasteriser %.3f s, GDAL linear gridding %.3f s, "
                "ratio %.2f (goal <= 1.0)\n",
                Case().mesh.GetTriangleCount(), Case().grid.dCols, Case().grid.dRows, fBestOwn, fBestGdal, fBestOwn / fBestGdal);
    return 0;
}
