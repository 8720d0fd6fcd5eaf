#include "net/TCurlDownloader.h"

#include "localservice/TLocalServiceProcess.h"
#include "tests/support/ScriptedPorts.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace varnolt {
namespace {

namespace fs = std::filesystem;

const std::string kTilePath = "/srtm/version2_1/SRTM3/North_America/N44W072.hgt.zip";

using testing::Env;
using testing::ReadAll;

// One local service for the whole suite, its faults reset before each test.
class TCurlDownloaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        service = std::make_unique<TLocalServiceProcess>(
            std::vector<std::string>{"--data", Env("VARNOLT_TEST_DATA"), "--stall-limit-ms", "20000"});
    }
    static void TearDownTestSuite() { service.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(service->IsRunning()) << service->Error();
        std::string sAnswer;
        ASSERT_TRUE(control.GetText(Url("/control/reset"), sAnswer));
        scratch = fs::path(Env("VARNOLT_TEST_SCRATCH")) / "downloader";
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        target = (scratch / "N44W072.hgt.zip").string();
        // What the archive serves when nothing goes wrong.
        TNullProgress quiet;
        const std::string sReference = (scratch / "reference.zip").string();
        ASSERT_EQ(control.DownloadToFile(Url(kTilePath), sReference, quiet), TDownloadResult::Ok);
        reference = ReadAll(sReference);
        fs::remove(sReference);
    }

    static std::string Url(const std::string& sPath) { return service->BaseUrl() + sPath; }
    void Fault(const std::string& sSpec)
    {
        std::string sQuery;
        for (const char ch : sSpec) sQuery += ch == '=' ? std::string("%3D") : std::string(1, ch);
        std::string sAnswer;
        ASSERT_TRUE(control.GetText(Url("/control/fault?spec=" + sQuery), sAnswer));
    }

    static inline std::unique_ptr<TLocalServiceProcess> service;
    TCurlDownloader control;
    fs::path scratch;
    std::string target;
    std::string reference;
};

TEST_F(TCurlDownloaderTest, DownloadsTheWholeFileWhileTheBarClimbsToFull)
{
    TCurlDownloader downloader;
    testing::TScriptedProgress progress;
    progress.Start("Load", "Wait");
    ASSERT_EQ(downloader.DownloadToFile(Url(kTilePath), target, progress), TDownloadResult::Ok) << downloader.LastError();
    EXPECT_GT(reference.size(), 1000000U);
    EXPECT_EQ(ReadAll(target), reference);
    ASSERT_FALSE(progress.Values.empty());
    EXPECT_EQ(progress.Values.back(), 100);
    for (std::size_t i = 1; i < progress.Values.size(); ++i) EXPECT_LE(progress.Values[i - 1], progress.Values[i]);
    EXPECT_EQ(progress.Log, (std::vector<std::string>{"Start(Load|Wait)"})); // the text was never replaced
}

TEST_F(TCurlDownloaderTest, FollowsRedirects)
{
    TCurlDownloader downloader;
    TNullProgress progress;
    ASSERT_EQ(downloader.DownloadToFile(Url("/redirect?to=" + kTilePath), target, progress), TDownloadResult::Ok);
    EXPECT_EQ(ReadAll(target), reference);
}

// Every way a transfer can go wrong ends as Failed, leaves no file, not even the older file of
// the same name, and says why in words the user can act on.
TEST_F(TCurlDownloaderTest, FailuresLeaveNoFileBehindAndSayWhy)
{
    struct TCase {
        const char* sName;
        std::string sFault;
        std::string sPath;
        std::string sReason;
    };
    const TCase cases[] = {
        {"missing tile (404)", "", "/srtm/version2_1/SRTM3/North_America/N10W110.hgt.zip", "HTTP 404"},
        {"server error", "fail=503*1", kTilePath, "HTTP 503"},
        {"connection cut mid-body", "cut*1", kTilePath, "transfer closed"},
        {"stall mid-body", "stall*1", kTilePath, "timed out"},
        {"no answer at all", "delay=15000*1", kTilePath, "timed out"},
    };
    TDownloadOptions options;
    options.dStallTimeoutS = 1;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sName);
        if (!c.sFault.empty()) Fault(c.sFault);
        std::ofstream(target) << "an older file of the same name";
        TCurlDownloader downloader(options);
        TNullProgress progress;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(downloader.DownloadToFile(Url(c.sPath), target, progress), TDownloadResult::Failed);
        // Ended by the client's own time-out, well before the server would let go.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_NE(downloader.LastError().find(c.sReason), std::string::npos) << downloader.LastError();
        EXPECT_FALSE(fs::exists(target));
    }
}

// A server that keeps sending, but too slowly or for too long, is let go by the minimum rate
// or by the overall deadline.
TEST_F(TCurlDownloaderTest, ASlowServerIsLetGoByTheMinimumRateOrTheDeadline)
{
    struct TCase {
        const char* sName;
        std::string sFault;
        long dMinBytesPerSecond;
        long dDeadlineS;
    };
    const TCase cases[] = {
        {"a trickle below the minimum rate", "trickle=200*1", 2000, 600},
        {"steady above the minimum rate, but endless", "trickle=20000*1", 1, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sName);
        Fault(c.sFault);
        TDownloadOptions options;
        options.dStallTimeoutS = 2;
        options.dMinBytesPerSecond = c.dMinBytesPerSecond;
        options.dDeadlineS = c.dDeadlineS;
        TCurlDownloader downloader(options);
        TNullProgress progress;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(downloader.DownloadToFile(Url(kTilePath), target, progress), TDownloadResult::Failed);
        // The whole tile would take minutes at these rates.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
        EXPECT_NE(downloader.LastError().find("timed out"), std::string::npos) << downloader.LastError();
        EXPECT_FALSE(fs::exists(target));
    }
}

