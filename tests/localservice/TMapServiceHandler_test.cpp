// The local service's map endpoints, asked over real HTTP as the map page's host forwards
// the page's requests.

#include "localservice/TLocalServiceProcess.h"
#include "net/TCurlDownloader.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::Env;
using testing::ReadAll;

// Reads four bytes at the given offset as a big-endian unsigned 32-bit value, the byte order PNG
// uses for chunk lengths and image sizes. Each byte goes through unsigned char first so a byte of
// 0x80 or more is not sign-extended into the upper bits.
std::uint32_t U32(const std::string& s, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// The RGB pixels of a 256 x 256 PNG as the tiles are written (8-bit RGB, filter 0, one IDAT);
// empty when the file is not such a PNG.
std::vector<unsigned char> TilePixels(const std::string& png)
{
    // 33 is the 8-byte signature plus the whole IHDR chunk (4 bytes length, 4 type, 13 data, 4
    // CRC), so the next chunk always starts there.
    if (png.size() < 33 || png.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) != 0) return {};
    // IHDR data begins at offset 16: width at 16, height at 20, bit depth at 24 and colour type at
    // 25, where 2 means RGB without alpha; anything other than 256 x 256 8-bit RGB is refused.
    if (png.compare(12, 4, "IHDR") != 0 || U32(png, 16) != 256 || U32(png, 20) != 256 || png[24] != 8 || png[25] != 2) return {};
    std::size_t at = 33;
    std::string packed;
    // Walks the file chunk by chunk. Each chunk is length, type, data and CRC, hence the step of
    // 12 plus the length; IDAT payloads are joined in order and all other chunks are skipped.
    while (at + 8 <= png.size()) {
        const std::uint32_t len = U32(png, at);
        if (png.compare(at + 4, 4, "IDAT") == 0) packed += png.substr(at + 8, len);
        at += 12 + len;
    }
    // Each row inflates to one filter byte plus 256 * 3 colour bytes, 769 bytes, so 256 rows make
    // 196864 bytes; a stream that inflates to any other size is refused.
    std::vector<unsigned char> raw(256 * (256 * 3 + 1));
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size())) != Z_OK ||
        size != raw.size()) {
        return {};
    }
    std::vector<unsigned char> rgb;
    for (int row = 0; row < 256; ++row) {
        // Only filter type 0 (none) is handled, so a row with any other filter byte empties the
        // whole result instead of giving wrong pixels.
        if (raw[row * (256 * 3 + 1)] != 0) return {};
        rgb.insert(rgb.end(), raw.begin() + row * (256 * 3 + 1) + 1, raw.begin() + (row + 1) * (256 * 3 + 1));
    }
    return rgb;
}

// Each test starts its own service process on the data directory named by VARNOLT_TEST_DATA. The
// ASSERT in SetUp ends a test whose process did not start and shows the process's error.
class TMapServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service = std::make_unique<TLocalServiceProcess>(std::vector<std::string>{"--data", Env("VARNOLT_TEST_DATA")});
        ASSERT_TRUE(service->IsRunning()) << service->Error();
    }
    // Requests go to the running process's base URL; a refused request shows up as a false return,
    // and otherwise the body is left in sBody.
    bool Get(const std::string& sPath, std::string& sBody) { return client.GetText(service->BaseUrl() + sPath, sBody); }

    std::unique_ptr<TLocalServiceProcess> service;
    TCurlDownloader client;
};

