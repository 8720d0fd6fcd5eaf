/*
 * Downloads over HTTP and HTTPS with libcurl, either into a fresh file with progress reports or
 * into a string. Each call builds its own easy handle through MakeTransfer, which sets the limits
 * from TDownloadOptions. That handle routes headers to ReadHeader and body bytes to WriteBody,
 * both writing a per-call TBodySink kept on the caller's stack. After curl_easy_perform,
 * DescribeFailure turns the outcome and the sink's flags into the text kept in FLastError. The
 * only state shared between calls is the one-time global libcurl setup.
 */
#include "net/TCurlDownloader.h"

#include "core/PrivateFiles.h"
#include "net/ProgressBindStatusCallback.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

namespace varnolt {
namespace {

void InitCurlOnce()
{
    // curl_global_init must run once before any transfer; it is never undone, since other
    // parts of the process may hold transfers until exit.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TCurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
using TCurlHandle = std::unique_ptr<CURL, TCurlDeleter>;

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Loopback addresses go straight to the machine, whatever proxy the environment names; the
// environment's own exceptions are kept.
std::string NoProxyList()
{
    std::string sList = "127.0.0.1,localhost,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            sList += ',';
            sList += value;
            break;
        }
    }
    return sList;
}

// Where the body of one transfer goes: a file or a string, with the size limit applied.
struct TBodySink {
    // Each caller sets exactly one of file and text; WriteBody writes to file when it is set, else
    // to text.
    std::FILE* file = nullptr;
    std::string* text = nullptr;
    // Counts every body byte of the transfer and is compared with dMaxBytes before each chunk is
    // stored.
    std::int64_t dReceived = 0;
    std::int64_t dMaxBytes = 0;
    std::int64_t dAnnounced = -1; // Content-Length of the last response, -1 when none
    int dRetryAfterS = -1;        // Retry-After (seconds) of the last response, -1 when none
    bool bTooLarge = false;
};

// Notes the length each response announces (a redirect's response comes first, then the next).
size_t ReadHeader(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<TBodySink*>(user);
    const size_t n = size * count;
    const std::string_view line(data, n);
    constexpr std::string_view kLength = "content-length:";
    // A status line starts a new response, as after a redirect, so the values noted for the
    // previous response are dropped.
    if (line.compare(0, 5, "HTTP/") == 0) {
        sink->dAnnounced = -1;
        sink->dRetryAfterS = -1;
    }
    constexpr std::string_view kRetry = "retry-after:";
    // The pattern is lowercase and each header byte is lowered before comparing, so "Retry-After:"
    // and "RETRY-AFTER:" both match.
    if (line.size() > kRetry.size() && std::equal(kRetry.begin(), kRetry.end(), line.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        })) {
        std::string_view value = line.substr(kRetry.size());
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        // from_chars stops at the first non-digit, so the trailing CR LF does not spoil the
        // number. A negative value is left as absent.
        int dSeconds = -1;
        // Only the number of seconds is read; a date there counts as absent.
        if (std::from_chars(value.data(), value.data() + value.size(), dSeconds).ec == std::errc() && dSeconds >= 0) {
            sink->dRetryAfterS = dSeconds;
        }
    }
    if (line.size() > kLength.size() && std::equal(kLength.begin(), kLength.end(), line.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        })) {
        std::string_view value = line.substr(kLength.size());
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        std::int64_t dLength = -1;
        // "Content-Length: 2048\r\n" gives 2048, while an unparsable value leaves -1 in place.
        if (std::from_chars(value.data(), value.data() + value.size(), dLength).ec == std::errc()) {
            sink->dAnnounced = dLength;
        }
    }
    // Returning the full length tells libcurl the header was consumed; any other count would abort
    // the transfer.
    return n;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<TBodySink*>(user);
    const size_t n = size * count;
    sink->dReceived += static_cast<std::int64_t>(n);
    // The check comes before storing, so no more than dMaxBytes are ever kept. With a 100-byte
    // limit, chunks of 60 and 60 store the first and fail on the second.
    if (sink->dReceived > sink->dMaxBytes) {
        sink->bTooLarge = true;
        return 0; // makes libcurl fail the transfer with a write error
    }
    // A short fwrite count on a disk error also makes libcurl fail the transfer.
    if (sink->file != nullptr) return std::fwrite(data, 1, n, sink->file);
    sink->text->append(data, n);
    return n;
}

int ReportProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t)
{
    auto* callback = static_cast<ProgressBindStatusCallback*>(user);
    // libcurl reports 0 while the size is unknown. Negatives are clamped to 0 before the unsigned
    // cast.
    const auto total = static_cast<std::uint64_t>(dlTotal < 0 ? 0 : dlTotal);
    const auto now = static_cast<std::uint64_t>(dlNow < 0 ? 0 : dlNow);
    // A non-zero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which DownloadToFile
    // reports as Aborted.
    return callback->OnProgress(now, total) ? 1 : 0;
}

TCurlHandle MakeTransfer(const std::string& sUrl, const TDownloadOptions& options, const std::string& sNoProxy, TBodySink& body,
                         char* errorBuffer)
{
    // An init failure returns an empty handle, which callers must check. libcurl keeps the
    // addresses of body and errorBuffer, so both must outlive the transfer.
    InitCurlOnce();
    TCurlHandle curl(curl_easy_init());
    if (!curl) return curl;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, sUrl.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    // NOSIGNAL stops libcurl from using signals for its timeouts, which matters when transfers run
    // outside the main thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, options.dMaxRedirects);
    // A status of 400 or more ends the transfer with CURLE_HTTP_RETURNED_ERROR; Fetch turns this
    // off for GetReply.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.dConnectTimeoutMs);
    // A rate below the minimum, sustained for the whole stall time, aborts the transfer as a
    // timeout.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, options.dMinBytesPerSecond);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options.dStallTimeoutS);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, options.dDeadlineS);
    // A body announced larger than the limit is refused on its headers, before any of it is
    // written; one that turns out larger than announced is stopped by WriteBody.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.dMaxBytes));
    curl_easy_setopt(h, CURLOPT_NOPROXY, sNoProxy.c_str());
    curl_easy_setopt(h, CURLOPT_USERAGENT, TCurlDownloader::UserAgent());
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &body);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    return curl;
}

// The reason a transfer failed, as the user is told it.
std::string DescribeFailure(CURL* h, CURLcode code, const TBodySink& body, const char* errorBuffer, std::int64_t dMaxBytes)
{
    const std::string sLimit = std::to_string(dMaxBytes) + " bytes";
    // The size flags are checked first, because a body stopped by WriteBody reaches here only as
    // libcurl's generic write error.
    if (body.bTooLarge) return "the response is larger than the download limit of " + sLimit;
    if (code == CURLE_FILESIZE_EXCEEDED) {
        const std::string sAnnounced = body.dAnnounced >= 0 ? std::to_string(body.dAnnounced) + " bytes" : "a response";
        return "the server announces " + sAnnounced + ", more than the download limit of " + sLimit;
    }
    long dStatus = 0;
    // Only error statuses are named by number. Otherwise libcurl's detailed buffer text is
    // preferred over its generic text for the code.
    if (h != nullptr && code == CURLE_HTTP_RETURNED_ERROR && curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &dStatus) == CURLE_OK &&
        dStatus >= 400) {
        return "HTTP " + std::to_string(dStatus);
    }
    std::string sWhy = errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
    long dOsErrno = 0;
    if (h != nullptr && curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &dOsErrno) == CURLE_OK && dOsErrno != 0) {
        sWhy += std::string(" (") + std::strerror(static_cast<int>(dOsErrno)) + ")";
    }
    if (code == CURLE_OPERATION_TIMEDOUT) sWhy = "timed out: " + sWhy;
    return sWhy;
}

