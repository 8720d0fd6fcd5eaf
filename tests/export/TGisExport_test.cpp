// The GIS deliverables of a real survey (vector files, elevation grid, point lists) read back by
// GDAL's Python bindings, and the output coordinate systems checked against PROJ's cs2cs.
#include "export/TExportError.h"
#include "export/TMeshExport.h"
#include "export/TOutputCrs.h"
#include "terrain/TTriangleSlopes.h"

#include "core/NumberFormat.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::FolderEntries;
using testing::ReadWholeFile;
using testing::RunCommand;
using testing::SplitLines;
using testing::Words;

// Metres in one US survey foot, so a metre value divided by it gives feet: 100 m / kUsFoot ≈
// 328.083 ftUS. Heights, cell sizes and tolerances below are converted with it.
constexpr double kUsFoot = 1200.0 / 3937.0;

// Builds a point from its three coordinates so that tables of test points can be written inline.
TPoint3D Pt(double x, double y, double z)
{
    TPoint3D p;
    p.fX = x;
    p.fY = y;
    p.fZ = z;
    return p;
}

// Runs the GDAL reader script in the given mode over the files and returns its output as one list
// of words per non-empty line. Callers pick fields by their position in these lists.
std::vector<std::vector<std::string>> ReadGis(const std::string& sMode, const std::vector<fs::path>& files)
{
    // The script path macro must expand to a string literal, since it is joined to the
    // neighbouring literals at compile time; each argument is wrapped in single quotes for the
    // shell.
    std::string sCommand = "/usr/bin/python3 '" VARNOLT_READ_GIS_SCRIPT "' " + sMode;
    for (const fs::path& f : files) sCommand += " '" + f.string() + "'";
    int dStatus = 0;
    // Standard error is merged into the captured output, so a failing read shows its own message
    // in the expectation below.
    const std::string sOut = RunCommand(sCommand + " 2>&1", dStatus);
    // EXPECT rather than ASSERT, so the lines read so far are still returned; callers then check
    // their counts and sizes.
    EXPECT_EQ(dStatus, 0) << "GDAL's Python bindings (python3-gdal) read: " << sOut;
    std::vector<std::vector<std::string>> lines;
    for (const std::string& sLine : SplitLines(sOut, "\n")) {
        // Blank lines are dropped, so the number of lines matches the number of records the script
        // printed.
        if (!sLine.empty()) lines.push_back(Words(sLine));
    }
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Output coordinate system
// ---------------------------------------------------------------------------------------------

TEST(TOutputCrs, ReadsAndWritesItsTextForm)
{
    // One case per row: the text given to Parse, whether it must be accepted, and the canonical
    // form ToString must give back.
    struct TRow {
        const char* szText;
        bool bOk;
        const char* szCanonical;
    };
    // The accepted rows show case folding (AUTO to auto, utm:1s to utm:1S, epsg to EPSG). The
    // refused rows cover zones 0 and 61 outside 1 to 60, a missing or wrong hemisphere letter, a
    // missing zone, an empty, negative or non-numeric code, a bare number and empty text.
    const TRow rows[] = {
        {"auto", true, "auto"},
        {"AUTO", true, "auto"},
        {"utm:19N", true, "utm:19N"},
        {"utm:1s", true, "utm:1S"},
        {"UTM:60N", true, "utm:60N"},
        {"EPSG:3437", true, "EPSG:3437"},
        {"epsg:2249", true, "EPSG:2249"},
        {"utm:0N", false, ""},
        {"utm:61S", false, ""},
        {"utm:19", false, ""},
        {"utm:19X", false, ""},
        {"utm:N", false, ""},
        {"EPSG:", false, ""},
        {"EPSG:-5", false, ""},
        {"EPSG:12a", false, ""},
        {"3437", false, ""},
        {"", false, ""},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.szText);
        // Starts from EPSG:1 as a marker, so a refused text can be shown to leave the previous
        // choice untouched.
        TOutputCrs crs = TOutputCrs::Epsg(1);
        std::string sError;
        EXPECT_EQ(TOutputCrs::Parse(r.szText, crs, sError), r.bOk);
        if (r.bOk) {
            EXPECT_EQ(crs.ToString(), r.szCanonical);
        } else {
            // The error must quote the refused text. For the empty text, find of an empty string
            // returns 0, so only the unchanged choice is really checked there.
            EXPECT_NE(sError.find(r.szText), std::string::npos) << sError;
            EXPECT_EQ(crs, TOutputCrs::Epsg(1)) << "a refused text leaves the choice as it was";
        }
    }
}

