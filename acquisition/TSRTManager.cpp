#include "acquisition/TSRTManager.h"

#include "acquisition/TAcquisitionError.h"
#include "acquisition/TMeshBuilderPointSink.h"
#include "acquisition/TZipArchiveReader.h"
#include "acquisition/ZoneBorderHeights.h"
#include "core/MessageIds.h"
#include "core/MessageTable.h"
#include "core/PrivateFiles.h"
#include "terrain/TZoneBoundary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

namespace varnolt {
namespace {

constexpr double kSampleDeg = 1.0 / 1200.0; // 3 arc-seconds
constexpr double kFalseEasting = 500000.0;  // easting of every UTM zone's central meridian
// Inverse-then-forward conversion must return a boundary point to within this distance
// (metres) for the sampling window to be trusted.
constexpr double kRoundTripToleranceM = 0.01;
// Points per side of the zone's bounding box mapped to degrees when the window is measured.
constexpr int kBoundarySteps = 8;

// The zone's edges are followed in pieces of at most this length (metres) when their crossings
// with the grid's rows and columns are sought: over a piece, degrees are linear in the plane
// position to far below a millimetre.
constexpr double kBoundaryPieceM = 30.0;

struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Deletes the files of one tile when the tile is done with, whatever way it ends.
class TTileFiles {
public:
    explicit TTileFiles(std::vector<std::string> paths) : FPaths(std::move(paths)) {}
    TTileFiles(const TTileFiles&) = delete;
    TTileFiles& operator=(const TTileFiles&) = delete;
    ~TTileFiles()
    {
        for (const std::string& sPath : FPaths) {
            std::error_code ec;
            std::filesystem::remove(sPath, ec);
        }
    }

private:
    std::vector<std::string> FPaths;
};

bool FileExists(const std::string& sPath)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(sPath, ec);
}

int SampleAt(const std::uint16_t* buffer, int row, int column)
{
    // Big-endian signed 16-bit: high byte first in the file.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(
        buffer + static_cast<std::size_t>(row - 1) * TSRTManager::kTileSize + static_cast<std::size_t>(column - 1));
    return static_cast<std::int16_t>(static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]));
}

} // namespace

TSRTManager::TSRTManager(TCoordinateTransformation* const& pCoorTransSlot, const std::string& sWorkingFolder,
                         const std::string& sArchiveHost)
    : PCoorTrans(pCoorTransSlot), FWorkingFolder(sWorkingFolder), FArchiveHost(sArchiveHost)
{
}

void TSRTManager::SetPerimeter(const TMissionPerimeter& perimeter)
{
    PerimeterObj.Assign(perimeter);
    PerimeterObj.CalcBounds();
    ComputeZoneWindow();
    PrepareBoundary();
}

// The geographic extent of the zone's bounding box: its boundary mapped to degrees (corners,
// the central meridian's crossings, where a parallel bulges most, and points between), so the
// box's image is enclosed even where grid lines and parallels diverge. Every sample whose UTM
// position falls inside the box lies in this extent, the more so in the window, which adds one
// sample spacing on every side to absorb the conversions' millimetre errors.
void TSRTManager::ComputeZoneWindow()
{
    FExtentValid = false;
    FWindowValid = false;
    if (PCoorTrans == nullptr || !PerimeterObj.IsBoundsValid()) return;
    const TCoordinateTransformation& ct = *PCoorTrans;
    const TPoint2D lo = PerimeterObj.GetBoundsMin();
    const TPoint2D hi = PerimeterObj.GetBoundsMax();

    std::vector<TPoint2D> boundary;
    for (int k = 0; k <= kBoundarySteps; ++k) {
        const double t = static_cast<double>(k) / kBoundarySteps;
        const double x = lo.fX + (hi.fX - lo.fX) * t;
        const double y = lo.fY + (hi.fY - lo.fY) * t;
        boundary.push_back({x, lo.fY});
        boundary.push_back({x, hi.fY});
        boundary.push_back({lo.fX, y});
        boundary.push_back({hi.fX, y});
    }
    if (lo.fX < kFalseEasting && kFalseEasting < hi.fX) {
        boundary.push_back({kFalseEasting, lo.fY});
        boundary.push_back({kFalseEasting, hi.fY});
    }

    // A transformation that has not fixed its zone yet would fix it from the first sample, so
    // degrees taken from the current zone could not be trusted.
    bool bReliable = !(ct.bUTMAuto && ct.bCalcUTMParams);
    TCoordinateTransformation probe = ct;
    double minLat = std::numeric_limits<double>::infinity(), maxLat = -minLat;
    double minLon = minLat, maxLon = -minLat;
    for (const TPoint2D& p : boundary) {
        const TPoint2D g = ct.FromPointToLatLng(p);
        if (!std::isfinite(g.fX) || !std::isfinite(g.fY)) return;
        minLat = std::min(minLat, g.fY);
        maxLat = std::max(maxLat, g.fY);
        minLon = std::min(minLon, g.fX);
        maxLon = std::max(maxLon, g.fX);
        if (bReliable) {
            const TPoint2D back = probe.FromLatLngToPoint(g);
            bReliable = std::isfinite(back.fX) && std::isfinite(back.fY) && Distance2D(back, p) <= kRoundTripToleranceM;
        }
    }
    FExtentMinLat = minLat;
    FExtentMaxLat = maxLat;
    FExtentMinLon = minLon;
    FExtentMaxLon = maxLon;
    FExtentValid = true;
    FWindowValid = bReliable;
}

