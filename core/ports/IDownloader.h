#pragma once

#include "core/ports/IProgressSink.h"

#include <string>

namespace varnolt {

/// How a download ended.
enum class TDownloadResult {
    Ok,      ///< the whole resource is in the file
    Aborted, ///< the user asked to stop through the progress sink; no file is left
    Failed   ///< network error, time-out, HTTP error status or local write error; no file is left
};

/// A whole HTTP answer, whatever its status.
struct THttpReply {
    int dStatus = 0;       ///< the HTTP status; 0 when no answer came
    std::string sBody;     ///< the body, also of an error answer
    int dRetryAfterS = -1; ///< the Retry-After header in whole seconds; -1 when absent
};

/// Fetching resources from the web, as the core sees it.
///
/// Redirects are followed; an HTTP status of 400 or above is a failure. A download that does
/// not end with TDownloadResult::Ok leaves no file behind (not even an older file of the same
/// name), so a caller never reads a partial resource.
class IDownloader {
public:
    virtual ~IDownloader() = default;

    /// Fetches sUrl into the file sPath, created anew: an entry of that name is removed first
    /// and a symbolic link put there is never written through. While data arrives the
    /// progress sink's bar follows the downloaded percentage (0 while the size is unknown), with
    /// an empty text so the caller's text stays. Once the sink reports an abort request the
    /// transfer stops and the result is Aborted. The sink is neither started nor stopped here.
    virtual TDownloadResult DownloadToFile(const std::string& sUrl, const std::string& sPath, IProgressSink& progress) = 0;

    /// Fetches sUrl as text. True with the body in sOut; false (sOut emptied) on any failure.
    virtual bool GetText(const std::string& sUrl, std::string& sOut) = 0;

    /// Fetches sUrl and keeps the answer whatever its status (a 429 with its Retry-After, a
    /// 400 with its error body). False only when no answer came; LastError says why. The
    /// default asks GetText and so knows only 200 and nothing.
    virtual bool GetReply(const std::string& sUrl, THttpReply& reply)
    {
        reply = THttpReply{};
        if (!GetText(sUrl, reply.sBody)) return false;
        reply.dStatus = 200;
        return true;
    }

    /// Why the last call failed, in words for the user ("HTTP 503", "Connection refused",
    /// "timed out ..."); "" after a success or when the downloader cannot tell.
    virtual const std::string& LastError() const
    {
        static const std::string kUnknown;
        return kUnknown;
    }
};

} // namespace varnolt
