// The main window end to end: the real window with the real map page (WebEngine, offscreen),
// the outside services answered by the local service from the SRTM tile N44W072, and scripted
// message boxes, file dialogs and options dialog. The zone is drawn on the map page through the
// map host, and the zone poll is run by hand so that questions come at known moments.

#include "app/adapters/TQtMapPage.h"
#include "app/adapters/TQtMapSchemeHandler.h"
#include "app/adapters/TQtScriptHost.h"
#include "app/mainwindow/DownloadSettings.h"
#include "app/mainwindow/TFormZorvikOptions.h"
#include "app/mainwindow/TMainFormZorvik.h"
#include "app/mainwindow/TRegEditManager.h"
#include "app/mainwindow/TServiceAddresses.h"
#include "app/shell/AppResources.h"
#include "app/shell/TLanguageModules.h"
#include "app/shell/TQtFileChooser.h"
#include "app/surveyview/TFrameImageCAD.h"
#include "core/MessageTable.h"
#include "core/UnitSystem.h"
#include "document/TMainDocument.h"
#include "localservice/TLocalServiceProcess.h"
#include "mapbridge/TGoogleMapObject.h"
#include "net/TCurlDownloader.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPorts.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QPixmap>
#include <QStackedWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTranslator>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::TRecordingWebPageOpener;
using testing::TScriptedFileChooser;
using testing::TScriptedProgress;
using testing::TScriptedPrompt;

constexpr const char* kUserKey = "AIzaTestKey-MainWindow";

std::string DataPath(const std::string& sName) { return testing::Env("VARNOLT_TEST_DATA") + "/" + sName; }
std::string ScratchPath(const std::string& sName) { return testing::Env("VARNOLT_TEST_SCRATCH") + "/" + sName; }

// A zone of about 480 x 450 m on the eastern slope of the tile's summit (latitude, longitude).
const std::vector<std::pair<double, double>> kZone = {
    {44.2680, -71.3050}, {44.2720, -71.3050}, {44.2720, -71.2990}, {44.2680, -71.2990}};

void Pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        Pump(10);
    }
    return true;
}

// The ports of one window and the languages that "exist".
struct TPorts {
    TScriptedPrompt prompt;
    TScriptedProgress progress;
    TScriptedFileChooser files;
    TRecordingWebPageOpener pages;
    TCurlDownloader downloader;
    std::vector<int> languageLoads;
    std::set<int> availableLanguages{0, 1, 2};
    std::function<bool(int)> realLanguages;  // set: the program's own language modules decide
    int dOptionsRuns = 0;
    std::function<bool(TFormZorvikOptions&)> options;  // empty: "Cancel"
    int dAboutRuns = 0;

    TMainWindowServices Services(const std::string& sServicesBase, const std::string& sKeyWhenNoneStored)
    {
        TMainWindowServices s(prompt, progress, files, pages, downloader);
        s.sSettingsFile = TRegEditManager::DefaultFilePath();
        s.sServicesBase = sServicesBase;
        s.sKeyWhenNoneStored = sKeyWhenNoneStored;
        s.sWorkingFolder = ScratchPath("work/");
        s.Links = {"https://varnolt.example/support", "https://varnolt.example/", "https://keys.example/get",
                   "https://keys.example/how\"to"};
        s.LoadLanguage = [this](int index) {
            languageLoads.push_back(index);
            if (realLanguages) return realLanguages(index);
            return availableLanguages.count(index) > 0;
        };
        s.ShowAbout = [this](QWidget*) { ++dAboutRuns; };
        s.RunOptionsDialog = [this](TFormZorvikOptions& dlg) {
            ++dOptionsRuns;
            return options ? options(dlg) : false;
        };
        return s;
    }
};

// The local service, and the window shared by the tests after the first start.
struct TSession {
    TLocalServiceProcess service{{"--data", DataPath("")}};
    TPorts ports;
    std::unique_ptr<TMainFormZorvik> window;
};

TSession* gSession = nullptr;

QVariant Eval(TMainFormZorvik& w, const std::string& expr)
{
    struct TAnswer {
        bool bDone = false;
        QVariant Value;
    };
    auto answer = std::make_shared<TAnswer>();
    w.ScriptHost().Page()->runJavaScript(QString::fromStdString(expr), 0, [answer](const QVariant& v) {
        answer->Value = v;
        answer->bDone = true;
    });
    WaitFor([&] { return answer->bDone; }, 30000);
    return answer->Value;
}

int RequestCount(const std::string& sPath)
{
    TCurlDownloader http;
    std::string s;
    if (!http.GetText(gSession->service.BaseUrl() + "/control/requests?path=" + sPath, s)) return -1;
    return std::atoi(s.c_str());
}

void DrawZone(TMainFormZorvik& w, const std::vector<std::pair<double, double>>& zone)
{
    for (const auto& [lat, lng] : zone) w.MapHost().AddZoneVertex(lat, lng);
}

// Stops the poll timer (it restarts whenever the window is shown) so the test runs the poll.
void HoldTimer(TMainFormZorvik& w) { w.TimerRefresh->stop(); }

std::vector<int> Asked() { return gSession->ports.prompt.AskedIds; }

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(gSession, nullptr);
        ASSERT_TRUE(gSession->service.IsRunning()) << gSession->service.Error();
        if (!gSession->window) StartMainWindow();
        ASSERT_TRUE(gSession->window);
        w = gSession->window.get();
        p = &gSession->ports;
        if (!w->isVisible()) w->show();
        HoldTimer(*w);
        ASSERT_TRUE(w->WaitForMapPage(60000)) << "the map page did not load";
        // A fresh project for every test.
        p->prompt.Reset();
        p->options = nullptr;
        if (w->Document().SomethingChanged()) p->prompt.Push({TAnswer::Yes});
        w->ActionNewDocumentExecute();
        w->TimerRefreshTimer();
        p->prompt.Reset();
        p->files.Requests.clear();
        p->progress.Log.clear();
    }

    static void StartMainWindow()
    {
        TRegEditManager settings(TRegEditManager::DefaultFilePath());
        settings.RegWriteString("GoogleKey", kUserKey);
        gSession->window = std::make_unique<TMainFormZorvik>(
            gSession->ports.Services(gSession->service.BaseUrl(), "local-service"));
        gSession->window->resize(1280, 800);
        gSession->window->show();
    }

    // The zone drawn and polled, then a model from SRTM3.
    void AcquireSrtmModel()
    {
        DrawZone(*w, kZone);
        w->TimerRefreshTimer();
        w->cxModelSource->setCurrentIndex(MST_SRTM3);
        w->ActionDownload3DModelExecute();
    }

    TMeshBuilder& Mesh() { return *w->Document().GetMissionSel()->MeshBuilderObj; }
    TPolylineManager& Contours() { return *w->Document().GetMissionSel()->CLManagerObj; }
    TPMImageObject& Image() { return *w->Document().GetMissionSel()->ImageObj; }

    TMainFormZorvik* w = nullptr;
    TPorts* p = nullptr;
};

// ---- Settings store and service addresses ---------------------------------------------------------

TEST(SettingsStore, ReadsWhatWasWrittenAndEmptyForTheRest)
{
    const std::string sFile = ScratchPath("store/settings.ini");
    fs::remove_all(ScratchPath("store"));
    TRegEditManager a(sFile);
    std::string s = "left over";
    a.RegReadString("GoogleKey", s);
    EXPECT_EQ(s, "") << "a missing value reads empty";
    ASSERT_TRUE(a.RegWriteString("GoogleKey", "AIza key with = and ; and \"quotes\""));
    ASSERT_TRUE(a.RegWriteString("System", "I"));
    TRegEditManager b(sFile);  // another run of the program
    b.RegReadString("GoogleKey", s);
    EXPECT_EQ(s, "AIza key with = and ; and \"quotes\"");
    b.RegReadString("System", s);
    EXPECT_EQ(s, "I");
    ASSERT_TRUE(b.RegWriteString("GoogleKey", ""));
    a.RegReadString("GoogleKey", s);
    EXPECT_EQ(s, "") << "an empty key can be stored";
    EXPECT_EQ(TRegEditManager::FilePathIn("/x/y"), "/x/y/settings.ini");
    const char* dir = std::getenv(TRegEditManager::kSettingsDirVariable);
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(TRegEditManager::DefaultFilePath(), std::string(dir) + "/settings.ini");
}

