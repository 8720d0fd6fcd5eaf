#include "net/TCurlDownloader.h"

#include "net/ProgressBindStatusCallback.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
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
    std::FILE* file = nullptr;
    std::string* text = nullptr;
    std::int64_t dReceived = 0;
    std::int64_t dMaxBytes = 0;
    bool bTooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<TBodySink*>(user);
    const size_t n = size * count;
    sink->dReceived += static_cast<std::int64_t>(n);
    if (sink->dReceived > sink->dMaxBytes) {
        sink->bTooLarge = true;
        return 0;  // makes libcurl fail the transfer with a write error
    }
    if (sink->file != nullptr) return std::fwrite(data, 1, n, sink->file);
    sink->text->append(data, n);
    return n;
}

int ReportProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t)
{
    auto* callback = static_cast<ProgressBindStatusCallback*>(user);
    const auto total = static_cast<std::uint64_t>(dlTotal < 0 ? 0 : dlTotal);
    const auto now = static_cast<std::uint64_t>(dlNow < 0 ? 0 : dlNow);
    return callback->OnProgress(now, total) ? 1 : 0;
}

TCurlHandle MakeTransfer(const std::string& sUrl, const TDownloadOptions& options, const std::string& sNoProxy,
                         TBodySink& body, char* errorBuffer)
{
    InitCurlOnce();
    TCurlHandle curl(curl_easy_init());
    if (!curl) return curl;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, sUrl.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, options.dMaxRedirects);
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options.dConnectTimeoutMs);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options.dStallTimeoutS);
    curl_easy_setopt(h, CURLOPT_NOPROXY, sNoProxy.c_str());
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Varnolt");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    return curl;
}

std::string DescribeFailure(CURLcode code, const TBodySink& body, const char* errorBuffer)
{
    if (body.bTooLarge) return "the response is larger than the download limit";
    if (errorBuffer[0] != '\0') return errorBuffer;
    return curl_easy_strerror(code);
}

void RemoveQuietly(const std::string& sPath)
{
    std::error_code ec;
    std::filesystem::remove(sPath, ec);
}

} // namespace

TCurlDownloader::TCurlDownloader(const TDownloadOptions& options) : FOptions(options) {}

TDownloadResult TCurlDownloader::DownloadToFile(const std::string& sUrl, const std::string& sPath,
                                                IProgressSink& progress)
{
    FLastError.clear();
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(sPath.c_str(), "wb"));
    if (!file) {
        FLastError = "cannot create " + sPath;
        return TDownloadResult::Failed;
    }

    TBodySink body;
    body.file = file.get();
    body.dMaxBytes = FOptions.dMaxBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::string sNoProxy = NoProxyList();
    TCurlHandle curl = MakeTransfer(sUrl, FOptions, sNoProxy, body, errorBuffer);
    CURLcode code = CURLE_FAILED_INIT;
    if (curl) {
        ProgressBindStatusCallback callback(progress);
        curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, ReportProgress);
        curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, &callback);
        code = curl_easy_perform(curl.get());
    }
    const bool bClosed = std::fclose(file.release()) == 0;

    if (code == CURLE_OK && bClosed) return TDownloadResult::Ok;
    FLastError = code == CURLE_OK ? "cannot write " + sPath : DescribeFailure(code, body, errorBuffer);
    RemoveQuietly(sPath);
    return code == CURLE_ABORTED_BY_CALLBACK ? TDownloadResult::Aborted : TDownloadResult::Failed;
}

bool TCurlDownloader::GetText(const std::string& sUrl, std::string& sOut)
{
    FLastError.clear();
    sOut.clear();
    std::string sBody;
    TBodySink body;
    body.text = &sBody;
    body.dMaxBytes = FOptions.dMaxBytes;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::string sNoProxy = NoProxyList();
    TCurlHandle curl = MakeTransfer(sUrl, FOptions, sNoProxy, body, errorBuffer);
    if (!curl) {
        FLastError = "cannot start a transfer";
        return false;
    }
    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK) {
        FLastError = DescribeFailure(code, body, errorBuffer);
        return false;
    }
    sOut = std::move(sBody);
    return true;
}

} // namespace varnolt
