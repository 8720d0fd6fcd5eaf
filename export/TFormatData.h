#pragma once

#include <cstdint>
#include <string>

namespace varnolt {

/// What an entry of the export format table writes.
enum ExportFormatType : std::uint8_t {
    EFT_INVALID = 0,        ///< no format (filter index out of range)
    EFT_ASSIMP = 1,         ///< a 3D scene written by the asset library
    EFT_DXF = 2,            ///< drawing exchange file
    EFT_CSV = 3,            ///< point list in map coordinates
    EFT_GEO_CSV = 4,        ///< point list in geographic coordinates
    EFT_QV_ASCII_PLY = 5,   ///< PLY mesh, ASCII
    EFT_QV_BINARY_PLY = 6,  ///< PLY mesh, binary little-endian
    EFT_IMAGE_JPG = 7,      ///< the orthoimage as JPEG with world file
    EFT_IMAGE_PNG = 8,      ///< the orthoimage as PNG with world file
    EFT_IMAGE_TIF = 9,      ///< the orthoimage as TIFF with world file
    EFT_GPKG = 10,          ///< GeoPackage: contours, zone and points layers
    EFT_SHAPEFILE = 11,     ///< shapefile set: contours, zone and points
    EFT_GEOJSON = 12,       ///< GeoJSON files (WGS 84): contours, zone and points
    EFT_KML = 13,           ///< KML document (WGS 84): contours, zone and points
    EFT_KMZ = 14,           ///< the KML document zipped
    EFT_DEM_GEOTIFF = 15,   ///< elevation grid interpolated from the terrain model, GeoTIFF
    EFT_CSV_PNEZ = 16,      ///< point list "P,N,E,Z" with a header
    EFT_CSV_ENZ = 17,       ///< point list "E,N,Z" with a header
    EFT_LANDXML = 20,       ///< LandXML 1.2 TIN surface with contours
    EFT_DXF_LABELLED = 21,  ///< drawing exchange file with elevation labels and 2D contours besides the 3D ones
    EFT_SLOPE_GEOTIFF = 19, ///< slope class of every cell (one byte, colour table), GeoTIFF
};

/// One entry of the export format table.
struct TFormatData {
    std::string sId;          ///< format identifier handed to the asset library; a short name for the own formats
    std::string sExtension;   ///< file extension without the dot (as the source reports it)
    std::string sDescription; ///< text shown in the save dialog
    ExportFormatType FormatType = EFT_INVALID;
};

} // namespace varnolt
