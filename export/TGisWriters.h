#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "export/TTinRasterizer.h"
#include "geometry/TPoint.h"

namespace varnolt {

class TExportFileSet;

/// The vector files of a survey written through the GIS library's drivers.
enum class GisVectorFormat : std::uint8_t {
    GeoPackage, ///< one file, layers contours, zone, points
    Shapefile,  ///< the contours in the chosen file, "<name>_zone.shp" and "<name>_points.shp" beside it
    GeoJson,    ///< as the shapefiles: "<name>.geojson", "<name>_zone.geojson", "<name>_points.geojson"
    Kml,        ///< one document, a folder per layer
    Kmz,        ///< the same, zipped
};

/// The coordinate system a file is written in and what it says about heights.
struct TGisCrs {
    std::int32_t dEpsg = 0;            ///< the horizontal system; 4326 for longitude/latitude files
    std::string sHeightUnit = "metre"; ///< the unit of every z and of the elevation fields
    std::string sVerticalDatum;        ///< of the heights, as the source names it; "" when unknown
};

/// One contour line in the file's coordinates.
struct TGisContour {
    std::vector<TPoint3D> vertices;
    double fElevation = 0.0;
    bool bMaster = false;
};

/// What the vector files hold, already in the file's coordinates (x easting or longitude,
/// y northing or latitude, z the height).
struct TGisLayers {
    std::vector<TGisContour> contours;
    std::vector<TPoint2D> zone; ///< the zone's outline (open ring); empty when there is none
    std::vector<TPoint3D> points;
};

/// Writes the layers in format into files (the chosen file sFileName and the ones beside it
/// that the format needs). Layer contours: 3D line strings with the fields elevation (real),
/// unit (text) and highlight (1 on master contours, else 0); zone: one polygon with its area
/// in the file's unit squared (0 for longitude/latitude files); points: 3D points with the
/// fields id (from 1) and elevation. Every file carries its coordinate system; the height unit
/// and the vertical datum go into the layers' metadata where the format keeps them.
/// Throws TExportError when the GIS library refuses.
void AddGisVectorFiles(GisVectorFormat format, const std::string& sFileName, const TGisLayers& layers, const TGisCrs& crs,
                       TExportFileSet& files);

/// A single-band 32-bit float GeoTIFF of a grid (rows from north, fNoData where the grid has
/// no value), deflate-compressed, with its coordinate system, the band's unit and the
/// vertical datum (metadata item VERTICAL_DATUM). Throws TExportError on refusal.
void AddGeoTiff(const std::string& sFileName, const TRasterGrid& grid, const std::vector<float>& values, float fNoData,
                const TGisCrs& crs, TExportFileSet& files);

/// One class of a classed raster: its name and colour (red, green, blue).
struct TRasterClass {
    std::string sName;
    std::array<std::uint8_t, 3> rgb{};
};

/// The value of a classed raster's cells that hold no class.
inline constexpr std::uint8_t kClassNoData = 255;

/// A single-band byte GeoTIFF of a grid of class numbers (0 = classes[0], …; kClassNoData
/// where the grid has none), deflate-compressed, with its coordinate system, a colour table
/// and the class names as the band's categories. Throws TExportError on refusal.
void AddClassGeoTiff(const std::string& sFileName, const TRasterGrid& grid, const std::vector<std::uint8_t>& cells,
                     const std::vector<TRasterClass>& classes, const TGisCrs& crs, TExportFileSet& files);

} // namespace varnolt
