// The main window's commands: project, survey and support commands of the ribbon.

#include "app/mainwindow/TMainFormZorvik.h"

#include "acquisition/TGoogleMapElevationHost.h"
#include "acquisition/TOpenElevationClient.h"
#include "acquisition/TSRTMTilesManager.h"
#include "acquisition/TTileCache.h"
#include "app/mainwindow/FailureText.h"
#include "core/WorkingFolder.h"
#include "app/adapters/TQtMapSchemeHandler.h"
#include "app/adapters/TQtScriptHost.h"
#include "app/mainwindow/DownloadSettings.h"
#include "app/mainwindow/DrawingSettings.h"
#include "app/mainwindow/TFormZorvikOptions.h"
#include "app/mainwindow/TOutputCrsChooser.h"
#include "app/mainwindow/TRegEditManager.h"
#include "app/ports/IFileChooser.h"
#include "app/ports/IWebPageOpener.h"
#include "app/surveyview/TFrameImageCAD.h"
#include "core/MessageIds.h"
#include "core/MessageTable.h"
#include "core/NumberFormat.h"
#include "core/UnitSystem.h"
#include "core/ports/IProgressSink.h"
#include "document/TMainDocument.h"
#include "export/TMeshExport.h"
#include "geometry/ZoneShape.h"
#include "mapbridge/TGoogleMapObject.h"
#include "terrain/ContourParameters.h"
#include "pipeline/TSurveyPipeline.h"
#include "pipeline/TZoneFile.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace varnolt {

namespace {

// Filters are written as description, then a bar, then the file patterns, which is the form the
// file chooser receives.
constexpr const char* kProjectFilter = "Varnolt project (*.cvf)|*.cvf";
constexpr const char* kProjectExt = "cvf";
constexpr const char* kZoneFilter =
    "Zone files (GeoJSON, KML, KMZ, Shapefile, GeoPackage)|*.geojson;*.json;*.kml;*.kmz;*.shp;*.gpkg|All files|*";
// Settings that keep the folder each file dialog last used, and the recent projects.
constexpr const char* kProjectFolderKey = "ProjectFolder";
// Setting that keeps the folder of the last export, kept apart from the project folder.
constexpr const char* kExportFolderKey = "ExportFolder";
// All recent project paths are kept in this one setting, joined by kRecentSeparator.
constexpr const char* kRecentProjectsKey = "RecentProjects";
// Separates the recent projects in their one setting (no file name holds it).
constexpr char kRecentSeparator = '\n';

// True for any extension, so "survey.v2" counts as having one and gets no .cvf or export extension
// added.
bool HasExtension(const std::string& sFileName) { return !std::filesystem::path(sFileName).extension().empty(); }

// The map's zone is refused, with the reason shown, when it encloses no area or its edges
// cross: no model or image of such a zone is what the user wants.
bool ZoneShapeIsUsable(TGoogleMapObject& map, IUserPrompt& prompt)
{
    // The check runs on the vertices as they stand on the map, not on the survey's stored
    // perimeter.
    std::vector<TPoint2D> vertices;
    for (int i = 0; i < map.GetZoneVertexCount(); ++i) vertices.push_back(map.GetZoneVertex(i));
    const TZoneShapeCheck check = CheckZoneShape(vertices, true);
    if (check.bZeroArea) {
        prompt.ShowError(msg::kZoneWithoutArea, MessageText(msg::kZoneWithoutArea));
    } else if (check.bSelfIntersecting) {
        std::string sText = MessageText(msg::kZoneEdgesCross);
        // Each value is passed in turn to FormatMessageText: edge A, edge B, then the crossing
        // point's Y and X.
        for (const std::string& v : {std::to_string(check.dEdgeA), std::to_string(check.dEdgeB),
                                     FormatValue7(check.ptMeet.fY, UK_NONE), FormatValue7(check.ptMeet.fX, UK_NONE)}) {
            sText = FormatMessageText(sText, v);
        }
        prompt.ShowError(msg::kZoneEdgesCross, sText);
    }
    // The check's own bool conversion gives the answer; the messages above only explain a refusal.
    return static_cast<bool>(check);
}

} // namespace

// ---- Project commands ------------------------------------------------------------------------

