// The main window end to end: the real window with the real map page (WebEngine, offscreen),
// the outside services answered by the local service from the SRTM tile N44W072, and scripted
// message boxes, file dialogs and options dialog. The zone is drawn on the map page through the
// map host, and the zone poll is run by hand so that questions come at known moments.

#include "acquisition/TTileCache.h"
#include "app/adapters/TQtMapPage.h"
#include "app/adapters/TQtMapSchemeHandler.h"
#include "app/adapters/TQtScriptHost.h"
#include "app/mainwindow/DownloadSettings.h"
#include "app/mainwindow/DrawingSettings.h"
#include "app/mainwindow/FailureText.h"
#include "app/mainwindow/TFormAnalysis.h"
#include "app/mainwindow/TFormZorvikOptions.h"
#include "app/mainwindow/TMainFormZorvik.h"
#include "app/mainwindow/TOutputCrsChooser.h"
#include "app/mainwindow/TRegEditManager.h"
#include "app/mainwindow/TServiceAddresses.h"
#include "app/shell/AppResources.h"
#include "app/shell/TLanguageModules.h"
#include "app/shell/TQtFileChooser.h"
#include "app/shell/TQtUserPrompt.h"
#include "app/surveyview/MapReadouts.h"
#include "app/surveyview/TFrameImageCAD.h"
#include "app/surveyview/TProfileChart.h"
#include "geometry/TCoordinateTransformation.h"
#include "core/MessageIds.h"
#include "core/MessageTable.h"
#include "core/UnitSystem.h"
#include "document/TMainDocument.h"
#include "export/TMeshExport.h"
#include "localservice/TLocalServiceProcess.h"
#include "mapbridge/TGoogleMapObject.h"
#include "net/TCurlDownloader.h"
#include "pipeline/TSurveyPipeline.h"
#include "tests/app/BrowserInput.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPorts.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QUrl>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QRadioButton>
#include <QStatusBar>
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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <array>
#include <set>
#include <sstream>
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

// The key the shared window starts with. StartMainWindow stores it in the settings, and the
// options tests expect the dialog's key field to show it.
constexpr const char* kUserKey = "AIzaTestKey-MainWindow";

// Paths below the folders named by the test environment, joined with a slash. An empty name gives
// the folder itself with a trailing slash, which is the form the local service's data argument
// gets.
std::string DataPath(const std::string& sName) { return testing::Env("VARNOLT_TEST_DATA") + "/" + sName; }
// Scratch files of all the tests share this folder, so each test removes and recreates its own
// subfolder before it writes.
std::string ScratchPath(const std::string& sName) { return testing::Env("VARNOLT_TEST_SCRATCH") + "/" + sName; }

// A zone of about 480 x 450 m on the eastern slope of the tile's summit (latitude, longitude).
const std::vector<std::pair<double, double>> kZone = {
    {44.2680, -71.3050}, {44.2720, -71.3050}, {44.2720, -71.2990}, {44.2680, -71.2990}};

// Runs the Qt event loop for about ms milliseconds, so queued signals, page script answers and
// timers get their turn while the test waits.
void Pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Checks done before each 10 ms pump, so a condition that already holds returns true at once.
// Answers false only after more than ms milliseconds have passed without it holding.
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
    // Every index the window asked to load, in order, whether or not it loaded.
    std::vector<int> languageLoads;
    // The indexes LoadLanguage reports as loaded while realLanguages is empty; tests add or remove
    // an index to make a module appear or vanish.
    std::set<int> availableLanguages{0, 1, 2};
    std::function<bool(int)> realLanguages; // set: the program's own language modules decide
    int dOptionsRuns = 0;
    std::function<bool(TFormZorvikOptions&)> options; // empty: "Cancel"
    std::function<bool(QDialog&)> analysisDialog;     // empty: "Cancel"
    int dAboutRuns = 0;
    std::vector<std::string> aboutCredits;             // the credit line each about box was given
    std::vector<std::vector<std::string>> zoneChoices; // what the polygon chooser offered
    std::optional<int> zoneChoice;                     // its answer

    // Builds the window's services on these scripted ports. The lambdas capture this, so the
    // TPorts must outlive every window built from it. The settings file is the default path,
    // shared by every window in the run.
    TMainWindowServices Services(const std::string& sServicesBase, const std::string& sKeyWhenNoneStored)
    {
        TMainWindowServices s(prompt, progress, files, pages, downloader);
        s.sSettingsFile = TRegEditManager::DefaultFilePath();
        s.sServicesBase = sServicesBase;
        s.sKeyWhenNoneStored = sKeyWhenNoneStored;
        s.sWorkingFolder = ScratchPath("work/");
        s.Links = {"https://varnolt.example/support", "https://varnolt.example/", "https://keys.example/get",
                   "https://keys.example/how\"to"};
        // Records the request first, then answers from the program's own modules when
        // realLanguages is set, otherwise from availableLanguages.
        s.LoadLanguage = [this](int index) {
            languageLoads.push_back(index);
            if (realLanguages) return realLanguages(index);
            return availableLanguages.count(index) > 0;
        };
        s.ShowAbout = [this](QWidget*, const std::string& sMapCredit) {
            ++dAboutRuns;
            aboutCredits.push_back(sMapCredit);
        };
        // Records the names offered and answers the preset choice; an empty optional stands for a
        // cancelled choice.
        s.ChooseZonePolygon = [this](const std::vector<std::string>& names) {
            zoneChoices.push_back(names);
            return zoneChoice;
        };
        // An empty handler answers false, which the window treats as Cancel, so a test that sets
        // none gets a cancelled dialog.
        s.RunAnalysisDialog = [this](QDialog& dlg) { return analysisDialog ? analysisDialog(dlg) : false; };
        s.RunOptionsDialog = [this](TFormZorvikOptions& dlg) {
            ++dOptionsRuns;
            return options ? options(dlg) : false;
        };
        return s;
    }
};

// The local service, and the window shared by the tests after the first start.
struct TSession {
    // Started on the test data folder; DataPath of an empty name ends in a slash. The SetUp of
    // every window test checks that it is still running.
    TLocalServiceProcess service{{"--data", DataPath("")}};
    TPorts ports;
    // Made by the first MainWindow test and reused by all later ones, so each SetUp must bring it
    // back to a new, unchanged project.
    std::unique_ptr<TMainFormZorvik> window;
};

// Set by main for the whole run and reset before the session is destroyed; every helper that talks
// to the service goes through it.
TSession* gSession = nullptr;

// Runs a script on the map page and waits up to 30 s for its answer. The answer lives in a
// shared_ptr because the callback can fire after Eval has given up and returned; a plain local
// would then be written after its frame is gone. A timeout answers an invalid QVariant.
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

// Asks the local service how many logged requests have sPath in their path. A failed control
// request answers -1, and a non-numeric answer reads as 0 through atoi.
int RequestCount(const std::string& sPath)
{
    TCurlDownloader http;
    std::string s;
    if (!http.GetText(gSession->service.BaseUrl() + "/control/requests?path=" + sPath, s)) return -1;
    return std::atoi(s.c_str());
}

// Adds a fault to the local service ("" forgets them all and the request log).
bool Fault(const std::string& sFault);
// Saves a picture of a widget in the scratch folder, to be looked at.
void SaveShot(QWidget& widget, const char* sName);

// Adds each vertex to the page's zone as (lat, lng). The document takes them only at the next
// poll, so tests call TimerRefreshTimer afterwards.
void DrawZone(TMainFormZorvik& w, const std::vector<std::pair<double, double>>& zone)
{
    for (const auto& [lat, lng] : zone) w.MapHost().AddZoneVertex(lat, lng);
}

// Stops the poll timer (it restarts whenever the window is shown) so the test runs the poll.
void HoldTimer(TMainFormZorvik& w) { w.TimerRefresh->stop(); }

// The message ids the shared prompt showed since its last Reset, in the order they were shown.
std::vector<int> Asked() { return gSession->ports.prompt.AskedIds; }

class MainWindow : public ::testing::Test {
protected:
    // Brings the shared window to a known state: visible, poll timer stopped, page loaded, and a
    // new empty project. The poll after New brings the document in step with the emptied page. The
    // logs are then cleared so each test counts only its own questions, dialogs and progress.
    void SetUp() override
    {
        ASSERT_NE(gSession, nullptr);
        ASSERT_TRUE(gSession->service.IsRunning()) << gSession->service.Error();
        if (!gSession->window) StartMainWindow();
        ASSERT_TRUE(gSession->window);
        w = gSession->window.get();
        p = &gSession->ports;
        // A test may have ended with Exit, which hides the window. show() restarts the poll timer,
        // so the timer is stopped after it.
        if (!w->isVisible()) w->show();
        HoldTimer(*w);
        ASSERT_TRUE(w->WaitForMapPage(60000)) << "the map page did not load";
        // A fresh project for every test.
        p->prompt.Reset();
        p->options = nullptr;
        p->analysisDialog = nullptr;
        // New asks about unsaved changes only when there are some; the queued Yes lets it discard
        // them without a question left open.
        if (w->Document().SomethingChanged()) p->prompt.Push({TAnswer::Yes});
        w->ActionNewDocumentExecute();
        w->TimerRefreshTimer();
        // Clears any answer left unused and the questions asked during the reset.
        p->prompt.Reset();
        p->files.Requests.clear();
        p->progress.Log.clear();
    }

    // The user's key is written into the default settings file before the window is built, so the
    // window reads it on start. "local-service" is the key taken when none is stored.
    static void StartMainWindow()
    {
        TRegEditManager settings(TRegEditManager::DefaultFilePath());
        settings.RegWriteString("GoogleKey", kUserKey);
        gSession->window =
            std::make_unique<TMainFormZorvik>(gSession->ports.Services(gSession->service.BaseUrl(), "local-service"));
        gSession->window->resize(1280, 800);
        gSession->window->show();
    }

    // The zone drawn and polled, then a model from SRTM3.
    void AcquireSrtmModel()
    {
        DrawZone(*w, kZone);
        // The poll must run between drawing and the command, since the document takes the zone
        // only when it polls. SRTM3 is the coarse grid, about thirty samples in this zone, so the
        // model comes quickly.
        w->TimerRefreshTimer();
        w->cxModelSource->setCurrentIndex(MST_SRTM3);
        w->ActionDownload3DModelExecute();
    }

    // Each call looks the part up again, so it follows whichever survey is selected at that
    // moment, for example after New or Open.
    TMeshBuilder& Mesh() { return *w->Document().GetMissionSel()->MeshBuilderObj; }
    TPolylineManager& Contours() { return *w->Document().GetMissionSel()->CLManagerObj; }
    TPMImageObject& Image() { return *w->Document().GetMissionSel()->ImageObj; }

    TMainFormZorvik* w = nullptr;
    TPorts* p = nullptr;
};

// ---- Settings store and service addresses ---------------------------------------------------------

TEST(SettingsStore, ReadsWhatWasWrittenAndEmptyForTheRest)
{
    // Two managers on one file stand for two runs of the program. What a writes, b reads; a later
    // empty write by b is then read by a, so a's reads must see the file as it is now.
    const std::string sFile = ScratchPath("store/settings.ini");
    fs::remove_all(ScratchPath("store"));
    TRegEditManager a(sFile);
    // A missing value must overwrite the variable with an empty string, not leave "left over" in
    // it.
    std::string s = "left over";
    a.RegReadString("GoogleKey", s);
    EXPECT_EQ(s, "") << "a missing value reads empty";
    // Equals signs, semicolons and quotes, which INI syntax treats specially, must survive a write
    // and a read unchanged.
    ASSERT_TRUE(a.RegWriteString("GoogleKey", "AIza key with = and ; and \"quotes\""));
    ASSERT_TRUE(a.RegWriteString("System", "I"));
    TRegEditManager b(sFile); // another run of the program
    b.RegReadString("GoogleKey", s);
    EXPECT_EQ(s, "AIza key with = and ; and \"quotes\"");
    b.RegReadString("System", s);
    EXPECT_EQ(s, "I");
    ASSERT_TRUE(b.RegWriteString("GoogleKey", ""));
    a.RegReadString("GoogleKey", s);
    EXPECT_EQ(s, "") << "an empty key can be stored";
    EXPECT_EQ(TRegEditManager::FilePathIn("/x/y"), "/x/y/settings.ini");
    // The settings folder comes from an environment variable that the test environment must set;
    // the default file is settings.ini inside it.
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
    // With nothing stored, every field equals the default-constructed options.
    const TDownloadOptions absent = ReadDownloadOptions(settings);
    EXPECT_EQ(absent.dDeadlineS, defaults.dDeadlineS);
    EXPECT_EQ(absent.dMinBytesPerSecond, defaults.dMinBytesPerSecond);
    EXPECT_EQ(absent.dStallTimeoutS, defaults.dStallTimeoutS);

    ASSERT_TRUE(settings.RegWriteString("DownloadDeadlineS", "90"));
    // Spaces around the number are accepted.
    ASSERT_TRUE(settings.RegWriteString("DownloadMinBytesPerSecond", " 4096 "));
    // The setting named DownloadSlowPeriodS fills dStallTimeoutS.
    ASSERT_TRUE(settings.RegWriteString("DownloadSlowPeriodS", "12"));
    const TDownloadOptions stored = ReadDownloadOptions(settings);
    EXPECT_EQ(stored.dDeadlineS, 90);
    EXPECT_EQ(stored.dMinBytesPerSecond, 4096);
    EXPECT_EQ(stored.dStallTimeoutS, 12);

    // Each bad value is written over the good 90 from before. The default coming back shows the
    // value was rejected, not the old 90 kept. The values are zero, a negative, a value that
    // underflows, a fraction, text, and an eleven-digit number.
    for (const char* sBad : {"0", "-5", "1e-400", "2.5", "abc", "99999999999"}) {
        SCOPED_TRACE(sBad);
        ASSERT_TRUE(settings.RegWriteString("DownloadDeadlineS", sBad));
        EXPECT_EQ(ReadDownloadOptions(settings).dDeadlineS, defaults.dDeadlineS);
    }
}

TEST(DownloadSettings, ElevationPauseFollowsTheServiceUnlessSet)
{
    using std::chrono::milliseconds;
    const std::string sFile = ScratchPath("pause/settings.ini");
    fs::remove_all(ScratchPath("pause"));
    TRegEditManager settings(sFile);
    // The second argument tells whether every service is on one server. With true the pause is
    // zero whatever is stored; with false and nothing stored it is the model's default step.
    EXPECT_EQ(ReadElevationPauseStep(settings, true), milliseconds(0)) << "the local service needs no pause";
    EXPECT_EQ(ReadElevationPauseStep(settings, false), TGoogleMap3DModel::kDefaultPauseStep);
    // 0 and 250 are taken as written. A negative, a fraction, text and 60001 all fall back to the
    // default step.
    const struct {
        const char* szValue;
        milliseconds expected;
    } cases[] = {{"0", milliseconds(0)},
                 {"250", milliseconds(250)},
                 {"-1", TGoogleMap3DModel::kDefaultPauseStep},
                 {"2.5", TGoogleMap3DModel::kDefaultPauseStep},
                 {"abc", TGoogleMap3DModel::kDefaultPauseStep},
                 {"60001", TGoogleMap3DModel::kDefaultPauseStep}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szValue);
        ASSERT_TRUE(settings.RegWriteString("ElevationPauseStepMs", c.szValue));
        EXPECT_EQ(ReadElevationPauseStep(settings, false), c.expected);
    }
}

TEST(ServiceAddresses, ComeFromTheSettingsUnlessOneServerIsGiven)
{
    const std::string sFile = ScratchPath("addresses/settings.ini");
    fs::remove_all(ScratchPath("addresses"));
    TRegEditManager settings(sFile);
    // An empty base means no single server, so each address comes from the settings or its public
    // default.
    const TServiceAddresses defaults(settings, "");
    const TMapServiceEndpoints publicEndpoints;
    EXPECT_EQ(defaults.Endpoints().sGeocode, publicEndpoints.sGeocode);
    EXPECT_EQ(defaults.StaticMapBase(), "https://maps.googleapis.com");
    EXPECT_EQ(defaults.SRTMArchive(), "");
    EXPECT_EQ(defaults.GeoInfo().sBaseUrl, TGeoInfoService().sBaseUrl);
    EXPECT_FALSE(defaults.UsesOneServer());

    settings.RegWriteString("Geocoder", "https://geo.example/json");
    // The stored static-map address comes back without its trailing slash.
    settings.RegWriteString("StaticMap", "https://static.example/");
    settings.RegWriteString("SRTMArchive", "https://mirror.example/data");
    settings.RegWriteString("TerrainTiles", "https://t.example/{z}/{x}/{y}.png");
    const TServiceAddresses stored(settings, "");
    EXPECT_EQ(stored.Endpoints().sGeocode, "https://geo.example/json");
    EXPECT_EQ(stored.StaticMapBase(), "https://static.example");
    EXPECT_EQ(stored.SRTMArchive(), "https://mirror.example/data");
    EXPECT_EQ(stored.Endpoints().sTerrainTiles, "https://t.example/{z}/{x}/{y}.png");
    // Addresses that are not stored keep their public defaults, even when others are set.
    EXPECT_EQ(stored.Endpoints().sElevation, publicEndpoints.sElevation);

    // The geocoder stays Open unless the keyed format is stored. A single server does not override
    // a stored keyed choice either, as the two checks after the write show.
    EXPECT_EQ(stored.Endpoints().eGeocoder, TServiceFormat::Open) << "the open geocoder unless the keyed one is chosen";
    settings.RegWriteString(TServiceAddresses::kGeocoderFormatSetting, TServiceAddresses::kKeyedFormat);
    EXPECT_EQ(TServiceAddresses(settings, "").Endpoints().eGeocoder, TServiceFormat::Keyed);
    EXPECT_EQ(TServiceAddresses(settings, "http://127.0.0.1:8080").Endpoints().eGeocoder, TServiceFormat::Keyed);
    // Written back empty so that the later checks start from the open formats.
    settings.RegWriteString(TServiceAddresses::kGeocoderFormatSetting, "");

    // The open elevation API likewise, with its address and the user's dataset (kept under one
    // server too).
    EXPECT_EQ(stored.Endpoints().eElevation, TServiceFormat::Open);
    EXPECT_EQ(stored.OpenElevation().sDataset, "srtm90m");
    settings.RegWriteString("OpenElevation", "https://heights.example/");
    settings.RegWriteString(TServiceAddresses::kElevationDatasetSetting, "srtm30m");
    settings.RegWriteString(TServiceAddresses::kElevationFormatSetting, TServiceAddresses::kKeyedFormat);
    // With and without a single server, the dataset and the keyed format come from the settings.
    // Only the base address follows the single server when one is given.
    for (const char* szBase : {"", "http://127.0.0.1:8080"}) {
        SCOPED_TRACE(szBase);
        const TServiceAddresses a(settings, szBase);
        EXPECT_EQ(a.OpenElevation().sBaseUrl, *szBase != '\0' ? szBase : "https://heights.example");
        EXPECT_EQ(a.OpenElevation().sDataset, "srtm30m");
        EXPECT_EQ(a.Endpoints().eElevation, TServiceFormat::Keyed);
    }
    settings.RegWriteString(TServiceAddresses::kElevationFormatSetting, "");

    // With one server, every endpoint is built on that base with its own path, the trailing slash
    // dropped, and UsesOneServer answers true.
    const TServiceAddresses local(settings, "http://127.0.0.1:8080/");
    EXPECT_TRUE(local.UsesOneServer());
    EXPECT_EQ(local.Endpoints().sOpenGeocoder, "http://127.0.0.1:8080");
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
    // Removing the settings file makes this window a true first start, with no key, no language
    // and no stored map position.
    const fs::path settingsFile = TRegEditManager::DefaultFilePath();
    fs::remove(settingsFile);
    // Ports of its own, so the shared session's logs and counters are left alone.
    TPorts ports;
    SetUnitSystem(US_METRIC);
    {
        // An empty key-when-none-stored leaves the window with no key at all, which is what makes
        // the keyed commands ask for one below.
        TMainFormZorvik first(ports.Services(gSession->service.BaseUrl(), ""));
        first.show();
        HoldTimer(first);
        ASSERT_TRUE(first.WaitForMapPage(60000));
        EXPECT_EQ(first.windowTitle(), "Varnolt (no_name.cvf)");
        EXPECT_EQ(first.GetLangInUse(), 0);
        // Start loads exactly one language, index 0.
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
        // Pins the frame of the address box in window pixels; any change to the ribbon's or the
        // map area's layout moves it and fails here.
        EXPECT_EQ(first.AddressLine->parentWidget()->geometry(), QRect(224, 10, 319, 40));

        DrawZone(first, kZone);
        first.TimerRefreshTimer();
        // The image comes from the map's tiles, which need no key (and credit their source).
        first.ActionDownloadImageExecute();
        // The tile image asks no question at all, not even for a key.
        EXPECT_TRUE(ports.prompt.AskedIds.empty()) << ::testing::PrintToString(ports.prompt.Texts);
        EXPECT_NE(first.Document().GetMissionSel()->ImageObj->GetFIBitmapPtr(), nullptr);
        EXPECT_NE(first.Document().GetModelParametersPtr()->sImageAttribution, "");
        // Each command that needs a keyed map service shows 2507 and opens the options dialog:
        // the static map (once the user chose it) and the elevation service. The address
        // search goes to the open geocoder.
        first.Settings().RegWriteString(TMainFormZorvik::kImageSourceSetting, TMainFormZorvik::kStaticMapImages);
        // With the static map chosen by setting, the command raises 2507 and runs the options
        // dialog once. The setting is cleared right after, so later commands use the tiles again.
        first.ActionDownloadImageExecute();
        first.Settings().RegWriteString(TMainFormZorvik::kImageSourceSetting, "");
        // The elevation service is the open API, which needs no key either.
        first.cxModelSource->setCurrentIndex(MST_GOOGLEAPI);
        first.cbModelAccuracy->setCurrentIndex(MAT_LOWEST);
        // One Yes for the request count. Without a key the keyed elevation service is not chosen,
        // so the open API serves and the page's elevation path sees no request.
        ports.prompt.Push({TAnswer::Yes}); // its number of requests (2610)
        first.ActionDownload3DModelExecute();
        EXPECT_GT(first.Document().GetMissionSel()->MeshBuilderObj->GetPointCount(), 15);
        EXPECT_EQ(RequestCount("/maps/api/elevation"), 0);
        first.AddressLine->setText("Gorham");
        first.AddressLine->setFocus();
        QTest::keyClick(first.AddressLine, Qt::Key_Return);
        // The open search answers asynchronously through the page, hence the wait on the marker
        // count.
        EXPECT_TRUE(WaitFor([&] { return first.MapHost().GetMarkerCount() == 1; }, 10000)) << "the open search found the place";
        // The ids follow the order of the commands: 2507 from the static map, 2610 from the
        // elevation model. The address search adds nothing.
        EXPECT_EQ(ports.prompt.AskedIds, (std::vector<int>{2507, 2610})) << ::testing::PrintToString(ports.prompt.Texts);
        EXPECT_EQ(ports.dOptionsRuns, 1);
        EXPECT_EQ(RequestCount("/maps/api/geocode"), 0);
        EXPECT_EQ(RequestCount("/maps/api/staticmap"), 0);
        // No key was stored on the way; the language in use was.
        std::string s = "x";
        // s starts non-empty, so an empty result proves the read cleared it.
        first.Settings().RegReadString("GoogleKey", s);
        EXPECT_EQ(s, "");
        first.Settings().RegReadString("LangIndex", s);
        EXPECT_EQ(s, "0");
    }
}

