// The survey's steps against the local service: a whole survey from zone to project file, and
// each kind of failure reported as that kind, with the survey left consistent.

#include "pipeline/TSurveyPipeline.h"

#include "document/TMainDocument.h"
#include "export/TBufferedOutput.h"
#include "export/TMeshExport.h"
#include "mapbridge/TGoogleMapObject.h"
#include "net/TCurlDownloader.h"
#include "tests/support/LocalServiceTest.h"
#include "tests/support/ScriptedPorts.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::TScriptedProgress;
using testing::TScriptedPrompt;

// Each test gets a fresh document whose working folder lies under the scratch directory and whose
// SRTM archive is the local service. The ports bundle the scripted progress, the scripted prompt
// and a real downloader in the form the pipeline steps take.
class SurveyPipeline : public testing::LocalServiceTest {
protected:
    void SetUp() override
    {
        LocalServiceTest::SetUp();
        // A fatal failure in the base setup, such as the service not running, must stop here
        // before anything touches the scratch folder.
        if (HasFatalFailure()) return;
        fs::create_directories(scratch / "work");
        doc = std::make_unique<TMainDocument>(nullptr, (scratch / "work").string() + "/");
        // Without this the terrain tiles would be requested from the archive's default host
        // instead of the local service.
        doc->SRTManager->SetArchiveHost(BaseUrl());
    }

    // The zone (latitude, longitude pairs) as the window reads it from the map.
    TMissionPerimeter Zone(std::initializer_list<TPoint2D> latLon)
    {
        doc->ResetCalcUTMParams();
        TMissionPerimeter zone;
        for (const TPoint2D& p : latLon) zone.AddPoint(doc->FromLatLngToPoint({p.fY, p.fX}));
        return zone;
    }
    TMissionPerimeter WhiteMountains()
    {
        // The rectangle spans 0.018 degrees of latitude, about 2.0 km, by 0.03 degrees of
        // longitude, about 0.03 × 111 km × cos 44° ≈ 2.4 km. It lies inside the single tile
        // N44W072.
        return Zone({{44.2800, -71.3150}, {44.2800, -71.2850}, {44.2620, -71.2850}, {44.2620, -71.3150}});
    }
    // The test assumes that a fresh document always has a selected mission, so the pointer is
    // dereferenced unchecked.
    TMissionObject& Survey() { return *doc->GetMissionSel(); }

    std::unique_ptr<TMainDocument> doc;
    TCurlDownloader downloader;
    TScriptedProgress progress;
    // One Yes answer is queued, so the first question the pipeline asks is accepted. Tests that
    // ask again must push another answer.
    TScriptedPrompt prompt{{TAnswer::Yes}};
    TPipelinePorts ports{progress, prompt, downloader};
    // Every test starts from the SRTM3 model source unless it overrides it.
    T3DModelParameters params = SRTM3Parameters();

    static T3DModelParameters SRTM3Parameters()
    {
        T3DModelParameters p;
        p.ModelSource = MST_SRTM3;
        return p;
    }
};

