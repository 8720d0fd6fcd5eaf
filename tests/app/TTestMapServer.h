#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace varnolt {

/// The local service's map handlers (tiles, geocoding, elevations, IP position lookup) served
/// inside the test process, so that a test can see what each service was asked. Each service
/// can be told to refuse (the handlers' "refuse"), fail (HTTP 500) or answer late.
class TTestMapServer {
public:
    enum class TMode { Normal, Refuse, Fail, Delay };

    /// sHgtPath: the SRTM tile the answers are drawn from. Listens on an ephemeral port.
    explicit TTestMapServer(const std::string& sHgtPath);
    ~TTestMapServer();
    TTestMapServer(const TTestMapServer&) = delete;
    TTestMapServer& operator=(const TTestMapServer&) = delete;

    bool IsRunning() const { return FPort > 0 && FGridLoaded; }
    /// "http://127.0.0.1:PORT".
    std::string BaseUrl() const;

    /// sService: "tiles", "geocode", "elevation" or "geoinfo".
    void SetMode(const std::string& sService, TMode mode, int dDelayMs = 0);
    void ResetModes();

    /// What the services were asked (decoded query values), for the tests to look at.
    std::vector<std::string> Addresses();
    std::vector<std::string> Keys();
    int RequestCount(const std::string& sService);

private:
    struct TSetting {
        TMode mode = TMode::Normal;
        int dDelayMs = 0;
    };
    TSetting Setting(const std::string& sService);
    void Record(const std::string& sService, const std::string& sKey, const std::string& sAddress);

    bool FGridLoaded = false;
    std::unique_ptr<httplib::Server> FServer;
    std::thread FThread;
    int FPort = -1;
    std::mutex FLock;
    std::map<std::string, TSetting> FSettings;
    std::map<std::string, int> FCounts;
    std::vector<std::string> FAddresses;
    std::vector<std::string> FKeys;
};

} // namespace varnolt