TEST_F(TMapServicesTest, TilesAreDrawnFromTheElevationTileAndBlankElsewhere)
{
    // Zoom 12 tile 1236/1485 holds Mount Washington; 0/0 lies far away.
    std::vector<std::vector<unsigned char>> inside;
    for (const char* type : {"terrain", "satellite", "roadmap"}) {
        std::string png;
        ASSERT_TRUE(Get(std::string("/tiles/") + type + "/12/1236/1485.png", png)) << type;
        inside.push_back(TilePixels(png));
        ASSERT_EQ(inside.back().size(), 256U * 256 * 3) << type;
        std::size_t distinct = 0;
        // Counts the pixels whose first byte differs from the first pixel's first byte. More than
        // 1000 of the 65535 other pixels means the tile shows relief rather than one flat colour.
        for (std::size_t i = 3; i < inside.back().size(); i += 3) distinct += inside.back()[i] != inside.back()[0] ? 1 : 0;
        EXPECT_GT(distinct, 1000U) << type << " shows the relief";
        std::string blank;
        ASSERT_TRUE(Get(std::string("/tiles/") + type + "/12/0/0.png", blank));
        const std::vector<unsigned char> b = TilePixels(blank);
        ASSERT_EQ(b.size(), 256U * 256 * 3);
        // Only the first and the last pixel are compared, which is enough to tell a flat fill from
        // a drawn tile.
        EXPECT_EQ(std::vector<unsigned char>(b.begin(), b.begin() + 3), std::vector<unsigned char>(b.end() - 3, b.end()))
            << type << " blank tile is uniform";
    }
    // The three styles must draw the same area differently from each other.
    EXPECT_NE(inside[0], inside[1]);
    EXPECT_NE(inside[1], inside[2]);
    EXPECT_NE(inside[0], inside[2]);
    std::string sBody;
    // "hybrid" is not a served style, so the request is refused outright.
    EXPECT_FALSE(Get("/tiles/hybrid/12/1236/1485.png", sBody));
    // At zoom 2 the grid is 2^2 = 4 tiles on a side, indices 0 to 3, so tile 9/9 does not exist.
    EXPECT_FALSE(Get("/tiles/terrain/2/9/9.png", sBody)) << "outside the zoom level's grid";
}

TEST_F(TMapServicesTest, GeocodingKnowsAFewPlaces)
{
    std::string sBody;
    // %20 is a space. The place is still found despite the leading blank and the upper case.
    ASSERT_TRUE(Get("/maps/api/geocode/json?address=%20mount%20WASHINGTON&key=k", sBody));
    EXPECT_NE(sBody.find("\"status\":\"OK\""), std::string::npos);
    EXPECT_NE(sBody.find("\"lat\":44.270489,\"lng\":-71.303246"), std::string::npos) << sBody;
    ASSERT_TRUE(Get("/maps/api/geocode/json?address=Atlantis&key=k", sBody));
    // An unknown place gets exactly this body: an empty results array and ZERO_RESULTS.
    EXPECT_EQ(sBody, "{\"results\":[],\"status\":\"ZERO_RESULTS\"}");
    // Without a key parameter the request still succeeds, and the refusal is carried in the body.
    ASSERT_TRUE(Get("/maps/api/geocode/json?address=Gorham", sBody));
    EXPECT_NE(sBody.find("REQUEST_DENIED"), std::string::npos) << "no key";
}