// Survey points in UTM 19N through PROJ to other systems agree with cs2cs run on the same
// points to a millimetre; heights follow the unit of the plane.
TEST(TCrsTransform, AgreesWithCs2csAndScalesHeightsInFeet)
{
    // The survey's transformation is fixed by one longitude and latitude; its code must be 32619,
    // WGS 84 / UTM zone 19N.
    TCoordinateTransformation ctrans;
    ctrans.FromLatLngToPoint({-71.6, 44.6}); // fixes zone 19 north
    ASSERT_EQ(ctrans.EpsgCode(), 32619);
    // Three positions in zone 19N metres, with heights that include a negative one, to check that
    // heights are scaled and not shifted.
    const std::vector<TPoint3D> pts = {Pt(283000.0, 4942000.0, 512.25), Pt(290123.456, 4950000.789, 1200.0),
                                       Pt(276543.21, 4931234.5, -3.5)};
    // Per target system: the unit name expected from UnitName, and the factor heights are
    // multiplied by (1 / kUsFoot ≈ 3.2808 for feet, 1 for metres).
    struct TRow {
        TOutputCrs crs;
        const char* szUnit;
        double fHeightScale;
    };
    const TRow rows[] = {{TOutputCrs::Epsg(3437), "US survey foot", 1.0 / kUsFoot}, // NAD83 / New Hampshire (ftUS)
                         {TOutputCrs::Epsg(2249), "US survey foot", 1.0 / kUsFoot}, // NAD83 / Massachusetts Mainland (ftUS)
                         {TOutputCrs::Epsg(2154), "metre", 1.0}, // a national grid far away: RGF93 / Lambert-93
                         {TOutputCrs::Utm(18, false), "metre", 1.0}};
    // None of these targets is the survey's own zone, so each transformation must do real work.
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.crs.ToString());
        const TCrsTransform t(r.crs, ctrans);
        EXPECT_FALSE(t.IsIdentity());
        EXPECT_EQ(t.UnitName(), r.szUnit);
        std::string sInput;
        // Writes each point as "x y 0" with four decimals for cs2cs. Only x and y are compared
        // with its output, and the rounding to 0.1 mm stays below the tolerance.
        for (const TPoint3D& p : pts) sInput += FormatFixed(p.fX, 4) + " " + FormatFixed(p.fY, 4) + " 0\n";
        int dStatus = 0;
        // cs2cs converts from the survey's zone to the authority code the transformation reports
        // and prints six decimals per value. Its output lines come in the same order as the input
        // points.
        const std::string sOut =
            RunCommand("printf '" + sInput + "' | cs2cs -f %.6f EPSG:32619 " + t.AuthorityCode() + " 2>&1", dStatus);
        ASSERT_EQ(dStatus, 0) << sOut;
        const auto lines = SplitLines(sOut, "\n");
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const auto w = Words(lines[i]);
            ASSERT_GE(w.size(), 2U) << sOut;
            const TPoint3D got = t.Apply(pts[i]);
            // A millimetre expressed in the target unit: 0.001 m / 0.3048006 ≈ 0.00328 ftUS, or
            // 0.001 for metres.
            const double fMmInUnit = 0.001 / t.UnitToMetre();
            EXPECT_NEAR(got.fX, std::stod(w[0]), fMmInUnit) << i;
            EXPECT_NEAR(got.fY, std::stod(w[1]), fMmInUnit) << i;
            // Heights only change unit: 512.25 m becomes about 1680.61 ftUS, and stays 512.25 in
            // metres.
            EXPECT_NEAR(got.fZ, pts[i].fZ * r.fHeightScale, 1e-9) << i;
        }
    }
    // The survey's own zone, spelt either way, passes positions unchanged.
    for (const TOutputCrs& same : {TOutputCrs{}, TOutputCrs::Utm(19, false), TOutputCrs::Epsg(32619)}) {
        // The default choice, zone 19 north and EPSG:32619 all name the survey's own system, so
        // the transformation is an identity.
        const TCrsTransform t(same, ctrans);
        EXPECT_TRUE(t.IsIdentity());
        // Compared exactly, because an identity transformation must pass the easting through
        // without any arithmetic.
        EXPECT_EQ(t.Apply(pts[1]).fX, pts[1].fX);
        EXPECT_EQ(t.Epsg(), 32619);
    }
}

TEST(TCrsTransform, RefusesWhatIsNotAProjectedSystem)
{
    // The same zone 19N survey as above, so only the target system decides whether the constructor
    // throws.
    TCoordinateTransformation ctrans;
    ctrans.FromLatLngToPoint({-71.6, 44.6});
    for (const std::int32_t dCode : {4326, 5773, 999999}) { // geographic, vertical, unknown
        try {
            TCrsTransform t(TOutputCrs::Epsg(dCode), ctrans);
            ADD_FAILURE() << dCode << " accepted";
        } catch (const TExportError& e) {
            // The refusal must name the code as "EPSG:n", so the user can see which choice was
            // refused.
            EXPECT_NE(std::string(e.what()).find("EPSG:" + std::to_string(dCode)), std::string::npos) << e.what();
        }
    }
}