TEST_F(SurveyPipeline, WholeSurveyFromZoneToProjectFile)
{
    const TMissionPerimeter zone = WhiteMountains();
    ASSERT_TRUE(AcquireTerrainModel(*doc, Survey(), zone, params, ports).Ok());
    const TMeshBuilder& mesh = *Survey().MeshBuilderObj;
    ASSERT_GT(mesh.GetTriangleCount(), 1000);
    // The normals are computed as the window computes them: unit length, all to one side of
    // the ground (the triangulation's clockwise order puts them below).
    for (std::int32_t i = 1; i <= mesh.GetPointCount(); ++i) {
        // Vertices are indexed from 1, which is why the loop runs to GetPointCount inclusive.
        const TMeshVertex& v = mesh.VertexAt(i);
        ASSERT_NEAR(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 1.0, 1e-9) << i;
        ASSERT_LT(v.nz, 0.0) << i;
    }

    params.fContourLineStep = 50.0;
    // Every fifth contour line is highlighted; with a step of 50 the area's relief is expected to
    // give more than 10 polylines.
    params.dHighlightEvery = 5;
    ASSERT_TRUE(BuildContours(Survey(), params, progress).Ok());
    EXPECT_GT(Survey().CLManagerObj->GetPolylineCount(), 10);

    params.bMultiImageMosaic = false;
    params.ImageType = GIT_TERRAIN;
    // This uses the built-in key against the local service, which stands in for the map page's
    // image host.
    const TImageService images{std::string(TGoogleMapObject::kBuiltInKey), BaseUrl(), (scratch / "work").string() + "/"};
    ASSERT_TRUE(AcquireImage(*doc, zone, params, images, ports).Ok());
    EXPECT_GT(Survey().ImageObj->GetWidth(), 0);
    EXPECT_EQ(Survey().FModelParameters.ImageType, GIT_TERRAIN);

    TMeshExport formats(*doc->CoordinateTransformationObj);
    // The lookup ignores case and a leading dot: ".DXF" here and "dxf" in a later test find the
    // same format.
    const TExportChoice dxf = FindExportFormat(formats, ".DXF");
    ASSERT_EQ(dxf.sId, "dxf");
    std::string sWritten;
    // The target is given without an extension; the writer adds ".dxf" and reports the full name
    // through sWritten, which the confirmation text is built from.
    ASSERT_TRUE(ExportSurvey(*doc, Survey(), dxf.dFilterIndex, (scratch / "site").string(), true, progress, &sWritten).Ok());
    EXPECT_EQ(sWritten, (scratch / "site.dxf").string());
    EXPECT_TRUE(fs::exists(scratch / "site.png")) << "the drawing's picture";
    EXPECT_TRUE(std::regex_match(WrittenConfirmation(sWritten), std::regex("written: .*/site\\.dxf, [0-9.]+ (KB|MB)")))
        << WrittenConfirmation(sWritten);

    const std::string sProject = (scratch / "site.cvf").string();
    ASSERT_TRUE(SaveProjectFile(*doc, sProject, progress).Ok());
    TMainDocument loaded(nullptr);
    // The loaded document is emptied first, so the missions read from the file are the only ones
    // the selection getters can return.
    loaded.DeleteAllMission();
    ASSERT_TRUE(LoadProjectFile(loaded, sProject, progress).Ok());
    EXPECT_EQ((*loaded.GetMeshBuilderObjSel())->GetTriangleCount(), mesh.GetTriangleCount());
    EXPECT_EQ((*loaded.GetCLManagerObjSel())->GetPolylineCount(), Survey().CLManagerObj->GetPolylineCount());
}

// The image from the tile services without a key: north-up in UTM, the credit line kept in the
// report, and a ".prj" beside the exported picture.
TEST_F(SurveyPipeline, TileImageIsNorthUpAndKeepsItsCredit)
{
    const TMissionPerimeter zone = WhiteMountains();
    params.ImageType = GIT_SATELLITE;
    params.dImageSizeLimit = 1024;
    TImageService images;
    // Only the second template is set; it is the one the satellite image uses, and the
    // unreachable-service case below replaces that same entry. An interval of 0 removes any pause
    // between tile requests.
    images.eSource = TImageSource::Tiles;
    images.sWorkingFolder = (scratch / "work").string() + "/";
    images.TileTemplates = {"", BaseUrl() + "/tiles/satellite/{z}/{x}/{y}.png", ""};
    images.sTileAttribution = "Relief by the local service";
    images.dTileIntervalMs = 0;
    ASSERT_TRUE(AcquireImage(*doc, zone, params, images, ports).Ok());
    const TPMImageObject& image = *Survey().ImageObj;
    ASSERT_GT(image.GetWidth(), 500);
    // Both rotation terms of the world file are zero, which is what makes the image north-up.
    EXPECT_EQ(image.GetWorldFileObject().fRotazione1, 0.0);
    EXPECT_EQ(image.GetWorldFileObject().fRotazione2, 0.0);
    EXPECT_EQ(Survey().FModelParameters.sImageAttribution, "Relief by the local service");
    bool bCredit = false;
    for (const TReportLine& line : doc->RefreshReport(false))
        bCredit |= line.sText == "Image credit : Relief by the local service";
    EXPECT_TRUE(bCredit) << "the report names the image's source";

    TMeshExport formats(*doc->CoordinateTransformationObj);
    const TExportChoice png = FindExportFormat(formats, ".png");
    ASSERT_NE(png.dFilterIndex, 0);
    ASSERT_TRUE(AcquireTerrainModel(*doc, Survey(), zone, SRTM3Parameters(), ports).Ok());
    ASSERT_TRUE(ExportSurvey(*doc, Survey(), png.dFilterIndex, (scratch / "ortho.png").string(), false, progress).Ok());
    // The ".prj" beside the picture holds exactly the document's coordinate system as WKT.
    EXPECT_EQ(testing::ReadAll(scratch / "ortho.prj"), doc->CoordinateTransformationObj->CrsWkt());

    // A tile service that cannot be reached: its reason, no image change.
    images.TileTemplates[1] = "http://127.0.0.1:9/{z}/{x}/{y}.png";
    // Nothing listens on port 9 of the loopback address, so every tile request fails. A fresh
    // working folder keeps the first acquisition's files out of reach.
    images.sWorkingFolder = (scratch / "other").string() + "/";
    fs::create_directories(scratch / "other");
    // The first Yes was used by the earlier acquisition, so another is queued for this one.
    prompt.Push({TAnswer::Yes});
    const TStepResult failed = AcquireImage(*doc, zone, params, images, ports);
    EXPECT_EQ(failed.failure, TStepFailure::Network);
    // The failed acquisition leaves the earlier image in place, at the same width.
    EXPECT_EQ(Survey().ImageObj->GetWidth(), image.GetWidth());
}

