#pragma once

#include "geometry/TPoint.h"

#include <cstdint>
#include <string>

namespace varnolt {

class TBlockReader;
class TBlockWriter;

/// Where "Acquire 3D model" takes elevations from: the two first sources, then the raster
/// sources read through the raster library.
enum TModelSourceTypes : std::uint8_t {
    MST_SRTM3 = 0,
    MST_GOOGLEAPI = 1,
    MST_SRTM1 = 2,        ///< 1″ (30 m) gzip HGT tiles
    MST_COPERNICUS30 = 3, ///< Copernicus DEM 30 m COGs
    MST_COPERNICUS90 = 4, ///< Copernicus DEM 90 m COGs
    MST_DEMFILE = 5       ///< the user's own DEM file (sDemFile)
};
inline constexpr std::uint8_t kModelSourceCount = 6;

/// Points density of the elevation-service model, finest first.
enum TModelAccuracyTypes : std::uint8_t { MAT_HIGEST = 0, MAT_HIGH = 1, MAT_MILD = 2, MAT_LOW = 3, MAT_LOWEST = 4 };

/// Map type of the map page and of the acquired image.
enum TGoogleImageTypes : std::uint8_t { GIT_TERRAIN = 0, GIT_SATELLITE = 1, GIT_MAP = 2 };

/// How a survey's model, contour lines and image are acquired and exported.
struct T3DModelParameters {
    std::uint8_t ModelSource = MST_SRTM1;
    std::uint8_t ModelAccuracy = MAT_MILD;
    std::uint8_t ImageType = GIT_SATELLITE;
    std::int32_t dImageSizeLimit = 4096; ///< largest side of the acquired image, pixels
    bool bMultiImageMosaic = true;
    double fContourLineStep = 10.0;    ///< metres between contour lines
    std::int32_t dHighlightEvery = 10; ///< every how many contour lines one is a master line
    bool bLocalCoordinates = true;     ///< export plane coordinates relative to the survey's local origin
    std::string sDemFile;              ///< the raster file of the MST_DEMFILE source
    // What the last raster acquisition found about its data (kept with the survey for the report).
    std::string sVerticalDatum;  ///< of the model's heights; "" when not known
    std::int32_t dVoidCount = 0; ///< samples in the zone without a height, skipped
    /// The credit line the image's source asks for ("" when none). Not in the parameters'
    /// block: the project keeps it in its picture's metadata (TPMImageObject::GetCredit).
    std::string sImageAttribution;
    double fVoidShare = 0.0;    ///< their share of the zone's samples, 0..1
    double fCoveredShare = 1.0; ///< share of the zone the source has data for, 0..1
    /// Share of the model's points on open sea, where the source has no tile and the model lies
    /// at 0 m, 0..1 (0 for files written before it was kept).
    double fSeaShare = 0.0;
};

/// Flight-planning parameters a survey carries and stores; the survey commands do not use them.
struct TMissionCalcParams {
    std::string sDroneNameSel;
    std::string sAspectRatioSel;
    std::int32_t dMissionType = 0;
    float fSpeed = 12.0F;
    double fFrontalOverlap = 0.0;
    double fLateralOverlap = -1.0;
    double fFrontalOverlapPercent = 75.0;
    double fLateralOverlapPercent = 75.0;
    double fAngolo = 0.0;
    double fDistanzaPresa = 80.0;
    double fExtraWide = 0.0;
    double fLinearSize = 0.0;
    bool bLinearClosed = false;
    bool bLinearArea = false;
    bool bPathFlip = false;
    bool bValidDronePos = false;
    TPoint2D ptDronePosition;
    std::int32_t dVertexCount = 0;
    double fArea = 0.0;
    double fMissionLength = 0.0;
    std::int32_t dWaypointCount = 0;
};

/// The sample spacing handed to the elevation-service sampler for a points density
/// (1, 3, 6, 10 or 20; 1 for an unknown value).
std::int32_t GetGoogleAccuracyByType(std::uint8_t dAccuracyType);

/// The model parameters block (version 4: the 25 bytes of version 2, then the DEM file, the
/// vertical datum, the void count, the void share, the covered share and the sea share).
void SaveModelParameters(TBlockWriter& f, const T3DModelParameters& p);
/// Reads version 4, version 3 (without the sea share), version 2 (without the fields after
/// bLocalCoordinates) or version 1, which also lacks ModelAccuracy; the fields a version lacks
/// keep their current values. False for any other version, for a source index this program
/// does not know and for shares outside 0..1.
bool LoadModelParameters(TBlockReader& f, T3DModelParameters& p);

/// The mission parameters block (version 3).
void SaveMissionCalcParams(TBlockWriter& f, const TMissionCalcParams& p);
/// Reads version 3, or version 2 (an extra field after fLateralOverlap, nothing after the
/// drone position). False for any other version.
bool LoadMissionCalcParams(TBlockReader& f, TMissionCalcParams& p);

} // namespace varnolt