void TSRTManager::PrepareBoundary()
{
    FBoundary.clear();
    FBoundaryGeo.clear();
    if (PCoorTrans == nullptr) return;
    const TCoordinateTransformation& ct = *PCoorTrans;
    std::vector<TPoint2D> zone;
    for (int i = 0; i < PerimeterObj.GetCount(); ++i) zone.push_back(PerimeterObj.GetPointAt(i));
    // Where the edge a → b crosses a parallel k/1200° or a meridian k/1200°.
    auto gridCrossings = [&ct](const TPoint2D& a, const TPoint2D& b, std::vector<double>& at) {
        const double len = Distance2D(a, b);
        const int pieces = std::max(1, static_cast<int>(std::ceil(len / kBoundaryPieceM)));
        TPoint2D g0 = ct.FromPointToLatLng(a);
        for (int k = 1; k <= pieces; ++k) {
            const double t0 = static_cast<double>(k - 1) / pieces;
            const double t1 = static_cast<double>(k) / pieces;
            const TPoint2D g1 = ct.FromPointToLatLng({a.fX + t1 * (b.fX - a.fX), a.fY + t1 * (b.fY - a.fY)});
            for (const auto& [v0, v1] : {std::pair{g0.fX, g1.fX}, std::pair{g0.fY, g1.fY}}) {
                if (!(v0 != v1) || !std::isfinite(v0) || !std::isfinite(v1)) continue;
                const double lo = std::min(v0, v1), hi = std::max(v0, v1);
                for (double m = std::ceil(lo / kSampleDeg); m * kSampleDeg <= hi; ++m) {
                    const double v = m * kSampleDeg;
                    if (v > lo && v < hi) at.push_back(t0 + (t1 - t0) * (v - v0) / (v1 - v0));
                }
            }
            g0 = g1;
        }
    };
    for (const TPoint2D& p : TZoneBoundary::Densify(zone, gridCrossings)) {
        TPoint3D q;
        q.SetP(p);
        q.fZ = std::numeric_limits<double>::quiet_NaN();
        FBoundary.push_back(q);
        FBoundaryGeo.push_back(ct.UtmToGeo(p));
    }
}

void TSRTManager::SampleBoundaryHeights(const TGeoPoint& corner)
{
    // Row r lies at corner.fLat − r/1200, column c at corner.fLon + (c − 1)/1200 (as sampled).
    constexpr double kEdgeSlack = 1e-6; // samples: positions this close to the tile's edge count as on it
    for (std::size_t i = 0; i < FBoundary.size(); ++i) {
        if (!std::isnan(FBoundary[i].fZ)) continue;
        const double r = (corner.fLat - FBoundaryGeo[i].fLat) / kSampleDeg;
        const double c = (FBoundaryGeo[i].fLon - corner.fLon) / kSampleDeg + 1.0;
        if (!(r >= 1.0 - kEdgeSlack && r <= kTileSize + kEdgeSlack && c >= 1.0 - kEdgeSlack && c <= kTileSize + kEdgeSlack)) {
            continue;
        }
        const double rc = std::clamp(r, 1.0, static_cast<double>(kTileSize));
        const double cc = std::clamp(c, 1.0, static_cast<double>(kTileSize));
        const int r0 = std::min(static_cast<int>(rc), kTileSize - 1);
        const int c0 = std::min(static_cast<int>(cc), kTileSize - 1);
        const double fr = rc - r0, fc = cc - c0;
        double sum = 0.0, weight = 0.0;
        for (const auto& [dr, dc] : {std::pair{0, 0}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 1}}) {
            const double w = (dr == 0 ? 1.0 - fr : fr) * (dc == 0 ? 1.0 - fc : fc);
            const int h = SampleAt(SRTM3Buffer.data(), r0 + dr, c0 + dc);
            if (w == 0.0 || std::abs(h) >= kVoidLimit) continue;
            sum += w * h;
            weight += w;
        }
        if (weight > 0.0) FBoundary[i].fZ = sum / weight;
    }
}