// Unusable input changes nothing; a failure while acquiring leaves the survey without a model.
TEST_F(SurveyPipeline, EachFailureIsReportedAsItsKind)
{
    const std::string sDeadArchive = "http://127.0.0.1:9";
    // szMessage is a substring of the expected message; an empty one always matches because
    // find("") returns 0.
    const struct {
        const char* szCase;
        std::initializer_list<TPoint2D> zone;
        std::string sArchive;
        TAnswer answer;
        std::uint8_t dSource;
        TStepFailure expected;
        // The "two tiles declined" zone crosses latitude 45, so it needs tiles N44 and N45, and
        // the No answer refuses their download. The open-sea zone at 40N 40W has no tile at all.
        const char* szMessage;
    } cases[] = {
        {"two vertices", {{44.28, -71.315}, {44.28, -71.285}}, "", TAnswer::Yes, MST_SRTM3, TStepFailure::BadInput, "3 vertices"},
        {"no server",
         {{44.28, -71.315}, {44.28, -71.285}, {44.262, -71.285}},
         sDeadArchive,
         TAnswer::Yes,
         MST_SRTM3,
         TStepFailure::Network,
         "N44W072.hgt.zip: "},
        {"open sea",
         {{40.1, -40.2}, {40.1, -40.1}, {40.2, -40.15}},
         "",
         TAnswer::Yes,
         MST_SRTM3,
         TStepFailure::NoData,
         "no elevation data for this area"},
        {"two tiles declined",
         {{44.99, -71.31}, {45.01, -71.31}, {45.01, -71.29}},
         "",
         TAnswer::No,
         MST_SRTM3,
         TStepFailure::Declined,
         ""},
        {"no map page",
         {{44.28, -71.315}, {44.28, -71.285}, {44.262, -71.285}},
         "",
         TAnswer::Yes,
         MST_GOOGLEAPI,
         TStepFailure::BadInput,
         "map page"},
    };
    // Each case starts from a good model with contours, so the test can see whether the failure
    // removed them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        // A model from before must not survive a failed acquisition.
        doc->SRTManager->SetArchiveHost(BaseUrl());
        ASSERT_TRUE(AcquireTerrainModel(*doc, Survey(), WhiteMountains(), params, ports).Ok());
        params.fContourLineStep = 100.0;
        ASSERT_TRUE(BuildContours(Survey(), params, progress).Ok());

        // An empty archive in a case means the local service; "no server" points at the dead port
        // instead.
        doc->SRTManager->SetArchiveHost(c.sArchive.empty() ? BaseUrl() : c.sArchive);
        // Answers left over from the previous case are dropped, so each case gets exactly its own
        // answer.
        prompt.Reset();
        prompt.Push({c.answer});
        // A copy is used so that params keeps SRTM3 for the next case's setup.
        T3DModelParameters p = params;
        p.ModelSource = c.dSource;
        const TStepResult r = AcquireTerrainModel(*doc, Survey(), Zone(c.zone), p, ports);
        EXPECT_EQ(r.failure, c.expected);
        EXPECT_NE(r.sMessage.find(c.szMessage), std::string::npos) << r.sMessage;
        // Only BadInput leaves the earlier model and contours in place; every other failure kind
        // clears both.
        const bool bKept = c.expected == TStepFailure::BadInput;
        EXPECT_EQ(Survey().MeshBuilderObj->GetPointCount() > 0, bKept);
        EXPECT_EQ(Survey().CLManagerObj->GetPolylineCount() > 0, bKept);
    }
    // With the mesh cleared there is nothing to contour, and the step refuses it as bad input.
    Survey().MeshBuilderObj->Clear();
    EXPECT_EQ(BuildContours(Survey(), params, progress).failure, TStepFailure::BadInput);
}

