#include "acquisition/TDemAcquisition.h"

#include "acquisition/TGdalRaster.h"
#include "acquisition/ZoneBorderHeights.h"
#include "core/MessageTable.h"
#include "core/PrivateFiles.h"
#include "terrain/TZoneBoundary.h"

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace varnolt {
namespace {

constexpr int kMsgWaitLoading = 2200;
constexpr int kMsgLoading = 2202;
constexpr int kMsgAskPoints = 2212;
constexpr int kMsgLoadTerrain = 2213;
constexpr int kMsgAskAbort = 2511;

constexpr int kOutlineSteps = 8;   // points per side of the zone's box mapped to degrees
constexpr int kProbesPerSide = 48; // coverage is measured on this many points per side of the box
constexpr double kMetresPerDegree = 111320.0;
constexpr int kStripRows = 128;    // rows read at a time while the rows before are converted
constexpr std::size_t kPiece = 64; // points of a row placed against the zone's outline together

std::string Hemisphere(int value, char positive, char negative, int width)
{
    char text[16];
    std::snprintf(text, sizeof text, "%c%0*d", value < 0 ? negative : positive, width, std::abs(value));
    return text;
}

std::string TrimSlash(std::string s)
{
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

std::string TileName(TDemSource eSource, int lat, int lon)
{
    const std::string sLat = Hemisphere(lat, 'N', 'S', 2);
    const std::string sLon = Hemisphere(lon, 'E', 'W', 3);
    if (eSource == TDemSource::Srtm1) return sLat + sLon + ".hgt.gz";
    const char* res = eSource == TDemSource::Copernicus30 ? "10" : "30";
    return std::string("Copernicus_DSM_COG_") + res + "_" + sLat + "_00_" + sLon + "_00_DEM.tif";
}

// Arc-seconds between the samples of a tiled source.
double TileSpacingArcSec(TDemSource eSource) { return eSource == TDemSource::Copernicus90 ? 3.0 : 1.0; }

// The grid a Copernicus tile would have at (lat, lon): rows every 1″ (3″), columns wider
// towards the poles, sample centres on whole multiples of the spacing from the tile's
// north-west corner.
std::unique_ptr<TGdalRaster> SeaTile(TDemSource eSource, int lat, int lon, std::string& sError)
{
    const double fFactor = TileSpacingArcSec(eSource);
    const double fMidLat = std::abs(lat + 0.5);
    const double fLonArcSec = fFactor * (fMidLat < 50   ? 1.0
                                         : fMidLat < 60 ? 1.5
                                         : fMidLat < 70 ? 2.0
                                         : fMidLat < 80 ? 3.0
                                         : fMidLat < 85 ? 5.0
                                                        : 10.0);
    const int w = static_cast<int>(std::lround(3600.0 / fLonArcSec));
    const int h = static_cast<int>(std::lround(3600.0 / fFactor));
    return TGdalRaster::OpenFlat(w, h, lon, lat + 1.0, fLonArcSec / 3600.0, -fFactor / 3600.0, sError);
}

double ShoelaceArea(const TMissionPerimeter& zone)
{
    double twice = 0.0;
    const int n = zone.GetCount();
    for (int i = 0; i < n; ++i) {
        const TPoint2D a = zone.GetPointAt(i);
        const TPoint2D b = zone.GetPointAt((i + 1) % n);
        twice += a.fX * b.fY - b.fX * a.fY;
    }
    return std::abs(twice) / 2.0;
}

std::int64_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<std::int64_t>(pages) * size : std::numeric_limits<std::int64_t>::max();
}

// The zone's edges, to tell a run of points that all lie on one side of the zone's outline.
class TZoneEdges {
public:
    enum class TSpan { Inside, Outside, Mixed };

    explicit TZoneEdges(const TMissionPerimeter& zone)
    {
        const int n = zone.GetCount();
        for (int i = 0; i < n; ++i) {
            const TPoint2D a = zone.GetPointAt(i), b = zone.GetPointAt(i + 1 == n ? 0 : i + 1);
            FEdges.push_back({a, b, std::min(a.fX, b.fX), std::max(a.fX, b.fX), std::min(a.fY, b.fY), std::max(a.fY, b.fY)});
        }
    }

    /// Where the n points (x[i], y[i]) lie: all inside the zone, all outside, or (an edge
    /// passes near their box) to be tested one by one. The answer for a whole run is the
    /// zone's own test of its first point: the even-odd count changes only across an edge.
    TSpan SpanOf(const TMissionPerimeter& zone, const double* x, const double* y, std::size_t n) const
    {
        if (n == 0) return TSpan::Outside;
        double x0 = x[0], x1 = x[0], y0 = y[0], y1 = y[0];
        for (std::size_t i = 1; i < n; ++i) {
            x0 = std::min(x0, x[i]);
            x1 = std::max(x1, x[i]);
            y0 = std::min(y0, y[i]);
            y1 = std::max(y1, y[i]);
        }
        // A millimetre around the box: far more than the rounding of either test.
        x0 -= kEdgeClearance;
        y0 -= kEdgeClearance;
        x1 += kEdgeClearance;
        y1 += kEdgeClearance;
        for (const TEdge& e : FEdges) {
            if (e.xMax < x0 || e.xMin > x1 || e.yMax < y0 || e.yMin > y1) continue;
            // The box's corners on one side of the edge's line: the edge misses the box.
            const double dx = e.b.fX - e.a.fX, dy = e.b.fY - e.a.fY;
            const auto side = [&](double px, double py) { return dx * (py - e.a.fY) - dy * (px - e.a.fX); };
            const double s00 = side(x0, y0), s01 = side(x0, y1), s10 = side(x1, y0), s11 = side(x1, y1);
            const bool bAllLeft = s00 > 0.0 && s01 > 0.0 && s10 > 0.0 && s11 > 0.0;
            const bool bAllRight = s00 < 0.0 && s01 < 0.0 && s10 < 0.0 && s11 < 0.0;
            if (!bAllLeft && !bAllRight) return TSpan::Mixed;
        }
        return zone.IsInnerPoint({x[0], y[0]}) ? TSpan::Inside : TSpan::Outside;
    }

private:
    static constexpr double kEdgeClearance = 1e-3;
    struct TEdge {
        TPoint2D a, b;
        double xMin, xMax, yMin, yMax;
    };
    std::vector<TEdge> FEdges;
};

// The zone as each raster sees it: its box's outline and coverage probes in degrees, its
// border points, and what the rasters have given so far.
class TZoneSampler {
public:
    TZoneSampler(TCoordinateTransformation& ct, const TMissionPerimeter& zone, int dStep)
        : FCt(ct), FZone(zone), FEdges(zone), FStep(std::max(1, dStep))
    {
        const TPoint2D lo = zone.GetBoundsMin(), hi = zone.GetBoundsMax();
        for (int k = 0; k <= kOutlineSteps; ++k) {
            const double t = static_cast<double>(k) / kOutlineSteps;
            for (const TPoint2D p :
                 {TPoint2D{lo.fX + (hi.fX - lo.fX) * t, lo.fY}, TPoint2D{lo.fX + (hi.fX - lo.fX) * t, hi.fY},
                  TPoint2D{lo.fX, lo.fY + (hi.fY - lo.fY) * t}, TPoint2D{hi.fX, lo.fY + (hi.fY - lo.fY) * t}}) {
                FOutline.push_back(ct.FromPointToLatLng(p));
            }
        }
        for (int i = 0; i < kProbesPerSide; ++i) {
            for (int j = 0; j < kProbesPerSide; ++j) {
                const TPoint2D p{lo.fX + (hi.fX - lo.fX) * (i + 0.5) / kProbesPerSide,
                                 lo.fY + (hi.fY - lo.fY) * (j + 0.5) / kProbesPerSide};
                if (zone.IsInnerPoint(p)) FProbes.push_back(ct.FromPointToLatLng(p));
            }
        }
        FCovered.assign(FProbes.size(), false);
    }

    bool ExtentValid() const
    {
        return std::all_of(FOutline.begin(), FOutline.end(),
                           [](const TPoint2D& g) { return std::isfinite(g.fX) && std::isfinite(g.fY); });
    }
    void Extent(double& minLat, double& maxLat, double& minLon, double& maxLon) const
    {
        minLat = minLon = std::numeric_limits<double>::infinity();
        maxLat = maxLon = -minLat;
        for (const TPoint2D& g : FOutline) {
            minLat = std::min(minLat, g.fY);
            maxLat = std::max(maxLat, g.fY);
            minLon = std::min(minLon, g.fX);
            maxLon = std::max(maxLon, g.fX);
        }
    }

    /// Places the border points about fSpacing metres apart along the zone's outline.
    void PrepareBorder(double fSpacing)
    {
        std::vector<TPoint2D> ring;
        for (int i = 0; i < FZone.GetCount(); ++i) ring.push_back(FZone.GetPointAt(i));
        const auto split = [fSpacing](const TPoint2D& a, const TPoint2D& b, std::vector<double>& at) {
            const int pieces = static_cast<int>(std::ceil(Distance2D(a, b) / std::max(1.0, fSpacing)));
            for (int k = 1; k < pieces; ++k) at.push_back(static_cast<double>(k) / pieces);
        };
        FBorder.clear();
        FBorderLonLat.clear();
        for (const TPoint2D& p : TZoneBoundary::Densify(ring, split)) {
            TPoint3D q;
            q.SetP(p);
            q.fZ = std::numeric_limits<double>::quiet_NaN();
            FBorder.push_back(q);
            FBorderLonLat.push_back(FCt.FromPointToLatLng(p));
        }
    }

    /// Samples the raster's window over the zone into sink, reading it strip by strip in a
    /// thread of its own while the strips already read are converted. Progress is reported
    /// between rows; when the sink asks to stop, stopConfirmed decides (true: stop). False when
    /// the read failed (sError) or the user stopped (sError ""); the points of the rows done
    /// by then have reached the sink.
    bool Sample(const TGdalRaster& raster, IPointSink* sink, IProgressSink& progress, const std::function<bool()>& stopConfirmed,
                std::string& sError)
    {
        std::vector<double> gx, gy;
        for (const TPoint2D& g : FOutline) {
            gx.push_back(g.fX);
            gy.push_back(g.fY);
        }
        if (!raster.LonLatToGrid(gx, gy)) {
            sError = "the zone cannot be placed in the raster's coordinate system";
            return false;
        }
        MarkCoverage(raster);
        const auto [xMin, xMax] = std::minmax_element(gx.begin(), gx.end());
        const auto [yMin, yMax] = std::minmax_element(gy.begin(), gy.end());
        // One sample beyond the box on every side absorbs the conversions' small errors.
        const int x0 = std::max(0, static_cast<int>(std::floor(*xMin)) - 1);
        const int x1 = std::min(raster.Width() - 1, static_cast<int>(std::ceil(*xMax)) + 1);
        const int y0 = std::max(0, static_cast<int>(std::floor(*yMin)) - 1);
        const int y1 = std::min(raster.Height() - 1, static_cast<int>(std::ceil(*yMax)) + 1);
        if (x0 > x1 || y0 > y1) return true;
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        if (sink != nullptr) sink->ExpectPoints(ExpectedPoints(w, h));
        FWindow.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0.0F);

        // The reader publishes how many rows of the window are in FWindow.
        std::mutex lock;
        std::condition_variable signal;
        int dRowsRead = 0;
        bool bReadFailed = false, bStop = false;
        std::string sReadError;
        std::thread reader([&] {
            for (int done = 0; done < h;) {
                const int rows = std::min(kStripRows, h - done);
                std::string sStripError;
                const bool bRead =
                    raster.ReadRows(x0, y0 + done, w, rows,
                                    FWindow.data() + static_cast<std::size_t>(done) * static_cast<std::size_t>(w), sStripError);
                const std::lock_guard<std::mutex> guard(lock);
                if (!bRead) {
                    bReadFailed = true;
                    sReadError = sStripError;
                }
                if (bStop || !bRead) break;
                done += rows;
                dRowsRead = done;
                signal.notify_all();
            }
            const std::lock_guard<std::mutex> guard(lock);
            bReadFailed = bReadFailed || dRowsRead < h;
            signal.notify_all();
        });
        // Ends the reader (at once when stopping, else once it has read the whole window, which
        // the border's heights need); false when the window is not whole.
        const auto finish = [&](bool bStopReading) {
            if (bStopReading) {
                const std::lock_guard<std::mutex> guard(lock);
                bStop = true;
            }
            if (reader.joinable()) reader.join();
            const std::lock_guard<std::mutex> guard(lock);
            return !bReadFailed;
        };
        // Whatever way this ends (an exception from the sink included), the reader is ended.
        struct TReaderStopper {
            const std::function<bool(bool)> stop;
            ~TReaderStopper() { stop(true); }
        } const stopper{finish};
        // Waits until row r of the window is read; false when it never will be.
        const auto rowReady = [&](int r) {
            std::unique_lock<std::mutex> guard(lock);
            signal.wait(guard, [&] { return dRowsRead > r - y0 || bReadFailed; });
            return dRowsRead > r - y0;
        };

        const int c0 = (x0 + FStep - 1) / FStep * FStep;
        const int r0 = (y0 + FStep - 1) / FStep * FStep;
        std::vector<double> lon, lat, east, north, keptX, keptY, keptZ;
        int dLastPercent = -1;
        for (int r = r0; r <= y1; r += FStep) {
            if (!rowReady(r)) {
                const std::lock_guard<std::mutex> guard(lock);
                sError = sReadError.empty() ? "the raster could not be read" : sReadError;
                break;
            }
            const int dPercent = static_cast<int>(100LL * (r - y0) / h);
            if (dPercent != dLastPercent) {
                dLastPercent = dPercent;
                if (progress.Progress(dPercent, "") && stopConfirmed()) {
                    sError.clear();
                    finish(true);
                    return false;
                }
            }
            lon.clear();
            lat.clear();
            for (int c = c0; c <= x1; c += FStep) {
                lon.push_back(c);
                lat.push_back(r);
            }
            if (!raster.GridToLonLat(lon, lat)) continue;
            const std::size_t n = lon.size();
            east.resize(n);
            north.resize(n);
            // A geographic grid's row lies on one parallel: converted as a whole.
            if (std::all_of(lat.begin(), lat.end(), [&](double v) { return v == lat.front(); })) {
                FCt.FromLonsOnParallel(TCoordinateTransformation::PrepareParallel(lat.front()), lon.data(), n, east.data(),
                                       north.data());
            } else {
                for (std::size_t k = 0; k < n; ++k) {
                    const TPoint2D p = FCt.FromLatLngToPoint(TPoint2D{lon[k], lat[k]});
                    east[k] = p.fX;
                    north[k] = p.fY;
                }
            }
            const float* row = FWindow.data() + static_cast<std::size_t>(r - y0) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(c0 - x0);
            keptX.clear();
            keptY.clear();
            keptZ.clear();
            // Piece by piece along the row: a piece that no edge of the zone comes near lies
            // wholly inside or wholly outside, and only the pieces an edge crosses are tested
            // point by point.
            for (std::size_t k0 = 0; k0 < n; k0 += kPiece) {
                const std::size_t k1 = std::min(n, k0 + kPiece);
                const TZoneEdges::TSpan span = FEdges.SpanOf(FZone, east.data() + k0, north.data() + k0, k1 - k0);
                if (span == TZoneEdges::TSpan::Outside) continue;
                for (std::size_t k = k0; k < k1; ++k) {
                    if (span == TZoneEdges::TSpan::Mixed && !FZone.IsInnerPoint({east[k], north[k]})) continue;
                    const double v = row[k * static_cast<std::size_t>(FStep)];
                    if (raster.IsVoid(v)) {
                        ++FVoids;
                        continue;
                    }
                    keptX.push_back(east[k]);
                    keptY.push_back(north[k]);
                    keptZ.push_back(v);
                }
            }
            if (sink != nullptr) sink->AddPoints(keptX.data(), keptY.data(), keptZ.data(), keptX.size());
            FPoints += static_cast<std::int64_t>(keptX.size());
        }
        if (!finish(!sError.empty()) || !sError.empty()) {
            if (sError.empty()) sError = sReadError.empty() ? "the raster could not be read" : sReadError;
            return false;
        }
        progress.Progress(100, "");
        BorderHeights(raster, x0, y0, w, h);
        return true;
    }

    /// Metres between neighbouring samples of the raster near the zone's centre.
    double SampleSpacing(const TGdalRaster& raster) const
    {
        const TPoint2D centre = FCt.FromPointToLatLng(FZone.CalcCenter());
        std::vector<double> gx{centre.fX}, gy{centre.fY};
        if (!raster.LonLatToGrid(gx, gy)) return 30.0;
        std::vector<double> x{gx[0], gx[0] + 1.0, gx[0]}, y{gy[0], gy[0], gy[0] + 1.0};
        if (!raster.GridToLonLat(x, y)) return 30.0;
        TCoordinateTransformation ct = FCt;
        const TPoint2D a = ct.FromLatLngToPoint({x[0], y[0]});
        const TPoint2D b = ct.FromLatLngToPoint({x[1], y[1]});
        const TPoint2D c = ct.FromLatLngToPoint({x[2], y[2]});
        return std::sqrt(Distance2D(a, b) * Distance2D(a, c));
    }

    /// At most how many points a window of w × h samples gives: its samples at the step, and
    /// the border's points. (An estimate from the zone's area falls short where the zone's
    /// outline bends in degrees, and a store that grows by doubling then costs twice over.)
    std::int64_t ExpectedPoints(int w, int h) const
    {
        const std::int64_t dCols = (w + FStep - 1) / FStep, dRows = (h + FStep - 1) / FStep;
        return dCols * dRows + static_cast<std::int64_t>(FBorder.size());
    }

    std::int64_t Points() const { return FPoints; }
    std::int64_t Voids() const { return FVoids; }
    double CoveredShare() const
    {
        if (FProbes.empty()) return 0.0;
        return static_cast<double>(std::count(FCovered.begin(), FCovered.end(), true)) / static_cast<double>(FProbes.size());
    }
    std::vector<TPoint3D>& Border() { return FBorder; }

private:
    void MarkCoverage(const TGdalRaster& raster)
    {
        std::vector<double> gx, gy;
        for (const TPoint2D& g : FProbes) {
            gx.push_back(g.fX);
            gy.push_back(g.fY);
        }
        if (!raster.LonLatToGrid(gx, gy)) return;
        for (std::size_t i = 0; i < FProbes.size(); ++i) {
            if (gx[i] >= -0.5 && gx[i] <= raster.Width() - 0.5 && gy[i] >= -0.5 && gy[i] <= raster.Height() - 0.5) {
                FCovered[i] = true;
            }
        }
    }

    // Bilinear heights of the border points that fall in the window just read (voids left
    // out of the weights).
    void BorderHeights(const TGdalRaster& raster, int x0, int y0, int w, int h)
    {
        std::vector<double> gx, gy;
        for (const TPoint2D& g : FBorderLonLat) {
            gx.push_back(g.fX);
            gy.push_back(g.fY);
        }
        if (!raster.LonLatToGrid(gx, gy)) return;
        for (std::size_t i = 0; i < FBorder.size(); ++i) {
            if (!std::isnan(FBorder[i].fZ)) continue;
            const double x = gx[i] - x0, y = gy[i] - y0;
            if (!(x >= 0.0 && y >= 0.0 && x <= w - 1 && y <= h - 1)) continue;
            const int ix = std::min(static_cast<int>(x), std::max(0, w - 2));
            const int iy = std::min(static_cast<int>(y), std::max(0, h - 2));
            const double fx = x - ix, fy = y - iy;
            double sum = 0.0, weight = 0.0;
            for (int dy = 0; dy <= 1; ++dy) {
                for (int dx = 0; dx <= 1; ++dx) {
                    if (ix + dx >= w || iy + dy >= h) continue;
                    const double wt = (dx == 0 ? 1.0 - fx : fx) * (dy == 0 ? 1.0 - fy : fy);
                    const double v = FWindow[static_cast<std::size_t>(iy + dy) * static_cast<std::size_t>(w) +
                                             static_cast<std::size_t>(ix + dx)];
                    if (wt == 0.0 || raster.IsVoid(v)) continue;
                    sum += wt * v;
                    weight += wt;
                }
            }
            if (weight > 0.0) FBorder[i].fZ = sum / weight;
        }
    }

    TCoordinateTransformation& FCt;
    const TMissionPerimeter& FZone;
    const TZoneEdges FEdges;
    int FStep;
    std::vector<TPoint2D> FOutline;
    std::vector<TPoint2D> FProbes;
    std::vector<bool> FCovered;
    std::vector<TPoint3D> FBorder;
    std::vector<TPoint2D> FBorderLonLat;
    std::vector<float> FWindow;
    std::int64_t FPoints = 0;
    std::int64_t FVoids = 0;
};

} // namespace