TEST(MainWindowStartPosition, StartsWhereTheMapWasLeftAndAsksForThePositionOnlyWhenTurnedOn)
{
    using W = TMainFormZorvik;
    const fs::path settingsFile = TRegEditManager::DefaultFilePath();
    fs::remove(settingsFile);
    TPorts ports;
    // Starts a window, waits for its page and answers the map's centre and zoom.
    const auto startAndView = [&](TPoint2D& ptLonLat, int& dZoom, const std::function<void(W&)>& beforeClose) {
        // Each call builds and destroys a window, so whatever it stores on closing reaches the
        // next call. beforeClose runs after the view was read, while the window still exists.
        W w(ports.Services(gSession->service.BaseUrl(), "local-service"));
        w.show();
        HoldTimer(w);
        if (!w.WaitForMapPage(60000)) return false;
        const bool bOk = w.MapHost().GetMapView(ptLonLat, dZoom);
        if (beforeClose) beforeClose(w);
        return bOk;
    };
    // A baseline, since earlier tests may already have asked for a position.
    const int dLookupsBefore = RequestCount("/v3/ip-city");
    TPoint2D pt;
    int dZoom = -1;

    // First start: the default place, no lookup. The user moves the map, then closes.
    ASSERT_TRUE(startAndView(pt, dZoom, [](W& w) { w.MapHost().GotoLatLngZoom(44.3125, -71.25, 11); }));
    // Positions read back from the map hold to a fraction of a pixel (a pixel at zoom 11 is
    // about 7e-4 degrees): when the window settles its size after the page placed the map, the
    // map keeps its centre to the nearest pixel (seen under the sanitizers' slower timing and
    // on a loaded machine).
    constexpr double kSubPixel = 1e-4;
    // The program's default centre, taken when no view is stored and the lookup is off.
    EXPECT_NEAR(pt.fY, 39.582643, kSubPixel);
    EXPECT_NEAR(pt.fX, 9.007865, kSubPixel);
    EXPECT_EQ(RequestCount("/v3/ip-city"), dLookupsBefore) << "no position lookup unless the user turned it on";

    // Second start: where the map was left, at its zoom; still no lookup. The user turns the
    // lookup on in the options (off until then).
    bool bLookupWasOn = true;
    ports.options = [&](TFormZorvikOptions& dlg) {
        bLookupWasOn = dlg.ckPositionLookup->isChecked();
        dlg.ckPositionLookup->setChecked(true);
        return true;
    };
    // The options run just before this window closes, so the lookup turned on here is stored for
    // the next start.
    ASSERT_TRUE(startAndView(pt, dZoom, [](W& w) { w.ActionOptionsExecute(); }));
    EXPECT_NEAR(pt.fY, 44.3125, kSubPixel);
    EXPECT_NEAR(pt.fX, -71.25, kSubPixel);
    EXPECT_EQ(dZoom, 11);
    EXPECT_FALSE(bLookupWasOn);
    EXPECT_EQ(RequestCount("/v3/ip-city"), dLookupsBefore);

    // With the lookup on, a kept position still wins; the lookup is asked only without one.
    ASSERT_TRUE(startAndView(pt, dZoom, nullptr));
    EXPECT_NEAR(pt.fY, 44.3125, kSubPixel);
    EXPECT_EQ(RequestCount("/v3/ip-city"), dLookupsBefore);
    {
        TRegEditManager settings(settingsFile.string());
        // Emptying the stored latitude and longitude leaves no kept position. The next start, with
        // the lookup on, then asks the service exactly once.
        settings.RegWriteString(W::kMapLatSetting, "");
        settings.RegWriteString(W::kMapLonSetting, "");
    }
    ASSERT_TRUE(startAndView(pt, dZoom, nullptr));
    EXPECT_NEAR(pt.fY, 44.270489, kSubPixel) << "the lookup's answer (the local service's Gorham)";
    EXPECT_NEAR(pt.fX, -71.303246, kSubPixel);
    EXPECT_EQ(RequestCount("/v3/ip-city"), dLookupsBefore + 1);
    // Removed so that windows started by later tests do not begin from this test's stored view and
    // lookup.
    fs::remove(settingsFile);
}

// ---- Preconditions of the survey commands --------------------------------------------------------

TEST_F(MainWindow, SurveyCommandsRefuseWhatTheyCannotWorkOn)
{
    // Two vertices enclose no area. Each command is refused before any download, and the ids come
    // in command order: model and image give the same refusal, while contours and the survey view
    // give their own.
    DrawZone(*w, {kZone[0], kZone[1]});
    w->TimerRefreshTimer();
    w->ActionDownload3DModelExecute();
    w->ActionContourLinesExecute();
    w->ActionImageCADExecute();
    w->ActionDownloadImageExecute();
    EXPECT_EQ(Asked(), (std::vector<int>{2008, 2505, 2506, 2008}));
    EXPECT_EQ(Mesh().GetPointCount(), 0);
    // No elevation tile request reached the service.
    EXPECT_EQ(RequestCount("/srtm/"), 0);
    EXPECT_TRUE(w->MapPageActive());
    // A refused acquisition takes no zone snapshot.
    EXPECT_FALSE(w->HasZoneSnapshot());

    // A whole-number field without a whole number stops the command with an error.
    struct TCase {
        QLineEdit* field;
        QString text;
    } cases[] = {{w->ImageSizeLimit, "12a"}, {w->HighlightEvery, "3.5"}, {w->ImageSizeLimit, ""}};
    // Letters in a number, a fraction in a whole-number field and an empty size limit all fail
    // conversion. Each case puts the field back afterwards so that the next starts valid.
    for (const TCase& c : cases) {
        p->prompt.Reset();
        const QString old = c.field->text();
        c.field->setText(c.text);
        p->prompt.Reset(); // an edit of "Highlight every" reports at once; the command again
        w->ActionDownload3DModelExecute();
        w->ActionExportExecute();
        // The model command and the export both stop at the field's conversion, before the export
        // could open its file dialog.
        EXPECT_EQ(Asked(), (std::vector<int>{TMainFormZorvik::kConversionErrorId, TMainFormZorvik::kConversionErrorId}))
            << c.text.toStdString();
        EXPECT_TRUE(p->files.Requests.empty()) << "no export dialog";
        c.field->setText(old);
    }
    p->prompt.Reset();
    w->HighlightEvery->setText("");
    EXPECT_EQ(Asked(), std::vector<int>{TMainFormZorvik::kConversionErrorId}) << "an empty field is reported on edit";
    w->HighlightEvery->setText("5");
    // HighlightCLStep shows step times every: 10 m x 5 = 50, written with three decimals as
    // "50.000".
    EXPECT_EQ(w->HighlightCLStep->text(), "50.000");
}

TEST_F(MainWindow, ZonesWithoutAreaOrWithCrossingEdgesAreRefusedBeforeAnyDownload)
{
    // The bow tie joins the corners crosswise (0, 2, 1, 3), so edges 1 and 3 cross halfway, at
    // latitude 44.2700, midway between 44.2680 and 44.2720.
    const struct {
        const char* szWhat;
        std::vector<std::pair<double, double>> zone;
        int dMessage;
        const char* szSaid;
    } cases[] = {
        {"identical vertices", {kZone[0], kZone[0], kZone[0]}, 2526, "encloses no area"},
        {"vertices on one line", {{44.2680, -71.3050}, {44.2700, -71.3020}, {44.2720, -71.2990}}, 2526, "encloses no area"},
        {"a bow tie", {kZone[0], kZone[2], kZone[1], kZone[3]}, 2527, "edge 1 meets edge 3 at latitude 44.2700000"},
    };
    for (const auto& c : cases) {
        // The page's zone is emptied first, so each case draws only its own vertices.
        w->MapHost().DeleteAllZoneVertex();
        DrawZone(*w, c.zone);
        w->TimerRefreshTimer();
        p->prompt.Reset();
        w->ActionDownload3DModelExecute();
        w->ActionDownloadImageExecute();
        // The model and the image commands refuse with the same id, one each.
        EXPECT_EQ(Asked(), (std::vector<int>{c.dMessage, c.dMessage})) << c.szWhat;
        ASSERT_FALSE(p->prompt.Texts.empty());
        EXPECT_NE(p->prompt.Texts[0].find(c.szSaid), std::string::npos) << p->prompt.Texts[0];
    }
    EXPECT_EQ(Mesh().GetPointCount(), 0);
    EXPECT_EQ(RequestCount("/srtm/"), 0);
    EXPECT_EQ(RequestCount("/maps/api/staticmap"), 0);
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
    // A working triangulation of the sampled grid has more triangles than half its points; a
    // degenerate mesh would not.
    EXPECT_GT(dTriangles, dPoints / 2);
    double zMin = 0, zMax = 0;
    ASSERT_TRUE(Mesh().GetElevationLimits(zMin, zMax));
    // The heights must lie in a plausible range for this tile; a model of zeros fails the lower
    // bound.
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

    // A 5 m step on this slope gives more than three contour lines.
    w->ContourLineStep->setText("5");
    w->ActionContourLinesExecute();
    const std::int32_t dLines = Contours().GetPolylineCount();
    EXPECT_GT(dLines, 3);
    EXPECT_TRUE(w->ReportText().contains(QString("Contour lines processed: %1").arg(dLines)));

    // The keyed elevation service is chosen in the options (which show the survey's own
    // parameters on the panel again).
    p->options = [](TFormZorvikOptions& dlg) {
        dlg.ckKeyedElevation->setChecked(true);
        return true;
    };
    // Applying the options can show the window again, which restarts the poll timer, so the timer
    // is stopped afterwards.
    w->ActionOptionsExecute();
    HoldTimer(*w);

    // Model source with a model: No puts the selector back and asks once; Yes drops the model.
    p->prompt.Reset();
    p->prompt.Push({TAnswer::No});
    w->cxModelSource->setCurrentIndex(MST_GOOGLEAPI);
    EXPECT_EQ(Asked(), std::vector<int>{2500});
    EXPECT_EQ(w->cxModelSource->currentIndex(), MST_SRTM3);
    // Back on SRTM3, the density box is disabled again.
    EXPECT_FALSE(w->cbModelAccuracy->isEnabled());
    EXPECT_EQ(Mesh().GetPointCount(), dPoints);
    p->prompt.Push({TAnswer::Yes});
    w->cxModelSource->setCurrentIndex(MST_GOOGLEAPI);
    EXPECT_EQ(Asked(), (std::vector<int>{2500, 2500}));
    EXPECT_EQ(w->cxModelSource->currentIndex(), MST_GOOGLEAPI);
    // Switching to the elevation service resets the density to MAT_MILD and enables its box.
    EXPECT_EQ(w->cbModelAccuracy->currentIndex(), MAT_MILD);
    EXPECT_TRUE(w->cbModelAccuracy->isEnabled());
    EXPECT_EQ(Mesh().GetPointCount(), 0);
    EXPECT_EQ(Contours().GetPolylineCount(), 0);

    // The keyed elevation service, chosen in the options, samples through the map page: 2610
    // announces the calls.
    p->prompt.Reset();
    p->prompt.Push({TAnswer::Yes});
    // MAT_LOW samples about every 10 m, denser than the 3" grid, which the point count below
    // checks.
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
    // The keyed choice is turned off again, so later tests ask the open API.
    p->options = [](TFormZorvikOptions& dlg) {
        dlg.ckKeyedElevation->setChecked(false);
        return true;
    };
    w->ActionOptionsExecute();
    HoldTimer(*w);
}

// The elevation service's source asks the open API by default: each path's samples in batches
// of at most a hundred places, from the dataset the options name; a dataset the service does
// not hold is an error that keeps nothing.
TEST_F(MainWindow, ElevationServiceSourceAsksTheOpenApiForTheChosenDataset)
{
    DrawZone(*w, kZone);
    w->TimerRefreshTimer();
    w->cxModelSource->setCurrentIndex(MST_GOOGLEAPI);
    w->cbModelAccuracy->setCurrentIndex(MAT_LOWEST); // one block, one path of 512 samples
    const int dPage = RequestCount("/maps/api/elevation");
    const int dOpen = RequestCount("/v1/srtm90m");
    Pump(1100); // the service's second since an earlier test's last request
    p->prompt.Push({TAnswer::Yes});
    w->ActionDownload3DModelExecute();
    EXPECT_EQ(Asked(), std::vector<int>{2610});
    // 512 samples at no more than 100 a request make five full batches and one of 12, six requests
    // in all.
    EXPECT_EQ(RequestCount("/v1/srtm90m") - dOpen, 6) << "512 samples, at most 100 a request";
    EXPECT_EQ(RequestCount("/maps/api/elevation"), dPage) << "the page asks nothing";
    EXPECT_GT(Mesh().GetPointCount(), 15);
    EXPECT_GT(Mesh().GetTriangleCount(), 0);
    double zMin = 0, zMax = 0;
    ASSERT_TRUE(Mesh().GetElevationLimits(zMin, zMax));
    EXPECT_GT(zMin, 300.0);
    EXPECT_LT(zMax, 1917.0);

    // Sets the dataset through the options dialog; the dialog stores it, and the next acquisition
    // asks that dataset.
    auto dataset = [&](const char* sName) {
        p->options = [sName](TFormZorvikOptions& dlg) {
            dlg.ElevationDataset->setText(sName);
            return true;
        };
        w->ActionOptionsExecute();
        HoldTimer(*w);
    };
    dataset("etopo1");
    std::string sStored;
    w->Settings().RegReadString(TServiceAddresses::kElevationDatasetSetting, sStored);
    EXPECT_EQ(sStored, "etopo1");
    p->prompt.Reset();
    p->prompt.Push({TAnswer::Yes, TAnswer::Yes}); // replace the model (2503), the requests (2610)
    Pump(1100);
    w->ActionDownload3DModelExecute();
    // srtm90m is restored before the checks, so a failed assertion does not leave the unknown
    // dataset for later tests.
    dataset("srtm90m");
    EXPECT_EQ(RequestCount("/v1/etopo1"), 1);
    // The unknown dataset takes one request and fails. The elevation failure message follows the
    // two questions with the service's HTTP 400 in its text, and no model is kept.
    EXPECT_EQ(Asked(), (std::vector<int>{2503, 2610, 2533}));
    ASSERT_FALSE(p->prompt.Texts.empty());
    EXPECT_NE(p->prompt.Texts.back().find("HTTP 400"), std::string::npos) << p->prompt.Texts.back();
    EXPECT_EQ(Mesh().GetPointCount(), 0);
}

// What the local service saw in the User-Agent header of the requests whose path holds sPath:
// each value once, one a line.
std::string AgentsSeen(const std::string& sPath)
{
    // Built like RequestCount; a failed control request answers a text that matches no agent line.
    TCurlDownloader http;
    std::string s;
    if (!http.GetText(gSession->service.BaseUrl() + "/control/agents?path=" + sPath, s)) return "(no answer)";
    return s;
}

// The open services ask their users to say who they are: the map page's tiles and address
// searches, the image's tiles and the elevation requests all name the program.
TEST_F(MainWindow, TileGeocoderAndElevationRequestsCarryTheProgramsUserAgent)
{
    // Resetting the log drops the agents of earlier tests, so only this test's requests are
    // compared.
    ASSERT_TRUE(Fault("")); // a fresh request log
    std::string sError;
    // An empty tile cache makes the image fetch its tiles from the service instead of reading them
    // from disk.
    ASSERT_TRUE(TTileCache(TTileCache::FolderIn(ScratchPath("work/"))).Clear(sError)) << sError;
    w->AddressLine->setText("Gorham");
    w->AddressLine->setFocus();
    QTest::keyClick(w->AddressLine, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return w->MapHost().GetMarkerCount() == 1; }, 10000));
    DrawZone(*w, kZone);
    w->TimerRefreshTimer();
    // A small size limit keeps down the number of tiles the image fetches.
    w->ImageSizeLimit->setText("512");
    w->ActionDownloadImageExecute();
    ASSERT_NE(Image().GetFIBitmapPtr(), nullptr);
    w->cxModelSource->setCurrentIndex(MST_GOOGLEAPI);
    w->cbModelAccuracy->setCurrentIndex(MAT_LOWEST);
    // As in the dataset test, a full second passes after any earlier elevation request before this
    // one.
    Pump(1100);
    p->prompt.Push({TAnswer::Yes});
    w->ActionDownload3DModelExecute();
    ASSERT_GT(Mesh().GetPointCount(), 0);

    // AgentsSeen lists each distinct agent once, one a line. A single line equal to the program's
    // agent therefore means every request on that path carried it.
    const std::string sAgent = std::string(TCurlDownloader::UserAgent()) + "\n";
    EXPECT_NE(sAgent.find("Varnolt/"), std::string::npos);
    for (const char* sPath : {"/tiles/", "/search", "/v1/"}) {
        SCOPED_TRACE(sPath);
        EXPECT_GT(RequestCount(sPath), 0);
        EXPECT_EQ(AgentsSeen(sPath), sAgent);
    }
}

// Each raster source gives the zone a model from the local service's tiles (the DEM file one
// from a GeoTIFF in another UTM zone, picked in the file dialog), with its datum in the report;
// the density thins the grid.
TEST_F(MainWindow, AcquiresModelsFromTheRasterSources)
{
    const std::string sTiff = ScratchPath("dem/utm18.tif");
    fs::create_directories(fs::path(sTiff).parent_path());
    // gdalwarp reprojects the SRTM tile into UTM zone 18 north (EPSG:32618) at 30 m cells over a
    // fixed box. The result is a file in another zone than the survey's 19N.
    const std::string sCommand = "gdalwarp -q -overwrite -t_srs EPSG:32618 -tr 30 30 -te 785000 4890000 815000 4925000 '" +
                                 DataPath("srtm/N44W072.hgt") + "' '" + sTiff + "'";
    // std::system answers 0 only when the shell ran the command and it succeeded.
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
        p->prompt.Push({TAnswer::Yes, TAnswer::Yes}); // dropping the model before (2500, 2503)
        w->cxModelSource->setCurrentIndex(c.dSource);
        // Only the DEM file source opens a file dialog; the queued answer picks the warped
        // GeoTIFF.
        if (c.dSource == MST_DEMFILE) p->files.OpenAnswers.push_back(sTiff);
        w->ActionDownload3DModelExecute();
        EXPECT_GT(Mesh().GetPointCount(), 15);
        EXPECT_GT(Mesh().GetTriangleCount(), Mesh().GetPointCount() / 2);
        double zMin = 0, zMax = 0;
        ASSERT_TRUE(Mesh().GetElevationLimits(zMin, zMax));
        EXPECT_GT(zMin, 300.0);
        EXPECT_LT(zMax, 1917.0);
        EXPECT_TRUE(w->ReportText().contains(QString("Vertical datum : ") + c.szDatum)) << w->ReportText().toStdString();
        // Each source must cover the whole zone.
        EXPECT_TRUE(w->ReportText().contains("Zone covered by the data : 100.0 %"));
        if (c.dSource == MST_SRTM1) dSrtm1Points = Mesh().GetPointCount();
    }
    // The file chosen last stays in the survey's parameters.
    EXPECT_EQ(w->Document().GetMissionSel()->FModelParameters.sDemFile, sTiff);

    p->prompt.Reset();
    p->prompt.Push({TAnswer::Yes, TAnswer::Yes});
    w->cxModelSource->setCurrentIndex(MST_SRTM1);
    w->cbModelAccuracy->setCurrentIndex(MAT_HIGH); // every 2nd sample each way
    w->ActionDownload3DModelExecute();
    // Every second sample each way keeps about a quarter of the points. With 400 SRTM1 points that
    // is 100, within plus or minus 40.
    EXPECT_NEAR(Mesh().GetPointCount(), dSrtm1Points / 4.0, dSrtm1Points / 10.0);
}

// ---- Image, survey view, map-type undo and export -----------------------------------------------

// The user's choice of the keyed static-map service for images, for one test.
struct TStaticMapImages {
    // Stores the static-map choice when built and clears it when destroyed. A failing assertion
    // later in the test therefore still gives the next tests the tile source back.
    explicit TStaticMapImages(TMainFormZorvik& w) : settings(w.Settings())
    {
        settings.RegWriteString(TMainFormZorvik::kImageSourceSetting, TMainFormZorvik::kStaticMapImages);
    }
    ~TStaticMapImages() { settings.RegWriteString(TMainFormZorvik::kImageSourceSetting, ""); }
    // A reference into the window's settings, so the guard must not outlive the window.
    TRegEditManager& settings;
};

