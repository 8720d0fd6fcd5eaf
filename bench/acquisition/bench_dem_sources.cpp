// The raster DEM sources, three figures:
//
// 1. Sampling the whole window of a 30 m tile (3600 × 3600 = 12.96 M samples, the local
//    service's Copernicus 30 m COG read as a file): every sample converted to UTM, tested
//    against a zone covering the tile and stored in the TIN builder, against gdal_translate reading the
//    same window to a raw file. Runs alternate; the ratio of the medians of wall time is printed.
// 2. Peak memory per point of a survey (sample, TIN, normals) of the whole 30 m tile (12.96 M
//    points, bounded by its zone) in a child process, from the kernel's high-water mark of
//    resident memory over the figure before the survey, with the time each stage took.
// 3. Bytes the local service sends for a 5 km × 5 km zone read by ranges from the COG, against
//    the file's size.
//
//   bench_dem_sources [--runs N] [--only 1|2|3]

#include "acquisition/TDemAcquisition.h"
#include "acquisition/TMeshBuilderPointSink.h"
#include "localservice/TLocalServiceProcess.h"
#include "net/TCurlDownloader.h"
#include "terrain/TMeshBuilder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace varnolt {
namespace {

const std::string kCop30 = "Copernicus_DSM_COG_10_N44_00_W072_00_DEM";

std::string CogPath() { return std::string(VARNOLT_DEM_TILES) + "/cop30/" + kCop30 + "/" + kCop30 + ".tif"; }

// Stores what it is given, as a receiver holding every point would.
class TStoringSink final : public IPointSink {
public:
    struct TXYZ {
        double x, y, z;
    };
    void AddPoint(double x, double y, double z, bool) override { Points.push_back({x, y, z}); }
    std::vector<TXYZ> Points;
};

class TYesPrompt final : public IUserPrompt {
public:
    TAnswer AskYesNo(int, const std::string&) override { return TAnswer::Yes; }
    TAnswer AskYesNoCancel(int, const std::string&) override { return TAnswer::Yes; }
    void ShowError(int, const std::string& sText) override { std::cerr << "error: " << sText << "\n"; }
};

TMissionPerimeter ZoneOf(TCoordinateTransformation& ct, double west, double south, double east, double north)
{
    TMissionPerimeter zone;
    for (const TPoint2D& g : {TPoint2D{west, south}, TPoint2D{east, south}, TPoint2D{east, north}, TPoint2D{west, north}}) {
        zone.AddPoint(ct.FromLatLngToPoint(g));
    }
    zone.CalcBounds();
    return zone;
}

double Seconds(const std::chrono::steady_clock::time_point& t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// "median (min–max)" of run times, seconds.
std::string Spread(const std::vector<double>& v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f s (%.2f-%.2f)", Median(v), *std::min_element(v.begin(), v.end()),
                  *std::max_element(v.begin(), v.end()));
    return text;
}

long MemoryKb(const char* szField)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(szField, 0) == 0) return std::atol(line.c_str() + std::string(szField).size());
    }
    return -1;
}

void SamplingAgainstTranslate(int dRuns)
{
    const std::string sRaw = (std::filesystem::temp_directory_path() / "bench-dem-window.raw").string();
    const std::string sTranslate = "gdal_translate -q -of ENVI -ot Float32 '" + CogPath() + "' '" + sRaw + "'";
    std::vector<double> ours, theirs;
    std::size_t dPoints = 0;
    for (int i = 0; i < dRuns; ++i) {
        {
            TCoordinateTransformation ct;
            TCoordinateTransformation* pct = &ct;
            // A zone just outside the tile: every one of its samples is inside.
            const TMissionPerimeter zone = ZoneOf(ct, -72.01, 43.99, -70.99, 45.01);
            TDemAcquisition acquisition(pct);
            TDemRequest request;
            request.eSource = TDemSource::File;
            request.sBase = CogPath();
            // Into the TIN builder, as a survey stores them (it makes room from the window's count).
            auto mesh = std::make_unique<TMeshBuilder>();
            TMeshBuilder* slot = mesh.get();
            TMeshBuilderPointSink sink(slot);
            TCurlDownloader unused;
            TNullProgress progress;
            TYesPrompt prompt;
            const auto t0 = std::chrono::steady_clock::now();
            if (acquisition.Acquire(request, zone, &sink, unused, progress, prompt) != TDemResult::Ok) {
                std::cerr << "sampling failed: " << acquisition.LastError() << "\n";
                return;
            }
            ours.push_back(Seconds(t0));
            dPoints = static_cast<std::size_t>(mesh->GetPointCount());
        }
        const auto t0 = std::chrono::steady_clock::now();
        if (std::system(sTranslate.c_str()) != 0) {
            std::cerr << "gdal_translate failed\n";
            return;
        }
        theirs.push_back(Seconds(t0));
    }
    std::filesystem::remove(sRaw);
    std::filesystem::remove(sRaw.substr(0, sRaw.size() - 4) + ".hdr");
    std::printf("1. whole 30 m tile window: %zu points; sampling %s, gdal_translate to raw %s "
                "(medians and ranges of %d alternating runs); ratio %.2f\n",
                dPoints, Spread(ours).c_str(), Spread(theirs).c_str(), dRuns, Median(ours) / Median(theirs));
}