TEST(DownloadSettings, PositiveWholeNumbersReplaceTheDefaultsAndAnythingElseIsIgnored)
{
    const std::string sFile = ScratchPath("downloads/settings.ini");
    fs::remove_all(ScratchPath("downloads"));
    TRegEditManager settings(sFile);
    const TDownloadOptions defaults;
    const TDownloadOptions absent = ReadDownloadOptions(settings);
    EXPECT_EQ(absent.dDeadlineS, defaults.dDeadlineS);
    EXPECT_EQ(absent.dMinBytesPerSecond, defaults.dMinBytesPerSecond);
    EXPECT_EQ(absent.dStallTimeoutS, defaults.dStallTimeoutS);

    ASSERT_TRUE(settings.RegWriteString("DownloadDeadlineS", "90"));
    ASSERT_TRUE(settings.RegWriteString("DownloadMinBytesPerSecond", " 4096 "));
    ASSERT_TRUE(settings.RegWriteString("DownloadSlowPeriodS", "12"));
    const TDownloadOptions stored = ReadDownloadOptions(settings);
    EXPECT_EQ(stored.dDeadlineS, 90);
    EXPECT_EQ(stored.dMinBytesPerSecond, 4096);
    EXPECT_EQ(stored.dStallTimeoutS, 12);

    for (const char* sBad : {"0", "-5", "1e-400", "2.5", "abc", "99999999999"}) {
        SCOPED_TRACE(sBad);
        ASSERT_TRUE(settings.RegWriteString("DownloadDeadlineS", sBad));
        EXPECT_EQ(ReadDownloadOptions(settings).dDeadlineS, defaults.dDeadlineS);
    }
}

TEST(ServiceAddresses, ComeFromTheSettingsUnlessOneServerIsGiven)
{
    const std::string sFile = ScratchPath("addresses/settings.ini");
    fs::remove_all(ScratchPath("addresses"));
    TRegEditManager settings(sFile);
    const TServiceAddresses defaults(settings, "");
    const TMapServiceEndpoints publicEndpoints;
    EXPECT_EQ(defaults.Endpoints().sGeocode, publicEndpoints.sGeocode);
    EXPECT_EQ(defaults.StaticMapBase(), "https://maps.googleapis.com");
    EXPECT_EQ(defaults.SRTMArchive(), "");
    EXPECT_EQ(defaults.GeoInfo().sBaseUrl, TGeoInfoService().sBaseUrl);
    EXPECT_FALSE(defaults.UsesOneServer());

    settings.RegWriteString("Geocoder", "https://geo.example/json");
    settings.RegWriteString("StaticMap", "https://static.example/");
    settings.RegWriteString("SRTMArchive", "https://mirror.example/data");
    settings.RegWriteString("TerrainTiles", "https://t.example/{z}/{x}/{y}.png");
    const TServiceAddresses stored(settings, "");
    EXPECT_EQ(stored.Endpoints().sGeocode, "https://geo.example/json");
    EXPECT_EQ(stored.StaticMapBase(), "https://static.example");
    EXPECT_EQ(stored.SRTMArchive(), "https://mirror.example/data");
    EXPECT_EQ(stored.Endpoints().sTerrainTiles, "https://t.example/{z}/{x}/{y}.png");
    EXPECT_EQ(stored.Endpoints().sElevation, publicEndpoints.sElevation);

    const TServiceAddresses local(settings, "http://127.0.0.1:8080/");
    EXPECT_TRUE(local.UsesOneServer());
    EXPECT_EQ(local.Endpoints().sGeocode, "http://127.0.0.1:8080/maps/api/geocode/json");
    EXPECT_EQ(local.Endpoints().sElevation, "http://127.0.0.1:8080/maps/api/elevation/json");
    EXPECT_EQ(local.Endpoints().sSatelliteTiles, "http://127.0.0.1:8080/tiles/satellite/{z}/{x}/{y}.png");
    EXPECT_EQ(local.StaticMapBase(), "http://127.0.0.1:8080");
    EXPECT_EQ(local.SRTMArchive(), "http://127.0.0.1:8080");
    EXPECT_EQ(local.GeoInfo().sBaseUrl, "http://127.0.0.1:8080");
}

// ---- First start -----------------------------------------------------------------------------

TEST(MainWindowFirstStart, IsEnglishMetricAndAsksForAKeyBeforeEveryMapServiceCommand)
{
    const fs::path settingsFile = TRegEditManager::DefaultFilePath();
    fs::remove(settingsFile);
    TPorts ports;
    SetUnitSystem(US_METRIC);
    {
        TMainFormZorvik first(ports.Services(gSession->service.BaseUrl(), ""));
        first.show();
        HoldTimer(first);
        ASSERT_TRUE(first.WaitForMapPage(60000));
        EXPECT_EQ(first.windowTitle(), "Varnolt (no_name.cvf)");
        EXPECT_EQ(first.GetLangInUse(), 0);
        EXPECT_EQ(ports.languageLoads, std::vector<int>{0});
        EXPECT_EQ(GetUnitSystem(), US_METRIC);
        EXPECT_EQ(first.ContourLineStep_UM->text(), "m");
        EXPECT_EQ(first.ContourLineStep->text(), "10.000");
        EXPECT_EQ(first.HighlightCLStep->text(), "100.000");
        EXPECT_EQ(first.cbImageType->currentIndex(), GIT_SATELLITE);
        EXPECT_EQ(first.cxModelSource->currentIndex(), MST_SRTM1) << "30 m tiles are the default source";
        EXPECT_TRUE(first.cbModelAccuracy->isEnabled()) << "the density applies to the raster sources";
        EXPECT_TRUE(first.MapPageActive());
        EXPECT_TRUE(first.MapHost().DefaultKeyInUse());
        // Every service at one server: no rate limit to keep between elevation requests.
        EXPECT_EQ(first.Document().GMap3DModel->GetPauseStep(), TMainFormZorvik::kOneServerElevationPause);
        EXPECT_TRUE(first.AddressLine->isVisible()) << "the address box shows once the page has loaded";
        EXPECT_EQ(first.AddressLine->parentWidget()->geometry(), QRect(224, 10, 319, 40));

        DrawZone(first, kZone);
        first.TimerRefreshTimer();
        // Each command that needs a map service shows 2507 and opens the options dialog.
        first.ActionDownloadImageExecute();
        first.cxModelSource->setCurrentIndex(MST_GOOGLEAPI);
        first.ActionDownload3DModelExecute();
        first.AddressLine->setText("Gorham");
        first.AddressLine->setFocus();
        QTest::keyClick(first.AddressLine, Qt::Key_Return);
        EXPECT_EQ(ports.prompt.AskedIds, (std::vector<int>{2507, 2507, 2507}));
        EXPECT_EQ(ports.dOptionsRuns, 3);
        EXPECT_EQ(first.Document().GetMissionSel()->MeshBuilderObj->GetPointCount(), 0);
        EXPECT_EQ(first.MapHost().GetMarkerCount(), 0);
        EXPECT_EQ(RequestCount("/maps/api/geocode"), 0);
        EXPECT_EQ(RequestCount("/maps/api/staticmap"), 0);
        // No key was stored on the way; the language in use was.
        std::string s = "x";
        first.Settings().RegReadString("GoogleKey", s);
        EXPECT_EQ(s, "");
        first.Settings().RegReadString("LangIndex", s);
        EXPECT_EQ(s, "0");
    }
}