TEST_F(MainWindow, AcquiresAnImageFromTheMapTilesByDefaultAndCreditsThem)
{
    AcquireSrtmModel();
    w->ImageSizeLimit->setText("1024");
    // Baseline of static-map requests; the tile image must add none.
    const int dStatic = RequestCount("/maps/api/staticmap");
    w->ActionDownloadImageExecute();
    ASSERT_TRUE(Asked().empty()) << Asked().front();
    ASSERT_NE(Image().GetFIBitmapPtr(), nullptr);
    // The margin comes on top of the limit: 1024 x 11 / 10 = 1126 pixels at most on the longer
    // side.
    EXPECT_LE(std::max(Image().GetWidth(), Image().GetHeight()), 1024 * 11 / 10) << "the size limit, give or take the margin";
    EXPECT_EQ(RequestCount("/maps/api/staticmap"), dStatic);
    const std::string sCredit = w->Document().GetModelParametersPtr()->sImageAttribution;
    EXPECT_NE(sCredit.find("local service"), std::string::npos) << sCredit;
    // The image object carries the same credit text as the survey's parameters.
    EXPECT_EQ(Image().GetCredit(), sCredit) << "the picture carries its credit";

    // The about box is given the same credit line.
    w->ActionAboutExecute();
    ASSERT_FALSE(p->aboutCredits.empty());
    EXPECT_EQ(p->aboutCredits.back(), sCredit);

    // Chosen in the options, the static map serves the next image instead.
    p->options = [](TFormZorvikOptions& dlg) {
        // The box opens unchecked, matching the tile default.
        EXPECT_FALSE(dlg.ckStaticMapImages->isChecked());
        dlg.ckStaticMapImages->setChecked(true);
        return true;
    };
    w->ActionOptionsExecute();
    p->prompt.Reset();
    p->prompt.Push({TAnswer::Yes}); // replace the image
    w->ActionDownloadImageExecute();
    EXPECT_EQ(Asked(), std::vector<int>{2504});
    EXPECT_GT(RequestCount("/maps/api/staticmap"), dStatic);
    EXPECT_EQ(w->Document().GetModelParametersPtr()->sImageAttribution, "") << "the static map carries no tile credit";
    // Cleared by hand, since the options dialog stored it and no guard object will.
    w->Settings().RegWriteString(TMainFormZorvik::kImageSourceSetting, "");
}

TEST_F(MainWindow, AcquiresAnImageShowsTheSurveyAndExportsIt)
{
    // Static-map images for the whole test; the choice is dropped when the guard leaves scope.
    const TStaticMapImages staticMap(*w);
    AcquireSrtmModel();
    w->ActionContourLinesExecute();
    ASSERT_GT(Contours().GetPolylineCount(), 0);
    // The mosaic joins several static images for a limit larger than one image reaches.
    w->ckMultiImageMosaic->setChecked(true);
    w->ImageSizeLimit->setText("2048");
    w->ActionDownloadImageExecute();
    ASSERT_TRUE(Asked().empty()) << Asked().front();
    ASSERT_NE(Image().GetFIBitmapPtr(), nullptr);
    const std::int32_t dWidth = Image().GetWidth();
    EXPECT_GT(dWidth, 500);
    // The mosaic may pass the size limit, by at most 1280 pixels on its longer side.
    EXPECT_LE(std::max(dWidth, Image().GetHeight()), 2048 + 1280);
    EXPECT_TRUE(w->ReportText().contains(QString("Width : %1 Pixel").arg(dWidth)));
    // The page's own counter shows that static-map requests were made.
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
    // The page's map type is read by script, so the check covers the page and not only the
    // selector.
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
    // Lets the survey view paint before it is grabbed.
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
    // Samples every 23rd row and 29th column of the middle three quarters of the panel, so the
    // panel's borders are not sampled.
    for (int y = panel.height() / 8; y < panel.height() * 7 / 8; y += 23) {
        for (int x = panel.width() / 8; x < panel.width() * 7 / 8; x += 29) {
            // GetImgPixelCoord maps a panel point to the image pixel the view shows there.
            const TPoint px = w->Document().ImgViewObj->GetImgPixelCoord(x, y);
            // The picture's outermost pixels are skipped, since the 3 x 3 neighbourhood below must
            // lie inside it.
            if (px.X < 1 || px.Y < 1 || px.X >= picture.width() - 1 || px.Y >= picture.height() - 1) continue;
            ++dChecked;
            bool bMatch = false;
            // One pixel of slack each way absorbs the rounding between the view's scaling and this
            // lookup.
            for (int dy = -1; dy <= 1 && !bMatch; ++dy)
                for (int dx = -1; dx <= 1 && !bMatch; ++dx) bMatch = picture.pixel(px.X + dx, px.Y + dy) == panel.pixel(x, y);
            dMatching += bMatch ? 1 : 0;
        }
    }
    EXPECT_GT(dChecked, 100);
    EXPECT_EQ(dMatching, dChecked) << "the picture is drawn where the view places it";
    // The layers are turned on again for the rest of the test.
    for (QCheckBox* box : {w->FrameImageCAD->ckShowTIN, w->FrameImageCAD->ckShowCDL, w->FrameImageCAD->ckShowZone})
        box->setChecked(true);
    const double fZoom = w->Document().ImgViewObj->GetZoomFactor();
    // 120 is one wheel notch, over a point of the panel; the zoom factor must go down.
    w->FormMouseWheel(120, w->FrameImageCAD->ImagePanelView->mapToGlobal(QPoint(100, 100)));
    EXPECT_LT(w->Document().ImgViewObj->GetZoomFactor(), fZoom) << "a positive wheel step divides the zoom factor";
    w->FrameImageCAD->btnGoBack->click();
    EXPECT_TRUE(w->MapPageActive());

    // Export: the dialog offers the formats; a name without extension gets the format's.
    const std::string sUtm = "EPSG:32619 WGS 84 / UTM zone 19N";
    // Filters are 1-based indexes into the export dialog's list, each matched by the expected
    // extension: DXF, PNG, PLY and CSV. The CSV alone is written in geographic WGS 84.
    struct TExport {
        std::int32_t dFilter;
        std::string sName;
        std::string sExpected;
        std::string sCrs; // as the confirmation names it
    } exports[] = {{1, "survey", "survey.dxf", sUtm},
                   {3, "survey-image", "survey-image.png", sUtm},
                   {8, "survey-mesh.ply", "survey-mesh.ply", sUtm},
                   {6, "survey-points", "survey-points.csv", "EPSG:4326 WGS 84"}};
    p->prompt.Reset();
    const fs::path folder = ScratchPath("export");
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const TExport& e : exports) {
        // Each export uses one queued save answer. The progress log is cleared so that its first
        // entry is this export's start.
        p->files.SaveAnswers.push_back(TSaveDialogResult{(folder / e.sName).string(), e.dFilter});
        p->progress.Log.clear();
        w->ActionExportExecute();
        ASSERT_TRUE(fs::exists(folder / e.sExpected)) << e.sExpected;
        EXPECT_GT(fs::file_size(folder / e.sExpected), 100u) << e.sExpected;
        // The export shows its progress window and confirms the file in the status bar.
        const std::string sPath = (folder / e.sExpected).string();
        ASSERT_FALSE(p->progress.Log.empty());
        EXPECT_EQ(p->progress.Log.front(), "Start(Export|" + sPath + ")");
        // The status message names the full path, the size as FileSizeText words it, and the
        // coordinate system.
        EXPECT_EQ(w->statusBar()->currentMessage().toStdString(),
                  "written: " + sPath + ", " + FileSizeText(sPath) + ", in " + e.sCrs);
    }
    EXPECT_TRUE(Asked().empty()) << Asked().front() << ": " << p->prompt.Texts.front();
    ASSERT_EQ(p->files.Requests.size(), 4u);
    // The first dialog proposes the project's name, no_name for a project never saved.
    EXPECT_EQ(p->files.Requests[0].sProposedName, "no_name");
    // The filter text starts with the DXF entry, caption then extension, separated by bars.
    EXPECT_EQ(p->files.Requests[0].sFilter.rfind("Autodesk Drawing Exchange Format|dxf|", 0), 0u);
    const std::string sDxf = testing::ReadAll(folder / "survey.dxf");
    EXPECT_NE(sDxf.find("3DFACE"), std::string::npos);
    EXPECT_NE(sDxf.find("POLYLINE"), std::string::npos);
    // DXF lines end with CR LF here, so the end marker is searched with them.
    EXPECT_NE(sDxf.find("\r\nEOF\r\n"), std::string::npos);
    QImage png(QString::fromStdString((folder / "survey-image.png").string()));
    EXPECT_EQ(png.width(), dWidth);
    // A PNG export writes a world file beside it; either case of the extension is accepted.
    EXPECT_TRUE(fs::exists(folder / "survey-image.pgw") || fs::exists(folder / "survey-image.PGW"));
    std::ifstream ply(folder / "survey-mesh.ply", std::ios::binary);
    std::string sHeader;
    std::getline(ply, sHeader);
    EXPECT_EQ(sHeader, "ply");
    std::getline(ply, sHeader);
    // The PLY header's second line states binary little-endian.
    EXPECT_EQ(sHeader, "format binary_little_endian 1.0");

    // The asset library writes STL as text and as binary. The dialog names the two entries
    // apart and answers the index of the caption picked; that entry is the one written.
    const QStringList shown = TQtFileChooser::ToQtNameFilters(p->files.Requests[0].sFilter);
    // The dialog's captions are built from the filter text. Both STL entries cover *.stl and
    // differ only in their captions.
    const qsizetype dAsciiStl = shown.indexOf("Stereolithography (ASCII) (*.stl)");
    const qsizetype dBinaryStl = shown.indexOf("Stereolithography (binary) (*.stl)");
    ASSERT_GE(dAsciiStl, 0) << shown.join(", ").toStdString();
    ASSERT_GE(dBinaryStl, 0) << shown.join(", ").toStdString();
    for (const auto& [dIndex, szName] : {std::pair{dBinaryStl, "binary.stl"}, std::pair{dAsciiStl, "ascii.stl"}}) {
        // The dialog answers a 1-based filter, while the caption list counts from 0.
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
    // 84 header bytes plus 50 per facet: 100 facets make 84 + 5000 = 5084 bytes.
    EXPECT_EQ(sBinaryStl.size(), 84u + 50u * dFacets);
    // Binary STL holds none of the text format's keywords.
    EXPECT_EQ(sBinaryStl.find("facet normal"), std::string::npos);

    // A file that cannot be written is reported with the system's reason, not as missing data.
    p->prompt.Reset();
    // A path under a folder that does not exist makes the write fail.
    p->files.SaveAnswers.push_back(TSaveDialogResult{(folder / "no such folder" / "survey.dxf").string(), 1});
    w->ActionExportExecute();
    ASSERT_EQ(Asked(), std::vector<int>{TMainFormZorvik::kGeneralErrorId});
    EXPECT_NE(p->prompt.Texts.front().find("No such file or directory"), std::string::npos) << p->prompt.Texts.front();
    // The failed export creates no folder on the way.
    EXPECT_FALSE(fs::exists(folder / "no such folder"));
}

// ---- Zone edits after an acquisition ------------------------------------------------------------

TEST_F(MainWindow, EditingTheZoneAfterAnAcquisitionAsksWhetherToDropTheData)
{
    AcquireSrtmModel();
    ASSERT_TRUE(w->HasZoneSnapshot());
    // A poll right after the acquisition compares the zone with its snapshot and finds it the
    // same.
    w->TimerRefreshTimer();
    ASSERT_TRUE(Asked().empty()) << "the acquisition itself is no edit";

    // No: the old zone is drawn again, and the next poll finds nothing to ask.
    w->MapHost().AddZoneVertex(44.2700, -71.2960);
    p->prompt.Push({TAnswer::No});
    w->TimerRefreshTimer();
    EXPECT_EQ(Asked(), std::vector<int>{2502});
    // The added fifth vertex is gone; the page shows the snapshot's four.
    EXPECT_EQ(w->MapHost().GetZoneVertexCount(), 4);
    EXPECT_GT(Mesh().GetPointCount(), 0);
    // A second poll asks nothing, so putting the old zone back counted as no edit.
    w->TimerRefreshTimer();
    EXPECT_EQ(Asked(), std::vector<int>{2502});

    // Yes: model, contours and image go, the snapshot goes, the map page shows.
    w->ActionContourLinesExecute();
    // Contours, an image and the survey page are added first, so that the Yes below must drop each
    // and go back to the map page.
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
    // The new vertex stays, so the survey now has five.
    EXPECT_EQ(w->Document().GetMissionSel()->MissionPerimeter->GetCount(), 5);
    w->MapHost().AddZoneVertex(44.2690, -71.2950);
    w->TimerRefreshTimer();
    EXPECT_EQ(Asked().size(), 2u) << "without a snapshot an edit only refreshes the report";
    EXPECT_EQ(w->Document().GetMissionSel()->MissionPerimeter->GetCount(), 6);
}

// ---- Survey view without an image, cursor read-outs and the coordinate system -------------------

