#pragma once

#include "core/ports/IDownloader.h"
#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"
#include "document/TModelParameters.h"
#include "export/TContourLabels.h"
#include "export/TOutputCrs.h"

#include <array>
#include <cstdint>
#include <cstdint>
#include <string>
#include <utility>

namespace varnolt {

class IElevationMapHost;
class TMainDocument;
class TMeshExport;
class TMissionObject;
class TMissionPerimeter;

/// The outside world a survey step talks to. The map host is needed only by the sources that
/// sample through the map page (the elevation service); the others leave it null.
struct TPipelinePorts {
    IProgressSink& progress;
    IUserPrompt& prompt;
    IDownloader& downloader;
    IElevationMapHost* mapHost = nullptr;
    /// Base addresses of the tiled raster sources (SRTM 1", Copernicus 30 m, Copernicus 90 m);
    /// an empty one stands for the source's public bucket.
    std::array<std::string, 3> DemBases{};
    /// Private folder for downloads; empty: the user's default working folder.
    std::string sWorkingFolder{};
};

/// Why a step did not finish. The kinds are what a caller reports differently (a command line
/// turns them into distinct exit codes).
enum class TStepFailure : std::uint8_t {
    None,     ///< the step finished
    Declined, ///< the user answered No or aborted
    BadInput, ///< the zone, the parameters or a file read is unusable
    NoData,   ///< the source holds nothing for this zone (open sea, no picture)
    Network,  ///< a service could not be reached or answered with an error
    Write     ///< a file or folder could not be written
};

struct TStepResult {
    /// dSourceResult of a source that threw (an archive that does not read, a tile too short).
    static constexpr int kSourceThrew = -1;

    TStepFailure failure = TStepFailure::None;
    std::string sMessage; ///< for a person: what failed (empty when the step already said it)
    /// The source's own result (TSRTM_Result, TGMM_Result as a number; kSourceThrew), for a
    /// caller that explains failures in its own words.
    int dSourceResult = 0;

    bool Ok() const { return failure == TStepFailure::None; }
    static TStepResult Fail(TStepFailure kind, std::string sWhy, int dSource = 0) { return {kind, std::move(sWhy), dSource}; }
};

/// The terrain sources by the names a command line takes ("srtm3", "elevation-service").
struct TModelSourceName {
    const char* szName;
    std::uint8_t dSource;
    const char* szDescription;
};
inline constexpr TModelSourceName kModelSourceNames[] = {
    {"srtm3", MST_SRTM3, "SRTM 3 arc-second tiles (about 90 m)"},
    {"elevation-service", MST_GOOGLEAPI, "the map service's elevation service (needs the map page)"},
    {"srtm1", MST_SRTM1, "SRTM 1 arc-second tiles (about 30 m), gzip-compressed HGT"},
    {"copernicus30", MST_COPERNICUS30, "Copernicus DEM 30 m (surface model, EGM2008 heights)"},
    {"copernicus90", MST_COPERNICUS90, "Copernicus DEM 90 m (surface model, EGM2008 heights)"},
    {"dem-file", MST_DEMFILE, "a DEM file of your own (any raster format and coordinate system)"},
};

/// Acquires the survey's terrain model of `zone` (UTM metres, three vertices or more) from the
/// source p.ModelSource at the density p.ModelAccuracy, then triangulates it and computes its
/// normals. The survey's mesh and contour lines are replaced. Unusable input (fewer than three
/// vertices, a source that needs the map page without one) is BadInput and changes nothing;
/// any later failure leaves both empty. The source is chosen in one place (and named in
/// kModelSourceNames): a new source is one more case there.
TStepResult AcquireTerrainModel(TMainDocument& doc, TMissionObject& survey, const TMissionPerimeter& zone,
                                const T3DModelParameters& p, TPipelinePorts& ports);

/// Replaces the survey's contour lines by those of its mesh: one every p.fContourLineStep
/// metres, every p.dHighlightEvery-th a master line. BadInput without a triangulated model
/// or with a step that is not positive.
TStepResult BuildContours(TMissionObject& survey, const T3DModelParameters& p, IProgressSink& progress);

/// Where the survey's image comes from.
enum class TImageSource : std::uint8_t {
    Tiles,    ///< the XYZ tile services the map shows (no key), warped into UTM
    StaticMap ///< the keyed static-map service
};

/// The image services and how to use them.
struct TImageService {
    TImageService() = default;
    /// The static-map service with its key, address and download folder.
    TImageService(std::string key, std::string base, std::string folder)
        : sKey(std::move(key)), sBaseAddress(std::move(base)), sWorkingFolder(std::move(folder))
    {
    }

