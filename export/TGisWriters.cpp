/*
 * Writes survey layers and raster grids through GDAL into a private in-memory folder, then copies
 * each finished file into a TExportFileSet, so nothing partial touches the disk. AddGisVectorFiles
 * chooses a driver by format. It builds either one dataset per layer (contours, zone, points, told
 * apart by file-name suffix) or one dataset holding all three. TLayerWriter creates each layer and
 * its fields and turns GDAL refusals into TExportError. AddGeoTiff and AddClassGeoTiff share
 * WriteGeoTiffBand, which creates a tiled, deflated GeoTIFF, georeferences it and lets a callback
 * set up the band. Error messages rely on resetting GDAL's last error before an operation and
 * reading it afterwards.
 */
#include "export/TGisWriters.h"

#include "export/TExportError.h"
#include "export/TExportFileSet.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace varnolt {

namespace {

void RegisterDrivers()
{
    static std::once_flag once;
    // Drivers are registered once per process, even when exports run on several threads.
    std::call_once(once, [] { GDALAllRegister(); });
}

std::string LastGdalError()
{
    const char* sz = CPLGetLastErrorMsg();
    // GDAL may leave the message empty, so a fallback keeps the exception text readable.
    return sz != nullptr && *sz != '\0' ? sz : "no reason given";
}

// A private folder of the GIS library's in-memory file system: the drivers write there, and the
// files are handed to the export's file set whole, so that nothing partial reaches the disk.
class TMemoryFolder {
public:
    TMemoryFolder()
    {
        // A process-wide atomic counter gives each instance its own folder, so exports running at
        // the same time never share files.
        static std::atomic<unsigned> dNext{0};
        sPath = "/vsimem/varnolt_export_" + std::to_string(dNext++);
        VSIMkdir(sPath.c_str(), 0755);
    }
    // The memory files are freed when the folder leaves scope, including during an exception,
    // after MoveInto has copied them.
    ~TMemoryFolder() { VSIRmdirRecursive(sPath.c_str()); }
    TMemoryFolder(const TMemoryFolder&) = delete;
    TMemoryFolder& operator=(const TMemoryFolder&) = delete;

    std::string PathOf(const std::string& sName) const { return sPath + "/" + sName; }

    // Every file of the folder into files, placed in sDestFolder under its own name.
    void MoveInto(const std::string& sDestFolder, TExportFileSet& files) const
    {
        // The list is null-terminated, or null when nothing can be listed, and is freed with
        // CSLDestroy.
        char** names = VSIReadDir(sPath.c_str());
        for (int i = 0; names != nullptr && names[i] != nullptr; ++i) {
            const std::string sName = names[i];
            if (sName == "." || sName == "..") continue;
            vsi_l_offset dLength = 0;
            // With FALSE the buffer stays owned by the memory file, so its bytes are copied into a
            // std::string before the folder is removed. A file without a buffer is skipped.
            GByte* data = VSIGetMemFileBuffer(PathOf(sName).c_str(), &dLength, FALSE);
            if (data == nullptr) continue;
            files.Add((std::filesystem::path(sDestFolder) / sName).string(),
                      std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(dLength)));
        }
        CSLDestroy(names);
    }

private:
    std::string sPath;
};

struct TDatasetCloser {
    void operator()(GDALDataset* ds) const { GDALClose(ds); }
};
using TDatasetPtr = std::unique_ptr<GDALDataset, TDatasetCloser>;

OGRSpatialReference SpatialReference(const TGisCrs& crs, const std::string& sFileName)
{
    OGRSpatialReference srs;
    if (srs.importFromEPSG(crs.dEpsg) != OGRERR_NONE) {
        throw TExportError("Cannot write \"" + sFileName + "\": the GIS library does not know EPSG:" + std::to_string(crs.dEpsg));
    }
    // Without this, GDAL uses the authority's axis order, which for EPSG:4326 puts latitude first;
    // this keeps x as easting or longitude.
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER); // x easting or longitude, y northing or latitude
    return srs;
}

