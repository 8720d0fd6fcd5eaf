// The local service as tests meet it: a child process on an ephemeral loopback port, spoken
// to over real HTTP by the program's own downloader.

#include "localservice/TLocalServiceProcess.h"
#include "net/TCurlDownloader.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

namespace varnolt {
namespace {

namespace fs = std::filesystem;

// Path of the tile most requests use; SetUp reads the matching .hgt file from the test data so
// archive contents can be compared with it.
const std::string kTilePath = "/srtm/version2_1/SRTM3/North_America/N44W072.hgt.zip";

using testing::Env;
using testing::ReadAll;

// Names and contents of the entries of a zip held in memory.
std::vector<std::pair<std::string, std::string>> Entries(const std::string& sZip)
{
    // Returns an empty list when the bytes are not a consistent zip, so an error page or cut-off
    // body fails the size checks rather than crashing.
    std::vector<std::pair<std::string, std::string>> entries;
    zip_error_t error;
    zip_error_init(&error);
    // A freep of 0 makes the source borrow sZip's bytes, which outlive the archive inside this
    // call.
    zip_source_t* source = zip_source_buffer_create(sZip.data(), sZip.size(), 0, &error);
    zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (archive == nullptr) {
        // After a failed open the source is still owned here; after a successful one, zip_close
        // releases it.
        if (source != nullptr) zip_source_free(source);
        zip_error_fini(&error);
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        std::string sData(static_cast<std::size_t>(st.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        const zip_int64_t n = zip_fread(file, sData.data(), sData.size());
        zip_fclose(file);
        // A failed read stores an empty entry rather than st.size zero bytes.
        sData.resize(n < 0 ? 0 : static_cast<std::size_t>(n));
        entries.emplace_back(st.name, sData);
    }
    zip_close(archive);
    zip_error_fini(&error);
    return entries;
}

class TLocalServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts its own service process, so faults and request counts never carry from
        // one test to the next.
        service = std::make_unique<TLocalServiceProcess>(std::vector<std::string>{"--data", Env("VARNOLT_TEST_DATA")});
        ASSERT_TRUE(service->IsRunning()) << service->Error();
        tile = ReadAll(fs::path(Env("VARNOLT_TEST_DATA")) / "srtm" / "N44W072.hgt");
        // Confirms the reference copy was found with its expected size before any comparison
        // relies on it.
        ASSERT_EQ(tile.size(), 2884802U);
    }
    std::string Url(const std::string& sPath) const { return service->BaseUrl() + sPath; }
    bool Get(const std::string& sPath, std::string& sBody) { return client.GetText(Url(sPath), sBody); }

    std::unique_ptr<TLocalServiceProcess> service;
    TCurlDownloader client;
    std::string tile;
};

TEST_F(TLocalServiceTest, ServesTheTileAsTheArchiveDoesOnAnEphemeralLoopbackPort)
{
    // rfind at position 0 tests the prefix, so the service must be on loopback; the next check
    // rules out port 0 being reported instead of the port chosen.
    EXPECT_EQ(service->BaseUrl().rfind("http://127.0.0.1:", 0), 0U);
    EXPECT_NE(service->BaseUrl(), "http://127.0.0.1:0");
    std::string sZip;
    ASSERT_TRUE(Get(kTilePath, sZip)) << client.LastError();
    const auto entries = Entries(sZip);
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].first, "N44W072.hgt");
    // EXPECT_TRUE with == keeps a mismatch from printing both multi-megabyte strings.
    EXPECT_TRUE(entries[0].second == tile);
    // Any of the six folders; lower-case hemisphere letters and the dotless form find the tile.
    ASSERT_TRUE(Get("/srtm/version2_1/SRTM3/Eurasia/n44w072.hgt.zip", sZip));
    // The entry name follows the spelling that was requested.
    EXPECT_EQ(Entries(sZip).at(0).first, "n44w072.hgt");
    ASSERT_TRUE(Get("/srtm/version2_1/SRTM3/North_America/N44W072hgt.zip", sZip));
    EXPECT_EQ(Entries(sZip).at(0).first, "N44W072hgt");
}

TEST_F(TLocalServiceTest, AnswersNotFoundForEverythingElse)
{
    std::string sBody;
    for (const char* sPath :
         {"/srtm/version2_1/SRTM3/North_America/N45W072.hgt.zip", "/srtm/version2_1/SRTM3/Atlantis/N44W072.hgt.zip",
          "/srtm/version2_1/SRTM3/North_America/../N44W072.hgt.zip", "/srtm/version2_1/SRTM3/North_America/N44W072.hgt", "/srtm/",
          "/", "/control/nothing"}) {
        EXPECT_FALSE(Get(sPath, sBody)) << sPath;
    }
}

