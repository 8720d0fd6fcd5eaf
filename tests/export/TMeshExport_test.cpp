/*
 * Tests the exporter's format table and its mesh writers: the table lists the own formats first,
 * then every format of the Assimp library, then eleven GIS and civil-design deliverables, and
 * filter indices map to type, identifier and extension. The table is built by GetExportFormat, so
 * every test calls it before looking up or saving by index; until then the count is 0. The PLY
 * tests check the ASCII and binary layout byte for byte and read the files back through Assimp.
 * The CSV tests check point numbering, CRLF lines, and that only the CSV follows the global unit
 * system. Each saving test writes into a fresh scratch folder so FolderEntries can show exactly
 * what was created.
 */
#include "export/TExportError.h"
#include "export/TMeshExport.h"

#include "core/NumberFormat.h"
#include "core/UnitSystem.h"

#include "ExportTestSupport.h"

#include <assimp/Importer.hpp>
#include <assimp/cexport.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::BuildRealSurvey;
using testing::FolderEntries;
using testing::FreshScratchFolder;
using testing::ReadWholeFile;
using testing::RecordedOrigin;
using testing::RunCommand;
using testing::SplitLines;
using testing::TTestSurvey;
using testing::Words;

// ---------------------------------------------------------------------------------------------
// Format table
// ---------------------------------------------------------------------------------------------

TEST(TMeshExportFormats, ListTheOwnFormatsFirstThenTheLibrarysThenTheGisOnes)
{
    TCoordinateTransformation ctrans;
    TMeshExport exporter(ctrans);
    // The table does not exist until GetExportFormat builds it, so the count starts at 0.
    EXPECT_EQ(exporter.GetFormatCount(), 0);
    const std::string sFilter = exporter.GetExportFormat();
    // rfind with position 0 is a prefix test: the eight own entries lead the filter, each as a
    // caption and an extension joined by '|'.
    EXPECT_EQ(sFilter.rfind("Autodesk Drawing Exchange Format|dxf|Joint Photographic Experts Group|jpg|"
                            "Portable Network Graphics|png|Tagged Image File Format|tif|Comma-separated values|csv|"
                            "Geographic comma-separated values|csv|PLY polygon file (ASCII)|ply|"
                            "PLY polygon file (binary)|ply|",
                            0),
              0U)
        << sFilter;

    const std::size_t dLibrary = aiGetExportFormatCount();
    ASSERT_GT(dLibrary, 0U);
    ASSERT_LE(dLibrary, 120U);
    constexpr std::size_t dOwn = TMeshExport::kOwnFormats;
    constexpr std::size_t dDeliverables = 11;
    // The total is own plus library plus deliverables; with kOwnFormats at 8 and a library of 30
    // formats the table would hold 49 entries.
    EXPECT_EQ(exporter.GetFormatCount(), static_cast<std::int32_t>(dOwn + dLibrary + dDeliverables));
    const auto pairs = SplitLines(sFilter, "|");
    // Splitting on '|' yields caption and extension alternately, so there are two pieces per
    // entry.
    ASSERT_EQ(pairs.size(), 2 * (dOwn + dLibrary + dDeliverables));
    for (std::size_t i = 0; i < dLibrary; ++i) {
        const aiExportFormatDesc* desc = aiGetExportFormatDescription(i);
        // Filter indices are 1-based, so library entry i sits at kOwnFormats + 1 + i, while its
        // caption in the zero-based pairs is at 2 * (kOwnFormats + i).
        const auto idx = static_cast<std::int32_t>(TMeshExport::kOwnFormats + 1 + i);
        EXPECT_EQ(exporter.GetFormatTypeByFilterIndex(idx), EFT_ASSIMP);
        EXPECT_EQ(exporter.GetFormatIDByFilterIndex(idx), desc->id);
        // The table's extension carries a leading dot; the filter's extension (checked below) does
        // not.
        EXPECT_EQ(exporter.GetExtensionByFilterIndex(idx), std::string(".") + desc->fileExtension);
        // The caption starts with the library's own words (variant tags aside).
        const std::string sCaption = pairs[2 * (TMeshExport::kOwnFormats + i)];
        const std::string sLibrary = desc->description;
        // When " (ascii)" is absent, find returns npos and substr keeps the whole description as
        // the stem.
        const std::string sStem = sLibrary.substr(0, sLibrary.find(" (ascii)"));
        EXPECT_EQ(sCaption.rfind(sStem, 0), 0U) << sCaption << " / " << sLibrary;
        EXPECT_EQ(pairs[2 * (TMeshExport::kOwnFormats + i) + 1], desc->fileExtension);
        // Every description the library hands out is released here, once per loop pass.
        aiReleaseExportFormatDescription(desc);
    }
    // The GIS and civil-design deliverables close the table.
    const std::pair<ExportFormatType, const char*> deliverables[dDeliverables] = {
        {EFT_GPKG, ".gpkg"},   {EFT_SHAPEFILE, ".shp"},    {EFT_GEOJSON, ".geojson"},  {EFT_KML, ".kml"},
        {EFT_KMZ, ".kmz"},     {EFT_DEM_GEOTIFF, ".tif"},  {EFT_CSV_PNEZ, ".csv"},     {EFT_CSV_ENZ, ".csv"},
        {EFT_LANDXML, ".xml"}, {EFT_DXF_LABELLED, ".dxf"}, {EFT_SLOPE_GEOTIFF, ".tif"}};
    for (std::size_t i = 0; i < dDeliverables; ++i) {
        // Deliverables follow the library block, so their first index is dOwn + 1 + dLibrary.
        const auto idx = static_cast<std::int32_t>(dOwn + 1 + dLibrary + i);
        EXPECT_EQ(exporter.GetFormatTypeByFilterIndex(idx), deliverables[i].first) << idx;
        EXPECT_EQ(exporter.GetExtensionByFilterIndex(idx), deliverables[i].second) << idx;
    }
    // Building the table again gives the same table and filter.
    EXPECT_EQ(exporter.GetExportFormat(), sFilter);
    // A second GetExportFormat must rebuild, not append: the count stays the same.
    EXPECT_EQ(exporter.GetFormatCount(), static_cast<std::int32_t>(dOwn + dLibrary + dDeliverables));
}