TEST_F(MainWindow, SurveyViewOpensForAModelWithoutAnImageAndReadsOutTheCursor)
{
    AcquireSrtmModel();
    w->ActionContourLinesExecute();
    // No image was acquired here; the view must open on the model alone.
    ASSERT_EQ(Image().GetFIBitmapPtr(), nullptr);
    w->ActionImageCADExecute();
    EXPECT_TRUE(Asked().empty()) << Asked().front();
    ASSERT_TRUE(w->SurveyPageActive());
    Pump(200);
    TImagePanelView* panel = w->FrameImageCAD->ImagePanelView;
    const QImage shot = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The zone in black over the hatch, the model's edges in their own colour.
    int zone = 0, hatch = 0, tin = 0;
    // The edge colour is read from TMeshBuilder, so the test follows it if that colour changes.
    const QRgb tinColour =
        QColor(TMeshBuilder::kEdgeColor.Red, TMeshBuilder::kEdgeColor.Green, TMeshBuilder::kEdgeColor.Blue).rgb();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb c = shot.pixel(x, y);
            zone += c == QColor(Qt::black).rgb();
            // Counts pixels of exactly the light green (200, 240, 200) expected for the hatch.
            hatch += c == QColor(200, 240, 200).rgb();
            tin += c == tinColour;
        }
    }
    // Pixel counts large enough that each layer was truly drawn, yet loose enough for any panel
    // size.
    EXPECT_GT(zone, 500);
    EXPECT_GT(hatch, 1000);
    EXPECT_GT(tin, 500);
    EXPECT_FALSE(w->FrameImageCAD->ScaleBar().Bar.isEmpty());
    // The survey's coordinate system in the view and in the report.
    EXPECT_EQ(w->FrameImageCAD->lbCrs->text(), "UTM 19N, WGS 84 (EPSG:32619)");
    EXPECT_TRUE(w->ReportText().contains("UTM 19N, WGS 84 (EPSG:32619)")) << w->ReportText().toStdString();

    // The mouse over the view: the status bar tells where, in degrees and UTM metres.
    const QPoint centre(panel->width() / 2, panel->height() / 2);
    // QTest places the cursor; the explicit event then hands the move to the panel, where the
    // read-out is handled.
    QTest::mouseMove(panel, centre);
    QMouseEvent move(QEvent::MouseMove, QPointF(centre), panel->mapToGlobal(QPointF(centre)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(panel, &move);
    const QString status = w->StatusPanel0->text();
    EXPECT_TRUE(status.startsWith("Lat 44.2")) << status.toStdString();
    EXPECT_TRUE(status.contains("Lon -71.")) << status.toStdString();
    EXPECT_TRUE(status.contains("UTM 19N  E ")) << status.toStdString();
    // The status bar repeats the view's own UTM easting label.
    EXPECT_TRUE(status.contains(w->FrameImageCAD->lbImagePixelX_UTM->text())) << status.toStdString();
    Pump(100);
    w->grab().save(QString::fromStdString(ScratchPath("survey-view-without-image.png")));
    // The mouse leaves the view: no position is read out any more, in the view or the status bar.
    QEvent leave(QEvent::Leave);
    // A Leave on the panel must clear the status bar and all four read-out labels.
    QApplication::sendEvent(panel, &leave);
    EXPECT_EQ(w->StatusPanel0->text(), "");
    for (const QLabel* label : {w->FrameImageCAD->lbImagePixelX_UTM, w->FrameImageCAD->lbImagePixelY_UTM,
                                w->FrameImageCAD->lbImagePixelX_WGS, w->FrameImageCAD->lbImagePixelY_WGS}) {
        EXPECT_EQ(label->text(), "") << label->objectName().toStdString();
    }
    w->FrameImageCADbtnGoBackClick();
}

TEST_F(MainWindow, StatusBarShowsThePositionUnderTheMouseOverTheMap)
{
    // The WebEngine view takes input through its focus proxy when it has one, so events go there
    // for the page to see them.
    QWidget* page = w->MissionWebBrowser->focusProxy() != nullptr ? w->MissionWebBrowser->focusProxy() : w->MissionWebBrowser;
    // Moves the mouse to a page point; answers what the page says lies there (lat, lon).
    const auto hover = [&](QPoint at) {
        w->StatusPanel0->clear();
        QMouseEvent move(QEvent::MouseMove, QPointF(at), page->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(page, &move);
        // The status is cleared before the move and then waited for, since the page answers the
        // move asynchronously.
        EXPECT_TRUE(WaitFor([&] { return w->StatusPanel0->text().startsWith("Lat "); }, 10000));
        // The point is taken relative to the browser view, because the script works in the map
        // container's coordinates.
        const QPoint onPage = w->MissionWebBrowser->mapFromGlobal(page->mapToGlobal(at));
        const QVariantList latLng =
            Eval(*w, QString("(function(){var p=map.leaflet().containerPointToLatLng([%1,%2]);return [p.lat,p.lng];})()")
                         .arg(onPage.x())
                         .arg(onPage.y())
                         .toStdString())
                .toList();
        EXPECT_EQ(latLng.size(), 2);
        // Returns (lon, lat) as x and y. A malformed answer gives the origin along with a failed
        // expectation.
        return latLng.size() == 2 ? TPoint2D{latLng[1].toDouble(), latLng[0].toDouble()} : TPoint2D{};
    };

    // No zone yet: the position reads in its own UTM zone (Cape Town: 34 south).
    w->MapHost().GotoLatLngZoom(-33.92, 18.42, 12);
    Pump(300);
    TPoint2D lonLat = hover(QPoint(320, 240));
    // A default transformation, which here gives the UTM zone of the point itself.
    TCoordinateTransformation own;
    // CursorReadout with the same transformation must give exactly the status text.
    EXPECT_EQ(w->StatusPanel0->text(), CursorReadout(own, own.FromLatLngToPoint(lonLat)));
    EXPECT_TRUE(w->StatusPanel0->text().contains("UTM 34S")) << w->StatusPanel0->text().toStdString();

    // With a zone: in the survey's plane.
    DrawZone(*w, kZone);
    w->MapHost().GotoLatLngZoom(44.270, -71.302, 15);
    w->TimerRefreshTimer();
    Pump(300);
    lonLat = hover(QPoint(300, 200));
    // A copy of the document's transformation, which the poll set to the survey's zone 19N.
    TCoordinateTransformation utm = *w->Document().CoordinateTransformationObj;
    EXPECT_EQ(w->StatusPanel0->text(), CursorReadout(utm, utm.FromLatLngToPoint(lonLat)));
    EXPECT_TRUE(w->StatusPanel0->text().contains("UTM 19N")) << w->StatusPanel0->text().toStdString();
    w->grab().save(QString::fromStdString(ScratchPath("map-with-cursor-readout.png")));

    // Leaving the map clears the read-out, also when the page still answers a last move after
    // it; a message shown since stays.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(page, &leave);
    EXPECT_EQ(w->StatusPanel0->text(), "");
    const QPoint last(310, 210);
    QMouseEvent move(QEvent::MouseMove, QPointF(last), page->mapToGlobal(QPointF(last)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(page, &move);
    QApplication::sendEvent(page, &leave);
    // Half a second for the page's late answer to arrive, then the check that it did not refill
    // the status.
    Pump(500);
    EXPECT_EQ(w->StatusPanel0->text(), "");
    hover(QPoint(300, 200));
    // A message shown by the page is not a read-out, so a later Leave keeps it.
    w->ShowPageMessage("Tiles failed");
    QApplication::sendEvent(page, &leave);
    EXPECT_EQ(w->StatusPanel0->text(), "Tiles failed");
}

// ---- Commands that cannot run, and changes worth a question -------------------------------------

TEST_F(MainWindow, CommandsThatCannotRunAreDisabledAndSayWhy)
{
    // The ribbon button bound to the action, or null when there is none.
    const auto button = [&](QAction* a) {
        for (QToolButton* b : w->findChildren<QToolButton*>())
            if (b->defaultAction() == a) return b;
        return static_cast<QToolButton*>(nullptr);
    };
    struct TState {
        QAction* action;
        bool bEnabled;
        const char* why;
    };
    // For each action, the enabled state must match on the action and on its button. An enabled
    // action's tooltip is its text; a disabled one's tooltip must contain the reason.
    const auto check = [&](std::initializer_list<TState> states, const char* stage) {
        for (const TState& st : states) {
            SCOPED_TRACE(stage + (" / " + st.action->text().toStdString()));
            EXPECT_EQ(st.action->isEnabled(), st.bEnabled);
            ASSERT_NE(button(st.action), nullptr);
            EXPECT_EQ(button(st.action)->isEnabled(), st.bEnabled);
            if (st.bEnabled) {
                EXPECT_EQ(st.action->toolTip(), st.action->text());
            } else {
                EXPECT_TRUE(st.action->toolTip().contains(st.why)) << st.action->toolTip().toStdString();
            }
        }
    };
    check({{w->ActionDownload3DModel, false, "zone"},
           {w->ActionDownloadImage, false, "zone"},
           {w->ActionContourLines, false, "3D model"},
           {w->ActionImageCAD, false, "3D model or an image"},
           {w->ActionExport, false, "3D model or an image"}},
          "new project");
    DrawZone(*w, kZone);
    w->TimerRefreshTimer();
    check({{w->ActionDownload3DModel, true, ""},
           {w->ActionDownloadImage, true, ""},
           {w->ActionContourLines, false, "3D model"},
           {w->ActionImageCAD, false, "3D model or an image"}},
          "zone drawn");
    // SRTM3, the quickest model to make.
    w->cxModelSource->setCurrentIndex(MST_SRTM3);
    w->ActionDownload3DModelExecute();
    check({{w->ActionContourLines, true, ""}, {w->ActionImageCAD, true, ""}, {w->ActionExport, true, ""}}, "model acquired");
    // The tooltip of a disabled command, as the user sees it.
    p->prompt.Push({TAnswer::Yes});
    // New disables the commands again. The disabled contour command's tooltip is shown and the
    // screen captured for a person to look at.
    w->ActionNewDocumentExecute();
    QToolButton* contours = button(w->ActionContourLines);
    QToolTip::showText(contours->mapToGlobal(QPoint(10, contours->height())), w->ActionContourLines->toolTip(), contours);
    Pump(300);
    // primaryScreen can be null without a display; the capture is then skipped.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(QString::fromStdString(ScratchPath("disabled-command-tooltip.png")));
    QToolTip::hideText();
}

TEST_F(MainWindow, OnlyUnsavedChangesAreWorthAQuestion)
{
    // A fresh project: "Exit" ends at once, and an open replaces it without a question.
    ASSERT_FALSE(w->Document().SomethingChanged());
    // Exit on an unchanged project asks nothing and only sets bExitRequested. The test clears that
    // flag and shows the window again.
    w->ActionExitExecute();
    EXPECT_TRUE(Asked().empty());
    EXPECT_TRUE(w->bExitRequested);
    w->bExitRequested = false;
    // Showing the window restarts the poll timer, hence the HoldTimer.
    w->show();
    HoldTimer(*w);

    // Every parameter the project keeps marks it changed when the user edits it.
    struct TEdit {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"contour step", [&] { w->ContourLineStep->setText("7"); }},
        {"highlight every", [&] { w->HighlightEvery->setText("3"); }},
        {"image size limit", [&] { w->ImageSizeLimit->setText("1500"); }},
        {"mosaic", [&] { w->ckMultiImageMosaic->toggle(); }},
        {"local coordinates", [&] { w->ckLocalCoordinates->toggle(); }},
        {"model source", [&] { w->cxModelSource->setCurrentIndex(1 - w->cxModelSource->currentIndex()); }},
        {"points density", [&] { w->cbModelAccuracy->setCurrentIndex((w->cbModelAccuracy->currentIndex() + 1) % 5); }},
        {"zone",
         [&] {
             // One vertex and a poll: a zone edit reaches the document only through the poll.
             DrawZone(*w, {kZone[0]});
             w->TimerRefreshTimer();
         }},
    };
    // Each edit starts from a cleared flag, so a flag set by an earlier edit cannot hide one that
    // sets none. The model-source edit flips between indexes 0 and 1; the density edit steps
    // through five indexes.
    for (const TEdit& e : edits) {
        w->Document().ResetChangedFlag();
        e.edit();
        EXPECT_TRUE(w->Document().SomethingChanged()) << e.name;
    }
    EXPECT_TRUE(Asked().empty());
    // With a change, "Exit" asks.
    p->prompt.Push({TAnswer::Cancel});
    // Cancel at the question keeps the program running.
    w->ActionExitExecute();
    EXPECT_EQ(Asked(), std::vector<int>{2011});
    EXPECT_FALSE(w->bExitRequested);
}

// ---- Keys, recent projects, dropped files and dialog folders -------------------------------------

TEST_F(MainWindow, FileCommandsHaveKeysRecentProjectsDropsAndRememberedFolders)
{
    const fs::path folder = ScratchPath("recent");
    const fs::path other = ScratchPath("recent-other");
    for (const fs::path& f : {folder, other}) {
        fs::remove_all(f);
        fs::create_directories(f);
    }
    // Shortcuts reach the window only while it is active and its ribbon holds the focus.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->Ribbon->setFocus();

    // The keys run the file commands; dialogs are cancelled here.
    struct TKey {
        int key;
        Qt::KeyboardModifiers mods;
        bool bSaveDialog;
    } keys[] = {{Qt::Key_S, Qt::ControlModifier, true},
                {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, true},
                {Qt::Key_O, Qt::ControlModifier, false}};
    // Ctrl+S on a never-saved project and Ctrl+Shift+S both open a save dialog, Ctrl+O an open
    // dialog. No answer is queued, so each is cancelled.
    for (const TKey& k : keys) {
        const std::size_t before = p->files.Requests.size();
        QTest::keyClick(w->Ribbon, static_cast<Qt::Key>(k.key), k.mods);
        ASSERT_EQ(p->files.Requests.size(), before + 1) << k.key;
        EXPECT_EQ(p->files.Requests.back().bSave, k.bSaveDialog);
    }
    w->ContourLineStep->setText("6");
    // With an unsaved edit, Ctrl+N asks 2007; No keeps the project.
    p->prompt.Push({TAnswer::No});
    QTest::keyClick(w->Ribbon, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Asked(), std::vector<int>{2007});
    const std::size_t dPages = p->pages.Opened.size();
    QTest::keyClick(w->Ribbon, Qt::Key_F1);
    ASSERT_EQ(p->pages.Opened.size(), dPages + 1);
    EXPECT_EQ(p->pages.Opened.back(), "https://varnolt.example/support");
    p->pages.Opened.pop_back(); // the other tests count the pages they open

    // Saved projects lead the recent list, the latest first; each dialog reopens in its folder.
    DrawZone(*w, kZone);
    w->TimerRefreshTimer();
    // Two saves in a row; the latest leads the recent list.
    for (const char* name : {"a.cvf", "b.cvf"}) {
        p->files.SaveAnswers.push_back(TSaveDialogResult{(folder / name).string(), 1});
        w->ActionSaveAsExecute();
    }
    const std::vector<std::string> recent = w->RecentProjects();
    ASSERT_GE(recent.size(), 2u);
    EXPECT_EQ(recent[0], (folder / "b.cvf").string());
    EXPECT_EQ(recent[1], (folder / "a.cvf").string());
    const QList<QAction*> entries = w->MenuRecentProjects->actions();
    ASSERT_EQ(static_cast<std::size_t>(entries.size()), recent.size());
    // A menu entry ends with the full path and may start with a number.
    EXPECT_TRUE(entries[0]->text().endsWith(QString::fromStdString(recent[0])));
    w->ActionOpenExecute(); // cancelled
    // Open starts in the folder of the last save.
    EXPECT_EQ(p->files.Requests.back().sStartFolder, folder.string());
    p->files.SaveAnswers.push_back(TSaveDialogResult{(other / "export").string(), 1});
    // The export dialog runs even with nothing to export. Its answer's folder is kept for the next
    // export, while Save as keeps the project folder.
    w->ActionExportExecute(); // nothing to export: the dialog ran all the same
    w->ActionExportExecute();
    EXPECT_EQ(p->files.Requests.back().sStartFolder, other.string()) << "the export dialog keeps its own folder";
    w->ActionSaveAsExecute();
    EXPECT_EQ(p->files.Requests.back().sStartFolder, folder.string());

    // A recent entry opens as "Open" does; one that does not load leaves the list.
    p->prompt.Reset();
    // Index 1 is a.cvf, behind b.cvf; opening it moves it to the front.
    w->OpenRecentProjectExecute(1);
    EXPECT_TRUE(Asked().empty()) << Asked().front();
    EXPECT_EQ(w->windowTitle().toStdString(), "Varnolt (" + (folder / "a.cvf").string() + ")");
    EXPECT_EQ(w->RecentProjects()[0], (folder / "a.cvf").string());
    // b.cvf is now second. Once deleted from disk, its open fails with 2509 and it leaves the
    // list.
    fs::remove(folder / "b.cvf");
    w->OpenRecentProjectExecute(1);
    EXPECT_EQ(Asked(), std::vector<int>{2509});
    EXPECT_EQ(w->RecentProjects()[0], (folder / "a.cvf").string());
    for (const std::string& name : w->RecentProjects()) EXPECT_NE(name, (folder / "b.cvf").string());

    // A project dropped on the window opens with the question "Open" asks; other files are
    // not taken.
    const auto drop = [&](const fs::path& file) {
        // Sends a drag-enter and, only if the window accepts it, the drop. Answers whether the
        // window took the file.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
        QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &enter);
        // A file that is not a project is refused at the enter, so it never reaches the drop.
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &dropped);
        return true;
    };
    std::ofstream(folder / "notes.txt") << "not a project";
    EXPECT_FALSE(drop(folder / "notes.txt"));
    p->prompt.Reset();
    // A clean project first, so that the next edit is the only change the drop asks about.
    if (w->Document().SomethingChanged()) p->prompt.Push({TAnswer::Yes});
    w->ActionNewDocumentExecute();
    p->prompt.Reset();
    w->ContourLineStep->setText("8");
    // No to 2007 keeps the edited new project in place.
    p->prompt.Push({TAnswer::No});
    EXPECT_TRUE(drop(folder / "a.cvf"));
    EXPECT_EQ(Asked(), (std::vector<int>{2007}));
    EXPECT_EQ(w->windowTitle(), "Varnolt (no_name.cvf)");
    p->prompt.Push({TAnswer::Yes});
    EXPECT_TRUE(drop(folder / "a.cvf"));
    EXPECT_EQ(Asked(), (std::vector<int>{2007, 2007}));
    EXPECT_EQ(w->windowTitle().toStdString(), "Varnolt (" + (folder / "a.cvf").string() + ")");
    EXPECT_EQ(w->MapHost().GetZoneVertexCount(), 4);
}

// ---- Address line -------------------------------------------------------------------------------

TEST_F(MainWindow, AddressLineGoesToACoordinateOrLooksUpAPlace)
{
    ASSERT_TRUE(w->AddressLine->isVisible());
    // Spaces around and a comma between read as latitude then longitude, placed without a search.
    w->AddressLine->setText("  45.5, 9.2 ");
    w->AddressLine->setFocus();
    QTest::keyClick(w->AddressLine, Qt::Key_Return);
    ASSERT_EQ(w->MapHost().GetMarkerCount(), 1);
    EXPECT_NEAR(w->MapHost().GetMarkerVertex(0).fY, 45.5, 1e-9);
    EXPECT_NEAR(w->MapHost().GetMarkerVertex(0).fX, 9.2, 1e-9);
    EXPECT_NEAR(Eval(*w, "map.getCenter().lat()").toDouble(), 45.5, 1e-9);
    EXPECT_NEAR(Eval(*w, "map.getCenter().lng()").toDouble(), 9.2, 1e-9);

    const int dSearches = RequestCount("/search");
    const int dKeyed = RequestCount("/maps/api/geocode");
    w->AddressLine->setText("Gorham");
    w->AddressLine->setFocus();
    QTest::keyClick(w->AddressLine, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return w->MapHost().GetMarkerCount() == 2; }, 10000));
    EXPECT_EQ(RequestCount("/search"), dSearches + 1);
    // The latitude the local service answers for Gorham.
    EXPECT_NEAR(Eval(*w, "map.getCenter().lat()").toDouble(), 44.387566, 1e-6);
    EXPECT_EQ(w->MapHost().GoogleGeocoderAPICount() > 0, true);

    // Two searches at once: the open geocoder is asked once a second at most.
    QElapsedTimer clock;
    clock.start();
    // Two searches in quick succession. The second waits for the open geocoder's interval, so both
    // together take at least that long.
    for (const char* sPlace : {"Pinkham Notch", "Crawford Notch"}) {
        w->AddressLine->setText(sPlace);
        w->AddressLine->setFocus();
        QTest::keyClick(w->AddressLine, Qt::Key_Return);
    }
    ASSERT_TRUE(WaitFor([&] { return w->MapHost().GetMarkerCount() == 4; }, 10000));
    EXPECT_GE(clock.elapsed(), TQtMapSchemeHandler::kOpenGeocoderIntervalMs);
    EXPECT_EQ(RequestCount("/search"), dSearches + 3);
    EXPECT_NEAR(Eval(*w, "map.getCenter().lat()").toDouble(), 44.218400, 1e-6) << "the later search wins";
    EXPECT_EQ(RequestCount("/maps/api/geocode"), dKeyed) << "the keyed geocoder is not asked";

    // Another key, or Enter while the survey page shows, does nothing.
    w->AddressLine->setText("Mount Washington");
    w->AddressLine->setFocus();
    // A key other than Enter types a letter and searches nothing.
    QTest::keyClick(w->AddressLine, Qt::Key_A);
    // While the survey page is current, Enter in the address line starts no search.
    w->PageControl->setCurrentWidget(w->TSImageCAD);
    QTest::keyClick(w->AddressLine, Qt::Key_Return);
    Pump(300);
    w->FrameImageCAD->btnGoBack->click();
    EXPECT_TRUE(w->MapPageActive());
    EXPECT_TRUE(Asked().empty());
    EXPECT_EQ(RequestCount("/search"), dSearches + 3);
    EXPECT_EQ(w->MapHost().GetMarkerCount(), 4);
}

TEST_F(MainWindow, AddressLineTakesCoordinatesAsTypedAndNeverAnOutOfRangeOne)
{
    ASSERT_TRUE(w->AddressLine->isVisible());
    const int dSearches = RequestCount("/search");
    const auto enter = [&](const char* sUtf8) {
        w->AddressLine->setText(QString::fromUtf8(sUtf8));
        w->AddressLine->setFocus();
        QTest::keyClick(w->AddressLine, Qt::Key_Return);
    };
    struct Row {
        const char* sText;
        double fLat, fLon;
    };
    // Comma, space, hemisphere letters and degrees-minutes-seconds all read as one position.
    // 44°16'12" is 44 + 16/60 + 12/3600 = 44.27, and 71°18'W is -71.30.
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
    EXPECT_EQ(RequestCount("/search"), dSearches) << "a coordinate is not looked up";

    // Out of range: not a position, so the geocoder is asked, finds nothing and says so.
    enter("91, 200");
    // Latitude 91 and longitude 200 are out of range, so the text goes to the search. The search
    // finds nothing, the status tooltip names the text, and the map stays at the last position.
    ASSERT_TRUE(WaitFor([&] { return w->StatusPanel0->toolTip().contains("91, 200"); }, 10000));
    EXPECT_EQ(RequestCount("/search"), dSearches + 1);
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
    // Save on a never-saved project runs Save as. The answer has no extension, so .cvf is added.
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
    w->MapHost().AddZoneVertex(44.2700, -71.2960); // no snapshot question: answered below
    // No to the zone-edit question puts the snapshot zone back.
    p->prompt.Push({TAnswer::No});
    w->TimerRefreshTimer();
    w->ActionSaveExecute();
    EXPECT_EQ(p->files.Requests.size(), 1u);

    // Open with unsaved changes answered No changes nothing.
    w->Document().HasChanged();
    // HasChanged marks the project changed by hand, so Open asks 2007 first.
    p->prompt.Reset();
    p->prompt.Push({TAnswer::No});
    w->ActionOpenExecute();
    EXPECT_EQ(Asked(), std::vector<int>{2007});
    EXPECT_EQ(p->files.Requests.size(), 1u) << "no open dialog";
    EXPECT_EQ(Mesh().GetPointCount(), dPoints);
    EXPECT_TRUE(w->HasZoneSnapshot());

    // Open after a new project: the survey comes back with its zone as the snapshot, so an
    // edit asks before the opened model is dropped; the opened zone starts the edit history.
    p->prompt.Reset();
    p->prompt.Push({TAnswer::Yes});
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
    EXPECT_EQ(Asked(), std::vector<int>{2007}) << "an untouched new project is replaced without a question";
    EXPECT_EQ(Mesh().GetPointCount(), dPoints);
    EXPECT_EQ(Contours().GetPolylineCount(), dLines);
    EXPECT_EQ(w->MapHost().GetZoneVertexCount(), 4);
    EXPECT_TRUE(w->HasZoneSnapshot());
    EXPECT_EQ(w->windowTitle().toStdString(), "Varnolt (" + saved.string() + ")");
    w->TimerRefreshTimer();
    EXPECT_FALSE(w->Document().SomethingChanged()) << "the opened project is as saved";
    EXPECT_EQ(Asked(), (std::vector<int>{2007})) << "opening is no edit";
    w->ActionUndoZone->trigger();
    EXPECT_EQ(w->MapHost().GetZoneVertexCount(), 4) << "nothing to undo right after opening";
    w->MapHost().AddZoneVertex(44.2700, -71.2960);
    w->TimerRefreshTimer();
    EXPECT_EQ(Asked(), (std::vector<int>{2007, 2502}));
    EXPECT_EQ(w->MapHost().GetZoneVertexCount(), 4) << "No puts the opened zone back";
    EXPECT_EQ(Mesh().GetPointCount(), dPoints);

    // A file that is not a project: 2509; it does not become the document's file, so a plain
    // "Save Project" asks where to write and the refused file stays as it was.
    const fs::path bogus = folder / "not-a-project.cvf";
    // Five bytes of text, which is no project.
    std::ofstream(bogus) << "hello";
    p->prompt.Reset();
    // Open asks about unsaved changes only when there are any.
    if (w->Document().SomethingChanged()) p->prompt.Push({TAnswer::Yes});
    p->files.OpenAnswers.push_back(bogus.string());
    w->ActionOpenExecute();
    ASSERT_FALSE(Asked().empty());
    EXPECT_EQ(Asked().back(), 2509);
    EXPECT_EQ(w->windowTitle(), "Varnolt (no_name.cvf)");
    EXPECT_EQ(w->Document().GetMissionCount(), 1);
    const std::size_t dDialogs = p->files.Requests.size();
    // After the refused open, the document has no file, so Save shows its dialog. With no answer
    // queued the dialog is cancelled, and the 5-byte file stays as it was.
    w->ActionSaveExecute(); // the dialog is cancelled: no answer queued
    EXPECT_EQ(p->files.Requests.size(), dDialogs + 1);
    EXPECT_TRUE(p->files.Requests.back().bSave);
    EXPECT_EQ(fs::file_size(bogus), 5u);

    // A save that fails is reported, keeps the old file, and does not let "Exit" end the program.
    w->ContourLineStep->setText("9"); // an unsaved change (the refused file left nothing to lose)
    p->prompt.Reset();
    const fs::path unwritable = folder / "no-such-folder" / "survey.cvf";
    p->files.SaveAnswers.push_back(TSaveDialogResult{unwritable.string(), 1});
    w->ActionSaveAsExecute();
    EXPECT_EQ(Asked(), std::vector<int>{TMainFormZorvik::kGeneralErrorId});
    EXPECT_FALSE(fs::exists(unwritable));
    // Yes at Exit tries to save. The save fails again with the general error, so the program stays
    // open and visible.
    p->prompt.Push({TAnswer::Yes});
    w->ActionExitExecute();
    EXPECT_EQ(Asked(), (std::vector<int>{TMainFormZorvik::kGeneralErrorId, 2011, TMainFormZorvik::kGeneralErrorId}));
    EXPECT_FALSE(w->bExitRequested);
    EXPECT_TRUE(w->isVisible());
    // A save that succeeds, so the project has a file again for the close checks below.
    p->files.SaveAnswers.push_back(TSaveDialogResult{bogus.string(), 1});
    w->ActionSaveAsExecute();

    // Closing the window by its frame (or the window manager's close key) asks as "Exit" does;
    // Cancel keeps the program and the work.
    w->ContourLineStep->setText("10"); // an unsaved change
    p->prompt.Reset();
    p->prompt.Push({TAnswer::Cancel});
    // close() answers false when the close event is ignored, as Cancel does.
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
    // The file's time stamp before the No; after it, the same stamp shows nothing was written on
    // the way out.
    const auto tBogus = fs::last_write_time(bogus);
    w->ActionExitExecute();
    EXPECT_EQ(Asked(), (std::vector<int>{2011, 2011}));
    EXPECT_TRUE(w->bExitRequested);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(fs::last_write_time(bogus), tBogus);
    // Cleared so that the next test's SetUp does not find an exit request.
    w->bExitRequested = false;
}

// The poll fired by its own timer as often as the event loop runs: during an open it fires
// inside every page call that draws the opened zone, between its vertices.
TEST_F(MainWindow, AnOpenedProjectKeepsItsWholeZoneWhileThePollRunsDuringTheLoad)
{
    const fs::path folder = ScratchPath("open-while-polling");
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path file = folder / "zone.cvf";
    DrawZone(*w, kZone);
    w->TimerRefreshTimer();
    p->files.SaveAnswers.push_back(TSaveDialogResult{file.string(), 1});
    w->ActionSaveAsExecute();
    ASSERT_TRUE(fs::exists(file));
    for (const bool bOverNew : {true, false}) {
        SCOPED_TRACE(bOverNew ? "opened over a new project" : "opened over itself");
        if (bOverNew) w->ActionNewDocumentExecute();
        p->prompt.Reset();
        // An interval of 0 fires the poll on every pass of the event loop. That includes the loops
        // inside the page calls that draw the opened zone, between its vertices.
        w->TimerRefresh->start(0);
        p->files.OpenAnswers.push_back(file.string());
        w->ActionOpenExecute();
        Pump(300); // and the poll after the load
        HoldTimer(*w);
        // The interval goes back to one second for later tests.
        w->TimerRefresh->setInterval(1000);
        EXPECT_TRUE(Asked().empty()) << Asked().front();
        const TMissionPerimeter& zone = *w->Document().GetMissionSel()->MissionPerimeter;
        ASSERT_EQ(zone.GetCount(), 4);
        EXPECT_EQ(w->MapHost().GetZoneVertexCount(), 4);
        // Its sides as drawn: 0.004 degree of latitude and 0.006 degree of longitude there.
        const auto side = [&zone](int a, int b) {
            return std::hypot(zone.GetPointAt(b).fX - zone.GetPointAt(a).fX, zone.GetPointAt(b).fY - zone.GetPointAt(a).fY);
        };
        // 0.004 degree of latitude is about 444.6 m. 0.006 degree of longitude at 44.27° is about
        // 478 m: 111.3 km x 0.006 x cos 44.27°.
        EXPECT_NEAR(side(0, 1), 444.6, 1.0);
        EXPECT_NEAR(side(1, 2), 478.2, 1.0);
        EXPECT_TRUE(w->ActionDownload3DModel->isEnabled());
        EXPECT_FALSE(w->Document().SomethingChanged()) << "the drawing of the opened zone is no edit";
    }
}