void TSRTManager::AddZoneBoundary(IPointSink* MeshObj)
{
    if (MeshObj != nullptr && FillBorderHeights(FBoundary)) MeshObj->SetZoneBoundary(FBoundary);
}

TSRTManager::TSampleRange TSRTManager::SampleRange(const TPoint2D& corner) const
{
    TSampleRange range;
    if (!FUseWindow || !FWindowValid) return range;
    // Row r lies at corner.fY − r/1200, column c at corner.fX + (c − 1)/1200; one more sample
    // on every side is the window's margin.
    const double firstRow = std::floor((corner.fY - FExtentMaxLat) / kSampleDeg) - 1.0;
    const double lastRow = std::ceil((corner.fY - FExtentMinLat) / kSampleDeg) + 1.0;
    const double firstColumn = std::floor((FExtentMinLon - corner.fX) / kSampleDeg);
    const double lastColumn = std::ceil((FExtentMaxLon - corner.fX) / kSampleDeg) + 2.0;
    const auto clampIndex = [](double v) { return static_cast<int>(std::clamp(v, 0.0, kTileSize + 1.0)); };
    range.dFirstRow = std::max(1, clampIndex(firstRow));
    range.dLastRow = std::min(kTileSize, clampIndex(lastRow));
    range.dFirstColumn = std::max(1, clampIndex(firstColumn));
    range.dLastColumn = std::min(kTileSize, clampIndex(lastColumn));
    return range;
}

void TSRTManager::ReadTile(const std::string& fileName)
{
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file) throw TAcquisitionError(fileName + ": cannot open the tile file");
    const std::size_t dRead = std::fread(SRTM3Buffer.data(), 1, static_cast<std::size_t>(kTileBytes), file.get());
    if (dRead != static_cast<std::size_t>(kTileBytes)) {
        throw TAcquisitionError(fileName + ": the tile file holds " + std::to_string(dRead) + " bytes, a tile has " +
                                std::to_string(kTileBytes));
    }
}

bool TSRTManager::LoadTilePoints(IPointSink* MeshObj, const TPoint2D& corner, const std::string& fileName)
{
    if (MeshObj == nullptr || PCoorTrans == nullptr) return false;
    ReadTile(fileName);
    TCoordinateTransformation& ct = *PCoorTrans;
    const TSampleRange range = SampleRange(corner);
    // Row r lies on the parallel corner.fY − r/1200: its share of the conversion is computed
    // once per row instead of once per sample.
    FRowParallels.resize(static_cast<std::size_t>(kTileSize) + 1);
    for (int r = range.dFirstRow; r <= range.dLastRow; ++r) {
        FRowParallels[static_cast<std::size_t>(r)] = TCoordinateTransformation::PrepareParallel(corner.fY - r / 1200.0);
    }
    // Columns west to east outside, rows north to south inside: the order points reach the
    // receiver in.
    for (int c = range.dFirstColumn; c <= range.dLastColumn; ++c) {
        const double lon = corner.fX + (c - 1) / 1200.0;
        for (int r = range.dFirstRow; r <= range.dLastRow; ++r) {
            const int h = SampleAt(SRTM3Buffer.data(), r, c);
            if (std::abs(h) >= kVoidLimit) continue;
            const TPoint2D p = ct.FromLatLngOnParallel(FRowParallels[static_cast<std::size_t>(r)], lon);
            if (PerimeterObj.IsInnerPoint(p)) MeshObj->AddPoint(p.fX, p.fY, h, false);
        }
    }
    SampleBoundaryHeights(TGeoPoint::FromLonLat(corner));
    return true;
}

