// Speed of the terrain model: TIN Build against CGAL's Delaunay_triangulation_2 (exact
// predicates kernel) on the same points, and BuildCDL on the whole real tile against
// gdal_contour on the same tile at the same interval. Memory after Build is reported as
// bytes per point (capacity of the model's storage).
//
// The point sets: uniform random points, the real tile projected to UTM, a 1000 × 1000 grid
// of whole metres (every interior quadruple cocircular, so the in-circle test runs its exact
// stage throughout) and a clustered set (dense spots of a few thousand points each, far apart).
//
// After the table the program compares Build with CGAL on every set in alternating runs (ours,
// CGAL, ours, CGAL, ...), so that a change of load on the machine hits both sides alike, and
// prints per set the median CPU times and the median, lowest and highest of the per-pair ratios.
// --compare_rounds=N sets the number of pairs (default 5; 0 skips the comparison),
// --compare_only=TEXT compares only the sets whose name holds TEXT, --no_tile30 leaves out the 12.96 M points of a 30 m tile (a
// minute a pair), and
// --benchmark_filter=NONE skips the table.

#include "tests/support/TileSamples.h"
#include "geometry/TCoordinateTransformation.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <sys/resource.h>
#include <vector>

#ifdef VARNOLT_WITH_CGAL
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#endif

namespace {

using namespace varnolt;

struct TXYZ {
    double x, y, z;
};

std::string DataDir()
{
    const char* env = std::getenv("VARNOLT_TEST_DATA");
    return env != nullptr ? std::string(env) : std::string(VARNOLT_BENCH_DATA);
}

std::string TilePath() { return DataDir() + "/srtm/N44W072.hgt"; }

const std::vector<TXYZ>& RandomPoints(std::size_t n)
{
    static std::vector<std::vector<TXYZ>> cache(8);
    std::size_t slot = 0;
    for (std::size_t v = n; v > 10000; v /= 10) ++slot;
    std::vector<TXYZ>& pts = cache[slot];
    if (pts.size() != n) {
        std::mt19937_64 gen(n);
        std::uniform_real_distribution<double> u(0.0, 100000.0);
        pts.clear();
        for (std::size_t i = 0; i < n; ++i) pts.push_back({500000.0 + u(gen), 4900000.0 + u(gen), u(gen) / 100.0});
    }
    return pts;
}

// All 1,442,401 samples of the real tile, projected to UTM.
const std::vector<TXYZ>& TilePoints()
{
    static std::vector<TXYZ> pts;
    if (!pts.empty()) return pts;
    testing::ForEachTileSample(TilePath(), [](double x, double y, double h) { pts.push_back({x, y, h}); });
    return pts;
}

// A 30 m tile's worth of samples: 3600 × 3600 at 1 arc-second over the real tile's square
// degree, heights interpolated bilinearly in the real 3″ tile, projected to UTM (12.96 M points).
const std::vector<TXYZ>& Tile30Points()
{
    static std::vector<TXYZ> pts;
    if (!pts.empty() || TilePoints().empty()) return pts;
    std::ifstream in(TilePath(), std::ios::binary);
    std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr int kCoarse = 1201;
    constexpr int kSide = 3600;
    auto height = [&raw](int r, int c) {
        const std::size_t at = (static_cast<std::size_t>(r) * kCoarse + static_cast<std::size_t>(c)) * 2;
        return static_cast<double>(static_cast<std::int16_t>((raw[at] << 8) | raw[at + 1]));
    };
    TCoordinateTransformation utm;
    pts.reserve(static_cast<std::size_t>(kSide) * kSide);
    for (int r = 0; r < kSide; ++r) {
        const int r3 = r / 3;
        const double fr = (r % 3) / 3.0;
        for (int c = 0; c < kSide; ++c) {
            const int c3 = c / 3;
            const double fc = (c % 3) / 3.0;
            const double z = (1 - fr) * ((1 - fc) * height(r3, c3) + fc * height(r3, c3 + 1)) +
                             fr * ((1 - fc) * height(r3 + 1, c3) + fc * height(r3 + 1, c3 + 1));
            const TPoint2D p = utm.FromLatLngToPoint({-72.0 + c / 3600.0, 45.0 - r / 3600.0});
            pts.push_back({p.fX, p.fY, z});
        }
    }
    return pts;
}

// 1000 × 1000 samples one metre apart at whole UTM metres: the integer grid where every four
// neighbours lie on one circle.
const std::vector<TXYZ>& GridPoints()
{
    static std::vector<TXYZ> pts;
    if (!pts.empty()) return pts;
    constexpr int kSide = 1000;
    pts.reserve(static_cast<std::size_t>(kSide) * kSide);
    for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) pts.push_back({500000.0 + c, 4900000.0 + r, static_cast<double>((r * 7 + c * 3) % 100)});
    }
    return pts;
}