TDatasetPtr CreateVectorDataset(const char* szDriver, const std::string& sPath, const std::string& sFileName)
{
    RegisterDrivers();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(szDriver);
    if (driver == nullptr)
        throw TExportError("Cannot write \"" + sFileName + "\": the GIS library has no " + szDriver + " driver");
    // The error is reset first, so a message read after a failed Create belongs to this call.
    CPLErrorReset();
    // A vector dataset is created with no raster size and no bands.
    TDatasetPtr ds(driver->Create(sPath.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!ds) throw TExportError("Cannot write \"" + sFileName + "\": " + LastGdalError());
    return ds;
}

class TLayerWriter {
public:
    TLayerWriter(GDALDataset& ds, const char* szName, OGRSpatialReference& srs, OGRwkbGeometryType type,
                 const std::string& sFileName)
        : sFile(sFileName)
    {
        // A dataset without a driver gives "", so no option is set.
        const std::string sDriver = ds.GetDriver() != nullptr ? ds.GetDriver()->GetDescription() : "";
        CPLStringList options;
        // Longitude and latitude as RFC 7946 has them, with no other coordinate system named.
        if (sDriver == "GeoJSON") options.SetNameValue("RFC7946", "YES");
        CPLErrorReset();
        Layer = ds.CreateLayer(szName, &srs, type, options.List());
        if (Layer == nullptr) Fail();
    }

    void AddField(const char* szName, OGRFieldType type, int dWidth = 0, int dPrecision = 0)
    {
        OGRFieldDefn field(szName, type);
        // Zero keeps the driver's default width and precision.
        if (dWidth > 0) field.SetWidth(dWidth);
        if (dPrecision > 0) field.SetPrecision(dPrecision);
        if (Layer->CreateField(&field) != OGRERR_NONE) Fail();
    }

    void Describe(const TGisCrs& crs)
    {
        // These are layer metadata items; whether they reach the file depends on the driver.
        Layer->SetMetadataItem("HEIGHT_UNIT", crs.sHeightUnit.c_str());
        if (!crs.sVerticalDatum.empty()) Layer->SetMetadataItem("VERTICAL_DATUM", crs.sVerticalDatum.c_str());
    }

    OGRFeature* NewFeature() { return OGRFeature::CreateFeature(Layer->GetLayerDefn()); }

    // Stores and frees the feature.
    void Store(OGRFeature* feature)
    {
        // The feature is destroyed before Fail, so it is freed on both paths; the caller must not
        // touch it after Store.
        const OGRErr err = Layer->CreateFeature(feature);
        OGRFeature::DestroyFeature(feature);
        if (err != OGRERR_NONE) Fail();
    }

private:
    // Reads GDAL's last error, which is why the constructor resets it before CreateLayer.
    [[noreturn]] void Fail() const { throw TExportError("Cannot write \"" + sFile + "\": " + LastGdalError()); }

    OGRLayer* Layer = nullptr;
    std::string sFile;
};

// Shoelace sum over the open ring, wrapping from the last vertex back to the first; the absolute
// value makes either winding positive. Example: the unit square (0,0),(1,0),(1,1),(0,1) gives
// 0+1+1+0 = 2, so the area is 1.
double RingArea(const std::vector<TPoint2D>& ring)
{
    double f = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const TPoint2D& p = ring[i];
        const TPoint2D& q = ring[(i + 1) % ring.size()];
        f += p.fX * q.fY - q.fX * p.fY;
    }
    return std::fabs(f) / 2.0;
}

