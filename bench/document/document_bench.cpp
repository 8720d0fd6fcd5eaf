// Saving and loading a project that holds a whole SRTM3 tile (1,442,401 points) and its TIN,
// measured side by side with copying a file of the same size with cp(1) on the same disk.
// The project writer syncs the file to the disk before it replaces the target; cp does not,
// so "cp + sync" is measured as well.

#include "document/TMainDocument.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace varnolt;
namespace fs = std::filesystem;

class TNoPrompt final : public IUserPrompt {
public:
    TAnswer AskYesNo(int, const std::string&) override { return TAnswer::No; }
    TAnswer AskYesNoCancel(int, const std::string&) override { return TAnswer::No; }
    void ShowError(int, const std::string&) override {}
};

const fs::path& Scratch()
{
    static const fs::path folder = [] {
        fs::path p = VARNOLT_BENCH_SCRATCH;
        fs::create_directories(p);
        return p;
    }();
    return folder;
}

// The document with every sample of the real tile N44W072 in UTM and its TIN, built once.
TMainDocument& WholeTileDocument()
{
    static TMainDocument* doc = [] {
        auto* d = new TMainDocument(nullptr);
        std::ifstream in(std::string(VARNOLT_BENCH_FIXTURES) + "/srtm/N44W072.hgt", std::ios::binary);
        const std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        constexpr int kSide = 1201;
        if (raw.size() != 2U * kSide * kSide) {
            std::cerr << "the tile fixture tests/fixtures/srtm/N44W072.hgt is missing\n";
            std::exit(1);
        }
        TMeshBuilder& mesh = **d->GetMeshBuilderObjSel();
        for (int r = 0; r < kSide; ++r) {
            for (int c = 0; c < kSide; ++c) {
                const std::size_t at = (static_cast<std::size_t>(r) * kSide + static_cast<std::size_t>(c)) * 2;
                const auto h = static_cast<std::int16_t>((raw[at] << 8) | raw[at + 1]);
                const TPoint2D p = d->FromLatLngToPoint(TPoint2D{-72.0 + c / 1200.0, 45.0 - r / 1200.0});
                mesh.AddPoint(p.fX, p.fY, h, false);
            }
        }
        TNullProgress progress;
        TNoPrompt prompt;
        mesh.Build(progress, prompt);
        mesh.ComputeNormals(progress);
        std::cerr << "whole tile: " << mesh.GetPointCount() << " points, " << mesh.GetTriangleCount() << " triangles, "
                  << mesh.GetEdgeCount() << " edges\n";
        return d;
    }();
    return *doc;
}

fs::path ProjectFile() { return Scratch() / "whole-tile.cvf"; }

// Best (smallest) wall time per benchmark, in seconds, for the summary.
std::map<std::string, double>& BestTimes()
{
    static std::map<std::string, double> best;
    return best;
}

template <class TBody>
void Timed(benchmark::State& state, const std::string& sName, TBody body)
{
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body();
        const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(dt);
        auto [it, inserted] = BestTimes().emplace(sName, dt);
        if (!inserted) it->second = std::min(it->second, dt);
    }
    const auto bytes = static_cast<std::int64_t>(fs::file_size(ProjectFile()));
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

void Run(const std::string& sCommand)
{
    if (std::system(sCommand.c_str()) != 0) {
        std::cerr << "failed: " << sCommand << "\n";
        std::exit(1);
    }
}

void BM_SaveProject(benchmark::State& state)
{
    TMainDocument& doc = WholeTileDocument();
    TNullProgress progress;
    Timed(state, "save", [&] {
        if (!doc.SaveProject(ProjectFile().string(), progress)) state.SkipWithError(doc.GetLastFileError().c_str());
    });
}

void BM_SaveProjectWithoutSync(benchmark::State& state)
{
    TMainDocument& doc = WholeTileDocument();
    const fs::path plain = Scratch() / "whole-tile-unsynced.cvf";
    Timed(state, "save without sync", [&] {
        std::ofstream out(plain, std::ios::binary | std::ios::trunc);
        TNullProgress progress;
        doc.SaveProjectToStream(out, progress);
    });
}

void BM_LoadProject(benchmark::State& state)
{
    TNullProgress progress;
    Timed(state, "load", [&] {
        TMainDocument doc(nullptr);
        doc.DeleteAllMission();
        if (!doc.LoadProject(ProjectFile().string(), progress)) state.SkipWithError(doc.GetLastFileError().c_str());
        benchmark::DoNotOptimize((*doc.GetMeshBuilderObjSel())->GetPointCount());
    });
}

void BM_CopyWithCp(benchmark::State& state)
{
    const std::string copy = (Scratch() / "copy.cvf").string();
    Timed(state, "cp", [&] { Run("cp '" + ProjectFile().string() + "' '" + copy + "'"); });
}

void BM_CopyWithCpAndSync(benchmark::State& state)
{
    const std::string copy = (Scratch() / "copy.cvf").string();
    Timed(state, "cp + sync", [&] { Run("cp '" + ProjectFile().string() + "' '" + copy + "' && sync '" + copy + "'"); });
}

// Save first: the others read the file it writes.
BENCHMARK(BM_SaveProject)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProjectWithoutSync)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyWithCp)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyWithCpAndSync)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto& best = BestTimes();
    auto ratio = [&](const char* a, const char* b) {
        const auto ia = best.find(a), ib = best.find(b);
        if (ia == best.end() || ib == best.end()) return;
        std::printf("%-18s %8.3f s   %-10s %8.3f s   speed ratio %.2f (1.00 = as fast as %s)\n", a, ia->second, b, ib->second,
                    ib->second / ia->second, b);
    };
    std::printf("\nBest times, side by side:\n");
    ratio("save", "cp");
    ratio("save", "cp + sync");
    ratio("save without sync", "cp");
    ratio("load", "cp");
    fs::remove(Scratch() / "copy.cvf");
    fs::remove(Scratch() / "whole-tile-unsynced.cvf");
    fs::remove(ProjectFile());
    return 0;
}
