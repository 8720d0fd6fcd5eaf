// The drawing and image exports of a real survey, read back by independent readers (ezdxf and
// GDAL through Debian's Python), and the failures of every file export.
#include "export/TExportError.h"
#include "export/TMeshExport.h"

#include "core/NumberFormat.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::BuildRealSurvey;
using testing::FolderEntries;
using testing::FreshScratchFolder;
using testing::ReadOriginFile;
using testing::ReadWholeFile;
using testing::RecordedOrigin;
using testing::RunCommand;
using testing::SplitLines;
using testing::TTestSurvey;
using testing::Words;

using testing::TReport;

// What the two DXF readers report.
TReport ReadDrawing(const fs::path& file)
{
    int dStatus = 0;
    std::string sOut;
    TReport report = testing::RunReader(VARNOLT_READ_DXF_SCRIPT, file, dStatus, sOut);
    EXPECT_EQ(dStatus, 0) << "the DXF readers need python3-ezdxf and python3-gdal (scripts/setup.sh installs "
                             "them); they said:\n"
                          << sOut;
    return report;
}

std::vector<std::string> One(const TReport& report, const std::string& sKey)
{
    const auto n = report.count(sKey);
    EXPECT_EQ(n, 1U) << sKey;
    return n == 1 ? report.find(sKey)->second : std::vector<std::string>{};
}

// The count a reader reports for a type and layer (0 when it reports none).
long Count(const TReport& report, const std::string& sKey, const std::vector<std::string>& prefix)
{
    for (auto [it, end] = report.equal_range(sKey); it != end; ++it) {
        const auto& w = it->second;
        if (w.size() == prefix.size() + 1 && std::equal(prefix.begin(), prefix.end(), w.begin())) return std::stol(w.back());
    }
    return 0;
}

class TFileExportTest : public testing::TSurveyExportTest {
protected:
    // The corners of the zone's bounding box.
    std::pair<TPoint2D, TPoint2D> ZoneBox() const
    {
        TPoint2D lo{1e300, 1e300}, hi{-1e300, -1e300};
        for (int i = 0; i < survey.zone.GetCount(); ++i) {
            const TPoint2D pt = survey.zone.GetPointAt(i);
            lo = {std::min(lo.fX, pt.fX), std::min(lo.fY, pt.fY)};
            hi = {std::max(hi.fX, pt.fX), std::max(hi.fY, pt.fY)};
        }
        return {lo, hi};
    }

    // The survey's local origin: the zone's lower-left corner in whole metres, the model's
    // lowest elevation in whole metres.
    TPoint3D SurveyOrigin() const
    {
        TPoint3D origin;
        origin.fX = std::floor(ZoneBox().first.fX);
        origin.fY = std::floor(ZoneBox().first.fY);
        origin.fZ = std::floor(survey.mesh.GetMinCoords().fZ);
        return origin;
    }

    // The polylines and vertices per master/intermediate layer.
    std::map<std::string, std::pair<long, long>> ContourCounts() const
    {
        std::map<std::string, std::pair<long, long>> counts;
        for (TPolyline* pl = survey.contours.GetFirstPolyline(); pl != nullptr; pl = survey.contours.GetNextPolyline(pl)) {
            auto& c = counts[pl->bHighlight ? "CURVE_LIVELLO_DIRETTRICI" : "CURVE_LIVELLO_SECONDARIE"];
            ++c.first;
            c.second += pl->GetVertexCount();
        }
        return counts;
    }
};

// What GDAL reads from an image: size and geotransform.
std::vector<double> ReadWithGdal(const fs::path& file)
{
    int dStatus = 0;
    const std::string sOut =
        RunCommand("/usr/bin/python3 '" VARNOLT_GDAL_GEOTRANSFORM_SCRIPT "' '" + file.string() + "' 2>&1", dStatus);
    EXPECT_EQ(dStatus, 0) << "GDAL's Python bindings (python3-gdal) are required: " << sOut;
    auto words = Words(sOut);
    std::vector<double> values;
    for (std::size_t i = 1; i < words.size(); ++i) values.push_back(std::stod(words[i]));
    return values;
}