TSRTM_Result TSRTManager::DownloadData(const TMissionPerimeter& perimeter, IPointSink* MeshObj, IDownloader& downloader,
                                       IProgressSink& progress, IUserPrompt& prompt)
{
    FLastError.clear();
    SetPerimeter(perimeter);
    if (!PerimeterObj.IsBoundsValid() || !FExtentValid) return TSRTM_Result::SRTMR_BOUNDINVALID;

    const auto tiles = std::make_unique<TSRTMTilesManager>(FArchiveHost);
    if (!tiles->FindTilesByBounds(FExtentMinLat, FExtentMaxLat, FExtentMinLon, FExtentMaxLon)) {
        return TSRTM_Result::SRTMR_TILES_NOTFOUND;
    }
    const int dCount = tiles->GetTilesToUseCount();
    if (dCount > 1 &&
        prompt.AskYesNo(msg::kAskTileCount, FormatMessageInt(MessageText(msg::kAskTileCount), dCount)) != TAnswer::Yes) {
        return TSRTM_Result::SRTMR_DOWNLOAD_FAILED;
    }
    // This acquisition's own folder inside the private working folder; it goes, with whatever
    // is left in it, however the acquisition ends.
    const TScratchFolder scratch(FWorkingFolder);
    if (!scratch.IsReady()) {
        FLastError = scratch.Error();
        return TSRTM_Result::SRTMR_TEMPDIRERROR;
    }
    const std::string& sFolder = scratch.Path();

    TSRTM_Result result = TSRTM_Result::SRTMR_OK;
    for (int i = 1; i <= dCount; ++i) {
        const std::string sUrl = tiles->GetTilesToUseDownloadURL(i);
        const std::string sName = tiles->GetTilesToUseName(i);
        const std::string sZipPath = sFolder + sName;
        // "N45E006.hgt.zip" holds "N45E006.hgt".
        const std::string sEntryName = sName.substr(0, sName.size() - 4);
        const TTileFiles files({sZipPath, sFolder + sEntryName});

        progress.Start(MessageText(msg::kLoadSRTM3), MessageText(msg::kWaitLoading));
        progress.Progress(0, MessageText(msg::kLoading) + " - (" + sName + ")");
        TDownloadResult download = TDownloadResult::Failed;
        try {
            download = downloader.DownloadToFile(sUrl, sZipPath, progress);
        } catch (const std::exception& error) {
            download = TDownloadResult::Failed;
            FLastError = sName + ": " + error.what();
        }
        if (download == TDownloadResult::Aborted) {
            if (prompt.AskYesNo(msg::kAskAbortModel, MessageText(msg::kAskAbortModel)) == TAnswer::Yes) {
                progress.Stop();
                result = TSRTM_Result::SRTMR_DOWNLOAD_FAILED;
                break;
            }
            progress.ResetAbort();
        }
        progress.Stop();

        if (download != TDownloadResult::Ok || !FileExists(sZipPath)) {
            result = TSRTM_Result::SRTMR_DOWNLOAD_FAILED;
            if (download == TDownloadResult::Failed && !downloader.LastError().empty()) {
                FLastError = sName + ": " + downloader.LastError();
            }
            continue;
        }
        TZipArchiveReader zip;
        zip.Open(sZipPath);
        const std::string sTilePath = zip.ExtractEntry(sEntryName, sFolder, kTileBytes);
        zip.Close();
        TPoint2D sw, ne;
        tiles->GetTilesToUseBounds(i, sw, ne);
        LoadTilePoints(MeshObj, TPoint2D{sw.fX, ne.fY}, sTilePath);
    }
    if (result == TSRTM_Result::SRTMR_OK) AddZoneBoundary(MeshObj);
    return result;
}

TSRTM_Result TSRTManager::DownloadData(const TMissionPerimeter& perimeter, TMeshBuilder* const& MeshObj, IDownloader& downloader,
                                       IProgressSink& progress, IUserPrompt& prompt)
{
    TMeshBuilderPointSink sink(MeshObj);
    return DownloadData(perimeter, MeshObj != nullptr ? &sink : nullptr, downloader, progress, prompt);
}

} // namespace varnolt
