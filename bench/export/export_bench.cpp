// Streaming speed of the drawing and binary PLY writers for a survey of one million
// triangles with contour lines, alternating with one plain buffered write loop that writes
// the same number of bytes to the same folder. The summary at the end prints the median ratio
// and its range.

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
#include <ctime>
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

// Each writer runs alternately with the plain write loop of its file's bytes, so that both see
// the same load of the machine; every pair gives one ratio (writer speed over plain speed).
struct TPairs {
    std::uintmax_t dBytes = 0;
    std::vector<double> writer, plain;       // seconds per run
    std::vector<double> writerCpu, plainCpu; // processor seconds of all threads per run
};
std::map<std::string, TPairs>& Pairs()
{
    static std::map<std::string, TPairs> pairs;
    return pairs;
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

double ProcessCpuSeconds()
{
    timespec ts{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

// Runs run once; answers its wall-clock seconds and adds its processor seconds to cpu.
template <class F>
double Seconds(F&& run, std::vector<double>& cpu)
{
    const double c0 = ProcessCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    run();
    const double dWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu.push_back(ProcessCpuSeconds() - c0);
    return dWall;
}

void RunAlternating(benchmark::State& state, const std::string& sName, std::int32_t filterIndex, const char* szFile)
{
    const fs::path file = BenchFolder() / szFile;
    const fs::path plain = BenchFolder() / ("plain_" + sName + ".bin");
    ExportOnce(filterIndex, file); // warm the page cache and the survey
    const std::uintmax_t dBytes = fs::file_size(file);
    PlainWrite(plain, dBytes);
    TPairs& pairs = Pairs()[sName];
    pairs.dBytes = dBytes;
    for (auto _ : state) {
        pairs.writer.push_back(Seconds([&] { ExportOnce(filterIndex, file); }, pairs.writerCpu));
        pairs.plain.push_back(Seconds([&] { PlainWrite(plain, dBytes); }, pairs.plainCpu));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * dBytes));
    state.counters["triangles"] = Survey().mesh.GetTriangleCount();
    state.counters["contour_vertices"] = static_cast<double>(Survey().dContourVertices);
}

void BM_ExportDxfAndPlainLoop(benchmark::State& state) { RunAlternating(state, "dxf", 1, "survey.dxf"); }
BENCHMARK(BM_ExportDxfAndPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();

void BM_ExportBinaryPlyAndPlainLoop(benchmark::State& state) { RunAlternating(state, "ply", 8, "survey.ply"); }
BENCHMARK(BM_ExportBinaryPlyAndPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

void PrintSummary()
{
    std::printf("\nExport of %d triangles and %lld contour vertices (files in %s), writer alternating with a plain "
                "buffered write loop of the same byte count:\n",
                Survey().mesh.GetTriangleCount(), static_cast<long long>(Survey().dContourVertices), BenchFolder().c_str());
    for (const auto& [sName, p] : Pairs()) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < p.writer.size(); ++i) ratios.push_back(p.plain[i] / p.writer[i]);
        const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
        std::printf("  %-4s %9.1f MB: writer median %7.3f s, plain loop median %7.3f s; ratio (speed of writer / plain) "
                    "median %.2f, range %.2f-%.2f over %zu pairs (goal >= 0.80)\n",
                    sName.c_str(), static_cast<double>(p.dBytes) / 1e6, Median(p.writer), Median(p.plain), Median(ratios),
                    ratios.empty() ? 0.0 : *lo, ratios.empty() ? 0.0 : *hi, ratios.size());
        std::printf("       processor time of all threads: writer median %7.3f s, plain loop median %7.3f s\n",
                    Median(p.writerCpu), Median(p.plainCpu));
    }
    for (const char* szName : {"survey.dxf", "survey.ply", "survey.png", "survey.PGW", "plain_dxf.bin", "plain_ply.bin",
                               "survey.dxf.origin.json", "survey.ply.origin.json"}) {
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