TEST_F(MainWindow, AsksBeforeReplacingAReadOnlyOrOpeningADamagedProjectAndExplainsUnusableContourSteps)
{
    const fs::path folder = ScratchPath("careful-projects");
    fs::remove_all(folder);
    fs::create_directories(folder);
    AcquireSrtmModel();

    // Contour parameters that cannot make sensible contours are explained before any work.
    const struct {
        const char* szStep;
        const char* szEvery;
        const char* szSaid;
    } refused[] = {{"0.0001", "5", "contour levels over the height range"},
                   {"abc", "5", "greater than zero"},
                   {"-5", "5", "greater than zero"},
                   {"5", "0", "at least 1"}};
    for (const auto& r : refused) {
        p->prompt.Reset();
        w->ContourLineStep->setText(r.szStep);
        w->HighlightEvery->setText(r.szEvery);
        w->ActionContourLinesExecute();
        ASSERT_EQ(Asked(), std::vector<int>{TMainFormZorvik::kGeneralErrorId}) << r.szStep;
        EXPECT_NE(p->prompt.Texts[0].find(r.szSaid), std::string::npos) << p->prompt.Texts[0];
        EXPECT_EQ(Contours().GetPolylineCount(), 0) << r.szStep;
    }
    p->prompt.Reset();
    w->ContourLineStep->setText("5");
    w->HighlightEvery->setText("5");
    w->ActionContourLinesExecute();
    EXPECT_TRUE(Asked().empty());
    const std::int32_t dLines = Contours().GetPolylineCount();
    ASSERT_GT(dLines, 0);

    // A read-only project is replaced only when the user says so; its mode stays.
    const fs::path file = folder / "kept.cvf";
    p->files.SaveAnswers.push_back(TSaveDialogResult{file.string(), 1});
    w->ActionSaveAsExecute();
    ASSERT_TRUE(fs::exists(file));
    // Read-only for owner, group and others. The save must ask 2520 before replacing the file, and
    // the mode must survive the replacement.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = testing::ReadAll(file);
    w->Document().GetMissionSel()->SetName("changed");
    w->Document().HasChanged();
    p->prompt.Reset();
    p->prompt.Push({TAnswer::No});
    w->ActionSaveExecute();
    EXPECT_EQ(Asked(), std::vector<int>{2520});
    EXPECT_NE(p->prompt.Texts[0].find(file.string()), std::string::npos) << p->prompt.Texts[0];
    EXPECT_EQ(testing::ReadAll(file), before) << "No writes nothing";
    EXPECT_TRUE(w->Document().SomethingChanged());
    p->prompt.Push({TAnswer::Yes});
    w->ActionSaveExecute();
    EXPECT_EQ(Asked(), (std::vector<int>{2520, 2520}));
    EXPECT_NE(testing::ReadAll(file), before);
    EXPECT_FALSE(w->Document().SomethingChanged());
    // The replaced file is still read-only.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // One bit flipped in the survey's name ("changed" becomes "bhanged"): the user is told and
    // decides.
    std::string bytes = testing::ReadAll(file);
    // The name is stored as UTF-16LE, each letter followed by a zero byte, so seven bytes find
    // "chan". Changing 'c' to 'b' flips one bit.
    const std::size_t name = bytes.find(std::string("c\0h\0a\0n", 7));
    ASSERT_NE(name, std::string::npos);
    bytes[name] = 'b';
    const fs::path damaged = folder / "damaged.cvf";
    std::ofstream(damaged, std::ios::binary) << bytes;
    // No keeps the new project; Yes opens the file as it is, damaged name and all.
    for (const TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
        p->prompt.Reset();
        p->prompt.Push({answer});
        p->files.OpenAnswers.push_back(damaged.string());
        w->ActionOpenExecute();
        ASSERT_FALSE(Asked().empty());
        EXPECT_EQ(Asked(), std::vector<int>{2521}) << "no other message after the answer";
        EXPECT_NE(p->prompt.Texts[0].find("damaged"), std::string::npos) << p->prompt.Texts[0];
        if (answer == TAnswer::No) {
            EXPECT_EQ(w->Document().GetMissionCount(), 1);
            EXPECT_EQ(Mesh().GetPointCount(), 0);
            EXPECT_EQ(w->windowTitle(), "Varnolt (no_name.cvf)");
        } else {
            EXPECT_EQ(w->Document().GetMissionSel()->GetName(), "bhanged") << "read as it is";
            EXPECT_GT(Mesh().GetPointCount(), 0);
            EXPECT_EQ(w->windowTitle().toStdString(), "Varnolt (" + damaged.string() + ")");
        }
    }

    // Stored contour parameters that cannot draw contours are named when the project opens.
    w->Document().GetModelParametersPtr()->fContourLineStep = 0.0001;
    // A step too small for the height range is stored in a project, saved and opened: 2525 names
    // it, and the stored lines stay.
    const fs::path oddStep = folder / "odd-step.cvf";
    p->prompt.Reset();
    p->files.SaveAnswers.push_back(TSaveDialogResult{oddStep.string(), 1});
    w->ActionSaveAsExecute();
    p->files.OpenAnswers.push_back(oddStep.string());
    w->ActionOpenExecute();
    ASSERT_EQ(Asked(), std::vector<int>{2525});
    EXPECT_NE(p->prompt.Texts[0].find("contour levels"), std::string::npos) << p->prompt.Texts[0];
    EXPECT_EQ(Contours().GetPolylineCount(), dLines) << "the stored contour lines are kept";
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
    // The defaults keep metric, language 0, the session's key and zone 19, so each choice changes
    // only what it names.
    struct TChoice {
        int dSystem = 0;
        int dLanguage = 0;
        QString sKey = kUserKey;
        QString sZone = "19";
    };
    // Installs a handler that sets the four fields and accepts, runs the options, then stops the
    // poll timer that the dialog can restart.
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
    // The second page's address has a double quote, which the opener receives percent-encoded as
    // %22.
    EXPECT_EQ(p->pages.Opened, (std::vector<std::string>{"https://keys.example/get", "https://keys.example/how%22to"}));
    EXPECT_TRUE(Asked().empty()) << "Cancel changes nothing";

    // Imperial: stored as "I", the panel in feet at once.
    choose({1});
    EXPECT_EQ(stored("System"), "I");
    EXPECT_EQ(w->ContourLineStep_UM->text(), "ft");
    // 10 m is 32.808 ft and 100 m is 328.084 ft, at 0.3048 m a foot.
    EXPECT_EQ(w->ContourLineStep->text(), "32.808");
    EXPECT_EQ(w->HighlightCLStep->text(), "328.084");
    EXPECT_TRUE(Asked().empty()) << "same key: no 2508";
    choose({0});
    EXPECT_EQ(stored("System"), "M");
    EXPECT_EQ(w->ContourLineStep->text(), "10.000");

    // The built-in key typed in: nothing stored, the field emptied (which differs from the old
    // key, hence 2508). A new key: stored, and 2508.
    QString sFieldAfter = "x";
    // Typing the built-in key stores nothing and empties the field. The connection records the
    // field's text as it changes after Ok.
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
    // The zone's conversion fails after the language and the key were applied. The units were not
    // applied, so System stays M and the zone stays 19.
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
    // Index 5 is not available. The load is tried and recorded last, but the language in use and
    // the stored index stay 2, and the view returns to the map page.
    choose({0, 5});
    EXPECT_EQ(w->GetLangInUse(), 2);
    EXPECT_EQ(stored("LangIndex"), "2");
    EXPECT_TRUE(w->MapPageActive());
    EXPECT_EQ(p->languageLoads.back(), 5);
    choose({0, 0});
    EXPECT_EQ(stored("LangIndex"), "0");
}

// The options list the service serving each purpose and whether it needs the key, which is
// enabled only while a keyed service is chosen; they hold the image margin and the tile cache's
// cap, show what the cache holds and empty it; and all of it fits the dialog's fixed size.
TEST_F(MainWindow, OptionsShowTheServicesInUseTheKeyOnlyWhenItMattersAndTheTileCache)
{
    // The server part of the local service's address, as each service row names it.
    const std::string sServer = ServerOfAddress(gSession->service.BaseUrl());
    const TTileCache cache(TTileCache::FolderIn(ScratchPath("work/")));
    std::string sError;
    ASSERT_TRUE(cache.Prepare(sError)) << sError;
    // An address used only as a cache key; nothing is fetched from it.
    const std::string sTile = "https://tiles.example/1/2/3.png";
    {
        std::ofstream part(cache.PartPath(sTile), std::ios::binary);
        // 1.5 MiB written to the partial file and then committed into the cache.
        part << std::string(3 * 1024 * 1024 / 2, 'x');
    }
    ASSERT_NE(cache.Commit(sTile), "");
    const std::int64_t dCached = cache.SizeBytes();
    ASSERT_GE(dCached, 3 * 1024 * 1024 / 2);

    p->options = [&](TFormZorvikOptions& dlg) {
        dlg.show();
        // The dialog has a fixed size of 900 x 600. Its layout's minimum must fit inside, and so
        // must every visible child.
        EXPECT_EQ(dlg.size(), QSize(900, 600));
        const QSize need = dlg.layout()->totalMinimumSize();
        EXPECT_LE(need.width(), 900);
        EXPECT_LE(need.height(), 600);
        for (const QWidget* child : dlg.findChildren<QWidget*>()) {
            if (!child->isVisible()) continue;
            const QRect r(child->mapTo(&dlg, QPoint(0, 0)), child->size());
            EXPECT_TRUE(dlg.rect().contains(r)) << child->metaObject()->className() << " " << child->objectName().toStdString();
        }
        SaveShot(dlg, "options-dialog.png");
        const auto used = [&](int row) { return dlg.lbServiceUsed[row]->text().toStdString(); };
        const auto key = [&](int row) { return dlg.lbServiceKey[row]->text().toStdString(); };
        struct TRow {
            int dRow;
            const char* szUsed;
        };
        for (const TRow& r :
             {TRow{TFormZorvikOptions::kServiceTiles, "Map tiles: "}, TRow{TFormZorvikOptions::kServiceImage, "Map tiles: "},
              TRow{TFormZorvikOptions::kServiceGeocoder, "Open search: "},
              TRow{TFormZorvikOptions::kServiceElevation, "Open API: "}, TRow{TFormZorvikOptions::kServiceDem, ""}}) {
            SCOPED_TRACE(r.dRow);
            // Every row names the local server; the elevation row also names the dataset in use.
            EXPECT_EQ(used(r.dRow),
                      r.szUsed + sServer + (r.dRow == TFormZorvikOptions::kServiceElevation ? ", dataset srtm90m" : ""));
            EXPECT_EQ(key(r.dRow), "no key");
        }
        dlg.ckPositionLookup->setChecked(false);
        EXPECT_EQ(used(TFormZorvikOptions::kServicePosition), "off");
        EXPECT_FALSE(dlg.GoogleKey->isEnabled()) << "no chosen service needs the key";
        // Each keyed choice makes the key matter, and its row says so.
        struct TChoice {
            QCheckBox* box;
            int dRow;
            const char* szUsed;
        };
        for (const TChoice& c : {TChoice{dlg.ckStaticMapImages, TFormZorvikOptions::kServiceImage, "Static map: "},
                                 TChoice{dlg.ckKeyedGeocoder, TFormZorvikOptions::kServiceGeocoder, "Keyed geocoder: "},
                                 TChoice{dlg.ckKeyedElevation, TFormZorvikOptions::kServiceElevation, "Keyed service: "}}) {
            SCOPED_TRACE(c.szUsed);
            c.box->setChecked(true);
            EXPECT_EQ(used(c.dRow), c.szUsed + sServer);
            EXPECT_EQ(key(c.dRow), "your key");
            EXPECT_TRUE(dlg.GoogleKey->isEnabled());
            c.box->setChecked(false);
            EXPECT_EQ(key(c.dRow), "no key");
            EXPECT_FALSE(dlg.GoogleKey->isEnabled());
        }
        dlg.ckPositionLookup->setChecked(true);
        EXPECT_EQ(used(TFormZorvikOptions::kServicePosition), "IP lookup: " + sServer);
        dlg.ckPositionLookup->setChecked(false);

        // The cache: its size, then emptied by the button.
        EXPECT_EQ(dlg.spImageMargin->value(), 5.0);
        EXPECT_EQ(dlg.spTileCacheCap->value(), 200.0);
        // The size in MiB with one decimal: 1,572,864 bytes shows as 1.5 MB.
        EXPECT_EQ(dlg.lbCacheSize->text(),
                  QString("The cache holds %1 MB").arg(static_cast<double>(dCached) / 1048576.0, 0, 'f', 1));
        EXPECT_TRUE(dlg.btnClearCache->isEnabled());
        dlg.btnClearCache->click();
        EXPECT_EQ(dlg.lbCacheSize->text(), "The cache holds 0.0 MB");
        EXPECT_FALSE(dlg.btnClearCache->isEnabled());
        dlg.spImageMargin->setValue(12.5);
        dlg.spTileCacheCap->setValue(50);
        dlg.hide();
        return true;
    };
    w->ActionOptionsExecute();
    HoldTimer(*w);
    // The clear from inside the dialog emptied the cache on disk.
    EXPECT_EQ(cache.SizeBytes(), 0);
    EXPECT_EQ(cache.Find(sTile), "");
    EXPECT_TRUE(Asked().empty()) << Asked().front();
    const TImageSettings image = ReadImageSettings(w->Settings());
    EXPECT_EQ(image.fMarginPercent, 12.5);
    EXPECT_EQ(image.dCacheCapMB, 50);
    // Default image settings are written back for later tests.
    WriteImageSettings(w->Settings(), TImageSettings{});
}

