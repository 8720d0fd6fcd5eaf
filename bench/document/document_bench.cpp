// Saving and loading a project that holds a whole SRTM3 tile (1,442,401 points) and its TIN,
// measured side by side with copying a file of the same size with cp(1) on the same disk.
// The project writer syncs the file to the disk before it replaces the target; cp does not,
// so "cp + sync" is measured as well.
//
// After the table the program runs save, cp + sync, load and a plain read of the file (read(2)
// in 1 MiB blocks) in alternating rounds and prints per pair the median times and the median,
// lowest and highest per-round speed ratio (1.00 = as fast as the reference), then the median
// processor time of save, load and read (steadier than wall time on a busy machine).
// --compare_rounds=N sets the number of rounds (default 5; 0 skips them), and
// --benchmark_filter=NONE skips the table.

#include "document/TMainDocument.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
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

// Loads the project into a new document. The loaded documents are released after the timing
// (LoadedDocuments().clear()): freeing a survey is not part of loading it.
std::vector<std::unique_ptr<TMainDocument>>& LoadedDocuments()
{
    static std::vector<std::unique_ptr<TMainDocument>> docs;
    return docs;
}

bool LoadInto(TNullProgress& progress, std::string& sError)
{
    auto doc = std::make_unique<TMainDocument>(nullptr);
    doc->DeleteAllMission();
    const bool bOk = doc->LoadProject(ProjectFile().string(), progress);
    if (!bOk) sError = doc->GetLastFileError();
    LoadedDocuments().push_back(std::move(doc));
    return bOk;
}

void BM_LoadProject(benchmark::State& state)
{
    TNullProgress progress;
    std::string sError;
    Timed(state, "load", [&] {
        if (!LoadInto(progress, sError)) state.SkipWithError(sError.c_str());
    });
    LoadedDocuments().clear();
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

// Processor time of this process (every thread, user and system), in seconds. On a shared
// machine it is disturbed less than the wall time; cp runs in a child process and has none.
double ProcessorSeconds()
{
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

std::vector<double>& ProcessorTimes(const std::string& sName)
{
    static std::map<std::string, std::vector<double>> times;
    return times[sName];
}

double SecondsOf(const std::function<void()>& body, const std::string& sName = {})
{
    const double c0 = ProcessorSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    body();
    const double dt = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!sName.empty()) ProcessorTimes(sName).push_back(ProcessorSeconds() - c0);
    return dt;
}

// Reads the whole file with read(2), as a program that only wants the bytes would.
void ReadPlain(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) {
        std::cerr << "cannot open " << file << "\n";
        std::exit(1);
    }
    std::vector<char> block(1 << 20);
    while (::read(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 != 0 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

void CompareInRounds(int dRounds)
{
    TMainDocument& doc = WholeTileDocument();
    TNullProgress progress;
    const std::string copy = (Scratch() / "copy.cvf").string();
    std::vector<double> save, cpSync, load, read;
    for (int r = 0; r < dRounds; ++r) {
        save.push_back(SecondsOf(
            [&] {
                if (!doc.SaveProject(ProjectFile().string(), progress)) {
                    std::cerr << doc.GetLastFileError() << "\n";
                    std::exit(1);
                }
            },
            "save"));
        cpSync.push_back(SecondsOf([&] { Run("cp '" + ProjectFile().string() + "' '" + copy + "' && sync '" + copy + "'"); }));
        std::string sError;
        load.push_back(SecondsOf(
            [&] {
                if (!LoadInto(progress, sError)) {
                    std::cerr << sError << "\n";
                    std::exit(1);
                }
            },
            "load"));
        LoadedDocuments().clear();
        read.push_back(SecondsOf([&] { ReadPlain(ProjectFile()); }, "read"));
    }
    auto print = [](const char* sOurs, const std::vector<double>& ours, const char* sRef, const std::vector<double>& ref) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < ours.size(); ++i) ratios.push_back(ref[i] / ours[i]);
        std::printf("%-5s %8.1f ms   %-10s %8.1f ms   speed ratio median %.2f (min %.2f, max %.2f)\n", sOurs,
                    Median(ours) * 1000.0, sRef, Median(ref) * 1000.0, Median(ratios),
                    *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    };
    std::printf("\nAlternating rounds (%d), file of %.1f MB, medians:\n", dRounds,
                static_cast<double>(fs::file_size(ProjectFile())) / 1e6);
    print("save", save, "cp + sync", cpSync);
    print("load", load, "read", read);
    std::printf("processor time, medians: save %.1f ms, load %.1f ms (both threads), read %.1f ms\n",
                Median(ProcessorTimes("save")) * 1000.0, Median(ProcessorTimes("load")) * 1000.0,
                Median(ProcessorTimes("read")) * 1000.0);
}

} // namespace

int main(int argc, char** argv)
{
    // Our own option first, so that the library does not reject it.
    int dRounds = 5;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        constexpr const char* kRoundsFlag = "--compare_rounds=";
        if (std::strncmp(argv[i], kRoundsFlag, std::strlen(kRoundsFlag)) == 0) {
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
    if (dRounds > 0) CompareInRounds(dRounds);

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
