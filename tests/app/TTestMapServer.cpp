/*
 * Serves the local map service handlers over HTTP inside the test process. The constructor loads
 * the height grid and, only if that succeeds, registers one GET route per service. It then binds
 * to a free loopback port and listens on a background thread; the destructor stops that thread.
 * Each route records the request, reads the service's mode and then delays, fails, refuses or
 * answers normally. The modes and the records are shared between the test thread and the server's
 * threads, always under FLock.
 */
#include "tests/app/TTestMapServer.h"

#include "localservice/TMapServiceHandler.h"

#include <httplib.h>

#include <chrono>

namespace varnolt {

using namespace localservice;

TTestMapServer::TTestMapServer(const std::string& sHgtPath) : FServer(std::make_unique<httplib::Server>())
{
    auto grid = std::make_shared<THeightGrid>();
    // On a failed load nothing is bound, FPort stays -1 and IsRunning answers false.
    if (!grid->Load(sHgtPath)) return;
    FGridLoaded = true;
    struct TService {
        const char* name;
        TMapServiceHandler::TKind kind;
    };
    const TService services[] = {{"tiles", TMapServiceHandler::TKind::Tiles},
                                 {"geocode", TMapServiceHandler::TKind::Geocode},
                                 {"elevation", TMapServiceHandler::TKind::Elevation},
                                 {"geoinfo", TMapServiceHandler::TKind::GeoInfo}};
    for (const TService& service : services) {
        // Every handler shares the one grid.
        auto handler = std::make_shared<TMapServiceHandler>(service.kind, grid);
        const std::string sName = service.name;
        // Each route matches its handler's prefix followed by anything. The lambda holds the
        // handler's shared pointer, which keeps the handler alive for as long as the route exists.
        FServer->Get(handler->Prefix() + ".*", [this, handler, sName](const httplib::Request& req, httplib::Response& res) {
            // The request is recorded before the mode is checked, so delayed, failed and refused
            // requests are counted too.
            Record(sName, req.get_param_value("key"), req.get_param_value("address"));
            // Setting returns a copy taken under the lock, so the sleep below runs without holding
            // FLock.
            const TSetting s = Setting(sName);
            if (s.mode == TMode::Delay) std::this_thread::sleep_for(std::chrono::milliseconds(s.dDelayMs));
            if (s.mode == TMode::Fail) {
                res.status = 500;
                res.set_content("internal error\n", "text/plain");
                return;
            }
            TDataFault fault;
            // Refuse is not answered here: it is passed to the handler as a fault of kind
            // "refuse", and the handler builds the reply.
            if (s.mode == TMode::Refuse) fault.sKind = "refuse";
            TServiceReply reply;
            handler->Handle(req, fault, reply);
            res.status = reply.dStatus;
            res.set_content(reply.sBody, reply.sContentType);
        });
    }

    // A result of zero or less means no port was bound; no thread is started then, and IsRunning
    // answers false.
    FPort = FServer->bind_to_any_port("127.0.0.1");
    if (FPort <= 0) return;
    // The loop waits until the server is running, so BaseUrl can be used as soon as the
    // constructor returns.
    FThread = std::thread([this]() { FServer->listen_after_bind(); });
    while (!FServer->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TTestMapServer::~TTestMapServer()
{
    // listen_after_bind blocks until stop is called, so stop must come before join.
    FServer->stop();
    if (FThread.joinable()) FThread.join();
}

std::string TTestMapServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(FPort); }

void TTestMapServer::SetMode(const std::string& sService, TMode mode, int dDelayMs)
{
    std::lock_guard<std::mutex> lock(FLock);
    FSettings[sService] = TSetting{mode, dDelayMs};
}

void TTestMapServer::ResetModes()
{
    std::lock_guard<std::mutex> lock(FLock);
    FSettings.clear();
}

TTestMapServer::TSetting TTestMapServer::Setting(const std::string& sService)
{
    std::lock_guard<std::mutex> lock(FLock);
    const auto it = FSettings.find(sService);
    // A service that was never set answers Normal with no delay.
    return it == FSettings.end() ? TSetting{} : it->second;
}

void TTestMapServer::Record(const std::string& sService, const std::string& sKey, const std::string& sAddress)
{
    std::lock_guard<std::mutex> lock(FLock);
    ++FCounts[sService];
    // Addresses are kept only for geocode, and keys for every service except tiles.
    if (sService == "geocode") FAddresses.push_back(sAddress);
    if (sService != "tiles") FKeys.push_back(sKey);
}

std::vector<std::string> TTestMapServer::Addresses()
{
    std::lock_guard<std::mutex> lock(FLock);
    // The vector is returned by value, so the caller reads it without needing the lock.
    return FAddresses;
}

std::vector<std::string> TTestMapServer::Keys()
{
    std::lock_guard<std::mutex> lock(FLock);
    return FKeys;
}

int TTestMapServer::RequestCount(const std::string& sService)
{
    std::lock_guard<std::mutex> lock(FLock);
    // operator[] inserts a zero count for a service that was never asked, so the answer is 0.
    return FCounts[sService];
}

} // namespace varnolt
