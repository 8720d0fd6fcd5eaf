// Contour lines of the whole real tile N44W072 (1201 × 1201 samples, its TIN built once)
// against GDAL's contour generator on the same tile at the same levels (whole multiples of the
// interval), run in this process into an in-memory layer, so that both sides are timed on the
// contour work itself and neither on file output.
//
// Three sides run in alternating rounds (ours on every core, ours on one thread, GDAL), so a
// change of load on the machine hits them alike. Per interval the program prints the median
// wall and CPU times and the median, lowest and highest of the per-round ratios ours / GDAL.
// Wall time is what the user waits (and what more cores shorten); CPU time is steadier on a
// shared machine.
//
//   bench_contours [--rounds=N] [--interval=M ...] [--profile=T]
//
// Defaults: 5 rounds, intervals 10 and 50. --profile=T runs only our side on T threads (0: every
// core), for a profiler to look at, and prints its times.

#include "tests/support/TileSamples.h"
#include "terrain/TContourLevels.h"
#include "terrain/TContourSlicer.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include "geometry/TCoordinateTransformation.h"

#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace varnolt;

std::string TilePath()
{
    const char* env = std::getenv("VARNOLT_TEST_DATA");
    return (env != nullptr ? std::string(env) : std::string(VARNOLT_BENCH_DATA)) + "/srtm/N44W072.hgt";
}

class TSilentPrompt final : public IUserPrompt {
public:
    TAnswer AskYesNo(int, const std::string&) override { return TAnswer::No; }
    TAnswer AskYesNoCancel(int, const std::string&) override { return TAnswer::No; }
    void ShowError(int, const std::string&) override {}
};

// Every sample of the tile in UTM, triangulated.
bool BuildTileMesh(TMeshBuilder& mesh)
{
    const bool bRead =
        testing::ForEachTileSample(TilePath(), [&mesh](double x, double y, double h) { mesh.AddPoint(x, y, h, false); });
    if (!bRead) return false;
    TNullProgress progress;
    TSilentPrompt prompt;
    mesh.Build(progress, prompt);
    return mesh.GetTriangleCount() > 0;
}

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// CPU time of the whole process (every thread), seconds.
double CpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Wall and CPU time of one run.
struct TTimes {
    double wall = 0.0, cpu = 0.0;
};

// Our contours of the mesh at the interval; answers the times and the polyline count.
TTimes OursSeconds(const TMeshBuilder& mesh, double step, unsigned dThreads, std::int64_t& dLines)
{
    TPolylineManager lines;
    TNullProgress progress;
    const double c0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    const TContourSlicer::TElevations z = TContourSlicer::ReadElevations(mesh, dThreads);
    const TContourSlicer slicer(mesh, z, TContourSlicer::ComputeLevels(z.zMin, z.zMax, step), dThreads);
    ChainContourLevels(slicer, step, 5, lines, progress, dThreads);
    const TTimes t{Seconds(t0), CpuSeconds() - c0};
    dLines = lines.GetPolylineCount();
    return t;
}

// GDAL's contour generator on the tile's band, into a layer of the in-memory driver.
TTimes GdalSeconds(GDALDatasetH hTile, double step, std::int64_t& dLines)
{
    GDALDriverH hMemory = GDALGetDriverByName("Memory");
    const double c0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    GDALDatasetH hOut = GDALCreate(hMemory, "contours", 0, 0, 0, GDT_Unknown, nullptr);
    OGRLayerH hLayer = GDALDatasetCreateLayer(hOut, "contour", nullptr, wkbLineString25D, nullptr);
    OGRFieldDefnH hId = OGR_Fld_Create("ID", OFTInteger);
    OGR_L_CreateField(hLayer, hId, FALSE);
    OGR_Fld_Destroy(hId);
    OGRFieldDefnH hElev = OGR_Fld_Create("elev", OFTReal);
    OGR_L_CreateField(hLayer, hElev, FALSE);
    OGR_Fld_Destroy(hElev);
    const std::string sInterval = "LEVEL_INTERVAL=" + std::to_string(step);
    const char* options[] = {sInterval.c_str(), "ID_FIELD=0", "ELEV_FIELD=1", nullptr};
    const CPLErr err = GDALContourGenerateEx(GDALGetRasterBand(hTile, 1), hLayer, const_cast<char**>(options), nullptr, nullptr);
    const TTimes t{Seconds(t0), CpuSeconds() - c0};
    dLines = err == CE_None ? OGR_L_GetFeatureCount(hLayer, TRUE) : -1;
    GDALClose(hOut);
    return t;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 != 0 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

// Per side: median wall and CPU times, and the per-round ratios to GDAL of both.
void PrintRatios(const char* sName, const std::vector<TTimes>& ours, const std::vector<TTimes>& gdal)
{
    std::vector<double> wall, cpu, wallRatio, cpuRatio;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        wall.push_back(ours[i].wall);
        cpu.push_back(ours[i].cpu);
        wallRatio.push_back(ours[i].wall / gdal[i].wall);
        cpuRatio.push_back(ours[i].cpu / gdal[i].cpu);
    }
    std::printf("  %-18s wall %8.1f ms, ratio to GDAL median %.2f (min %.2f, max %.2f) | CPU %8.1f ms, ratio %.2f (%.2f-%.2f)\n",
                sName, Median(wall) * 1000.0, Median(wallRatio), *std::min_element(wallRatio.begin(), wallRatio.end()),
                *std::max_element(wallRatio.begin(), wallRatio.end()), Median(cpu) * 1000.0, Median(cpuRatio),
                *std::min_element(cpuRatio.begin(), cpuRatio.end()), *std::max_element(cpuRatio.begin(), cpuRatio.end()));
}

} // namespace