void TMainFormZorvik::ActionNewDocumentExecute()
{
    // Replaces the project with an empty default one and clears everything drawn on the map.
    // Nothing happens unless MayReplaceProject agrees.
    Guarded([this] {
        if (!MayReplaceProject()) return;
        const TZoneDrawing drawing(*this);
        ShowMapPage();
        // The view must not keep pointers into the surveys that are about to go.
        MainDocument->ImgViewObj->SetImageParams(nullptr);
        FrameImageCAD->SetSurvey(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        // The surveys are deleted only after the view and the image parameters were detached from
        // them above.
        MainDocument->DeleteAllMission();
        MainDocument->ResetProjectFileName();
        // A default survey takes the place of the deleted ones before the view is bound to it.
        MainDocument->CreateDefaultMission();
        BindSurveyView();
        sProjectFileName = MainDocument->sProjectFileName;
        UpdateCaption(sProjectFileName);
        WaitForMapPage(-1);
        TGoogleMapObject& map = *MissionGoogleMapObject;
        map.ResetDronePosition();
        map.DeleteAllZoneVertex();
        map.DeleteFlightPathAllVertex();
        map.DeleteAllDisableFlightPath();
        map.ResetMarkerPos();
        map.ClearMarkers();
        DropZoneSnapshot();
        // -1 is passed as the selected mission type.
        MainDocument->SetSelMissionType(-1);
        RefreshSurvey();
        ZoneReplacedOnMap();
        // An empty project holds nothing to lose.
        SyncZoneChangeCount();
        // The changed flag is reset last, after all the steps above that could set it.
        MainDocument->ResetChangedFlag();
    });
}

void TMainFormZorvik::ActionOpenExecute()
{
    Guarded([this] {
        if (!MayReplaceProject()) return;
        SetDialogFolder(kProjectFolderKey);
        // The folder of the chosen file is stored, so the next open dialog starts there.
        const std::optional<std::string> file = FServices.Files.RunOpenDialog(kProjectFilter, kProjectExt);
        if (!file || file->empty()) return;
        RememberDialogFolder(kProjectFolderKey, *file);
        LoadProjectFile(*file);
    });
}

void TMainFormZorvik::OpenRecentProjectExecute(int index)
{
    Guarded([this, index] {
        const std::vector<std::string> recent = RecentProjects();
        // The index is checked against the list as it is read now, before any question about
        // unsaved work is asked.
        if (index < 0 || index >= static_cast<int>(recent.size())) return;
        if (!MayReplaceProject()) return;
        LoadProjectFile(recent[static_cast<std::size_t>(index)]);
    });
}

void TMainFormZorvik::OpenDroppedProject(const std::string& sFileName)
{
    Guarded([this, &sFileName] {
        if (!MayReplaceProject()) return;
        LoadProjectFile(sFileName);
    });
}

// A project nobody touched since "New" or since it was opened or saved is replaced without a
// question.
bool TMainFormZorvik::MayReplaceProject()
{
    // Ask is reached only when something changed, and only Yes allows the replacement.
    return !MainDocument->SomethingChanged() || Ask(msg::kAskOpenWithoutSaving) == TAnswer::Yes;
}

void TMainFormZorvik::LoadProjectFile(const std::string& sFileName)
{
    // Loading lets events run (progress, page calls); the poll must not take the half-drawn
    // zone for the project's.
    const TZoneDrawing drawing(*this);
    // Detaches the view and removes every survey, then loads the file. If the file is damaged and
    // the user agrees, it loads again with the extra argument true. Either way the view is rebound
    // and the recent list updated; on failure the project is left nameless.
    ShowMapPage();
    DropZoneSnapshot();
    MainDocument->ImgViewObj->SetImageParams(nullptr);
    // The view must let go of the old surveys before DeleteAllMission removes them.
    FrameImageCAD->SetSurvey(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    MainDocument->DeleteAllMission();
    // The caption shows the file being loaded while the load runs.
    sProjectFileName = sFileName;
    UpdateCaption(sProjectFileName);
    WaitForMapPage(-1);
    // The namespace qualifier calls the free loading function, not this member of the same name.
    bool bLoaded = varnolt::LoadProjectFile(*MainDocument, sFileName, FServices.Progress).Ok();
    // A damaged file opens only when the user wants it anyway, knowing it is damaged.
    bool bDeclined = false;
    if (!bLoaded && MainDocument->LastLoadFoundDamage()) {
        bDeclined = FServices.Prompt.AskYesNo(msg::kAskOpenDamaged,
                                              FormatMessageText(MessageText(msg::kAskOpenDamaged), sFileName)) != TAnswer::Yes;
        if (!bDeclined) {
            // Whatever the first attempt left behind is deleted before the second load.
            MainDocument->DeleteAllMission();
            bLoaded = varnolt::LoadProjectFile(*MainDocument, sFileName, FServices.Progress, true).Ok();
        }
    }
    // The view is bound after success and after failure alike.
    BindSurveyView();
    // A file that loaded moves to the head of the recent list; one that failed is removed from it.
    RememberRecentProject(sFileName, bLoaded);
    if (bLoaded) {
        MainDocument->AssignSelImageAtView(false);
        ModelParametersToPanel();
        // Each load remark is put on its own line in one message.
        if (const std::vector<std::string>& remarks = MainDocument->GetLoadRemarks(); !remarks.empty()) {
            std::string sList;
            for (const std::string& r : remarks) sList += "\n" + r;
            FServices.Prompt.ShowError(msg::kLoadRemarks, FormatMessageText(MessageText(msg::kLoadRemarks), sList));
        }
        // The opened model and image belong to the opened zone: editing it asks first, as
        // after an acquisition.
        if (TMissionObject* survey = Survey();
            survey != nullptr && (survey->MeshBuilderObj->GetPointCount() > 0 || HasPicture(*survey))) {
            // A snapshot of the loaded zone is taken only when the survey has model points or a
            // picture.
            TakeZoneSnapshot();
        }
        ZoneReplacedOnMap();
        // Filling the panel and drawing the stored zone are no edits of the user's.
        SyncZoneChangeCount();
        MainDocument->ResetChangedFlag();
    } else {
        // The refused file is not this document's: a later "Save Project" must ask where to
        // write instead of replacing it, and the surveys it replaced are gone already.
        MainDocument->ResetProjectFileName();
        sProjectFileName = MainDocument->sProjectFileName;
        UpdateCaption(sProjectFileName);
        // A damaged file the user declined to open shows no second error.
        if (!bDeclined) ShowMessageError(msg::kInvalidFileFormat);
    }
    // Command states follow the outcome, whichever branch ran.
    UpdateCommandStates();
}

// A project that still has no real file name goes through Save As, so the user chooses where it is
// written.
void TMainFormZorvik::ActionSaveExecute()
{
    Guarded([this] {
        sProjectFileName = MainDocument->sProjectFileName;
        if (MainDocument->ProjectFileNameIsNoName()) {
            ActionSaveAsExecute();
            return;
        }
        SaveToFile(sProjectFileName);
    });
}

void TMainFormZorvik::ActionSaveAsExecute()
{
    Guarded([this] {
        SetDialogFolder(kProjectFolderKey);
        const std::optional<TSaveDialogResult> chosen =
            FServices.Files.RunSaveDialog(kProjectFilter, kProjectExt, MainDocument->sProjectFileName);
        if (!chosen || chosen->sFileName.empty()) return;
        RememberDialogFolder(kProjectFolderKey, chosen->sFileName);
        std::string sName = chosen->sFileName;
        // .cvf is added only when the chosen name has no extension at all.
        if (!HasExtension(sName)) sName += ".cvf";
        sProjectFileName = sName;
        // The caption and sProjectFileName change before the write, whether or not the write then
        // works.
        UpdateCaption(sProjectFileName);
        SaveToFile(sName);
    });
}

// The stored zone is exactly the map's zone (empty when the map has none).
void TMainFormZorvik::SaveToFile(const std::string& sFileName)
{
    // The map's zone, read into onMap, is copied into the selected survey's perimeter when that
    // survey has one; zone edits made on the map are saved this way.
    TMissionPerimeter onMap;
    ReadZoneFromMap(&onMap);
    if (PMissionPerimeter* zone = MainDocument->GetMissionPerimeterSel(); zone != nullptr && *zone) {
        (*zone)->Assign(onMap);
    }
    // The first save is plain. Only a refusal because the file is read-only leads to the question
    // and to a second save with the override argument.
    TStepResult saved = SaveProjectFile(*MainDocument, sFileName, FServices.Progress);
    if (!saved.Ok() && MainDocument->LastSaveRefusedReadOnly()) {
        // Replacing a read-only project is the user's decision; No writes nothing.
        if (FServices.Prompt.AskYesNo(msg::kAskReplaceReadOnly,
                                      FormatMessageText(MessageText(msg::kAskReplaceReadOnly), sFileName)) != TAnswer::Yes) {
            // bSaveFailed is how ConfirmExit learns that the save it asked for did not happen.
            bSaveFailed = true;
            return;
        }
        saved = SaveProjectFile(*MainDocument, sFileName, FServices.Progress, true);
    }
    if (!saved.Ok()) {
        bSaveFailed = true;
        FServices.Prompt.ShowError(
            kGeneralErrorId, tr("The project could not be saved to \"%1\": %2")
                                 .arg(QString::fromStdString(sFileName), QString::fromStdString(MainDocument->GetLastFileError()))
                                 .toStdString());
        return;
    }
    // Only a save that worked puts the file at the head of the recent list.
    RememberRecentProject(sFileName, true);
}

// Returns whether the program may end. Nothing changed, No, and a save that worked all give true;
// Cancel and a failed save give false.
bool TMainFormZorvik::ConfirmExit()
{
    if (!MainDocument->SomethingChanged()) return true;
    const TAnswer answer = FServices.Prompt.AskYesNoCancel(2011, MessageText(msg::kAskSaveBeforeExit));
    if (answer == TAnswer::Cancel) return false;
    if (answer == TAnswer::Yes) {
        // A save that failed must not end the program: the work would be lost with it.
        bSaveFailed = false;
        ActionSaveExecute();
        if (bSaveFailed) return false;
    }
    return true;
}

void TMainFormZorvik::ActionExitExecute()
{
    Guarded([this] {
        if (!ConfirmExit()) return;
        // Set before close(), so closeEvent accepts without asking a second time.
        bExitRequested = true;
        close();
    });
}

// The frame's close button and the window manager's close key end the program only as "Exit"
// would: after the same question, and not when it is cancelled or the save fails.
void TMainFormZorvik::closeEvent(QCloseEvent* event)
{
    // After Exit has asked, the question is not repeated; otherwise it is asked here and its
    // answer decides.
    if (!bExitRequested) {
        Guarded([this] { bExitRequested = ConfirmExit(); });
    }
    if (bExitRequested) {
        event->accept();
    } else {
        event->ignore();
    }
}

namespace {

// The host names of addresses, each once, in their order.
std::string Servers(std::initializer_list<std::string> addresses)
{
    std::vector<std::string> hosts;
    for (const std::string& s : addresses) {
        // Empty host names are skipped and each host keeps only its first place, so three tile
        // addresses on one server give that server once.
        std::string sHost = ServerOfAddress(s);
        if (!sHost.empty() && std::find(hosts.begin(), hosts.end(), sHost) == hosts.end()) hosts.push_back(std::move(sHost));
    }
    std::string sList;
    // Hosts are joined with a comma and a space, with none before the first.
    for (const std::string& sHost : hosts) sList += (sList.empty() ? "" : ", ") + sHost;
    return sList;
}

// Collects the host names for each kind of service the current addresses use, for the options
// dialog to list.
TServicesInUse ServicesInUse(const TServiceAddresses& a)
{
    const TMapServiceEndpoints& e = a.Endpoints();
    TServicesInUse s;
    s.sTiles = Servers({e.sTerrainTiles, e.sSatelliteTiles, e.sRoadmapTiles});
    s.sStaticMap = Servers({a.StaticMapBase()});
    s.sOpenGeocoder = Servers({e.sOpenGeocoder});
    s.sKeyedGeocoder = Servers({e.sGeocode});
    s.sOpenElevation = Servers({e.sOpenElevation});
    s.sKeyedElevation = Servers({e.sElevation});
    // The DEM list puts the resolved archive host first, then the bases of the three DEM sources.
    s.sDemSources = Servers({TSRTMTilesManager::ResolveArchiveHost(a.SRTMArchive()), a.DemBase(TDemSource::Srtm1),
                             a.DemBase(TDemSource::Copernicus30), a.DemBase(TDemSource::Copernicus90)});
    s.sPositionLookup = Servers({a.GeoInfo().sBaseUrl});
    return s;
}

} // namespace

std::string TMainFormZorvik::WorkingFolder() const
{
    // An empty configured folder falls back to DefaultWorkingFolder.
    return FServices.sWorkingFolder.empty() ? DefaultWorkingFolder() : FServices.sWorkingFolder;
}

// Fills the options dialog from the settings store and the document, then runs it. On acceptance
// it writes the settings back, rebuilds the service addresses from the store, and applies the UTM
// and unit choices.
void TMainFormZorvik::ActionOptionsExecute()
{
    Guarded([this] {
        TFormZorvikOptions dlg(FServices.WebPages, FServices.Links.sGetKeyUrl, FServices.Links.sKeyHowToUrl, this);
        std::string sOldKey;
        RegEditObj->RegReadString("GoogleKey", sOldKey);
        dlg.GoogleKey->setText(QString::fromStdString(sOldKey));
        dlg.FillLists();
        // findData gives -1 for a unit system missing from the list; max turns that into the first
        // entry.
        dlg.cbUMSystem->setCurrentIndex(std::max(0, dlg.cbUMSystem->findData(static_cast<int>(GetUnitSystem()))));
        dlg.ZoneUTM->setText(QString::number(MainDocument->GetFusoUTM()));
        dlg.HemisphereUTM->setCurrentIndex(MainDocument->GetSouthHemisphere() ? 1 : 0);
        dlg.ckUTMAuto->setChecked(MainDocument->GetUTMAuto());
        dlg.cbLanguages->setCurrentIndex(LangInUse);
        // A forced zone starts from the survey's own until one is chosen.
        dlg.OutputCrs->spUtmZone->setValue(MainDocument->GetFusoUTM());
        dlg.OutputCrs->cbUtmHemisphere->setCurrentIndex(MainDocument->GetSouthHemisphere() ? 1 : 0);
        dlg.OutputCrs->SetChoice(ReadOutputCrs(*RegEditObj));
        const TDXFContourOptions drawing = ReadDrawingOptions(*RegEditObj);
        dlg.ckDxfLabels->setChecked(drawing.bLabels);
        dlg.ckDxf2DContours->setChecked(drawing.b2DContours);
        dlg.spLabelHeight->setValue(drawing.fLabelHeight);
        dlg.spLabelSpacing->setValue(drawing.fLabelSpacing);
        std::string sLookup;
        RegEditObj->RegReadString(kPositionLookupSetting, sLookup);
        dlg.ckPositionLookup->setChecked(sLookup == "1");
        std::string sImageSource;
        RegEditObj->RegReadString(kImageSourceSetting, sImageSource);
        dlg.ckStaticMapImages->setChecked(sImageSource == kStaticMapImages);
        dlg.ckKeyedGeocoder->setChecked(FAddresses.Endpoints().eGeocoder == TServiceFormat::Keyed);
        dlg.ckKeyedElevation->setChecked(FAddresses.Endpoints().eElevation == TServiceFormat::Keyed);
        dlg.ElevationDataset->setText(QString::fromStdString(FAddresses.Endpoints().sElevationDataset));
        dlg.SetServices(ServicesInUse(FAddresses));
        const TImageSettings image = ReadImageSettings(*RegEditObj);
        dlg.spImageMargin->setValue(image.fMarginPercent);
        dlg.spTileCacheCap->setValue(static_cast<double>(image.dCacheCapMB));
        // The clear callback captures the cache and the dialog by reference, so it may only run
        // while this scope is alive, that is while the dialog is open.
        const TTileCache cache(TTileCache::FolderIn(WorkingFolder()));
        dlg.SetCacheSize(cache.SizeBytes());
        // After clearing, the size is read again, so the dialog shows what is left even when
        // clearing failed.
        dlg.OnClearCache = [this, &dlg, &cache] {
            std::string sError;
            if (!cache.Clear(sError))
                FServices.Prompt.ShowError(msg::kTileCacheNotCleared,
                                           FormatMessageText(MessageText(msg::kTileCacheNotCleared), sError));
            dlg.SetCacheSize(cache.SizeBytes());
        };

        const bool bOk = FServices.RunOptionsDialog ? FServices.RunOptionsDialog(dlg) : dlg.exec() == QDialog::Accepted;
        if (!bOk) return;

        SetLanguage(dlg.cbLanguages->currentIndex());
        // When the CRS control returns no choice, the stored CRS is left as it was.
        if (const std::optional<TOutputCrs> crs = dlg.OutputCrs->Choice()) WriteOutputCrs(*RegEditObj, *crs);
        WriteDrawingOptions(*RegEditObj, {dlg.ckDxfLabels->isChecked(), dlg.ckDxf2DContours->isChecked(),
                                          dlg.spLabelHeight->value(), dlg.spLabelSpacing->value()});
        RegEditObj->RegWriteString(kPositionLookupSetting, dlg.ckPositionLookup->isChecked() ? "1" : "0");
        RegEditObj->RegWriteString(kImageSourceSetting, dlg.ckStaticMapImages->isChecked() ? kStaticMapImages : "Tiles");
        RegEditObj->RegWriteString(TServiceAddresses::kGeocoderFormatSetting, dlg.ckKeyedGeocoder->isChecked()
                                                                                  ? TServiceAddresses::kKeyedFormat
                                                                                  : TServiceAddresses::kOpenFormat);
        RegEditObj->RegWriteString(TServiceAddresses::kElevationFormatSetting, dlg.ckKeyedElevation->isChecked()
                                                                                   ? TServiceAddresses::kKeyedFormat
                                                                                   : TServiceAddresses::kOpenFormat);
        // An empty dataset keeps the one in use.
        if (const std::string sDataset = dlg.ElevationDataset->text().trimmed().toStdString(); !sDataset.empty()) {
            RegEditObj->RegWriteString(TServiceAddresses::kElevationDatasetSetting, sDataset);
        }
        WriteImageSettings(*RegEditObj, {dlg.spImageMargin->value(), static_cast<std::int64_t>(dlg.spTileCacheCap->value())});
        // The page's searches go where the choice says from now on.
        FAddresses = TServiceAddresses(*RegEditObj, FServices.sServicesBase);
        FScriptHost->Handler()->SetRoutes(TMapServiceRoutes(FAddresses.Endpoints()));
        MissionGoogleMapObject->SetOpenGeocoder(FAddresses.Endpoints().eGeocoder == TServiceFormat::Open);
        const std::string sKey = dlg.GoogleKey->text().toStdString();
        // The built-in key is never stored; the box is cleared instead, so at the end it compares
        // as an empty key with sOldKey.
        if (sKey != TGoogleMapObject::kBuiltInKey) {
            RegEditObj->RegWriteString("GoogleKey", sKey);
        } else {
            dlg.GoogleKey->clear();
        }
        std::int32_t dZone = 0;
        // A zone that is not an integer stops here. Every setting written above stays written,
        // while the UTM, unit and restart handling below does not run.
        if (!TryParseInt(dlg.ZoneUTM->text(), dZone)) {
            ShowConversionError(dlg.ZoneUTM->text());
            return;
        }
        MainDocument->SetFusoUTM(dZone);
        MainDocument->SetSouthHemisphere(dlg.HemisphereUTM->currentIndex() == 1);
        MainDocument->SetUTMAuto(dlg.ckUTMAuto->isChecked());
        // Any index other than 0 selects imperial units.
        if (dlg.cbUMSystem->currentIndex() != 0) {
            SetUnitSystem(US_IMPERIAL);
            RegEditObj->RegWriteString("System", "I");
        } else {
            SetUnitSystem(US_METRIC);
            RegEditObj->RegWriteString("System", "M");
        }
        ModelParametersToPanel();
        // The restart message appears only when the key in the box differs from the one stored
        // before.
        if (dlg.GoogleKey->text().toStdString() != sOldKey) ShowMessageError(msg::kKeyChangedRestart);
        // Every accepted dialog that gets this far marks the document changed, even when nothing
        // was edited.
        MainDocument->HasChanged();
        sProjectFileName = MainDocument->sProjectFileName;
        UpdateCaption(sProjectFileName);
    });
}

// ---- Recent projects and dialog folders -------------------------------------------------------

std::vector<std::string> TMainFormZorvik::RecentProjects() const
{
    // Splits the stored text at each separator and skips empty pieces. "a\n\nb" gives a and b; an
    // empty setting gives an empty list.
    std::string s;
    RegEditObj->RegReadString(kRecentProjectsKey, s);
    std::vector<std::string> names;
    std::size_t b = 0;
    while (b < s.size()) {
        // find returns npos for the last piece, and min turns that into the text's end.
        const std::size_t e = std::min(s.find(kRecentSeparator, b), s.size());
        if (e > b) names.push_back(s.substr(b, e - b));
        b = e + 1;
    }
    return names;
}

// A file just opened or saved goes to the head of the list; one that did not load leaves it.
void TMainFormZorvik::RememberRecentProject(const std::string& sFileName, bool bKeep)
{
    std::vector<std::string> names = RecentProjects();
    // The path is made absolute and normalised, so "./a.cvf" and "a.cvf" in the same folder become
    // one entry.
    const std::string sPath = std::filesystem::absolute(sFileName).lexically_normal().string();
    // The file is removed wherever it was, so it appears at most once.
    std::erase(names, sPath);
    if (bKeep) names.insert(names.begin(), sPath);
    // The list is cut to kRecentProjectsMax, dropping the oldest entries at the tail.
    if (names.size() > static_cast<std::size_t>(kRecentProjectsMax)) names.resize(kRecentProjectsMax);
    std::string s;
    for (const std::string& name : names) {
        if (!s.empty()) s += kRecentSeparator;
        s += name;
    }
    RegEditObj->RegWriteString(kRecentProjectsKey, s);
    RefreshRecentProjectsMenu();
}

// Points the next file dialog at the folder stored under key; an unset key passes an empty folder.
void TMainFormZorvik::SetDialogFolder(const char* key)
{
    std::string sFolder;
    RegEditObj->RegReadString(key, sFolder);
    FServices.Files.SetStartFolder(sFolder);
}

// The chosen file's folder is stored absolute and normalised, so a relative name still records a
// usable folder.
void TMainFormZorvik::RememberDialogFolder(const char* key, const std::string& sFileName)
{
    const std::filesystem::path folder = std::filesystem::absolute(sFileName).parent_path();
    RegEditObj->RegWriteString(key, folder.lexically_normal().string());
}

// ---- Survey commands -------------------------------------------------------------------------

void TMainFormZorvik::ActionClearZoneExecute()
{
    Guarded([this] {
        // Only Yes clears anything; the focus and the refresh below follow in either case.
        if (Ask(msg::kAskResetSurvey) == TAnswer::Yes) {
            TGoogleMapObject& map = *MissionGoogleMapObject;
            map.ClearMarkers();
            map.DeleteAllZoneVertex();
            map.DeleteFlightPathAllVertex();
            if (TMissionObject* survey = Survey()) {
                // The survey's zone, waypoints, model and image are all cleared, matching the map
                // cleared above.
                survey->MissionPerimeter->Clear();
                survey->WaypointManager->Clear();
                survey->Waypoint3DManager->Clear();
                ClearModel(*survey);
                FreeImage(*survey);
            }
            FrameImageCADbtnGoBackClick();
            MainDocument->ResetLastDronePosition(true);
            DropZoneSnapshot();
            MainDocument->HasChanged();
            ZoneReplacedOnMap();
        }
        FocusActiveView();
        RefreshSurvey();
    });
}

void TMainFormZorvik::ActionImportZoneExecute()
{
    Guarded([this] {
        const std::optional<std::string> file = FServices.Files.RunOpenDialog(kZoneFilter, "geojson");
        if (!file || file->empty()) return;
        const TZoneFile read = ReadZoneFile(*file);
        // A read error stops the import before anything on the map changes.
        if (!read.sError.empty()) {
            FServices.Prompt.ShowError(
                kGeneralErrorId, tr("The zone could not be imported: %1").arg(QString::fromStdString(read.sError)).toStdString());
            return;
        }
        std::size_t dChosen = 0;
        // A file with one polygon uses it directly. With several, the user chooses; a cancel, or
        // an answer outside the list, imports nothing.
        if (read.polygons.size() > 1) {
            std::vector<std::string> names;
            for (const TZonePolygon& polygon : read.polygons) {
                names.push_back(
                    tr("%1 (%2 vertices)").arg(QString::fromStdString(polygon.sName)).arg(polygon.vertices.size()).toStdString());
            }
            const std::optional<int> choice = ChooseZonePolygon(names);
            if (!choice || *choice < 0 || static_cast<std::size_t>(*choice) >= names.size()) return;
            dChosen = static_cast<std::size_t>(*choice);
        }
        const TZonePolygon& polygon = read.polygons[dChosen];
        std::vector<TPoint2D> vertices = polygon.vertices;
        const auto dCapacity = static_cast<std::size_t>(TMissionPerimeter::kCapacity);
        // A polygon with more vertices than the perimeter can hold is simplified down to that
        // capacity before it is placed.
        if (vertices.size() > dCapacity) vertices = SimplifyZone(vertices, dCapacity);
        PlaceZoneOnMap(vertices);
        // The status bar mentions the simplification only when the vertex count actually fell.
        if (vertices.size() < polygon.vertices.size()) {
            statusBar()->showMessage(tr("The zone \"%1\" has %2 vertices; it was simplified to %3, the most a zone holds.")
                                         .arg(QString::fromStdString(polygon.sName))
                                         .arg(polygon.vertices.size())
                                         .arg(vertices.size()),
                                     kConfirmationMs);
        }
        FocusActiveView();
    });
}

std::optional<int> TMainFormZorvik::ChooseZonePolygon(const std::vector<std::string>& names)
{
    // A supplied chooser replaces the list dialog.
    if (FServices.ChooseZonePolygon) return FServices.ChooseZonePolygon(names);
    QStringList items;
    for (const std::string& s : names) items << QString::fromStdString(s);
    bool bOk = false;
    const QString picked =
        QInputDialog::getItem(this, tr("Import zone"), tr("The file holds several polygons. Zone:"), items, 0, false, &bOk);
    if (!bOk) return std::nullopt;
    // The dialog returns the chosen text, which is mapped back to its index; two identical entries
    // both map to the first.
    return static_cast<int>(items.indexOf(picked));
}

// The survey's zone becomes these geographic vertices: drawn on the map page in one step the
// user can undo, with the map moved and zoomed to show all of it. An automatic UTM zone
// follows the first vertex.
void TMainFormZorvik::PlaceZoneOnMap(const std::vector<TPoint2D>& lonLat)
{
    TMissionObject* survey = Survey();
    // With no survey, or no vertices, everything is left as it is.
    if (survey == nullptr || lonLat.empty()) return;
    const TZoneDrawing drawing(*this);
    ShowMapPage();
    // This comes before any vertex is converted, since the conversions below use the UTM
    // parameters.
    if (MainDocument->GetUTMAuto()) MainDocument->ResetCalcUTMParams();
    survey->MissionPerimeter->Clear();
    // The survey stores converted plane points, while the map receives the geographic vertices.
    for (const TPoint2D& p : lonLat) survey->MissionPerimeter->AddPoint(MainDocument->FromLatLngToPoint(p));
    MissionGoogleMapObject->ReplaceZone(lonLat);
    MissionGoogleMapObject->FitZone(TMainDocument::kZoneZoomLevel + 3);
    RefreshZoneHistoryStates();
    MainDocument->HasChanged();
    RefreshSurvey();
}

void TMainFormZorvik::ActionDownload3DModelExecute()
{
    Guarded([this] {
        // The panel is read into the parameters before the key check and again after it.
        if (!PanelToModelParameters()) return;
        const P3DModelParameters p = MainDocument->GetModelParametersPtr();
        TMissionObject* survey = Survey();
        if (p == nullptr || survey == nullptr) return;
        // The open elevation API needs no key; the keyed service does.
        const bool bOpenElevation = FAddresses.Endpoints().eElevation == TServiceFormat::Open;
        // A key is checked only for the keyed service with the Google source.
        if (p->ModelSource == MST_GOOGLEAPI && !bOpenElevation && !CheckGoogleKey()) return;
        if (!PanelToModelParameters()) return;
        // Fewer than three vertices on the map enclose no zone.
        if (MissionGoogleMapObject->GetZoneVertexCount() < 3) {
            ShowMessageError(msg::kZoneNotValid);
            return;
        }
        if (!ZoneShapeIsUsable(*MissionGoogleMapObject, FServices.Prompt)) return;
        TMeshBuilder* pMesh = survey->MeshBuilderObj.get();
        // An existing model is replaced only after the user agrees.
        if (pMesh->GetTriangleCount() > 0 && Ask(msg::kAskReplaceModel) != TAnswer::Yes) return;
        if (p->ModelSource == MST_DEMFILE) {
            const auto file = FServices.Files.RunOpenDialog(
                "DEM files (*.tif *.tiff *.hgt *.asc *.img *.vrt *.dem)|*.tif;*.tiff;*.hgt;*.asc;*.img;*.vrt;*.dem|"
                "All files (*.*)|*.*",
                "tif");
            if (!file || file->empty()) return;
            // The DEM source needs a file, and a cancelled dialog ends the command.
            p->sDemFile = *file;
        }

        TMissionPerimeter perimeter;
        ReadZoneFromMap(&perimeter);
        TGoogleMapElevationHost pageHost(*MissionGoogleMapObject, [this] { PumpEvents(); });
        // With the open API the map still shows the paths and blocks, while the samples along
        // each path are asked of the API in batches.
        TOpenElevationClient openClient(FAddresses.OpenElevation(), FServices.Downloader);
        // Its waits let the window breathe (and the progress window's Abort be clicked).
        openClient.SetSleep([this](std::chrono::milliseconds wait) {
            // The wait is split into 10 ms sleeps with events processed in between; a 250 ms wait
            // gives about 25 rounds.
            const auto until = std::chrono::steady_clock::now() + wait;
            while (std::chrono::steady_clock::now() < until) {
                PumpEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        // The client keeps the API's pace itself: the sampler's own pauses are then not needed
        // unless the settings ask for them.
        MainDocument->GMap3DModel->SetPauseStep(
            ReadElevationPauseStep(*RegEditObj, FAddresses.UsesOneServer() || bOpenElevation));
        TOpenElevationHost openHost(openClient, &pageHost);
        // With the open format the open host samples, and the map page still draws; otherwise the
        // page host does everything.
        IElevationMapHost* host = bOpenElevation ? static_cast<IElevationMapHost*>(&openHost) : &pageHost;
        TPipelinePorts ports{FServices.Progress, FServices.Prompt, FServices.Downloader, host};
        ports.DemBases = {FAddresses.DemBase(TDemSource::Srtm1), FAddresses.DemBase(TDemSource::Copernicus30),
                          FAddresses.DemBase(TDemSource::Copernicus90)};
        ports.sWorkingFolder = FServices.sWorkingFolder;
        // The earlier failure is cleared, so only this run's failures are explained.
        FElevationFailure.reset();
        const TStepResult result = AcquireTerrainModel(*MainDocument, *survey, perimeter, *p, ports);
        // Failed paths are recorded with the service address and the first reason given.
        if (openHost.FailedPaths() > 0)
            FElevationFailure = DownloadFailureFacts(openClient.BaseUrl(), openHost.FirstFailureReason());
        bool bGood = result.Ok();
        // A request the service did not answer leaves a hole in the model.
        if (p->ModelSource == MST_GOOGLEAPI && ExplainElevationServiceFailure()) {
            bGood = false;
        } else if (!bGood) {
            ExplainModelFailure(result, p->ModelSource);
        }
        if (bGood) {
            TakeZoneSnapshot();
            RefreshSurveyView();
            MainDocument->HasChanged();
        } else {
            // A failed acquisition clears the model, so no partial model remains.
            ClearModel(*survey);
        }
        RefreshSurvey();
    });
}

void TMainFormZorvik::ActionDownloadImageExecute()
{
    Guarded([this] {
        std::string sImageSource;
        RegEditObj->RegReadString(kImageSourceSetting, sImageSource);
        // Only the exact stored value selects static map images; any other value, an empty one
        // included, means tiles.
        const bool bStaticMap = sImageSource == kStaticMapImages;
        if (bStaticMap && !CheckGoogleKey()) return;
        if (!PanelToModelParameters()) return;
        const P3DModelParameters p = MainDocument->GetModelParametersPtr();
        TMissionObject* survey = Survey();
        if (p == nullptr || survey == nullptr) return;
        if (MissionGoogleMapObject->GetZoneVertexCount() < 3) {
            ShowMessageError(msg::kZoneNotValid);
            return;
        }
        if (!ZoneShapeIsUsable(*MissionGoogleMapObject, FServices.Prompt)) return;
        // An existing image is replaced only after the user agrees.
        if (HasPicture(*survey) && Ask(msg::kAskReplaceImage) != TAnswer::Yes) return;
        TMissionPerimeter perimeter;
        // For static maps, nothing is downloaded when CHKInvalidStaticMapAPI returns true; tiles
        // are always downloaded.
        if (!bStaticMap || !MissionGoogleMapObject->CHKInvalidStaticMapAPI()) {
            ReadZoneFromMap(&perimeter);
            TImageService service{MissionGoogleMapObject->GetGoogleKey(), FAddresses.StaticMapBase(), WorkingFolder()};
            std::string sServer = FAddresses.StaticMapBase();
            if (!bStaticMap) {
                const TMapServiceEndpoints& map = FAddresses.Endpoints();
                service.eSource = TImageSource::Tiles;
                service.TileTemplates = {map.sTerrainTiles, map.sSatelliteTiles, map.sRoadmapTiles};
                service.sTileAttribution = map.sAttribution;
                const TImageSettings image = ReadImageSettings(*RegEditObj);
                service.fMarginPercent = image.fMarginPercent;
                service.dTileCacheCapBytes = image.CacheCapBytes();
                // The server named in an error is the template for the image type, clamped to the
                // last one; image type 5 with three templates names the road map template.
                sServer = service.TileTemplates[std::min<std::size_t>(p->ImageType, service.TileTemplates.size() - 1)];
                // One server standing in for every service keeps no rate limit (as for elevations).
                if (FAddresses.UsesOneServer()) service.dTileIntervalMs = 0;
            }
            TPipelinePorts ports{FServices.Progress, FServices.Prompt, FServices.Downloader};
            // A failed acquisition is explained and ends the command without taking a zone
            // snapshot.
            if (const TStepResult result = AcquireImage(*MainDocument, perimeter, *p, service, ports); !result.Ok()) {
                ExplainImageFailure(sServer, result.sMessage);
                RefreshSurvey();
                return;
            }
            MainDocument->AssignSelImageAtView(false);
            TakeZoneSnapshot();
            MainDocument->HasChanged();
            RefreshSurveyView();
        }
        RefreshSurvey();
    });
}

void TMainFormZorvik::ActionContourLinesExecute()
{
    Guarded([this] {
        if (!PanelToModelParameters()) return;
        TMissionObject* survey = Survey();
        const P3DModelParameters p = MainDocument->GetModelParametersPtr();
        // A missing survey, parameters or model objects only refresh the window.
        if (survey == nullptr || p == nullptr || !survey->MeshBuilderObj || !survey->CLManagerObj) {
            RefreshSurvey();
            return;
        }
        if (survey->MeshBuilderObj->GetTriangleCount() == 0) {
            ShowMessageError(msg::kModelNeededForContours);
            return;
        }
        double zMin = 0.0, zMax = 0.0;
        survey->MeshBuilderObj->GetElevationLimits(zMin, zMax);
        // The step and the highlight interval are checked against the model's height range before
        // any contour is built.
        const TContourParamCheck check = CheckContourParameters(p->fContourLineStep, p->dHighlightEvery, zMin, zMax);
        if (!check) {
            FServices.Prompt.ShowError(kGeneralErrorId, ContourParamMessage(check, p->fContourLineStep));
            return;
        }
        BuildContours(*survey, *p, FServices.Progress);
        RefreshSurveyView();
        MainDocument->HasChanged();
        RefreshSurvey();
    });
}

void TMainFormZorvik::ActionImageCADExecute()
{
    Guarded([this] {
        // If the page is already showing, the command does nothing.
        if (SurveyPageActive()) return;
        // A model without an image shows over the hatched background; only a survey with
        // neither has nothing to show.
        TMissionObject* survey = Survey();
        const bool bModel = survey != nullptr && survey->MeshBuilderObj && survey->MeshBuilderObj->GetTriangleCount() > 0;
        // The page is shown when there is no survey, a model, or a picture; only a survey with
        // neither gets the message.
        if (survey == nullptr || bModel || HasPicture(*survey)) {
            PageControl->setCurrentWidget(TSImageCAD);
            RefreshSurveyView();
        } else {
            ShowMessageError(msg::kImageNeeded);
        }
    });
}

void TMainFormZorvik::ActionExportExecute()
{
    Guarded([this] {
        if (!PanelToModelParameters()) return;
        TMeshExport exporter(*MainDocument->CoordinateTransformationObj);
        const std::string sFilter = exporter.GetExportFormat();
        SetDialogFolder(kExportFolderKey);
        // The chosen filter index selects the export format and its extension.
        const std::optional<TSaveDialogResult> chosen = FServices.Files.RunSaveDialog(sFilter, "", "no_name");
        if (!chosen || chosen->sFileName.empty()) return;
        RememberDialogFolder(kExportFolderKey, chosen->sFileName);
        const std::int32_t dFilterIndex = chosen->dFilterIndex;
        std::string sFileName = chosen->sFileName;
        if (!HasExtension(sFileName)) sFileName += exporter.GetExtensionByFilterIndex(dFilterIndex);
        // The survey and parameters are checked only after the file dialog, and a missing one ends
        // the command without a message.
        TMissionObject* survey = Survey();
        const P3DModelParameters p = MainDocument->GetModelParametersPtr();
        if (survey == nullptr || p == nullptr || !survey->MeshBuilderObj) return;
        std::string sWritten;
        const TOutputCrs crs = ReadOutputCrs(*RegEditObj);
        const TStepResult result = ExportSurvey(*MainDocument, *survey, dFilterIndex, sFileName, p->bLocalCoordinates,
                                                FServices.Progress, &sWritten, crs, ReadDrawingOptions(*RegEditObj));
        // On success the status bar shows the written path, its size and the coordinate system
        // used for that format.
        if (result.Ok()) {
            const QString sCrs =
                ExportCrsText(exporter.GetFormatTypeByFilterIndex(dFilterIndex), crs, *MainDocument->CoordinateTransformationObj);
            statusBar()->showMessage(
                tr("written: %1, %2, in %3")
                    .arg(QString::fromStdString(sWritten), QString::fromStdString(FileSizeText(sWritten)), sCrs),
                kConfirmationMs);
        } else if (result.failure == TStepFailure::Declined) {
            // Declined means the export was stopped, and it is reported as nothing written.
            statusBar()->showMessage(tr("Export aborted; nothing was written."), kConfirmationMs);
        } else if (result.failure == TStepFailure::NoData) {
            // A writer that reports failure must not look like a written file to the user.
            FServices.Prompt.ShowError(kGeneralErrorId,
                                       tr("Nothing was exported to \"%1\": the survey has no data for this format.")
                                           .arg(QString::fromStdString(sFileName))
                                           .toStdString());
        } else if (!result.sMessage.empty()) {
            // Any other failure shows its message, if it has one.
            FServices.Prompt.ShowError(kGeneralErrorId, result.sMessage);
        }
    });
}

// ---- Support commands ------------------------------------------------------------------------

void TMainFormZorvik::ActionSupportExecute() { OpenWebPage(FServices.WebPages, FServices.Links.sSupportUrl); }

void TMainFormZorvik::ActionAboutExecute()
{
    // The about box opens only when a handler was supplied, and it receives the map attribution.
    if (FServices.ShowAbout) FServices.ShowAbout(this, FAddresses.Endpoints().sAttribution);
}

} // namespace varnolt
