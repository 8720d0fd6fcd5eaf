/*
 * Reads zone polygons from a vector file through GDAL/OGR and thins polygon outlines to a vertex
 * limit. ReadZoneFile walks every feature of every layer, names it, converts its geometry to WGS84
 * longitude/latitude when the layer has a reference system, and passes it to ReadPolygon.
 * ReadPolygon keeps single polygons without holes and skips points and lines. The first error
 * discards every polygon read so far, so a result holds either polygons or an error. SimplifyZone
 * repeatedly removes the vertex whose triangle with its neighbours has the least area.
 */
#include "pipeline/TZoneFile.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <queue>

namespace varnolt {

namespace {

struct TCoordinateTransformationDeleter {
    // OGR transformations are released through DestroyCT, the library's own release call, rather
    // than delete.
    void operator()(OGRCoordinateTransformation* ct) const { OGRCoordinateTransformation::DestroyCT(ct); }
};
using TTransformPtr = std::unique_ptr<OGRCoordinateTransformation, TCoordinateTransformationDeleter>;

// The layer's coordinates to WGS84 longitude/latitude; null when the layer has no reference
// system (its coordinates are then taken as degrees).
TTransformPtr ToWGS84(const OGRLayer& layer)
{
    // GetSpatialRef is a non-const member of OGRLayer, hence the cast.
    const OGRSpatialReference* source = const_cast<OGRLayer&>(layer).GetSpatialRef();
    if (source == nullptr) return nullptr;
    // The layer's reference is copied so that changing the axis order does not alter the layer.
    OGRSpatialReference from(*source);
    // Traditional GIS order makes x longitude and y latitude, which matches the fX/fY range check
    // in ReadPolygon.
    from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRSpatialReference to;
    to.SetWellKnownGeogCS("WGS84");
    to.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    // A failed creation also yields null, and the caller then leaves the coordinates unconverted.
    return TTransformPtr(OGRCreateCoordinateTransformation(&from, &to));
}

std::string FeatureName(OGRFeature& feature, const std::string& sLayer)
{
    // "name" is tried before "Name". Without a usable value, the name is the layer name plus the
    // feature id, as in "zones #3".
    const int dField = feature.GetFieldIndex("name") >= 0 ? feature.GetFieldIndex("name") : feature.GetFieldIndex("Name");
    if (dField >= 0 && feature.IsFieldSetAndNotNull(dField)) {
        std::string sName = feature.GetFieldAsString(dField);
        if (!sName.empty()) return sName;
    }
    return sLayer + " #" + std::to_string(feature.GetFID());
}

std::vector<TPoint2D> RingVertices(const OGRLinearRing& ring)
{
    std::vector<TPoint2D> v;
    const int n = ring.getNumPoints();
    v.reserve(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) v.push_back({ring.getX(i), ring.getY(i)});
    // A closing vertex equal to the first is dropped, so a closed square of five points yields
    // four.
    if (v.size() > 1 && v.front().fX == v.back().fX && v.front().fY == v.back().fY) v.pop_back();
    return v;
}

// The polygon of a feature's geometry; an error for holes and multi-part geometries, nothing
// for points and lines.
bool ReadPolygon(const OGRGeometry& geometry, const std::string& sName, TZoneFile& out)
{
    // Returns false only after setting out.sError. True covers both a kept polygon and a skipped
    // geometry.
    const OGRPolygon* polygon = nullptr;
    switch (wkbFlatten(geometry.getGeometryType())) {
    case wkbPolygon: polygon = geometry.toPolygon(); break;
    case wkbMultiPolygon: {
        const OGRMultiPolygon* parts = geometry.toMultiPolygon();
        if (parts->getNumGeometries() != 1) {
            out.sError = "\"" + sName + "\" is a multipolygon of " + std::to_string(parts->getNumGeometries()) +
                         " parts; a zone is one polygon: split it and import one part";
            return false;
        }
        // A multipolygon of exactly one part is accepted as that polygon.
        polygon = parts->getGeometryRef(0);
        break;
    }
    default: return true;
    }
    if (polygon->getNumInteriorRings() > 0) {
        out.sError = "\"" + sName + "\" has " + std::to_string(polygon->getNumInteriorRings()) +
                     " hole(s); a zone is a polygon without holes";
        return false;
    }
    const OGRLinearRing* ring = polygon->getExteriorRing();
    if (ring == nullptr) return true;
    TZonePolygon zone{sName, RingVertices(*ring)};
    // Rings with fewer than three distinct vertices are skipped without an error.
    if (zone.vertices.size() < 3) return true;
    for (const TPoint2D& p : zone.vertices) {
        // The check runs after conversion, so coordinates of a layer without a reference system
        // must already be degrees.
        if (!std::isfinite(p.fX) || !std::isfinite(p.fY) || std::abs(p.fY) > 90.0 || std::abs(p.fX) > 180.0) {
            out.sError = "\"" + sName + "\" has coordinates outside -90..90 / -180..180 degrees";
            return false;
        }
    }
    out.polygons.push_back(std::move(zone));
    return true;
}

} // namespace

TZoneFile ReadZoneFile(const std::string& sPath)
{
    GDALAllRegister();
    TZoneFile out;
    std::string sOpen = sPath;
    // A KMZ is a zip holding the KML; the KML reader opens it through the archive layer too.
    if (sPath.size() > 4 && (sPath.ends_with(".kmz") || sPath.ends_with(".KMZ"))) {
        if (GetGDALDriverManager()->GetDriverByName("LIBKML") == nullptr) sOpen = "/vsizip/" + sPath + "/doc.kml";
    }
    GDALDatasetUniquePtr ds(GDALDataset::Open(sOpen.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    if (!ds) {
        std::error_code ec;
        // The reason is chosen in this order: a missing file first, then GDAL's last error
        // message, then a generic text.
        const std::string sWhy = !std::filesystem::exists(sPath, ec) ? "no such file"
                                 : *CPLGetLastErrorMsg() != '\0'     ? CPLGetLastErrorMsg()
                                                                     : "no reader knows its format";
        out.sError = sPath + ": not a readable vector file (" + sWhy + ")";
        return out;
    }
    for (OGRLayer* layer : ds->GetLayers()) {
        const TTransformPtr transform = ToWGS84(*layer);
        const std::string sLayer = layer->GetName();
        for (const auto& feature : *layer) {
            OGRGeometry* geometry = feature->GetGeometryRef();
            if (geometry == nullptr) continue;
            const std::string sName = FeatureName(*feature, sLayer);
            if (transform && geometry->transform(transform.get()) != OGRERR_NONE) {
                out.sError = sPath + ": \"" + sName + "\" cannot be converted to WGS84 degrees";
                // All or nothing: polygons from earlier features are dropped along with the
                // failing one.
                out.polygons.clear();
                return out;
            }
            if (!ReadPolygon(*geometry, sName, out)) {
                out.sError = sPath + ": " + out.sError;
                out.polygons.clear();
                return out;
            }
        }
    }
    // A readable file holding no polygon is still an error.
    if (out.polygons.empty()) out.sError = sPath + ": the file holds no polygon";
    return out;
}

std::vector<TPoint2D> SimplifyZone(const std::vector<TPoint2D>& vertices, std::size_t dMaxVertices)
{
    // The limit is never below 3, so the result always remains a polygon.
    dMaxVertices = std::max<std::size_t>(dMaxVertices, 3);
    const std::size_t n = vertices.size();
    if (n <= dMaxVertices) return vertices;

    // Local plane in degrees of latitude: longitudes shrink with the cosine of the latitude.
    double fLat = 0.0;
    for (const TPoint2D& p : vertices) fLat += p.fY;
    // Longitudes are scaled by the cosine of the mean latitude, so areas compare in nearly equal
    // units; at a mean latitude of 60° the scale is 0.5.
    const double fScale = std::cos(fLat / static_cast<double>(n) * std::numbers::pi / 180.0);
    // prev and next form a ring of indices, so removing a vertex only relinks its two neighbours.
    std::vector<std::size_t> prev(n), next(n);
    std::vector<bool> gone(n, false);
    // Each neighbour's version is bumped when its area changes, which makes older queue entries
    // for it stale.
    std::vector<std::uint64_t> version(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        prev[i] = (i + n - 1) % n;
        next[i] = (i + 1) % n;
    }
    const auto area = [&](std::size_t i) {
        const TPoint2D& a = vertices[prev[i]];
        const TPoint2D& b = vertices[i];
        const TPoint2D& c = vertices[next[i]];
        return std::abs(((b.fX - a.fX) * (c.fY - a.fY) - (c.fX - a.fX) * (b.fY - a.fY)) * fScale) / 2.0;
    };
    struct TEntry {
        double fArea;
        std::size_t i;
        std::uint64_t dVersion;
        // Ties go to the lower index, so the result does not depend on the queue's internal order.
        bool operator>(const TEntry& o) const { return fArea != o.fArea ? fArea > o.fArea : i > o.i; }
    };
    std::priority_queue<TEntry, std::vector<TEntry>, std::greater<>> queue;
    for (std::size_t i = 0; i < n; ++i) queue.push({area(i), i, 0});
    std::size_t dLeft = n;
    while (dLeft > dMaxVertices && !queue.empty()) {
        const TEntry e = queue.top();
        queue.pop();
        // Stale and removed entries are skipped instead of being erased from the heap.
        if (gone[e.i] || e.dVersion != version[e.i]) continue;
        gone[e.i] = true;
        --dLeft;
        const std::size_t a = prev[e.i], c = next[e.i];
        next[a] = c;
        prev[c] = a;
        // Both neighbours now form a new triangle, so their areas are pushed again under their new
        // versions.
        for (const std::size_t k : {a, c}) queue.push({area(k), k, ++version[k]});
    }
    std::vector<TPoint2D> kept;
    kept.reserve(dLeft);
    // Kept vertices stay in their original order; ten vertices with a limit of 4 keep the four
    // left after six removals.
    for (std::size_t i = 0; i < n; ++i) {
        if (!gone[i]) kept.push_back(vertices[i]);
    }
    return kept;
}

} // namespace varnolt