TEST(FindProjectedCrs, SearchesByNameOrCode)
{
    // A lower-case query must still find names written in mixed case, such as "New Hampshire".
    const auto byName = FindProjectedCrs("new hampshire (ftus)");
    ASSERT_FALSE(byName.empty());
    // Every result must carry the searched name and must not be deprecated, and EPSG:3437 must be
    // among the results.
    bool bFound = false;
    for (const TCrsListEntry& e : byName) {
        EXPECT_NE(e.sName.find("New Hampshire"), std::string::npos) << e.sName;
        EXPECT_FALSE(e.bDeprecated);
        bFound = bFound || e.dEpsg == 3437;
    }
    EXPECT_TRUE(bFound);
    // A query written as a code must give exactly that system.
    const auto byCode = FindProjectedCrs("EPSG:32619");
    ASSERT_EQ(byCode.size(), 1U);
    EXPECT_EQ(byCode[0].sName, "WGS 84 / UTM zone 19N");
    EXPECT_TRUE(FindProjectedCrs("no such system anywhere").empty());
    // Only projected systems: WGS 84's geographic code is not offered.
    for (const TCrsListEntry& e : FindProjectedCrs("4326")) EXPECT_NE(e.dEpsg, 4326);
}

// ---------------------------------------------------------------------------------------------
// Files of a real survey
// ---------------------------------------------------------------------------------------------

class TGisExportTest : public testing::TSurveyExportTest {
protected:
    // Scans filter indices 1 to GetFormatCount and returns the first whose type matches, or 0 when
    // none does. Tests that depend on the format existing guard the result with ASSERT_GT.
    std::int32_t IndexOfType(ExportFormatType type) const
    {
        for (std::int32_t i = 1; i <= exporter.GetFormatCount(); ++i) {
            if (exporter.GetFormatTypeByFilterIndex(i) == type) return i;
        }
        return 0;
    }

    // Counts only the contour polylines with at least two vertices, the ones that can become line
    // features. The count is compared with the feature count GDAL reports.
    long ContourCount() const
    {
        long d = 0;
        // Walks the survey's contours from the first polyline until GetNextPolyline returns null.
        for (TPolyline* pl = survey.contours.GetFirstPolyline(); pl != nullptr; pl = survey.contours.GetNextPolyline(pl)) {
            d += pl->GetVertexCount() >= 2 ? 1 : 0;
        }
        return d;
    }
};

