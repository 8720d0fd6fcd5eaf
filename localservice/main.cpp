// survey-localservice: serves on loopback what the program's outside services serve, from the
// files of a data folder, so that tests and offline runs need no network.
//
//   survey-localservice [--host LOOPBACK-ADDRESS] [--port N] [--data FOLDER] [--dem FOLDER]
//                       [--fault SPEC]... [--stall-limit-ms N]
//
// Prints its base address ("http://127.0.0.1:PORT") on the first line of standard output once
// it accepts connections; --port 0 (the default) picks a free port. Stops cleanly on SIGINT or
// SIGTERM. Faults: see TFaultPlan ("stall@N44W072*1" and the like), also settable while running
// through /control/fault.

#include "localservice/TDemFileHandler.h"
#include "localservice/TLocalServer.h"
#include "localservice/TMapServiceHandler.h"
#include "localservice/TSRTMArchiveHandler.h"
#include "localservice/TStaticMapHandler.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#ifndef VARNOLT_LOCALSERVICE_DATA
#define VARNOLT_LOCALSERVICE_DATA "."
#endif

namespace {

void Usage()
{
    std::cerr << "usage: survey-localservice [--host ADDRESS] [--port N] [--data FOLDER] [--dem FOLDER] "
                 "[--fault SPEC]... [--stall-limit-ms N]\n"
                 "  --data FOLDER   holds srtm/<tile>.hgt (default " VARNOLT_LOCALSERVICE_DATA ")\n"
                 "  --dem FOLDER    DEM tiles served under /dem/ (default " VARNOLT_LOCALSERVICE_DEM ")\n"
                 "  --fault SPEC    kind[=value][@path][*times]; kinds delay=MS, stall, cut, fail=STATUS,\n"
                 "                  noentry, shorttile=BYTES, refuse\n";
}

// The service imitates outside services for this machine only: it never listens beyond loopback.
bool IsLoopback(const std::string& sHost) { return sHost == "localhost" || sHost == "::1" || sHost.rfind("127.", 0) == 0; }

bool ParsePositive(const char* text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    using namespace varnolt::localservice;
    std::string sHost = "127.0.0.1"; // loopback addresses only
    long dPort = 0;
    long dStallLimitMs = 60000;
    std::string sData = VARNOLT_LOCALSERVICE_DATA;
    std::string sDem = VARNOLT_LOCALSERVICE_DEM;
    std::vector<std::string> faults;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool bHasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else if (arg == "--host" && bHasValue && IsLoopback(argv[i + 1])) {
            sHost = argv[++i];
        } else if (arg == "--port" && bHasValue && ParsePositive(argv[i + 1], dPort) && dPort <= 65535) {
            ++i;
        } else if (arg == "--data" && bHasValue) {
            sData = argv[++i];
        } else if (arg == "--dem" && bHasValue) {
            sDem = argv[++i];
        } else if (arg == "--fault" && bHasValue) {
            faults.emplace_back(argv[++i]);
        } else if (arg == "--stall-limit-ms" && bHasValue && ParsePositive(argv[i + 1], dStallLimitMs)) {
            ++i;
        } else {
            std::cerr << "survey-localservice: bad argument '" << arg << "'\n";
            Usage();
            return 2;
        }
    }

    // The signals are taken by a thread of their own, so the server is stopped from ordinary
    // code rather than from a signal handler. Blocked before any thread starts, so every
    // thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    TLocalServer server{std::chrono::milliseconds(dStallLimitMs)};
    server.AddHandler(std::make_unique<TSRTMArchiveHandler>(sData + "/srtm"));
    server.AddHandler(std::make_unique<TDemFileHandler>(sDem));
    // The map services draw tiles and static maps and answer elevations from one tile of the
    // data folder; without it they serve blank pictures and no elevations.
    auto grid = std::make_shared<THeightGrid>();
    grid->Load(sData + "/srtm/N44W072.hgt");
    for (const auto kind :
         {TMapServiceHandler::TKind::Tiles, TMapServiceHandler::TKind::Geocode, TMapServiceHandler::TKind::Elevation,
          TMapServiceHandler::TKind::GeoInfo, TMapServiceHandler::TKind::OpenSearch, TMapServiceHandler::TKind::OpenElevation}) {
        server.AddHandler(std::make_unique<TMapServiceHandler>(kind, grid));
    }
    server.AddHandler(std::make_unique<TStaticMapHandler>(grid));
    for (const std::string& sFault : faults) {
        if (!server.Faults().Add(sFault)) {
            std::cerr << "survey-localservice: bad fault '" << sFault << "'\n";
            return 2;
        }
    }

    const int dBound = server.Bind(sHost, static_cast<int>(dPort));
    if (dBound <= 0) {
        std::cerr << "survey-localservice: cannot listen on " << sHost << ":" << dPort << "\n";
        return 1;
    }

    std::thread signalWaiter([&] {
        int dSignal = 0;
        sigwait(&stopSignals, &dSignal);
        server.Stop();
    });

    std::cout << "http://" << sHost << ":" << dBound << std::endl;
    const bool bServed = server.Run();
    // Run can also end without a signal (a failing listener): wake the waiter then.
    pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    return bServed ? 0 : 1;
}
