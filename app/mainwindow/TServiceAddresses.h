#pragma once

#include "acquisition/TDemAcquisition.h"
#include "acquisition/TOpenElevationClient.h"
#include "mapbridge/GeoInfo.h"
#include "mapbridge/TMapServiceRoutes.h"

#include <string>

namespace varnolt {

class TRegEditManager;

/// Where the outside services are: each address comes from the user's settings, an empty
/// value meaning the real public service. A base address given on the command line
/// ("--services http://127.0.0.1:PORT") points every service at one server with the local
/// service's layout (/srtm/, /dem/<skadi|cop30|cop90>/, /tiles/<type>/, /maps/api/...,
/// /v3/ip-city/) and wins over the settings.
///
/// Setting names: "SRTMArchive", "Srtm1Tiles", "Copernicus30", "Copernicus90" (bucket
/// addresses of the raster sources; empty: the public buckets), "TerrainTiles", "SatelliteTiles", "RoadmapTiles" (templates
/// with {z}, {x}, {y}), "Geocoder", "Elevation", "StaticMap" (scheme and host), "GeoInfo"
/// (scheme and host), "OpenGeocoder" (scheme and host of the open search), "OpenElevation"
/// (scheme and host of the open elevation API; with one server, that server) and
/// "ElevationDataset" (the open API's dataset, also under one server). The address search uses
/// the open geocoder unless "GeocoderFormat" is kKeyedFormat; the elevation-service model
/// source uses the open API unless "ElevationFormat" is kKeyedFormat.
class TServiceAddresses {
public:
    static constexpr const char* kGeocoderFormatSetting = "GeocoderFormat";
    static constexpr const char* kElevationFormatSetting = "ElevationFormat";
    static constexpr const char* kElevationDatasetSetting = "ElevationDataset";
    static constexpr const char* kKeyedFormat = "Keyed";
    static constexpr const char* kOpenFormat = "Open";

    TServiceAddresses() = default;
    /// Reads the addresses from the settings; sServicesBase (no trailing slash needed) replaces
    /// them all when not empty.
    TServiceAddresses(const TRegEditManager& settings, const std::string& sServicesBase);
    /// Every service at one base address.
    static TServiceAddresses AllAt(const std::string& sServicesBase);

    /// True when a base address for all services was given.
    bool UsesOneServer() const { return !FBase.empty(); }
    const std::string& GetBase() const { return FBase; }

    /// The map page's tile, geocoding and elevation addresses.
    const TMapServiceEndpoints& Endpoints() const { return FEndpoints; }
    /// The SRTM3 archive address as the tile catalogue takes it ("" = its default host).
    const std::string& SRTMArchive() const { return FSRTMArchive; }
    /// Base address of a tiled raster source ("" for the DEM file source).
    const std::string& DemBase(TDemSource eSource) const;
    /// Scheme and host of the static map service.
    const std::string& StaticMapBase() const { return FStaticMapBase; }
    const TGeoInfoService& GeoInfo() const { return FGeoInfo; }
    /// The open elevation API with the chosen dataset.
    TOpenElevationService OpenElevation() const;

private:
    std::string FBase;
    TMapServiceEndpoints FEndpoints;
    std::string FSRTMArchive;
    std::string FDemBases[3] = {DemSourceDefaultBase(TDemSource::Srtm1), DemSourceDefaultBase(TDemSource::Copernicus30),
                                DemSourceDefaultBase(TDemSource::Copernicus90)};
    std::string FStaticMapBase;
    TGeoInfoService FGeoInfo;
};

} // namespace varnolt