// ---- Preconditions of the survey commands --------------------------------------------------------

TEST_F(MainWindow, SurveyCommandsRefuseWhatTheyCannotWorkOn)
{
    DrawZone(*w, {kZone[0], kZone[1]});
    w->TimerRefreshTimer();
    w->ActionDownload3DModelExecute();
    w->ActionContourLinesExecute();
    w->ActionImageCADExecute();
    w->ActionDownloadImageExecute();
    EXPECT_EQ(Asked(), (std::vector<int>{2008, 2505, 2506, 2008}));
    EXPECT_EQ(Mesh().GetPointCount(), 0);
    EXPECT_EQ(RequestCount("/srtm/"), 0);
    EXPECT_TRUE(w->MapPageActive());
    EXPECT_FALSE(w->HasZoneSnapshot());

    // A whole-number field without a whole number stops the command with an error.
    struct TCase {
        QLineEdit* field;
        QString text;
    } cases[] = {{w->ImageSizeLimit, "12a"}, {w->HighlightEvery, "3.5"}, {w->ImageSizeLimit, ""}};
    for (const TCase& c : cases) {
        p->prompt.Reset();
        const QString old = c.field->text();
        c.field->setText(c.text);
        p->prompt.Reset();  // an edit of "Highlight every" reports at once; the command again
        w->ActionDownload3DModelExecute();
        w->ActionExportExecute();
        EXPECT_EQ(Asked(), (std::vector<int>{TMainFormZorvik::kConversionErrorId, TMainFormZorvik::kConversionErrorId}))
            << c.text.toStdString();
        EXPECT_TRUE(p->files.Requests.empty()) << "no export dialog";
        c.field->setText(old);
    }
    p->prompt.Reset();
    w->HighlightEvery->setText("");
    EXPECT_EQ(Asked(), std::vector<int>{TMainFormZorvik::kConversionErrorId}) << "an empty field is reported on edit";
    w->HighlightEvery->setText("5");
    EXPECT_EQ(w->HighlightCLStep->text(), "50.000");
}

// ---- Model, contours and the model-source undo ----------------------------------------------------

TEST_F(MainWindow, AcquiresModelsFromBothSourcesAndContourLines)
{
    AcquireSrtmModel();
    ASSERT_TRUE(Asked().empty()) << Asked().front();
    const std::int32_t dPoints = Mesh().GetPointCount();
    const std::int32_t dTriangles = Mesh().GetTriangleCount();
    // 3" samples are about 93 x 66 m apart here: some 30 of them fall in the zone.
    EXPECT_GT(dPoints, 15);
    EXPECT_GT(dTriangles, dPoints / 2);
    double zMin = 0, zMax = 0;
    ASSERT_TRUE(Mesh().GetElevationLimits(zMin, zMax));
    EXPECT_GT(zMin, 300.0);
    EXPECT_LT(zMax, 1917.0);
    EXPECT_TRUE(w->HasZoneSnapshot());
    EXPECT_TRUE(w->Document().SomethingChanged());
    EXPECT_TRUE(w->ReportText().contains(QString("3D points acquired: %1").arg(dPoints))) << w->ReportText().toStdString();

    // No to 2503 keeps the model as it is.
    p->prompt.Push({TAnswer::No});
    w->ActionDownload3DModelExecute();
    EXPECT_EQ(Asked(), std::vector<int>{2503});
    EXPECT_EQ(Mesh().GetPointCount(), dPoints);
    EXPECT_EQ(Mesh().GetTriangleCount(), dTriangles);

    w->ContourLineStep->setText("5");
    w->ActionContourLinesExecute();
    const std::int32_t dLines = Contours().GetPolylineCount();
    EXPECT_GT(dLines, 3);
    EXPECT_TRUE(w->ReportText().contains(QString("Contour lines processed: %1").arg(dLines)));

    // Model source with a model: No puts the selector back and asks once; Yes drops the model.
    p->prompt.Reset();
    p->prompt.Push({TAnswer::No});
    w->cxModelSource->setCurrentIndex(MST_GOOGLEAPI);
    EXPECT_EQ(Asked(), std::vector<int>{2500});
    EXPECT_EQ(w->cxModelSource->currentIndex(), MST_SRTM3);
    EXPECT_FALSE(w->cbModelAccuracy->isEnabled());
    EXPECT_EQ(Mesh().GetPointCount(), dPoints);
    p->prompt.Push({TAnswer::Yes});
    w->cxModelSource->setCurrentIndex(MST_GOOGLEAPI);
    EXPECT_EQ(Asked(), (std::vector<int>{2500, 2500}));
    EXPECT_EQ(w->cxModelSource->currentIndex(), MST_GOOGLEAPI);
    EXPECT_EQ(w->cbModelAccuracy->currentIndex(), MAT_MILD);
    EXPECT_TRUE(w->cbModelAccuracy->isEnabled());
    EXPECT_EQ(Mesh().GetPointCount(), 0);
    EXPECT_EQ(Contours().GetPolylineCount(), 0);

    // The elevation service through the map page: 2610 announces the calls.
    p->prompt.Reset();
    p->prompt.Push({TAnswer::Yes});
    w->cbModelAccuracy->setCurrentIndex(MAT_LOW);
    const int dElevationsBefore = RequestCount("/maps/api/elevation");
    w->ActionDownload3DModelExecute();
    EXPECT_EQ(Asked(), std::vector<int>{2610});
    EXPECT_GT(RequestCount("/maps/api/elevation"), dElevationsBefore);
    EXPECT_GT(Mesh().GetPointCount(), dPoints) << "10 m sampling is denser than the 3\" grid";
    ASSERT_TRUE(Mesh().GetElevationLimits(zMin, zMax));
    EXPECT_GT(zMin, 300.0);
    EXPECT_LT(zMax, 1917.0);
    EXPECT_GT(Mesh().GetTriangleCount(), 0);
}

// Each raster source gives the zone a model from the local service's tiles (the DEM file one
// from a GeoTIFF in another UTM zone, picked in the file dialog), with its datum in the report;
// the density thins the grid.
TEST_F(MainWindow, AcquiresModelsFromTheRasterSources)
{
    const std::string sTiff = ScratchPath("dem/utm18.tif");
    fs::create_directories(fs::path(sTiff).parent_path());
    const std::string sCommand = "gdalwarp -q -overwrite -t_srs EPSG:32618 -tr 30 30 -te 785000 4890000 815000 4925000 '" +
                                 DataPath("srtm/N44W072.hgt") + "' '" + sTiff + "'";
    ASSERT_EQ(std::system(sCommand.c_str()), 0);
    DrawZone(*w, kZone);
    w->TimerRefreshTimer();
    struct TCase {
        int dSource;
        const char* szDatum;
    };
    const TCase cases[] = {{MST_SRTM1, "EGM96 geoid"},
                           {MST_COPERNICUS30, "EGM2008 geoid"},
                           {MST_COPERNICUS90, "EGM2008 geoid"},
                           {MST_DEMFILE, "not stated by the file"}};
    std::int32_t dSrtm1Points = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.dSource);
        p->prompt.Reset();
        p->prompt.Push({TAnswer::Yes, TAnswer::Yes});  // dropping the model before (2500, 2503)
        w->cxModelSource->setCurrentIndex(c.dSource);
        if (c.dSource == MST_DEMFILE) p->files.OpenAnswers.push_back(sTiff);
        w->ActionDownload3DModelExecute();
        EXPECT_GT(Mesh().GetPointCount(), 15);
        EXPECT_GT(Mesh().GetTriangleCount(), Mesh().GetPointCount() / 2);
        double zMin = 0, zMax = 0;
        ASSERT_TRUE(Mesh().GetElevationLimits(zMin, zMax));
        EXPECT_GT(zMin, 300.0);
        EXPECT_LT(zMax, 1917.0);
        EXPECT_TRUE(w->ReportText().contains(QString("Vertical datum : ") + c.szDatum)) << w->ReportText().toStdString();
        EXPECT_TRUE(w->ReportText().contains("Zone covered by the data : 100.0 %"));
        if (c.dSource == MST_SRTM1) dSrtm1Points = Mesh().GetPointCount();
    }
    EXPECT_EQ(w->Document().GetMissionSel()->FModelParameters.sDemFile, sTiff);

    p->prompt.Reset();
    p->prompt.Push({TAnswer::Yes, TAnswer::Yes});
    w->cxModelSource->setCurrentIndex(MST_SRTM1);
    w->cbModelAccuracy->setCurrentIndex(MAT_HIGH);  // every 2nd sample each way
    w->ActionDownload3DModelExecute();
    EXPECT_NEAR(Mesh().GetPointCount(), dSrtm1Points / 4.0, dSrtm1Points / 10.0);
}