// A translation that marks every text of the program's two windows, to see which texts follow a
// language switch and under which context they are looked up.
class TMarkingTranslator final : public QTranslator {
public:
    // Wraps every source text of the two window contexts in angle brackets and leaves the rest
    // untranslated. A text that stays bare was either not retranslated or is looked up under
    // another context.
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

// ---- Output coordinate system ----------------------------------------------------------------------

// What an outside program prints about a file (empty when it could not run).
std::string OutputOf(const QString& sProgram, const QStringList& args)
{
    // Waits up to a minute. A program that cannot start or does not finish gives empty output.
    QProcess run;
    run.start(sProgram, args);
    if (!run.waitForFinished(60000)) return "";
    return run.readAllStandardOutput().toStdString();
}

// The height of the first point of a point CSV ("1,x,y,z").
double FirstHeight(const fs::path& csv)
{
    // Takes the first line up to its CR and parses what follows the last comma: for
    // "1,300000.0,4900000.0,512.3" that is 512.3.
    const std::string sText = testing::ReadAll(csv);
    const std::string sLine = sText.substr(0, sText.find('\r'));
    return std::stod(sLine.substr(sLine.rfind(',') + 1));
}

TEST_F(MainWindow, OutputCoordinateSystemIsPickedFromTheSearchKeptAndWrittenIntoTheExports)
{
    const fs::path folder = ScratchPath("export-crs");
    fs::remove_all(folder);
    fs::create_directories(folder);
    AcquireSrtmModel();
    ASSERT_GT(Mesh().GetTriangleCount(), 0);
    TMeshExport exporter(*w->Document().CoordinateTransformationObj);
    // GetExportFormat fills the exporter's list, which FindExportFormat searches for each format's
    // filter index.
    exporter.GetExportFormat();
    const std::int32_t dCsv = FindExportFormat(exporter, "csv").dFilterIndex;
    const std::int32_t dGpkg = FindExportFormat(exporter, "gpkg").dFilterIndex;
    ASSERT_GT(dCsv, 0);
    ASSERT_GT(dGpkg, 0);
    // The survey's own UTM zone first: the status bar names it.
    ASSERT_TRUE(WriteOutputCrs(w->Settings(), TOutputCrs{}));
    p->files.SaveAnswers.push_back(TSaveDialogResult{(folder / "auto.csv").string(), dCsv});
    w->ActionExportExecute();
    ASSERT_TRUE(fs::exists(folder / "auto.csv"));
    EXPECT_TRUE(w->statusBar()->currentMessage().endsWith(", in EPSG:32619 WGS 84 / UTM zone 19N"))
        << w->statusBar()->currentMessage().toStdString();

    // Only a projected system the search finds can be chosen: a geographic code, an unknown
    // one or nothing selected leave Ok disabled.
    struct TSearch {
        const char* szTyped;
        bool bListsNewHampshireFeet;
    };
    // A geographic code and an unknown number list nothing. The name search ignores case ("FTUS"
    // finds "ftUS"), and the bare number finds the same system.
    const TSearch searches[] = {{"EPSG:4326", false}, {"9999999", false}, {"new hampshire (FTUS)", true}, {"3437", true}};
    const QString sWanted = "EPSG:3437 NAD83 / New Hampshire (ftUS)";
    p->options = [&](TFormZorvikOptions& dlg) {
        TOutputCrsChooser& chooser = *dlg.OutputCrs;
        EXPECT_TRUE(chooser.rbAuto->isChecked());
        EXPECT_FALSE(chooser.edCrsSearch->isEnabled());
        chooser.rbEpsg->click();
        EXPECT_FALSE(dlg.btnOk->isEnabled()) << "EPSG with nothing selected";
        QListWidgetItem* wanted = nullptr;
        for (const TSearch& s : searches) {
            chooser.edCrsSearch->clear();
            QTest::keyClicks(chooser.edCrsSearch, s.szTyped);
            const QList<QListWidgetItem*> found = chooser.lbCrsList->findItems(sWanted, Qt::MatchExactly);
            EXPECT_EQ(found.size(), s.bListsNewHampshireFeet ? 1 : 0) << s.szTyped;
            if (!s.bListsNewHampshireFeet) {
                EXPECT_EQ(chooser.lbCrsList->count(), 0) << s.szTyped;
            }
            // Ok stays disabled while nothing is selected, even with results listed.
            EXPECT_FALSE(dlg.btnOk->isEnabled()) << s.szTyped;
            wanted = found.isEmpty() ? nullptr : found.front();
        }
        if (wanted == nullptr) return false;
        chooser.lbCrsList->setCurrentItem(wanted);
        EXPECT_TRUE(dlg.btnOk->isEnabled());
        dlg.show();
        Pump(100);
        dlg.grab().save(QString::fromStdString(ScratchPath("options-output-crs.png")));
        return true;
    };
    w->ActionOptionsExecute();
    std::string sStored;
    w->Settings().RegReadString(kOutputCrsKey, sStored);
    ASSERT_EQ(sStored, "EPSG:3437");

    // The choice survives a restart: a new window on the same settings shows it, and shows a
    // kept UTM zone or, for a value that is none, the automatic zone.
    {
        TPorts ports;
        TMainFormZorvik second(ports.Services(gSession->service.BaseUrl(), "local-service"));
        // Each stored text with the choice the dialog must show: an EPSG code, a UTM zone (18
        // south), and "EPSG:" with no number, which falls back to automatic.
        const std::pair<const char*, TOutputCrs> kept[] = {
            {"EPSG:3437", TOutputCrs::Epsg(3437)}, {"utm:18S", TOutputCrs::Utm(18, true)}, {"EPSG:", TOutputCrs{}}};
        for (const auto& [szStored, expected] : kept) {
            // The first case reads the value this test just stored.
            if (std::string(szStored) != "EPSG:3437") second.Settings().RegWriteString(kOutputCrsKey, szStored);
            std::optional<TOutputCrs> shown;
            ports.options = [&](TFormZorvikOptions& dlg) {
                shown = dlg.OutputCrs->Choice();
                return false;
            };
            second.ActionOptionsExecute();
            ASSERT_TRUE(shown.has_value()) << szStored;
            EXPECT_EQ(shown->ToString(), expected.ToString()) << szStored;
        }
        // Stored back, so the exports below use it.
        second.Settings().RegWriteString(kOutputCrsKey, "EPSG:3437");
    }

    // Exports: the CSV's .prj and the GeoPackage name the system; heights are in US survey feet.
    p->prompt.Reset();
    for (const auto& [sName, dFilter] : {std::pair{std::string("nh.csv"), dCsv}, std::pair{std::string("nh.gpkg"), dGpkg}}) {
        p->files.SaveAnswers.push_back(TSaveDialogResult{(folder / sName).string(), dFilter});
        w->ActionExportExecute();
        ASSERT_TRUE(fs::exists(folder / sName)) << sName;
        EXPECT_TRUE(w->statusBar()->currentMessage().endsWith(", in " + sWanted))
            << w->statusBar()->currentMessage().toStdString();
    }
    EXPECT_TRUE(Asked().empty()) << Asked().front() << ": " << p->prompt.Texts.front();
    EXPECT_NE(OutputOf("gdalsrsinfo", {"-e", QString::fromStdString((folder / "nh.prj").string())}).find("EPSG:3437"),
              std::string::npos);
    const std::string sLayers = OutputOf("ogrinfo", {"-so", "-al", QString::fromStdString((folder / "nh.gpkg").string())});
    EXPECT_NE(sLayers.find("ID[\"EPSG\",3437]"), std::string::npos) << sLayers;
    // A US survey foot is 1200/3937 = 0.3048006096 m, so 300 m becomes about 984.25 ft.
    EXPECT_NEAR(FirstHeight(folder / "nh.csv"), FirstHeight(folder / "auto.csv") / 0.3048006096, 0.002);
    // Back to automatic for later tests.
    ASSERT_TRUE(WriteOutputCrs(w->Settings(), TOutputCrs{}));
}

TEST_F(MainWindow, LanguageSwitchRetranslatesEveryText)
{
    TMarkingTranslator marking;
    // Index 4 is available only for this test and removed at its end.
    p->availableLanguages.insert(4);
    p->options = [](TFormZorvikOptions& dlg) {
        dlg.cbLanguages->setCurrentIndex(4);
        return true;
    };
    // Installed before the switch, so the retranslation looks every text up through it.
    QCoreApplication::installTranslator(&marking);
    w->ActionOptionsExecute();
    HoldTimer(*w);
    EXPECT_EQ(w->GetLangInUse(), 4);
    EXPECT_EQ(w->ActionDownload3DModel->text(), "<Acquire 3D model>");
    EXPECT_EQ(w->Ribbon->tabText(0), "<3D Map>");
    EXPECT_EQ(w->cbModelAccuracy->itemText(1), "<High>");
    EXPECT_EQ(w->ckLocalCoordinates->text(), "<Export in local coordinates>");
    // A dialog built while the translator is installed also gets marked texts.
    TFormZorvikOptions dlg(p->pages, "", "", w);
    EXPECT_EQ(dlg.windowTitle(), "<Options>");
    EXPECT_EQ(dlg.btnGetGoogleKey->text(), "<Get Google API Key>");
    QCoreApplication::removeTranslator(&marking);
    Pump(50); // the language change arrives as an event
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
    // A marker as well, so that Yes can be seen to clear markers too.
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
    // Cleared first, so a changed state afterwards comes from the delete.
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
    // The report marks the missing zone.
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
    // Finds the first report block that starts with the text and reads the format of its first
    // fragment; nullopt when no block starts so.
    auto styleOf = [&](const QString& start) -> std::optional<TStyle> {
        for (QTextBlock b = w->Report->document()->begin(); b.isValid(); b = b.next()) {
            if (!b.text().startsWith(start)) continue;
            const QTextCharFormat f = b.begin().fragment().charFormat();
            return TStyle{f.fontWeight() >= QFont::Bold, f.fontItalic(), f.foreground().color() == QColor(Qt::red)};
        }
        return std::nullopt;
    };
    // Width is bold and red because the zone is wider than a single static image reaches; Height
    // is plain, and a missing part is italic.
    struct TCase {
        const char* sLine;
        bool bBold, bItalic, bRed;
    } cases[] = {{"Bounding Box", true, false, false},
                 {"Width : ", true, false, true},
                 {"Height : ", false, false, false},
                 {"*not yet acquired*", false, true, false},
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
    // Cleared so that the expected list is exact: support, then the logo's page. About opens no
    // page, only the about box.
    p->pages.Opened.clear();
    const int dAboutBefore = p->dAboutRuns;
    w->ActionSupportExecute();
    w->LogoZorvik->click();
    w->ActionAboutExecute();
    EXPECT_EQ(p->pages.Opened, (std::vector<std::string>{"https://varnolt.example/support", "https://varnolt.example/"}));
    EXPECT_EQ(p->dAboutRuns, dAboutBefore + 1);
    EXPECT_EQ(w->LogoZorvik->cursor().shape(), Qt::PointingHandCursor);
}

// ---- The program's own language modules ----------------------------------------------------------

TEST_F(MainWindow, GermanModuleTranslatesTheWindowAndTheMessages)
{
    // The program's real language modules, found from the program's path.
    TLanguageModules modules(testing::Env("VARNOLT_PROGRAM_PATH"), {});
    // LoadLanguage now answers from the modules instead of availableLanguages.
    p->realLanguages = [&modules](int index) { return modules.Load(index); };
    auto chooseLanguage = [&](int index) {
        p->options = [index](TFormZorvikOptions& dlg) {
            dlg.cbLanguages->setCurrentIndex(index);
            return true;
        };
        w->ActionOptionsExecute();
        HoldTimer(*w);
        // The language change arrives as an event, so the loop runs once more.
        Pump(50);
    };
    chooseLanguage(3);
    EXPECT_EQ(w->GetLangInUse(), 3);
    EXPECT_NE(w->ActionDownload3DModel->text(), "Acquire 3D model");
    EXPECT_NE(w->ActionDownload3DModel->text(), "");
    EXPECT_NE(MessageText(2505), EnglishMessageText(2505)) << "the message table follows the language";
    // The map's own controls and the report's fixed words follow as well.
    EXPECT_NE(w->cbImageType->itemText(0), "Terrain");
    // The page's layer control shows the same first map-type name as the panel's selector.
    EXPECT_TRUE(Eval(*w, "document.querySelector('.leaflet-control-layers-base').textContent")
                    .toString()
                    .contains(w->cbImageType->itemText(0)));
    const QString sZoomIn = Eval(*w, "document.querySelector('.leaflet-control-zoom-in').title").toString();
    EXPECT_FALSE(sZoomIn.isEmpty());
    EXPECT_NE(sZoomIn, "Zoom in");
    EXPECT_NE(MessageText(2420), EnglishMessageText(2420));
    EXPECT_TRUE(w->ReportText().contains(QString::fromStdString(MessageText(2420) + ": ")));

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
    // Back to the scripted answers for later tests.
    p->realLanguages = nullptr;
}

// Waits until the map shows every tile it asked for.
bool WaitForTiles(TMainFormZorvik& w)
{
    // True once the page has at least one tile and every tile carries Leaflet's loaded class; then
    // half a second more for painting.
    const bool bLoaded = WaitFor(
        [&] {
            return Eval(w, "(function(){var t=document.querySelectorAll('.leaflet-tile');if(t.length===0)return false;"
                           "for(var i=0;i<t.length;i++){if(!t[i].classList.contains('leaflet-tile-loaded'))return false;}"
                           "return true;})()")
                .toBool();
        },
        20000);
    Pump(500);
    return bLoaded;
}

void SaveShot(QWidget& widget, const char* sName)
{
    // A failed save counts as a failed expectation of the running test.
    EXPECT_TRUE(widget.grab().save(QString::fromStdString(ScratchPath(sName)))) << sName;
}

// ---- Drawing, the zone's history, and opened projects -------------------------------------------

int ZoneCount(TMainFormZorvik& w) { return w.MapHost().GetZoneVertexCount(); }

// A real click on the map's browser, at a point inside the map and away from its controls.
void ClickMap(TMainFormZorvik& w, const QPoint& at)
{
    // Clicks go to the browser's focus proxy, where the page takes its input; the pause lets the
    // page handle the click.
    QWidget* target = w.MissionWebBrowser->focusProxy();
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    Pump(300);
}

void KeyOnMap(TMainFormZorvik& w, Qt::Key key)
{
    // Ctrl with the key on the map's input widget: D starts drawing, Z undoes and Y redoes in the
    // test below.
    QWidget* target = w.MissionWebBrowser->focusProxy();
    target->setFocus();
    QTest::keyClick(target, key, Qt::ControlModifier);
    Pump(300);
}

TEST_F(MainWindow, ClicksAddVerticesOnlyWhileDrawingAndZoneEditsUndoAndRedo)
{
    w->MapHost().GotoLatLngZoom(44.270, -71.302, 15);
    Pump(300);
    const QSize size = w->MissionWebBrowser->size();
    // A triangle around the view's centre: b lies 80 px east of a, and c lies 40 px east and 70 px
    // south of it.
    const QPoint a(size.width() / 2, size.height() / 2), b(a.x() + 80, a.y()), c(a.x() + 40, a.y() + 70);
    ASSERT_FALSE(w->ActionDrawZone->isChecked());
    // Undo and redo are greyed while there is nothing to take back or do again, and say so.
    const auto expectHistory = [this](bool bUndo, bool bRedo) {
        // Waits until undo and redo reach the given states, since they follow page events. Then
        // each disabled one's tooltip must end with its reason.
        EXPECT_TRUE(
            WaitFor([&] { return w->ActionUndoZone->isEnabled() == bUndo && w->ActionRedoZone->isEnabled() == bRedo; }, 5000))
            << "undo " << w->ActionUndoZone->isEnabled() << ", redo " << w->ActionRedoZone->isEnabled();
        EXPECT_EQ(w->ActionUndoZone->toolTip().endsWith(": no zone edit to undo"), !bUndo)
            << w->ActionUndoZone->toolTip().toStdString();
        EXPECT_EQ(w->ActionRedoZone->toolTip().endsWith(": no undone zone edit to redo"), !bRedo)
            << w->ActionRedoZone->toolTip().toStdString();
    };
    expectHistory(false, false);
    ClickMap(*w, a);
    EXPECT_EQ(ZoneCount(*w), 0) << "a click while not drawing adds nothing";
    expectHistory(false, false);

    KeyOnMap(*w, Qt::Key_D);
    ASSERT_TRUE(w->ActionDrawZone->isChecked()) << "Ctrl+D on the map starts drawing";
    for (const QPoint& at : {a, b, c}) ClickMap(*w, at);
    ASSERT_EQ(ZoneCount(*w), 3);
    expectHistory(true, false);
    SaveShot(*w, "draw-mode.png");

    // Three undos take back the three clicks one at a time.
    KeyOnMap(*w, Qt::Key_Z);
    EXPECT_EQ(ZoneCount(*w), 2);
    expectHistory(true, true);
    KeyOnMap(*w, Qt::Key_Z);
    EXPECT_EQ(ZoneCount(*w), 1);
    KeyOnMap(*w, Qt::Key_Z);
    EXPECT_EQ(ZoneCount(*w), 0);
    expectHistory(false, true);
    // Two redos bring back two vertices.
    KeyOnMap(*w, Qt::Key_Y);
    KeyOnMap(*w, Qt::Key_Y);
    EXPECT_EQ(ZoneCount(*w), 2);
    w->TimerRefreshTimer();
    EXPECT_EQ(w->Document().GetMissionSel()->MissionPerimeter->GetCount(), 2) << "an undo is an edit the survey sees";
    // A new edit ends what could be redone.
    ClickMap(*w, c);
    // A click after undos ends the redo history, so Ctrl+Y then adds nothing and the three
    // vertices stay.
    expectHistory(true, false);
    KeyOnMap(*w, Qt::Key_Y);
    EXPECT_EQ(ZoneCount(*w), 3);

    // Turning drawing off removes the edit handles, and clicks add nothing.
    w->ActionDrawZone->trigger();
    EXPECT_FALSE(w->ActionDrawZone->isChecked());
    ClickMap(*w, b);
    EXPECT_EQ(ZoneCount(*w), 3);
    EXPECT_FALSE(Eval(*w, "polyZone.getEditable()").toBool()) << "the zone has no edit handles while not drawing";
}

// ---- What the map page and the services report ---------------------------------------------------

bool Fault(const std::string& sFault)
{
    // Only '=' is percent-encoded, as %3D, which is all specs like fail=404@/tiles/ need. An empty
    // spec resets the faults and the log.
    TCurlDownloader http;
    std::string s, sQuery;
    for (char c : sFault) sQuery += c == '=' ? std::string("%3D") : std::string(1, c);
    return http.GetText(gSession->service.BaseUrl() + "/control/" + (sFault.empty() ? "reset" : "fault?spec=" + sQuery), s);
}

TEST_F(MainWindow, APageMessageNeverBlocksAndThePollNeverWaitsOnABusyPage)
{
    // A place the service does not know. The failed search shows in the status bar, its text in
    // the tooltip, and no message box appears.
    w->AddressLine->setText("Nowhere-at-all 12345");
    w->AddressLine->setFocus();
    QTest::keyClick(w->AddressLine, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return !w->StatusPanel0->text().isEmpty(); }, 10000));
    EXPECT_TRUE(w->StatusPanel0->toolTip().contains("Nowhere-at-all 12345")) << w->StatusPanel0->toolTip().toStdString();
    EXPECT_TRUE(Asked().empty()) << "no message box";
    SaveShot(*w, "page-message.png");

    // The page busy with a script of its own for a few seconds: the poll neither waits for it
    // nor reports an error; once the page is free again the next poll sees the zone.
    auto busyDone = std::make_shared<bool>(false);
    // A 4-second busy loop in a page script; later calls into the page queue behind it.
    w->ScriptHost().Page()->runJavaScript("(function(){var t=Date.now();while(Date.now()-t<4000){}return 1;})()", 0,
                                          [busyDone](const QVariant&) { *busyDone = true; });
    Pump(100);
    // Two polls while the page is busy must return without waiting for it, or busyDone would
    // already be true.
    w->TimerRefreshTimer();
    w->TimerRefreshTimer();
    EXPECT_FALSE(*busyDone) << "the poll waited for the busy page";
    EXPECT_TRUE(Asked().empty());
    ASSERT_TRUE(WaitFor([&] { return *busyDone; }, 20000));
    DrawZone(*w, kZone);
    Pump(300);
    w->TimerRefreshTimer();
    EXPECT_EQ(w->Document().GetMissionSel()->MissionPerimeter->GetCount(), 4);

    // Tiles the server does not have: said in the status bar, with the server and its answer.
    ASSERT_TRUE(Fault("fail=404@/tiles/"));
    // Every tile request fails with 404 while the map moves to a new view, so the page must report
    // it.
    w->MapHost().GotoLatLngZoom(44.31, -71.25, 13);
    const bool bSaid = WaitFor([&] { return w->StatusPanel0->toolTip().contains("HTTP 404"); }, 10000);
    // The faults are reset before the checks, so a failure here does not leave them for later
    // tests.
    ASSERT_TRUE(Fault(""));
    EXPECT_TRUE(bSaid) << w->StatusPanel0->toolTip().toStdString();
    EXPECT_TRUE(w->StatusPanel0->toolTip().contains(QString::fromStdString(ServerOfAddress(gSession->service.BaseUrl()))));
    EXPECT_TRUE(Asked().empty());
}

TEST_F(MainWindow, FailedAcquisitionsSayWhatFailedAndWhy)
{
    const std::string sServer = ServerOfAddress(gSession->service.BaseUrl());
    struct TCase {
        const char* sFault;
        int dSource; // -1: acquire the image (from the static map)
        std::vector<std::pair<double, double>> zone;
        int dMsgId;
        const char* sWhy;
    };
    // A small triangle far from the test data's tile; its case expects a message without a server
    // reason.
    const std::vector<std::pair<double, double>> kOcean = {{30.00, -40.00}, {30.01, -40.00}, {30.01, -39.99}};
    // Each fault is scoped to a path: the SRTM tile's name, the open elevation API, or the static
    // map.
    const std::vector<TCase> cases = {
        {"fail=500@N44W072", MST_SRTM3, kZone, 2539, "HTTP 500"},
        {"", MST_SRTM3, kOcean, 2532, ""},
        {"fail=502@/v1/", MST_GOOGLEAPI, kZone, 2533, "HTTP 502"},
        {"fail=503@staticmap", -1, kZone, 2534, "HTTP 503"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sFault);
        p->prompt.Reset();
        w->MapHost().DeleteAllZoneVertex();
        DrawZone(*w, c.zone);
        w->TimerRefreshTimer();
        ASSERT_TRUE(Fault(c.sFault));
        if (c.dSource >= 0) {
            w->cxModelSource->setCurrentIndex(c.dSource);
            p->prompt.Push({TAnswer::Yes}); // the elevation service's number of requests
            w->ActionDownload3DModelExecute();
            EXPECT_EQ(Mesh().GetPointCount(), 0);
        } else {
            const TStaticMapImages staticMap(*w);
            w->ActionDownloadImageExecute();
            EXPECT_EQ(Image().GetFIBitmapPtr(), nullptr);
        }
        ASSERT_TRUE(Fault(""));
        ASSERT_FALSE(p->prompt.Texts.empty());
        EXPECT_EQ(Asked().back(), c.dMsgId);
        const std::string& sText = p->prompt.Texts.back();
        // No unfilled placeholder may remain in the message.
        EXPECT_EQ(sText.find("%s"), std::string::npos) << sText;
        if (*c.sWhy != '\0') {
            EXPECT_NE(sText.find(c.sWhy), std::string::npos) << sText;
            EXPECT_NE(sText.find(sServer), std::string::npos) << sText;
        }
    }
    // The program's own box with the last of them, as the user sees it.
    TQtUserPrompt box(w);
    // Half a second later, whatever modal box is up is saved as a picture and closed, so ShowError
    // below returns.
    QTimer::singleShot(500, [] {
        if (QWidget* shown = QApplication::activeModalWidget()) {
            SaveShot(*shown, "error-box.png");
            shown->close();
        }
    });
    box.ShowError(Asked().back(), p->prompt.Texts.back());
}

// A port on the loopback where nothing listens: every connection to it is refused.
int ClosedLoopbackPort()
{
    // Binds a socket to port 0 on loopback so the system picks a free port, reads that port back
    // and closes the socket. Nothing listens there afterwards. Answers 0 when any step fails.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t dLength = sizeof address;
    const bool bBound = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &dLength) == 0;
    if (fd >= 0) ::close(fd);
    return bBound ? ntohs(address.sin_port) : 0;
}

// A window of its own whose services cannot be reached at all, as without a network.
TEST(MainWindowOffline, EveryAcquisitionSaysThereIsNoConnectionAndWhatToDo)
{
    const int dPort = ClosedLoopbackPort();
    ASSERT_GT(dPort, 0);
    const std::string sServer = "127.0.0.1:" + std::to_string(dPort);
    TPorts ports;
    // Every service address points at the closed port.
    TMainFormZorvik offline(ports.Services("http://" + sServer, "local-service"));
    offline.resize(1024, 700);
    offline.show();
    ASSERT_TRUE(offline.WaitForMapPage(60000));
    HoldTimer(offline);
    DrawZone(offline, kZone);
    offline.TimerRefreshTimer();
    struct TCase {
        int dSource; // -1: acquire the image
        int dMsgId;
    };
    for (const TCase& c : {TCase{MST_SRTM3, 2539}, TCase{MST_GOOGLEAPI, 2533}, TCase{-1, 2534}}) {
        SCOPED_TRACE(c.dMsgId);
        ports.prompt.Reset();
        if (c.dSource >= 0) {
            offline.cxModelSource->setCurrentIndex(c.dSource);
            ports.prompt.Push({TAnswer::Yes}); // the elevation service's number of requests
            offline.ActionDownload3DModelExecute();
            EXPECT_EQ(offline.Document().GetMissionSel()->MeshBuilderObj->GetPointCount(), 0);
        } else {
            offline.ActionDownloadImageExecute();
        }
        ASSERT_FALSE(ports.prompt.Texts.empty());
        EXPECT_EQ(ports.prompt.AskedIds.back(), c.dMsgId);
        const std::string& sText = ports.prompt.Texts.back();
        EXPECT_NE(sText.find("No internet connection: " + sServer + " could not be reached."), std::string::npos) << sText;
        EXPECT_NE(sText.find("Check the network connection, then try again."), std::string::npos) << sText;
    }
    // The box as the user sees it.
    TQtUserPrompt box(&offline);
    QTimer::singleShot(500, [] {
        if (QWidget* shown = QApplication::activeModalWidget()) {
            SaveShot(*shown, "no-connection-box.png");
            shown->close();
        }
    });
    box.ShowError(ports.prompt.AskedIds.back(), ports.prompt.Texts.back());
    // The window is destroyed at the end of the test with its changes marked as none.
    offline.Document().ResetChangedFlag();
}

TEST(FailureText, NamesTheServerAndTellsNoConnectionFromAnErrorStatus)
{
    // User info, path and query are dropped; host and port remain.
    EXPECT_EQ(ServerOfAddress("https://user:pw@tiles.example.org:8443/a/b?x=1"), "tiles.example.org:8443");
    // "HTTP 404" gives status 404 and is not a missing connection.
    const TServiceFailureFacts http = DownloadFailureFacts("http://srtm.example/x.zip", "HTTP 404");
    EXPECT_EQ(http.dHttpStatus, 404);
    EXPECT_FALSE(http.bNoConnection);
    EXPECT_NE(DescribeServiceFailure(http).find("srtm.example answered HTTP 404"), std::string::npos);
    // Resolve and connect failures count as no connection, and the description starts with that.
    for (const char* sWhy : {"Could not resolve host: srtm.example", "Failed to connect to srtm.example port 80"}) {
        const TServiceFailureFacts none = DownloadFailureFacts("http://srtm.example/x.zip", sWhy);
        EXPECT_TRUE(none.bNoConnection) << sWhy;
        EXPECT_EQ(DescribeServiceFailure(none).rfind("No internet connection: srtm.example", 0), 0u);
    }
    // Any other reason is passed into the description as it is.
    const TServiceFailureFacts other = DownloadFailureFacts("http://srtm.example/x.zip", "timed out: 30 s");
    EXPECT_NE(DescribeServiceFailure(other).find("timed out: 30 s"), std::string::npos);
}

// ---- Acquired data and the map's own controls -------------------------------------------------------

TEST_F(MainWindow, AcquiredOutlineAndContoursAreDrawnOnTheMapWithinABound)
{
    AcquireSrtmModel();
    w->ContourLineStep->setText("5");
    w->ActionContourLinesExecute();
    w->MapHost().GotoLatLngZoom(44.270, -71.302, 16);
    ASSERT_TRUE(WaitForTiles(*w));
    SaveShot(*w, "map-overlay.png");
    const auto [dLines, dPoints] = w->MapHost().GetSurveyOverlaySize();
    // The overlay's lines must number more than half the contour lines, and its points stay under
    // 20000 plus one per line.
    EXPECT_GT(dLines, Contours().GetPolylineCount() / 2) << "the outline and the contour lines";
    EXPECT_LE(dPoints, 20000 + dLines);
    // Every drawn point lies in the zone's box (a little slack for the outline's own points).
    const QVariant box = Eval(
        *w, "(function(){var b=[90,180,-90,-180];surveyOverlayLines.forEach(function(l){l.getPath().forEach(function(p){"
            "b[0]=Math.min(b[0],p.lat());b[1]=Math.min(b[1],p.lng());b[2]=Math.max(b[2],p.lat());b[3]=Math.max(b[3],p.lng());"
            "});});return b;})()");
    // Minimum lat, minimum lng, maximum lat and maximum lng over every overlay path, starting from
    // inverted bounds so any point replaces them.
    const QVariantList v = box.toList();
    ASSERT_EQ(v.size(), 4);
    EXPECT_GT(v[0].toDouble(), 44.2680 - 1e-4);
    EXPECT_GT(v[1].toDouble(), -71.3050 - 1e-4);
    EXPECT_LT(v[2].toDouble(), 44.2720 + 1e-4);
    EXPECT_LT(v[3].toDouble(), -71.2990 + 1e-4);

    // Hide, then show: every overlay line must leave the map and come back.
    w->ActionShowAcquired->trigger();
    EXPECT_FALSE(Eval(*w, "surveyOverlayLines.some(function(l){return l.getMap()!==null;})").toBool());
    w->ActionShowAcquired->trigger();
    EXPECT_TRUE(Eval(*w, "surveyOverlayLines.every(function(l){return l.getMap()!==null;})").toBool());
    p->prompt.Push({TAnswer::Yes});
    w->ActionNewDocumentExecute();
    EXPECT_EQ(w->MapHost().GetSurveyOverlaySize().first, 0) << "a new project shows no old data";
}

