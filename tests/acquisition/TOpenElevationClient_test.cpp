// Elevations from the open elevation API of the local service: batches of at most 100 places,
// one request a second, a "too many requests" answer waited out for the time it names, and the
// samples along the sampler's flight path.

#include "acquisition/TOpenElevationClient.h"
#include "net/TCurlDownloader.h"
#include "tests/support/LocalServiceTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace varnolt {
namespace {

using namespace std::chrono_literals;

class OpenElevationClient : public varnolt::testing::LocalServiceTest {
protected:
    void SetUp() override
    {
        LocalServiceTest::SetUp();
        service.sBaseUrl = BaseUrl();
        // The service counts a second from its last answer of an earlier test.
        std::this_thread::sleep_for(1100ms);
    }
    // A client whose waits are recorded and then really taken.
    TOpenElevationClient Client()
    {
        TOpenElevationClient client(service, downloader);
        client.SetSleep([this](std::chrono::milliseconds d) {
            waits.push_back(d);
            std::this_thread::sleep_for(d);
        });
        return client;
    }

    TCurlDownloader downloader;
    TOpenElevationService service;
    std::vector<std::chrono::milliseconds> waits;
};

std::vector<TGeoPoint> Row(int n)
{
    std::vector<TGeoPoint> points;
    for (int i = 0; i < n; ++i) points.push_back({-71.5 + 0.001 * i, 44.25});
    return points;
}

TEST_F(OpenElevationClient, PlacesGoInBatchesOfAHundredOneASecond)
{
    TOpenElevationClient client = Client();
    std::vector<double> heights;
    ASSERT_TRUE(client.Elevations(Row(250), heights)) << client.LastError();
    ASSERT_EQ(heights.size(), 250U);
    EXPECT_EQ(client.RequestCount(), 3);
    for (double h : heights) EXPECT_TRUE(h > 100 && h < 2000) << h;
    // The first and the last of a batch are its neighbours' neighbours: batches keep their order.
    EXPECT_LT(std::abs(heights[99] - heights[100]), 50.0);
    EXPECT_LT(std::abs(heights[199] - heights[200]), 50.0);
    ASSERT_EQ(waits.size(), 2U);
    for (const auto& w : waits) EXPECT_GT(w, 800ms) << "the service's pace is kept";

    // A place the data do not cover has no height.
    ASSERT_TRUE(client.Elevations({{10.0, 10.0}}, heights)) << client.LastError();
    ASSERT_EQ(heights.size(), 1U);
    EXPECT_TRUE(std::isnan(heights[0]));
}

TEST_F(OpenElevationClient, TooManyRequestsIsWaitedOutForTheStatedDelay)
{
    service.minInterval = 0ms; // faster than the service allows
    TOpenElevationClient client = Client();
    std::vector<double> heights;
    ASSERT_TRUE(client.Elevations(Row(150), heights)) << client.LastError();
    EXPECT_EQ(heights.size(), 150U);
    EXPECT_EQ(client.RequestCount(), 3) << "two batches, the second asked twice";
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>{1000ms}) << "Retry-After: 1";

    service.dMaxRetries = 0;
    TOpenElevationClient impatient = Client();
    EXPECT_FALSE(impatient.Elevations(Row(150), heights));
    EXPECT_NE(impatient.LastError().find("HTTP 429"), std::string::npos) << impatient.LastError();
    EXPECT_TRUE(heights.empty());

    service.sDataset = "etopo";
    std::this_thread::sleep_for(1100ms);
    TOpenElevationClient unknown = Client();
    EXPECT_FALSE(unknown.Elevations(Row(1), heights));
    EXPECT_NE(unknown.LastError().find("not in config"), std::string::npos) << unknown.LastError();
    EXPECT_EQ(unknown.LastReason(), "HTTP 400");
}

TEST_F(OpenElevationClient, HostSamplesTheFlightPathEvenly)
{
    const std::vector<TGeoPoint> path = {{-71.30, 44.26}, {-71.30, 44.28}, {-71.29, 44.28}};
    const std::vector<TGeoPoint> samples = TOpenElevationHost::SamplePath(path, 5);
    ASSERT_EQ(samples.size(), 5U);
    EXPECT_DOUBLE_EQ(samples.front().fLat, 44.26);
    EXPECT_NEAR(samples.back().fLon, -71.29, 1e-12);
    EXPECT_NEAR(samples.back().fLat, 44.28, 1e-12);
    // The path is 0.02 deg of latitude then 0.01 deg of longitude (0.00716 deg of arc at
    // 44.28 N): the sample halfway along lies on the first leg.
    EXPECT_NEAR(samples[2].fLon, -71.30, 1e-9);
    EXPECT_NEAR(samples[2].fLat, 44.26 + (0.02 + 0.01 * std::cos(44.28 * M_PI / 180)) / 2, 1e-5);

    TOpenElevationClient client = Client();
    TOpenElevationHost host(client, nullptr);
    for (const TGeoPoint& p : path) host.AddFlightPathVertex(p.fLat, p.fLon);
    host.ExtractTerrainAware();
    EXPECT_EQ(host.LastError(), "");
    ASSERT_EQ(host.GetTerrainAwareCount(), TOpenElevationHost::kSamplesAlongPath);
    EXPECT_EQ(client.RequestCount(), 6) << "512 samples in batches of 100";
    EXPECT_EQ(host.TimePerPath(), client.RequestCount() * service.minInterval)
        << "the time the user is told before a survey covers the requests a path takes";
    const TPoint3D first = host.GetTerrainAwareVertex(0);
    EXPECT_DOUBLE_EQ(first.fX, -71.30);
    EXPECT_DOUBLE_EQ(first.fY, 44.26);
    EXPECT_GT(first.fZ, 100.0);
    host.FreeTerrainAware();
    EXPECT_EQ(host.GetTerrainAwareCount(), 0);
    EXPECT_EQ(host.FailedPaths(), 0);

    // A path the service refuses stores nothing, and the host remembers the first refusal
    // past later good paths.
    service.sDataset = "etopo";
    std::this_thread::sleep_for(1100ms);
    TOpenElevationClient refused = Client();
    TOpenElevationHost failing(refused, nullptr);
    for (const TGeoPoint& p : path) failing.AddFlightPathVertex(p.fLat, p.fLon);
    failing.ExtractTerrainAware();
    EXPECT_EQ(failing.GetTerrainAwareCount(), 0);
    EXPECT_EQ(failing.FailedPaths(), 1);
    EXPECT_EQ(failing.FirstFailureReason(), "HTTP 400");
}

} // namespace
} // namespace varnolt