// 1,000,000 points in 250 normal clusters of 4000 points (standard deviation 5 m) with centres
// spread over 100 km × 100 km: dense spots that a coarse spatial order sees as a few cells.
// Elevations are spread over 1000 m so that no two samples count as duplicates (a duplicate
// makes Build sort the vertices a second time, which is not what this set measures).
const std::vector<TXYZ>& ClusteredPoints()
{
    static std::vector<TXYZ> pts;
    if (!pts.empty()) return pts;
    constexpr int kClusters = 250;
    constexpr int kPerCluster = 4000;
    std::mt19937_64 gen(20261213);
    std::uniform_real_distribution<double> centre(0.0, 100000.0);
    std::normal_distribution<double> spread(0.0, 5.0);
    std::uniform_real_distribution<double> elevation(0.0, 1000.0);
    pts.reserve(static_cast<std::size_t>(kClusters) * kPerCluster);
    for (int k = 0; k < kClusters; ++k) {
        const double cx = 500000.0 + centre(gen);
        const double cy = 4900000.0 + centre(gen);
        for (int i = 0; i < kPerCluster; ++i) pts.push_back({cx + spread(gen), cy + spread(gen), elevation(gen)});
    }
    return pts;
}

class TSilentPrompt final : public IUserPrompt {
public:
    TAnswer AskYesNo(int, const std::string&) override { return TAnswer::No; }
    TAnswer AskYesNoCancel(int, const std::string&) override { return TAnswer::No; }
    void ShowError(int, const std::string&) override {}
};

void BuildMesh(TMeshBuilder& mesh, const std::vector<TXYZ>& pts)
{
    mesh.Clear();
    for (const TXYZ& p : pts) mesh.AddPoint(p.x, p.y, p.z, false);
    TNullProgress progress;
    TSilentPrompt prompt;
    mesh.Build(progress, prompt);
}

void RunBuild(benchmark::State& state, const std::vector<TXYZ>& pts)
{
    if (pts.empty()) {
        state.SkipWithError("tile fixture missing");
        return;
    }
    TMeshBuilder mesh;
    for (auto _ : state) {
        state.PauseTiming();
        mesh.Clear();
        for (const TXYZ& p : pts) mesh.AddPoint(p.x, p.y, p.z, false);
        TNullProgress progress;
        TSilentPrompt prompt;
        state.ResumeTiming();
        mesh.Build(progress, prompt);
        benchmark::DoNotOptimize(mesh.GetEdgeCount());
    }
    state.counters["points"] = static_cast<double>(mesh.GetPointCount());
    state.counters["triangles"] = static_cast<double>(mesh.GetTriangleCount());
    state.counters["bytes_per_point"] =
        static_cast<double>(mesh.MemoryBytes()) / static_cast<double>(std::max(1, mesh.GetPointCount()));
}

void BM_TinBuild_Random(benchmark::State& state) { RunBuild(state, RandomPoints(static_cast<std::size_t>(state.range(0)))); }
void BM_TinBuild_Tile(benchmark::State& state) { RunBuild(state, TilePoints()); }
void BM_TinBuild_Grid(benchmark::State& state) { RunBuild(state, GridPoints()); }
void BM_TinBuild_Clustered(benchmark::State& state) { RunBuild(state, ClusteredPoints()); }

#ifdef VARNOLT_WITH_CGAL
using TKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using TCgalDelaunay = CGAL::Delaunay_triangulation_2<TKernel>;