TEST_F(MainWindow, MapTypeControlAndPanelStayInStep)
{
    w->cbImageType->setCurrentIndex(GIT_TERRAIN);
    EXPECT_EQ(w->MapHost().GetMapType(), GIT_TERRAIN);
    // The map's own control, clicked on the page.
    ASSERT_TRUE(Eval(*w, "(function(){var l=document.querySelectorAll('.leaflet-control-layers-base input');"
                         "l[2].click();return l.length;})()")
                    .toInt() == 3);
    // Clicking the page's third base-layer radio changes the page's map type; the poll carries it
    // into the selector as GIT_MAP without a question, since there is no image.
    w->TimerRefreshTimer();
    EXPECT_EQ(w->cbImageType->currentIndex(), GIT_MAP);
    EXPECT_TRUE(Asked().empty());
}

// ---- Zone import ----------------------------------------------------------------------------------

TEST_F(MainWindow, ImportZoneDrawsTheFilesPolygonAndMovesTheMapThere)
{
    // Files under the test data's zones folder.
    const auto zones = [](const char* szName) { return DataPath(std::string("zones/") + szName); };
    const auto mapZone = [this] {
        std::vector<TPoint2D> v;
        for (int i = 0; i < w->MapHost().GetZoneVertexCount(); ++i) v.push_back(w->MapHost().GetZoneVertex(i));
        return v;
    };
    p->files.OpenAnswers.push_back(zones("zone.kmz"));
    w->ActionImportZoneExecute();
    ASSERT_TRUE(Asked().empty()) << p->prompt.Texts.front();
    ASSERT_EQ(p->files.Requests.size(), 1U);
    EXPECT_NE(p->files.Requests[0].sFilter.find("*.geojson;*.json;*.kml;*.kmz;*.shp;*.gpkg"), std::string::npos);
    const std::vector<TPoint2D> drawn = mapZone();
    // The KMZ's rectangle as (lon, lat), starting north-west and going clockwise.
    const std::vector<TPoint2D> expected = {{-71.3150, 44.2800}, {-71.2850, 44.2800}, {-71.2850, 44.2620}, {-71.3150, 44.2620}};
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i].fX, expected[i].fX, 1e-6) << i;
        EXPECT_NEAR(drawn[i].fY, expected[i].fY, 1e-6) << i;
    }
    // The map frames the zone: all of it shows, and one zoom step closer would cut it.
    const auto expectFramed = [this](double fSouth, double fWest, double fNorth, double fEast) {
        // The map's bounds must hold the box, and at least one side must span less than twice the
        // box's. A zoom step closer halves the span and would then cut the zone.
        const QVariantList b = Eval(*w, "(function(){var b=map.getBounds();return [b.getSouthWest().lat(),"
                                        "b.getSouthWest().lng(),b.getNorthEast().lat(),b.getNorthEast().lng()];})()")
                                   .toList();
        ASSERT_EQ(b.size(), 4);
        EXPECT_LE(b[0].toDouble(), fSouth);
        EXPECT_LE(b[1].toDouble(), fWest);
        EXPECT_GE(b[2].toDouble(), fNorth);
        EXPECT_GE(b[3].toDouble(), fEast);
        EXPECT_TRUE(2 * (fNorth - fSouth) > b[2].toDouble() - b[0].toDouble() ||
                    2 * (fEast - fWest) > b[3].toDouble() - b[1].toDouble())
            << "zoom " << Eval(*w, "map.getZoom()").toInt();
    };
    expectFramed(44.2620, -71.3150, 44.2800, -71.2850);
    EXPECT_EQ(w->Document().GetMissionPerimeter()->GetCount(), 4);
    EXPECT_TRUE(w->Document().SomethingChanged());

    // Several polygons: the user picks one; a cancelled choice changes nothing.
    p->zoneChoice = 1;
    // Choice index 1 picks "South", the triangle.
    p->files.OpenAnswers.push_back(zones("two-zones.geojson"));
    w->ActionImportZoneExecute();
    ASSERT_EQ(p->zoneChoices.size(), 1U);
    EXPECT_EQ(p->zoneChoices[0], (std::vector<std::string>{"North (4 vertices)", "South (3 vertices)"}));
    EXPECT_EQ(mapZone().size(), 3U);
    // An empty choice is a cancel; the zone stays the triangle.
    p->zoneChoice = std::nullopt;
    p->files.OpenAnswers.push_back(zones("two-zones.geojson"));
    w->ActionImportZoneExecute();
    EXPECT_EQ(mapZone().size(), 3U);

    // An import is one edit: undo puts the whole zone before it back, redo the imported one.
    w->ActionUndoZone->trigger();
    // The whole import is one undo step.
    EXPECT_EQ(mapZone().size(), drawn.size());
    EXPECT_NEAR(mapZone().front().fX, drawn.front().fX, 1e-9);
    w->TimerRefreshTimer();
    EXPECT_EQ(w->Document().GetMissionPerimeter()->GetCount(), 4) << "the survey follows the undo";
    w->ActionRedoZone->trigger();
    EXPECT_EQ(mapZone().size(), 3U);
    w->TimerRefreshTimer();
    EXPECT_EQ(w->Document().GetMissionPerimeter()->GetCount(), 3);

    // What is not one simple polygon is refused with the reason, and the zone stays.
    for (const auto& [szFile, szWhy] : {std::pair{"zone-with-hole.geojson", "hole"}, {"multipolygon.geojson", "multipolygon"}}) {
        p->prompt.Reset();
        p->files.OpenAnswers.push_back(zones(szFile));
        w->ActionImportZoneExecute();
        ASSERT_EQ(Asked(), std::vector<int>{TMainFormZorvik::kGeneralErrorId}) << szFile;
        EXPECT_NE(p->prompt.Texts.front().find(szWhy), std::string::npos) << p->prompt.Texts.front();
        EXPECT_EQ(mapZone().size(), 3U) << szFile;
    }

    // More vertices than a zone holds: simplified, and the status bar says so.
    p->prompt.Reset();
    p->files.OpenAnswers.push_back(zones("zone-600.geojson"));
    w->ActionImportZoneExecute();
    EXPECT_TRUE(Asked().empty());
    // The 600 vertices are simplified to 511.
    EXPECT_EQ(mapZone().size(), 511U);
    EXPECT_EQ(w->statusBar()->currentMessage().toStdString(),
              "The zone \"Ellipse\" has 600 vertices; it was simplified to 511, the most a zone holds.");
    ASSERT_TRUE(WaitForTiles(*w));
    ASSERT_TRUE(w->grab().toImage().save(QString::fromStdString(ScratchPath("import-zone.png"))));
    // However many vertices it has, one undo takes the whole import back.
    w->ActionUndoZone->trigger();
    EXPECT_EQ(mapZone().size(), 3U);
}

// ---- What it looks like -------------------------------------------------------------------------

// The mean of blue minus red over the survey view's panel: rises under fill, falls under cut.
double BlueOverRed(TMainFormZorvik& w)
{
    // The mean over every third pixel each way; its sign shows whether blue or red is stronger.
    const QImage panel = w.FrameImageCAD->ImagePanelView->grab().toImage().convertToFormat(QImage::Format_RGB32);
    double sum = 0.0;
    for (int y = 0; y < panel.height(); y += 3)
        for (int x = 0; x < panel.width(); x += 3) sum += qBlue(panel.pixel(x, y)) - qRed(panel.pixel(x, y));
    return sum / ((panel.height() / 3 + 1) * (panel.width() / 3 + 1));
}

