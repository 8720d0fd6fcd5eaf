// Start-up of the real program to a usable window: the local service runs, and the built
// program is started again and again (offscreen, fresh settings folder, every service at the
// local service) with --exit-when-ready, which prints "ready MS" once the window is up and its
// map page has loaded. Measured from just before the start to the moment that line arrives,
// so that loading the program and its libraries counts too.
//
//   bench_startup [--rounds=N]     (default 7)

#include "localservice/TLocalServiceProcess.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 != 0 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

void Print(const char* sName, const std::vector<double>& t)
{
    std::printf("  %-30s median %7.0f ms (min %7.0f, max %7.0f)\n", sName, Median(t), *std::min_element(t.begin(), t.end()),
                *std::max_element(t.begin(), t.end()));
}

} // namespace

int main(int argc, char** argv)
{
    int dRounds = 7;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0) dRounds = std::max(1, std::atoi(argv[i] + 9));
    }
    varnolt::TLocalServiceProcess service;
    if (!service.IsRunning()) {
        std::fprintf(stderr, "the local service did not start: %s\n", service.Error().c_str());
        return 1;
    }
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / "varnolt-bench-startup";

    std::vector<double> outside, inside;
    for (int r = 0; r < dRounds; ++r) {
        std::filesystem::remove_all(settings);
        std::filesystem::create_directories(settings);
        const std::string cmd = "QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS=--no-sandbox QTWEBENGINE_DISABLE_SANDBOX=1 "
                                "timeout 120 '" VARNOLT_PROGRAM "' --services '" +
                                service.BaseUrl() + "' --settings '" + settings.string() + "' --exit-when-ready 2>/dev/null";
        const auto t0 = std::chrono::steady_clock::now();
        FILE* p = popen(cmd.c_str(), "r");
        if (p == nullptr) {
            std::fprintf(stderr, "cannot start %s\n", VARNOLT_PROGRAM);
            return 1;
        }
        char line[256];
        double dReadyMs = -1.0;
        double dSeenMs = -1.0;
        while (std::fgets(line, sizeof line, p) != nullptr) {
            if (std::strncmp(line, "ready ", 6) == 0) {
                dSeenMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
                dReadyMs = std::atof(line + 6);
            }
        }
        const int rc = pclose(p);
        if (dSeenMs < 0) {
            std::fprintf(stderr, "round %d: the program ended (status %d) without reporting a usable window\n", r + 1, rc);
            return 1;
        }
        outside.push_back(dSeenMs);
        inside.push_back(dReadyMs);
    }
    std::filesystem::remove_all(settings);
    std::printf("start-up to a usable window with the local service, %d runs:\n", dRounds);
    Print("from the start of the process", outside);
    Print("from the start of main", inside);
    std::printf("  goal: <= 2000 ms from the start of the process\n");
    return 0;
}