std::vector<TKernel::Point_2> CgalPoints(const std::vector<TXYZ>& src)
{
    std::vector<TKernel::Point_2> pts;
    pts.reserve(src.size());
    for (const TXYZ& p : src) pts.emplace_back(p.x, p.y);
    return pts;
}

void RunCgal(benchmark::State& state, const std::vector<TXYZ>& src)
{
    if (src.empty()) {
        state.SkipWithError("tile fixture missing");
        return;
    }
    const std::vector<TKernel::Point_2> pts = CgalPoints(src);
    std::size_t faces = 0;
    for (auto _ : state) {
        TCgalDelaunay dt;
        dt.insert(pts.begin(), pts.end()); // spatially sorted insertion
        faces = dt.number_of_faces();
        benchmark::DoNotOptimize(faces);
        state.PauseTiming();
        {
            TCgalDelaunay released(std::move(dt));
        }
        state.ResumeTiming();
    }
    state.counters["triangles"] = static_cast<double>(faces);
}

void BM_Cgal_Random(benchmark::State& state) { RunCgal(state, RandomPoints(static_cast<std::size_t>(state.range(0)))); }
void BM_Cgal_Tile(benchmark::State& state) { RunCgal(state, TilePoints()); }
void BM_Cgal_Grid(benchmark::State& state) { RunCgal(state, GridPoints()); }
void BM_Cgal_Clustered(benchmark::State& state) { RunCgal(state, ClusteredPoints()); }
#endif

const TMeshBuilder& TileMesh()
{
    static TMeshBuilder mesh;
    if (mesh.GetTriangleCount() == 0 && !TilePoints().empty()) BuildMesh(mesh, TilePoints());
    return mesh;
}

void BM_BuildCDL_Tile(benchmark::State& state)
{
    const TMeshBuilder& mesh = TileMesh();
    if (mesh.GetTriangleCount() == 0) {
        state.SkipWithError("tile fixture missing");
        return;
    }
    std::int32_t dPolylines = 0;
    for (auto _ : state) {
        TPolylineManager m;
        TNullProgress progress;
        dPolylines = mesh.BuildCDL(static_cast<double>(state.range(0)), 5, m, progress);
        state.PauseTiming();
        m.Clear();
        state.ResumeTiming();
    }
    state.counters["polylines"] = dPolylines;
}

// gdal_contour on the same tile (GDAL reads .hgt files directly), timed as a whole process
// writing its default shapefile output.
void BM_GdalContour_Tile(benchmark::State& state)
{
    if (std::system("command -v gdal_contour >/dev/null 2>&1") != 0) {
        state.SkipWithError("gdal_contour not installed (Debian package gdal-bin): no comparison");
        return;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "varnolt-bench-contour";
    std::filesystem::create_directories(dir);
    const std::string out = (dir / "contours.shp").string();
    const std::string cmd =
        "gdal_contour -q -a elev -i " + std::to_string(state.range(0)) + " '" + TilePath() + "' '" + out + "'";
    auto childCpuSeconds = [] {
        rusage ru{};
        getrusage(RUSAGE_CHILDREN, &ru);
        return static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
               static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    };
    const double cpuBefore = childCpuSeconds();
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* ext : {".shp", ".shx", ".dbf", ".prj"}) std::filesystem::remove(dir / ("contours" + std::string(ext)));
        state.ResumeTiming();
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("gdal_contour failed");
            break;
        }
    }
    // CPU time of the gdal_contour processes, comparable with the CPU column of BuildCDL.
    state.counters["child_cpu_ms"] = (childCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(BM_TinBuild_Random)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
#ifdef VARNOLT_WITH_CGAL
BENCHMARK(BM_Cgal_Random)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_TinBuild_Tile)->Unit(benchmark::kMillisecond)->Iterations(3);
#ifdef VARNOLT_WITH_CGAL
BENCHMARK(BM_Cgal_Tile)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
BENCHMARK(BM_TinBuild_Grid)->Unit(benchmark::kMillisecond)->Iterations(3);
#ifdef VARNOLT_WITH_CGAL
BENCHMARK(BM_Cgal_Grid)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
BENCHMARK(BM_TinBuild_Clustered)->Unit(benchmark::kMillisecond)->Iterations(3);
#ifdef VARNOLT_WITH_CGAL
BENCHMARK(BM_Cgal_Clustered)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif
BENCHMARK(BM_BuildCDL_Tile)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GdalContour_Tile)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