TEST_F(TGisExportTest, VectorFilesHoldTheLayersWithTheirCrsCountsAndHeights)
{
    // The model's lowest and highest heights in metres, which the point layer must reproduce and
    // the contours must stay within.
    double zMin = 0.0, zMax = 0.0;
    ASSERT_TRUE(survey.mesh.GetElevationLimits(zMin, zMax));
    // More than five contours, so that a wrong feature count shows up.
    ASSERT_GT(ContourCount(), 5);
    // Held as text because they are compared with the words of GDAL's output.
    const std::string sPoints = std::to_string(survey.mesh.GetPointCount());
    const std::string sContours = std::to_string(ContourCount());
    // Per format: the files to read, the layer names expected in the order contours, zone, points,
    // and the EPSG codes GDAL must report for the 3D layers and for the zone.
    struct TRow {
        ExportFormatType type;
        const char* szFile;
        std::vector<const char*> files;  // read in this order
        std::vector<const char*> layers; // contours, zone, points
        const char* szEpsg3D;            // of the contours and the points
        const char* szEpsgZone;
        bool bFieldsRead; // GDAL's KML reader shows the fields (ExtendedData) on the document, not the layers
    };
    // GeoPackage, KML and KMZ hold the three layers in one file. Shapefile and GeoJSON write a
    // file per layer with "_zone" and "_points" added to the name. GeoJSON uses 4979 for 3D data
    // and 4326 for the flat zone.
    const TRow rows[] = {
        {EFT_GPKG, "site.gpkg", {"site.gpkg"}, {"contours", "zone", "points"}, "32619", "32619", true},
        {EFT_SHAPEFILE,
         "site.shp",
         {"site.shp", "site_zone.shp", "site_points.shp"},
         {"site", "site_zone", "site_points"},
         "32619",
         "32619",
         true},
        // Longitude and latitude with heights: WGS 84 in three dimensions.
        {EFT_GEOJSON,
         "site.geojson",
         {"site.geojson", "site_zone.geojson", "site_points.geojson"},
         {"site", "site_zone", "site_points"},
         "4979",
         "4326",
         true},
        {EFT_KML, "site.kml", {"site.kml"}, {"contours", "zone", "points"}, "4326", "4326", false},
        {EFT_KMZ, "site.kmz", {"site.kmz"}, {"contours", "zone", "points"}, "4326", "4326", false},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.szFile);
        // A subfolder per format, so the companion files of different formats do not mix.
        const fs::path sub = folder / (std::string("out_") + r.szFile);
        fs::create_directories(sub);
        ASSERT_TRUE(exporter.SaveAs(false, IndexOfType(r.type), (sub / r.szFile).string()));
        std::vector<fs::path> files;
        for (const char* szName : r.files) files.push_back(sub / szName);
        std::map<std::string, std::vector<std::string>> byLayer;
        // Keys each line by its second word, the layer name. A layer missing from the output then
        // becomes an empty entry through operator[], and the size assertions below fail instead of
        // throwing.
        for (auto& w : ReadGis("vector", files)) byLayer[w.at(1)] = w;
        auto& contours = byLayer[r.layers[0]];
        auto& zone = byLayer[r.layers[1]];
        auto& points = byLayer[r.layers[2]];
        // Each layer line has nine words. Word 2 is the feature count, 3 the geometry type, 4 the
        // EPSG code, 5 and 6 the lowest and highest heights, 7 the count of features whose
        // elevation field differs from their height, and 8 the field names.
        ASSERT_EQ(contours.size(), 9U);
        ASSERT_EQ(zone.size(), 9U);
        ASSERT_EQ(points.size(), 9U);
        EXPECT_EQ(contours[2], sContours);
        // The declared type, or (KML) the type of every feature.
        const auto oneOf = [](const std::string& s, std::initializer_list<const char*> names) {
            // True when s equals any of the given names; different drivers report the same 3D type
            // under different names.
            return std::any_of(names.begin(), names.end(), [&s](const char* n) { return s == n; });
        };
        EXPECT_TRUE(oneOf(contours[3], {"3D_Line_String", "LINESTRING_Z"})) << contours[3];
        // The zone is written as exactly one polygon feature.
        EXPECT_EQ(zone[2], "1");
        EXPECT_TRUE(oneOf(zone[3], {"Polygon", "POLYGON", "POLYGON_Z"})) << zone[3];
        EXPECT_EQ(points[2], sPoints);
        EXPECT_TRUE(oneOf(points[3], {"3D_Point", "POINT_Z"})) << points[3];
        EXPECT_EQ(contours[4], r.szEpsg3D);
        EXPECT_EQ(points[4], r.szEpsg3D);
        EXPECT_EQ(zone[4], r.szEpsgZone);
        // Only formats whose fields GDAL shows on the layers can have words 7 and 8 checked.
        if (r.bFieldsRead) {
            EXPECT_EQ(contours[7], "0") << "features whose elevation field is not their height";
            EXPECT_NE(contours[8].find("elevation,unit,highlight"), std::string::npos) << contours[8];
            EXPECT_NE(points[8].find("id,elevation"), std::string::npos) << points[8];
        }
        // Every model point keeps its height; the contours lie within the model's range.
        EXPECT_NEAR(std::stod(points[5]), zMin, 1e-6);
        // Point heights must match the model's extremes to a micrometre, so they are written
        // without offset or rounding.
        EXPECT_NEAR(std::stod(points[6]), zMax, 1e-6);
        // Contours are only bounded by the model's range, since contour levels fall between its
        // extremes.
        EXPECT_GE(std::stod(contours[5]), zMin);
        EXPECT_LE(std::stod(contours[6]), zMax);
    }
}

TEST_F(TGisExportTest, VectorFilesInAStatePlaneHaveFeetAndTheSystemsCode)
{
    // Output in NAD83 / New Hampshire (ftUS), so every layer must be re-tagged and its heights
    // given in feet.
    exporter.SetOutputCrs(TOutputCrs::Epsg(3437));
    const fs::path file = folder / "site.gpkg";
    ASSERT_TRUE(exporter.SaveAs(false, IndexOfType(EFT_GPKG), file.string()));
    double zMin = 0.0, zMax = 0.0;
    ASSERT_TRUE(survey.mesh.GetElevationLimits(zMin, zMax));
    for (const auto& w : ReadGis("vector", {file})) {
        // Every layer, the zone included, must report the state plane's code.
        EXPECT_EQ(w.at(4), "3437") << w[1];
        if (w[1] == "points") {
            // Heights are converted from metres to US survey feet by dividing by kUsFoot.
            EXPECT_NEAR(std::stod(w[5]), zMin / kUsFoot, 1e-6);
            EXPECT_NEAR(std::stod(w[6]), zMax / kUsFoot, 1e-6);
        }
    }
}

