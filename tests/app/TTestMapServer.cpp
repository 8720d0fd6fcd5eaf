#include "tests/app/TTestMapServer.h"

#include "localservice/MapServiceAnswers.h"

#include <httplib.h>

#include <chrono>

namespace varnolt {

using namespace localservice;

TTestMapServer::TTestMapServer(const std::string& sHgtPath) : FServer(std::make_unique<httplib::Server>())
{
    if (!FGrid.Load(sHgtPath)) return;
    httplib::Server& srv = *FServer;

    // Applies the service's mode; true when the request was answered by it.
    auto spoil = [this](const std::string& sService, httplib::Response& res, bool bJson) {
        const TSetting s = Setting(sService);
        if (s.mode == TMode::Delay) std::this_thread::sleep_for(std::chrono::milliseconds(s.dDelayMs));
        if (s.mode == TMode::Fail) {
            res.status = 500;
            res.set_content("internal error\n", "text/plain");
            return true;
        }
        if (s.mode == TMode::Refuse) {
            res.status = bJson ? 200 : 403;
            if (bJson) res.set_content(RequestDeniedAnswer(), "application/json");
            else res.set_content("refused\n", "text/plain");
            return true;
        }
        return false;
    };

    srv.Get(R"(/tiles/(terrain|satellite|roadmap)/(\d{1,2})/(\d{1,9})/(\d{1,9})\.png)",
            [this, spoil](const httplib::Request& req, httplib::Response& res) {
                Record("tiles", "", "");
                if (spoil("tiles", res, false)) return;
                const std::string png = RenderTilePng(FGrid, req.matches[1], std::stoi(req.matches[2]),
                                                      std::stoi(req.matches[3]), std::stoi(req.matches[4]));
                if (png.empty()) {
                    res.status = 404;
                    return;
                }
                res.set_content(png, "image/png");
            });
    srv.Get("/maps/api/geocode/json", [this, spoil](const httplib::Request& req, httplib::Response& res) {
        Record("geocode", req.get_param_value("key"), req.get_param_value("address"));
        if (spoil("geocode", res, true)) return;
        if (req.get_param_value("key").empty()) res.set_content(RequestDeniedAnswer(), "application/json");
        else res.set_content(GeocodeAnswer(req.get_param_value("address")), "application/json");
    });
    srv.Get("/maps/api/elevation/json", [this, spoil](const httplib::Request& req, httplib::Response& res) {
        Record("elevation", req.get_param_value("key"), "");
        if (spoil("elevation", res, true)) return;
        if (req.get_param_value("key").empty()) {
            res.set_content(RequestDeniedAnswer(), "application/json");
        } else if (req.has_param("locations")) {
            res.set_content(ElevationLocationsAnswer(FGrid, req.get_param_value("locations")), "application/json");
        } else {
            const std::string samples = req.get_param_value("samples");
            const int dSamples = samples.empty() || samples.size() > 6 ? 0 : std::atoi(samples.c_str());
            res.set_content(ElevationPathAnswer(FGrid, req.get_param_value("path"), dSamples), "application/json");
        }
    });
    srv.Get("/v3/ip-city/", [this, spoil](const httplib::Request& req, httplib::Response& res) {
        Record("geoinfo", req.get_param_value("key"), "");
        if (spoil("geoinfo", res, false)) return;
        res.set_content(GeoInfoAnswer(), "text/plain");
    });

    FPort = srv.bind_to_any_port("127.0.0.1");
    if (FPort <= 0) return;
    FThread = std::thread([this]() { FServer->listen_after_bind(); });
    while (!FServer->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TTestMapServer::~TTestMapServer()
{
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
    return it == FSettings.end() ? TSetting{} : it->second;
}

void TTestMapServer::Record(const std::string& sService, const std::string& sKey, const std::string& sAddress)
{
    std::lock_guard<std::mutex> lock(FLock);
    ++FCounts[sService];
    if (sService == "geocode") FAddresses.push_back(sAddress);
    if (sService != "tiles") FKeys.push_back(sKey);
}

std::vector<std::string> TTestMapServer::Addresses()
{
    std::lock_guard<std::mutex> lock(FLock);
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
    return FCounts[sService];
}

} // namespace varnolt