// The numbers after a report key as doubles.
std::vector<double> Numbers(const std::vector<std::string>& words)
{
    std::vector<double> values;
    for (const std::string& w : words) values.push_back(std::stod(w));
    return values;
}

TEST_F(TFileExportTest, TheDrawingOfARealSurveyIsAcceptedByBothReadersWithAndWithoutLocalCoordinates)
{
    const auto contours = ContourCounts();
    ASSERT_EQ(contours.size(), 2U) << "the survey should have master and intermediate contours";
    const long dFaces = survey.mesh.GetTriangleCount();
    long dHandles = dFaces + 1; // the zone outline takes one
    for (const auto& [sLayer, c] : contours) dHandles += 2 * c.first + c.second;
    const TWorldFileObject& wf = survey.image->GetWorldFileObject();
    const double w = survey.image->GetWidth(), h = survey.image->GetHeight();

    for (const bool bLocal : {true, false}) {
        SCOPED_TRACE(bLocal ? "local" : "UTM");
        const fs::path file = folder / (bLocal ? "local.dxf" : "utm.dxf");
        ASSERT_TRUE(exporter.SaveAs(bLocal, 1, file.string()));
        const TReport r = ReadDrawing(file);
        EXPECT_EQ(One(r, "version"), std::vector<std::string>{"AC1018"});
        EXPECT_EQ(One(r, "audit"), (std::vector<std::string>{"0", "0"})) << "ezdxf had to repair the drawing";
        EXPECT_EQ(One(r, "units"), (std::vector<std::string>{"6", "3"})) << "metres, drawing and raster";
        // The handle seed lies right after the last handle in the file.
        const auto seed = One(r, "handseed"), maxHandle = One(r, "maxhandle");
        ASSERT_FALSE(seed.empty() || maxHandle.empty());
        EXPECT_EQ(std::stol(seed[0], nullptr, 16), std::stol(maxHandle[0], nullptr, 16) + 1);
        EXPECT_EQ(std::stol(maxHandle[0], nullptr, 16), 0x11345 + dHandles - 1);

        EXPECT_EQ(Count(r, "count", {"3DFACE", "Triangoli-3d"}), dFaces);
        EXPECT_EQ(Count(r, "count", {"IMAGE", "ORTOFOTO"}), 1);
        EXPECT_EQ(Count(r, "count", {"LWPOLYLINE", "PERIMETRO_ZONA"}), 1);
        for (const auto& [sLayer, c] : contours) {
            EXPECT_EQ(Count(r, "count", {"POLYLINE", sLayer}), c.first) << sLayer;
            EXPECT_EQ(Count(r, "vertices", {sLayer}), c.second) << sLayer;
            EXPECT_EQ(Count(r, "ogr", {sLayer, "3D_Line_String"}), c.first) << sLayer;
        }
        EXPECT_EQ(Count(r, "ogr", {"Triangoli-3d", "3D_Polygon"}), dFaces);

        // Plane coordinates relative to the survey's origin, recorded beside the drawing;
        // elevations as they are.
        TPoint3D origin;
        if (bLocal) {
            origin = SurveyOrigin();
            origin.fZ = 0.0;
        }
        const TPoint3D recorded = RecordedOrigin(file.string() + ".origin.json");
        EXPECT_EQ(recorded.fX, origin.fX);
        EXPECT_EQ(recorded.fY, origin.fY);
        EXPECT_EQ(recorded.fZ, 0.0);
        std::int32_t d[3];
        ASSERT_TRUE(survey.mesh.GetTriangleIndex(1, d[0], d[1], d[2]));
        for (auto [it, end] = r.equal_range("face"); it != end; ++it) {
            if (it->second[0] != "0") continue;
            for (int k = 0; k < 4; ++k) {
                TMeshVertex v;
                survey.mesh.GetPoint(d[k % 3], v);
                EXPECT_NEAR(std::stod(it->second[1 + 3 * k]), v.x - origin.fX, 1e-6) << "corner " << k;
                EXPECT_NEAR(std::stod(it->second[2 + 3 * k]), v.y - origin.fY, 1e-6) << "corner " << k;
                EXPECT_NEAR(std::stod(it->second[3 + 3 * k]), v.z, 1e-6) << "corner " << k;
            }
            TMeshVertex v;
            survey.mesh.GetPoint(d[0], v);
            const auto ogrFace = One(r, "ogrface");
            ASSERT_EQ(ogrFace.size(), 3U);
            EXPECT_NEAR(std::stod(ogrFace[0]), v.x - origin.fX, 1e-6);
            EXPECT_NEAR(std::stod(ogrFace[1]), v.y - origin.fY, 1e-6);
            EXPECT_NEAR(std::stod(ogrFace[2]), v.z, 1e-6);
        }
        // The first contour's first vertex, with eleven decimals, at its own elevation.
        TPolyline* first = survey.contours.GetFirstPolyline();
        for (auto [it, end] = r.equal_range("pline"); it != end; ++it) {
            if (it->second[0] != "0") continue;
            EXPECT_EQ(std::stol(it->second[2]), first->GetVertexCount());
            const TPoint3D& p = first->GetFirstVertex()->ptCoords;
            EXPECT_NEAR(std::stod(it->second[3]), p.fX - origin.fX, 1e-9);
            EXPECT_NEAR(std::stod(it->second[4]), p.fY - origin.fY, 1e-9);
            EXPECT_NEAR(std::stod(it->second[5]), p.fZ, 1e-9);
        }
        // The zone: closed, five vertices, the first where the zone starts.
        const auto outline = One(r, "outline");
        ASSERT_EQ(outline.size(), 5U);
        EXPECT_EQ(outline[0], "PERIMETRO_ZONA");
        EXPECT_EQ(outline[1], "1");
        EXPECT_EQ(outline[2], "5");
        EXPECT_NEAR(std::stod(outline[3]), survey.zone.GetPointAt(0).fX - origin.fX, 1e-6);
        EXPECT_NEAR(std::stod(outline[4]), survey.zone.GetPointAt(0).fY - origin.fY, 1e-6);

        // The image: anchored at the outer corner of its lower-left pixel, 30 m pixel vectors,
        // its size; ezdxf's own outline of it is the ground the world file gives the picture.
        const double fLeft = wf.fXOrigin - 15.0, fTop = wf.fYOrigin + 15.0;
        const auto image = Numbers(One(r, "image"));
        ASSERT_EQ(image.size(), 11U);
        const std::array<double, 11> expected{fLeft - origin.fX, fTop - 30.0 * h - origin.fY, 0, 30, 0, 0, 0, 30, 0, w, h};
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(image[i], expected[i], 1e-6) << i;
        const auto box = Numbers(One(r, "imagebox"));
        ASSERT_EQ(box.size(), 4U);
        // Saved beside as PNG with world file, under its plain name; GDAL puts it on the same ground.
        const std::string sPng = bLocal ? "local.png" : "utm.png";
        EXPECT_EQ(One(r, "imagedef"), (std::vector<std::string>{sPng, FormatFixed(w, 1), FormatFixed(h, 1), "30.0", "30.0"}));
        EXPECT_TRUE(fs::exists(fs::path(folder / sPng).replace_extension(".PGW")));
        const auto gdal = ReadWithGdal(folder / sPng);
        ASSERT_EQ(gdal.size(), 8U);
        EXPECT_EQ(gdal[0], w);
        EXPECT_EQ(gdal[1], h);
        EXPECT_NEAR(gdal[2], box[0] + origin.fX, 1e-6);
        EXPECT_NEAR(gdal[5], box[3] + origin.fY, 1e-6);
        EXPECT_NEAR(gdal[2] + w * gdal[3], box[2] + origin.fX, 1e-6);
        EXPECT_NEAR(gdal[5] + h * gdal[7], box[1] + origin.fY, 1e-6);

        // The extents hold everything drawn: the picture and the zone lie at elevation 0,
        // the terrain at its own.
        double zMin = 0.0, zMax = 0.0;
        ASSERT_TRUE(survey.mesh.GetElevationLimits(zMin, zMax));
        const auto [zoneLo, zoneHi] = ZoneBox();
        const std::array<double, 6> extents{std::min(fLeft, zoneLo.fX) - origin.fX,
                                            std::min(fTop - 30.0 * h, zoneLo.fY) - origin.fY,
                                            std::min(0.0, zMin),
                                            std::max(fLeft + 30.0 * w, zoneHi.fX) - origin.fX,
                                            std::max(fTop, zoneHi.fY) - origin.fY,
                                            zMax};
        const auto ext = Numbers(One(r, "extents"));
        ASSERT_EQ(ext.size(), 6U);
        for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(ext[i], extents[i], 1e-6) << i;
    }
}

