// Streaming speed of the drawing and binary PLY writers for a survey of one million
// triangles with contour lines, side by side with one plain buffered write loop that writes
// the same number of bytes to the same folder. The summary at the end prints the ratios.

#include "export/TMeshExport.h"
#include "geometry/TCoordinateTransformation.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace varnolt;

class TNoPrompt final : public IUserPrompt {
public:
    TAnswer AskYesNo(int, const std::string&) override { return TAnswer::No; }
    TAnswer AskYesNoCancel(int, const std::string&) override { return TAnswer::No; }
    void ShowError(int, const std::string&) override {}
};

// About 500,000 jittered samples of rolling terrain on a 10 m grid: one million triangles,
// contours every 5 m (every fifth a master contour).
struct TBenchSurvey {
    TCoordinateTransformation ctrans;
    TMeshBuilder mesh;
    TPolylineManager contours;
    std::int64_t dContourVertices = 0;

    TBenchSurvey()
    {
        constexpr int kSide = 708;
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> jitter(-2.0, 2.0);
        for (int r = 0; r < kSide; ++r) {
            for (int c = 0; c < kSide; ++c) {
                const double x = 500000.0 + 10.0 * c + jitter(rng), y = 4900000.0 + 10.0 * r + jitter(rng);
                const double z = 800.0 + 120.0 * std::sin(c / 57.0) * std::cos(r / 71.0) + 15.0 * std::sin((r + c) / 9.0);
                mesh.AddPoint(x, y, z, false);
            }
        }
        TNullProgress progress;
        TNoPrompt prompt;
        mesh.Build(progress, prompt);
        mesh.ComputeNormals(progress);
        mesh.BuildCDL(5.0, 5, contours, progress);
        for (TPolyline* pl = contours.GetFirstPolyline(); pl != nullptr; pl = contours.GetNextPolyline(pl)) {
            dContourVertices += pl->GetVertexCount();
        }
    }
};

TBenchSurvey& Survey()
{
    static TBenchSurvey survey;
    return survey;
}

fs::path BenchFolder()
{
    static const fs::path folder = [] {
        fs::path p = fs::temp_directory_path() / "varnolt_bench_export";
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

// The fastest run's seconds and the bytes per run of each benchmark, for the summary. The
// fastest run is the one least disturbed by other work on the machine.
struct TFigure {
    double fSeconds = 0.0;
    std::uintmax_t dBytes = 0;
};
std::map<std::string, TFigure>& Figures()
{
    static std::map<std::string, TFigure> figures;
    return figures;
}

template <class F>
void TimeRuns(benchmark::State& state, const std::string& sName, const fs::path& file, F&& run)
{
    double fBest = 1e300;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        const auto t1 = std::chrono::steady_clock::now();
        fBest = std::min(fBest, std::chrono::duration<double>(t1 - t0).count());
    }
    const std::uintmax_t dBytes = fs::file_size(file);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * dBytes));
    Figures()[sName] = {fBest, dBytes};
}

void ExportOnce(std::int32_t filterIndex, const fs::path& file)
{
    TBenchSurvey& s = Survey();
    TMeshExport exporter(s.ctrans);
    exporter.GetExportFormat();
    exporter.SetMeshPtr(&s.mesh);
    exporter.SetCDLManagerPtr(&s.contours);
    if (!exporter.SaveAs(true, filterIndex, file.string())) std::abort();
}

// One plain buffered write loop: the stream's own buffer, 4 KiB writes.
void PlainWrite(const fs::path& file, std::uintmax_t dBytes)
{
    static const std::string sBlock(4096, 'x');
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::uintmax_t dLeft = dBytes;
    while (dLeft > 0) {
        const auto n = static_cast<std::streamsize>(std::min<std::uintmax_t>(dLeft, sBlock.size()));
        out.write(sBlock.data(), n);
        dLeft -= static_cast<std::uintmax_t>(n);
    }
    out.close();
    if (!out) std::abort();
}

void BM_ExportDxf(benchmark::State& state)
{
    const fs::path file = BenchFolder() / "survey.dxf";
    ExportOnce(1, file); // warm the page cache and the survey
    TimeRuns(state, "dxf", file, [&] { ExportOnce(1, file); });
    state.counters["triangles"] = Survey().mesh.GetTriangleCount();
    state.counters["contour_vertices"] = static_cast<double>(Survey().dContourVertices);
}
BENCHMARK(BM_ExportDxf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PlainWriteDxfBytes(benchmark::State& state)
{
    const std::uintmax_t dBytes = fs::file_size(BenchFolder() / "survey.dxf");
    const fs::path file = BenchFolder() / "plain_dxf.bin";
    PlainWrite(file, dBytes);
    TimeRuns(state, "plain_dxf", file, [&] { PlainWrite(file, dBytes); });
}
BENCHMARK(BM_PlainWriteDxfBytes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ExportBinaryPly(benchmark::State& state)
{
    const fs::path file = BenchFolder() / "survey.ply";
    ExportOnce(8, file);
    TimeRuns(state, "ply", file, [&] { ExportOnce(8, file); });
}
BENCHMARK(BM_ExportBinaryPly)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_PlainWritePlyBytes(benchmark::State& state)
{
    const std::uintmax_t dBytes = fs::file_size(BenchFolder() / "survey.ply");
    const fs::path file = BenchFolder() / "plain_ply.bin";
    PlainWrite(file, dBytes);
    TimeRuns(state, "plain_ply", file, [&] { PlainWrite(file, dBytes); });
}
BENCHMARK(BM_PlainWritePlyBytes)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void PrintSummary()
{
    auto& f = Figures();
    std::printf("\nExport of %d triangles and %lld contour vertices (files in %s):\n", Survey().mesh.GetTriangleCount(),
                static_cast<long long>(Survey().dContourVertices), BenchFolder().c_str());
    for (const auto& [sWriter, sPlain] : {std::pair{"dxf", "plain_dxf"}, std::pair{"ply", "plain_ply"}}) {
        if (!f.count(sWriter) || !f.count(sPlain)) continue;
        const TFigure& w = f[sWriter];
        const TFigure& p = f[sPlain];
        const double fWriter = static_cast<double>(w.dBytes) / w.fSeconds / 1e6;
        const double fPlain = static_cast<double>(p.dBytes) / p.fSeconds / 1e6;
        std::printf("  %-4s %9.1f MB, fastest run %7.3f s = %7.1f MB/s; plain loop %7.3f s = %7.1f MB/s; ratio %.2f "
                    "(goal >= 0.50)\n",
                    sWriter, static_cast<double>(w.dBytes) / 1e6, w.fSeconds, fWriter, p.fSeconds, fPlain, fWriter / fPlain);
    }
    for (const char* szName : {"survey.dxf", "survey.ply", "survey.png", "survey.PGW", "plain_dxf.bin", "plain_ply.bin"}) {
        std::error_code ec;
        fs::remove(BenchFolder() / szName, ec);
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
