#pragma once

#include <cstdint>
#include <string>

#include "geometry/TPoint.h"

namespace varnolt {

class TCoordinateTransformation;
class TCrsTransform;

/// The small file written beside an export whose coordinates are plane coordinates, telling
/// how to get absolute ones back. It is JSON (UTF-8, LF line ends), named after the export
/// with ".origin.json" appended ("site.dxf" gives "site.dxf.origin.json"):
///
///     {
///       "file": "site.dxf",
///       "crs": "EPSG:32619",
///       "epsg": 32619,
///       "utm_zone": 19,
///       "hemisphere": "north",
///       "units": "metre",
///       "origin": {"easting": 716400.000, "northing": 4985300.000, "elevation": 0.000},
///       "absolute": "easting = x + origin.easting, northing = y + origin.northing, elevation = z + origin.elevation"
///     }
///
/// "origin" is what was subtracted from every coordinate of the export: all zero when the
/// export is in absolute UTM coordinates; an elevation of 0 when the export keeps heights.
/// The coordinate system is WGS 84 / UTM of the document's zone and hemisphere; "crs",
/// "epsg" and "utm_zone" are null when the zone is not one of 1 to 60.
///
/// An export in another output coordinate system (crs given and not the survey's own plane)
/// records that system instead: its code, "utm_zone" null unless it is a WGS 84 / UTM zone,
/// its name in "crs_name" and its unit in "units"; the origin is then in that unit.
class TOriginFile {
public:
    /// The file that belongs to an export: sExportPath + ".origin.json".
    static std::string PathOf(const std::string& sExportPath);
    /// The EPSG code of WGS 84 / UTM zone dZone: 32600 + zone north, 32700 + zone south; 0 for
    /// a zone outside 1..60.
    static std::int32_t EpsgCode(std::int32_t dZone, bool bSouthHemisphere);
    /// The file's text.
    static std::string Text(const std::string& sExportPath, const TPoint3D& ptOrigin, const TCoordinateTransformation& ctrans,
                            const TCrsTransform* crs = nullptr);
    /// Writes the file beside sExportPath; throws TExportError when it cannot be written.
    static void Write(const std::string& sExportPath, const TPoint3D& ptOrigin, const TCoordinateTransformation& ctrans,
                      const TCrsTransform* crs = nullptr);
};

} // namespace varnolt