// Width and height (points) of a PDF's first page.
std::pair<double, double> PdfPageSize(const fs::path& file)
{
    // Reads the first MediaBox with origin 0 0; answers (0, 0) when there is none, which the size
    // checks then reject.
    const std::string sPdf = testing::ReadAll(file);
    std::smatch m;
    if (!std::regex_search(sPdf, m, std::regex(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])"))) return {0, 0};
    return {std::stod(m[1].str()), std::stod(m[2].str())};
}

TEST_F(MainWindow, AnalysisCommandsComputeColourAndPrintTheSelectedSurvey)
{
    // Before any model, each analysis command is greyed and its tooltip gives a reason after a
    // colon.
    for (QAction* a : {w->ActionCutFill, w->ActionPrintSheet, w->ActionLayerSlope, w->ActionLayerAspect, w->ActionLayerCutFill}) {
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_TRUE(a->toolTip().contains(": ")) << "a greyed command says why";
    }
    AcquireSrtmModel();
    w->ActionDownloadImageExecute();
    ASSERT_TRUE(Asked().empty()) << Asked().front();
    for (QAction* a : {w->ActionCutFill, w->ActionPrintSheet, w->ActionLayerSlope, w->ActionLayerAspect})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(w->ActionLayerCutFill->isEnabled()) << "nothing to show before a cut and fill";
    w->ActionImageCADExecute();
    ASSERT_TRUE(w->SurveyPageActive());
    Pump(100);
    // Blue over red with no layer, the reference for the tints below.
    const double fPlain = BlueOverRed(*w);
    TMissionObject& survey = *w->Document().GetMissionSel();
    double zMin = 0.0, zMax = 0.0;
    Mesh().GetElevationLimits(zMin, zMax);

    // A height that is no number is refused and computes nothing; Cancel computes nothing.
    for (const char* szHeight : {"12x", ""}) {
        // A height with letters and an empty height both give the general error and no result.
        p->prompt.Reset();
        p->analysisDialog = [&](QDialog& dlg) {
            auto& form = dynamic_cast<TFormCutFill&>(dlg);
            form.rbHeight->setChecked(true);
            form.edHeight->setText(szHeight);
            return true;
        };
        w->ActionCutFillExecute();
        EXPECT_EQ(Asked(), std::vector<int>{TMainFormZorvik::kGeneralErrorId}) << szHeight;
        EXPECT_FALSE(survey.Analysis.bHasCutFill);
    }
    p->prompt.Reset();
    // An empty handler is a cancelled dialog.
    p->analysisDialog = nullptr;
    w->ActionCutFillExecute();
    EXPECT_FALSE(survey.Analysis.bHasCutFill);

    // A plane above all ground is all fill (blue), one below all ground all cut (red); the
    // difference of the nets is the plan area times the difference of the heights.
    struct TPlaneCase {
        double fHeight;
        bool bFill;
    } planes[] = {{zMax + 10.0, true}, {zMin - 10.0, false}};
    // The two nets, one per plane, compared after the loop.
    double fNet[2] = {};
    for (int i = 0; i < 2; ++i) {
        const TPlaneCase& c = planes[i];
        p->analysisDialog = [&](QDialog& dlg) {
            auto& form = dynamic_cast<TFormCutFill&>(dlg);
            form.rbHeight->setChecked(true);
            // The second case types a comma as the decimal separator; both forms must read the
            // same.
            form.edHeight->setText(QString::number(c.fHeight, 'f', 3).replace('.', i == 0 ? '.' : ','));
            return true;
        };
        w->ActionCutFillExecute();
        ASSERT_TRUE(Asked().empty()) << p->prompt.Texts.front();
        ASSERT_TRUE(survey.Analysis.bHasCutFill);
        const TCutFillResult& r = survey.Analysis.cutFill;
        EXPECT_NEAR(survey.Analysis.plane.fC, c.fHeight, 1e-3) << "as typed, three decimals";
        EXPECT_EQ(c.bFill ? r.fCut : r.fFill, 0.0);
        EXPECT_NEAR(c.bFill ? r.fFillArea : r.fCutArea, r.fArea, 1e-6 * r.fArea);
        fNet[i] = r.Net();
        EXPECT_EQ(w->AnalysisLayerShown(), TAnalysisKind::CutFill);
        EXPECT_TRUE(w->ActionLayerCutFill->isChecked());
        EXPECT_TRUE(w->ReportText().contains(QString::fromStdString(MessageText(msg::kReportCut))));
        Pump(50);
        if (c.bFill) {
            EXPECT_GT(BlueOverRed(*w), fPlain + 5.0) << "fill is tinted blue";
        } else {
            EXPECT_LT(BlueOverRed(*w), fPlain - 5.0) << "cut is tinted red";
        }
    }
    // The nets differ by the plan area times the gap between the planes, zMax - zMin + 20. For
    // 200000 m² and a 120 m gap that is 24 million m³.
    EXPECT_NEAR(fNet[1] - fNet[0], survey.Analysis.cutFill.fArea * (zMax - zMin + 20.0), 1e-6 * std::abs(fNet[1]));

    // The best-fit plane balances cut and fill.
    p->analysisDialog = [](QDialog& dlg) {
        dynamic_cast<TFormCutFill&>(dlg).rbBestFit->setChecked(true);
        return true;
    };
    w->ActionCutFillExecute();
    const TCutFillResult& best = survey.Analysis.cutFill;
    EXPECT_EQ(survey.Analysis.plane.eKind, TReferencePlane::TKind::BestFit);
    EXPECT_GT(best.fCut, 0.0);
    // The best-fit net is near zero relative to the total moved.
    EXPECT_NEAR(best.Net(), 0.0, 1e-6 * (best.fCut + best.fFill));
    Pump(50);
    w->grab().save("/work/shots/analysisui/cutfill-bestfit.png");

    // The layer commands: slopes computed on the way and in the report, each layer drawn.
    const struct {
        QAction* action;
        TAnalysisKind kind;
        const char* szShot;
    } layers[] = {{w->ActionLayerSlope, TAnalysisKind::Slope, "layer-slope.png"},
                  {w->ActionLayerAspect, TAnalysisKind::Aspect, "layer-aspect.png"},
                  {w->ActionLayerNone, TAnalysisKind::None, "layer-none.png"}};
    // Each layer command checks itself and sets the layer shown; the slopes are computed on the
    // way.
    for (const auto& l : layers) {
        l.action->trigger();
        EXPECT_TRUE(l.action->isChecked());
        EXPECT_EQ(w->AnalysisLayerShown(), l.kind) << l.szShot;
        Pump(50);
        w->grab().save(QString("/work/shots/analysisui/") + l.szShot);
    }
    EXPECT_TRUE(survey.Analysis.bHasSlope);
    EXPECT_TRUE(w->ReportText().contains(QString::fromStdString(MessageText(msg::kReportSlopes))));
    EXPECT_NEAR(BlueOverRed(*w), fPlain, 0.5) << "no layer: the picture as it was";

    // Print / PDF: paper and orientation as chosen, the extension added; Cancel writes nothing.
    const fs::path folder = ScratchPath("sheets");
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The slope layer is shown while the sheets print.
    w->ActionLayerSlope->trigger();
    // A3 portrait is 841.9 x 1190.6 points and A4 landscape 841.9 x 595.3, from 297, 420 and 210
    // mm at 72/25.4 points a millimetre. The first name lacks .pdf and gets it.
    const struct {
        int dSize, dOrientation;
        const char* szName;
        double fWidth, fHeight;
    } sheets[] = {{1, 1, "sheet-a3-portrait", 841.9, 1190.6}, {0, 0, "sheet-a4-landscape.pdf", 841.9, 595.3}};
    for (const auto& sh : sheets) {
        p->analysisDialog = [&](QDialog& dlg) {
            auto& form = dynamic_cast<TFormSheetPaper&>(dlg);
            form.cbPaperSize->setCurrentIndex(sh.dSize);
            form.cbOrientation->setCurrentIndex(sh.dOrientation);
            return true;
        };
        p->files.SaveAnswers.push_back(TSaveDialogResult{(folder / sh.szName).string(), 1});
        w->ActionPrintSheetExecute();
        fs::path pdf = folder / sh.szName;
        if (pdf.extension() != ".pdf") pdf += ".pdf";
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        const auto [fWidth, fHeight] = PdfPageSize(pdf);
        EXPECT_NEAR(fWidth, sh.fWidth, 1.0) << pdf;
        EXPECT_NEAR(fHeight, sh.fHeight, 1.0) << pdf;
        EXPECT_EQ(w->statusBar()->currentMessage().toStdString(), "written: " + pdf.string() + ", " + FileSizeText(pdf.string()));
    }
    fs::copy_file(folder / "sheet-a3-portrait.pdf", "/work/shots/analysisui/sheet-a3-portrait.pdf",
                  fs::copy_options::overwrite_existing);
    ASSERT_EQ(p->files.Requests.size(), 2u);
    EXPECT_EQ(p->files.Requests[0].sProposedName, "no_name.pdf");
    p->files.Requests.clear();
    // The paper dialog accepts, but no save answer is queued, so the file dialog is cancelled and
    // the folder keeps its two sheets.
    p->analysisDialog = [](QDialog&) { return true; };
    w->ActionPrintSheetExecute(); // the file chooser cancelled
    EXPECT_EQ(p->files.Requests.size(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);
    EXPECT_TRUE(Asked().empty()) << Asked().front();

    // Another survey (a new project): no model, no layer, the commands greyed again.
    if (w->Document().SomethingChanged()) p->prompt.Push({TAnswer::Yes});
    // A new project: no model, so no layer and no commands.
    w->ActionNewDocumentExecute();
    EXPECT_EQ(w->AnalysisLayerShown(), TAnalysisKind::None);
    EXPECT_FALSE(w->ActionCutFill->isEnabled());
}

TEST_F(MainWindow, CutAndFillAgainstThreePointsPickedInTheSurveyView)
{
    AcquireSrtmModel();
    w->ActionDownloadImageExecute();
    ASSERT_TRUE(Asked().empty()) << Asked().front();
    TMissionObject& survey = *w->Document().GetMissionSel();
    double zMin = 0.0, zMax = 0.0;
    Mesh().GetElevationLimits(zMin, zMax);
    QWidget* panel = w->FrameImageCAD->ImagePanelView;
    // A panel point at fractions of its width and height.
    const auto at = [&](double fx, double fy) { return QPoint(int(panel->width() * fx), int(panel->height() * fy)); };
    fs::create_directories("/work/shots/analysis5");

    // Every time the dialog opens: the points it shows (easting, northing, height as texts)
    // and whether it offers them; then `act` answers it.
    struct TShown {
        bool bThreePoints = false;
        std::vector<std::array<QString, 3>> rows;
    };
    std::vector<TShown> shown;
    std::function<bool(TFormCutFill&)> act;
    // Records what the dialog offers each time it opens, then answers through act, which each step
    // replaces.
    p->analysisDialog = [&](QDialog& dlg) {
        auto& form = dynamic_cast<TFormCutFill&>(dlg);
        TShown s{form.rbThreePoints->isChecked(), {}};
        for (int r = 0; form.HasPoints() && r < 3; ++r)
            s.rows.push_back(
                {form.twPoints->item(r, 0)->text(), form.twPoints->item(r, 1)->text(), form.twPoints->item(r, 2)->text()});
        shown.push_back(s);
        return act(form);
    };
    // Presses Pick, which ends the dialog for picking in the survey view.
    const auto pickButton = [](TFormCutFill& form) {
        form.btnPick->click();
        return false;
    };
    // The command, "Pick in the survey view", the clicks, and the dialog open again.
    const auto pick = [&](std::initializer_list<QPoint> clicks, const std::function<bool(TFormCutFill&)>& then) {
        // Runs the command and presses Pick, clicks the points, and expects the dialog to open
        // again after the third click, answered by then.
        act = pickButton;
        w->ActionCutFillExecute();
        EXPECT_TRUE(w->SurveyPageActive());
        EXPECT_TRUE(w->FrameImageCAD->Picking());
        Pump(50);
        const std::size_t dOpened = shown.size();
        act = then;
        for (const QPoint& c : clicks) QTest::mouseClick(panel, Qt::LeftButton, {}, c);
        EXPECT_TRUE(WaitFor([&] { return shown.size() > dOpened; }, 5000)) << "the dialog opens again after the third click";
        EXPECT_FALSE(w->FrameImageCAD->Picking());
    };

    // Three points chosen with none picked: refused, nothing computed.
    act = [](TFormCutFill& form) {
        form.rbThreePoints->setChecked(true);
        return true;
    };
    // Three points chosen with none picked: refused, nothing computed.
    w->ActionCutFillExecute();
    EXPECT_EQ(Asked(), std::vector<int>{msg::kPickThreePointsFirst});
    EXPECT_FALSE(survey.Analysis.bHasCutFill);
    p->prompt.Reset();

    // A click off the model is refused and kept out; Esc ends the picking with nothing kept.
    act = pickButton;
    // Picking starts; the dialog closes and the survey view takes the clicks.
    w->ActionCutFillExecute();
    ASSERT_TRUE(w->FrameImageCAD->Picking());
    Pump(50);
    // Near the lower left corner is off the model, so the click is refused with its message and
    // not kept.
    QTest::mouseClick(panel, Qt::LeftButton, {}, at(0.01, 0.98));
    EXPECT_EQ(Asked(), std::vector<int>{msg::kPickOutsideModel});
    p->prompt.Reset();
    QTest::mouseClick(panel, Qt::LeftButton, {}, at(0.45, 0.45));
    EXPECT_TRUE(w->FrameImageCAD->Picking());
    // Esc after one kept click ends picking and drops that point.
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_FALSE(w->FrameImageCAD->Picking());
    act = [](TFormCutFill&) { return false; };
    w->ActionCutFillExecute();
    EXPECT_TRUE(shown.back().rows.empty()) << "Esc kept no point";

    // Three points on the slope: the heights shown are the model's there; the plane through
    // them passes through each.
    pick({at(0.4, 0.4), at(0.6, 0.42), at(0.5, 0.62)}, [&](TFormCutFill& form) {
        w->grab().save("/work/shots/analysis5/three-points-picked.png");
        form.grab().save("/work/shots/analysis5/three-points-dialog.png");
        return true;
    });
    // The three picks raised no question.
    ASSERT_TRUE(Asked().empty()) << p->prompt.Texts.front();
    ASSERT_EQ(shown.back().rows.size(), 3u);
    EXPECT_TRUE(shown.back().bThreePoints) << "the picked points are offered";
    ASSERT_TRUE(survey.Analysis.bHasCutFill);
    const TReferencePlane plane = survey.Analysis.plane;
    EXPECT_EQ(plane.eKind, TReferencePlane::TKind::ThroughPoints);
    std::set<QString> heights;
    for (const auto& row : shown.back().rows) {
        const TPoint2D ptAt{row[0].toDouble(), row[1].toDouble()};
        double z = 0.0;
        // GetQuota gives the model's height at the point. Each shown height must match it within 5
        // cm, and the plane must pass through each point.
        ASSERT_TRUE(Mesh().GetQuota(ptAt, z)) << row[0].toStdString();
        EXPECT_NEAR(row[2].toDouble(), z, 0.05);
        EXPECT_NEAR(plane.At(ptAt.fX, ptAt.fY), z, 0.05);
        heights.insert(row[2]);
    }
    EXPECT_EQ(heights.size(), 3u) << "three different heights on the slope";
    EXPECT_TRUE(w->ReportText().contains(QString::fromStdString(MessageText(msg::kReportPlaneThreePoints))));
    EXPECT_EQ(w->AnalysisLayerShown(), TAnalysisKind::CutFill);
    Pump(50);
    w->grab().save("/work/shots/analysis5/three-points-layer.png");

    // The same three points with one height typed for all: the horizontal plane there, to the
    // cubic metre of the horizontal plane's own run. A height that is no number is refused.
    const double fLevel = std::round((zMin + zMax) / 2.0);
    act = [](TFormCutFill& form) {
        // Row index 1 gets a height that is no number and is refused.
        form.twPoints->item(1, 2)->setText("12x");
        return true;
    };
    w->ActionCutFillExecute();
    EXPECT_EQ(Asked(), std::vector<int>{TMainFormZorvik::kGeneralErrorId});
    EXPECT_TRUE(shown.back().bThreePoints) << "the last plane's points are offered again";
    p->prompt.Reset();
    act = [&](TFormCutFill& form) {
        for (int r = 0; r < 3; ++r) form.twPoints->item(r, 2)->setText(QString::number(fLevel, 'f', 1).replace('.', ','));
        return true;
    };
    w->ActionCutFillExecute();
    ASSERT_TRUE(Asked().empty()) << p->prompt.Texts.front();
    const TCutFillResult level = survey.Analysis.cutFill;
    // Three equal heights give a plane with zero slopes.
    EXPECT_NEAR(survey.Analysis.plane.fA, 0.0, 1e-12);
    EXPECT_NEAR(survey.Analysis.plane.fB, 0.0, 1e-12);
    act = [&](TFormCutFill& form) {
        form.rbHeight->setChecked(true);
        form.edHeight->setText(QString::number(fLevel, 'f', 1));
        return true;
    };
    // The same level typed as one height; both volumes must agree within 1 m³.
    w->ActionCutFillExecute();
    EXPECT_GT(level.fCut, 1000.0);
    EXPECT_GT(level.fFill, 1000.0);
    EXPECT_NEAR(level.fCut, survey.Analysis.cutFill.fCut, 1.0);
    EXPECT_NEAR(level.fFill, survey.Analysis.cutFill.fFill, 1.0);

    // Three points on one line make no plane: refused with the reason, the result kept.
    const double fCutBefore = survey.Analysis.cutFill.fCut;
    // Three points on one row of the view lie on a line: refused, and the previous horizontal
    // plane and result stay.
    pick({at(0.4, 0.5), at(0.5, 0.5), at(0.6, 0.5)}, [](TFormCutFill&) { return true; });
    EXPECT_EQ(Asked(), std::vector<int>{msg::kPlanePointsInLine});
    EXPECT_EQ(survey.Analysis.plane.eKind, TReferencePlane::TKind::Horizontal);
    EXPECT_EQ(survey.Analysis.cutFill.fCut, fCutBefore);
}

TEST_F(MainWindow, ProfileDrawnInTheSurveyViewIsKeptChartedAndMarksTheProjectChanged)
{
    EXPECT_FALSE(w->ActionDrawProfile->isEnabled());
    AcquireSrtmModel();
    w->ActionDownloadImageExecute();
    ASSERT_TRUE(Asked().empty()) << Asked().front();
    ASSERT_TRUE(w->ActionDrawProfile->isEnabled());
    TMissionObject& survey = *w->Document().GetMissionSel();
    QWidget* panel = w->FrameImageCAD->ImagePanelView;
    const auto at = [&](double fx, double fy) { return QPoint(int(panel->width() * fx), int(panel->height() * fy)); };

    // Clicks while the mode is off draw nothing; Esc drops a line being drawn.
    w->ActionImageCADExecute();
    Pump(50);
    // A click before the mode is on adds no point.
    QTest::mouseClick(panel, Qt::LeftButton, {}, at(0.45, 0.5));
    w->ActionDrawProfile->setChecked(true);
    EXPECT_TRUE(w->FrameImageCAD->DrawingProfile());
    QTest::mouseClick(panel, Qt::LeftButton, {}, at(0.45, 0.5));
    QTest::mouseClick(panel, Qt::LeftButton, {}, at(0.55, 0.5));
    EXPECT_EQ(w->FrameImageCAD->ProfileDraft().size(), 2u);
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_FALSE(w->FrameImageCAD->DrawingProfile());
    EXPECT_FALSE(w->ActionDrawProfile->isChecked());
    EXPECT_TRUE(survey.Profiles.Empty());

    // One vertex is no line: refused with a reason, nothing kept.
    w->ActionDrawProfile->setChecked(true);
    // A double click as the only point makes a one-vertex line, which is refused.
    QTest::mouseDClick(panel, Qt::LeftButton, {}, at(0.5, 0.5));
    EXPECT_EQ(Asked(), std::vector<int>{TMainFormZorvik::kGeneralErrorId});
    EXPECT_TRUE(survey.Profiles.Empty());
    p->prompt.Reset();

    // West to east, finished by a double click (its point the last vertex, once), and a
    // second line finished by Enter.
    const fs::path project = ScratchPath("profiles.cvf");
    fs::remove(project);
    // Saved first, so the profile alone marks the project changed.
    p->files.SaveAnswers.push_back(TSaveDialogResult{project.string(), 1});
    w->ActionSaveAsExecute();
    ASSERT_FALSE(w->Document().SomethingChanged());
    w->ActionDrawProfile->setChecked(true);
    QTest::mouseClick(panel, Qt::LeftButton, {}, at(0.42, 0.45));
    QTest::mouseClick(panel, Qt::LeftButton, {}, at(0.5, 0.55));
    // The double click's point is the third vertex, added only once.
    QTest::mouseDClick(panel, Qt::LeftButton, {}, at(0.58, 0.5));
    ASSERT_TRUE(Asked().empty()) << p->prompt.Texts.front();
    ASSERT_EQ(survey.Profiles.Lines().size(), 1u);
    const std::vector<TPoint2D>& pts = survey.Profiles.Lines()[0].points;
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_LT(pts[0].fX, pts[1].fX);
    EXPECT_LT(pts[1].fX, pts[2].fX);
    // The view's y grows downward: the second point, lower in the view, has the smaller northing.
    EXPECT_GT(pts[0].fY, pts[1].fY) << "lower in the view is further south";
    ASSERT_NE(w->ProfileChart, nullptr);
    EXPECT_TRUE(w->ProfileChart->isVisible());
    EXPECT_EQ(w->ProfileChart->windowTitle().toStdString(), survey.Profiles.Lines()[0].sName);
    EXPECT_TRUE(w->Document().SomethingChanged());
    EXPECT_TRUE(w->ReportText().contains(QString::fromStdString(survey.Profiles.Lines()[0].sName)));
    Pump(50);
    w->grab().save("/work/shots/analysisui/profile-view.png");
    w->ProfileChart->grab().save("/work/shots/analysisui/profile-chart.png");

    w->ActionDrawProfile->setChecked(true);
    QTest::mouseClick(panel, Qt::LeftButton, {}, at(0.5, 0.3));
    QTest::mouseClick(panel, Qt::LeftButton, {}, at(0.5, 0.7));
    // Enter finishes the second line with two vertices.
    QTest::keyClick(panel, Qt::Key_Return);
    ASSERT_EQ(survey.Profiles.Lines().size(), 2u);
    EXPECT_NE(survey.Profiles.Lines()[0].sName, survey.Profiles.Lines()[1].sName);

    // Saved and opened again, the two lines are there and drawn.
    w->ActionSaveExecute();
    ASSERT_FALSE(w->Document().SomethingChanged());
    w->ActionNewDocumentExecute();
    ASSERT_TRUE(w->Document().GetMissionSel()->Profiles.Empty());
    p->files.OpenAnswers.push_back(project.string());
    w->ActionOpenExecute();
    ASSERT_TRUE(Asked().empty()) << p->prompt.Texts.front();
    const TSurveyProfiles& loaded = w->Document().GetMissionSel()->Profiles;
    ASSERT_EQ(loaded.Lines().size(), 2u);
    EXPECT_EQ(loaded.Lines()[0].points.size(), 3u);
    EXPECT_EQ(loaded.Lines()[1].points.size(), 2u);
}

// The page's pixel of a point (latitude, longitude).
QPoint MapPixel(TMainFormZorvik& w, double fLat, double fLng)
{
    // Asks Leaflet for the container pixel of the point; (-1, -1) when the answer is malformed.
    const QVariantList p = Eval(w, "(function(){var p=map.leaflet().latLngToContainerPoint([" + std::to_string(fLat) + "," +
                                       std::to_string(fLng) + "]);return [p.x,p.y];})()")
                               .toList();
    return p.size() == 2 ? QPoint(qRound(p[0].toDouble()), qRound(p[1].toDouble())) : QPoint(-1, -1);
}

TEST_F(MainWindow, ProfileDrawnOnTheMapJoinsTheSurveyAndAMalformedAnswerIsRefused)
{
    // Greyed before there is a model.
    EXPECT_FALSE(w->ActionDrawProfileOnMap->isEnabled());
    AcquireSrtmModel();
    ASSERT_TRUE(Asked().empty()) << Asked().front();
    ASSERT_TRUE(w->ActionDrawProfileOnMap->isEnabled());
    TMissionObject& survey = *w->Document().GetMissionSel();
    w->MapHost().GotoLatLngZoom(44.270, -71.302, 16);
    Pump(300);
    QWidget* input = w->MissionWebBrowser->focusProxy();
    ASSERT_NE(input, nullptr);

    // Turned on while the zone is drawn: the clicks draw the line, not the zone.
    w->ActionDrawZone->setChecked(true);
    // Turning on profile drawing turns off zone drawing, so the clicks draw the line.
    w->ActionDrawProfileOnMap->setChecked(true);
    EXPECT_FALSE(w->ActionDrawZone->isChecked());
    ASSERT_TRUE(w->MapPageActive());
    const int dZone = ZoneCount(*w);
    const std::vector<std::pair<double, double>> clicks = {{44.2690, -71.3040}, {44.2710, -71.3020}, {44.2695, -71.3000}};
    ClickMap(*w, MapPixel(*w, clicks[0].first, clicks[0].second));
    ClickMap(*w, MapPixel(*w, clicks[1].first, clicks[1].second));
    // The last point comes by a double click that the browser view counts itself.
    testing::DoubleClickAt(input, MapPixel(*w, clicks[2].first, clicks[2].second));
    Pump(300);
    SaveShot(*w, "profile-on-map.png");
    w->grab().save("/work/shots/analysis5/profile-on-map.png");
    EXPECT_TRUE(survey.Profiles.Empty()) << "taken at the next poll";
    w->TimerRefreshTimer();
    ASSERT_TRUE(Asked().empty()) << p->prompt.Texts.front();
    ASSERT_EQ(survey.Profiles.Lines().size(), 1u);
    EXPECT_FALSE(w->ActionDrawProfileOnMap->isChecked());
    EXPECT_EQ(ZoneCount(*w), dZone);
    // In the survey's UTM, within a pixel (1.7 m at zoom 16) of where the clicks were aimed.
    const std::vector<TPoint2D>& pts = survey.Profiles.Lines()[0].points;
    ASSERT_EQ(pts.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // Where each click was aimed, in the survey's UTM; 2.5 m of slack allows about a pixel and
        // a half.
        const TPoint2D aimed = w->Document().FromLatLngToPoint(TPoint2D{clicks[i].second, clicks[i].first});
        EXPECT_NEAR(pts[i].fX, aimed.fX, 2.5) << i;
        EXPECT_NEAR(pts[i].fY, aimed.fY, 2.5) << i;
    }
    ASSERT_NE(w->ProfileChart, nullptr);
    EXPECT_TRUE(w->ProfileChart->isVisible());
    EXPECT_EQ(w->ProfileChart->windowTitle().toStdString(), survey.Profiles.Lines()[0].sName);
    EXPECT_TRUE(w->Document().SomethingChanged());
    EXPECT_EQ(Eval(*w, "polyProfile.getPath().getLength()").toInt(), 0) << "the line leaves the map";
    w->ProfileChart->grab().save("/work/shots/analysis5/profile-on-map-chart.png");

    // Enter finishes a line; Esc drops one.
    w->ActionDrawProfileOnMap->setChecked(true);
    input->setFocus();
    ClickMap(*w, MapPixel(*w, clicks[0].first, clicks[0].second));
    ClickMap(*w, MapPixel(*w, clicks[2].first, clicks[2].second));
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_EQ(survey.Profiles.Lines().size(), 2u);
    EXPECT_EQ(survey.Profiles.Lines()[1].points.size(), 2u);
    w->ActionDrawProfileOnMap->setChecked(true);
    ClickMap(*w, MapPixel(*w, clicks[1].first, clicks[1].second));
    QTest::keyClick(input, Qt::Key_Escape);
    EXPECT_FALSE(w->ActionDrawProfileOnMap->isChecked());
    EXPECT_EQ(Eval(*w, "polyProfile.getPath().getLength()").toInt(), 0);
    EXPECT_EQ(survey.Profiles.Lines().size(), 2u);
    EXPECT_TRUE(Asked().empty()) << p->prompt.Texts.front();

    // A page whose answer is no line: refused with the reason, nothing kept, the mode ended.
    Eval(*w, "var keptGetProfileLine = getProfileLine; true");
    const struct {
        const char* szLine;
        const char* szDone;
    } hostile[] = {{"44.27,-71.30;x", "1"},
                   {"44.27,-71.30;1e999,0", "1"},
                   {"<img src=x onerror=alert(1)>", "1"},
                   {"44.27,-71.30;44.28,-71.31", "yes"}};
    for (const auto& h : hostile) {
        p->prompt.Reset();
        w->ActionDrawProfileOnMap->setChecked(true);
        // The next poll reads the line and the done flag this function writes. The cases are a
        // coordinate that is no number, one that overflows, markup instead of coordinates, and
        // valid points with a done flag other than "1".
        Eval(*w, std::string("getProfileLine = function () { setField('ProfileLine', '") + h.szLine +
                     "'); setField('ProfileDone', '" + h.szDone + "'); }; true");
        w->TimerRefreshTimer();
        EXPECT_EQ(Asked(), std::vector<int>{msg::kMapLineRefused}) << h.szLine;
        EXPECT_FALSE(w->ActionDrawProfileOnMap->isChecked()) << h.szLine;
        EXPECT_EQ(survey.Profiles.Lines().size(), 2u) << h.szLine;
    }
    // A page function that fails is an error box too.
    p->prompt.Reset();
    w->ActionDrawProfileOnMap->setChecked(true);
    input->setFocus();
    // A page function that throws; Enter finishing the line calls it.
    Eval(*w, "getProfileLine = function () { throw new Error('broken'); }; true");
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(Asked().size(), 1u);
    EXPECT_FALSE(w->ActionDrawProfileOnMap->isChecked());
    EXPECT_EQ(survey.Profiles.Lines().size(), 2u);
    Eval(*w, "getProfileLine = keptGetProfileLine; true");
    p->prompt.Reset();

    // Another project has no model: a line being drawn ends with it.
    w->ActionDrawProfileOnMap->setChecked(true);
    if (w->Document().SomethingChanged()) p->prompt.Push({TAnswer::Yes});
    w->ActionNewDocumentExecute();
    EXPECT_FALSE(w->ActionDrawProfileOnMap->isChecked());
    // The page's mouse mode is back to 0 after the new project.
    EXPECT_EQ(Eval(*w, "MouseMode").toInt(), 0);
}

TEST_F(MainWindow, ScreenshotOfTheMapPageShowsTheZoneOverTheTerrain)
{
    DrawZone(*w, kZone);
    w->MapHost().GotoLatLngZoom(44.270, -71.302, 15);
    w->TimerRefreshTimer();
    ASSERT_TRUE(WaitForTiles(*w));
    const QImage shot = w->grab().toImage();
    ASSERT_TRUE(shot.save(QString::fromStdString(ScratchPath("map-page.png"))));
    EXPECT_TRUE(w->ReportText().contains("Bounding Box"));
    EXPECT_TRUE(w->ReportText().contains("Width : ")) << w->ReportText().toStdString();
}

// The drawing settings of Options reach the DXF export: labels on the index contours at the
// height given, the 2D contour polylines, and nothing of either while they are off.
TEST_F(MainWindow, DrawingOptionsAddLabelsAndFlatContoursToTheExportedDxf)
{
    const fs::path folder = ScratchPath("export-drawing");
    fs::remove_all(folder);
    fs::create_directories(folder);
    AcquireSrtmModel();
    w->ContourLineStep->setText("10");
    w->ActionContourLinesExecute();
    ASSERT_GT(Contours().GetPolylineCount(), 3);
    TMeshExport exporter(*w->Document().CoordinateTransformationObj);
    exporter.GetExportFormat();
    const std::int32_t dDxf = FindExportFormat(exporter, "dxf").dFilterIndex;
    ASSERT_GT(dDxf, 0);

    // The entities of a drawing: type, layer and text height (group 40, 0 when absent).
    struct TEntity {
        std::string sType, sLayer;
        double fHeight = 0.0;
    };
    // Reads the DXF as pairs of lines, a group code then a value, each trimmed of spaces and CR.
    // From ENTITIES to ENDSEC, code 0 starts an entity, code 8 sets its layer, and code 40 sets
    // the height of a TEXT.
    const auto entities = [](const fs::path& file) {
        std::istringstream in(testing::ReadAll(file));
        std::vector<TEntity> out;
        bool bInEntities = false;
        for (std::string sCode, sValue; std::getline(in, sCode) && std::getline(in, sValue);) {
            const auto trim = [](std::string& t) {
                t.erase(0, t.find_first_not_of(" \r"));
                t.erase(t.find_last_not_of(" \r") + 1);
            };
            trim(sCode);
            trim(sValue);
            if (sCode == "2" && sValue == "ENTITIES") bInEntities = true;
            if (!bInEntities) continue;
            if (sCode == "0") {
                if (sValue == "ENDSEC") break;
                out.push_back({sValue, "", 0.0});
            } else if (!out.empty() && sCode == "8") {
                out.back().sLayer = sValue;
            } else if (!out.empty() && sCode == "40" && out.back().sType == "TEXT") {
                out.back().fHeight = std::stod(sValue);
            }
        }
        return out;
    };

    p->files.SaveAnswers.push_back(TSaveDialogResult{(folder / "plain.dxf").string(), dDxf});
    w->ActionExportExecute();
    const std::vector<TEntity> plain = entities(folder / "plain.dxf");
    ASSERT_FALSE(plain.empty());
    // Flat contours are LWPOLYLINE entities on either 2D contour layer.
    const auto isFlatContour = [](const TEntity& e) {
        return e.sType == "LWPOLYLINE" &&
               (e.sLayer == "CURVE_LIVELLO_DIRETTRICI_2D" || e.sLayer == "CURVE_LIVELLO_SECONDARIE_2D");
    };
    // By default the drawing has neither labels nor flat contours.
    for (const TEntity& e : plain) {
        EXPECT_NE(e.sType, "TEXT");
        EXPECT_FALSE(isFlatContour(e)) << e.sLayer;
    }

    p->options = [&](TFormZorvikOptions& dlg) {
        EXPECT_FALSE(dlg.ckDxfLabels->isChecked());
        // The height box shows its special text while the height is automatic.
        EXPECT_EQ(dlg.spLabelHeight->text(), dlg.spLabelHeight->specialValueText()) << "automatic by default";
        dlg.ckDxfLabels->setChecked(true);
        dlg.ckDxf2DContours->setChecked(true);
        dlg.spLabelHeight->setValue(7.5);
        dlg.spLabelSpacing->setValue(400.0);
        return true;
    };
    w->ActionOptionsExecute();
    const TDXFContourOptions stored = ReadDrawingOptions(w->Settings());
    EXPECT_TRUE(stored.bLabels && stored.b2DContours);
    EXPECT_DOUBLE_EQ(stored.fLabelHeight, 7.5);
    EXPECT_DOUBLE_EQ(stored.fLabelSpacing, 400.0);

    p->files.SaveAnswers.push_back(TSaveDialogResult{(folder / "labelled.dxf").string(), dDxf});
    w->ActionExportExecute();
    std::size_t dLabels = 0, dFlat = 0;
    for (const TEntity& e : entities(folder / "labelled.dxf")) {
        if (e.sType == "TEXT") {
            ++dLabels;
            EXPECT_EQ(e.sLayer, "QUOTE_CURVE_LIVELLO");
            EXPECT_DOUBLE_EQ(e.fHeight, 7.5);
        }
        if (isFlatContour(e)) ++dFlat;
    }
    EXPECT_GT(dLabels, 0U);
    // One flat contour for each contour polyline.
    EXPECT_EQ(dFlat, static_cast<std::size_t>(Contours().GetPolylineCount()));
}

} // namespace
} // namespace varnolt

int main(int argc, char** argv)
{
    // A custom URL scheme must be registered before the QApplication exists.
    varnolt::TQtMapSchemeHandler::RegisterScheme();
    QApplication app(argc, argv);
    // Tests close the window ("Exit") and show it again; that must not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    varnolt::InitAppResources();
    ::testing::InitGoogleTest(&argc, argv);
    // The session starts the local service before any test runs.
    auto session = std::make_unique<varnolt::TSession>();
    varnolt::gSession = session.get();
    const int rc = RUN_ALL_TESTS();
    // The window goes first, while the service still runs; the service goes when the session is
    // reset.
    session->window.reset();
    varnolt::gSession = nullptr;
    session.reset();
    return rc;
}
