// survey-cli's whole job: from a GeoJSON zone against the local service it writes the same
// bytes as the pipeline writes for the window's survey of that zone, and every kind of
// failure ends with its own exit code.

#include "document/TMainDocument.h"
#include "export/TMeshExport.h"
#include "mapbridge/TGoogleMapObject.h"
#include "net/TCurlDownloader.h"
#include "pipeline/TSurveyPipeline.h"
#include "tests/support/LocalServiceTest.h"
#include "tests/support/ScriptedPorts.h"
#include "tests/support/TestFiles.h"
#include "tools/survey-cli/SurveyJob.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace varnolt {
namespace {

namespace fs = std::filesystem;

// Wraps a string in single quotes for the shell and writes each single quote inside it as '\''
// (close, escaped quote, reopen), so a path or argument with spaces or quotes reaches the program
// as one word; for example, it's becomes 'it'\''s'.
std::string Quoted(const std::string& s)
{
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The outcome of one run: the exit code, or -1 when the process did not exit normally, and
// everything it wrote to standard output and standard error.
struct TRun {
    int dExit = -1;
    std::string sOut;
    std::string sErr;
};

// Runs "survey-cli run ARGS" in folder, with the working folder for downloads inside it.
TRun RunJob(const fs::path& folder, const std::vector<std::string>& args)
{
    // The folder and its tmp subfolder must exist before the command's cd. TMPDIR keeps the
    // program's temporary downloads inside the run's own folder.
    fs::create_directories(folder / "tmp");
    std::string sCommand = "cd " + Quoted(folder.string()) + " && TMPDIR=" + Quoted((folder / "tmp").string()) + " " +
                           Quoted(SURVEY_CLI_PROGRAM) + " run";
    for (const std::string& a : args) sCommand += " " + Quoted(a);
    // Standard input comes from /dev/null, so a prompt the program shows reads end of input
    // instead of waiting on the terminal.
    sCommand += " >stdout.txt 2>stderr.txt </dev/null";
    const int dStatus = std::system(sCommand.c_str());
    TRun r;
    // std::system returns a wait status. A run ended by a signal gets -1, which matches none of
    // the job's exit codes.
    r.dExit = WIFEXITED(dStatus) ? WEXITSTATUS(dStatus) : -1;
    r.sOut = testing::ReadAll(folder / "stdout.txt");
    r.sErr = testing::ReadAll(folder / "stderr.txt");
    return r;
}

// Zones builds paths under the folder named by the VARNOLT_TEST_DATA environment variable. The
// fixture supplies scratch and BaseUrl, the local service's address.
class SurveyJob : public testing::LocalServiceTest {
protected:
    static std::string Zones(const std::string& sName) { return testing::Env("VARNOLT_TEST_DATA") + "/zones/" + sName; }
};

TEST_F(SurveyJob, WritesTheSameBytesAsTheWindowsPipeline)
{
    const fs::path cli = scratch / "cli";
    // The flags map to the window's panel: contours every 20 m, every fifth an index line, a
    // satellite image limited to 1024, three exports, a project file, and --yes to answer prompts.
    const TRun run = RunJob(
        cli,
        {"--zone",   Zones("zone.geojson"), "--services",   BaseUrl(),  "--contours", "20",       "--index-every", "5",
         "--image",  "satellite",           "--image-size", "1024",     "--export",   "site.dxf", "--export",      "site.tif",
         "--export", "geocsv:site.csv",     "--project",    "site.cvf", "--yes"});
    ASSERT_EQ(run.dExit, kJobOk) << run.sErr;
    EXPECT_NE(run.sOut.find("written: site.dxf, "), std::string::npos) << run.sOut;

    // The window's survey of the same zone: the zone as read from the map, the panel's values
    // in the survey's parameters, then the same steps.
    const fs::path window = scratch / "window";
    fs::create_directories(window / "work");
    // The working folder ends in a slash, as the image service below also expects.
    TMainDocument doc(nullptr, (window / "work").string() + "/");
    // Downloads go to the local service, as the command line's --services makes them.
    doc.SRTManager->SetArchiveHost(BaseUrl());
    doc.ResetCalcUTMParams();
    TMissionObject& survey = *doc.GetMissionSel();
    // Corners in longitude, latitude order. At this latitude, 0.03° of longitude is about 2.4 km.
    for (const TPoint2D& lonLat :
         {TPoint2D{-71.3150, 44.2800}, TPoint2D{-71.2850, 44.2800}, TPoint2D{-71.2850, 44.2620}, TPoint2D{-71.3150, 44.2620}}) {
        survey.MissionPerimeter->AddPoint(doc.FromLatLngToPoint(lonLat));
    }
    // The panel's values that the command-line flags above set.
    T3DModelParameters& p = survey.FModelParameters;
    p.ModelSource = MST_SRTM1; // the command line's default source
    p.fContourLineStep = 20.0;
    p.dHighlightEvery = 5;
    p.ImageType = GIT_SATELLITE;
    p.dImageSizeLimit = 1024;
    testing::TScriptedProgress progress;
    // One scripted Yes, standing in for --yes at the tile-count question.
    testing::TScriptedPrompt prompt{{TAnswer::Yes}};
    TCurlDownloader downloader;
    TPipelinePorts ports{progress, prompt, downloader};
    ports.DemBases = {BaseUrl() + "/dem/skadi", BaseUrl() + "/dem/cop30", BaseUrl() + "/dem/cop90"};
    const TMissionPerimeter& zone = *survey.MissionPerimeter;
    // The steps run in the pipeline's order: the terrain model first, then contours built from it,
    // then the image, the exports and the project.
    ASSERT_TRUE(AcquireTerrainModel(doc, survey, zone, p, ports).Ok());
    ASSERT_TRUE(BuildContours(survey, p, progress).Ok());
    const TImageService images{std::string(TGoogleMapObject::kBuiltInKey), BaseUrl(), (window / "work").string() + "/"};
    ASSERT_TRUE(AcquireImage(doc, zone, p, images, ports).Ok());
    TMeshExport formats(*doc.CoordinateTransformationObj);
    // Each format is looked up by name. The filter index FindExportFormat yields selects the
    // writer.
    for (const auto& [szFormat, szFile] : {std::pair{"dxf", "site.dxf"}, {"tiff", "site.tif"}, {"geocsv", "site.csv"}}) {
        const TExportChoice c = FindExportFormat(formats, szFormat);
        ASSERT_TRUE(ExportSurvey(doc, survey, c.dFilterIndex, (window / szFile).string(), p.bLocalCoordinates, progress).Ok());
    }
    ASSERT_TRUE(SaveProjectFile(doc, (window / "site.cvf").string(), progress).Ok());

    // Besides the named outputs, the list covers the files written beside them: the DXF's origin
    // file, the image with its PGW world file, and the TIFF's TFW.
    for (const char* szFile :
         {"site.dxf", "site.dxf.origin.json", "site.png", "site.PGW", "site.tif", "site.TFW", "site.csv", "site.cvf"}) {
        SCOPED_TRACE(szFile);
        const std::string sCli = testing::ReadAll(cli / szFile);
        // An empty result fails here, so two empty reads cannot pass as equal.
        ASSERT_FALSE(sCli.empty());
        // Compared with == inside EXPECT_TRUE, so a failure reports the message and not the whole
        // files.
        EXPECT_TRUE(sCli == testing::ReadAll(window / szFile)) << "the files differ";
    }
}

TEST_F(SurveyJob, EachKindOfFailureHasItsExitCode)
{
    const std::string sService = BaseUrl();
    // Each case gives the arguments, the exit code it must end with, and a piece of text that must
    // appear in standard error. Vertices may be given as bare arguments, numbered from 1. Port 9
    // on the loopback gets a refused connection. The missing/ subfolder does not exist in a fresh
    // folder. Two equal points make the three plane points collinear. A zone across latitude 45°
    // touches two blocks, and --no declines them.
    const struct {
        const char* szCase;
        std::vector<std::string> args;
        int dExit;
        const char* szSays;
    } cases[] = {
        {"malformed vertex",
         {"44.28,-71.315", "abc", "44.262,-71.285", "--services", sService},
         kJobBadInput,
         "vertex 2: expected \"latitude, longitude\""},
        {"zone with a hole", {"--zone", Zones("zone-with-hole.geojson"), "--services", sService}, kJobBadInput, "hole"},
        {"several polygons",
         {"--zone", Zones("two-zones.geojson"), "--services", sService},
         kJobBadInput,
         "choose one with --polygon N:\n  1: North (4 vertices)\n  2: South (3 vertices)"},
        {"unknown format",
         {"--zone", Zones("zone.geojson"), "--services", sService, "--export", "site.xyz"},
         kJobBadInput,
         "no export format \".xyz\""},
        {"malformed coordinate system",
         {"--zone", Zones("zone.geojson"), "--services", sService, "--crs", "utm:61N"},
         kJobBadInput,
         "\"utm:61N\" is not a UTM zone"},
        {"geographic coordinate system",
         {"--zone", Zones("zone.geojson"), "--services", sService, "--crs", "EPSG:4326", "--export", "site.gpkg"},
         kJobBadInput,
         "EPSG:4326 is not a projected coordinate system"},
        {"label height not a length",
         {"--zone", Zones("zone.geojson"), "--services", sService, "--dxf-labels", "--label-height", "-2"},
         kJobBadInput,
         "--label-height takes a length in ground units above 0, got \"-2\""},
        {"no server", {"--zone", Zones("zone.geojson"), "--services", "http://127.0.0.1:9"}, kJobNetwork, "Connection refused"},
        {"unwritable export",
         {"--zone", Zones("zone.geojson"), "--services", sService, "--export", "missing/site.dxf"},
         kJobWriteFailed,
         "export to missing/site.dxf failed"},
        {"open sea",
         {"40.1,-40.2", "40.1,-40.1", "40.2,-40.15", "--source", "srtm3", "--services", sService},
         kJobNoData,
         "no elevation data for this area"},
        {"profile of one point",
         {"--zone", Zones("zone.geojson"), "--services", sService, "--profile", "44.27,-71.30"},
         kJobBadInput,
         "--profile takes two points or more"},
        {"cut and fill against a plane through a repeated point",
         {"--zone", Zones("zone.geojson"), "--services", sService, "--cutfill",
          "44.27,-71.31,500;44.27,-71.31,510;44.28,-71.29,520"},
         kJobBadInput,
         "cut and fill failed: the three points lie on one line"},
        {"falling slope classes",
         {"--zone", Zones("zone.geojson"), "--services", sService, "--slope-classes", "10,5"},
         kJobBadInput,
         "--slope-classes: class bounds must be positive and strictly rising"},
        {"two tiles declined",
         {"44.99,-71.31", "45.01,-71.31", "45.01,-71.29", "--source", "srtm3", "--services", sService, "--no"},
         kJobDeclined,
         "consists of 2 blocks.\nDo you want to proceed? [y/N] n\nsurvey-cli: terrain model stopped"},
    };
    // The counter gives each case its own folder, scratch/1, scratch/2 and so on, so no case reads
    // another's stdout.txt or outputs.
    int dCase = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        const TRun run = RunJob(scratch / std::to_string(++dCase), c.args);
        EXPECT_EQ(run.dExit, c.dExit) << run.sErr;
        EXPECT_NE(run.sErr.find(c.szSays), std::string::npos) << run.sErr;
    }
}

// The line runs from -71.320 to -71.280 at latitude 44.271: 0.04° of longitude, about 3.2 km,
// starting about 0.4 km west of the zone's edge at -71.315.
TEST_F(SurveyJob, ProfilesEarthworksAndSlopesRunOnTheModelAndTheProfileIsKept)
{
    // A west-east line from outside the zone across it; cut and fill against the best-fit plane.
    const TRun run =
        RunJob(scratch, {"--zone", Zones("zone.geojson"), "--services", BaseUrl(), "--profile", "44.271,-71.320;44.271,-71.280",
                         "--profile-files", "p", "--cutfill", "best-fit", "--slope", "--project", "site.cvf", "--yes"});
    ASSERT_EQ(run.dExit, kJobOk) << run.sErr;
    EXPECT_NE(run.sOut.find("Profile 1: "), std::string::npos) << run.sOut;
    EXPECT_NE(run.sOut.find("partly outside the model"), std::string::npos) << run.sOut;
    EXPECT_NE(run.sOut.find("Cut and fill against the best-fit plane"), std::string::npos) << run.sOut;
    EXPECT_NE(run.sOut.find("Slopes: mean "), std::string::npos) << run.sOut;
    // Profile files take the --profile-files prefix plus the profile's number: p1.csv, a sheet DXF
    // and a 3D DXF.
    for (const char* szFile : {"p1.csv", "p1-sheet.dxf", "p1-3d.dxf"}) {
        EXPECT_NE(run.sOut.find(std::string("written: ") + szFile), std::string::npos) << szFile;
    }
    // The CSV: the header, then samples along the line with rising chainage, inside the zone's
    // 2.4 km width.
    const std::string sCsv = testing::ReadAll(scratch / "p1.csv");
    // A match at position 0 means the file starts with the header. The header is 16 characters,
    // CRLF included, which the substr below skips.
    ASSERT_EQ(sCsv.rfind("chainage,E,N,Z\r\n", 0), 0U) << sCsv.substr(0, 80);
    double fLast = -1.0;
    int dRows = 0;
    std::istringstream rows(sCsv.substr(16));
    // getline splits on \n and leaves each row's \r in place. sscanf stops after the fourth
    // number, so the \r does no harm.
    for (std::string sRow; std::getline(rows, sRow);) {
        double c = 0.0, e = 0.0, n = 0.0, z = 0.0;
        ASSERT_EQ(std::sscanf(sRow.c_str(), "%lf,%lf,%lf,%lf", &c, &e, &n, &z), 4) << sRow;
        // Chainage must rise strictly. fLast starts at -1, so a first sample at chainage 0 passes.
        EXPECT_GT(c, fLast);
        EXPECT_GT(z, 200.0);
        fLast = c;
        ++dRows;
    }
    EXPECT_GT(dRows, 20);
    // More than 2 km of chainage: the samples reach well across the zone.
    EXPECT_GT(fLast, 2000.0);
    EXPECT_LT(fLast, 3200.0); // the line is 3.2 km long and ends outside the zone

    // The profile line is kept in the project file.
    TMainDocument back(nullptr);
    testing::TScriptedProgress progress;
    // Reads the saved project into a fresh document to see what the file holds.
    ASSERT_TRUE(LoadProjectFile(back, (scratch / "site.cvf").string(), progress).Ok());
    ASSERT_EQ(back.GetMissionSel()->Profiles.Lines().size(), 1U);
    EXPECT_EQ(back.GetMissionSel()->Profiles.Lines()[0].sName, "Profile 1");
}

TEST_F(SurveyJob, ALargeZoneFileIsSimplifiedAndSaysSo)
{
    // Here the simplification's notice goes to standard error, not standard output.
    const TRun run = RunJob(scratch, {"--zone", Zones("zone-600.geojson"), "--services", BaseUrl(), "--project", "big.cvf"});
    ASSERT_EQ(run.dExit, kJobOk) << run.sErr;
    // 511 is the same cap that makes ReadZoneText reject 512 vertices.
    EXPECT_NE(run.sErr.find("has 600 vertices; a zone holds at most 511, so it was simplified to 511"), std::string::npos)
        << run.sErr;
    TMainDocument loaded(nullptr);
    loaded.DeleteAllMission();
    TNullProgress progress;
    // LoadProject reports failure with false, and the reason comes from GetLastFileError.
    ASSERT_TRUE(loaded.LoadProject((scratch / "big.cvf").string(), progress)) << loaded.GetLastFileError();
    // The saved zone holds the simplified 511 vertices, not the file's 600.
    EXPECT_EQ(loaded.GetMissionPerimeter()->GetCount(), 511);
}

} // namespace
} // namespace varnolt
