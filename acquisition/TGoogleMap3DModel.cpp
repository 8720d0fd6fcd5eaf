/*
 * Builds a terrain point model of a mission zone by asking a map host for ground heights along
 * drawn flight paths. DownloadData takes the zone's bounding box and splits it into blocks with
 * LayoutBlocks. It asks the user once, showing the number of calls and an estimated time. For each
 * block that touches the zone it draws back-and-forth lines, has the host extract heights, pauses,
 * and passes the samples inside the zone to the point receiver. Every received sample is kept, so
 * that AddZoneBoundary can give the zone's outline interpolated heights at the end; CleanUp clears
 * the host after the question on every path that returns.
 */
#include "acquisition/TGoogleMap3DModel.h"

#include "core/MessageIds.h"
#include "core/MessageTable.h"
#include "terrain/TSurfaceInterpolator.h"
#include "terrain/TZoneBoundary.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace varnolt {

// PCoorTrans refers to the caller's pointer slot, so each use reads the transformation that is
// current at that moment; FSleep pauses the thread by default and can be replaced.
TGoogleMap3DModel::TGoogleMap3DModel(TCoordinateTransformation* const& pCoorTransSlot)
    : PCoorTrans(pCoorTransSlot), FSleep([](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); })
{
}

TElevationBlockGrid TGoogleMap3DModel::LayoutBlocks(double W, double H, std::int32_t dAccuracy)
{
    TElevationBlockGrid grid;
    grid.dAcc = std::clamp<std::int32_t>(dAccuracy, 1, 30);
    const double ratio = W / H;
    double bw = 20.0 * grid.dAcc;
    double bh = bw / ratio;
    // The blocks tile the box exactly; a box smaller than one block keeps one whole block.
    if (W > bw) bw = W / std::trunc(W / bw);
    if (H > bh) bh = H / std::trunc(H / bh);
    grid.fBlockWidth = bw;
    grid.fBlockHeight = bh;
    grid.nLines = static_cast<std::int32_t>(std::trunc(bw / grid.dAcc)) + 1;
    grid.nx = std::max<std::int64_t>(static_cast<std::int64_t>(std::trunc(W / bw)), 1);
    grid.ny = std::max<std::int64_t>(static_cast<std::int64_t>(std::trunc(H / bh)), 1);
    grid.nCalls = grid.nx * grid.ny;
    return grid;
}

std::string TGoogleMap3DModel::TileProgressText(std::int64_t c, std::int64_t nCalls)
{
    return "Tile ( " + std::to_string(c) + " / " + std::to_string(nCalls) + " )";
}

void TGoogleMap3DModel::CleanUp()
{
    if (GoogleMapObject == nullptr) return;
    GoogleMapObject->DeleteRectangle();
    GoogleMapObject->FreeTerrainAware();
    GoogleMapObject->DeleteFlightPathAllVertex();
}

std::chrono::milliseconds TGoogleMap3DModel::EstimatedPauseTime(std::int64_t nCalls, std::chrono::milliseconds step)
{
    constexpr std::int64_t kStepsPerPause = 10; // 9 to 11, evenly drawn
    // One pause follows each call, and one more follows every 21st, as FPauseCounter does in
    // DownloadData; for example, 42 calls make 44 pauses, which is 440 steps.
    const std::int64_t dPauses = nCalls + nCalls / 21;
    return step * (dPauses * kStepsPerPause);
}

std::string TGoogleMap3DModel::DurationText(std::chrono::milliseconds duration)
{
    // Rounds up to whole seconds: 125000 ms reads "2 min 5 s" and 3725000 ms reads "1 h 02 min",
    // because seconds are dropped once the time reaches an hour.
    const std::int64_t s = (duration.count() + 999) / 1000;
    if (s < 60) return std::to_string(s) + " s";
    const std::string sSeconds = std::to_string(s % 60);
    if (s < 3600) return std::to_string(s / 60) + " min " + sSeconds + " s";
    const std::int64_t m = (s % 3600) / 60;
    return std::to_string(s / 3600) + " h " + (m < 10 ? "0" : "") + std::to_string(m) + " min";
}