TEST_F(TMapServicesTest, ElevationsAreReadFromTheTile)
{
    // An .hgt tile holds 1201 x 1201 big-endian 16-bit samples, so 1201 * 1201 * 2 = 2884802
    // bytes.
    const std::string tile = ReadAll(fs::path(Env("VARNOLT_TEST_DATA")) / "srtm" / "N44W072.hgt");
    ASSERT_EQ(tile.size(), 2884802U);
    auto sample = [&](int row, int col) {
        // Rows run from the north edge: row = (45 - lat) * 1200 and column = (lon + 72) * 1200. So
        // 44.27, -71.3 gives row 876 and column 840, and 44.5, -71.5 gives row 600 and column 600.
        const std::size_t at = (static_cast<std::size_t>(row) * 1201 + col) * 2;
        // The two bytes are joined as unsigned and then reinterpreted as signed, so negative
        // samples keep their sign.
        return static_cast<std::int16_t>(
            static_cast<std::uint16_t>(static_cast<unsigned char>(tile[at]) << 8 | static_cast<unsigned char>(tile[at + 1])));
    };
    // Two grid nodes and one place outside the tile, which has no result.
    std::string sBody;
    // %2C encodes ',' and %7C encodes '|', so this asks for three places. 39.5, 9 lies outside the
    // 44N 72W tile and is left out, and the remaining results keep the order in which they were
    // asked.
    ASSERT_TRUE(Get("/maps/api/elevation/json?locations=44.27%2C-71.3%7C39.5%2C9%7C44.5%2C-71.5&key=k", sBody));
    EXPECT_EQ(sBody, "{\"results\":[{\"elevation\":" + std::to_string(sample(876, 840)) +
                         ",\"location\":{\"lat\":44.27,\"lng\":-71.3},\"resolution\":90},{\"elevation\":" +
                         std::to_string(sample(600, 600)) +
                         ",\"location\":{\"lat\":44.5,\"lng\":-71.5},\"resolution\":90}],\"status\":\"OK\"}");

    // Along a path: the first and last samples at its ends, the middle one half way.
    ASSERT_TRUE(Get("/maps/api/elevation/json?path=44.2%2C-71.4%7C44.3%2C-71.4&samples=3&key=k", sBody));
    EXPECT_NE(sBody.find("\"location\":{\"lat\":44.2,\"lng\":-71.4}"), std::string::npos) << sBody;
    EXPECT_NE(sBody.find("\"location\":{\"lat\":44.25,\"lng\":-71.4}"), std::string::npos) << sBody;
    EXPECT_NE(sBody.find("\"location\":{\"lat\":44.3,\"lng\":-71.4}"), std::string::npos) << sBody;
    // Each of these must come back as INVALID_REQUEST in the body: 513 samples, a path point
    // without a longitude, latitude 91, an empty list, 1e-400 (which underflows a double), 2e-310
    // (which is subnormal) and 1e999 (which overflows).
    for (const char* bad :
         {"path=44.2%2C-71.4%7C44.3%2C-71.4&samples=513", "path=44.2%2C-71.4%7C44.3&samples=3", "locations=91%2C0",
          "locations=", "locations=1e-400%2C0", "locations=0%2C2e-310", "locations=44.2%2C1e999"}) {
        ASSERT_TRUE(Get(std::string("/maps/api/elevation/json?") + bad + "&key=k", sBody));
        EXPECT_NE(sBody.find("INVALID_REQUEST"), std::string::npos) << bad;
    }
}

TEST_F(TMapServicesTest, PositionLookupAndRefusals)
{
    std::string sBody;
    // The position service answers one semicolon-separated record, here the fixed place given for
    // the loopback address.
    ASSERT_TRUE(Get("/v3/ip-city/?key=abc", sBody));
    EXPECT_EQ(sBody, "OK;;127.0.0.1;US;United States;New Hampshire;Gorham;03581;44.270489;-71.303246;-05:00");

    // The control endpoint arms a fault by path prefix. Refusing /maps/api/ turns the next
    // elevation answer into REQUEST_DENIED inside an ordinary reply.
    ASSERT_TRUE(Get("/control/fault?spec=refuse@/maps/api/", sBody));
    ASSERT_TRUE(Get("/maps/api/elevation/json?locations=44.27%2C-71.3&key=k", sBody));
    EXPECT_NE(sBody.find("\"status\":\"REQUEST_DENIED\""), std::string::npos);
    // With "*1" the refusal covers only one tile request, so the first attempt fails and the
    // repeat succeeds.
    ASSERT_TRUE(Get("/control/fault?spec=refuse@/tiles/*1", sBody));
    EXPECT_FALSE(Get("/tiles/terrain/12/1236/1485.png", sBody));
    EXPECT_TRUE(Get("/tiles/terrain/12/1236/1485.png", sBody));
    // %3D encodes '=', so the spec reads fail=500@/v3/ and the position lookup then fails as a
    // request.
    ASSERT_TRUE(Get("/control/fault?spec=fail%3D500@/v3/", sBody));
    EXPECT_FALSE(Get("/v3/ip-city/?key=abc", sBody));
}

