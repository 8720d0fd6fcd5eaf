#pragma once

#include "core/ports/IDownloader.h"

#include <string>
#include <string_view>

namespace varnolt {

/// The answer of the IP position lookup: one line of ";"-separated fields.
struct TGeoInfo {
    std::string Status;
    std::string IP;
    std::string CountryCode;
    std::string CountryName;
    std::string RegionCode;
    std::string City;
    std::string ZipPostalCode;
    std::string Latitude;
    std::string Longitude;
    std::string TimezoneName;
    std::string Gmtoffset;
    std::string Isdst;
};

/// Where the position lookup is sent: the service's base address (scheme and host, no
/// trailing slash) and the program's account key for it (64 hexadecimal characters).
struct TGeoInfoService {
    std::string sBaseUrl = "https://api.ipinfodb.com";
    std::string sAccountKey = "0000000000000000000000000000000000000000000000000000000000000000";
};

/// The request address: base + "/v3/ip-city/?key=" + account key.
std::string GeoInfoRequestUrl(const TGeoInfoService& service);

/// Fills the record from an answer. Each ";" closes a field, assigned by its position: Status,
/// Isdst, IP, CountryCode, CountryName, RegionCode, City, ZipPostalCode, Latitude, Longitude,
/// Gmtoffset; later fields and any text after the last ";" are dropped. Fields the answer does
/// not reach keep their value; TimezoneName is never filled.
void ParseGeoInfo(std::string_view sAnswer, TGeoInfo& info);

/// Asks the position service. False, leaving info as it was, when the request fails; true
/// otherwise (the answer's Status field is not looked at).
bool GetGeoInfo(IDownloader& http, const TGeoInfoService& service, TGeoInfo& info);

} // namespace varnolt
