#pragma once

#include <string>

namespace varnolt {

/// Why a request to an outside service failed, as the user is told: which server, and whether
/// it could not be reached at all, answered an HTTP error status, or failed otherwise. Each
/// text says what to do next and comes from the message table, so it follows the language.
struct TServiceFailureFacts {
    std::string sServer;        ///< host[:port] of the server asked
    int dHttpStatus = 0;        ///< the error status it answered; 0 when none came
    bool bNoConnection = false; ///< the server could not be reached
    std::string sError;         ///< the transfer's own words when no status came
};

/// The reason, in the user's language ("No internet connection: ... could not be reached...").
std::string DescribeServiceFailure(const TServiceFailureFacts& facts);

/// The facts of a failed download of sUrl, from the downloader's own words ("HTTP 503",
/// "Could not resolve host: ...", "Failed to connect to ...").
TServiceFailureFacts DownloadFailureFacts(const std::string& sUrl, const std::string& sDownloaderError);

/// "host[:port]" of an address; the address itself when it has no "//".
std::string ServerOfAddress(const std::string& sUrl);

/// Message dMsgId ("What failed: %s") with the reason put in.
std::string FailureMessage(int dMsgId, const std::string& sReason);

} // namespace varnolt
