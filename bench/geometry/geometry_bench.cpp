// Throughput of the conversions and tests that run once per elevation sample.

#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

using varnolt::TCoordinateTransformation;
using varnolt::TMissionPerimeter;
using varnolt::TPoint2D;

// A grid of geographic points over one SRTM tile (1° × 1°), as a tile's samples are.
std::vector<TPoint2D> TileSamples(int n)
{
    std::vector<TPoint2D> pts;
    pts.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        // Rows run from north to south: r = 0 is latitude 45 and r = n - 1 is latitude 44, and the
        // columns run from longitude -72 to -71. With n = 301, neighbours are 1/300° apart, which
        // gives 90,601 points.
        for (int c = 0; c < n; ++c) pts.push_back({-72.0 + c / double(n - 1), 45.0 - r / double(n - 1)});
    }
    return pts;
}

void BM_UtmForward(benchmark::State& state)
{
    const std::vector<TPoint2D> pts = TileSamples(301);
    TCoordinateTransformation ct;
    // One conversion happens before timing, so any work done on first use stays outside the timed
    // loop.
    ct.FromLatLngToPoint(pts.front());
    for (auto _ : state) {
        for (const TPoint2D& p : pts) benchmark::DoNotOptimize(ct.FromLatLngToPoint(p));
    }
    // The count is points × iterations, so the report is in points per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pts.size()));
}
BENCHMARK(BM_UtmForward)->Unit(benchmark::kMillisecond);

// The same points through PROJ's exact transverse Mercator, in one batched call, for scale.
void BM_ProjUtmForward(benchmark::State& state)
{
    const std::vector<TPoint2D> pts = TileSamples(301);
    PJ_CONTEXT* ctx = proj_context_create();
    // UTM zone 19 spans longitudes -72 to -66, so the whole tile lies in it.
    PJ* pj = proj_create(ctx, "+proj=utm +zone=19 +ellps=WGS84");
    std::vector<double> x(pts.size()), y(pts.size());
    for (auto _ : state) {
        // proj_trans_generic overwrites x and y in place. Each iteration therefore refills them
        // with the degrees converted to radians, untimed.
        state.PauseTiming();
        for (std::size_t i = 0; i < pts.size(); ++i) {
            x[i] = proj_torad(pts[i].fX);
            y[i] = proj_torad(pts[i].fY);
        }
        state.ResumeTiming();
        // With null z and t arrays of count 0, only x and y are projected.
        proj_trans_generic(pj, PJ_FWD, x.data(), sizeof(double), x.size(), y.data(), sizeof(double), y.size(), nullptr, 0, 0,
                           nullptr, 0, 0);
        benchmark::DoNotOptimize(x.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pts.size()));
    proj_destroy(pj);
    proj_context_destroy(ctx);
}
BENCHMARK(BM_ProjUtmForward)->Unit(benchmark::kMillisecond);

void BM_UtmInverse(benchmark::State& state)
{
    std::vector<TPoint2D> pts = TileSamples(301);
    TCoordinateTransformation ct;
    // Converts the samples in place, so the inverse is timed on projected coordinates.
    for (TPoint2D& p : pts) p = ct.FromLatLngToPoint(p);
    for (auto _ : state) {
        for (const TPoint2D& p : pts) benchmark::DoNotOptimize(ct.FromPointToLatLng(p));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pts.size()));
}
BENCHMARK(BM_UtmInverse)->Unit(benchmark::kMillisecond);

// A star-shaped zone of 511 vertices, radius 4 to 5 km, around the origin.
std::unique_ptr<TMissionPerimeter> StarZone()
{
    auto zone = std::make_unique<TMissionPerimeter>();
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> radius(4000, 5000);
    for (int i = 0; i < TMissionPerimeter::kCapacity; ++i) {
        // The angles are evenly spaced and each vertex gets its own random radius, which makes the
        // star outline.
        const double a = 2 * std::numbers::pi * i / TMissionPerimeter::kCapacity;
        const double r = radius(rng);
        zone->AddPoint({r * std::cos(a), r * std::sin(a)});
    }
    zone->CalcBounds();
    return zone;
}

// state.range(0): percentage of the query points that fall outside the zone's bounding box.
void BM_IsInnerPoint511(benchmark::State& state)
{
    const auto zone = StarZone();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> inBox(-4900, 4900);
    // An x from 6000 to 20000 lies beyond any vertex, since the radius is at most 5000. The box at
    // ±4900 can land inside or outside the star.
    std::uniform_real_distribution<double> outside(6000, 20000);
    // For example, range(0) = 50 gives probability 0.5, so about half the points take an outside
    // x.
    std::bernoulli_distribution isOutside(static_cast<double>(state.range(0)) / 100.0);
    std::vector<TPoint2D> pts(100000);
    for (TPoint2D& p : pts) p = isOutside(rng) ? TPoint2D{outside(rng), inBox(rng)} : TPoint2D{inBox(rng), inBox(rng)};
    std::int64_t inside = 0;
    for (auto _ : state) {
        // Summing the answers keeps every test's result in use.
        for (const TPoint2D& p : pts) inside += zone->IsInnerPoint(p) ? 1 : 0;
    }
    benchmark::DoNotOptimize(inside);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pts.size()));
}
// Runs with 0 %, 50 % and 90 % of the points outside the box.
BENCHMARK(BM_IsInnerPoint511)->Arg(0)->Arg(50)->Arg(90)->Unit(benchmark::kMillisecond);

} // namespace