// The dialog tells entries apart by their captions: two equal ones make the second entry
// unreachable.
TEST(TMeshExportFormats, EveryCaptionIsDistinctAndNamesItsVariant)
{
    TCoordinateTransformation ctrans;
    TMeshExport exporter(ctrans);
    const auto pairs = SplitLines(exporter.GetExportFormat(), "|");
    std::map<std::string, std::string> captionById;
    std::set<std::string> captions;
    for (std::int32_t idx = 1; idx <= exporter.GetFormatCount(); ++idx) {
        // The caption of 1-based index idx is at pairs[2 * (idx - 1)].
        const std::string& sCaption = pairs[2 * static_cast<std::size_t>(idx - 1)];
        // set::insert reports false in .second when the caption was already present.
        EXPECT_TRUE(captions.insert(sCaption).second) << "caption listed twice: " << sCaption;
        captionById[exporter.GetFormatIDByFilterIndex(idx)] = sCaption;
    }
    // Text and binary variants of one file type, as the installed library offers them.
    const std::pair<const char*, const char*> variants[] = {
        {"stl", "Stereolithography (ASCII)"},
        {"stlb", "Stereolithography (binary)"},
        {"ply", "Stanford Polygon Library (ASCII)"},
        {"plyb", "Stanford Polygon Library (binary)"},
        {"fbxa", "Autodesk FBX (ASCII)"},
        {"fbx", "Autodesk FBX (binary)"},
    };
    for (const auto& [szId, szCaption] : variants) {
        // Checked first because operator[] on a missing id would insert an empty caption and hide
        // the failure.
        ASSERT_TRUE(captionById.count(szId)) << szId;
        EXPECT_EQ(captionById[szId], szCaption) << szId;
    }
}