// The announced length alone refuses the body: the reason quotes it, whereas a body cut short
// of a length below the limit would fail as an incomplete transfer.
TEST_F(TCurlDownloaderTest, ABodyAnnouncedLargerThanTheLimitIsRefusedOnItsHeaders)
{
    Fault("announce=10000000000*2");
    TDownloadOptions options;
    options.dMaxBytes = std::int64_t{16} * 1024 * 1024;
    TCurlDownloader downloader(options);
    TNullProgress progress;
    EXPECT_EQ(downloader.DownloadToFile(Url(kTilePath), target, progress), TDownloadResult::Failed);
    EXPECT_NE(downloader.LastError().find("announces 10000000000 bytes"), std::string::npos) << downloader.LastError();
    EXPECT_NE(downloader.LastError().find("limit of 16777216 bytes"), std::string::npos) << downloader.LastError();
    EXPECT_FALSE(fs::exists(target));
    std::string sText = "stale";
    EXPECT_FALSE(downloader.GetText(Url(kTilePath), sText));
    EXPECT_TRUE(sText.empty());
    EXPECT_NE(downloader.LastError().find("announces 10000000000 bytes"), std::string::npos) << downloader.LastError();
}

// A link planted under the download's name, pointing at a file of the user's: the download
// replaces the link and the file keeps its content.
TEST_F(TCurlDownloaderTest, ALinkPlantedUnderTheNameIsNotWrittenThrough)
{
    const fs::path victim = scratch / "victim.txt";
    std::ofstream(victim) << "the user's own file";
    fs::create_symlink(victim, target);
    TCurlDownloader downloader;
    TNullProgress progress;
    ASSERT_EQ(downloader.DownloadToFile(Url(kTilePath), target, progress), TDownloadResult::Ok) << downloader.LastError();
    EXPECT_EQ(ReadAll(victim), "the user's own file");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadAll(target), reference);
}

TEST_F(TCurlDownloaderTest, RefusesABodyLargerThanTheLimit)
{
    TDownloadOptions options;
    options.dMaxBytes = 100000;
    TCurlDownloader downloader(options);
    TNullProgress progress;
    EXPECT_EQ(downloader.DownloadToFile(Url(kTilePath), target, progress), TDownloadResult::Failed);
    EXPECT_FALSE(fs::exists(target));
    std::string sText;
    EXPECT_FALSE(downloader.GetText(Url(kTilePath), sText));
    EXPECT_TRUE(sText.empty());
}

TEST_F(TCurlDownloaderTest, AnAbortFromTheProgressSinkStopsTheTransfer)
{
    Fault("stall*1"); // the transfer would otherwise hang after half the file
    TCurlDownloader downloader;
    testing::TScriptedProgress progress(/*dAbortAtCall=*/3);
    EXPECT_EQ(downloader.DownloadToFile(Url(kTilePath), target, progress), TDownloadResult::Aborted);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_LT(progress.Values.back(), 100);
}

TEST_F(TCurlDownloaderTest, NoServerOnThePortIsAFailure)
{
    // A port that was just free: bind the service, stop it, and ask there.
    std::string sDeadUrl;
    {
        TLocalServiceProcess other;
        ASSERT_TRUE(other.IsRunning()) << other.Error();
        sDeadUrl = other.BaseUrl() + kTilePath;
    }
    TCurlDownloader downloader;
    TNullProgress progress;
    EXPECT_EQ(downloader.DownloadToFile(sDeadUrl, target, progress), TDownloadResult::Failed);
    EXPECT_NE(downloader.LastError().find("Connection refused"), std::string::npos) << downloader.LastError();
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(TCurlDownloaderTest, GetTextAnswersTheBodyOrFalse)
{
    TCurlDownloader downloader;
    std::string sText = "stale";
    ASSERT_TRUE(downloader.GetText(Url("/control/requests?path=N44W072"), sText));
    EXPECT_EQ(sText, "1\n"); // the reference download of SetUp
    sText = "stale";
    EXPECT_FALSE(downloader.GetText(Url("/nothing/here"), sText));
    EXPECT_TRUE(sText.empty());
    EXPECT_FALSE(downloader.GetText("ftp://127.0.0.1/file", sText)); // only HTTP and HTTPS
}

TEST_F(TCurlDownloaderTest, AFileThatCannotBeCreatedIsAFailure)
{
    TCurlDownloader downloader;
    TNullProgress progress;
    EXPECT_EQ(downloader.DownloadToFile(Url(kTilePath), (scratch / "no-such-folder" / "x.zip").string(), progress),
              TDownloadResult::Failed);
    std::string sCount;
    ASSERT_TRUE(downloader.GetText(Url("/control/requests?path=N44W072"), sCount));
    EXPECT_EQ(sCount, "1\n"); // nothing was requested for it
}

} // namespace
} // namespace varnolt