TEST_F(TFileExportTest, ARotatedImageLandsWhereItsWorldFileSaysInTheReadersView)
{
    // A georeference turned by 20 degrees: pixel columns run east-north-east.
    TWorldFileObject& wf = survey.image->GetWorldFileObject();
    const double s = 30.0, c20 = std::cos(20.0 * M_PI / 180.0), s20 = std::sin(20.0 * M_PI / 180.0);
    wf.SetWParams(s * c20, s * s20, s * s20, -s * c20, wf.fXOrigin, wf.fYOrigin);
    const fs::path file = folder / "rotated.dxf";
    ASSERT_TRUE(exporter.SaveAs(false, 1, file.string()));
    const TReport r = ReadDrawing(file);
    EXPECT_EQ(One(r, "audit"), (std::vector<std::string>{"0", "0"}));
    const auto image = One(r, "image");
    ASSERT_EQ(image.size(), 11U);
    std::array<double, 11> v{};
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = std::stod(image[i]);
    const double h = survey.image->GetHeight();
    // A CAD program puts the centre of pixel (col, row), rows from the top, at
    // insertion + (col + 0.5) U + (h - row - 0.5) V. The vectors carry seven decimals, so a
    // few hundred pixels away they may be 2e-5 m off.
    for (const auto& [col, row] : {std::pair{0.0, 0.0}, std::pair{v[9] - 1, 0.0}, std::pair{0.0, h - 1}, std::pair{7.0, 5.0}}) {
        TPoint2D expected;
        ASSERT_TRUE(wf.PixelToRealEx({col, row}, expected));
        const double fU = col + 0.5, fV = h - row - 0.5;
        EXPECT_NEAR(v[0] + fU * v[3] + fV * v[6], expected.fX, 2e-5) << col << "," << row;
        EXPECT_NEAR(v[1] + fU * v[4] + fV * v[7], expected.fY, 2e-5) << col << "," << row;
    }
}