// The grid's heights are the model's at the cell centres: its extremes lie within the model's
// and at most half a cell's rise (along the steepest triangle) inside them.
TEST_F(TGisExportTest, ElevationGridHasTheModelsRangeItsCrsAndNoDataOutside)
{
    // The model's height extremes in metres, converted per row to the output unit.
    double zMinM = 0.0, zMaxM = 0.0;
    ASSERT_TRUE(survey.mesh.GetElevationLimits(zMinM, zMaxM));
    // The largest gradient of any triangle (rise over horizontal run), used to bound how far a
    // cell-centre sample can fall short of an extreme.
    double fSteepest = 0.0;
    for (std::int32_t t = 1; t <= survey.mesh.GetTriangleCount(); ++t) {
        TMeshVertex a, b, c;
        survey.mesh.GetTriangle(t, a, b, c);
        // The three lines form the normal (b - a) × (c - a). The gradient of the triangle's plane
        // is |(nx, ny)| / |nz|: a plane z = 0.1x has nx = -0.1·nz, which gives 0.1.
        const double nx = (b.y - a.y) * (c.z - a.z) - (b.z - a.z) * (c.y - a.y);
        const double ny = (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
        const double nz = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Vertical triangles (nz = 0) have no single height over their footprint and are skipped.
        if (nz != 0.0) fSteepest = std::max(fSteepest, std::hypot(nx, ny) / std::fabs(nz));
    }
    // Per row: the output system, the requested cell size in the output unit, the expected EPSG
    // code, metres per unit, and the unit name GDAL reports.
    struct TRow {
        TOutputCrs crs;
        double fCell; // 0: the default
        const char* szEpsg;
        double fUnit;
        const char* szUnit;
    };
    const TRow rows[] = {{TOutputCrs{}, 0.0, "32619", 1.0, "m"},
                         {TOutputCrs{}, 25.0, "32619", 1.0, "m"},
                         {TOutputCrs::Epsg(3437), 100.0, "3437", kUsFoot, "US_survey_foot"}};
    // The elevation grid format must exist and be written as a .tif.
    const std::int32_t idx = IndexOfType(EFT_DEM_GEOTIFF);
    ASSERT_GT(idx, 0);
    EXPECT_EQ(exporter.GetExtensionByFilterIndex(idx), ".tif");
    // The vertical datum's name is expected back as the single word "EGM96_geoid".
    exporter.SetVerticalDatum("EGM96 geoid");
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.crs.ToString() + " cell " + std::to_string(r.fCell));
        exporter.SetOutputCrs(r.crs);
        exporter.SetDemCellSize(r.fCell);
        // The file name joins the cell size and the code, so rows do not overwrite each other:
        // dem032619.tif, dem2532619.tif and dem1003437.tif.
        const fs::path file = folder / ("dem" + std::to_string(static_cast<int>(r.fCell)) + r.szEpsg + ".tif");
        ASSERT_TRUE(exporter.SaveAs(true, idx, file.string()));
        const auto lines = ReadGis("raster", {file});
        ASSERT_EQ(lines.size(), 1U);
        const auto& w = lines[0];
        // Thirteen words: 3 the EPSG code, 6 the cell size, 8 and 9 the lowest and highest values,
        // 10 the count of no-data cells, 11 the unit, 12 the vertical datum.
        ASSERT_EQ(w.size(), 13U);
        EXPECT_EQ(w[3], r.szEpsg);
        const double fCell = std::stod(w[6]);
        if (r.fCell > 0.0) {
            // A requested cell size must come back exactly.
            EXPECT_EQ(fCell, r.fCell);
        } else {
            // The fixture's samples are 3″ apart: about 66 m east-west and 93 m north-south here.
            EXPECT_GE(fCell, 60.0);
            EXPECT_LE(fCell, 95.0);
        }
        // Converts the model's extremes to the output unit, for example dividing by kUsFoot for
        // feet.
        const double zMin = zMinM / r.fUnit, zMax = zMaxM / r.fUnit;
        // A cell centre lies within half a cell diagonal (cell × √0.5) of an extreme vertex, so
        // its height differs from that extreme by at most the steepest gradient times that
        // distance. The unit factors cancel: a 100 ft cell with gradient 0.2 gives about 14.14 ft.
        const double fHalfCellRise = fSteepest * fCell * r.fUnit * std::sqrt(0.5) / r.fUnit;
        const double fMin = std::stod(w[8]), fMax = std::stod(w[9]);
        // The 1e-3 margins absorb rounding in the written values.
        EXPECT_GE(fMin, zMin - 1e-3);
        EXPECT_LE(fMin, zMin + fHalfCellRise);
        EXPECT_LE(fMax, zMax + 1e-3);
        EXPECT_GE(fMax, zMax - fHalfCellRise);
        EXPECT_GT(std::stol(w[10]), 0) << "cells outside the model hold no data";
        EXPECT_EQ(w[11], r.szUnit);
        EXPECT_EQ(w[12], "EGM96_geoid");
    }
}