void TGoogleMap3DModel::Pause()
{
    // A pause lasts 9 to 11 steps, and the host handles its messages before each sleep.
    const int k = 9 + std::uniform_int_distribution<int>(0, 2)(FRandom);
    for (int i = 0; i < k; ++i) {
        GoogleMapObject->ProcessMessages();
        FSleep(FPauseStep);
    }
}

bool TGoogleMap3DModel::BlockTouchesZone(double x0, double y0, double x1, double y1) const
{
    // True when any of the block's four corners lies inside the zone.
    return PerimeterObj.IsInnerPoint({x0, y0}) || PerimeterObj.IsInnerPoint({x1, y1}) || PerimeterObj.IsInnerPoint({x1, y0}) ||
           PerimeterObj.IsInnerPoint({x0, y1});
}

void TGoogleMap3DModel::AddZoneBoundary(double fSpacing, const std::vector<double>& x, const std::vector<double>& y,
                                        const std::vector<double>& z, IPointSink* MeshObj) const
{
    // With no receiver or no sample there is nothing to interpolate from, so no border is set.
    if (MeshObj == nullptr || x.empty()) return;
    std::vector<TPoint2D> zone;
    for (int i = 0; i < PerimeterObj.GetCount(); ++i) zone.push_back(PerimeterObj.GetPointAt(i));
    auto evenly = [fSpacing](const TPoint2D& a, const TPoint2D& b, std::vector<double>& at) {
        // Splits each edge into pieces no longer than fSpacing and adds the inner fractions: an
        // edge of 25 with a spacing of 10 gives 3 pieces and adds 1/3 and 2/3.
        const auto pieces = static_cast<int>(std::ceil(Distance2D(a, b) / fSpacing));
        for (int k = 1; k < pieces; ++k) at.push_back(static_cast<double>(k) / pieces);
    };
    const TSurfaceInterpolator surface(x, y, z);
    std::vector<TPoint3D> ring;
    for (const TPoint2D& p : TZoneBoundary::Densify(zone, evenly)) {
        TPoint3D q;
        q.SetP(p);
        // If any border point falls where the samples give no height, no border is set at all.
        if (!surface.HeightAt(p.fX, p.fY, q.fZ)) return;
        ring.push_back(q);
    }
    MeshObj->SetZoneBoundary(ring);
}