    std::string sKey;           ///< map service key sent with each static-map request
    std::string sBaseAddress;   ///< scheme and host of the static map service
    std::string sWorkingFolder; ///< private download folder, ending in a separator ("": the user's default)
    TImageSource eSource = TImageSource::StaticMap;
    /// Tile address templates by map type (terrain, satellite, road map), with {z}, {x}, {y}.
    std::array<std::string, 3> TileTemplates{};
    std::string sTileAttribution;       ///< the tile services' credit line, kept with the image
    std::int32_t dTileIntervalMs = 250; ///< between two tile requests
    std::int64_t dTileCacheCapBytes = std::int64_t{200} * 1024 * 1024;
    double fMarginPercent = 5.0; ///< around the zone's box, each side
};

/// Acquires the image of `zone` for the document's selected survey, of map type p.ImageType
/// (recorded in the survey's parameters, with p.dImageSizeLimit and p.bMultiImageMosaic):
/// from the tile services, warped north-up into the survey's UTM zone over the
/// zone's box and the margin at the zoom that keeps that box within p.dImageSizeLimit pixels;
/// or from the static-map service, one image or a mosaic (p.bMultiImageMosaic). The survey's
/// image is replaced only when a picture arrived. Without one: Network with the service's
/// reason, or Declined when it gave none (the user stopped it).
TStepResult AcquireImage(TMainDocument& doc, const TMissionPerimeter& zone, const T3DModelParameters& p,
                         const TImageService& service, TPipelinePorts& ports);

/// The export format table of the program, as the save dialog lists it.
struct TExportChoice {
    std::int32_t dFilterIndex = 0; ///< from 1, as the dialog counts; 0 when not found
    std::string sId;
    std::string sExtension; ///< with its dot
};

/// The format whose identifier is sName, else the first whose extension is sName (with or
/// without a dot; letter case ignored). dFilterIndex 0 when none matches.
TExportChoice FindExportFormat(TMeshExport& exporter, const std::string& sName);

/// Writes the survey in the format of dFilterIndex to sFileName (an extension is added when the
/// name has none), with plane coordinates relative to the local origin when bLocalCoordinates.
/// The progress window shows the file while it is written; an abort, before the writing starts
/// or while the files are written, stops it with nothing of the export left on disk (Declined).
/// NoData when the survey holds nothing for this format, Write when a file could not be written
/// (nothing partial is left then). sWritten gets the name written.
/// Plane coordinates and, for a system in feet, heights are written in crs (a code PROJ does not
/// know as a projected system fails with BadInput, writing nothing); GeoJSON and KML are always
/// WGS 84 longitude/latitude, as those formats define. dxf: what the plain drawing adds to its
/// contours, and the label sizes of both drawings.
TStepResult ExportSurvey(const TMainDocument& doc, TMissionObject& survey, std::int32_t dFilterIndex,
                         const std::string& sFileName, bool bLocalCoordinates, IProgressSink& progress,
                         std::string* sWritten = nullptr, const TOutputCrs& crs = TOutputCrs{},
                         const TDXFContourOptions& dxf = TDXFContourOptions{});

/// Saves the whole document as a project file (Write on failure, the reason in the message).
TStepResult SaveProjectFile(TMainDocument& doc, const std::string& sFileName, IProgressSink& progress,
                            bool bReplaceReadOnly = false);
/// Reads a project file into the document (BadInput when the file is refused).
TStepResult LoadProjectFile(TMainDocument& doc, const std::string& sFileName, IProgressSink& progress, bool bOpenDamaged = false);

/// The file's size for a person: "812 B", "34.5 KB", "1.8 MB" (1 KB = 1024 bytes).
std::string FileSizeText(const std::string& sFileName);
/// "written: <file>, <size>": the confirmation after an export.
std::string WrittenConfirmation(const std::string& sFileName);

} // namespace varnolt