int RasterStepForDensity(int dLevel)
{
    static constexpr int kSteps[] = {1, 2, 3, 4, 6};
    return dLevel >= 0 && dLevel < 5 ? kSteps[dLevel] : 1;
}

std::string DemSourceDatum(TDemSource eSource)
{
    switch (eSource) {
    case TDemSource::Srtm1: return "EGM96 geoid";
    case TDemSource::Copernicus30:
    case TDemSource::Copernicus90: return "EGM2008 geoid; a surface model (trees, buildings)";
    case TDemSource::File: break;
    }
    return "";
}

std::string DemSourceDefaultBase(TDemSource eSource)
{
    switch (eSource) {
    case TDemSource::Srtm1: return "https://s3.amazonaws.com/elevation-tiles-prod/skadi";
    case TDemSource::Copernicus30: return "https://copernicus-dem-30m.s3.amazonaws.com";
    case TDemSource::Copernicus90: return "https://copernicus-dem-90m.s3.amazonaws.com";
    case TDemSource::File: break;
    }
    return "";
}

std::string DemTileUrl(TDemSource eSource, const std::string& sBase, int lat, int lon)
{
    const std::string sName = TileName(eSource, lat, lon);
    const std::string sBaseTrim = TrimSlash(sBase);
    if (eSource == TDemSource::Srtm1) return sBaseTrim + "/" + sName.substr(0, 3) + "/" + sName;
    const std::string sFolder = sName.substr(0, sName.size() - 4); // without ".tif"
    return sBaseTrim + "/" + sFolder + "/" + sName;
}

