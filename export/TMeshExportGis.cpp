// The GIS deliverables of TMeshExport: vector files, the elevation grid and the point lists
// with a header, all in the chosen output coordinate system.

#include "core/NumberFormat.h"
#include "export/TBufferedOutput.h"
#include "export/TExportError.h"
#include "export/TExportFileSet.h"
#include "export/TGisWriters.h"
#include "export/TMeshExport.h"
#include "export/TTinRasterizer.h"
#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace varnolt {

namespace {

// The largest elevation grid written: 400 million cells (1.6 GB of floats).
constexpr double kMaxDemCells = 4.0e8;
// Value every elevation cell starts with; cells that no triangle covers keep it, and it is passed
// to AddGeoTiff as the grid's no-data value.
constexpr float kDemNoData = -32768.0F;

// Plan area only, z is ignored: half the absolute cross product of edges a→b and a→c. For (0,0),
// (2,0), (0,3) this is |2·3 − 0·0| / 2 = 3.
double TriangleArea(const TMeshVertex& a, const TMeshVertex& b, const TMeshVertex& c)
{
    return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
}

} // namespace

// Builds the transform on the first call from OutputCrs and the survey's plane, then returns the
// same object while CrsTransform is set. The constructor throws TExportError when the system is
// unusable, so every export that calls this can throw before writing anything.
const TCrsTransform& TMeshExport::Crs()
{
    if (!CrsTransform) CrsTransform = std::make_unique<TCrsTransform>(OutputCrs, *PCoorTrans);
    return *CrsTransform;
}

// Typical point spacing is the square root of the mesh's plan area per point, in survey metres,
// divided by the output unit's metres to get output units. For 10 000 m² and 100 points, the
// spacing is 10 m, which becomes 32.8 US survey feet and rounds to 33. Spacings of 1 or more round
// to whole units; smaller ones round to tenths, but never below 0.1 (0.34 gives 0.3). Triangles
// and vertices are numbered from 1.
double TMeshExport::DefaultDemCellSize(const TCrsTransform& crs) const
{
    if (MeshPtr == nullptr || MeshPtr->GetPointCount() == 0) return 1.0;
    double fArea = 0.0;
    for (std::int32_t i = 1; i <= MeshPtr->GetTriangleCount(); ++i) {
        const STriangleIndex& t = MeshPtr->TriangleAt(i);
        fArea += TriangleArea(MeshPtr->VertexAt(t.vv0), MeshPtr->VertexAt(t.vv1), MeshPtr->VertexAt(t.vv2));
    }
    const double fSpacing = std::sqrt(fArea / MeshPtr->GetPointCount()) / crs.UnitToMetre();
    // Also catches NaN and a zero total area (no triangles), falling back to a cell of 1.
    if (!(fSpacing > 0.0)) return 1.0;
    return fSpacing >= 1.0 ? std::round(fSpacing) : std::max(0.1, std::round(fSpacing * 10.0) / 10.0);
}

bool TMeshExport::ExportGisVector(ExportFormatType type, const std::string& sPathFileName)
{
    if (MeshPtr == nullptr) return false;
    // Any type not listed below is written as GeoPackage.
    GisVectorFormat format = GisVectorFormat::GeoPackage;
    switch (type) {
    case EFT_SHAPEFILE: format = GisVectorFormat::Shapefile; break;
    case EFT_GEOJSON: format = GisVectorFormat::GeoJson; break;
    case EFT_KML: format = GisVectorFormat::Kml; break;
    case EFT_KMZ: format = GisVectorFormat::Kmz; break;
    default: break;
    }
    // GeoJSON (RFC 7946) and KML are longitude and latitude on WGS 84 by definition, heights
    // in metres; the survey's own inverse gives them, as for the geographic CSV.
    const bool bGeographic =
        format == GisVectorFormat::GeoJson || format == GisVectorFormat::Kml || format == GisVectorFormat::Kmz;
    // Geographic formats get EPSG 4326 and leave crs null, so place() takes the latitude/longitude
    // path; heights then stay in metres and no output transform is built.
    TGisCrs gisCrs;
    gisCrs.sVerticalDatum = sVerticalDatum;
    const TCrsTransform* crs = nullptr;
    if (bGeographic) {
        gisCrs.dEpsg = 4326;
    } else {
        crs = &Crs();
        gisCrs.dEpsg = crs->Epsg();
        gisCrs.sHeightUnit = crs->HeightUnitName();
    }
    // Projected formats go through the output transform. Geographic ones use the survey's own
    // inverse to latitude/longitude, with x = normalized longitude and y = latitude, and z left
    // unchanged in metres.
    const auto place = [&](const TPoint3D& pt) {
        if (crs != nullptr) return crs->Apply(pt);
        const TPoint2D ll = PCoorTrans->FromPointToLatLng(pt.P());
        TPoint3D out = pt;
        out.fX = TCoordinateTransformation::NormalizeLongitude(ll.fX);
        out.fY = ll.fY;
        return out;
    };

    TGisLayers layers;
    // Each polyline becomes one contour; bMaster copies the highlight flag, and the contour's
    // elevation is its first vertex's height. A polyline with no vertices is skipped.
    if (CDLManagerPtr != nullptr) {
        for (TPolyline* pl = CDLManagerPtr->GetFirstPolyline(); pl != nullptr; pl = CDLManagerPtr->GetNextPolyline(pl)) {
            TGisContour c;
            c.bMaster = pl->bHighlight;
            for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v))
                c.vertices.push_back(place(v->ptCoords));
            if (c.vertices.empty()) continue;
            c.fElevation = c.vertices.front().fZ;
            layers.contours.push_back(std::move(c));
        }
    }
    // Perimeter points are 2D: each is lifted to a TPoint3D with a default z, placed, and reduced
    // back to its plane position.
    if (const TMissionPerimeter* zone = Zone()) {
        for (int i = 0; i < zone->GetCount(); ++i) {
            TPoint3D pt;
            pt.SetP(zone->GetPointAt(i));
            layers.zone.push_back(place(pt).P());
        }
    }
    // Every mesh vertex in index order 1..count, so point k of the layer is vertex k+1.
    layers.points.reserve(static_cast<std::size_t>(MeshPtr->GetPointCount()));
    for (std::int32_t i = 1; i <= MeshPtr->GetPointCount(); ++i)
        layers.points.push_back(place(MeshPtr->VertexAt(i).GetPoint3D()));

    // Every layer is built before the files are added, so a point PROJ cannot transform throws
    // before Commit is reached.
    TExportFileSet files;
    AddGisVectorFiles(format, sPathFileName, layers, gisCrs, files);
    files.Commit();
    return true;
}