TEST_F(TFileExportTest, ASurveyWithoutPictureDrawsNoImageAndWritesNoImageFiles)
{
    // No bitmap; a bitmap without georeference; no image object at all. The drawing keeps its
    // triangles and zone, in the same local plane coordinates with absolute elevations.
    exporter.SetCDLManagerPtr(nullptr);
    const TPoint3D origin = SurveyOrigin();
    std::int32_t d[3];
    ASSERT_TRUE(survey.mesh.GetTriangleIndex(1, d[0], d[1], d[2]));
    TMeshVertex v;
    ASSERT_TRUE(survey.mesh.GetPoint(d[0], v));
    PPMImageObject unplaced = std::make_unique<TPMImageObject>();
    ASSERT_TRUE(unplaced->NewImage(8, 8));
    PPMImageObject empty = std::make_unique<TPMImageObject>();
    const std::pair<const char*, const PPMImageObject*> cases[] = {
        {"nobitmap", &empty}, {"unplaced", &unplaced}, {"noimage", nullptr}};
    for (const auto& [szName, image] : cases) {
        SCOPED_TRACE(szName);
        exporter.SetImagePtr(image);
        const fs::path file = folder / (std::string(szName) + ".dxf");
        ASSERT_TRUE(exporter.SaveAs(true, 1, file.string()));
        for (const char* szExt : {".png", ".PGW"}) EXPECT_FALSE(fs::exists(fs::path(file).replace_extension(szExt)));
        const TReport r = ReadDrawing(file);
        EXPECT_EQ(One(r, "audit"), (std::vector<std::string>{"0", "0"}));
        EXPECT_EQ(Count(r, "count", {"3DFACE", "Triangoli-3d"}), survey.mesh.GetTriangleCount());
        EXPECT_EQ(Count(r, "count", {"LWPOLYLINE", "PERIMETRO_ZONA"}), 1);
        EXPECT_EQ(Count(r, "count", {"IMAGE", "ORTOFOTO"}), 0);
        EXPECT_EQ(r.count("imagedef"), 0U);
        const auto face = Numbers(r.find("face")->second);
        ASSERT_GE(face.size(), 4U);
        EXPECT_NEAR(face[1], v.x - origin.fX, 1e-6);
        EXPECT_NEAR(face[2], v.y - origin.fY, 1e-6);
        EXPECT_NEAR(face[3], v.z, 1e-6);
    }
    EXPECT_EQ(FolderEntries(folder),
              (std::vector<std::string>{"nobitmap.dxf", "nobitmap.dxf.origin.json", "noimage.dxf", "noimage.dxf.origin.json",
                                        "unplaced.dxf", "unplaced.dxf.origin.json"}));
}