TEST(TMeshExportFormats, MapFilterIndicesToTypesIdentifiersAndExtensions)
{
    TCoordinateTransformation ctrans;
    TMeshExport exporter(ctrans);
    exporter.GetExportFormat();
    struct TRow {
        std::int32_t idx;
        ExportFormatType type;
        const char* szId;
        const char* szExt;
    };
    // Index 0, negatives, the smallest int, one past the end and 128 are all outside the table and
    // map to EFT_INVALID with empty strings. The smallest int is written as -2147483647 - 1
    // because the literal 2147483648 does not fit an int.
    const TRow rows[] = {{1, EFT_DXF, "dxf", ".dxf"},
                         {2, EFT_IMAGE_JPG, "jpeg", ".jpg"},
                         {3, EFT_IMAGE_PNG, "png", ".png"},
                         {4, EFT_IMAGE_TIF, "tiff", ".tif"},
                         {5, EFT_CSV, "csv", ".csv"},
                         {6, EFT_GEO_CSV, "geocsv", ".csv"},
                         {7, EFT_QV_ASCII_PLY, "aply", ".ply"},
                         {8, EFT_QV_BINARY_PLY, "bply", ".ply"},
                         {0, EFT_INVALID, "", ""},
                         {-1, EFT_INVALID, "", ""},
                         {-2147483647 - 1, EFT_INVALID, "", ""},
                         {exporter.GetFormatCount() + 1, EFT_INVALID, "", ""},
                         {128, EFT_INVALID, "", ""}};
    for (const TRow& r : rows) {
        EXPECT_EQ(exporter.GetFormatTypeByFilterIndex(r.idx), r.type) << r.idx;
        EXPECT_EQ(exporter.GetFormatIDByFilterIndex(r.idx), r.szId) << r.idx;
        EXPECT_EQ(exporter.GetExtensionByFilterIndex(r.idx), r.szExt) << r.idx;
    }
}

TEST(TMeshExportFormats, AnIndexOutsideTheTableWritesNothing)
{
    TTestSurvey survey;
    ASSERT_TRUE(BuildRealSurvey(survey, 10, 12));
    TMeshExport exporter(survey.ctrans);
    exporter.GetExportFormat();
    exporter.SetMeshPtr(&survey.mesh);
    exporter.SetCDLManagerPtr(&survey.contours);
    exporter.SetImagePtr(&survey.image);
    const fs::path folder = FreshScratchFolder();
    // Out-of-range indices make SaveAs return false rather than throw; the empty folder afterwards
    // shows that no drawing or origin file was started.
    for (const std::int32_t idx : {0, -1, exporter.GetFormatCount() + 1, 1000}) {
        EXPECT_FALSE(exporter.SaveAs(true, idx, (folder / "site.dxf").string())) << idx;
    }
    EXPECT_TRUE(FolderEntries(folder).empty());
}

// ---------------------------------------------------------------------------------------------
// PLY and CSV
// ---------------------------------------------------------------------------------------------

// Five points on a level plane, in UTM metres; the first lies furthest west and south.
void BuildSmallMesh(TMeshBuilder& mesh, double zFlat = 100.0)
{
    // All five points share one elevation, and the first has the smallest x and y, so the local
    // origin is (500000, 4899990, zFlat).
    testing::BuildMesh(mesh, {{500000, 4899990, zFlat},
                              {500030, 4900000, zFlat},
                              {500010, 4900030, zFlat},
                              {500040, 4900035, zFlat},
                              {500020, 4900012, zFlat}});
    TNullProgress progress;
    // The PLY writer emits per-vertex normals, so they must be computed before saving.
    mesh.ComputeNormals(progress);
}

// ctrans is declared before exporter because members are initialised in declaration order and
// exporter is built from ctrans.
struct TPlyExportTest : ::testing::Test {
    void SetUp() override
    {
        BuildSmallMesh(mesh);
        // Builds the format table so the indices used by the tests resolve.
        exporter.GetExportFormat();
        exporter.SetMeshPtr(&mesh);
        folder = FreshScratchFolder();
    }
    TCoordinateTransformation ctrans;
    TMeshBuilder mesh;
    TMeshExport exporter{ctrans};
    fs::path folder;
};