TEST_F(TLocalServiceTest, FaultsApplyToMatchingPathsAsOftenAsAsked)
{
    std::string sBody;
    // The query decodes to fail=503@North_America*2: a 503 for paths matching North_America, two
    // times.
    ASSERT_TRUE(Get("/control/fault?spec=fail%3D503@North_America*2", sBody));
    EXPECT_FALSE(Get("/control/fault?spec=%3D5", sBody)); // malformed: refused
    EXPECT_FALSE(Get(kTilePath, sBody));
    EXPECT_TRUE(Get("/srtm/version2_1/SRTM3/Eurasia/N44W072hgt.zip", sBody)); // other path untouched
    EXPECT_FALSE(Get(kTilePath, sBody));
    EXPECT_TRUE(Get(kTilePath, sBody)); // used up
    ASSERT_TRUE(Get("/control/requests?path=N44W072", sBody));
    // The four tile requests above, the failed ones included, each match N44W072.
    EXPECT_EQ(sBody, "4\n");
    ASSERT_TRUE(Get("/control/requests?path=", sBody));
    EXPECT_EQ(sBody, "4\n"); // control requests are not counted

    ASSERT_TRUE(Get("/control/fault?spec=shorttile%3D1000", sBody));
    ASSERT_TRUE(Get(kTilePath, sBody));
    EXPECT_EQ(Entries(sBody).at(0).second, tile.substr(0, 1000));
    ASSERT_TRUE(Get("/control/reset", sBody));
    ASSERT_TRUE(Get(kTilePath, sBody));
    EXPECT_TRUE(Entries(sBody).at(0).second == tile);
    ASSERT_TRUE(Get("/control/requests?path=", sBody));
    // Reset also cleared the count, leaving only the tile request made since.
    EXPECT_EQ(sBody, "1\n");

    ASSERT_TRUE(Get("/control/fault?spec=noentry*1", sBody));
    ASSERT_TRUE(Get(kTilePath, sBody));
    // With the noentry fault, the archive holds readme.txt instead of the tile.
    EXPECT_EQ(Entries(sBody).at(0).first, "readme.txt");
}

TEST_F(TLocalServiceTest, StopsCleanlyEvenWithAStalledResponseOpen)
{
    std::string sBody;
    ASSERT_TRUE(Get("/control/fault?spec=stall", sBody));
    const fs::path target = fs::path(Env("VARNOLT_TEST_SCRATCH")) / "stalled.zip";
    auto stalled = std::async(std::launch::async, [&] {
        TCurlDownloader downloader; // the default 30 s stall time-out: only the stop ends it early
        TNullProgress progress;
        return downloader.DownloadToFile(Url(kTilePath), target.string(), progress);
    });
    // The pause lets the download connect and stall before the stop is sent.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(service->Stop()); // exit status 0
    EXPECT_EQ(stalled.get(), TDownloadResult::Failed);
    // Ten seconds is well below the 30 s stall time-out, so only the stop can have ended the
    // download.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(fs::exists(target));
}

// A stop request right after the address was printed, before the listener runs, still ends the
// service by itself (not by the launcher's kill after its wait).
TEST(TLocalServiceProcess, StopsCleanlyRightAfterStarting)
{
    // Repeated because the stop may arrive at a different moment of startup each time.
    for (int i = 0; i < 5; ++i) {
        TLocalServiceProcess service;
        ASSERT_TRUE(service.IsRunning()) << service.Error();
        EXPECT_TRUE(service.Stop());
    }
}

TEST(TLocalServiceProcess, ReportsAServiceThatCannotStart)
{
    TLocalServiceProcess badArgument({"--no-such-option"});
    EXPECT_FALSE(badArgument.IsRunning());
    EXPECT_FALSE(badArgument.Error().empty());
    TLocalServiceProcess badFault({"--fault", "*x"});
    EXPECT_FALSE(badFault.IsRunning());
    // Binding beyond loopback is refused at startup.
    TLocalServiceProcess beyondLoopback({"--host", "0.0.0.0"});
    EXPECT_FALSE(beyondLoopback.IsRunning());
}

TEST(TLocalServiceProcess, TakesFaultsFromItsCommandLine)
{
    TLocalServiceProcess service({"--data", Env("VARNOLT_TEST_DATA"), "--fault", "fail%3D404@N44W072*1"});
    ASSERT_TRUE(service.IsRunning());
    TCurlDownloader client;
    std::string sBody;
    EXPECT_TRUE(client.GetText(service.BaseUrl() + kTilePath, sBody)); // the %3D spelling is no fault
    TLocalServiceProcess withFault({"--data", Env("VARNOLT_TEST_DATA"), "--fault", "fail=404@N44W072*1"});
    ASSERT_TRUE(withFault.IsRunning());
    EXPECT_FALSE(client.GetText(withFault.BaseUrl() + kTilePath, sBody));
    // The fault was given *1, so the second request succeeds.
    EXPECT_TRUE(client.GetText(withFault.BaseUrl() + kTilePath, sBody));
}

} // namespace
} // namespace varnolt
