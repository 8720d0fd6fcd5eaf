/*
 * Runs the steps that take a survey from a zone to files. AcquireTerrainModel checks the zone and
 * the source, empties the survey's model, samples heights into the mesh builder from the chosen
 * source, then triangulates the points and computes normals. BuildContours draws contour lines
 * from that mesh. AcquireImage fetches the picture from tile services or the static-map service.
 * ExportSurvey hands the mesh, contours, image, zone and slope classes to the mesh exporter. Each
 * source reports in its own result enum, and the From* helpers turn that into a TStepFailure kind
 * while keeping the raw value in dSourceResult.
 */
#include "pipeline/TSurveyPipeline.h"

#include "acquisition/TAcquisitionError.h"
#include "acquisition/TDemAcquisition.h"
#include "acquisition/TGoogleStaticMapManager.h"
#include "acquisition/TMeshBuilderPointSink.h"
#include "acquisition/TTileImageAcquisition.h"
#include "core/MessageIds.h"
#include "core/MessageTable.h"
#include "core/NumberFormat.h"
#include "core/WorkingFolder.h"
#include "document/TMainDocument.h"
#include "export/TBufferedOutput.h"
#include "export/TExportError.h"
#include "export/TMeshExport.h"
#include "terrain/ContourParameters.h"
#include "view/TAnalysisLayer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

