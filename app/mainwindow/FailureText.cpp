/*
 * Turns a failed download into a message for the user. DownloadFailureFacts sorts the downloader's
 * error text into three cases: an HTTP status, an unreachable server, or some other failure. It
 * takes the server from the address through ServerOfAddress. DescribeServiceFailure then picks the
 * message-table text for that case and fills in the server, plus the status or the error text.
 * FailureMessage only puts a reason into a given message.
 */
#include "app/mainwindow/FailureText.h"

#include "core/MessageTable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace varnolt {

namespace {

constexpr int kMsgNoConnection = 2530;
constexpr int kMsgHttpStatus = 2531;
constexpr int kMsgOtherFailure = 2538;

// Compares byte by byte after tolower, so only single-byte letters fold their case.
bool ContainsNoCase(const std::string& s, const std::string& sPart)
{
    const auto it = std::search(s.begin(), s.end(), sPart.begin(), sPart.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != s.end();
}

} // namespace

std::string ServerOfAddress(const std::string& sUrl)
{
    const auto start = sUrl.find("//");
    if (start == std::string::npos) return sUrl;
    const auto end = sUrl.find_first_of("/?#", start + 2);
    std::string sServer = sUrl.substr(start + 2, end == std::string::npos ? std::string::npos : end - start - 2);
    // Credentials are nobody's business in a message box.
    if (const auto at = sServer.rfind('@'); at != std::string::npos) sServer.erase(0, at + 1);
    return sServer;
}

TServiceFailureFacts DownloadFailureFacts(const std::string& sUrl, const std::string& sDownloaderError)
{
    TServiceFailureFacts facts;
    facts.sServer = ServerOfAddress(sUrl);
    // Only a text that starts with "HTTP " counts as a status. "HTTP 503" gives 503, while "HTTP
    // abc" gives 0 and falls through to the checks below.
    if (sDownloaderError.rfind("HTTP ", 0) == 0) {
        facts.dHttpStatus = std::atoi(sDownloaderError.c_str() + 5);
        if (facts.dHttpStatus > 0) return facts;
    }
    facts.bNoConnection = ContainsNoCase(sDownloaderError, "resolve") || ContainsNoCase(sDownloaderError, "connect") ||
                          ContainsNoCase(sDownloaderError, "network is unreachable");
    facts.sError = sDownloaderError;
    return facts;
}

std::string DescribeServiceFailure(const TServiceFailureFacts& facts)
{
    // Checked first, so a no-connection fact takes precedence over a status.
    if (facts.bNoConnection) return FormatMessageText(MessageText(kMsgNoConnection), facts.sServer);
    if (facts.dHttpStatus > 0) {
        return FormatMessageInt(FormatMessageText(MessageText(kMsgHttpStatus), facts.sServer), facts.dHttpStatus);
    }
    return FormatMessageText(FormatMessageText(MessageText(kMsgOtherFailure), facts.sServer), facts.sError);
}

std::string FailureMessage(int dMsgId, const std::string& sReason) { return FormatMessageText(MessageText(dMsgId), sReason); }

} // namespace varnolt
