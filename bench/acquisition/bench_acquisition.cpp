// Sampling an SRTM3 tile: the whole tile (every sample converted and tested against the zone),
// a 10 km × 10 km zone inside the tile (with the sampling window, and without it for
// comparison), and PROJ's transverse Mercator converting the same 1,442,401 positions. The
// tile is the real N44W072 read from its file each time, as after a download, and the points go
// into a TIN builder.
//
// After the table the program prints the ratio of the whole-tile pass to PROJ's conversion, by
// CPU time (the median when --benchmark_repetitions is given), which a busy machine disturbs
// less than wall time.

#include "acquisition/TMeshBuilderPointSink.h"
#include "acquisition/TSRTManager.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace varnolt {
namespace {

constexpr double kSpan = 3603.0 / 3600.0;
constexpr int kSamples = 1201 * 1201;

std::string TilePath()
{
    const char* data = std::getenv("VARNOLT_TEST_DATA");
    return std::string(data != nullptr ? data : VARNOLT_FIXTURES) + "/srtm/N44W072.hgt";
}

// The zone as a polygon of UTM vertices from (longitude, latitude) corners.
TMissionPerimeter Zone(TCoordinateTransformation& ct, const std::vector<TPoint2D>& lonLat)
{
    TMissionPerimeter zone;
    for (const TPoint2D& g : lonLat) zone.AddPoint(ct.FromLatLngToPoint(g));
    return zone;
}

void RunSampler(benchmark::State& state, const TMissionPerimeter& zone, TCoordinateTransformation* ct, bool bWindow)
{
    TCoordinateTransformation* pct = ct;
    const auto sampler = std::make_unique<TSRTManager>(pct, "/nonexistent/");
    sampler->SetPerimeter(zone);
    sampler->SetUseWindow(bWindow);
    const std::string sTile = TilePath();
    std::int32_t dPoints = 0;
    for (auto _ : state) {
        // The points end in the TIN builder, as in the program (a fresh one: nothing reserved).
        auto mesh = std::make_unique<TMeshBuilder>();
        TMeshBuilder* slot = mesh.get();
        TMeshBuilderPointSink sink(slot);
        sampler->LoadTilePoints(&sink, {-72.0, 44.0 + kSpan}, sTile);
        dPoints = mesh->GetPointCount();
        benchmark::DoNotOptimize(dPoints);
    }
    state.counters["points"] = static_cast<double>(dPoints);
}

void BM_WholeTileSampling(benchmark::State& state)
{
    TCoordinateTransformation ct;
    // A zone around the whole tile: every sample is converted and lies inside.
    const TMissionPerimeter zone = Zone(ct, {{-72.1, 43.9}, {-70.9, 43.9}, {-70.9, 45.1}, {-72.1, 45.1}});
    RunSampler(state, zone, &ct, true);
}

// A 10 km × 10 km square near the tile's centre (zone 19).
TMissionPerimeter TenKilometreZone(TCoordinateTransformation& ct)
{
    const TPoint2D c = ct.FromLatLngToPoint({-71.45, 44.45});
    TMissionPerimeter zone;
    for (const TPoint2D& d : {TPoint2D{-5000, -5000}, TPoint2D{5000, -5000}, TPoint2D{5000, 5000}, TPoint2D{-5000, 5000}}) {
        zone.AddPoint({c.fX + d.fX, c.fY + d.fY});
    }
    return zone;
}

void BM_TenKilometreZone(benchmark::State& state)
{
    TCoordinateTransformation ct;
    const TMissionPerimeter zone = TenKilometreZone(ct);
    RunSampler(state, zone, &ct, true);
}

void BM_TenKilometreZoneWithoutWindow(benchmark::State& state)
{
    TCoordinateTransformation ct;
    const TMissionPerimeter zone = TenKilometreZone(ct);
    RunSampler(state, zone, &ct, false);
}

void BM_ProjWholeTile(benchmark::State& state)
{
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* pj = proj_create(ctx, "+proj=utm +zone=19 +ellps=WGS84");
    std::vector<PJ_COORD> coords(kSamples);
    for (auto _ : state) {
        std::size_t i = 0;
        for (int c = 1; c <= 1201; ++c) {
            for (int r = 1; r <= 1201; ++r) {
                coords[i++] = proj_coord(proj_torad(-72.0 + (c - 1) / 1200.0), proj_torad(44.0 + kSpan - r / 1200.0), 0, 0);
            }
        }
        proj_trans_array(pj, PJ_FWD, coords.size(), coords.data());
        benchmark::DoNotOptimize(coords.data());
    }
    state.counters["points"] = kSamples;
    proj_destroy(pj);
    proj_context_destroy(ctx);
}

BENCHMARK(BM_WholeTileSampling)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjWholeTile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenKilometreZone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenKilometreZoneWithoutWindow)->Unit(benchmark::kMillisecond);

// The console table, plus the CPU time per iteration of each run for the ratios.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) Times[run.benchmark_name()] = run.GetAdjustedCPUTime();
    }
    std::map<std::string, double> Times;
};

} // namespace
} // namespace varnolt

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    varnolt::TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.Times;
    const auto time = [&](const std::string& name) {
        if (t.count(name + "_median") != 0) return t.at(name + "_median");
        return t.count(name) != 0 ? t.at(name) : 0.0;
    };
    const auto ratio = [&](const char* a, const char* b, const char* what) {
        if (time(a) > 0 && time(b) > 0) std::printf("%s: %.3f\n", what, time(a) / time(b));
    };
    ratio("BM_WholeTileSampling", "BM_ProjWholeTile", "whole-tile sampling / PROJ conversion of the same points");
    ratio("BM_TenKilometreZone", "BM_WholeTileSampling", "10 km zone with the window / whole tile");
    ratio("BM_TenKilometreZone", "BM_TenKilometreZoneWithoutWindow", "10 km zone with / without the window");
    benchmark::Shutdown();
    return 0;
}
