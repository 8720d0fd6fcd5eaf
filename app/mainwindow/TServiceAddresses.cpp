/*
 * Builds the set of outside service addresses, either from the user's settings or, when one base
 * address is given, from that single server's fixed layout. The settings constructor reads the two
 * format choices and the elevation dataset in both cases. Only without a base address does it read
 * the other settings over the built-in defaults. It then strips trailing slashes from the
 * host-only addresses so callers can append paths to them.
 */
#include "app/mainwindow/TServiceAddresses.h"

#include "acquisition/TGoogleStaticMapManager.h"
#include "app/mainwindow/TRegEditManager.h"

#include <iterator>

namespace varnolt {

namespace {

std::string WithoutTrailingSlash(std::string s)
{
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

// The stored value when there is one, else the default.
void ReadInto(const TRegEditManager& settings, const char* key, std::string& value)
{
    std::string s;
    settings.RegReadString(key, s);
    // An empty stored value counts as absent and leaves the default already in value untouched.
    if (!s.empty()) value = s;
}

} // namespace

TServiceAddresses TServiceAddresses::AllAt(const std::string& sServicesBase)
{
    TServiceAddresses a;
    a.FBase = WithoutTrailingSlash(sServicesBase);
    const std::string& b = a.FBase;
    a.FEndpoints.sTerrainTiles = b + "/tiles/terrain/{z}/{x}/{y}.png";
    a.FEndpoints.sSatelliteTiles = b + "/tiles/satellite/{z}/{x}/{y}.png";
    a.FEndpoints.sRoadmapTiles = b + "/tiles/roadmap/{z}/{x}/{y}.png";
    a.FEndpoints.sGeocode = b + "/maps/api/geocode/json";
    a.FEndpoints.sElevation = b + "/maps/api/elevation/json";
    a.FEndpoints.sOpenGeocoder = b;
    a.FEndpoints.eGeocoder = TServiceFormat::Open;
    a.FEndpoints.sOpenElevation = b;
    a.FEndpoints.eElevation = TServiceFormat::Open;
    a.FEndpoints.sAttribution = "Relief drawn from SRTM3 heights by the local service at " + b;
    a.FSRTMArchive = b;
    a.FDemBases[0] = b + "/dem/skadi";
    a.FDemBases[1] = b + "/dem/cop30";
    a.FDemBases[2] = b + "/dem/cop90";
    a.FStaticMapBase = b;
    a.FGeoInfo.sBaseUrl = b;
    return a;
}

TServiceAddresses::TServiceAddresses(const TRegEditManager& settings, const std::string& sServicesBase)
{
    const auto format = [&](const char* key) {
        std::string s;
        settings.RegReadString(key, s);
        // Only the exact text "Keyed" selects the keyed format; an absent value, an empty one or
        // any other text gives the open one.
        return s == kKeyedFormat ? TServiceFormat::Keyed : TServiceFormat::Open;
    };
    const TServiceFormat eGeocoder = format(kGeocoderFormatSetting);
    const TServiceFormat eElevation = format(kElevationFormatSetting);
    // The formats are read before this assignment because it replaces every member, including the
    // formats, which AllAt sets to open; they are put back just after.
    if (!sServicesBase.empty()) *this = AllAt(sServicesBase);
    FEndpoints.eGeocoder = eGeocoder;
    FEndpoints.eElevation = eElevation;
    ReadInto(settings, kElevationDatasetSetting, FEndpoints.sElevationDataset);
    // With one server, the remaining address settings are ignored.
    if (!sServicesBase.empty()) return;
    // Set before the settings are read, so a stored "StaticMap" value can still replace it.
    FStaticMapBase = TGoogleStaticMapManager::kDefaultStaticMapBase;
    ReadInto(settings, "SRTMArchive", FSRTMArchive);
    ReadInto(settings, "Srtm1Tiles", FDemBases[0]);
    ReadInto(settings, "Copernicus30", FDemBases[1]);
    ReadInto(settings, "Copernicus90", FDemBases[2]);
    ReadInto(settings, "TerrainTiles", FEndpoints.sTerrainTiles);
    ReadInto(settings, "SatelliteTiles", FEndpoints.sSatelliteTiles);
    ReadInto(settings, "RoadmapTiles", FEndpoints.sRoadmapTiles);
    ReadInto(settings, "Geocoder", FEndpoints.sGeocode);
    ReadInto(settings, "Elevation", FEndpoints.sElevation);
    ReadInto(settings, "StaticMap", FStaticMapBase);
    ReadInto(settings, "GeoInfo", FGeoInfo.sBaseUrl);
    ReadInto(settings, "OpenGeocoder", FEndpoints.sOpenGeocoder);
    ReadInto(settings, "OpenElevation", FEndpoints.sOpenElevation);
    FEndpoints.sOpenGeocoder = WithoutTrailingSlash(FEndpoints.sOpenGeocoder);
    FEndpoints.sOpenElevation = WithoutTrailingSlash(FEndpoints.sOpenElevation);
    FStaticMapBase = WithoutTrailingSlash(FStaticMapBase);
    FGeoInfo.sBaseUrl = WithoutTrailingSlash(FGeoInfo.sBaseUrl);
}

TOpenElevationService TServiceAddresses::OpenElevation() const
{
    TOpenElevationService service;
    service.sBaseUrl = FEndpoints.sOpenElevation;
    service.sDataset = FEndpoints.sElevationDataset;
    return service;
}

const std::string& TServiceAddresses::DemBase(TDemSource eSource) const
{
    static const std::string kNone;
    // Indexes the three bases by the source's numeric value. Any value of 3 or more gets the
    // static empty string, which outlives the call so the returned reference stays valid.
    const auto at = static_cast<std::size_t>(eSource);
    return at < std::size(FDemBases) ? FDemBases[at] : kNone;
}

} // namespace varnolt
