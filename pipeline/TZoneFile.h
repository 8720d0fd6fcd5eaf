#pragma once

#include "geometry/TPoint.h"

#include <cstddef>
#include <string>
#include <vector>

namespace varnolt {

/// One polygon of a zone file: its outer ring in WGS84 degrees (fX = longitude, fY =
/// latitude), in file order, without the closing repeat of the first vertex.
struct TZonePolygon {
    std::string sName; ///< the feature's name, else "<layer> #<feature id>"
    std::vector<TPoint2D> vertices;
};

/// What a zone file holds. sError is empty when the file was read; then polygons has at
/// least one entry.
struct TZoneFile {
    std::vector<TZonePolygon> polygons;
    std::string sError;
};

/// Reads every polygon of a vector file through the vector library: GeoJSON, KML, KMZ,
/// Shapefile, GeoPackage or any other format it opens, from every layer, reprojected to WGS84
/// when the layer has another reference system. A zone is one simple polygon: a polygon with
/// holes or a multipolygon of more than one part is refused with a message naming the
/// feature, as is a file without any polygon. Points and lines are skipped.
TZoneFile ReadZoneFile(const std::string& sPath);

/// The vertices with the fewest removed that fit dMaxVertices: while there are too many, the
/// vertex that spans the smallest triangle with its two neighbours (areas measured on a local
/// plane, longitudes scaled by the cosine of the latitude) is dropped. Unchanged when it
/// already fits; dMaxVertices below 3 is taken as 3.
std::vector<TPoint2D> SimplifyZone(const std::vector<TPoint2D>& vertices, std::size_t dMaxVertices);

} // namespace varnolt