// ---- Image, survey view, map-type undo and export -----------------------------------------------

TEST_F(MainWindow, AcquiresAnImageShowsTheSurveyAndExportsIt)
{
    AcquireSrtmModel();
    w->ActionContourLinesExecute();
    ASSERT_GT(Contours().GetPolylineCount(), 0);
    w->ckMultiImageMosaic->setChecked(true);
    w->ImageSizeLimit->setText("2048");
    w->ActionDownloadImageExecute();
    ASSERT_TRUE(Asked().empty()) << Asked().front();
    ASSERT_NE(Image().GetFIBitmapPtr(), nullptr);
    const std::int32_t dWidth = Image().GetWidth();
    EXPECT_GT(dWidth, 500);
    EXPECT_LE(std::max(dWidth, Image().GetHeight()), 2048 + 1280);
    EXPECT_TRUE(w->ReportText().contains(QString("Width : %1 Pixel").arg(dWidth)));
    EXPECT_GT(w->MapHost().GoogleStaticMapAPICount(), 0);

    // No to 2504 keeps the image.
    p->prompt.Push({TAnswer::No});
    const int dStatic = RequestCount("/maps/api/staticmap");
    w->ActionDownloadImageExecute();
    EXPECT_EQ(Asked(), std::vector<int>{2504});
    EXPECT_EQ(RequestCount("/maps/api/staticmap"), dStatic);
    EXPECT_EQ(Image().GetWidth(), dWidth);

    // Map type with an image: No restores the selector and the map.
    p->prompt.Reset();
    ASSERT_EQ(w->cbImageType->currentIndex(), GIT_SATELLITE);
    ASSERT_EQ(Eval(*w, "map.getMapTypeId()").toString(), "satellite");
    p->prompt.Push({TAnswer::No});
    w->cbImageType->setCurrentIndex(GIT_TERRAIN);
    EXPECT_EQ(Asked(), std::vector<int>{2501});
    EXPECT_EQ(w->cbImageType->currentIndex(), GIT_SATELLITE);
    EXPECT_EQ(Eval(*w, "map.getMapTypeId()").toString(), "satellite");
    EXPECT_NE(Image().GetFIBitmapPtr(), nullptr);

    // The survey view shows image, zone, model and contours; its back button returns.
    w->ActionImageCADExecute();
    ASSERT_TRUE(w->SurveyPageActive());
    Pump(200);
    const QImage view = w->grab().toImage();
    view.save(QString::fromStdString(ScratchPath("survey-view.png")));
    // With only the image shown, every window pixel of the picture has the colour of the image
    // pixel the view maps it to (give or take one pixel).
    w->FrameImageCAD->ckShowTIN->setChecked(false);
    w->FrameImageCAD->ckShowCDL->setChecked(false);
    w->FrameImageCAD->ckShowZone->setChecked(false);
    const QImage panel = w->FrameImageCAD->ImagePanelView->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_TRUE(Image().SaveImage(ScratchPath("survey-image.png")));
    const QImage picture = QImage(QString::fromStdString(ScratchPath("survey-image.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.width(), dWidth);
    int dChecked = 0, dMatching = 0;
    for (int y = panel.height() / 8; y < panel.height() * 7 / 8; y += 23) {
        for (int x = panel.width() / 8; x < panel.width() * 7 / 8; x += 29) {
            const TPoint px = w->Document().ImgViewObj->GetImgPixelCoord(x, y);
            if (px.X < 1 || px.Y < 1 || px.X >= picture.width() - 1 || px.Y >= picture.height() - 1) continue;
            ++dChecked;
            bool bMatch = false;
            for (int dy = -1; dy <= 1 && !bMatch; ++dy)
                for (int dx = -1; dx <= 1 && !bMatch; ++dx) bMatch = picture.pixel(px.X + dx, px.Y + dy) == panel.pixel(x, y);
            dMatching += bMatch ? 1 : 0;
        }
    }
    EXPECT_GT(dChecked, 100);
    EXPECT_EQ(dMatching, dChecked) << "the picture is drawn where the view places it";
    for (QCheckBox* box : {w->FrameImageCAD->ckShowTIN, w->FrameImageCAD->ckShowCDL, w->FrameImageCAD->ckShowZone})
        box->setChecked(true);
    const double fZoom = w->Document().ImgViewObj->GetZoomFactor();
    w->FormMouseWheel(120, w->FrameImageCAD->ImagePanelView->mapToGlobal(QPoint(100, 100)));
    EXPECT_LT(w->Document().ImgViewObj->GetZoomFactor(), fZoom) << "a positive wheel step divides the zoom factor";
    w->FrameImageCAD->btnGoBack->click();
    EXPECT_TRUE(w->MapPageActive());

    // Export: the dialog offers the formats; a name without extension gets the format's.
    struct TExport {
        std::int32_t dFilter;
        std::string sName;
        std::string sExpected;
    } exports[] = {{1, "survey", "survey.dxf"}, {3, "survey-image", "survey-image.png"},
                   {8, "survey-mesh.ply", "survey-mesh.ply"}, {6, "survey-points", "survey-points.csv"}};
    p->prompt.Reset();
    const fs::path folder = ScratchPath("export");
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const TExport& e : exports) {
        p->files.SaveAnswers.push_back(TSaveDialogResult{(folder / e.sName).string(), e.dFilter});
        w->ActionExportExecute();
        ASSERT_TRUE(fs::exists(folder / e.sExpected)) << e.sExpected;
        EXPECT_GT(fs::file_size(folder / e.sExpected), 100u) << e.sExpected;
    }
    EXPECT_TRUE(Asked().empty()) << Asked().front() << ": " << p->prompt.Texts.front();
    ASSERT_EQ(p->files.Requests.size(), 4u);
    EXPECT_EQ(p->files.Requests[0].sProposedName, "no_name");
    EXPECT_EQ(p->files.Requests[0].sFilter.rfind("Autodesk Drawing Exchange Format|dxf|", 0), 0u);
    const std::string sDxf = testing::ReadAll(folder / "survey.dxf");
    EXPECT_NE(sDxf.find("3DFACE"), std::string::npos);
    EXPECT_NE(sDxf.find("POLYLINE"), std::string::npos);
    EXPECT_NE(sDxf.find("\r\nEOF\r\n"), std::string::npos);
    QImage png(QString::fromStdString((folder / "survey-image.png").string()));
    EXPECT_EQ(png.width(), dWidth);
    EXPECT_TRUE(fs::exists(folder / "survey-image.pgw") || fs::exists(folder / "survey-image.PGW"));
    std::ifstream ply(folder / "survey-mesh.ply", std::ios::binary);
    std::string sHeader;
    std::getline(ply, sHeader);
    EXPECT_EQ(sHeader, "ply");
    std::getline(ply, sHeader);
    EXPECT_EQ(sHeader, "format binary_little_endian 1.0");

    // The asset library writes STL as text and as binary. The dialog names the two entries
    // apart and answers the index of the caption picked; that entry is the one written.
    const QStringList shown = TQtFileChooser::ToQtNameFilters(p->files.Requests[0].sFilter);
    const qsizetype dAsciiStl = shown.indexOf("Stereolithography (ASCII) (*.stl)");
    const qsizetype dBinaryStl = shown.indexOf("Stereolithography (binary) (*.stl)");
    ASSERT_GE(dAsciiStl, 0) << shown.join(", ").toStdString();
    ASSERT_GE(dBinaryStl, 0) << shown.join(", ").toStdString();
    for (const auto& [dIndex, szName] : {std::pair{dBinaryStl, "binary.stl"}, std::pair{dAsciiStl, "ascii.stl"}}) {
        const auto dFilter = static_cast<std::int32_t>(dIndex) + 1;
        p->files.SaveAnswers.push_back(TSaveDialogResult{(folder / szName).string(), dFilter});
        w->ActionExportExecute();
    }
    EXPECT_TRUE(Asked().empty()) << Asked().front() << ": " << p->prompt.Texts.front();
    const std::string sAsciiStl = testing::ReadAll(folder / "ascii.stl");
    EXPECT_EQ(sAsciiStl.rfind("solid ", 0), 0u);
    EXPECT_NE(sAsciiStl.find("facet normal"), std::string::npos);
    // Binary: an 80-byte header, the facet count, then 50 bytes per facet.
    const std::string sBinaryStl = testing::ReadAll(folder / "binary.stl");
    ASSERT_GE(sBinaryStl.size(), 84u);
    std::uint32_t dFacets = 0;
    std::memcpy(&dFacets, sBinaryStl.data() + 80, sizeof dFacets);
    EXPECT_GT(dFacets, 0u);
    EXPECT_EQ(sBinaryStl.size(), 84u + 50u * dFacets);
    EXPECT_EQ(sBinaryStl.find("facet normal"), std::string::npos);

    // A file that cannot be written is reported with the system's reason, not as missing data.
    p->prompt.Reset();
    p->files.SaveAnswers.push_back(TSaveDialogResult{(folder / "no such folder" / "survey.dxf").string(), 1});
    w->ActionExportExecute();
    ASSERT_EQ(Asked(), std::vector<int>{TMainFormZorvik::kGeneralErrorId});
    EXPECT_NE(p->prompt.Texts.front().find("No such file or directory"), std::string::npos) << p->prompt.Texts.front();
    EXPECT_FALSE(fs::exists(folder / "no such folder"));
}

// ---- Zone edits after an acquisition ------------------------------------------------------------

TEST_F(MainWindow, EditingTheZoneAfterAnAcquisitionAsksWhetherToDropTheData)
{
    AcquireSrtmModel();
    ASSERT_TRUE(w->HasZoneSnapshot());
    w->TimerRefreshTimer();
    ASSERT_TRUE(Asked().empty()) << "the acquisition itself is no edit";

    // No: the old zone is drawn again, and the next poll finds nothing to ask.
    w->MapHost().AddZoneVertex(44.2700, -71.2960);
    p->prompt.Push({TAnswer::No});
    w->TimerRefreshTimer();
    EXPECT_EQ(Asked(), std::vector<int>{2502});
    EXPECT_EQ(w->MapHost().GetZoneVertexCount(), 4);
    EXPECT_GT(Mesh().GetPointCount(), 0);
    w->TimerRefreshTimer();
    EXPECT_EQ(Asked(), std::vector<int>{2502});

    // Yes: model, contours and image go, the snapshot goes, the map page shows.
    w->ActionContourLinesExecute();
    w->ActionDownloadImageExecute();
    ASSERT_NE(Image().GetFIBitmapPtr(), nullptr);
    w->ActionImageCADExecute();
    ASSERT_TRUE(w->SurveyPageActive());
    w->MapHost().AddZoneVertex(44.2700, -71.2960);
    p->prompt.Push({TAnswer::Yes});
    w->TimerRefreshTimer();
    EXPECT_EQ(Asked(), (std::vector<int>{2502, 2502}));
    EXPECT_EQ(Mesh().GetPointCount(), 0);
    EXPECT_EQ(Contours().GetPolylineCount(), 0);
    EXPECT_EQ(Image().GetFIBitmapPtr(), nullptr);
    EXPECT_FALSE(w->HasZoneSnapshot());
    EXPECT_TRUE(w->MapPageActive());
    EXPECT_EQ(w->Document().GetMissionSel()->MissionPerimeter->GetCount(), 5);
    w->MapHost().AddZoneVertex(44.2690, -71.2950);
    w->TimerRefreshTimer();
    EXPECT_EQ(Asked().size(), 2u) << "without a snapshot an edit only refreshes the report";
    EXPECT_EQ(w->Document().GetMissionSel()->MissionPerimeter->GetCount(), 6);
}

// ---- Address line -------------------------------------------------------------------------------

TEST_F(MainWindow, AddressLineGoesToACoordinateOrLooksUpAPlace)
{
    ASSERT_TRUE(w->AddressLine->isVisible());
    w->AddressLine->setText("  45.5, 9.2 ");
    w->AddressLine->setFocus();
    QTest::keyClick(w->AddressLine, Qt::Key_Return);
    ASSERT_EQ(w->MapHost().GetMarkerCount(), 1);
    EXPECT_NEAR(w->MapHost().GetMarkerVertex(0).fY, 45.5, 1e-9);
    EXPECT_NEAR(w->MapHost().GetMarkerVertex(0).fX, 9.2, 1e-9);
    EXPECT_NEAR(Eval(*w, "map.getCenter().lat()").toDouble(), 45.5, 1e-9);
    EXPECT_NEAR(Eval(*w, "map.getCenter().lng()").toDouble(), 9.2, 1e-9);

    const int dGeocodes = RequestCount("/maps/api/geocode");
    w->AddressLine->setText("Gorham");
    w->AddressLine->setFocus();
    QTest::keyClick(w->AddressLine, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return w->MapHost().GetMarkerCount() == 2; }, 10000));
    EXPECT_EQ(RequestCount("/maps/api/geocode"), dGeocodes + 1);
    EXPECT_NEAR(Eval(*w, "map.getCenter().lat()").toDouble(), 44.387566, 1e-6);
    EXPECT_EQ(w->MapHost().GoogleGeocoderAPICount() > 0, true);

    // Another key, or Enter while the survey page shows, does nothing.
    w->AddressLine->setText("Mount Washington");
    w->AddressLine->setFocus();
    QTest::keyClick(w->AddressLine, Qt::Key_A);
    w->PageControl->setCurrentWidget(w->TSImageCAD);
    QTest::keyClick(w->AddressLine, Qt::Key_Return);
    Pump(300);
    w->FrameImageCAD->btnGoBack->click();
    EXPECT_TRUE(w->MapPageActive());
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(RequestCount("/maps/api/geocode"), dGeocodes + 1);
    EXPECT_EQ(w->MapHost().GetMarkerCount(), 2);
}