// The slope raster as GDAL reads it: one byte per cell, the classes' colours and names, no
// data outside the model, and per class the area the model's triangles have exactly.
TEST_F(TGisExportTest, SlopeRasterHoldsEachClassOverTheAreaOfItsTriangles)
{
    // The default classes, six of them, whose labels are compared with the band's category names.
    TSlopeClasses classes; // 0–5, 5–10, 10–15, 15–25, 25–45, > 45 %
    // One colour per class in class order, row 0 for the flattest class.
    const std::vector<std::array<std::uint8_t, 3>> colours = {{10, 200, 10}, {120, 220, 0}, {250, 230, 0},
                                                              {250, 150, 0}, {230, 40, 0},  {130, 0, 160}};
    ASSERT_EQ(colours.size(), static_cast<std::size_t>(classes.Count()));
    // The exact area of each class from the model's triangles, in square metres of the survey's
    // zone.
    const TSlopeSummary exact = SummariseSlopes(survey.mesh, classes);
    const std::int32_t idx = IndexOfType(EFT_SLOPE_GEOTIFF);
    ASSERT_GT(idx, 0);
    EXPECT_EQ(exporter.GetExtensionByFilterIndex(idx), ".tif");
    double fModelArea = 0.0;
    for (const double a : exact.classArea) fModelArea += a;
    // Classes 0 and 3 must both hold area, so the raster has to separate more than one class.
    ASSERT_GT(exact.classArea[0], 0.0);
    ASSERT_GT(exact.classArea[3], 0.0);

    struct TRow {
        double fCell;
        bool bColours; // false: the grey ramp
    };
    // A fine cell with chosen colours, then a coarse cell with the grey ramp.
    for (const TRow& r : {TRow{5.0, true}, TRow{20.0, false}}) {
        SCOPED_TRACE("cell " + std::to_string(r.fCell));
        // An empty colour list selects the grey ramp.
        exporter.SetSlopeClasses(classes, r.bColours ? colours : std::vector<std::array<std::uint8_t, 3>>{});
        exporter.SetDemCellSize(r.fCell);
        const fs::path file = folder / ("slope" + std::to_string(static_cast<int>(r.fCell)) + ".tif");
        ASSERT_TRUE(exporter.SaveAs(true, idx, file.string()));
        const auto lines = ReadGis("classes", {file});
        // One header line followed by one line per class.
        ASSERT_EQ(lines.size(), 1U + static_cast<std::size_t>(classes.Count()));
        const auto& head = lines[0];
        // Header words: 1 the EPSG code, 2 the cell size, 3 the no-data value 255, 4 the count of
        // no-data cells, 5 the band's data type.
        ASSERT_EQ(head.size(), 6U);
        EXPECT_EQ(head[1], "32619");
        EXPECT_EQ(std::stod(head[2]), r.fCell);
        EXPECT_EQ(head[3], "255");
        EXPECT_GT(std::stol(head[4]), 0) << "cells outside the model hold no class";
        EXPECT_EQ(head[5], "Byte");
        // No output system is set here, so cells are in metres of zone 19N and a 5 m cell covers
        // 25 m².
        const double fCellArea = r.fCell * r.fCell;
        double fCovered = 0.0;
        for (int i = 0; i < classes.Count(); ++i) {
            // Class lines: word 1 is the class index, 2 its cell count, 3 to 5 its colour, and 6
            // onward its name split into words.
            const auto& w = lines[static_cast<std::size_t>(i) + 1];
            ASSERT_GE(w.size(), 7U);
            EXPECT_EQ(std::stoi(w[1]), i);
            // Cell count times cell area: for example, 400 cells of 5 m cover 10000 m².
            const double fArea = std::stod(w[2]) * fCellArea;
            fCovered += fArea;
            // Cells along a class's edges fall to one side or the other: within half a cell
            // of every edge, a small share of the model at these cell sizes.
            EXPECT_NEAR(fArea, exact.classArea[static_cast<std::size_t>(i)], 0.01 * fModelArea) << classes.Label(i);
            // Colour components are read back as numbers and narrowed to bytes for comparison with
            // the table.
            const std::array<std::uint8_t, 3> rgb = {static_cast<std::uint8_t>(std::stoi(w[3])),
                                                     static_cast<std::uint8_t>(std::stoi(w[4])),
                                                     static_cast<std::uint8_t>(std::stoi(w[5]))};
            if (r.bColours) {
                EXPECT_EQ(rgb, colours[static_cast<std::size_t>(i)]) << classes.Label(i);
            } else {
                // The grey ramp gives each class equal red, green and blue.
                EXPECT_TRUE(rgb[0] == rgb[1] && rgb[1] == rgb[2]) << "grey";
            }
            // Rebuilds the class name by joining its words with single spaces, since Words split
            // it apart.
            std::string sName = w[6];
            for (std::size_t k = 7; k < w.size(); ++k) sName += " " + w[k];
            EXPECT_EQ(sName, classes.Label(i));
        }
        // Together the classes must cover the model's area to within 0.5 %, so few cells inside
        // the model may be left without a class.
        EXPECT_NEAR(fCovered, fModelArea, 0.005 * fModelArea);
    }
}