TEST_F(TFileExportTest, EveryFormatOfASurveyUsesTheOneOriginAndRecordsItBeside)
{
    std::int32_t dObj = 0;
    for (std::int32_t i = 1; i <= exporter.GetFormatCount(); ++i) {
        if (exporter.GetFormatIDByFilterIndex(i) == "obj") dObj = i;
    }
    ASSERT_GT(dObj, 0) << "the asset library offers no OBJ writer";
    const TPoint3D origin = SurveyOrigin();
    // The drawing and the point list keep elevations; the 3D formats shift them too.
    struct TRow {
        std::int32_t dFilter;
        const char* szName;
        bool bShiftsElevation;
    };
    for (const TRow& row :
         {TRow{1, "site.dxf", false}, TRow{5, "site.csv", false}, TRow{7, "site.ply", true}, TRow{dObj, "site.obj", true}}) {
        SCOPED_TRACE(row.szName);
        const fs::path file = folder / row.szName;
        ASSERT_TRUE(exporter.SaveAs(true, row.dFilter, file.string()));
        const auto facts = ReadOriginFile(file.string() + ".origin.json");
        ASSERT_FALSE(facts.empty()) << "no readable origin file";
        EXPECT_EQ(facts.at("file"), std::vector<std::string>{row.szName});
        EXPECT_EQ(facts.at("crs"), std::vector<std::string>{"EPSG:32619"});
        EXPECT_EQ(facts.at("epsg"), std::vector<std::string>{"32619"});
        EXPECT_EQ(facts.at("zone"), (std::vector<std::string>{"19", "north"}));
        EXPECT_EQ(facts.at("units"), std::vector<std::string>{"metre"});
        const auto recorded = Numbers(facts.at("origin"));
        ASSERT_EQ(recorded.size(), 3U);
        EXPECT_EQ(recorded[0], origin.fX);
        EXPECT_EQ(recorded[1], origin.fY);
        EXPECT_EQ(recorded[2], row.bShiftsElevation ? origin.fZ : 0.0);
    }
    // The point list and the mesh give every point back with the recorded origin.
    TMeshVertex v;
    ASSERT_TRUE(survey.mesh.GetPoint(1, v));
    const auto csv = SplitLines(SplitLines(ReadWholeFile(folder / "site.csv"), "\r\n")[0], ",");
    ASSERT_EQ(csv.size(), 4U);
    EXPECT_EQ(csv[1], FormatFixed(v.x - origin.fX, 7));
    EXPECT_EQ(csv[2], FormatFixed(v.y - origin.fY, 7));
    EXPECT_EQ(csv[3], FormatFixed(v.z, 3));
    const std::string sPly = ReadWholeFile(folder / "site.ply");
    const auto ply = Words(SplitLines(sPly.substr(sPly.find("end_header\n") + 11), "\n")[0]);
    ASSERT_EQ(ply.size(), 6U);
    EXPECT_EQ(ply[0], FormatFixed(v.x - origin.fX, 7));
    EXPECT_EQ(ply[2], FormatFixed(v.z - origin.fZ, 3));

    // In absolute coordinates the origin is zero; the geographic list needs none; a survey
    // in the southern hemisphere is told apart.
    survey.ctrans.bSouthHemisphere = true;
    ASSERT_TRUE(exporter.SaveAs(false, 1, (folder / "utm.dxf").string()));
    ASSERT_TRUE(exporter.SaveAs(true, 6, (folder / "geo.csv").string()));
    const auto facts = ReadOriginFile(folder / "utm.dxf.origin.json");
    ASSERT_FALSE(facts.empty());
    EXPECT_EQ(Numbers(facts.at("origin")), (std::vector<double>{0.0, 0.0, 0.0}));
    EXPECT_EQ(facts.at("epsg"), std::vector<std::string>{"32719"});
    EXPECT_EQ(facts.at("zone"), (std::vector<std::string>{"19", "south"}));
    EXPECT_FALSE(fs::exists(folder / "geo.csv.origin.json"));

    // Without a zone the model's lower-left corner stands in for it.
    exporter.SetZonePtr(nullptr);
    ASSERT_TRUE(exporter.SaveAs(true, 7, (folder / "nozone.ply").string()));
    const TPoint3D meshMin = survey.mesh.GetMinCoords();
    const TPoint3D recorded = RecordedOrigin(folder / "nozone.ply.origin.json");
    EXPECT_EQ(recorded.fX, std::floor(meshMin.fX));
    EXPECT_EQ(recorded.fY, std::floor(meshMin.fY));
    EXPECT_EQ(recorded.fZ, std::floor(meshMin.fZ));
}

