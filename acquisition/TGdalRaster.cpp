/*
 * Wraps the raster library so that one band of a DEM can be opened, placed on longitude/latitude
 * and read in windows. Every entry point first calls EnsureGdalReady, which registers the drivers
 * and network options once. Open and OpenFlat fill FGeo, which maps pixel-centre grid positions to
 * file coordinates, and FInvGeo, which maps back; for a non-geographic file they also build
 * transformations to and from WGS84, and GridToLonLat and LonLatToGrid chain those with the affine
 * step. TErrorCollector holds the library's error messages during a call, so the first failure can
 * be reported in sError.
 */
#include "acquisition/TGdalRaster.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_http.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace varnolt {
namespace {

// Returns the message of the library's last error, or sFallback when there is none or it is empty.
std::string LastGdalError(const std::string& sFallback)
{
    const char* msg = CPLGetLastErrorMsg();
    return msg != nullptr && *msg != '\0' ? std::string(msg) : sFallback;
}

// Keeps the library's messages of one call (instead of printing them); the first failure is
// what the user is told.
class TErrorCollector {
public:
    // The handler is pushed with this as its user data and popped in the destructor, so a
    // collector must live on the stack for the length of the calls it watches; copying is deleted
    // because the handler points at this object.
    TErrorCollector() { CPLPushErrorHandlerEx(&TErrorCollector::Collect, this); }
    ~TErrorCollector() { CPLPopErrorHandler(); }
    TErrorCollector(const TErrorCollector&) = delete;
    TErrorCollector& operator=(const TErrorCollector&) = delete;

    std::string First(const std::string& sFallback) const { return FFirst.empty() ? sFallback : FFirst; }

private:
    static void CPL_STDCALL Collect(CPLErr eClass, CPLErrorNum, const char* msg)
    {
        auto* self = static_cast<TErrorCollector*>(CPLGetErrorHandlerUserData());
        // Only failures and fatal errors are kept; warnings are dropped, and a later failure never
        // replaces the first one.
        if (self != nullptr && eClass >= CE_Failure && self->FFirst.empty() && msg != nullptr) self->FFirst = msg;
    }
    std::string FFirst;
};

// Clones srs with traditional GIS axis order, so a transformed x is longitude and y latitude
// whatever the system's own axis order; the caller owns the copy and must destroy it.
OGRSpatialReferenceH NewTraditional(OGRSpatialReferenceH srs)
{
    OGRSpatialReferenceH copy = OSRClone(srs);
    OSRSetAxisMappingStrategy(copy, OAMS_TRADITIONAL_GIS_ORDER);
    return copy;
}

} // namespace

void EnsureGdalReady()
{
    static std::once_flag once;
    std::call_once(once, [] {
        GDALAllRegister();
        // A remote file is read by ranges; no directory listing is asked for next to it, no
        // side file written next to a local one.
        CPLSetConfigOption("GDAL_DISABLE_READDIR_ON_OPEN", "EMPTY_DIR");
        CPLSetConfigOption("GDAL_PAM_ENABLED", "NO");
        // Each network option is set only when it is not already configured, so a value given
        // through the environment or by the user wins.
        if (CPLGetConfigOption("GDAL_HTTP_MAX_RETRY", nullptr) == nullptr) {
            CPLSetConfigOption("GDAL_HTTP_MAX_RETRY", "2");
        }
        if (CPLGetConfigOption("GDAL_HTTP_RETRY_DELAY", nullptr) == nullptr) {
            CPLSetConfigOption("GDAL_HTTP_RETRY_DELAY", "0.5");
        }
        if (CPLGetConfigOption("GDAL_HTTP_CONNECTTIMEOUT", nullptr) == nullptr) {
            CPLSetConfigOption("GDAL_HTTP_CONNECTTIMEOUT", "15");
        }
        if (CPLGetConfigOption("GDAL_HTTP_LOW_SPEED_TIME", nullptr) == nullptr) {
            // With these two options, a transfer slower than 1024 bytes per second for 30 seconds
            // is abandoned.
            CPLSetConfigOption("GDAL_HTTP_LOW_SPEED_TIME", "30");
            CPLSetConfigOption("GDAL_HTTP_LOW_SPEED_LIMIT", "1024");
        }
    });
}

void ForgetRemoteFiles()
{
    EnsureGdalReady();
    VSICurlClearCache();
}