TEST_F(MainWindow, AddressLineTakesCoordinatesAsTypedAndNeverAnOutOfRangeOne)
{
    ASSERT_TRUE(w->AddressLine->isVisible());
    const int dGeocodes = RequestCount("/maps/api/geocode");
    const auto enter = [&](const char* sUtf8) {
        w->AddressLine->setText(QString::fromUtf8(sUtf8));
        w->AddressLine->setFocus();
        QTest::keyClick(w->AddressLine, Qt::Key_Return);
    };
    struct Row {
        const char* sText;
        double fLat, fLon;
    };
    const Row rows[] = {
        {"44.27, -71.30", 44.27, -71.30},
        {"-33.9 18.4", -33.9, 18.4},
        {"44.27N 71.30W", 44.27, -71.30},
        {"44\u00B016'12\"N 71\u00B018'W", 44.27, -71.30},
    };
    int dMarkers = w->MapHost().GetMarkerCount();
    for (const Row& r : rows) {
        enter(r.sText);
        ASSERT_EQ(w->MapHost().GetMarkerCount(), ++dMarkers) << r.sText;
        EXPECT_NEAR(w->MapHost().GetMarkerVertex(dMarkers - 1).fY, r.fLat, 1e-9) << r.sText;
        EXPECT_NEAR(w->MapHost().GetMarkerVertex(dMarkers - 1).fX, r.fLon, 1e-9) << r.sText;
        EXPECT_NEAR(Eval(*w, "map.getCenter().lat()").toDouble(), r.fLat, 1e-9) << r.sText;
        EXPECT_NEAR(Eval(*w, "map.getCenter().lng()").toDouble(), r.fLon, 1e-9) << r.sText;
    }
    EXPECT_EQ(RequestCount("/maps/api/geocode"), dGeocodes) << "a coordinate is not looked up";

    // Out of range: not a position, so the geocoder is asked, finds nothing and says so.
    enter("91, 200");
    ASSERT_TRUE(WaitFor([&] { return !Asked().empty(); }, 10000));
    EXPECT_EQ(RequestCount("/maps/api/geocode"), dGeocodes + 1);
    ASSERT_EQ(gSession->ports.prompt.Texts.size(), 1u);
    EXPECT_NE(gSession->ports.prompt.Texts[0].find("ZERO_RESULTS"), std::string::npos);
    EXPECT_EQ(w->MapHost().GetMarkerCount(), dMarkers);
    EXPECT_NEAR(Eval(*w, "map.getCenter().lat()").toDouble(), 44.27, 1e-9);
    EXPECT_NEAR(Eval(*w, "map.getCenter().lng()").toDouble(), -71.30, 1e-9);
}