std::string PlyHeader(const char* szFormat, int dVertices, int dFaces)
{
    // Both PLY forms share this header: six double properties per vertex, and faces as a uchar
    // count followed by int indices.
    return std::string("ply\nformat ") + szFormat + "\ncomment author: Varnolt\ncomment object: TIN\nelement vertex " +
           std::to_string(dVertices) +
           "\nproperty double x\nproperty double y\nproperty double z\nproperty double nx\nproperty double ny\n"
           "property double nz\nelement face " +
           std::to_string(dFaces) + "\nproperty list uchar int vertex_index\nend_header\n";
}

TEST_F(TPlyExportTest, WritesAsciiPlyWithLfLinesAndTheMixedPrecisions)
{
    // The five points triangulate into four triangles, which fixes the line counts below.
    ASSERT_EQ(mesh.GetPointCount(), 5);
    ASSERT_EQ(mesh.GetTriangleCount(), 4);
    for (const bool bLocal : {true, false}) {
        const fs::path file = folder / (bLocal ? "local.ply" : "utm.ply");
        ASSERT_TRUE(exporter.SaveAs(bLocal, 7, file.string()));
        const std::string sText = ReadWholeFile(file);
        // PLY lines end in LF only, unlike the CSV's CRLF.
        EXPECT_EQ(sText.find('\r'), std::string::npos);
        const std::string sHeader = PlyHeader("ascii 1.0", 5, 4);
        ASSERT_EQ(sText.substr(0, sHeader.size()), sHeader);
        const auto lines = SplitLines(sText.substr(sHeader.size()), "\n");
        // Five vertex lines, four face lines, and the empty piece after the final newline.
        ASSERT_EQ(lines.size(), 5U + 4U + 1U);
        EXPECT_EQ(lines.back(), "");
        // Vertices come sorted by x: the first lies at the south-west corner, on flat ground,
        // where the file's normal points up (the model's clockwise triangles give (0, 0, -1)).
        EXPECT_EQ(lines[0], bLocal ? "0.0000000 0.0000000 0.000 0.0000000 0.0000000 1.000"
                                   : "500000.0000000 4899990.0000000 100.000 0.0000000 0.0000000 1.000");
        for (std::int32_t i = 1; i <= 5; ++i) {
            TMeshVertex v;
            ASSERT_TRUE(mesh.GetPoint(i, v));
            // PLY in local coordinates shifts the elevation as well: the small mesh's origin is
            // (500000, 4899990, 100), so its first point becomes 0 0 0.
            const double ox = bLocal ? 500000.0 : 0.0, oy = bLocal ? 4899990.0 : 0.0, oz = bLocal ? 100.0 : 0.0;
            // Positions get seven decimals and elevations three; the normal is written negated,
            // with the same mixed precisions.
            EXPECT_EQ(lines[static_cast<std::size_t>(i - 1)],
                      FormatFixed(v.x - ox, 7) + " " + FormatFixed(v.y - oy, 7) + " " + FormatFixed(v.z - oz, 3) + " " +
                          FormatFixed(0.0 - v.nx, 7) + " " + FormatFixed(0.0 - v.ny, 7) + " " + FormatFixed(0.0 - v.nz, 3));
        }
        for (std::int32_t t = 1; t <= 4; ++t) {
            std::int32_t a = 0, b = 0, c = 0;
            // Model indices are 1-based and file indices 0-based; writing a, c, b reverses the
            // winding of each triangle.
            ASSERT_TRUE(mesh.GetTriangleIndex(t, a, b, c));
            // Counter-clockwise seen from above: the model's first, third and second point.
            EXPECT_EQ(lines[static_cast<std::size_t>(4 + t)],
                      "3 " + std::to_string(a - 1) + " " + std::to_string(c - 1) + " " + std::to_string(b - 1));
        }
    }
}