std::string RemoteFileProblem(const std::string& sUrl)
{
    EnsureGdalReady();
    const TErrorCollector errors;
    // NO_BODY asks only for the headers, so checking a remote file does not download it.
    const char* const options[] = {"NO_BODY=YES", nullptr};
    CPLHTTPResult* result = CPLHTTPFetch(sUrl.c_str(), const_cast<char**>(options));
    // When there is no result at all, the reason is the first library failure caught during the
    // fetch, or "no answer".
    if (result == nullptr) return errors.First("no answer");
    std::string sProblem = result->pszErrBuf != nullptr ? result->pszErrBuf : "";
    CPLHTTPDestroyResult(result);
    return sProblem;
}

TGdalRaster::~TGdalRaster()
{
    if (FToLonLat != nullptr) OCTDestroyCoordinateTransformation(static_cast<OGRCoordinateTransformationH>(FToLonLat));
    if (FFromLonLat != nullptr) {
        OCTDestroyCoordinateTransformation(static_cast<OGRCoordinateTransformationH>(FFromLonLat));
    }
    if (FDataset != nullptr) GDALClose(static_cast<GDALDatasetH>(FDataset));
}

std::unique_ptr<TGdalRaster> TGdalRaster::Open(const std::string& sPath, std::string& sError)
{
    EnsureGdalReady();
    std::unique_ptr<TGdalRaster> r(new TGdalRaster);
    {
        // The collector covers the open call alone, so messages from later steps are not taken as
        // the reason the open failed.
        const TErrorCollector errors;
        r->FDataset = GDALOpenEx(sPath.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
        if (r->FDataset == nullptr) {
            sError = errors.First("not a raster the program can read");
            // Returning nullptr destroys r, and its destructor closes whatever was already opened;
            // the same holds for every early return below.
            return nullptr;
        }
    }
    auto* ds = static_cast<GDALDatasetH>(r->FDataset);
    if (GDALGetRasterCount(ds) < 1) {
        sError = "the file holds no raster band";
        return nullptr;
    }
    r->FBand = GDALGetRasterBand(ds, 1);
    r->FWidth = GDALGetRasterXSize(ds);
    r->FHeight = GDALGetRasterYSize(ds);
    double gt[6];
    // A pixel step of 0 would map a whole row or column of samples to one coordinate, so such a
    // file counts as having no georeference.
    if (GDALGetGeoTransform(ds, gt) != CE_None || gt[1] == 0.0 || gt[5] == 0.0) {
        sError = "the file has no georeference";
        return nullptr;
    }
    // Pixel centres: the transform maps pixel corners, so shift by half a pixel.
    r->FGeo[0] = gt[0] + 0.5 * gt[1] + 0.5 * gt[2];
    r->FGeo[1] = gt[1];
    r->FGeo[2] = gt[2];
    // Example: for a north-up 1″ tile whose top edge is latitude 45, gt[5] = −1/3600 and the first
    // row's centre lies at 45 − 1/7200.
    r->FGeo[3] = gt[3] + 0.5 * gt[4] + 0.5 * gt[5];
    r->FGeo[4] = gt[4];
    r->FGeo[5] = gt[5];
    if (GDALInvGeoTransform(r->FGeo, r->FInvGeo) == 0) {
        sError = "the file's georeference cannot be inverted";
        return nullptr;
    }
    int bHasNoData = 0;
    // bHasNoData tells whether the band declares a nodata value at all; without one, IsVoid
    // ignores FNoData.
    r->FNoData = GDALGetRasterNoDataValue(static_cast<GDALRasterBandH>(r->FBand), &bHasNoData);
    r->FHasNoData = bHasNoData != 0;

    OGRSpatialReferenceH srs = GDALGetSpatialRef(ds);
    if (srs == nullptr) {
        sError = "the file does not tell its coordinate system";
        return nullptr;
    }
    // Only a vertical or compound system can carry a VERT_CS node, and its name becomes the
    // reported vertical datum.
    if (OSRIsVertical(srs) != 0 || OSRIsCompound(srs) != 0) {
        const char* vert = OSRGetAttrValue(srs, "VERT_CS", 0);
        if (vert != nullptr) r->FVerticalDatum = vert;
    }
    // A geographic file gets no transformation: its coordinates are taken directly as WGS84
    // degrees, and IsGeographic reports true because FToLonLat stays null.
    if (OSRIsGeographic(srs) == 0) {
        OGRSpatialReferenceH file = NewTraditional(srs);
        OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
        OSRSetWellKnownGeogCS(wgs84, "WGS84");
        OSRSetAxisMappingStrategy(wgs84, OAMS_TRADITIONAL_GIS_ORDER);
        r->FToLonLat = OCTNewCoordinateTransformation(file, wgs84);
        r->FFromLonLat = OCTNewCoordinateTransformation(wgs84, file);
        OSRDestroySpatialReference(file);
        OSRDestroySpatialReference(wgs84);
        if (r->FToLonLat == nullptr || r->FFromLonLat == nullptr) {
            sError = LastGdalError("the file's coordinate system cannot be converted to degrees");
            return nullptr;
        }
    }
    return r;
}

std::unique_ptr<TGdalRaster> TGdalRaster::OpenFlat(int w, int h, double lon0, double lat0, double dLon, double dLat,
                                                   std::string& sError)
{
    EnsureGdalReady();
    // A virtual raster with no sources and no nodata value reads as zeros and holds no samples.
    GDALDriverH vrt = GDALGetDriverByName("VRT");
    const TErrorCollector errors;
    // An empty name keeps the VRT in memory, with nothing written to disk.
    GDALDatasetH ds = vrt != nullptr ? GDALCreate(vrt, "", w, h, 1, GDT_Float32, nullptr) : nullptr;
    if (ds == nullptr) {
        sError = errors.First("a flat raster could not be made");
        return nullptr;
    }
    // The geotransform needs the corner of the first pixel, half a step before its centre: for
    // lon0 = 10 and dLon = 0.01 the corner is 9.995.
    double gt[6] = {lon0 - 0.5 * dLon, dLon, 0.0, lat0 - 0.5 * dLat, 0.0, dLat};
    GDALSetGeoTransform(ds, gt);
    OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
    OSRSetWellKnownGeogCS(wgs84, "WGS84");
    GDALSetSpatialRef(ds, wgs84);
    OSRDestroySpatialReference(wgs84);
    std::unique_ptr<TGdalRaster> r(new TGdalRaster);
    r->FDataset = ds;
    r->FBand = GDALGetRasterBand(ds, 1);
    r->FWidth = w;
    r->FHeight = h;
    // FGeo holds pixel centres directly, so no half-pixel shift is applied here; its rotation
    // terms stay 0 from their initialisation.
    r->FGeo[0] = lon0;
    r->FGeo[1] = dLon;
    r->FGeo[3] = lat0;
    r->FGeo[5] = dLat;
    if (GDALInvGeoTransform(r->FGeo, r->FInvGeo) == 0) {
        sError = "a flat raster needs steps other than 0";
        return nullptr;
    }
    return r;
}

// Converts in two stages: FGeo turns (column, row) into file coordinates, and then, for a
// projected file only, FToLonLat turns those into degrees.
bool TGdalRaster::GridToLonLat(std::vector<double>& x, std::vector<double>& y) const
{
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double c = x[i], r = y[i];
        x[i] = FGeo[0] + c * FGeo[1] + r * FGeo[2];
        y[i] = FGeo[3] + c * FGeo[4] + r * FGeo[5];
    }
    if (FToLonLat == nullptr || x.empty()) return true;
    std::vector<int> ok(x.size(), 0);
    const int n = static_cast<int>(x.size());
    if (OCTTransformEx(static_cast<OGRCoordinateTransformationH>(FToLonLat), n, x.data(), y.data(), nullptr, ok.data()) == 0) {
        return false;
    }
    // The call fails if even one point could not be converted, although the other points have
    // already been overwritten in place.
    return std::all_of(ok.begin(), ok.end(), [](int b) { return b != 0; });
}

