#pragma once

#include "core/ports/IDownloader.h"

#include <cstdint>
#include <string>

namespace varnolt {

/// Limits of one transfer. A dead or stalled server ends a transfer after these times instead
/// of holding the program forever.
struct TDownloadOptions {
    /// Longest wait for the connection to be made, milliseconds (> 0).
    long dConnectTimeoutMs = 15000;
    /// A transfer slower than dMinBytesPerSecond, averaged over this many seconds (> 0), fails.
    /// This covers a server that accepts the request and never answers, one that stops
    /// mid-body and one that trickles a few bytes now and then.
    long dStallTimeoutS = 30;
    /// The slowest transfer rate tolerated, bytes per second (> 0); see dStallTimeoutS.
    long dMinBytesPerSecond = 1024;
    /// Longest time a whole transfer may take, seconds (> 0), however steadily data arrives.
    long dDeadlineS = 600;
    /// Redirects followed per request (HTTP and HTTPS targets only).
    long dMaxRedirects = 10;
    /// A body larger than this many bytes fails the transfer (guards the disk and memory
    /// against a hostile or broken server); one announced larger is refused before any of it
    /// is written.
    std::int64_t dMaxBytes = std::int64_t{512} * 1024 * 1024;
};

/// IDownloader on libcurl: HTTP and HTTPS only, redirects followed, HTTP status 400 and above
/// counted as failures, loopback addresses never sent through a proxy.
///
/// Each call makes its own transfer; an object may be used for any number of calls, one at a
/// time.
class TCurlDownloader final : public IDownloader {
public:
    explicit TCurlDownloader(const TDownloadOptions& options = {});

    TDownloadResult DownloadToFile(const std::string& sUrl, const std::string& sPath, IProgressSink& progress) override;
    bool GetText(const std::string& sUrl, std::string& sOut) override;
    bool GetReply(const std::string& sUrl, THttpReply& reply) override;

    /// The User-Agent every request carries: the program's name and version and what it is,
    /// as the usage rules of the open map services ask.
    static const char* UserAgent();

    /// Why the last call failed ("" after a success): "HTTP <status>" for an error status,
    /// otherwise libcurl's words, with the system's reason (such as "Connection refused") and
    /// "timed out" where they apply.
    const std::string& LastError() const override { return FLastError; }

private:
    /// One GET into reply; bFailOnError makes an error status a failure (no answer kept).
    bool Fetch(const std::string& sUrl, THttpReply& reply, bool bFailOnError);

    TDownloadOptions FOptions;
    std::string FLastError;
};

} // namespace varnolt
