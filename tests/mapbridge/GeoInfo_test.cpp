/*
 * Checks how the position service's semicolon-separated record is parsed into TGeoInfo, and the
 * lookup that fetches the record. Fields are assigned by position, and a field counts only when a
 * ';' ends it. A scripted downloader records each URL it is asked for and either answers a set
 * text or fails, so the lookup's URL and its failure path can be checked without a network.
 */
#include "mapbridge/GeoInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varnolt {
namespace {

// Stands in for the downloader: GetText records the URL and then answers sAnswer, or fails when
// bAnswer is false. File downloads always fail.
class TScriptedHttpGetText final : public IDownloader {
public:
    TDownloadResult DownloadToFile(const std::string&, const std::string&, IProgressSink&) override
    {
        return TDownloadResult::Failed;
    }
    bool GetText(const std::string& sUrl, std::string& sOut) override
    {
        Urls.push_back(sUrl);
        if (!bAnswer) return false;
        sOut = sAnswer;
        return true;
    }
    bool bAnswer = true;
    std::string sAnswer;
    std::vector<std::string> Urls;
};

TEST(GeoInfo, ElevenFieldsWithoutFinalSeparatorLeaveTheOffsetEmpty)
{
    TGeoInfo info;
    // The final "-05:00" has no ';' after it, so only ten fields count and the offset and zone
    // name stay empty.
    ParseGeoInfo("OK;;203.0.113.7;US;United States;NH;Gorham;03581;44.3876;-71.1731;-05:00", info);
    EXPECT_EQ(info.Status, "OK");
    EXPECT_EQ(info.Isdst, "");
    EXPECT_EQ(info.IP, "203.0.113.7");
    EXPECT_EQ(info.CountryCode, "US");
    EXPECT_EQ(info.CountryName, "United States");
    EXPECT_EQ(info.RegionCode, "NH");
    EXPECT_EQ(info.City, "Gorham");
    EXPECT_EQ(info.ZipPostalCode, "03581");
    EXPECT_EQ(info.Latitude, "44.3876");
    EXPECT_EQ(info.Longitude, "-71.1731");
    EXPECT_EQ(info.Gmtoffset, "");
    EXPECT_EQ(info.TimezoneName, "");
}

TEST(GeoInfo, FieldsAreAssignedByPosition)
{
    TGeoInfo info;
    // The second field lands in Isdst, and fields after the twelfth are ignored.
    ParseGeoInfo("OK;0;ip;cc;cn;rc;city;zip;1.5;2.5;+01:00;extra;more;", info);
    EXPECT_EQ(info.Latitude, "1.5");
    EXPECT_EQ(info.Longitude, "2.5");
    EXPECT_EQ(info.Gmtoffset, "+01:00");
    EXPECT_EQ(info.Isdst, "0");

    TGeoInfo shortInfo;
    // Seven separators give seven fields, the status and six empty ones.
    ParseGeoInfo("ERROR;;;;;;;", shortInfo);
    EXPECT_EQ(shortInfo.Status, "ERROR");
    EXPECT_EQ(shortInfo.Latitude, "") << "fewer than nine fields leave the latitude empty";
    EXPECT_EQ(shortInfo.Longitude, "");
}

TEST(GeoInfo, LookupAsksTheConfiguredServiceAndKeepsTheRecordOnFailure)
{
    TScriptedHttpGetText http;
    TGeoInfoService service{"http://127.0.0.1:8099", std::string(64, 'a')};
    http.sAnswer = "OK;;1.2.3.4;IT;Italy;SAR;Cagliari;09100;39.2;9.1;+01:00;";
    TGeoInfo info;
    EXPECT_TRUE(GetGeoInfo(http, service, info));
    // The URL is the service base, then "/v3/ip-city/?key=", then the account key.
    EXPECT_EQ(http.Urls, (std::vector<std::string>{"http://127.0.0.1:8099/v3/ip-city/?key=" + std::string(64, 'a')}));
    EXPECT_EQ(info.Latitude, "39.2");
    EXPECT_EQ(info.Longitude, "9.1");

    http.bAnswer = false;
    // The failed lookup leaves the earlier record's values in place.
    EXPECT_FALSE(GetGeoInfo(http, service, info));
    EXPECT_EQ(info.Latitude, "39.2");
    // The default service carries a 64-character account key.
    EXPECT_EQ(TGeoInfoService{}.sAccountKey.size(), 64U);
}

} // namespace
} // namespace varnolt