void WriteContours(GDALDataset& ds, const char* szLayer, OGRSpatialReference& srs, const TGisLayers& layers, const TGisCrs& crs,
                   const std::string& sFileName)
{
    TLayerWriter w(ds, szLayer, srs, wkbLineString25D, sFileName);
    w.AddField("elevation", OFTReal, 12, 3);
    w.AddField("unit", OFTString, 20);
    w.AddField("highlight", OFTInteger, 1);
    w.Describe(crs);
    for (const TGisContour& c : layers.contours) {
        // A line string needs at least two points, so shorter contours are left out without
        // notice.
        if (c.vertices.size() < 2) continue;
        OGRFeature* f = w.NewFeature();
        f->SetField("elevation", c.fElevation);
        f->SetField("unit", crs.sHeightUnit.c_str());
        f->SetField("highlight", c.bMaster ? 1 : 0);
        auto* line = new OGRLineString();
        line->setNumPoints(static_cast<int>(c.vertices.size()));
        for (std::size_t i = 0; i < c.vertices.size(); ++i) {
            line->setPoint(static_cast<int>(i), c.vertices[i].fX, c.vertices[i].fY, c.vertices[i].fZ);
        }
        // The feature takes ownership of the line and frees it with itself in Store.
        f->SetGeometryDirectly(line);
        w.Store(f);
    }
}

void WriteZone(GDALDataset& ds, const char* szLayer, OGRSpatialReference& srs, const TGisLayers& layers, const TGisCrs& crs,
               const std::string& sFileName)
{
    TLayerWriter w(ds, szLayer, srs, wkbPolygon, sFileName);
    w.AddField("area", OFTReal, 18, 3);
    w.Describe(crs);
    // The layer and its field exist even with no zone, so the file still has the layer. Fewer than
    // three points make no polygon, so no feature is written.
    if (layers.zone.size() < 3) return;
    OGRFeature* f = w.NewFeature();
    // In longitude/latitude the shoelace sum would be in square degrees, so 0 is written instead.
    f->SetField("area", crs.dEpsg == 4326 ? 0.0 : RingArea(layers.zone));
    auto* ring = new OGRLinearRing();
    for (const TPoint2D& p : layers.zone) ring->addPoint(p.fX, p.fY);
    // The zone is stored open; closeRings repeats the first point at the end.
    ring->closeRings();
    auto* polygon = new OGRPolygon();
    polygon->addRingDirectly(ring);
    f->SetGeometryDirectly(polygon);
    w.Store(f);
}

void WritePoints(GDALDataset& ds, const char* szLayer, OGRSpatialReference& srs, const TGisLayers& layers, const TGisCrs& crs,
                 const std::string& sFileName)
{
    TLayerWriter w(ds, szLayer, srs, wkbPoint25D, sFileName);
    w.AddField("id", OFTInteger, 10);
    w.AddField("elevation", OFTReal, 12, 3);
    w.Describe(crs);
    // Ids count from 1 in the order of layers.points.
    int dId = 1;
    for (const TPoint3D& p : layers.points) {
        OGRFeature* f = w.NewFeature();
        f->SetField("id", dId++);
        f->SetField("elevation", p.fZ);
        f->SetGeometryDirectly(new OGRPoint(p.fX, p.fY, p.fZ));
        w.Store(f);
    }
}

using TLayerFn = void (*)(GDALDataset&, const char*, OGRSpatialReference&, const TGisLayers&, const TGisCrs&, const std::string&);

} // namespace