// Fills pts with every vertex in output coordinates (vertex i at pts[i-1]) and grows the bounding
// box around them. A positive fDemCellSize wins over the computed default. Callers check that the
// mesh exists and is not empty before calling.
TRasterGrid TMeshExport::ModelGrid(const std::string& sPathFileName, std::vector<TPoint3D>& pts)
{
    const TCrsTransform& crs = Crs();
    pts.clear();
    pts.reserve(static_cast<std::size_t>(MeshPtr->GetPointCount()));
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (std::int32_t i = 1; i <= MeshPtr->GetPointCount(); ++i) {
        pts.push_back(crs.Apply(MeshPtr->VertexAt(i).GetPoint3D()));
        minX = std::min(minX, pts.back().fX);
        minY = std::min(minY, pts.back().fY);
        maxX = std::max(maxX, pts.back().fX);
        maxY = std::max(maxY, pts.back().fY);
    }
    const double fCell = fDemCellSize > 0.0 ? fDemCellSize : DefaultDemCellSize(crs);
    // Estimates the cell count, with one extra cell per axis, before anything is allocated. For a
    // 1000 × 500 extent, a cell of 0.05 gives 20001 · 10001 ≈ 2.0e8, which passes. A cell of 0.02
    // gives 50001 · 25001 ≈ 1.25e9, which throws.
    if (((maxX - minX) / fCell + 1.0) * ((maxY - minY) / fCell + 1.0) > kMaxDemCells) {
        throw TExportError("Cannot write \"" + sPathFileName + "\": a cell size of " + FormatFixed(fCell, 3) +
                           " makes a grid of more than 400 million cells; choose a larger cell");
    }
    return TRasterGrid::Covering(minX, minY, maxX, maxY, fCell);
}

bool TMeshExport::ExportDem(const std::string& sPathFileName)
{
    if (MeshPtr == nullptr || MeshPtr->GetPointCount() == 0 || MeshPtr->GetTriangleCount() == 0) return false;
    std::vector<TPoint3D> pts;
    const TRasterGrid grid = ModelGrid(sPathFileName, pts);
    // Row-major grid with dCols cells per row; every cell starts as no-data.
    std::vector<float> values(static_cast<std::size_t>(grid.dCols) * static_cast<std::size_t>(grid.dRows), kDemNoData);
    for (std::int32_t i = 1; i <= MeshPtr->GetTriangleCount(); ++i) {
        const STriangleIndex& t = MeshPtr->TriangleAt(i);
        // Vertex indices are 1-based while pts is 0-based, hence the −1.
        const TPoint3D& a = pts[static_cast<std::size_t>(t.vv0 - 1)];
        const TPoint3D& b = pts[static_cast<std::size_t>(t.vv1 - 1)];
        const TPoint3D& c = pts[static_cast<std::size_t>(t.vv2 - 1)];
        // The barycentric weights of the cell interpolate the three heights. Where two triangles
        // both claim a cell, the later triangle's value stays.
        RasterizeTriangle(grid, a.P(), b.P(), c.P(), [&](std::int32_t col, std::int32_t row, double wa, double wb, double wc) {
            values[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.dCols) + static_cast<std::size_t>(col)] =
                static_cast<float>(wa * a.fZ + wb * b.fZ + wc * c.fZ);
        });
    }
    // Returns the transform already built by ModelGrid.
    const TCrsTransform& crs = Crs();
    TGisCrs gisCrs{crs.Epsg(), crs.HeightUnitName(), sVerticalDatum};
    TExportFileSet files;
    AddGeoTiff(sPathFileName, grid, values, kDemNoData, gisCrs, files);
    files.Commit();
    return true;
}