TEST_F(TGisExportTest, PointListsHaveAHeaderTheChosenOrderAndAPrj)
{
    // The lists are written in the state plane. The same transformation is built here to compute
    // the expected lines independently.
    exporter.SetOutputCrs(TOutputCrs::Epsg(3437));
    const TCrsTransform crs(TOutputCrs::Epsg(3437), survey.ctrans);
    struct TRow {
        ExportFormatType type;
        const char* szHeader;
    };
    // PNEZ puts the point number first and northing before easting; ENZ has no point number.
    for (const TRow& r : {TRow{EFT_CSV_PNEZ, "P,N,E,Z"}, TRow{EFT_CSV_ENZ, "E,N,Z"}}) {
        SCOPED_TRACE(r.szHeader);
        const fs::path sub = folder / r.szHeader;
        fs::create_directories(sub);
        ASSERT_TRUE(exporter.SaveAs(true, IndexOfType(r.type), (sub / "pts.csv").string()));
        // Exactly the list and a .prj named after it, with nothing else beside them.
        EXPECT_EQ(FolderEntries(sub), (std::vector<std::string>{"pts.csv", "pts.prj"}));
        const auto lines = SplitLines(ReadWholeFile(sub / "pts.csv"), "\r\n");
        // Lines end in CRLF: one header, one line per point, and an empty piece after the final
        // line break.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(survey.mesh.GetPointCount()) + 2);
        EXPECT_EQ(lines[0], r.szHeader);
        EXPECT_EQ(lines.back(), "");
        for (const std::int32_t i : {1, survey.mesh.GetPointCount() / 2, survey.mesh.GetPointCount()}) {
            const TPoint3D pt = crs.Apply(survey.mesh.VertexAt(i).GetPoint3D());
            const std::string sENZ = FormatFixed(pt.fX, 3) + "," + FormatFixed(pt.fY, 3) + "," + FormatFixed(pt.fZ, 3);
            // PNEZ order: number, northing (fY), easting (fX), height, each with three decimals.
            const std::string sPNEZ =
                std::to_string(i) + "," + FormatFixed(pt.fY, 3) + "," + FormatFixed(pt.fX, 3) + "," + FormatFixed(pt.fZ, 3);
            EXPECT_EQ(lines[static_cast<std::size_t>(i)], r.type == EFT_CSV_PNEZ ? sPNEZ : sENZ);
        }
        // The .prj must name the same system and unit as the transformation the positions came
        // from.
        const auto prj = ReadGis("prj", {sub / "pts.prj"});
        ASSERT_EQ(prj.size(), 1U);
        EXPECT_EQ(prj[0].at(1), "3437");
        EXPECT_EQ(prj[0].at(2), "US_survey_foot");
    }
}