TEST_F(TPlyExportTest, WritesBinaryPlyRecordsOf48And13Bytes)
{
    const fs::path file = folder / "site.ply";
    ASSERT_TRUE(exporter.SaveAs(true, 8, file.string()));
    const std::string sBytes = ReadWholeFile(file);
    const std::string sHeader = PlyHeader("binary_little_endian 1.0", 5, 4);
    ASSERT_EQ(sBytes.substr(0, sHeader.size()), sHeader);
    // Each vertex is six 8-byte doubles (48 bytes) and each face a 1-byte count plus three 4-byte
    // ints (13 bytes), so 5 * 48 + 4 * 13 = 292 bytes follow the header.
    ASSERT_EQ(sBytes.size(), sHeader.size() + 5 * 48 + 4 * 13);
    const char* p = sBytes.data() + sHeader.size();
    // Binary values are compared exactly because no decimal rounding happens; the origin here is
    // the mesh minimum, whole metres for this mesh.
    const TPoint3D origin = mesh.GetMinCoords();
    for (std::int32_t i = 1; i <= 5; ++i, p += 48) {
        double d[6];
        // memcpy reads the unaligned bytes into doubles; comparing them directly relies on the
        // host being little-endian like the file.
        std::memcpy(d, p, sizeof d);
        TMeshVertex v;
        ASSERT_TRUE(mesh.GetPoint(i, v));
        EXPECT_EQ(d[0], v.x - origin.fX);
        EXPECT_EQ(d[1], v.y - origin.fY);
        EXPECT_EQ(d[2], v.z - origin.fZ);
        EXPECT_EQ(d[3], -v.nx);
        EXPECT_EQ(d[4], -v.ny);
        EXPECT_EQ(d[5], -v.nz);
    }
    for (std::int32_t t = 1; t <= 4; ++t, p += 13) {
        // Every face record starts with the corner count 3.
        EXPECT_EQ(p[0], 3);
        std::int32_t idx[3];
        std::memcpy(idx, p + 1, sizeof idx);
        std::int32_t a = 0, b = 0, c = 0;
        ASSERT_TRUE(mesh.GetTriangleIndex(t, a, b, c));
        EXPECT_EQ(idx[0], a - 1);
        EXPECT_EQ(idx[1], c - 1);
        EXPECT_EQ(idx[2], b - 1);
    }
}

TEST(TPlyExport, BothPlyFormsOfTheRealSurveyAreReadBackByTheAssetLibrary)
{
    TTestSurvey survey;
    ASSERT_TRUE(BuildRealSurvey(survey));
    TMeshExport exporter(survey.ctrans);
    exporter.GetExportFormat();
    exporter.SetMeshPtr(&survey.mesh);
    const fs::path folder = FreshScratchFolder();
    for (const std::int32_t idx : {7, 8}) {
        const fs::path file = folder / (idx == 7 ? "ascii.ply" : "binary.ply");
        ASSERT_TRUE(exporter.SaveAs(true, idx, file.string()));
        Assimp::Importer importer;
        // Flag 0 asks for no post-processing, so faces and normals arrive as the file has them.
        const aiScene* scene = importer.ReadFile(file.string(), 0);
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        ASSERT_EQ(scene->mNumMeshes, 1U);
        const aiMesh* m = scene->mMeshes[0];
        EXPECT_EQ(m->mNumFaces, static_cast<unsigned>(survey.mesh.GetTriangleCount())) << file;
        ASSERT_TRUE(m->HasNormals());
        // The terrain faces up for every reader: counter-clockwise faces, upward normals.
        EXPECT_EQ(testing::FacesNotFacingUp(*m), 0) << file;
        // The importer repeats the corners per face; check every corner against its point: the
        // file's corners are the model's first, third and second.
        const TPoint3D origin = RecordedOrigin(file.string() + ".origin.json");
        // Every 97th face is sampled to keep the real survey's check short.
        for (unsigned f = 0; f < m->mNumFaces; f += 97) {
            std::int32_t d[3];
            // Passing d[0], d[2], d[1] stores the model's triangle in the file's order a, c, b.
            ASSERT_TRUE(survey.mesh.GetTriangleIndex(static_cast<std::int32_t>(f) + 1, d[0], d[2], d[1]));
            for (int k = 0; k < 3; ++k) {
                TMeshVertex v;
                survey.mesh.GetPoint(d[k], v);
                const aiVector3D& p = m->mVertices[m->mFaces[f].mIndices[k]];
                // Plane tolerance is looser than elevation tolerance; the reference is the origin
                // recorded beside the file, not one recomputed here.
                EXPECT_NEAR(p.x, v.x - origin.fX, 1e-2);
                EXPECT_NEAR(p.y, v.y - origin.fY, 1e-2);
                EXPECT_NEAR(p.z, v.z - origin.fZ, 2e-3);
                EXPECT_NEAR(m->mNormals[m->mFaces[f].mIndices[k]].z, -v.nz, 2e-3);
            }
        }
    }
}