namespace varnolt {

namespace {

// A polygon needs three corners to enclose an area; both acquisitions reject smaller zones before
// touching the survey or the document.
constexpr int kMinZoneVertices = 3;
// Roughly what an export writes per triangle of the model (a DXF face is about 300 bytes).
constexpr std::uint64_t kExportBytesPerTriangle = 300;

// Contours, mesh and analysis are emptied together so that no contours or slopes outlive the mesh
// they came from. The owned objects are null-checked because a survey may lack one. This runs
// before sampling and again after any failure, so a failed acquisition leaves an empty model
// rather than a half-filled one.
void ClearModel(TMissionObject& survey)
{
    if (survey.CLManagerObj) survey.CLManagerObj->Clear();
    if (survey.MeshBuilderObj) survey.MeshBuilderObj->Clear();
    survey.Analysis.Clear();
}

// sWhy is the SRTM manager's last error text. A temp-folder error counts as Write, because the
// download had nowhere to land.
TStepResult ExplainSRTM(TSRTM_Result result, const std::string& sWhy)
{
    switch (result) {
    case TSRTM_Result::SRTMR_OK: return {};
    case TSRTM_Result::SRTMR_BOUNDINVALID: return TStepResult::Fail(TStepFailure::BadInput, "the zone has no valid bounds");
    case TSRTM_Result::SRTMR_TEMPDIRERROR: return TStepResult::Fail(TStepFailure::Write, sWhy);
    case TSRTM_Result::SRTMR_TILES_NOTFOUND: return TStepResult::Fail(TStepFailure::NoData, "no elevation data for this area");
    case TSRTM_Result::SRTMR_DOWNLOAD_FAILED:
        // Without a reason nothing failed to arrive: the user declined the tiles or aborted.
        return sWhy.empty() ? TStepResult::Fail(TStepFailure::Declined, "") : TStepResult::Fail(TStepFailure::Network, sWhy);
    }
    // Reached only for a value outside the listed enumerators; it is reported as a network failure
    // with the manager's reason.
    return TStepResult::Fail(TStepFailure::Network, sWhy);
}

// The elevation service gives no reason text, so each failure carries a fixed message.
TStepResult ExplainElevationService(TGMM_Result result)
{
    switch (result) {
    case TGMM_Result::TGMM_OK: return {};
    case TGMM_Result::TGMM_BOUNDINVALID: return TStepResult::Fail(TStepFailure::BadInput, "the zone has no valid bounds");
    case TGMM_Result::TGMM_ABORT: return TStepResult::Fail(TStepFailure::Declined, "");
    // Falls out of the switch to the shared Network return below, together with any unlisted
    // value.
    case TGMM_Result::TGMM_ERROR: break;
    }
    return TStepResult::Fail(TStepFailure::Network, "the elevation service did not answer");
}

// Even a success carries the raw source value in dSourceResult, so a caller can always read what
// the source said.
TStepResult FromSRTM(TSRTM_Result result, const TSRTManager& sampler)
{
    TStepResult r = ExplainSRTM(result, sampler.GetLastError());
    r.dSourceResult = static_cast<int>(result);
    return r;
}

TStepResult FromElevationService(TGMM_Result result)
{
    TStepResult r = ExplainElevationService(result);
    r.dSourceResult = static_cast<int>(result);
    return r;
}

// r starts as success, so Ok needs no assignment. dSourceResult is set on every path.
TStepResult FromRaster(TDemResult result, const std::string& sWhy)
{
    TStepResult r;
    switch (result) {
    case TDemResult::Ok: break;
    case TDemResult::BoundInvalid: r = TStepResult::Fail(TStepFailure::BadInput, "the zone has no valid bounds"); break;
    case TDemResult::NotCovered:
        r = TStepResult::Fail(TStepFailure::NoData, sWhy.empty() ? "no elevation data for this area" : sWhy);
        break;
    case TDemResult::Failed: r = TStepResult::Fail(TStepFailure::Network, sWhy); break;
    case TDemResult::Refused: r = TStepResult::Fail(TStepFailure::Declined, sWhy); break;
    case TDemResult::TempDirError: r = TStepResult::Fail(TStepFailure::Write, sWhy); break;
    }
    r.dSourceResult = static_cast<int>(result);
    return r;
}

// The raster sources (tiles read through the raster library, or the user's own DEM file). What
// is known of the data (datum, voids, coverage) is kept with the document's model parameters.
TStepResult SampleRaster(TMainDocument& doc, TMeshBuilder* const& mesh, const TMissionPerimeter& zone,
                         const T3DModelParameters& p, TPipelinePorts& ports)
{
    TDemRequest request;
    // The raster kind is the offset of ModelSource from MST_SRTM1, so TDemSource must list its
    // kinds in the same order as the MST_ constants from MST_SRTM1 on.
    request.eSource = static_cast<TDemSource>(p.ModelSource - MST_SRTM1);
    if (request.eSource == TDemSource::File) {
        request.sBase = p.sDemFile;
        if (request.sBase.empty()) return TStepResult::Fail(TStepFailure::BadInput, "no DEM file was chosen");
    } else {
        // The tiled kinds index DemBases directly (0 to 2, in the order the header lists them).
        // The File kind never gets here, because the branch above takes it.
        const std::string& sBase = ports.DemBases[static_cast<std::size_t>(request.eSource)];
        request.sBase = sBase.empty() ? DemSourceDefaultBase(request.eSource) : sBase;
    }
    request.dStep = RasterStepForDensity(p.ModelAccuracy);
    request.sWorkingFolder = ports.sWorkingFolder.empty() ? DefaultWorkingFolder() : ports.sWorkingFolder;
    // The sink passes each sampled point on to the survey's mesh builder.
    TMeshBuilderPointSink sink(mesh);
    TDemAcquisition acquisition(doc.CoordinateTransformationObj);
    const TDemResult result = acquisition.Acquire(request, zone, &sink, ports.downloader, ports.progress, ports.prompt);
    const TDemQuality& q = acquisition.Quality();
    // The quality figures are written back even when acquisition failed. Void count and covered
    // share are always stored, but the datum and sea share only on success; for example,
    // NotCovered leaves the datum "" and the sea share 0.
    if (P3DModelParameters used = doc.GetModelParametersPtr()) {
        used->sVerticalDatum = result == TDemResult::Ok ? q.sDatum : "";
        used->dVoidCount = static_cast<std::int32_t>(q.dVoids);
        used->fVoidShare = q.VoidShare();
        used->fCoveredShare = q.fCoveredShare;
        used->fSeaShare = result == TDemResult::Ok ? q.SeaShare() : 0.0;
    }
    // Both warnings appear only after a successful acquisition and do not fail the step. A covered
    // share of 0.8, for example, still returns Ok after the partial-coverage message.
    if (result == TDemResult::Ok && q.dSeaPoints > 0) {
        ports.prompt.ShowError(msg::kOpenSea, FormatMessageText(MessageText(msg::kOpenSea), FormatPercent(q.SeaShare())));
    }
    if (result == TDemResult::Ok && q.fCoveredShare < 1.0) {
        ports.prompt.ShowError(msg::kPartlyCovered,
                               FormatMessageText(MessageText(msg::kPartlyCovered), FormatPercent(q.fCoveredShare)));
    }
    return FromRaster(result, acquisition.LastError());
}

// Samples the zone into the mesh from the chosen source; the mesh is empty on entry.
TStepResult SampleTerrain(TMainDocument& doc, TMeshBuilder* const& mesh, const TMissionPerimeter& zone,
                          const T3DModelParameters& p, TPipelinePorts& ports)
{
    // SRTM3 writes into the mesh through the document's SRTM manager. The elevation service
    // samples through the map host and a point sink. The other four kinds share the raster path.
    switch (p.ModelSource) {
    case MST_SRTM3: {
        TSRTManager& sampler = *doc.SRTManager;
        return FromSRTM(sampler.DownloadData(zone, mesh, ports.downloader, ports.progress, ports.prompt), sampler);
    }
    case MST_GOOGLEAPI: {
        TMeshBuilderPointSink sink(mesh);
        // mapHost is dereferenced without a check because CheckSource has already rejected a null
        // host for this source before anything was cleared.
        return FromElevationService(doc.GMap3DModel->DownloadData(GetGoogleAccuracyByType(p.ModelAccuracy), *ports.mapHost, zone,
                                                                  &sink, ports.progress, ports.prompt));
    }
    case MST_SRTM1:
    case MST_COPERNICUS30:
    case MST_COPERNICUS90:
    case MST_DEMFILE: return SampleRaster(doc, mesh, zone, p, ports);
    default: break;
    }
    // CheckSource admits only the sources in kModelSourceNames, and all six of them have a case
    // above.
    return TStepResult::Fail(TStepFailure::BadInput, "unknown terrain source " + std::to_string(p.ModelSource));
}

// Whether the source can run with these ports, before anything is cleared.
TStepResult CheckSource(const T3DModelParameters& p, const TPipelinePorts& ports)
{
    // Runs before ClearModel, so an unusable request leaves the survey's existing model untouched.
    if (p.ModelSource == MST_GOOGLEAPI && ports.mapHost == nullptr) {
        return TStepResult::Fail(TStepFailure::BadInput,
                                 "the elevation service is sampled through the map page, which this program does not have");
    }
    // A source is usable only if kModelSourceNames names it, which keeps the command-line table
    // and the switch in step.
    for (const TModelSourceName& s : kModelSourceNames) {
        if (s.dSource == p.ModelSource) return {};
    }
    return TStepResult::Fail(TStepFailure::BadInput, "unknown terrain source " + std::to_string(p.ModelSource));
}

std::string Lower(std::string s)
{
    // Goes through unsigned char, because tolower on a negative char value is undefined.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

} // namespace

TStepResult AcquireTerrainModel(TMainDocument& doc, TMissionObject& survey, const TMissionPerimeter& zone,
                                const T3DModelParameters& p, TPipelinePorts& ports)
{
    if (zone.GetCount() < kMinZoneVertices) {
        return TStepResult::Fail(TStepFailure::BadInput, "a zone needs at least 3 vertices");
    }
    if (TStepResult usable = CheckSource(p, ports); !usable.Ok()) return usable;
    ClearModel(survey);
    // The caller's zone is const, so a copy gets its bounds computed before it goes to the
    // samplers.
    TMissionPerimeter bounded;
    bounded.Assign(zone);
    bounded.CalcBounds();
    TStepResult result;
    try {
        result = SampleTerrain(doc, survey.MeshBuilderObj.get(), bounded, p, ports);
    } catch (const TAcquisitionError& e) {
        // A source that throws is reported as Network, with kSourceThrew in place of a source
        // result.
        result = TStepResult::Fail(TStepFailure::Network, e.what(), TStepResult::kSourceThrew);
    }
    if (result.Ok()) {
        TMeshBuilder& mesh = *survey.MeshBuilderObj;
        mesh.Build(ports.progress, ports.prompt);
        mesh.ComputeNormals(ports.progress);
        // Sampling can succeed yet yield no triangles (for example, too few points). That case is
        // NoData, and the source's raw result is kept.
        if (mesh.GetTriangleCount() == 0) {
            result = TStepResult::Fail(TStepFailure::NoData, "no elevation data for this area", result.dSourceResult);
        }
    }
    // Any failure, whether while sampling, building or on an empty mesh, empties the model again,
    // so no partial mesh survives.
    if (!result.Ok()) ClearModel(survey);
    return result;
}

TStepResult BuildContours(TMissionObject& survey, const T3DModelParameters& p, IProgressSink& progress)
{
    // All three must hold: both owned objects exist and the mesh has triangles; otherwise there is
    // nothing to contour.
    if (!survey.MeshBuilderObj || !survey.CLManagerObj || survey.MeshBuilderObj->GetTriangleCount() == 0) {
        return TStepResult::Fail(TStepFailure::BadInput, "the survey has no terrain model");
    }
    double zMin = 0.0, zMax = 0.0;
    // The height range lets CheckContourParameters judge the step against the model, not just for
    // positivity.
    survey.MeshBuilderObj->GetElevationLimits(zMin, zMax);
    if (const TContourParamCheck check = CheckContourParameters(p.fContourLineStep, p.dHighlightEvery, zMin, zMax); !check) {
        return TStepResult::Fail(TStepFailure::BadInput, ContourParamMessage(check, p.fContourLineStep));
    }
    // Old contours are cleared only after the parameters pass, so a rejected step keeps the
    // previous lines.
    survey.CLManagerObj->Clear();
    survey.MeshBuilderObj->BuildCDL(p.fContourLineStep, p.dHighlightEvery, *survey.CLManagerObj, progress);
    return {};
}

TStepResult AcquireImage(TMainDocument& doc, const TMissionPerimeter& zone, const T3DModelParameters& p,
                         const TImageService& service, TPipelinePorts& ports)
{
    if (zone.GetCount() < kMinZoneVertices) {
        return TStepResult::Fail(TStepFailure::BadInput, "a zone needs at least 3 vertices");
    }
    // The image choices are recorded before anything is fetched, so they change even when no
    // picture arrives.
    if (P3DModelParameters used = doc.GetModelParametersPtr()) {
        used->ImageType = p.ImageType;
        used->dImageSizeLimit = p.dImageSizeLimit;
        used->bMultiImageMosaic = p.bMultiImageMosaic;
    }
    TMissionPerimeter bounded;
    bounded.Assign(zone);
    bounded.CalcBounds();
    if (service.eSource == TImageSource::Tiles) {
        TTileService tiles;
        // The map type is clamped to the last template; with three templates, an ImageType of 5
        // uses index 2.
        tiles.sTemplate = service.TileTemplates[std::min<std::size_t>(p.ImageType, service.TileTemplates.size() - 1)];
        tiles.sAttribution = service.sTileAttribution;
        tiles.dMinIntervalMs = service.dTileIntervalMs;
        if (tiles.sTemplate.empty()) return TStepResult::Fail(TStepFailure::BadInput, "no tile service is set for this map type");
        const std::string sWorking = service.sWorkingFolder.empty() ? DefaultWorkingFolder() : service.sWorkingFolder;
        // Tiles are cached under the working folder, limited to dTileCacheCapBytes.
        const TTileCache cache(TTileCache::FolderIn(sWorking), service.dTileCacheCapBytes);
        TTileImageAcquisition acquisition(tiles, ports.downloader, ports.progress, ports.prompt, cache);
        TTileImageResult result =
            acquisition.Acquire(bounded, *doc.CoordinateTransformationObj, {p.dImageSizeLimit, service.fMarginPercent});
        // No image with no error text means the user stopped it (Declined). No image with a reason
        // is Network.
        if (!result.image) {
            return result.sError.empty() ? TStepResult::Fail(TStepFailure::Declined, "")
                                         : TStepResult::Fail(TStepFailure::Network, result.sError);
        }
        // The document's image is replaced only here, after a picture has arrived.
        doc.TakeAcquiredImage(std::move(result.image), result.sAttribution);
        return {};
    }
    TGoogleStaticMapManager manager(service.sKey, ports.downloader, ports.progress, ports.prompt, service.sWorkingFolder,
                                    service.sBaseAddress);
    // Failures are classified as on the tile path: an empty reason is Declined, any other is
    // Network.
    if (!doc.DownloadGoogleStaticImage(manager, !p.bMultiImageMosaic, &bounded)) {
        const std::string& sWhy = manager.GetLastError();
        return sWhy.empty() ? TStepResult::Fail(TStepFailure::Declined, "") : TStepResult::Fail(TStepFailure::Network, sWhy);
    }
    return {};
}

TExportChoice FindExportFormat(TMeshExport& exporter, const std::string& sName)
{
    exporter.GetExportFormat();
    // An identifier match returns at once. Otherwise the first format whose extension matches
    // wins. For "DXF", sWanted is "dxf" and sDotted is ".dxf"; an empty name gives sDotted ".",
    // which matches only an extension of ".".
    const std::string sWanted = Lower(sName);
    const std::string sDotted = !sWanted.empty() && sWanted.front() == '.' ? sWanted : "." + sWanted;
    TExportChoice byExtension;
    // Filter indices run from 1, as the save dialog counts them, so 0 stays free to mean not
    // found.
    for (std::int32_t i = 1; i <= exporter.GetFormatCount(); ++i) {
        const TExportChoice c{i, exporter.GetFormatIDByFilterIndex(i), exporter.GetExtensionByFilterIndex(i)};
        if (Lower(c.sId) == sWanted) return c;
        // dFilterIndex 0 means no extension match yet, so only the first match is kept.
        if (byExtension.dFilterIndex == 0 && Lower(c.sExtension) == sDotted) byExtension = c;
    }
    return byExtension;
}

TStepResult ExportSurvey(const TMainDocument& doc, TMissionObject& survey, std::int32_t dFilterIndex,
                         const std::string& sFileName, bool bLocalCoordinates, IProgressSink& progress, std::string* sWritten,
                         const TOutputCrs& crs, const TDXFContourOptions& dxf)
{
    TMeshExport exporter(*doc.CoordinateTransformationObj);
    exporter.GetExportFormat();
    // The format is checked before anything else, so an unknown index returns without touching
    // progress or files.
    if (exporter.GetFormatTypeByFilterIndex(dFilterIndex) == EFT_INVALID) {
        return TStepResult::Fail(TStepFailure::BadInput, "unknown export format " + std::to_string(dFilterIndex));
    }
    std::string sName = sFileName;
    // An extension is added only when the name has none; "plan" with a DXF index becomes
    // "plan.dxf", while "plan.v2" stays as it is.
    if (std::filesystem::path(sName).extension().empty()) sName += exporter.GetExtensionByFilterIndex(dFilterIndex);
    if (!survey.MeshBuilderObj) return TStepResult::Fail(TStepFailure::NoData, "the survey has no terrain model");
    // The transform is built only to validate the system and is then discarded, so an unknown
    // system fails with BadInput before anything is written.
    if (crs.kind != TOutputCrs::Kind::Auto) {
        try {
            const TCrsTransform check(crs, *doc.CoordinateTransformationObj);
        } catch (const TExportError& e) {
            return TStepResult::Fail(TStepFailure::BadInput, e.what());
        }
    }

    TMeshBuilder& mesh = *survey.MeshBuilderObj;
    progress.Start("Export", sName);
    // A true answer from Progress means stop. Asking once before writing lets an early abort cost
    // nothing, and Stop pairs with Start on this path too.
    if (progress.Progress(0, sName)) {
        progress.Stop();
        return TStepResult::Fail(TStepFailure::Declined, "");
    }
    // Texture coordinates are computed only when the image actually holds a bitmap.
    if (survey.ImageObj && survey.ImageObj->GetFIBitmapPtr() != nullptr) survey.ImageObj->ComputeTextureCoordinatesOf(mesh);
    exporter.SetCDLManagerPtr(survey.CLManagerObj.get());
    exporter.SetImagePtr(&survey.ImageObj);
    exporter.SetMeshPtr(&mesh);
    exporter.SetZonePtr(survey.MissionPerimeter.get());
    // The writers ask between blocks whether to go on; the bar follows the bytes written
    // against a rough size of the export.
    const std::uint64_t dExpected =
        std::max<std::uint64_t>(1, kExportBytesPerTriangle * static_cast<std::uint64_t>(std::max(0, mesh.GetTriangleCount())));
    // Bytes written map onto 1 to 99. With 1000 triangles, dExpected is 300000, and 150000 bytes
    // gives 1 + 49 = 50. Output beyond the estimate stays at 99, the max(0, …) ignores a negative
    // count, and the floor of 1 avoids division by zero on an empty mesh.
    const TBufferedOutput::TAbortScope abortScope([&progress, dExpected](std::uint64_t dBytes) {
        return progress.Progress(static_cast<int>(std::min<std::uint64_t>(99, 1 + dBytes * 98 / dExpected)), "");
    });
    exporter.SetOutputCrs(crs);
    exporter.SetVerticalDatum(survey.FModelParameters.sVerticalDatum);
    exporter.SetDXFContourOptions(dxf);
    // The slope raster in the classes and colours of the survey view's slope layer.
    std::vector<std::array<std::uint8_t, 3>> slopeColours;
    // One colour per slope class, taken from the view's slope layer, so the exported raster
    // matches what the user sees.
    for (int i = 0; i < survey.Analysis.classes.Count(); ++i) {
        const TPaintColor c = TAnalysisLayer::SlopeColor(i, survey.Analysis.classes.Count());
        slopeColours.push_back({c.Red, c.Green, c.Blue});
    }
    exporter.SetSlopeClasses(survey.Analysis.classes, std::move(slopeColours));
    TStepResult result;
    try {
        // SaveAs returning false means the format found nothing to write, which is NoData rather
        // than a write error.
        if (!exporter.SaveAs(bLocalCoordinates, dFilterIndex, sName)) {
            result = TStepResult::Fail(TStepFailure::NoData,
                                       "Nothing was exported to \"" + sName + "\": the survey has no data for this format.");
        }
    } catch (const TExportAborted&) {
        result = TStepResult::Fail(TStepFailure::Declined, "");
    } catch (const TExportError& e) {
        result = TStepResult::Fail(TStepFailure::Write, e.what());
    }
    // Progress reaches 100 only on success; Stop runs on every path.
    if (result.Ok()) progress.Progress(100, sName);
    progress.Stop();
    // sWritten gets the name with any added extension, and only when the export succeeded.
    if (result.Ok() && sWritten != nullptr) *sWritten = sName;
    return result;
}

TStepResult SaveProjectFile(TMainDocument& doc, const std::string& sFileName, IProgressSink& progress, bool bReplaceReadOnly)
{
    // Save failures are Write and load failures BadInput; both messages end with the document's
    // last file error.
    if (doc.SaveProject(sFileName, progress, bReplaceReadOnly)) return {};
    return TStepResult::Fail(TStepFailure::Write,
                             "The project could not be saved to \"" + sFileName + "\": " + doc.GetLastFileError());
}

TStepResult LoadProjectFile(TMainDocument& doc, const std::string& sFileName, IProgressSink& progress, bool bOpenDamaged)
{
    if (doc.LoadProject(sFileName, progress, bOpenDamaged)) return {};
    return TStepResult::Fail(TStepFailure::BadInput,
                             "The project \"" + sFileName + "\" could not be read: " + doc.GetLastFileError());
}

std::string FileSizeText(const std::string& sFileName)
{
    std::error_code ec;
    // The error_code overload makes a missing or unreadable file give "size unknown" instead of
    // throwing.
    const auto dBytes = std::filesystem::file_size(sFileName, ec);
    if (ec) return "size unknown";
    if (dBytes < 1024) return std::to_string(dBytes) + " B";
    // 35328 bytes gives 35328 / 1024 = 34.5, so "34.5 KB". Exactly 1024 bytes already counts as
    // KB.
    if (dBytes < 1024 * 1024) return FormatFixed(static_cast<double>(dBytes) / 1024.0, 1) + " KB";
    return FormatFixed(static_cast<double>(dBytes) / (1024.0 * 1024.0), 1) + " MB";
}

// The size is read from disk when this is called, so call it after the file is closed.
std::string WrittenConfirmation(const std::string& sFileName) { return "written: " + sFileName + ", " + FileSizeText(sFileName); }

} // namespace varnolt