TDemResult TDemAcquisition::Acquire(const TDemRequest& request, const TMissionPerimeter& zone, IPointSink* sink,
                                    IDownloader& downloader, IProgressSink& progress, IUserPrompt& prompt)
{
    FQuality = TDemQuality{};
    FLastError.clear();
    TMissionPerimeter perimeter;
    perimeter.Assign(zone);
    perimeter.CalcBounds();
    if (PCoorTrans == nullptr || !perimeter.IsBoundsValid()) return TDemResult::BoundInvalid;
    TZoneSampler sampler(*PCoorTrans, perimeter, request.dStep);
    if (!sampler.ExtentValid()) return TDemResult::BoundInvalid;
    const int dStep = std::max(1, request.dStep);
    const bool bFile = request.eSource == TDemSource::File;
    FQuality.sDatum = DemSourceDatum(request.eSource);

    // Asks before a large model and refuses one that memory cannot hold.
    const auto sizeAccepted = [&](double fSpacing) {
        const double fEstimate = ShoelaceArea(perimeter) / (fSpacing * fSpacing * dStep * dStep);
        const std::int64_t dLimit = FPointLimit >= 0 ? FPointLimit : PhysicalMemoryBytes() / kBytesPerPoint;
        if (fEstimate > static_cast<double>(dLimit)) {
            FLastError = "The model would have about " + std::to_string(static_cast<long long>(fEstimate)) +
                         " points; this machine's memory holds at most " + std::to_string(dLimit) +
                         ". Choose a lower points density or a smaller zone.";
            return false;
        }
        if (fEstimate > static_cast<double>(kAskPoints) &&
            prompt.AskYesNo(kMsgAskPoints, FormatMessageInt(MessageText(kMsgAskPoints), static_cast<long long>(fEstimate))) !=
                TAnswer::Yes) {
            return false;
        }
        return true;
    };
    // An abort asks whether to stop; true when the user confirms.
    const auto stopConfirmed = [&] {
        if (prompt.AskYesNo(kMsgAskAbort, MessageText(kMsgAskAbort)) == TAnswer::Yes) return true;
        progress.ResetAbort();
        return false;
    };

    TDemResult result = TDemResult::Ok;
    if (bFile) {
        progress.Start(MessageText(kMsgLoadTerrain), MessageText(kMsgWaitLoading));
        progress.Progress(0, MessageText(kMsgLoading) + " - (" + request.sBase + ")");
        std::string sError;
        const auto raster = TGdalRaster::Open(request.sBase, sError);
        if (raster == nullptr) {
            progress.Stop();
            FLastError = request.sBase + ": " + sError;
            return TDemResult::Failed;
        }
        FQuality.sDatum = raster->VerticalDatum().empty() ? "not stated by the file" : raster->VerticalDatum();
        const double fSpacing = sampler.SampleSpacing(*raster);
        if (!sizeAccepted(fSpacing)) {
            progress.Stop();
            return TDemResult::Refused;
        }
        sampler.PrepareBorder(fSpacing * dStep);
        if (!sampler.Sample(*raster, sink, progress, stopConfirmed, sError)) {
            FLastError = sError.empty() ? "" : request.sBase + ": " + sError;
            result = sError.empty() ? TDemResult::Refused : TDemResult::Failed;
        }
        progress.Stop();
    } else {
        double minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;
        sampler.Extent(minLat, maxLat, minLon, maxLon);
        // A geographic grid's cells are narrower east-west by the cosine of the latitude.
        const double fSpacing = TileSpacingArcSec(request.eSource) / 3600.0 * kMetresPerDegree *
                                std::sqrt(std::cos((minLat + maxLat) / 2.0 * M_PI / 180.0));
        if (!sizeAccepted(fSpacing)) return TDemResult::Refused;
        sampler.PrepareBorder(fSpacing * dStep);
        // Each acquisition sees the service as it is now, not as an earlier one found it.
        ForgetRemoteFiles();
        const TScratchFolder scratch(request.sWorkingFolder);
        if (request.eSource == TDemSource::Srtm1 && !scratch.IsReady()) {
            FLastError = scratch.Error();
            return TDemResult::TempDirError;
        }
        bool bStop = false;
        for (int lat = static_cast<int>(std::floor(minLat)); lat <= static_cast<int>(std::floor(maxLat)) && !bStop; ++lat) {
            for (int lon = static_cast<int>(std::floor(minLon)); lon <= static_cast<int>(std::floor(maxLon)) && !bStop; ++lon) {
                const std::string sName = TileName(request.eSource, lat, lon);
                const std::string sUrl = DemTileUrl(request.eSource, request.sBase, lat, lon);
                progress.Start(MessageText(kMsgLoadTerrain), MessageText(kMsgWaitLoading));
                progress.Progress(0, MessageText(kMsgLoading) + " - (" + sName + ")");
                std::string sPath = "/vsicurl/" + sUrl;
                std::string sLocal;
                if (request.eSource == TDemSource::Srtm1) {
                    sLocal = scratch.Path() + sName;
                    const TDownloadResult got = downloader.DownloadToFile(sUrl, sLocal, progress);
                    if (got == TDownloadResult::Aborted) {
                        bStop = stopConfirmed();
                        if (bStop)
                            result = TDemResult::Refused;
                        else
                            result = TDemResult::Failed;
                        progress.Stop();
                        continue;
                    }
                    if (got != TDownloadResult::Ok) {
                        progress.Stop();
                        if (downloader.LastError() == "HTTP 404") {
                            FQuality.MissingTiles.push_back(sName);
                        } else {
                            result = TDemResult::Failed;
                            FLastError = sName + ": " + downloader.LastError();
                        }
                        continue;
                    }
                    sPath = "/vsigzip/" + sLocal;
                }
                std::string sError;
                const auto raster = TGdalRaster::Open(sPath, sError);
                if (raster == nullptr) {
                    progress.Stop();
                    // The library does not tell a missing tile from a failing server: ask it.
                    const std::string sProblem = sLocal.empty() ? RemoteFileProblem(sUrl) : "";
                    if (!sProblem.empty()) sError = sProblem;
                    if (sLocal.empty() && sProblem.find(" 404") != std::string::npos) {
                        // The source publishes no tile where there is only sea.
                        sError.clear();
                        const auto sea = SeaTile(request.eSource, lat, lon, sError);
                        const std::int64_t dBefore = sampler.Points();
                        progress.Start(MessageText(kMsgLoadTerrain), MessageText(kMsgWaitLoading));
                        const bool bSampled = sea != nullptr && sampler.Sample(*sea, sink, progress, stopConfirmed, sError);
                        progress.Stop();
                        if (bSampled) {
                            FQuality.dSeaPoints += sampler.Points() - dBefore;
                        } else if (sError.empty()) {
                            result = TDemResult::Refused;
                            bStop = true;
                        } else {
                            result = TDemResult::Failed;
                            FLastError = sName + ": " + sError;
                        }
                    } else {
                        result = TDemResult::Failed;
                        FLastError = sName + ": " + sError;
                    }
                    if (!sLocal.empty()) std::remove(sLocal.c_str());
                    continue;
                }
                raster->SetHgtVoids(request.eSource == TDemSource::Srtm1);
                if (!sampler.Sample(*raster, sink, progress, stopConfirmed, sError)) {
                    if (sError.empty()) {
                        result = TDemResult::Refused;
                        bStop = true;
                    } else {
                        result = TDemResult::Failed;
                        FLastError = sName + ": " + sError;
                    }
                }
                progress.Stop();
                if (!sLocal.empty()) std::remove(sLocal.c_str());
            }
        }
    }
    FQuality.dPoints = sampler.Points();
    FQuality.dVoids = sampler.Voids();
    FQuality.fCoveredShare = sampler.CoveredShare();
    if (result != TDemResult::Ok) return result;
    if (FQuality.dPoints == 0 && FQuality.fCoveredShare == 0.0) {
        FLastError = bFile ? request.sBase + ": the file's extent misses the zone" : "The source has no data for the zone";
        return TDemResult::NotCovered;
    }
    if (FillBorderHeights(sampler.Border()) && sink != nullptr) sink->SetZoneBoundary(sampler.Border());
    return TDemResult::Ok;
}

} // namespace varnolt