void RemoveQuietly(const std::string& sPath)
{
    std::error_code ec;
    std::filesystem::remove(sPath, ec);
}

} // namespace

TCurlDownloader::TCurlDownloader(const TDownloadOptions& options) : FOptions(options) {}

const char* TCurlDownloader::UserAgent() { return "Varnolt/" VARNOLT_VERSION " (desktop terrain survey program)"; }

TDownloadResult TCurlDownloader::DownloadToFile(const std::string& sUrl, const std::string& sPath, IProgressSink& progress)
{
    FLastError.clear();
    std::unique_ptr<std::FILE, TFileCloser> file(CreateFreshFile(sPath, FLastError));
    // No transfer is started when the file cannot be created.
    if (!file) return TDownloadResult::Failed;

    TBodySink body;
    body.file = file.get();
    body.dMaxBytes = FOptions.dMaxBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::string sNoProxy = NoProxyList();
    TCurlHandle curl = MakeTransfer(sUrl, FOptions, sNoProxy, body, errorBuffer);
    CURLcode code = CURLE_FAILED_INIT;
    if (curl) {
        // The callback is declared in this block and is used only during curl_easy_perform below.
        // NOPROGRESS 0 is needed because progress calls are off by default.
        ProgressBindStatusCallback callback(progress);
        curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, ReportProgress);
        curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &callback);
        code = curl_easy_perform(curl.get());
    }
    // The file is closed before the result is judged, so an error on the final flush also counts.
    // release() keeps the unique_ptr from closing it a second time.
    const bool bClosed = std::fclose(file.release()) == 0;

    if (code == CURLE_OK && bClosed) return TDownloadResult::Ok;
    FLastError =
        code == CURLE_OK ? "cannot write " + sPath : DescribeFailure(curl.get(), code, body, errorBuffer, FOptions.dMaxBytes);
    // A failed or aborted download leaves no partial file behind.
    RemoveQuietly(sPath);
    return code == CURLE_ABORTED_BY_CALLBACK ? TDownloadResult::Aborted : TDownloadResult::Failed;
}

bool TCurlDownloader::GetText(const std::string& sUrl, std::string& sOut)
{
    THttpReply reply;
    const bool bOk = Fetch(sUrl, reply, true);
    // On failure the output is emptied, so callers never see a partial body.
    sOut = bOk ? std::move(reply.sBody) : std::string();
    return bOk;
}

bool TCurlDownloader::GetReply(const std::string& sUrl, THttpReply& reply)
{
    if (!Fetch(sUrl, reply, false)) return false;
    // An error status is still a successful fetch here; only FLastError records it for the caller.
    if (reply.dStatus >= 400) FLastError = "HTTP " + std::to_string(reply.dStatus);
    return true;
}

bool TCurlDownloader::Fetch(const std::string& sUrl, THttpReply& reply, bool bFailOnError)
{
    FLastError.clear();
    // The reply is reset first so no field from an earlier call survives a failure.
    reply = THttpReply{};
    TBodySink body;
    body.text = &reply.sBody;
    body.dMaxBytes = FOptions.dMaxBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::string sNoProxy = NoProxyList();
    TCurlHandle curl = MakeTransfer(sUrl, FOptions, sNoProxy, body, errorBuffer);
    if (!curl) {
        FLastError = "cannot start a transfer";
        return false;
    }
    if (!bFailOnError) curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 0L); // an error answer is an answer
    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK) {
        FLastError = DescribeFailure(curl.get(), code, body, errorBuffer, FOptions.dMaxBytes);
        // A failed transfer may already have stored part of a body, which is dropped.
        reply.sBody.clear();
        return false;
    }
    long dStatus = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &dStatus);
    reply.dStatus = static_cast<int>(dStatus);
    // Retry-After is the last response's value, after any redirects, or -1.
    reply.dRetryAfterS = body.dRetryAfterS;
    return true;
}

} // namespace varnolt