bool TGdalRaster::LonLatToGrid(std::vector<double>& x, std::vector<double>& y) const
{
    // Runs in the reverse order of GridToLonLat: degrees are first projected into the file's
    // system, then FInvGeo turns them into fractional pixel-centre positions, so an integer result
    // falls exactly on a sample.
    if (FFromLonLat != nullptr && !x.empty()) {
        std::vector<int> ok(x.size(), 0);
        const int n = static_cast<int>(x.size());
        if (OCTTransformEx(static_cast<OGRCoordinateTransformationH>(FFromLonLat), n, x.data(), y.data(), nullptr, ok.data()) ==
                0 ||
            !std::all_of(ok.begin(), ok.end(), [](int b) { return b != 0; })) {
            return false;
        }
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double px = x[i], py = y[i];
        x[i] = FInvGeo[0] + px * FInvGeo[1] + py * FInvGeo[2];
        y[i] = FInvGeo[3] + px * FInvGeo[4] + py * FInvGeo[5];
    }
    return true;
}

bool TGdalRaster::ReadRows(int x0, int y0, int w, int h, float* dst, std::string& sError) const
{
    const TErrorCollector errors;
    // Reads the window as 32-bit floats whatever the band's own type, packed row after row; dst
    // must hold at least w × h values.
    if (GDALRasterIO(static_cast<GDALRasterBandH>(FBand), GF_Read, x0, y0, w, h, dst, w, h, GDT_Float32, 0, 0) != CE_None) {
        sError = errors.First("the raster could not be read");
        return false;
    }
    return true;
}

} // namespace varnolt
