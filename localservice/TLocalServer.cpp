/*
 * Runs one HTTP server whose every GET goes through Route. Control paths read or reset the fault
 * plan and the request log; other paths are logged and passed to the first handler whose prefix
 * matches. Serve first takes a fault for the request. It then answers the request itself (delay,
 * fail) or has the handler build a reply, which goes out plainly, from a file, slowly, under a
 * false length or cut short. FLock guards the log, the byte counts and the stop flag. Waits on
 * FStopSignal let Stop release delayed, stalled and trickling responses at once.
 */
#include "localservice/TLocalServer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

namespace varnolt::localservice {
namespace {

// Past this many requests no more are logged, so /control/requests and /control/agents stop
// growing while memory stays bounded.
constexpr std::size_t kMaxLoggedRequests = 100000;

// This is true for an empty prefix; a shorter s compares unequal.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The server handles these kinds itself; any other kind reaches the handler as a data fault.
bool IsTransportFault(const std::string& sKind)
{
    return sKind == "delay" || sKind == "stall" || sKind == "cut" || sKind == "fail" || sKind == "trickle" || sKind == "announce";
}

} // namespace

TLocalServer::TLocalServer(std::chrono::milliseconds stallLimit) : FStallLimit(stallLimit)
{
    // A single catch-all route, so routing by prefix happens in Route.
    FServer.Get(".*", [this](const httplib::Request& request, httplib::Response& response) { Route(request, response); });
}

void TLocalServer::AddHandler(std::unique_ptr<IServiceHandler> handler) { FHandlers.push_back(std::move(handler)); }

int TLocalServer::Bind(const std::string& sHost, int dPort)
{
    if (dPort == 0) return FServer.bind_to_any_port(sHost);
    // A fixed port reports -1 on failure rather than the port asked for.
    return FServer.bind_to_port(sHost, dPort) ? dPort : -1;
}

bool TLocalServer::Run()
{
    // If Stop came first, the listener is never started and Run reports success.
    bool bServed = true;
    if (!Stopping()) bServed = FServer.listen_after_bind();
    // This is set once listening ends or was skipped, so Stop's loop can finish even when the
    // listener never ran.
    FRunEnded = true;
    return bServed;
}

bool TLocalServer::Stopping()
{
    const std::lock_guard<std::mutex> guard(FLock);
    return FStopping;
}

void TLocalServer::Stop()
{
    {
        const std::lock_guard<std::mutex> guard(FLock);
        FStopping = true;
    }
    // Wakes every Wait, so delayed, stalled and trickling responses see the stop and end.
    FStopSignal.notify_all();
    // A stop request can come before the listener runs (a signal right after the address was
    // printed), and the listener ignores a stop it has not started for: wait until it runs or
    // Run has given up on its own.
    while (!FRunEnded) {
        // Polls every 5 ms until the listener runs, then stops it. If Run ends first, the loop
        // exits without calling stop.
        if (FServer.is_running()) {
            FServer.stop();
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool TLocalServer::Wait(std::chrono::milliseconds duration)
{
    std::unique_lock<std::mutex> lock(FLock);
    // The predicate form returns true once FStopping is set. So this returns false on stop and
    // true when the whole duration passed.
    return !FStopSignal.wait_for(lock, duration, [this] { return FStopping; });
}

void TLocalServer::Route(const httplib::Request& request, httplib::Response& response)
{
    // Control requests skip the log and the faults, so tests can set and query them without
    // counting themselves.
    if (StartsWith(request.path, "/control/")) {
        Control(request, response);
        return;
    }
    {
        const std::lock_guard<std::mutex> guard(FLock);
        // Paths and agents are pushed together, so index i of both vectors refers to the same
        // request.
        if (FRequestPaths.size() < kMaxLoggedRequests) {
            FRequestPaths.push_back(request.path);
            FRequestAgents.push_back(request.get_header_value("User-Agent"));
        }
    }
    // Redirects are logged but bypass the handlers and faults.
    if (request.path == "/redirect" && request.has_param("to")) {
        response.set_redirect(request.get_param_value("to"));
        return;
    }
    // The first added handler whose prefix matches wins, so overlapping prefixes depend on the
    // order of AddHandler calls.
    for (const auto& handler : FHandlers) {
        if (StartsWith(request.path, handler->Prefix())) {
            Serve(request, response, *handler);
            return;
        }
    }
    response.status = 404;
    response.set_content("not found\n", "text/plain");
}

void TLocalServer::Control(const httplib::Request& request, httplib::Response& response)
{
    if (request.path == "/control/fault") {
        // A missing spec reads as "", which Parse refuses for lack of a kind, giving 400.
        if (FFaults.Add(request.get_param_value("spec"))) {
            response.set_content("ok\n", "text/plain");
        } else {
            response.status = 400;
            response.set_content("bad fault\n", "text/plain");
        }
    } else if (request.path == "/control/reset") {
        // FFaults has its own lock, so it is cleared before FLock is taken.
        FFaults.Clear();
        const std::lock_guard<std::mutex> guard(FLock);
        FRequestPaths.clear();
        FRequestAgents.clear();
        FBytesSent.clear();
        response.set_content("ok\n", "text/plain");
    } else if (request.path == "/control/requests") {
        const std::string sPart = request.get_param_value("path");
        const std::lock_guard<std::mutex> guard(FLock);
        // An empty path parameter matches every logged request.
        const auto count = std::count_if(FRequestPaths.begin(), FRequestPaths.end(),
                                         [&](const std::string& sPath) { return sPath.find(sPart) != std::string::npos; });
        response.set_content(std::to_string(count) + "\n", "text/plain");
    } else if (request.path == "/control/agents") {
        // Each User-Agent once, in the order first seen ("" for requests without one).
        const std::string sPart = request.get_param_value("path");
        const std::lock_guard<std::mutex> guard(FLock);
        std::vector<std::string> agents;
        for (std::size_t i = 0; i < FRequestPaths.size(); ++i) {
            if (FRequestPaths[i].find(sPart) == std::string::npos) continue;
            if (std::find(agents.begin(), agents.end(), FRequestAgents[i]) == agents.end()) agents.push_back(FRequestAgents[i]);
        }
        std::string sBody;
        for (const std::string& sAgent : agents) sBody += sAgent + "\n";
        response.set_content(sBody, "text/plain");
    } else if (request.path == "/control/bytes") {
        const std::string sPart = request.get_param_value("path");
        const std::lock_guard<std::mutex> guard(FLock);
        unsigned long long dBytes = 0;
        // Bytes are keyed by exact request path and summed over every key that contains the text.
        for (const auto& [sPath, dSent] : FBytesSent) {
            if (sPath.find(sPart) != std::string::npos) dBytes += dSent;
        }
        response.set_content(std::to_string(dBytes) + "\n", "text/plain");
    } else {
        response.status = 404;
        response.set_content("not found\n", "text/plain");
    }
}

void TLocalServer::Serve(const httplib::Request& request, httplib::Response& response, IServiceHandler& handler)
{
    // At most one fault is taken per request, and it counts as used even when it changes nothing
    // here.
    const TFault fault = FFaults.Take(request.path);
    // A negative value waits 0 ms. A stop during the wait returns without setting the response.
    if (fault.sKind == "delay" && !Wait(std::chrono::milliseconds(std::max(0L, fault.dValue)))) return;
    if (fault.sKind == "fail") {
        // Only 400..599 is kept; the -1 of a bare "fail" and any other value become 500.
        response.status = fault.dValue >= 400 && fault.dValue <= 599 ? static_cast<int>(fault.dValue) : 500;
        if (request.ranges.empty()) {
            response.set_content("failure on request\n", "text/plain");
        } else {
            // A body of known length would be cut to the range asked for (or refused with 416);
            // a chunked one is sent as it is.
            response.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset == 0) sink.write("failure on request\n", 19);
                sink.done();
                return true;
            });
        }
        return;
    }

    TDataFault data;
    // Transport kinds stay with the server, so for them the handler sees an empty data fault.
    if (!IsTransportFault(fault.sKind)) data = TDataFault{fault.sKind, fault.dValue};
    TServiceReply reply;
    handler.Handle(request, data, reply);
    response.status = reply.dStatus;
    for (const auto& [sName, sValue] : reply.headers) response.set_header(sName, sValue);
    // Files are streamed only on 200 or 206; a file path with another status falls through to the
    // body paths below.
    if (!reply.sFilePath.empty() && (reply.dStatus == 200 || reply.dStatus == 206)) {
        ServeFile(request, response, reply, fault.sKind);
        return;
    }

    // Trickle and announce apply only to 200 replies; other statuses go out as they are.
    if (reply.dStatus == 200 && fault.sKind == "trickle") {
        Trickle(response, std::move(reply), fault.dValue > 0 ? fault.dValue : 10);
        return;
    }
    if (reply.dStatus == 200 && fault.sKind == "announce" && fault.dValue > 0) {
        // The real body under a false length; the connection closes once the body is out.
        const auto body = std::make_shared<std::string>(std::move(reply.sBody));
        response.set_content_provider(static_cast<size_t>(fault.dValue), reply.sContentType,
                                      [body](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset >= body->size()) return false;
                                          return sink.write(body->data() + offset, body->size() - offset);
                                      });
        return;
    }
    // A body of 0 or 1 byte has no half to withhold, so it is sent whole.
    const bool bSpoil = (fault.sKind == "stall" || fault.sKind == "cut") && reply.dStatus == 200 && reply.sBody.size() > 1;
    if (!bSpoil) {
        response.set_content(reply.sBody, reply.sContentType);
        return;
    }
    // Announce the whole body, send half of it, then hang (stall) or hang up (cut).
    const auto body = std::make_shared<std::string>(std::move(reply.sBody));
    const bool bStall = fault.sKind == "stall";
    response.set_content_provider(body->size(), reply.sContentType,
                                  [this, body, bStall](size_t offset, size_t, httplib::DataSink& sink) {
                                      // For a 9-byte body half is 4: bytes 0 to 3 go out, then the
                                      // provider stalls or fails while 9 were announced.
                                      const size_t half = body->size() / 2;
                                      if (offset < half) return sink.write(body->data() + offset, half - offset);
                                      // The connection is held until FStallLimit passes or Stop is
                                      // called, then fails like cut.
                                      if (bStall) Wait(FStallLimit);
                                      return false;
                                  });
}