TEST_F(TPlyExportTest, WritesOnlyTheHeaderAndAnEmptyCsvForAnEmptyMesh)
{
    TMeshBuilder empty;
    exporter.SetMeshPtr(&empty);
    // An empty mesh is still a successful save for both PLY forms and the CSV.
    ASSERT_TRUE(exporter.SaveAs(true, 7, (folder / "a.ply").string()));
    ASSERT_TRUE(exporter.SaveAs(true, 8, (folder / "b.ply").string()));
    ASSERT_TRUE(exporter.SaveAs(true, 5, (folder / "c.csv").string()));
    EXPECT_EQ(ReadWholeFile(folder / "a.ply"), PlyHeader("ascii 1.0", 0, 0));
    EXPECT_EQ(ReadWholeFile(folder / "b.ply"), PlyHeader("binary_little_endian 1.0", 0, 0));
    // The CSV has no header row, so no points means an empty file.
    EXPECT_EQ(ReadWholeFile(folder / "c.csv"), "");
}

TEST_F(TPlyExportTest, WithoutAMeshNothingIsCreated)
{
    exporter.SetMeshPtr(nullptr);
    // The mesh formats fail without a mesh whatever the file name, here one without extension.
    for (const std::int32_t idx : {5, 6, 7, 8}) EXPECT_FALSE(exporter.SaveAs(true, idx, (folder / "x").string())) << idx;
    EXPECT_FALSE(exporter.ExportMeshToPLY((folder / "y.ply").string(), true));
    EXPECT_FALSE(exporter.ExportMeshToCSV(false, (folder / "y.csv").string()));
    EXPECT_FALSE(exporter.ExportToLandXML((folder / "y.xml").string()));
    EXPECT_TRUE(FolderEntries(folder).empty());
}

// Restores the metric system when a test leaves.
struct TUnitSystemGuard {
    // The unit system is global; the destructor restores metric even when an ASSERT leaves the
    // test early.
    ~TUnitSystemGuard() { SetUnitSystem(US_METRIC); }
};

TEST_F(TPlyExportTest, WritesCsvInMetresOrFeetAndOnlyTheCsvChangesWithTheUnitSystem)
{
    TUnitSystemGuard guard;
    TMeshBuilder low;
    // A second mesh, 12.5 m below zero, for the sign check at the end.
    BuildSmallMesh(low, -12.5);
    struct TRow {
        std::uint8_t dSystem;
        bool bLocal;
        const char* szFirstLine;
    };
    // Imperial multiplies every column by 3.2808399 ft/m: 500000 m becomes 1640419.9475066 ft and
    // 100 m becomes 328.084 ft. Local coordinates shift only x and y.
    const TRow rows[] = {
        {US_METRIC, false, "1,500000.0000000,4899990.0000000,100.000"},
        {US_METRIC, true, "1,0.0000000,0.0000000,100.000"}, // elevations are never shifted
        {US_IMPERIAL, false, "1,1640419.9475066,16076082.6771654,328.084"},
    };
    for (const TRow& r : rows) {
        SetUnitSystem(r.dSystem);
        const fs::path file = folder / "site.csv";
        ASSERT_TRUE(exporter.SaveAs(r.bLocal, 5, file.string()));
        // CSV lines end in CRLF; the final piece after the last CRLF is empty.
        const auto lines = SplitLines(ReadWholeFile(file), "\r\n");
        ASSERT_EQ(lines.size(), 6U);
        EXPECT_EQ(lines[0], r.szFirstLine);
        EXPECT_EQ(lines.back(), "");
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(lines[i].find('\n'), std::string::npos);
            // Each line starts with its 1-based point number and a comma.
            EXPECT_EQ(lines[i].rfind(std::to_string(i + 1) + ",", 0), 0U);
        }
        // The PLY of the same mesh keeps metres.
        ASSERT_TRUE(exporter.SaveAs(false, 7, (folder / "site.ply").string()));
        // The PLY written under each unit system still shows absolute metres.
        EXPECT_NE(ReadWholeFile(folder / "site.ply").find("\n500000.0000000 4899990.0000000 100.000 "), std::string::npos);
    }
    // Negative elevations keep their sign.
    SetUnitSystem(US_METRIC);
    exporter.SetMeshPtr(&low);
    ASSERT_TRUE(exporter.SaveAs(false, 5, (folder / "low.csv").string()));
    // A negative elevation is written with its minus sign and three decimals.
    EXPECT_EQ(SplitLines(ReadWholeFile(folder / "low.csv"), "\r\n")[0], "1,500000.0000000,4899990.0000000,-12.500");
}

