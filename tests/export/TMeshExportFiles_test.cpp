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
using testing::ReadWholeFile;
using testing::RunCommand;
using testing::SplitLines;
using testing::TTestSurvey;
using testing::Words;

// What the two DXF readers report, by the first word of each line.
using TReport = std::multimap<std::string, std::vector<std::string>>;

TReport ReadDrawing(const fs::path& file)
{
    int dStatus = 0;
    const std::string sOut = RunCommand("/usr/bin/python3 '" VARNOLT_READ_DXF_SCRIPT "' '" + file.string() + "' 2>&1", dStatus);
    EXPECT_EQ(dStatus, 0) << "the DXF readers need python3-ezdxf and python3-gdal (scripts/setup.sh installs "
                             "them); they said:\n"
                          << sOut;
    TReport report;
    for (const std::string& line : SplitLines(sOut, "\n")) {
        auto words = Words(line);
        if (words.empty()) continue;
        const std::string sKey = words.front();
        words.erase(words.begin());
        report.emplace(sKey, words);
    }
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

TEST_F(TFileExportTest, TheDrawingOfARealSurveyIsAcceptedByBothReadersWithAndWithoutLocalCoordinates)
{
    const auto contours = ContourCounts();
    ASSERT_EQ(contours.size(), 2U) << "the survey should have master and intermediate contours";
    const long dFaces = survey.mesh.GetTriangleCount();
    long dHandles = dFaces;
    for (const auto& [sLayer, c] : contours) dHandles += 2 * c.first + c.second;

    for (const bool bLocal : {true, false}) {
        SCOPED_TRACE(bLocal ? "local" : "UTM");
        const fs::path file = folder / (bLocal ? "local.dxf" : "utm.dxf");
        ASSERT_TRUE(exporter.SaveAs(bLocal, 1, file.string()));
        const TReport r = ReadDrawing(file);
        EXPECT_EQ(One(r, "version"), std::vector<std::string>{"AC1018"});
        EXPECT_EQ(One(r, "audit"), (std::vector<std::string>{"0", "0"})) << "ezdxf had to repair the drawing";
        // The handle seed lies right after the last handle in the file.
        const auto seed = One(r, "handseed"), maxHandle = One(r, "maxhandle");
        ASSERT_FALSE(seed.empty() || maxHandle.empty());
        EXPECT_EQ(std::stol(seed[0], nullptr, 16), std::stol(maxHandle[0], nullptr, 16) + 1);
        EXPECT_EQ(std::stol(maxHandle[0], nullptr, 16), 0x11345 + dHandles - 1);

        EXPECT_EQ(Count(r, "count", {"3DFACE", "Triangoli-3d"}), dFaces);
        EXPECT_EQ(Count(r, "count", {"IMAGE", "ORTOFOTO"}), 1);
        for (const auto& [sLayer, c] : contours) {
            EXPECT_EQ(Count(r, "count", {"POLYLINE", sLayer}), c.first) << sLayer;
            EXPECT_EQ(Count(r, "vertices", {sLayer}), c.second) << sLayer;
            EXPECT_EQ(Count(r, "ogr", {sLayer, "3D_Line_String"}), c.first) << sLayer;
        }
        EXPECT_EQ(Count(r, "ogr", {"Triangoli-3d", "3D_Polygon"}), dFaces);

        // The drawing's origin: the mesh's, contours' and image's smallest coordinates.
        TPoint3D origin;
        if (bLocal) {
            origin = survey.mesh.GetMinCoords();
            TPoint3D cMin, cMax;
            survey.contours.CalcBounding(cMin, cMax);
            origin.fX = std::min({origin.fX, cMin.fX, survey.image->GetMinCoords().fX});
            origin.fY = std::min({origin.fY, cMin.fY, survey.image->GetMinCoords().fY});
            origin.fZ = std::min(origin.fZ, cMin.fZ);
        }
        std::int32_t d[3];
        ASSERT_TRUE(survey.mesh.GetTriangleIndex(1, d[0], d[1], d[2]));
        for (auto [it, end] = r.equal_range("face"); it != end; ++it) {
            if (it->second[0] != "0") continue;
            for (int k = 0; k < 4; ++k) {
                TMeshVertex v;
                survey.mesh.GetPoint(d[k % 3], v);
                EXPECT_NEAR(std::stod(it->second[1 + 3 * k]), v.x - origin.fX, 1e-6) << "corner " << k;
                EXPECT_NEAR(std::stod(it->second[2 + 3 * k]), v.y - origin.fY, 1e-6) << "corner " << k;
                EXPECT_NEAR(std::stod(it->second[3 + 3 * k]), v.z - origin.fZ, 1e-6) << "corner " << k;
            }
            TMeshVertex v;
            survey.mesh.GetPoint(d[0], v);
            const auto ogrFace = One(r, "ogrface");
            ASSERT_EQ(ogrFace.size(), 3U);
            EXPECT_NEAR(std::stod(ogrFace[0]), v.x - origin.fX, 1e-6);
            EXPECT_NEAR(std::stod(ogrFace[1]), v.y - origin.fY, 1e-6);
        }
        // The first contour's first vertex, with eleven decimals.
        TPolyline* first = survey.contours.GetFirstPolyline();
        for (auto [it, end] = r.equal_range("pline"); it != end; ++it) {
            if (it->second[0] != "0") continue;
            EXPECT_EQ(std::stol(it->second[2]), first->GetVertexCount());
            const TPoint3D& p = first->GetFirstVertex()->ptCoords;
            EXPECT_NEAR(std::stod(it->second[3]), p.fX - origin.fX, 1e-9);
            EXPECT_NEAR(std::stod(it->second[4]), p.fY - origin.fY, 1e-9);
            EXPECT_NEAR(std::stod(it->second[5]), p.fZ - origin.fZ, 1e-9);
        }

        // The image: lower-left anchor, pixel vectors, size; saved beside as PNG with world file.
        const TWorldFileObject& wf = survey.image->GetWorldFileObject();
        const double w = survey.image->GetWidth(), h = survey.image->GetHeight();
        const auto image = One(r, "image");
        ASSERT_EQ(image.size(), 11U);
        const std::array<double, 11> expected{wf.fXOrigin - origin.fX, wf.fYOrigin - 30.0 * h - origin.fY, 0, 30, 0, 0,
                                              0, 30, 0, w, h};
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(std::stod(image[i]), expected[i], 1e-6) << i;
        const std::string sPng = bLocal ? "local.png" : "utm.png";
        EXPECT_EQ(One(r, "imagedef"), (std::vector<std::string>{".\\" + sPng, FormatFixed(w, 1), FormatFixed(h, 1)}));
        EXPECT_TRUE(fs::exists(folder / sPng));
        EXPECT_TRUE(fs::exists(fs::path(folder / sPng).replace_extension(".PGW")));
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
    // A CAD program draws pixel (col, row), rows from the top, at insertion + col U + (h - row) V.
    // The vectors carry seven decimals, so a few hundred pixels away they may be 2e-5 m off.
    for (const auto& [col, row] : {std::pair{0.0, 0.0}, std::pair{v[9] - 1, 0.0}, std::pair{0.0, h - 1}, std::pair{7.0, 5.0}}) {
        TPoint2D expected;
        ASSERT_TRUE(wf.PixelToRealEx({col, row}, expected));
        EXPECT_NEAR(v[0] + col * v[3] + (h - row) * v[6], expected.fX, 2e-5) << col << "," << row;
        EXPECT_NEAR(v[1] + col * v[4] + (h - row) * v[7], expected.fY, 2e-5) << col << "," << row;
    }
}

TEST_F(TFileExportTest, ASurveyWithoutImageOrContoursStillExportsItsTriangles)
{
    survey.image->FreeImages();
    exporter.SetCDLManagerPtr(nullptr);
    const fs::path file = folder / "bare.dxf";
    ASSERT_TRUE(exporter.SaveAs(true, 1, file.string()));
    // No bitmap, so no PNG; the world file (of zeros) is still written.
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"bare.PGW", "bare.dxf"}));
    const TReport r = ReadDrawing(file);
    EXPECT_EQ(One(r, "audit"), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(Count(r, "count", {"3DFACE", "Triangoli-3d"}), survey.mesh.GetTriangleCount());
    EXPECT_EQ(Count(r, "count", {"POLYLINE", "CURVE_LIVELLO_DIRETTRICI"}), 0);
    EXPECT_EQ(One(r, "imagedef"), (std::vector<std::string>{".\\bare.png", "0.0", "0.0"}));

    // No image object at all, and an empty contour manager.
    TPolylineManager none;
    exporter.SetCDLManagerPtr(&none);
    exporter.SetImagePtr(nullptr);
    const fs::path other = folder / "noimage.dxf";
    ASSERT_TRUE(exporter.SaveAs(false, 1, other.string()));
    EXPECT_FALSE(fs::exists(folder / "noimage.png"));
    EXPECT_FALSE(fs::exists(folder / "noimage.PGW"));
    const TReport r2 = ReadDrawing(other);
    EXPECT_EQ(One(r2, "audit"), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(Count(r2, "count", {"3DFACE", "Triangoli-3d"}), survey.mesh.GetTriangleCount());
}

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

TEST_F(TFileExportTest, ImageCopiesOpenInGdalWithTheWorldFilesGeotransform)
{
    const TWorldFileObject& wf = survey.image->GetWorldFileObject();
    struct TRow {
        std::int32_t idx;
        const char* szName;
        const char* szWorld;
    };
    // The format follows the filter entry, not the typed extension.
    for (const TRow& r : {TRow{2, "site.jpg", "site.JGW"}, TRow{3, "site.png", "site.PGW"}, TRow{4, "site.tif", "site.TFW"},
                          TRow{3, "typed.tif", "typed.TFW"}}) {
        const fs::path file = folder / r.szName;
        ASSERT_TRUE(exporter.SaveAs(true, r.idx, file.string())) << r.szName;
        ASSERT_TRUE(fs::exists(folder / r.szWorld)) << r.szWorld;
        const auto gdal = ReadWithGdal(file);
        ASSERT_EQ(gdal.size(), 8U) << r.szName;
        EXPECT_EQ(gdal[0], survey.image->GetWidth());
        EXPECT_EQ(gdal[1], survey.image->GetHeight());
        // GDAL's transform starts at the upper-left pixel's corner, the world file at its centre.
        const std::array<double, 6> expected{wf.fXOrigin - 15.0, 30.0, 0.0, wf.fYOrigin + 15.0, 0.0, -30.0};
        for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(gdal[2 + i], expected[i], 1e-6) << r.szName << " " << i;
    }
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