// A file body, read as it is sent: the server cuts it to the range asked for and calls the
// provider with absolute offsets. A stall or cut strikes halfway through the part requested.
void TLocalServer::ServeFile(const httplib::Request& request, httplib::Response& response, const TServiceReply& reply,
                             const std::string& sFault)
{
    auto file = std::make_shared<std::ifstream>(reply.sFilePath, std::ios::binary);
    std::error_code ec;
    const auto dSize = static_cast<std::size_t>(std::filesystem::file_size(reply.sFilePath, ec));
    // A failed open and a size error both answer 500 before any content provider is set.
    if (!*file || ec) {
        response.status = 500;
        response.set_content("unreadable file\n", "text/plain");
        return;
    }
    const bool bSpoil = sFault == "stall" || sFault == "cut";
    const bool bStall = sFault == "stall";
    const std::string sPath = request.path;
    // State kept across provider calls for this response: whether the first call happened, and
    // where the fault strikes.
    auto spoilAt = std::make_shared<std::size_t>(0);
    auto started = std::make_shared<bool>(false);
    response.set_content_provider(
        dSize, reply.sContentType,
        [this, file, bSpoil, bStall, sPath, spoilAt, started](size_t offset, size_t length, httplib::DataSink& sink) {
            // The first call fixes the spoil point; for a range of bytes 1000 to 1999, offset 1000
            // and length 1000 put it at 1500.
            if (!*started) {
                *started = true;
                *spoilAt = offset + length / 2;
            }
            // At most 64 KiB per call; the remaining bytes go out in later calls at higher
            // offsets.
            std::size_t dWant = std::min<std::size_t>(length, 1U << 16);
            if (bSpoil) {
                if (offset >= *spoilAt) {
                    if (bStall) Wait(FStallLimit);
                    return false;
                }
                // Reads stop exactly at the spoil point, so every byte before it is sent.
                dWant = std::min(dWant, *spoilAt - offset);
            }
            std::string buffer(dWant, '\0');
            // Offsets are absolute, so the file is sought on each call.
            file->seekg(static_cast<std::streamoff>(offset));
            file->read(buffer.data(), static_cast<std::streamsize>(dWant));
            // A short read ends the response.
            if (file->gcount() != static_cast<std::streamsize>(dWant)) return false;
            if (!sink.write(buffer.data(), dWant)) return false;
            const std::lock_guard<std::mutex> guard(FLock);
            // Bytes are counted only after the sink accepted them.
            FBytesSent[sPath] += dWant;
            return true;
        });
}

// The whole body, announced in full, sent a tenth of the rate every tenth of a second.
void TLocalServer::Trickle(httplib::Response& response, TServiceReply reply, long dBytesPerSecond)
{
    const auto body = std::make_shared<std::string>(std::move(reply.sBody));
    // Each chunk is at least one byte: 5 bytes a second still sends 1 byte every 100 ms, and 25
    // sends 2.
    const size_t dChunk = static_cast<size_t>(std::max(1L, dBytesPerSecond / 10));
    response.set_content_provider(body->size(), reply.sContentType,
                                  [this, body, dChunk](size_t offset, size_t, httplib::DataSink& sink) {
                                      if (offset >= body->size()) return false;
                                      // A stop during the pause ends the response early.
                                      if (!Wait(std::chrono::milliseconds(100))) return false;
                                      return sink.write(body->data() + offset, std::min(dChunk, body->size() - offset));
                                  });
}

} // namespace varnolt::localservice