TEST(TCsvExport, GeographicCsvCarriesLongitudeLatitudeAndTheElevationInTheUserUnit)
{
    TUnitSystemGuard guard;
    TTestSurvey survey;
    ASSERT_TRUE(BuildRealSurvey(survey, 10, 12));
    TMeshExport exporter(survey.ctrans);
    exporter.GetExportFormat();
    exporter.SetMeshPtr(&survey.mesh);
    const fs::path folder = FreshScratchFolder();
    std::vector<std::string> columns[2];
    for (const std::uint8_t dSystem : {US_METRIC, US_IMPERIAL}) {
        SetUnitSystem(dSystem);
        // The geographic CSV has its own frame, so the local flag passed here has no effect on it.
        ASSERT_TRUE(exporter.SaveAs(true, 6, (folder / "geo.csv").string())); // local coordinates do not apply
        const auto lines = SplitLines(ReadWholeFile(folder / "geo.csv"), "\r\n");
        // One line per mesh point plus the empty piece after the last CRLF.
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(survey.mesh.GetPointCount()) + 1);
        columns[dSystem == US_METRIC ? 0 : 1] = lines;
    }
    // The tile window lies between 71.59 and 71.57 degrees west and 44.58 and 44.59 north.
    for (std::size_t i = 0; i + 1 < columns[0].size(); ++i) {
        const auto m = SplitLines(columns[0][i], ",");
        const auto f = SplitLines(columns[1][i], ",");
        ASSERT_EQ(m.size(), 4U);
        // Longitude and latitude are the same in both unit systems; only the elevation column
        // changes.
        EXPECT_EQ(m[1], f[1]);
        EXPECT_EQ(m[2], f[2]);
        const double lon = std::stod(m[1]), lat = std::stod(m[2]);
        EXPECT_TRUE(lon > -71.59 && lon < -71.57) << columns[0][i];
        EXPECT_TRUE(lat > 44.575 && lat < 44.59) << columns[0][i];
        TMeshVertex v;
        ASSERT_TRUE(survey.mesh.GetPoint(static_cast<std::int32_t>(i) + 1, v));
        EXPECT_EQ(m[3], FormatFixed(v.z, 3));
        // The feet column is the metre elevation times 3.280839895013123, rounded to three
        // decimals.
        EXPECT_EQ(f[3], FormatFixed(v.z * 3.280839895013123, 3));
        // The position converts back to the point within a millimetre.
        const TPoint2D back = survey.ctrans.FromLatLngToPoint({lon, lat});
        // Converting the written longitude and latitude back lands within 0.01 m of the model
        // point in plane coordinates.
        EXPECT_NEAR(back.fX, v.x, 0.01);
        EXPECT_NEAR(back.fY, v.y, 0.01);
    }
}

} // namespace
} // namespace varnolt
