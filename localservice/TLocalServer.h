#pragma once

#include "localservice/IServiceHandler.h"
#include "localservice/TFaultPlan.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace varnolt::localservice {

/// The HTTP server of the local service: routes each GET to the handler of its path prefix,
/// applies the faults in force, counts requests, and answers the control paths tests use:
///
/// - /control/fault?spec=kind[=value][@path][*times] adds a fault (see TFault);
/// - /control/reset forgets every fault and the request count;
/// - /control/requests?path=TEXT answers how many requests (control paths aside) had TEXT in
///   their path since the start or the last reset;
/// - /control/agents?path=TEXT answers the User-Agent headers of those requests, each once,
///   one a line (an empty line for requests without one);
/// - /control/bytes?path=TEXT answers how many bytes of file bodies (DEM tiles) were sent for
///   paths with TEXT in them since the start or the last reset;
/// - /redirect?to=PATH answers 302 with Location PATH.
///
/// Everything unknown answers 404.
class TLocalServer {
public:
    /// stallLimit: how long a stalled response holds its connection before it is closed.
    explicit TLocalServer(std::chrono::milliseconds stallLimit);

    void AddHandler(std::unique_ptr<IServiceHandler> handler);
    TFaultPlan& Faults() { return FFaults; }

    /// Binds sHost:dPort (0 picks a free port). The port bound, or -1.
    int Bind(const std::string& sHost, int dPort);
    /// Serves until Stop; false when the server could not run.
    bool Run();
    /// Ends Run (or makes a later Run return at once), releasing stalled and delayed responses.
    /// Safe from any thread other than Run's; returns once the listener was told to stop.
    void Stop();

private:
    void Route(const httplib::Request& request, httplib::Response& response);
    void Control(const httplib::Request& request, httplib::Response& response);
    void Serve(const httplib::Request& request, httplib::Response& response, IServiceHandler& handler);
    void ServeFile(const httplib::Request& request, httplib::Response& response, const TServiceReply& reply,
                   const std::string& sFault);
    void Trickle(httplib::Response& response, TServiceReply reply, long dBytesPerSecond);
    /// Sleeps up to `duration`; false when the server is stopping.
    bool Wait(std::chrono::milliseconds duration);
    bool Stopping();

    httplib::Server FServer;
    std::vector<std::unique_ptr<IServiceHandler>> FHandlers;
    TFaultPlan FFaults;
    std::chrono::milliseconds FStallLimit;

    std::mutex FLock; // guards FRequestPaths, FRequestAgents, FBytesSent and FStopping
    std::condition_variable FStopSignal;
    bool FStopping = false;
    std::atomic<bool> FRunEnded{false};
    std::vector<std::string> FRequestPaths;
    std::vector<std::string> FRequestAgents;              // the User-Agent of each logged request
    std::map<std::string, unsigned long long> FBytesSent; // by request path, guarded by FLock
};

} // namespace varnolt::localservice