// ---- Project commands ---------------------------------------------------------------------------

TEST_F(MainWindow, SavesOpensAndExitsAsTheProjectCommandsSay)
{
    const fs::path folder = ScratchPath("projects");
    fs::remove_all(folder);
    fs::create_directories(folder);
    AcquireSrtmModel();
    w->ContourLineStep->setText("5");
    w->ActionContourLinesExecute();
    const std::int32_t dPoints = Mesh().GetPointCount();
    const std::int32_t dLines = Contours().GetPolylineCount();

    // Save on a new project runs "Save as"; ".cvf" is added to a name without extension.
    p->files.SaveAnswers.push_back(TSaveDialogResult{(folder / "survey").string(), 1});
    w->ActionSaveExecute();
    ASSERT_EQ(p->files.Requests.size(), 1u);
    EXPECT_TRUE(p->files.Requests[0].bSave);
    EXPECT_EQ(p->files.Requests[0].sFilter, "Varnolt project (*.cvf)|*.cvf");
    EXPECT_EQ(p->files.Requests[0].sDefaultExt, "cvf");
    EXPECT_EQ(p->files.Requests[0].sProposedName, "no_name.cvf");
    const fs::path saved = folder / "survey.cvf";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(w->windowTitle().toStdString(), "Varnolt (" + saved.string() + ")");
    EXPECT_FALSE(w->Document().SomethingChanged());

    // A second save writes the same file without a dialog.
    w->MapHost().AddZoneVertex(44.2700, -71.2960);  // no snapshot question: answered below
    p->prompt.Push({TAnswer::No});
    w->TimerRefreshTimer();
    w->ActionSaveExecute();
    EXPECT_EQ(p->files.Requests.size(), 1u);

    // Open with unsaved changes answered No changes nothing.
    w->Document().HasChanged();
    p->prompt.Reset();
    p->prompt.Push({TAnswer::No});
    w->ActionOpenExecute();
    EXPECT_EQ(Asked(), std::vector<int>{2007});
    EXPECT_EQ(p->files.Requests.size(), 1u) << "no open dialog";
    EXPECT_EQ(Mesh().GetPointCount(), dPoints);
    EXPECT_TRUE(w->HasZoneSnapshot());

    // Open after a new project: the survey comes back, no snapshot, no question on an edit.
    p->prompt.Reset();
    p->prompt.Push({TAnswer::Yes, TAnswer::Yes});
    w->ActionNewDocumentExecute();
    EXPECT_EQ(Mesh().GetPointCount(), 0);
    EXPECT_EQ(w->MapHost().GetZoneVertexCount(), 0);
    EXPECT_EQ(w->MapHost().GetMarkerCount(), 0);
    EXPECT_EQ(w->windowTitle(), "Varnolt (no_name.cvf)");
    EXPECT_EQ(w->Document().GetMissionCount(), 1);
    EXPECT_EQ(w->Document().GetLastParamsSel()->dMissionType, -1);
    EXPECT_FALSE(w->HasZoneSnapshot());
    EXPECT_EQ(w->ContourLineStep->text(), "5") << "the panel keeps what it showed";
    p->files.OpenAnswers.push_back(saved.string());
    w->ActionOpenExecute();
    EXPECT_EQ(Asked(), (std::vector<int>{2007, 2007})) << "a fresh new project counts as changed";
    EXPECT_EQ(Mesh().GetPointCount(), dPoints);
    EXPECT_EQ(Contours().GetPolylineCount(), dLines);
    EXPECT_EQ(w->MapHost().GetZoneVertexCount(), 4);
    EXPECT_FALSE(w->HasZoneSnapshot());
    EXPECT_EQ(w->windowTitle().toStdString(), "Varnolt (" + saved.string() + ")");
    w->TimerRefreshTimer();
    w->MapHost().AddZoneVertex(44.2700, -71.2960);
    w->TimerRefreshTimer();
    EXPECT_EQ(Asked(), (std::vector<int>{2007, 2007}));
    EXPECT_EQ(Mesh().GetPointCount(), dPoints);

    // A file that is not a project: 2509; it does not become the document's file, so a plain
    // "Save Project" asks where to write and the refused file stays as it was.
    const fs::path bogus = folder / "not-a-project.cvf";
    std::ofstream(bogus) << "hello";
    p->prompt.Reset();
    if (w->Document().SomethingChanged()) p->prompt.Push({TAnswer::Yes});
    p->files.OpenAnswers.push_back(bogus.string());
    w->ActionOpenExecute();
    ASSERT_FALSE(Asked().empty());
    EXPECT_EQ(Asked().back(), 2509);
    EXPECT_EQ(w->windowTitle(), "Varnolt (no_name.cvf)");
    EXPECT_EQ(w->Document().GetMissionCount(), 1);
    const std::size_t dDialogs = p->files.Requests.size();
    w->ActionSaveExecute();  // the dialog is cancelled: no answer queued
    EXPECT_EQ(p->files.Requests.size(), dDialogs + 1);
    EXPECT_TRUE(p->files.Requests.back().bSave);
    EXPECT_EQ(fs::file_size(bogus), 5u);

    // A save that fails is reported, keeps the old file, and does not let "Exit" end the program.
    p->prompt.Reset();
    const fs::path unwritable = folder / "no-such-folder" / "survey.cvf";
    p->files.SaveAnswers.push_back(TSaveDialogResult{unwritable.string(), 1});
    w->ActionSaveAsExecute();
    EXPECT_EQ(Asked(), std::vector<int>{TMainFormZorvik::kGeneralErrorId});
    EXPECT_FALSE(fs::exists(unwritable));
    p->prompt.Push({TAnswer::Yes});
    w->ActionExitExecute();
    EXPECT_EQ(Asked(), (std::vector<int>{TMainFormZorvik::kGeneralErrorId, 2011, TMainFormZorvik::kGeneralErrorId}));
    EXPECT_FALSE(w->bExitRequested);
    EXPECT_TRUE(w->isVisible());
    p->files.SaveAnswers.push_back(TSaveDialogResult{bogus.string(), 1});
    w->ActionSaveAsExecute();

    // Closing the window by its frame (or the window manager's close key) asks as "Exit" does;
    // Cancel keeps the program and the work.
    p->prompt.Reset();
    p->prompt.Push({TAnswer::Cancel});
    EXPECT_FALSE(w->close());
    EXPECT_EQ(Asked(), std::vector<int>{2011});
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->bExitRequested);

    // Exit: Cancel stays; No ends without saving (and the close that follows asks nothing more).
    p->prompt.Reset();
    p->prompt.Push({TAnswer::Cancel});
    w->ActionExitExecute();
    EXPECT_FALSE(w->bExitRequested);
    EXPECT_TRUE(w->isVisible());
    p->prompt.Push({TAnswer::No});
    const auto tBogus = fs::last_write_time(bogus);
    w->ActionExitExecute();
    EXPECT_EQ(Asked(), (std::vector<int>{2011, 2011}));
    EXPECT_TRUE(w->bExitRequested);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(fs::last_write_time(bogus), tBogus);
    w->bExitRequested = false;
}