void PeakMemoryPerPoint()
{
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        TCoordinateTransformation ct;
        TCoordinateTransformation* pct = &ct;
        // A zone just outside the tile: every one of its samples is inside.
        const TMissionPerimeter zone = ZoneOf(ct, -72.01, 43.99, -70.99, 45.01);
        const long dBaseKb = MemoryKb("VmRSS:");
        auto mesh = std::make_unique<TMeshBuilder>();
        TMeshBuilder* slot = mesh.get();
        TMeshBuilderPointSink sink(slot);
        TDemAcquisition acquisition(pct);
        TDemRequest request;
        request.eSource = TDemSource::File;
        request.sBase = CogPath();
        TCurlDownloader unused;
        TNullProgress progress;
        TYesPrompt prompt;
        auto t0 = std::chrono::steady_clock::now();
        if (acquisition.Acquire(request, zone, &sink, unused, progress, prompt) != TDemResult::Ok) _exit(1);
        const double fSample = Seconds(t0);
        t0 = std::chrono::steady_clock::now();
        mesh->Build(progress, prompt);
        const double fBuild = Seconds(t0);
        t0 = std::chrono::steady_clock::now();
        mesh->ComputeNormals(progress);
        const double fNormals = Seconds(t0);
        const long dPeakKb = MemoryKb("VmHWM:");
        const long dPoints = mesh->GetPointCount();
        std::printf("2. survey of %ld points (%ld triangles): peak %.0f MB over the %.0f MB before it, "
                    "%.0f bytes per point (sampling %.1f s, build %.1f s, normals %.1f s)\n",
                    dPoints, static_cast<long>(mesh->GetTriangleCount()), dPeakKb / 1024.0, dBaseKb / 1024.0,
                    (dPeakKb - dBaseKb) * 1024.0 / static_cast<double>(std::max(1L, dPoints)), fSample, fBuild, fNormals);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::cerr << "the memory survey failed\n";
}

void BytesServedForAZone()
{
    TLocalServiceProcess service;
    if (!service.IsRunning()) {
        std::cerr << "local service: " << service.Error() << "\n";
        return;
    }
    TCoordinateTransformation ct;
    TCoordinateTransformation* pct = &ct;
    // 5 km × 5 km around Mount Washington.
    const TPoint2D centre = ct.FromLatLngToPoint({-71.3, 44.27});
    TMissionPerimeter zone;
    for (const TPoint2D& d : {TPoint2D{-2500, -2500}, TPoint2D{2500, -2500}, TPoint2D{2500, 2500}, TPoint2D{-2500, 2500}}) {
        zone.AddPoint({centre.fX + d.fX, centre.fY + d.fY});
    }
    zone.CalcBounds();
    TDemAcquisition acquisition(pct);
    TDemRequest request;
    request.eSource = TDemSource::Copernicus30;
    request.sBase = service.BaseUrl() + "/dem/cop30";
    TStoringSink sink;
    TCurlDownloader downloader;
    TNullProgress progress;
    TYesPrompt prompt;
    if (acquisition.Acquire(request, zone, &sink, downloader, progress, prompt) != TDemResult::Ok) {
        std::cerr << "acquisition failed: " << acquisition.LastError() << "\n";
        return;
    }
    std::string sBytes, sRequests;
    downloader.GetText(service.BaseUrl() + "/control/bytes?path=" + kCop30, sBytes);
    downloader.GetText(service.BaseUrl() + "/control/requests?path=" + kCop30, sRequests);
    const double fFile = static_cast<double>(std::filesystem::file_size(CogPath()));
    const double fSent = std::atof(sBytes.c_str());
    std::printf("3. 5 km x 5 km zone from the COG: %zu points, %.0f bytes sent in %d requests, file %.0f bytes "
                "(%.1f %%)\n",
                sink.Points.size(), fSent, std::atoi(sRequests.c_str()), fFile, 100.0 * fSent / fFile);
}

} // namespace
} // namespace varnolt

int main(int argc, char** argv)
{
    int dRuns = 3, dOnly = 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--runs") dRuns = std::max(1, std::atoi(argv[i + 1]));
        if (std::string(argv[i]) == "--only") dOnly = std::atoi(argv[i + 1]);
    }
    if (dOnly == 0 || dOnly == 1) varnolt::SamplingAgainstTranslate(dRuns);
    if (dOnly == 0 || dOnly == 2) varnolt::PeakMemoryPerPoint();
    if (dOnly == 0 || dOnly == 3) varnolt::BytesServedForAZone();
    return 0;
}