bool TMeshExport::ExportSlopeClasses(const std::string& sPathFileName)
{
    if (MeshPtr == nullptr || MeshPtr->GetPointCount() == 0 || MeshPtr->GetTriangleCount() == 0) return false;
    std::vector<TPoint3D> pts;
    const TRasterGrid grid = ModelGrid(sPathFileName, pts);
    // The class of a triangle is its own grade in the model's metres, whatever the output
    // coordinate system: a cell takes the class of the triangle its centre lies in.
    const std::vector<std::uint8_t> classOf = ClassifyTriangleSlopes(*MeshPtr, SlopeClasses);
    // Cells outside every triangle keep kClassNoData.
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(grid.dCols) * static_cast<std::size_t>(grid.dRows), kClassNoData);
    for (std::int32_t i = 1; i <= MeshPtr->GetTriangleCount(); ++i) {
        const STriangleIndex& t = MeshPtr->TriangleAt(i);
        // classOf holds one class per triangle, with triangle i at index i-1.
        const std::uint8_t k = classOf[static_cast<std::size_t>(i - 1)];
        RasterizeTriangle(
            grid, pts[static_cast<std::size_t>(t.vv0 - 1)].P(), pts[static_cast<std::size_t>(t.vv1 - 1)].P(),
            pts[static_cast<std::size_t>(t.vv2 - 1)].P(), [&](std::int32_t col, std::int32_t row, double, double, double) {
                cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(grid.dCols) + static_cast<std::size_t>(col)] = k;
            });
    }
    // Class names come from SlopeClasses. Colours are taken from SlopeColours only when it has
    // exactly one per class; otherwise greys run evenly from 230 down to 30. For n = 3 these are
    // 230, 130 and 30, and a single class gets 230.
    std::vector<TRasterClass> classes;
    const int n = SlopeClasses.Count();
    for (int i = 0; i < n; ++i) {
        TRasterClass c;
        c.sName = SlopeClasses.Label(i);
        if (SlopeColours.size() == static_cast<std::size_t>(n)) {
            c.rgb = SlopeColours[static_cast<std::size_t>(i)];
        } else {
            const auto grey = static_cast<std::uint8_t>(230 - (n > 1 ? 200 * i / (n - 1) : 0));
            c.rgb = {grey, grey, grey};
        }
        classes.push_back(c);
    }
    const TCrsTransform& crs = Crs();
    TGisCrs gisCrs{crs.Epsg(), crs.HeightUnitName(), sVerticalDatum};
    TExportFileSet files;
    AddClassGeoTiff(sPathFileName, grid, cells, classes, gisCrs, files);
    files.Commit();
    return true;
}

// CSV with CRLF line ends, three decimals per value. With numbers, the rows are P,N,E,Z, where P
// is the 1-based vertex index and northing comes before easting. Without numbers, the rows are
// E,N,Z.
bool TMeshExport::ExportPointList(bool bWithNumber, const std::string& sPathFileName)
{
    if (MeshPtr == nullptr) return false;
    const TCrsTransform& crs = Crs();
    std::string text = bWithNumber ? "P,N,E,Z\r\n" : "E,N,Z\r\n";
    // Three decimals keep a millimetre in metres and a hundredth of an inch in feet.
    const int dDecimals = 3;
    for (std::int32_t i = 1; i <= MeshPtr->GetPointCount(); ++i) {
        const TPoint3D pt = crs.Apply(MeshPtr->VertexAt(i).GetPoint3D());
        const std::string sE = FormatFixed(pt.fX, dDecimals), sN = FormatFixed(pt.fY, dDecimals),
                          sZ = FormatFixed(pt.fZ, dDecimals);
        text += bWithNumber ? std::to_string(i) + "," + sN + "," + sE + "," + sZ + "\r\n" : sE + "," + sN + "," + sZ + "\r\n";
    }
    TExportFileSet files;
    files.Add(sPathFileName, std::move(text));
    // A .prj file replaces the extension ("pts.csv" gives "pts.prj"), and it is written only when
    // PROJ supplied WKT for the system.
    if (!crs.PrjText().empty()) {
        files.Add(std::filesystem::path(sPathFileName).replace_extension(".prj").string(), crs.PrjText());
    }
    files.Commit();
    return true;
}

} // namespace varnolt