TEST_F(TFileExportTest, ImageCopiesOpenInGdalWithTheWorldFilesGeotransform)
{
    const TWorldFileObject& wf = survey.image->GetWorldFileObject();
    // The image's credit line goes with every copy, where GDAL reads it: PNG text and JPEG
    // comments in Latin-1, the TIFF Copyright tag in UTF-8.
    const std::string sCredit = "Terrain \xC2\xA9 Example Maps";
    const std::string sLatin1 = "Terrain \xA9 Example Maps";
    ASSERT_TRUE(survey.image->SetCredit(sCredit));
    struct TRow {
        std::int32_t idx;
        const char* szName;
        const char* szWorld;
        std::string sCreditAsRead;
    };
    // The format follows the filter entry, not the typed extension.
    for (const TRow& r :
         {TRow{2, "site.jpg", "site.JGW", "COMMENT=" + sLatin1}, TRow{3, "site.png", "site.PGW", "Copyright=" + sLatin1},
          TRow{4, "site.tif", "site.TFW", "TIFFTAG_COPYRIGHT=" + sCredit},
          TRow{3, "typed.tif", "typed.TFW", "Copyright=" + sLatin1}}) {
        const fs::path file = folder / r.szName;
        ASSERT_TRUE(exporter.SaveAs(true, r.idx, file.string())) << r.szName;
        int dInfoStatus = 0;
        const std::string sInfo = RunCommand("GDAL_PAM_ENABLED=NO gdalinfo '" + file.string() + "' 2>&1", dInfoStatus);
        EXPECT_NE(sInfo.find(r.sCreditAsRead), std::string::npos) << sInfo;
        ASSERT_TRUE(fs::exists(folder / r.szWorld)) << r.szWorld;
        // The coordinate system beside it, as PROJ reads it.
        const std::string sPrj = ReadWholeFile(fs::path(folder / r.szName).replace_extension(".prj"));
        EXPECT_EQ(sPrj, survey.ctrans.CrsWkt()) << r.szName;
        const auto gdal = ReadWithGdal(file);
        ASSERT_EQ(gdal.size(), 8U) << r.szName;
        EXPECT_EQ(gdal[0], survey.image->GetWidth());
        EXPECT_EQ(gdal[1], survey.image->GetHeight());
        // GDAL's transform starts at the upper-left pixel's corner, the world file at its centre.
        const std::array<double, 6> expected{wf.fXOrigin - 15.0, 30.0, 0.0, wf.fYOrigin + 15.0, 0.0, -30.0};
        for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(gdal[2 + i], expected[i], 1e-6) << r.szName << " " << i;
    }
    // PROJ reads the ".prj" as the survey's own coordinate system.
    int dStatus = 0;
    const std::string sSame =
        RunCommand("/usr/bin/python3 -c \"import sys; from osgeo import osr; a = osr.SpatialReference(); "
                   "a.ImportFromWkt(open(sys.argv[1]).read()); b = osr.SpatialReference(); b.ImportFromEPSG(int(sys.argv[2])); "
                   "print('same' if a.IsSame(b) else 'different')\" '" +
                       (folder / "site.prj").string() + "' " + std::to_string(survey.ctrans.EpsgCode()) + " 2>&1",
                   dStatus);
    EXPECT_EQ(sSame, "same\n") << "EPSG:" << survey.ctrans.EpsgCode();
    const std::string sPngBytes = ReadWholeFile(folder / "typed.tif");
    EXPECT_EQ(sPngBytes.substr(1, 3), "PNG");
}