void AddGisVectorFiles(GisVectorFormat format, const std::string& sFileName, const TGisLayers& layers, const TGisCrs& crs,
                       TExportFileSet& files)
{
    OGRSpatialReference srs = SpatialReference(crs, sFileName);
    const std::filesystem::path target(sFileName);
    const std::string sFolder = target.parent_path().string();
    const std::string sStem = target.stem().string();
    const std::string sExt = target.extension().string();
    TMemoryFolder memory;

    const auto oneFilePerLayer = [&](const char* szDriver) {
        // The contours take the chosen name: "site.shp" gives "site.shp", "site_zone.shp" and
        // "site_points.shp", each with one layer named after its stem.
        const std::pair<std::string, TLayerFn> parts[] = {{"", &WriteContours}, {"_zone", &WriteZone}, {"_points", &WritePoints}};
        for (const auto& [sSuffix, write] : parts) {
            const std::string sName = sStem + sSuffix + sExt;
            TDatasetPtr ds = CreateVectorDataset(szDriver, memory.PathOf(sName), sFileName);
            write(*ds, (sStem + sSuffix).c_str(), srs, layers, crs, sFileName);
            // Closing the dataset writes it into the memory folder before the next one is created.
            ds.reset();
        }
    };
    // sInner: the document's name inside a zip archive of the chosen name ("" for none).
    const auto allInOne = [&](const char* szDriver, const std::string& sInner = "") {
        const std::string sName = target.filename().string();
        // With sInner, the /vsizip/ prefix makes the driver write sInner inside a zip that carries
        // the chosen name; for example "site.kmz" holds "doc.kml".
        const std::string sPath = sInner.empty() ? memory.PathOf(sName) : "/vsizip/" + memory.PathOf(sName) + "/" + sInner;
        TDatasetPtr ds = CreateVectorDataset(szDriver, sPath, sFileName);
        // A driver without transactions refuses here, and the layers are then written without one.
        const bool bTransaction = ds->StartTransaction() == OGRERR_NONE;
        WriteContours(*ds, "contours", srs, layers, crs, sFileName);
        WriteZone(*ds, "zone", srs, layers, crs, sFileName);
        WritePoints(*ds, "points", srs, layers, crs, sFileName);
        if (bTransaction && ds->CommitTransaction() != OGRERR_NONE) {
            throw TExportError("Cannot write \"" + sFileName + "\": " + LastGdalError());
        }
        // Closing performs the dataset's last writes, so the error is reset before the close and
        // checked after it.
        CPLErrorReset();
        ds.reset();
        if (CPLGetLastErrorType() >= CE_Failure) throw TExportError("Cannot write \"" + sFileName + "\": " + LastGdalError());
    };

    switch (format) {
    case GisVectorFormat::GeoPackage: allInOne("GPKG"); break;
    case GisVectorFormat::Shapefile: oneFilePerLayer("ESRI Shapefile"); break;
    case GisVectorFormat::GeoJson: oneFilePerLayer("GeoJSON"); break;
    // The plain KML writer streams its document (the other one builds it whole and takes
    // minutes for a hundred thousand points). It names no altitude mode, so viewers drape the
    // features on their own terrain; the heights stay in the coordinates.
    case GisVectorFormat::Kml: allInOne("KML"); break;
    case GisVectorFormat::Kmz: allInOne("KML", "doc.kml"); break;
    }
    // Files are copied only once every dataset is closed, and they go beside the chosen file.
    memory.MoveInto(sFolder, files);
}