int main(int argc, char** argv)
{
    int dRounds = 5;
    std::vector<double> steps;
    int dProfileThreads = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            dRounds = std::max(1, std::atoi(argv[i] + 9));
        } else if (std::strncmp(argv[i], "--interval=", 11) == 0) {
            steps.push_back(std::atof(argv[i] + 11));
        } else if (std::strncmp(argv[i], "--profile=", 10) == 0) {
            dProfileThreads = std::max(0, std::atoi(argv[i] + 10));
        } else {
            std::fprintf(stderr, "usage: %s [--rounds=N] [--interval=M ...] [--profile=T]\n", argv[0]);
            return 2;
        }
    }
    if (steps.empty()) steps = {10.0, 50.0};

    TMeshBuilder mesh;
    if (!BuildTileMesh(mesh)) {
        std::fprintf(stderr, "the tile fixture %s is missing\n", TilePath().c_str());
        return 1;
    }
    GDALAllRegister();
    GDALDatasetH hTile = GDALOpen(TilePath().c_str(), GA_ReadOnly);
    if (hTile == nullptr) {
        std::fprintf(stderr, "GDAL cannot open %s\n", TilePath().c_str());
        return 1;
    }
    const unsigned dCores = std::max(1U, std::thread::hardware_concurrency());
    std::printf("tile N44W072: %d points, %d triangles; %u cores; %d alternating rounds\n", mesh.GetPointCount(),
                mesh.GetTriangleCount(), dCores, dRounds);

    for (const double step : steps) {
        if (dProfileThreads >= 0) {
            std::int64_t dLines = 0;
            for (int r = 0; r < dRounds; ++r) {
                const TTimes t = OursSeconds(mesh, step, static_cast<unsigned>(dProfileThreads), dLines);
                std::printf("interval %g m, %d threads: %lld polylines, wall %.1f ms, CPU %.1f ms\n", step, dProfileThreads,
                            static_cast<long long>(dLines), t.wall * 1000.0, t.cpu * 1000.0);
            }
            continue;
        }
        std::vector<TTimes> all, one, gdal;
        std::int64_t dAll = 0, dOne = 0, dGdal = 0;
        for (int r = 0; r < dRounds; ++r) {
            all.push_back(OursSeconds(mesh, step, 0, dAll));
            one.push_back(OursSeconds(mesh, step, 1, dOne));
            gdal.push_back(GdalSeconds(hTile, step, dGdal));
        }
        std::vector<double> gdalWall, gdalCpu;
        for (const TTimes& t : gdal) {
            gdalWall.push_back(t.wall);
            gdalCpu.push_back(t.cpu);
        }
        std::printf("interval %g m: %lld polylines (one thread: %lld); GDAL %lld lines, wall %.1f ms, CPU %.1f ms\n", step,
                    static_cast<long long>(dAll), static_cast<long long>(dOne), static_cast<long long>(dGdal),
                    Median(gdalWall) * 1000.0, Median(gdalCpu) * 1000.0);
        PrintRatios("ours, every core", all, gdal);
        PrintRatios("ours, one thread", one, gdal);
    }
    GDALClose(hTile);
    return 0;
}