// The open formats need no key: the geocoder answers an array with coordinates as texts, the
// elevation API the heights of the tile in the order asked, refuses more than 100 places and
// a second request within a second (429 with Retry-After).
TEST_F(TMapServicesTest, OpenGeocoderAndElevationApiSpeakTheirFormats)
{
    std::string sBody;
    ASSERT_TRUE(Get("/search?q=%20Gorham&format=jsonv2", sBody));
    EXPECT_EQ(sBody.front(), '[');
    EXPECT_NE(sBody.find("\"lat\":\"44.387566\",\"lon\":\"-71.173141\""), std::string::npos) << sBody;
    EXPECT_NE(sBody.find("\"display_name\":\"Gorham, New Hampshire, USA\""), std::string::npos) << sBody;
    ASSERT_TRUE(Get("/search?q=Atlantis&format=jsonv2", sBody));
    EXPECT_EQ(sBody, "[]");
    // Any format other than the JSON ones is refused as a request rather than answered with an
    // empty list.
    EXPECT_FALSE(Get("/search?q=Gorham&format=html", sBody)) << "only the JSON formats";

    const std::string tile = ReadAll(fs::path(Env("VARNOLT_TEST_DATA")) / "srtm" / "N44W072.hgt");
    ASSERT_EQ(tile.size(), 2884802U);
    const auto sample = [&](int row, int col) {
        const std::size_t at = (static_cast<std::size_t>(row) * 1201 + col) * 2;
        return static_cast<std::int16_t>(
            static_cast<std::uint16_t>(static_cast<unsigned char>(tile[at]) << 8 | static_cast<unsigned char>(tile[at + 1])));
    };
    // Row 300 is 44.75 N, column 600 is 71.5 W; then a place outside the tile.
    THttpReply reply;
    // Unlike the other elevation API, this one keeps the outside place in its results with a null
    // elevation, and it takes plain commas.
    ASSERT_TRUE(client.GetReply(service->BaseUrl() + "/v1/srtm90m?locations=44.75,-71.5%7C10,10", reply));
    EXPECT_EQ(reply.dStatus, 200);
    EXPECT_EQ(reply.sBody, "{\"results\":[{\"dataset\":\"srtm90m\",\"elevation\":" + std::to_string(sample(300, 600)) +
                               ",\"location\":{\"lat\":44.75,\"lng\":-71.5}},{\"dataset\":\"srtm90m\",\"elevation\":null,"
                               "\"location\":{\"lat\":10,\"lng\":10}}],\"status\":\"OK\"}");

    // A second request within a second is turned away with 429, even though it is valid.
    ASSERT_TRUE(client.GetReply(service->BaseUrl() + "/v1/srtm90m?locations=44.75,-71.5", reply));
    EXPECT_EQ(reply.dStatus, 429) << "a second request within the second";
    EXPECT_EQ(reply.dRetryAfterS, 1);

    // Waits past the one-second window so that the next answer is not a 429.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    std::string sMany = "44.5,-71.5";
    // One place plus 100 more makes 101, one over the limit, and the error text reports that
    // count.
    for (int i = 1; i <= 100; ++i) sMany += "%7C44.5,-71.5";
    ASSERT_TRUE(client.GetReply(service->BaseUrl() + "/v1/srtm90m?locations=" + sMany, reply));
    EXPECT_EQ(reply.dStatus, 400);
    EXPECT_NE(reply.sBody.find("Too many locations provided (101), the limit is 100."), std::string::npos) << reply.sBody;
    // Waits again so that the 400 for the unknown dataset is not masked by a 429.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_TRUE(client.GetReply(service->BaseUrl() + "/v1/etopo?locations=44.5,-71.5", reply));
    EXPECT_EQ(reply.dStatus, 400) << "an unknown dataset";
}

} // namespace
} // namespace varnolt