TEST_F(TFileExportTest, ImageExportsWriteNothingWithoutAnImage)
{
    survey.image->FreeImages();
    EXPECT_FALSE(exporter.SaveAs(true, 3, (folder / "empty.png").string()));
    exporter.SetImagePtr(nullptr);
    EXPECT_FALSE(exporter.SaveAs(true, 2, (folder / "none.jpg").string()));
    PPMImageObject emptySlot;
    exporter.SetImagePtr(&emptySlot);
    EXPECT_FALSE(exporter.SaveAs(true, 4, (folder / "none.tif").string()));
    EXPECT_TRUE(FolderEntries(folder).empty());
}

TEST_F(TFileExportTest, AMissingFolderOrADestinationThatIsAFolderIsAnErrorAndNothingIsClaimed)
{
    fs::create_directories(folder / "taken.dxf");
    fs::create_directories(folder / "taken.ply");
    fs::create_directories(folder / "taken.csv");
    fs::create_directories(folder / "taken.png");
    for (const char* szFolder : {"missing", ""}) {
        const fs::path base = std::string(szFolder).empty() ? folder : folder / szFolder;
        const std::string sPrefix = std::string(szFolder).empty() ? "taken" : "site";
        EXPECT_THROW(exporter.SaveAs(true, 1, (base / (sPrefix + ".dxf")).string()), TExportError);
        EXPECT_THROW(exporter.SaveAs(true, 5, (base / (sPrefix + ".csv")).string()), TExportError);
        EXPECT_THROW(exporter.SaveAs(true, 6, (base / (sPrefix + ".csv")).string()), TExportError);
        EXPECT_THROW(exporter.SaveAs(true, 7, (base / (sPrefix + ".ply")).string()), TExportError);
        EXPECT_THROW(exporter.SaveAs(true, 8, (base / (sPrefix + ".ply")).string()), TExportError);
        EXPECT_THROW(exporter.SaveAs(true, 3, (base / (sPrefix + ".png")).string()), TExportError);
    }
    EXPECT_FALSE(fs::exists(folder / "missing"));
    // Nothing was written beside the taken names either.
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"taken.csv", "taken.dxf", "taken.ply", "taken.png"}));
}

TEST_F(TFileExportTest, AFullDiskIsAnError)
{
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    // The drawing would save its image beside the destination; without an image it writes
    // only the destination.
    exporter.SetImagePtr(nullptr);
    for (const std::int32_t idx : {1, 5, 6, 7, 8}) {
        try {
            exporter.SaveAs(true, idx, "/dev/full");
            ADD_FAILURE() << "format " << idx << ": writing to a full disk was reported as done";
        } catch (const TExportError& e) {
            EXPECT_NE(std::string(e.what()).find("No space left on device"), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace varnolt