TEST_F(SurveyPipeline, ExportFailuresWriteNothing)
{
    ASSERT_TRUE(AcquireTerrainModel(*doc, Survey(), WhiteMountains(), params, ports).Ok());
    TMeshExport formats(*doc->CoordinateTransformationObj);
    const std::int32_t dDxf = FindExportFormat(formats, "dxf").dFilterIndex;
    const std::int32_t dPng = FindExportFormat(formats, "png").dFilterIndex;

    const TStepResult missingFolder =
        ExportSurvey(*doc, Survey(), dDxf, (scratch / "no-such-folder" / "site.dxf").string(), true, progress);
    EXPECT_EQ(missingFolder.failure, TStepFailure::Write);
    EXPECT_NE(missingFolder.sMessage.find("site.dxf"), std::string::npos) << missingFolder.sMessage;

    // No image: nothing to write as a picture.
    EXPECT_EQ(ExportSurvey(*doc, Survey(), dPng, (scratch / "site.png").string(), true, progress).failure, TStepFailure::NoData);
    // Only terrain was acquired, so the picture export has no image and reports NoData.
    EXPECT_FALSE(fs::exists(scratch / "site.png"));

    // Aborting at the first progress call gives Declined and writes nothing, yet the log still
    // ends in Stop: the bar is closed on the abort path too.
    TScriptedProgress aborting(1);
    EXPECT_EQ(ExportSurvey(*doc, Survey(), dDxf, (scratch / "site.dxf").string(), true, aborting).failure,
              TStepFailure::Declined);
    EXPECT_FALSE(fs::exists(scratch / "site.dxf"));
    EXPECT_EQ(aborting.Log.front(), "Start(Export|" + (scratch / "site.dxf").string() + ")");
    EXPECT_EQ(aborting.Log.back(), "Stop");

    EXPECT_EQ(FindExportFormat(formats, "no-such-format").dFilterIndex, 0);
    // An unknown format yields index 0, and exporting with index 0 is refused as bad input before
    // anything is written.
    EXPECT_EQ(ExportSurvey(*doc, Survey(), 0, (scratch / "x.dxf").string(), true, progress).failure, TStepFailure::BadInput);
}

// An abort pressed while the files are being written stops the writers between two blocks;
// nothing of the export is left, and a file of the same name written before keeps its content.
TEST_F(SurveyPipeline, AnAbortWhileWritingStopsTheExportAndLeavesNothing)
{
    // A zone of about 8 x 11 km: a model large enough for several blocks in every format.
    ASSERT_TRUE(AcquireTerrainModel(*doc, Survey(), Zone({{44.30, -71.40}, {44.30, -71.30}, {44.20, -71.30}, {44.20, -71.40}}),
                                    params, ports)
                    .Ok());
    // A step of 20 gives enough contour lines to fill several output blocks.
    params.fContourLineStep = 20.0;
    ASSERT_TRUE(BuildContours(Survey(), params, progress).Ok());
    TMeshExport formats(*doc->CoordinateTransformationObj);
    // The streaming writers are stopped after their second block; a scene, rendered in memory,
    // as its files are written. Call 1 of the progress shows the bar before any writing.
    const std::vector<std::pair<const char*, int>> cases = {{"dxf", 3}, {"aply", 3}, {"csv", 3}, {"obj", 2}};
    for (const auto& [szFormat, dAbortAt] : cases) {
        SCOPED_TRACE(szFormat);
        const fs::path folder = scratch / ("abort-" + std::string(szFormat));
        fs::create_directories(folder);
        const TExportChoice choice = FindExportFormat(formats, szFormat);
        ASSERT_GT(choice.dFilterIndex, 0);
        const fs::path target = folder / ("site" + choice.sExtension);
        // This older file must keep its content when the export is aborted.
        std::ofstream(target) << "written before";

        TScriptedProgress aborting(dAbortAt);
        EXPECT_EQ(ExportSurvey(*doc, Survey(), choice.dFilterIndex, target.string(), true, aborting).failure,
                  TStepFailure::Declined);
        // The number of progress calls equals the abort call, so the writers made no further
        // progress report after the abort was seen.
        EXPECT_EQ(aborting.dProgressCalls, dAbortAt) << "the writers stopped at the abort";
        EXPECT_EQ(aborting.Log.back(), "Stop");
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
        // The target is the only entry left in the folder, so no temporary or partial file
        // survives the abort.
        EXPECT_EQ(left, std::vector<std::string>{target.filename().string()});
        std::ifstream in(target);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "written before");

        // Without the abort the same export is written.
        TScriptedProgress going;
        ASSERT_TRUE(ExportSurvey(*doc, Survey(), choice.dFilterIndex, target.string(), true, going).Ok());
        // A full file larger than three buffers shows that an abort after the second block really
        // fell in the middle of the writing.
        EXPECT_GT(fs::file_size(target), 3 * TBufferedOutput::kBufferBytes);
    }
}

} // namespace
} // namespace varnolt
