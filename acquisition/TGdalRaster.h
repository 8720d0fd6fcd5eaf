#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace varnolt {

/// One band of a raster DEM opened with the raster library: a local file, a file inside a
/// gzip stream ("/vsigzip/..."), or a remote file read by HTTP ranges ("/vsicurl/http://...").
/// Grid positions are in pixel units with sample (column c, row r) at (c, r): the centre of the
/// pixel, whether the file declares its samples as points or as areas.
class TGdalRaster {
public:
    ~TGdalRaster();
    TGdalRaster(const TGdalRaster&) = delete;
    TGdalRaster& operator=(const TGdalRaster&) = delete;

    /// Opens the first band of sPath read-only. nullptr, with the library's reason in sError,
    /// when it cannot be opened, has no band or no georeference.
    static std::unique_ptr<TGdalRaster> Open(const std::string& sPath, std::string& sError);

    /// A raster of w × h samples of height 0 on a longitude/latitude grid (WGS84): (lon0, lat0)
    /// is the centre of the first sample, dLon and dLat the steps between columns and rows
    /// (dLat negative for rows running south). Stands for the open sea where a source has no
    /// tile. nullptr, with the reason in sError, when the library cannot make it.
    static std::unique_ptr<TGdalRaster> OpenFlat(int w, int h, double lon0, double lat0, double dLon, double dLat,
                                                 std::string& sError);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    /// The file's coordinates are longitude/latitude degrees (WGS84 or another geographic
    /// system, taken as WGS84).
    bool IsGeographic() const { return FToLonLat == nullptr; }
    /// The vertical datum the file declares ("" when it declares none).
    const std::string& VerticalDatum() const { return FVerticalDatum; }
    /// Whether a value is no height: the band's nodata value, a non-finite value, or (with
    /// bHgtVoids) a magnitude of 30000 or more as in the SRTM void convention.
    bool IsVoid(double v) const
    {
        if (!std::isfinite(v)) return true;
        if (FHasNoData && v == FNoData) return true;
        return FHgtVoids && std::abs(v) >= kHgtVoidLimit;
    }
    void SetHgtVoids(bool b) { FHgtVoids = b; }

    /// Longitude/latitude (degrees) of grid positions (column, row) in place; false when the
    /// conversion fails.
    bool GridToLonLat(std::vector<double>& x, std::vector<double>& y) const;
    /// Grid positions of longitude/latitude points in place; false when the conversion fails.
    bool LonLatToGrid(std::vector<double>& x, std::vector<double>& y) const;

    /// Reads rows y0..y0+h−1 of columns x0..x0+w−1 into dst (row-major, w·h heights). False,
    /// with the library's reason in sError, when the read fails. Safe to call from another
    /// thread than the conversions, as long as one thread at a time reads.
    bool ReadRows(int x0, int y0, int w, int h, float* dst, std::string& sError) const;

private:
    static constexpr double kHgtVoidLimit = 30000.0;

    TGdalRaster() = default;

    void* FDataset = nullptr;  // GDALDatasetH
    void* FBand = nullptr;     // GDALRasterBandH
    void* FToLonLat = nullptr; // OGRCoordinateTransformationH, null for geographic files
    void* FFromLonLat = nullptr;
    int FWidth = 0, FHeight = 0;
    double FGeo[6] = {};    // pixel-centre grid → file coordinates
    double FInvGeo[6] = {}; // file coordinates → pixel-centre grid
    bool FHasNoData = false;
    double FNoData = 0.0;
    bool FHgtVoids = false;
    std::string FVerticalDatum;
};

/// Drops what the library keeps of remote files it read (their sizes, parts of their
/// content), so they are fetched anew.
void ForgetRemoteFiles();

/// Why the remote file sUrl cannot be had, as its server or the connection says ("HTTP error
/// code : 404", "Failed to connect ..."); "" when it answers.
std::string RemoteFileProblem(const std::string& sUrl);

/// Makes the raster library ready (drivers, network options); safe to call more than once.
void EnsureGdalReady();

} // namespace varnolt