TGMM_Result TGoogleMap3DModel::DownloadData(std::int32_t dAccuracy, IElevationMapHost& gmapObj,
                                            const TMissionPerimeter& perimeter, IPointSink* MeshObj, IProgressSink& progress,
                                            IUserPrompt& prompt)
{
    GoogleMapObject = &gmapObj;
    PerimeterObj.Assign(perimeter);
    PerimeterObj.CalcBounds();
    if (!PerimeterObj.IsBoundsValid()) return TGMM_Result::TGMM_BOUNDINVALID;

    const TPoint2D bmin = PerimeterObj.GetBoundsMin();
    const TPoint2D bmax = PerimeterObj.GetBoundsMax();
    const double W = std::abs(bmax.fX - bmin.fX);
    const double H = std::abs(bmax.fY - bmin.fY);
    // A box without width or height has no aspect ratio to shape the blocks with.
    if (!(W > 0.0) || !(H > 0.0) || !std::isfinite(W) || !std::isfinite(H)) return TGMM_Result::TGMM_BOUNDINVALID;

    const TElevationBlockGrid grid = LayoutBlocks(W, H, dAccuracy);
    const std::string sQuestion =
        FormatMessageText(FormatMessageInt(MessageText(msg::kAskElevationCalls), grid.nCalls),
                          DurationText(EstimatedPauseTime(grid.nCalls, FPauseStep) + grid.nCalls * gmapObj.TimePerPath()));
    if (prompt.AskYesNo(msg::kAskElevationCalls, sQuestion) != TAnswer::Yes) {
        // Declining returns before progress starts, after clearing the host.
        CleanUp();
        return TGMM_Result::TGMM_ABORT;
    }

    progress.Start(MessageText(msg::kElevationModelCaption), "");
    std::int64_t c = 0;
    FPauseCounter = 0;
    std::vector<double> receivedX, receivedY, receivedZ; // every sample, for the zone's border
    for (std::int64_t i = 1; i <= grid.nx; ++i) {
        for (std::int64_t j = 1; j <= grid.ny; ++j) {
            // A true return from Progress means the user stopped. c also counts skipped blocks, so
            // the percentage advances over every block.
            if (progress.Progress(static_cast<int>(c * 100 / grid.nCalls), TileProgressText(c, grid.nCalls))) {
                progress.Stop();
                CleanUp();
                return TGMM_Result::TGMM_ABORT;
            }
            const double x0 = bmin.fX + static_cast<double>(i - 1) * grid.fBlockWidth;
            const double y0 = bmin.fY + static_cast<double>(j - 1) * grid.fBlockHeight;
            const double x1 = x0 + grid.fBlockWidth;
            const double y1 = y0 + grid.fBlockHeight;

            // The previous block's path is cleared before each block, including blocks that are
            // then skipped.
            gmapObj.DeleteFlightPathAllVertex();
            // With a single call the block is fetched even when none of its corners lies in the
            // zone, because it covers the whole box.
            if (grid.nCalls != 1 && !BlockTouchesZone(x0, y0, x1, y1)) {
                ++c;
                continue;
            }

            TCoordinateTransformation& ct = *PCoorTrans;
            gmapObj.DrawRectangle(ct.FromPointToLatLng({x0, y1}), ct.FromPointToLatLng({x1, y0}));
            // Lines run at x0 + dAcc·m and alternate between upwards and downwards, so consecutive
            // lines join into one back-and-forth path.
            for (std::int32_t m = 1; m <= grid.nLines; ++m) {
                const double X = x0 + static_cast<double>(grid.dAcc * m);
                const TPoint2D bottom = ct.FromPointToLatLng({X, y0});
                const TPoint2D top = ct.FromPointToLatLng({X, y1});
                const bool bUpwards = (m % 2) == 1;
                const TPoint2D& first = bUpwards ? bottom : top;
                const TPoint2D& second = bUpwards ? top : bottom;
                gmapObj.AddFlightPathVertex(first.fY, first.fX);
                gmapObj.AddFlightPathVertex(second.fY, second.fX);
            }
            gmapObj.ExtractTerrainAware();

            Pause();
            // Every 21st fetched block gets a second pause, which EstimatedPauseTime counts on.
            if (++FPauseCounter > 20) {
                FPauseCounter = 0;
                Pause();
            }

            const int dCount = gmapObj.GetTerrainAwareCount();
            for (int n = 0; n < dCount; ++n) {
                const TPoint3D sample = gmapObj.GetTerrainAwareVertex(n);
                const TPoint2D p = ct.FromLatLngToPoint({sample.fX, sample.fY});
                // Every sample is kept for the border interpolation, inside the zone or not; only
                // those inside become model points.
                receivedX.push_back(p.fX);
                receivedY.push_back(p.fY);
                receivedZ.push_back(sample.fZ);
                if (MeshObj != nullptr && PerimeterObj.IsInnerPoint(p)) MeshObj->AddPoint(p.fX, p.fY, sample.fZ, false);
            }
            ++c;
        }
    }
    progress.Stop();
    CleanUp();
    // The border's points are spaced at most the line spacing dAcc apart.
    AddZoneBoundary(grid.dAcc, receivedX, receivedY, receivedZ, MeshObj);
    return TGMM_Result::TGMM_OK;
}

} // namespace varnolt