// The drawing, the PLY mesh and the CSV point list in a state plane: positions transformed,
// the local origin taken in feet, the system recorded beside each file.
TEST_F(TGisExportTest, DrawingMeshAndPointListFollowTheOutputSystem)
{
    // The three files are written in the state plane, and the expected positions are computed
    // independently with the same transformation.
    exporter.SetOutputCrs(TOutputCrs::Epsg(3437));
    const TCrsTransform crs(TOutputCrs::Epsg(3437), survey.ctrans);
    std::vector<TPoint3D> moved;
    // Starts the bounds at the first vertex, then takes every vertex's transformed position and
    // the lowest and highest of each coordinate.
    TPoint3D lo = crs.Apply(survey.mesh.VertexAt(1).GetPoint3D()), hi = lo;
    for (std::int32_t i = 1; i <= survey.mesh.GetPointCount(); ++i) {
        moved.push_back(crs.Apply(survey.mesh.VertexAt(i).GetPoint3D()));
        lo.fX = std::min(lo.fX, moved.back().fX);
        lo.fY = std::min(lo.fY, moved.back().fY);
        lo.fZ = std::min(lo.fZ, moved.back().fZ);
        hi.fX = std::max(hi.fX, moved.back().fX);
        hi.fY = std::max(hi.fY, moved.back().fY);
        hi.fZ = std::max(hi.fZ, moved.back().fZ);
    }
    // The lowest easting and northing of the zone's corners in the state plane, from which the
    // recorded origin is derived.
    TPoint2D zoneLo = crs.Apply2D(survey.zone.GetPointAt(0));
    for (int i = 1; i < survey.zone.GetCount(); ++i) {
        zoneLo.fX = std::min(zoneLo.fX, crs.Apply2D(survey.zone.GetPointAt(i)).fX);
        zoneLo.fY = std::min(zoneLo.fY, crs.Apply2D(survey.zone.GetPointAt(i)).fY);
    }
    // Per file: the filter index in the exporter's table and whether the origin also shifts
    // heights.
    struct TRow {
        const char* szFile;
        std::int32_t dFilter; // the own table: 1 drawing, 5 CSV, 7 ASCII PLY
        bool bShiftsElevation;
    };
    for (const TRow& r : {TRow{"site.csv", 5, false}, TRow{"site.ply", 7, true}, TRow{"site.dxf", 1, false}}) {
        SCOPED_TRACE(r.szFile);
        const fs::path sub = folder / (std::string("plane_") + r.szFile);
        fs::create_directories(sub);
        const fs::path file = sub / r.szFile;
        ASSERT_TRUE(exporter.SaveAs(true, r.dFilter, file.string()));
        // The origin record sits beside each file, named after it with ".origin.json" appended.
        // Its facts map keys to lists of words.
        const auto facts = testing::ReadOriginFile(fs::path(file.string() + ".origin.json"));
        ASSERT_EQ(facts.at("crs"), std::vector<std::string>{"EPSG:3437"});
        EXPECT_EQ(facts.at("units"), (std::vector<std::string>{"US", "survey", "foot"}));
        const TPoint3D origin = testing::RecordedOrigin(fs::path(file.string() + ".origin.json"));
        // The smallest easting and northing of the zone's corners in feet, whole feet; the
        // model's lowest height for PLY.
        EXPECT_EQ(origin.fX, std::floor(zoneLo.fX));
        // Origins are whole feet, floored so every shifted coordinate stays non-negative over the
        // zone.
        EXPECT_EQ(origin.fY, std::floor(zoneLo.fY));
        // Only PLY takes the lowest model height as its vertical origin; the other files keep
        // heights as they are.
        EXPECT_EQ(origin.fZ, r.bShiftsElevation ? std::floor(lo.fZ) : 0.0);
        // The projection file takes the file's stem, site.prj, whatever the extension.
        ASSERT_TRUE(fs::exists(sub / "site.prj"));
        EXPECT_EQ(ReadGis("prj", {sub / "site.prj"}).at(0).at(1), "3437");

        // The drawing is checked through its own reader script and then skips the line-by-line
        // comparison below.
        if (r.dFilter == 1) {
            int dStatus = 0;
            const std::string sOut =
                RunCommand("/usr/bin/python3 '" VARNOLT_READ_DXF_SCRIPT "' '" + file.string() + "' 2>&1", dStatus);
            ASSERT_EQ(dStatus, 0) << sOut;
            EXPECT_EQ(sOut.find("\nimage "), std::string::npos) << "the UTM image left out of a state-plane drawing";
            // DXF unit code 2 means feet.
            EXPECT_NE(sOut.find("\nunits 2"), std::string::npos) << "drawing units feet:\n" << sOut;
            const auto at = sOut.find("extents ");
            ASSERT_NE(at, std::string::npos) << sOut;
            // The extents line has seven words: 1 to 3 the lowest x, y and z, and 4 to 6 the
            // highest, all relative to the origin.
            const auto w = Words(sOut.substr(at, sOut.find('\n', at) - at));
            ASSERT_EQ(w.size(), 7U);
            // Extents over the model, the contours and the zone outline (at height 0).
            EXPECT_LE(std::stod(w[1]), lo.fX - origin.fX + 1e-6);
            EXPECT_LE(std::stod(w[2]), lo.fY - origin.fY + 1e-6);
            EXPECT_GE(std::stod(w[4]), hi.fX - origin.fX - 1e-6);
            // The drawing keeps heights unshifted, so its highest z is the model's highest height
            // in feet.
            EXPECT_NEAR(std::stod(w[6]), hi.fZ, 1e-3);
            continue;
        }
        // The CSV uses CRLF line ends and the PLY uses LF.
        const auto lines = SplitLines(ReadWholeFile(file), r.dFilter == 5 ? "\r\n" : "\n");
        const std::size_t dFirst = r.dFilter == 5 ? 0 : 14; // the PLY header's lines
        for (const std::int32_t i : {1, survey.mesh.GetPointCount()}) {
            auto line = lines.at(dFirst + static_cast<std::size_t>(i - 1));
            // Commas become spaces, so one word split serves both formats.
            std::replace(line.begin(), line.end(), ',', ' ');
            const auto w = Words(line);
            const std::size_t k = r.dFilter == 5 ? 1 : 0; // the CSV's point number first
            const TPoint3D& pt = moved[static_cast<std::size_t>(i - 1)];
            // Adding the origin back gives full state-plane coordinates. Heights get a looser 1e-3
            // tolerance than the 1e-6 used for positions.
            EXPECT_NEAR(std::stod(w.at(k)) + origin.fX, pt.fX, 1e-6) << line;
            EXPECT_NEAR(std::stod(w.at(k + 1)) + origin.fY, pt.fY, 1e-6) << line;
            EXPECT_NEAR(std::stod(w.at(k + 2)) + origin.fZ, pt.fZ, 1e-3) << line;
        }
    }
}

TEST_F(TGisExportTest, AnUnknownCrsWritesNothingAndSaysWhy)
{
    // A geographic system cannot be an output system, so every format must refuse it.
    exporter.SetOutputCrs(TOutputCrs::Epsg(4326));
    for (const ExportFormatType type : {EFT_GPKG, EFT_DEM_GEOTIFF, EFT_CSV_ENZ}) {
        try {
            // Each type must throw before writing, whatever name it is given.
            exporter.SaveAs(false, IndexOfType(type), (folder / "x.out").string());
            ADD_FAILURE() << "accepted for type " << static_cast<int>(type);
        } catch (const TExportError& e) {
            EXPECT_NE(std::string(e.what()).find("not a projected"), std::string::npos) << e.what();
        }
    }
    // Nothing may be left in the folder after the refusals, not even a partial file.
    EXPECT_TRUE(FolderEntries(folder).empty());
}

} // namespace
} // namespace varnolt