// ---- Options and languages ----------------------------------------------------------------------

TEST_F(MainWindow, OptionsApplyUnitsKeysZoneAndLanguage)
{
    TRegEditManager& settings = w->Settings();
    auto stored = [&](const char* key) {
        std::string s;
        settings.RegReadString(key, s);
        return s;
    };
    struct TChoice {
        int dSystem = 0;
        int dLanguage = 0;
        QString sKey = kUserKey;
        QString sZone = "19";
    };
    auto choose = [&](const TChoice& c) {
        p->options = [c](TFormZorvikOptions& dlg) {
            dlg.cbUMSystem->setCurrentIndex(c.dSystem);
            dlg.cbLanguages->setCurrentIndex(c.dLanguage);
            dlg.GoogleKey->setText(c.sKey);
            dlg.ZoneUTM->setText(c.sZone);
            return true;
        };
        w->ActionOptionsExecute();
        HoldTimer(*w);
    };

    // The dialog opens with what is in force; its two buttons open the key pages.
    p->options = [&](TFormZorvikOptions& dlg) {
        EXPECT_EQ(dlg.GoogleKey->text(), kUserKey);
        EXPECT_EQ(dlg.cbUMSystem->currentText(), "Metric");
        EXPECT_EQ(dlg.HemisphereUTM->itemText(1), "south");
        EXPECT_EQ(dlg.cbLanguages->count(), 7);
        EXPECT_EQ(dlg.cbLanguages->itemText(6), "Czech");
        EXPECT_EQ(dlg.ZoneUTM->text(), "19");
        EXPECT_TRUE(dlg.ckUTMAuto->isChecked());
        dlg.btnGetGoogleKey->click();
        dlg.btnVideoGoogleKey->click();
        return false;
    };
    w->ActionOptionsExecute();
    EXPECT_EQ(p->pages.Opened, (std::vector<std::string>{"https://keys.example/get", "https://keys.example/how%22to"}));
    EXPECT_TRUE(Asked().empty()) << "Cancel changes nothing";

    // Imperial: stored as "I", the panel in feet at once.
    choose({1});
    EXPECT_EQ(stored("System"), "I");
    EXPECT_EQ(w->ContourLineStep_UM->text(), "ft");
    EXPECT_EQ(w->ContourLineStep->text(), "32.808");
    EXPECT_EQ(w->HighlightCLStep->text(), "328.084");
    EXPECT_TRUE(Asked().empty()) << "same key: no 2508";
    choose({0});
    EXPECT_EQ(stored("System"), "M");
    EXPECT_EQ(w->ContourLineStep->text(), "10.000");

    // The built-in key typed in: nothing stored, the field emptied (which differs from the old
    // key, hence 2508). A new key: stored, and 2508.
    QString sFieldAfter = "x";
    p->options = [&](TFormZorvikOptions& dlg) {
        dlg.GoogleKey->setText(QString::fromStdString(std::string(TGoogleMapObject::kBuiltInKey)));
        sFieldAfter = "pending";
        QObject::connect(dlg.GoogleKey, &QLineEdit::textChanged, [&](const QString& t) { sFieldAfter = t; });
        return true;
    };
    w->ActionOptionsExecute();
    HoldTimer(*w);
    EXPECT_EQ(stored("GoogleKey"), kUserKey);
    EXPECT_EQ(sFieldAfter, "");
    EXPECT_EQ(Asked(), std::vector<int>{2508});
    p->prompt.Reset();
    choose({0, 0, "AIzaAnotherKey"});
    EXPECT_EQ(stored("GoogleKey"), "AIzaAnotherKey");
    EXPECT_EQ(Asked(), std::vector<int>{2508});
    EXPECT_EQ(w->MapHost().GetGoogleKey(), kUserKey) << "the map keeps its key until the next start";
    choose({0, 0, kUserKey});

    // A zone that is not a number stops after the language and the key.
    p->prompt.Reset();
    choose({1, 0, kUserKey, "nineteen"});
    EXPECT_EQ(Asked(), std::vector<int>{TMainFormZorvik::kConversionErrorId});
    EXPECT_EQ(stored("System"), "M");
    EXPECT_EQ(w->Document().GetFusoUTM(), 19);

    // Languages: a module that loads switches; a missing one changes nothing but the page.
    p->prompt.Reset();
    choose({0, 2});
    EXPECT_EQ(w->GetLangInUse(), 2);
    EXPECT_EQ(stored("LangIndex"), "2");
    w->PageControl->setCurrentWidget(w->TSImageCAD);
    choose({0, 5});
    EXPECT_EQ(w->GetLangInUse(), 2);
    EXPECT_EQ(stored("LangIndex"), "2");
    EXPECT_TRUE(w->MapPageActive());
    EXPECT_EQ(p->languageLoads.back(), 5);
    choose({0, 0});
    EXPECT_EQ(stored("LangIndex"), "0");
}

// A translation that marks every text of the program's two windows, to see which texts follow a
// language switch and under which context they are looked up.
class TMarkingTranslator final : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        const QString c = QString::fromLatin1(context);
        if (c == "varnolt::TMainFormZorvik" || c == "varnolt::TFormZorvikOptions") {
            return "<" + QString::fromUtf8(sourceText) + ">";
        }
        return {};
    }
    bool isEmpty() const override { return false; }
};

TEST_F(MainWindow, LanguageSwitchRetranslatesEveryText)
{
    TMarkingTranslator marking;
    p->availableLanguages.insert(4);
    p->options = [](TFormZorvikOptions& dlg) {
        dlg.cbLanguages->setCurrentIndex(4);
        return true;
    };
    QCoreApplication::installTranslator(&marking);
    w->ActionOptionsExecute();
    HoldTimer(*w);
    EXPECT_EQ(w->GetLangInUse(), 4);
    EXPECT_EQ(w->ActionDownload3DModel->text(), "<Acquire 3D model>");
    EXPECT_EQ(w->Ribbon->tabText(0), "<3D Map>");
    EXPECT_EQ(w->cbModelAccuracy->itemText(1), "<High>");
    EXPECT_EQ(w->ckLocalCoordinates->text(), "<Export in local coordinates>");
    TFormZorvikOptions dlg(p->pages, "", "", w);
    EXPECT_EQ(dlg.windowTitle(), "<Options>");
    EXPECT_EQ(dlg.btnGetGoogleKey->text(), "<Get Google API Key>");
    QCoreApplication::removeTranslator(&marking);
    Pump(50);  // the language change arrives as an event
    EXPECT_EQ(w->ActionDownload3DModel->text(), "Acquire 3D model") << "texts follow the removal too";
    p->options = [](TFormZorvikOptions& d) {
        d.cbLanguages->setCurrentIndex(0);
        return true;
    };
    w->ActionOptionsExecute();
    HoldTimer(*w);
    p->availableLanguages.erase(4);
    EXPECT_EQ(w->GetLangInUse(), 0);
}