namespace {

double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 != 0 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

// With --compare_only=TEXT, only the sets whose name holds TEXT are compared.
std::string gCompareOnly;

// Build against CGAL on one point set, in alternating runs; prints one line.
void CompareWithCgal(const char* sName, const std::function<const std::vector<TXYZ>&()>& points, int dRounds)
{
    if (std::string(sName).find(gCompareOnly) == std::string::npos) return;
#ifdef VARNOLT_WITH_CGAL
    const std::vector<TXYZ>& pts = points();
    if (pts.empty()) {
        std::printf("%-22s skipped: points missing\n", sName);
        return;
    }
    const std::vector<TKernel::Point_2> cgalPts = CgalPoints(pts);
    std::vector<double> ours, theirs, ratios;
    TMeshBuilder mesh;
    for (int r = 0; r < dRounds; ++r) {
        mesh.Clear();
        for (const TXYZ& p : pts) mesh.AddPoint(p.x, p.y, p.z, false);
        TNullProgress progress;
        TSilentPrompt prompt;
        double t0 = CpuSeconds();
        mesh.Build(progress, prompt);
        ours.push_back(CpuSeconds() - t0);

        std::size_t faces = 0;
        {
            TCgalDelaunay dt;
            t0 = CpuSeconds();
            dt.insert(cgalPts.begin(), cgalPts.end());
            faces = dt.number_of_faces();
            theirs.push_back(CpuSeconds() - t0);
        }
        benchmark::DoNotOptimize(faces);
        ratios.push_back(ours.back() / theirs.back());
    }
    std::printf("%-22s %9d pts  Build %8.1f ms  CGAL %8.1f ms  ratio median %.2f (min %.2f, max %.2f, %d pairs)\n", sName,
                mesh.GetPointCount(), Median(ours) * 1000.0, Median(theirs) * 1000.0, Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()), dRounds);
#else
    (void)points;
    (void)dRounds;
    std::printf("%-22s skipped: built without CGAL\n", sName);
#endif
}

} // namespace

int main(int argc, char** argv)
{
    // Our own option first, so that the library does not reject it.
    int dRounds = 5;
    bool bTile30 = true;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        constexpr const char* kRoundsFlag = "--compare_rounds=";
        constexpr const char* kOnlyFlag = "--compare_only=";
        if (std::strcmp(argv[i], "--no_tile30") == 0) {
            bTile30 = false;
        } else if (std::strncmp(argv[i], kOnlyFlag, std::strlen(kOnlyFlag)) == 0) {
            gCompareOnly = argv[i] + std::strlen(kOnlyFlag);
        } else if (std::strncmp(argv[i], kRoundsFlag, std::strlen(kRoundsFlag)) == 0) {
            dRounds = std::atoi(argv[i] + std::strlen(kRoundsFlag));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (dRounds <= 0) return 0;

    std::printf("\nBuild / CGAL insert, CPU time, alternating runs:\n");
    CompareWithCgal(
        "grid 1000x1000", []() -> const std::vector<TXYZ>& { return GridPoints(); }, dRounds);
    CompareWithCgal(
        "clustered 1M", []() -> const std::vector<TXYZ>& { return ClusteredPoints(); }, dRounds);
    CompareWithCgal(
        "random 1M", []() -> const std::vector<TXYZ>& { return RandomPoints(1000000); }, dRounds);
    CompareWithCgal(
        "random 100k", []() -> const std::vector<TXYZ>& { return RandomPoints(100000); }, dRounds);
    CompareWithCgal(
        "tile N44W072", []() -> const std::vector<TXYZ>& { return TilePoints(); }, dRounds);
    if (bTile30)
        CompareWithCgal(
            "30 m tile (12.96 M)", []() -> const std::vector<TXYZ>& { return Tile30Points(); }, dRounds);
    return 0;
}
