#include "mapbridge/GeoInfo.h"

#include <array>

namespace varnolt {

std::string GeoInfoRequestUrl(const TGeoInfoService& service)
{
    return service.sBaseUrl + "/v3/ip-city/?key=" + service.sAccountKey;
}

void ParseGeoInfo(std::string_view sAnswer, TGeoInfo& info)
{
    // Field order of the answer line.
    const std::array<std::string*, 11> fields = {&info.Status,      &info.Isdst,      &info.IP,       &info.CountryCode,
                                                 &info.CountryName, &info.RegionCode, &info.City,     &info.ZipPostalCode,
                                                 &info.Latitude,    &info.Longitude,  &info.Gmtoffset};
    std::size_t dField = 0;
    std::string sCurrent;
    for (const char c : sAnswer) {
        if (c != ';') {
            sCurrent.push_back(c);
            continue;
        }
        if (dField < fields.size()) *fields[dField] = sCurrent;
        ++dField;
        sCurrent.clear();
    }
}

bool GetGeoInfo(IDownloader& http, const TGeoInfoService& service, TGeoInfo& info)
{
    std::string sAnswer;
    if (!http.GetText(GeoInfoRequestUrl(service), sAnswer)) return false;
    ParseGeoInfo(sAnswer, info);
    return true;
}

} // namespace varnolt