namespace {

// Writes one band of grid through GeoTIFF into memory and moves the file into place; setup
// gives the band its nodata, unit, names and colours, data points at the cells (rows from north).
void WriteGeoTiffBand(const std::string& sFileName, const TRasterGrid& grid, GDALDataType eType, const void* data,
                      const char* szPredictor, const TGisCrs& crs, TExportFileSet& files,
                      const std::function<void(GDALRasterBand&)>& setup)
{
    RegisterDrivers();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
    if (driver == nullptr) throw TExportError("Cannot write \"" + sFileName + "\": the GIS library has no GeoTIFF driver");
    const auto fail = [&sFileName] { throw TExportError("Cannot write \"" + sFileName + "\": " + LastGdalError()); };
    TMemoryFolder memory;
    const std::string sName = std::filesystem::path(sFileName).filename().string();
    CPLStringList options;
    options.SetNameValue("COMPRESS", "DEFLATE");
    options.SetNameValue("PREDICTOR", szPredictor);
    options.SetNameValue("TILED", "YES");
    options.SetNameValue("BIGTIFF", "IF_SAFER");
    CPLErrorReset();
    {
        // One band of dCols by dRows cells. BIGTIFF IF_SAFER switches to BigTIFF only when the
        // size may need it.
        TDatasetPtr ds(driver->Create(memory.PathOf(sName).c_str(), grid.dCols, grid.dRows, 1, eType, options.List()));
        if (!ds) fail();
        // North-up transform: origin at the north-west corner and a negative row step, because
        // rows run from north. With fWestX 1000, fNorthY 5000 and fCell 2, column 3, row 1 has its
        // corner at (1006, 4998).
        double transform[6] = {grid.fWestX, grid.fCell, 0.0, grid.fNorthY, 0.0, -grid.fCell};
        OGRSpatialReference srs = SpatialReference(crs, sFileName);
        if (ds->SetGeoTransform(transform) != CE_None || ds->SetSpatialRef(&srs) != CE_None) fail();
        // Area means each value covers a whole cell whose corner the transform gives.
        ds->SetMetadataItem("AREA_OR_POINT", "Area");
        if (!crs.sVerticalDatum.empty()) ds->SetMetadataItem("VERTICAL_DATUM", crs.sVerticalDatum.c_str());
        ds->SetMetadataItem("HEIGHT_UNIT", crs.sHeightUnit.c_str());
        GDALRasterBand* band = ds->GetRasterBand(1);
        setup(*band);
        // Spacings of 0 mean the buffer is packed row by row in eType.
        if (band->RasterIO(GF_Write, 0, 0, grid.dCols, grid.dRows, const_cast<void*>(data), grid.dCols, grid.dRows, eType, 0, 0,
                           nullptr) != CE_None) {
            fail();
        }
        // FALSE asks for exact statistics over every cell rather than an approximation.
        if (band->ComputeStatistics(FALSE, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) >= CE_Failure) {
            CPLErrorReset(); // an all-nodata grid has no statistics; the file is still right
        }
        ds->FlushCache();
        // The block's closing brace closes the dataset, which writes the remaining tiles; the
        // check after it catches failures there.
        if (CPLGetLastErrorType() >= CE_Failure) fail();
    }
    if (CPLGetLastErrorType() >= CE_Failure) fail();
    memory.MoveInto(std::filesystem::path(sFileName).parent_path().string(), files);
}

} // namespace

void AddGeoTiff(const std::string& sFileName, const TRasterGrid& grid, const std::vector<float>& values, float fNoData,
                const TGisCrs& crs, TExportFileSet& files)
{
    // Predictor 3 is the floating-point predictor; the class grid uses 2, horizontal differencing.
    WriteGeoTiffBand(sFileName, grid, GDT_Float32, values.data(), "3", crs, files, [&](GDALRasterBand& band) {
        band.SetNoDataValue(fNoData);
        // "metre" is written as "m"; any other unit goes in as given.
        band.SetUnitType(crs.sHeightUnit == "metre" ? "m" : crs.sHeightUnit.c_str());
        band.SetDescription("elevation");
    });
}

void AddClassGeoTiff(const std::string& sFileName, const TRasterGrid& grid, const std::vector<std::uint8_t>& cells,
                     const std::vector<TRasterClass>& classes, const TGisCrs& crs, TExportFileSet& files)
{
    WriteGeoTiffBand(sFileName, grid, GDT_Byte, cells.data(), "2", crs, files, [&](GDALRasterBand& band) {
        band.SetNoDataValue(kClassNoData);
        band.SetDescription("slope class");
        GDALColorTable colours;
        CPLStringList names;
        // Class i becomes palette entry i, fully opaque, and category name i, matching the cell
        // values 0, 1 and so on.
        for (std::size_t i = 0; i < classes.size(); ++i) {
            const GDALColorEntry entry{classes[i].rgb[0], classes[i].rgb[1], classes[i].rgb[2], 255};
            colours.SetColorEntry(static_cast<int>(i), &entry);
            names.AddString(classes[i].sName.c_str());
        }
        const GDALColorEntry none{0, 0, 0, 0};
        // The nodata index gets a fully transparent entry, so cells without a class show nothing.
        colours.SetColorEntry(kClassNoData, &none);
        band.SetColorTable(&colours);
        band.SetColorInterpretation(GCI_PaletteIndex);
        band.SetCategoryNames(names.List());
    });
}

} // namespace varnolt