// ---- Delete survey and the report's styles --------------------------------------------------------

TEST_F(MainWindow, DeleteSurveyEmptiesTheSurveyOnlyWhenConfirmed)
{
    AcquireSrtmModel();
    w->ActionContourLinesExecute();
    w->ActionDownloadImageExecute();
    w->MapHost().AddMarker(44.27, -71.30, "");
    ASSERT_GT(Mesh().GetTriangleCount(), 0);
    p->prompt.Push({TAnswer::No});
    w->ActionClearZoneExecute();
    EXPECT_EQ(Asked(), std::vector<int>{2005});
    EXPECT_EQ(w->MapHost().GetZoneVertexCount(), 4);
    EXPECT_GT(Mesh().GetPointCount(), 0);
    EXPECT_TRUE(w->HasZoneSnapshot());

    w->ActionImageCADExecute();
    ASSERT_TRUE(w->SurveyPageActive());
    w->Document().ResetChangedFlag();
    p->prompt.Push({TAnswer::Yes});
    w->ActionClearZoneExecute();
    EXPECT_EQ(w->MapHost().GetZoneVertexCount(), 0);
    EXPECT_EQ(w->MapHost().GetMarkerCount(), 0);
    EXPECT_EQ(w->Document().GetMissionSel()->MissionPerimeter->GetCount(), 0);
    EXPECT_EQ(Mesh().GetPointCount(), 0);
    EXPECT_EQ(Contours().GetPolylineCount(), 0);
    EXPECT_EQ(Image().GetFIBitmapPtr(), nullptr);
    EXPECT_FALSE(w->HasZoneSnapshot());
    EXPECT_TRUE(w->MapPageActive());
    EXPECT_TRUE(w->Document().SomethingChanged());
    EXPECT_TRUE(w->ReportText().contains("*not defined*"));
}

TEST_F(MainWindow, ReportShowsHeadingsBoldMissingPartsItalicAndWideZonesRed)
{
    // About 960 m wide (over a single static image's reach) and 450 m high.
    DrawZone(*w, {{44.2680, -71.3080}, {44.2720, -71.3080}, {44.2720, -71.2960}, {44.2680, -71.2960}});
    w->TimerRefreshTimer();
    struct TStyle {
        bool bBold, bItalic, bRed;
    };
    auto styleOf = [&](const QString& start) -> std::optional<TStyle> {
        for (QTextBlock b = w->Report->document()->begin(); b.isValid(); b = b.next()) {
            if (!b.text().startsWith(start)) continue;
            const QTextCharFormat f = b.begin().fragment().charFormat();
            return TStyle{f.fontWeight() >= QFont::Bold, f.fontItalic(), f.foreground().color() == QColor(Qt::red)};
        }
        return std::nullopt;
    };
    struct TCase {
        const char* sLine;
        bool bBold, bItalic, bRed;
    } cases[] = {{"Bounding Box", true, false, false}, {"Width : ", true, false, true},
                 {"Height : ", false, false, false},   {"*not yet acquired*", false, true, false},
                 {"3D points acquired: 0", false, false, false}};
    for (const TCase& c : cases) {
        const std::optional<TStyle> st = styleOf(c.sLine);
        ASSERT_TRUE(st) << c.sLine << " in " << w->ReportText().toStdString();
        EXPECT_EQ(st->bBold, c.bBold) << c.sLine;
        EXPECT_EQ(st->bItalic, c.bItalic) << c.sLine;
        EXPECT_EQ(st->bRed, c.bRed) << c.sLine;
    }
}

// ---- Support --------------------------------------------------------------------------------------

TEST_F(MainWindow, SupportLogoAndAboutOpenTheirPages)
{
    p->pages.Opened.clear();
    w->ActionSupportExecute();
    w->LogoZorvik->click();
    w->ActionAboutExecute();
    EXPECT_EQ(p->pages.Opened, (std::vector<std::string>{"https://varnolt.example/support", "https://varnolt.example/"}));
    EXPECT_EQ(p->dAboutRuns, 1);
    EXPECT_EQ(w->LogoZorvik->cursor().shape(), Qt::PointingHandCursor);
}

// ---- The program's own language modules ----------------------------------------------------------

TEST_F(MainWindow, GermanModuleTranslatesTheWindowAndTheMessages)
{
    TLanguageModules modules(testing::Env("VARNOLT_PROGRAM_PATH"), {});
    p->realLanguages = [&modules](int index) { return modules.Load(index); };
    auto chooseLanguage = [&](int index) {
        p->options = [index](TFormZorvikOptions& dlg) {
            dlg.cbLanguages->setCurrentIndex(index);
            return true;
        };
        w->ActionOptionsExecute();
        HoldTimer(*w);
        Pump(50);
    };
    chooseLanguage(3);
    EXPECT_EQ(w->GetLangInUse(), 3);
    EXPECT_NE(w->ActionDownload3DModel->text(), "Acquire 3D model");
    EXPECT_NE(w->ActionDownload3DModel->text(), "");
    EXPECT_NE(MessageText(2505), EnglishMessageText(2505)) << "the message table follows the language";

    AcquireSrtmModel();
    w->ActionContourLinesExecute();
    w->ActionDownloadImageExecute();
    EXPECT_TRUE(Asked().empty());
    w->MapHost().GotoLatLngZoom(44.270, -71.302, 15);
    Pump(1500);
    w->grab().save(QString::fromStdString(ScratchPath("map-page-de.png")));
    w->ActionImageCADExecute();
    Pump(200);
    w->grab().save(QString::fromStdString(ScratchPath("survey-view-de.png")));
    w->FrameImageCAD->btnGoBack->click();

    chooseLanguage(0);
    EXPECT_EQ(w->GetLangInUse(), 0);
    EXPECT_EQ(w->ActionDownload3DModel->text(), "Acquire 3D model");
    EXPECT_EQ(MessageText(2505), EnglishMessageText(2505));
    p->realLanguages = nullptr;
}

// ---- What it looks like -------------------------------------------------------------------------

TEST_F(MainWindow, ScreenshotOfTheMapPageShowsTheZoneOverTheTerrain)
{
    DrawZone(*w, kZone);
    w->MapHost().GotoLatLngZoom(44.270, -71.302, 15);
    w->TimerRefreshTimer();
    ASSERT_TRUE(WaitFor([&] {
        return Eval(*w, "(function(){var t=document.querySelectorAll('.leaflet-tile');if(t.length===0)return false;"
                        "for(var i=0;i<t.length;i++){if(!t[i].classList.contains('leaflet-tile-loaded'))return false;}"
                        "return true;})()")
            .toBool();
    }, 20000));
    Pump(500);
    const QImage shot = w->grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromStdString(ScratchPath("map-page.png"))));
    EXPECT_TRUE(w->ReportText().contains("Bounding Box"));
    EXPECT_TRUE(w->ReportText().contains("Width : ")) << w->ReportText().toStdString();
}

} // namespace
} // namespace varnolt

int main(int argc, char** argv)
{
    varnolt::TQtMapSchemeHandler::RegisterScheme();
    QApplication app(argc, argv);
    // Tests close the window ("Exit") and show it again; that must not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    varnolt::InitAppResources();
    ::testing::InitGoogleTest(&argc, argv);
    auto session = std::make_unique<varnolt::TSession>();
    varnolt::gSession = session.get();
    const int rc = RUN_ALL_TESTS();
    session->window.reset();
    varnolt::gSession = nullptr;
    session.reset();
    return rc;
}
