#pragma once

#include "app/mainwindow/FailureText.h"
#include "app/mainwindow/TMainWindowServices.h"
#include "core/ports/IUserPrompt.h"
#include "geometry/TPoint.h"
#include "view/TAnalysisLayer.h"

#include <QMainWindow>
#include <QPoint>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolButton;
class QWebEngineView;
class QWidget;

namespace varnolt {

struct TStepResult;

class TFrameImageCAD;
class TProfileChart;
class TGoogleMapObject;
class TMainDocument;
class TMissionObject;
class TMissionPerimeter;
class TQtScriptHost;
class TRegEditManager;

/// The main window: the web map on which the survey zone is drawn, the left panel with the
/// acquisition parameters and the survey report, the survey view, and the ribbon of project,
/// survey and support commands.
///
/// It owns the document, the map host, the page's browser and the settings store. It learns
/// of zone edits by polling the map page's change counter every second, keeps a snapshot of
/// the zone a model or image was acquired for, and asks before data acquired for an older
/// zone is thrown away.
///
/// Every command and handler is a public slot, so the program, tests and the headless
/// demonstration drive the same code; each catches what its work throws and shows it as an
/// error box, so no exception leaves an event handler.
class TMainFormZorvik final : public QMainWindow {
    Q_OBJECT
public:
    /// Message id shown for a field that does not hold a whole number (the text is built here;
    /// the number is not one of the message table's).
    static constexpr int kConversionErrorId = 0;
    /// Message id of errors without a number of their own (a failed file operation, a script
    /// the map page rejected, a page alert).
    static constexpr int kGeneralErrorId = 1;
    /// How long the status bar shows a confirmation ("written: <file>, <size>").
    static constexpr int kConfirmationMs = 15000;
    /// Pause step between elevation requests when every service is at one server: none.
    static constexpr std::chrono::milliseconds kOneServerElevationPause{0};
    /// Settings of the start position: the map's centre and zoom when the window last closed,
    /// and whether the position lookup may be asked at start-up ("1"; anything else: never).
    static constexpr const char* kMapLatSetting = "MapLatitude";
    static constexpr const char* kMapLonSetting = "MapLongitude";
    static constexpr const char* kMapZoomSetting = "MapZoom";
    static constexpr const char* kPositionLookupSetting = "PositionLookup";
    /// Where "Acquire Image" takes its image: kStaticMapImages for the keyed static-map
    /// service; anything else: the map's tile services (no key).
    static constexpr const char* kImageSourceSetting = "ImageSource";
    static constexpr const char* kStaticMapImages = "StaticMap";

    /// Creates the window (FormCreate): settings, language, unit system, start position,
    /// map page, document, panel. The ports in services must outlive the window.
    explicit TMainFormZorvik(TMainWindowServices services, QWidget* parent = nullptr);
    ~TMainFormZorvik() override;

    /// "Varnolt (" + name + ")".
    static QString CaptionFor(const std::string& sName);

    /// Called once the map page has loaded and the window took it over (start-up measurement).
    std::function<void()> OnMapPageLoaded;

    // ---- What tests and the demonstration look at ----------------------------------------
    TMainDocument& Document() { return *MainDocument; }
    TGoogleMapObject& MapHost() { return *MissionGoogleMapObject; }
    TQtScriptHost& ScriptHost() { return *FScriptHost; }
    TRegEditManager& Settings() { return *RegEditObj; }
    const TServiceAddresses& Addresses() const { return FAddresses; }
    bool MapPageReady() const { return bMissionBrowserDocComplete; }
    bool MapPageActive() const;
    bool SurveyPageActive() const;
    bool HasZoneSnapshot() const { return LastPerimeterZone != nullptr; }
    int GetLangInUse() const { return LangInUse; }
    /// Waits, letting events run, until the map page has loaded or timeoutMs passed.
    bool WaitForMapPage(int timeoutMs);
    /// The report as plain text, one line per paragraph.
    QString ReportText() const;
    /// The projects last opened or saved, the latest first (kept in the settings).
    std::vector<std::string> RecentProjects() const;
    /// Most projects the recent list keeps.
    static constexpr int kRecentProjectsMax = 8;

    // ---- Controls --------------------------------------------------------------------------
    QTabWidget* Ribbon = nullptr;
    QToolButton* LogoZorvik = nullptr;
    QComboBox* cxModelSource = nullptr;
    QComboBox* cbModelAccuracy = nullptr;
    QComboBox* cbImageType = nullptr;
    QLineEdit* ImageSizeLimit = nullptr;
    QCheckBox* ckMultiImageMosaic = nullptr;
    QLineEdit* ContourLineStep = nullptr;
    QLabel* ContourLineStep_UM = nullptr;
    QLineEdit* HighlightEvery = nullptr;
    QLineEdit* HighlightCLStep = nullptr;
    QLabel* HighlightCLStep_UM = nullptr;
    QCheckBox* ckLocalCoordinates = nullptr;
    QTextEdit* Report = nullptr;
    QStackedWidget* PageControl = nullptr;
    QWidget* TSGoogle = nullptr;
    QWidget* TSImageCAD = nullptr;
    QWebEngineView* MissionWebBrowser = nullptr;
    QFrame* AddressBox = nullptr;
    QLineEdit* AddressLine = nullptr;
    TFrameImageCAD* FrameImageCAD = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QTimer* TimerRefresh = nullptr;

    QAction* ActionNewDocument = nullptr;
    QAction* ActionOpen = nullptr;
    QAction* ActionSave = nullptr;
    QAction* ActionSaveAs = nullptr;
    QAction* ActionOptions = nullptr;
    QAction* ActionExit = nullptr;
    QAction* ActionClearZone = nullptr;
    QAction* ActionImportZone = nullptr;
    QAction* ActionDownload3DModel = nullptr;
    QAction* ActionDownloadImage = nullptr;
    QAction* ActionContourLines = nullptr;
    QAction* ActionImageCAD = nullptr;
    QAction* ActionExport = nullptr;
    QAction* ActionSupport = nullptr;
    QAction* ActionAbout = nullptr;
    /// Checkable: clicks on the map add zone vertices, and the zone can be edited, only while
    /// it is on (Ctrl+D).
    QAction* ActionDrawZone = nullptr;
    /// Zone edits taken back and done again (Ctrl+Z, Ctrl+Y).
    QAction* ActionUndoZone = nullptr;
    QAction* ActionRedoZone = nullptr;
    /// Checkable: the acquired model's outline and contour lines drawn over the map.
    QAction* ActionShowAcquired = nullptr;
    /// The survey sheet as a PDF: paper, file, then the sheet of the selected survey.
    QAction* ActionPrintSheet = nullptr;
    /// Cut and fill against a horizontal or best-fit plane; the layer turns to cut and fill.
    QAction* ActionCutFill = nullptr;
    /// The colour layer over the survey view, one of four (exclusive, checkable).
    QAction* ActionLayerNone = nullptr;
    QAction* ActionLayerSlope = nullptr;
    QAction* ActionLayerAspect = nullptr;
    QAction* ActionLayerCutFill = nullptr;
    /// Opens the menu of the four layers.
    QAction* ActionLayerMenu = nullptr;
    /// Checkable: clicks in the survey view add the vertices of a new profile line while it is
    /// on; a double click or Enter finishes the line, Esc drops it.
    QAction* ActionDrawProfile = nullptr;
    /// Checkable: clicks on the map add the vertices of a new profile line while it is on; a
    /// double click or Enter finishes the line (taken into the survey as one drawn in the
    /// survey view), Esc or turning it off drops it.
    QAction* ActionDrawProfileOnMap = nullptr;
    /// The chart of the profile line drawn last (null before the first).
    TProfileChart* ProfileChart = nullptr;
    /// The colour layer the survey view shows now (None when the survey has no picture).
    TAnalysisKind AnalysisLayerShown() const;
    /// The recent projects, under the "Open Project" button.
    QMenu* MenuRecentProjects = nullptr;

    /// Set by "Exit" when the program is to end (the window then closes).
    bool bExitRequested = false;

public slots:
    // Commands.
    void ActionNewDocumentExecute();
    void ActionOpenExecute();
    void ActionSaveExecute();
    void ActionSaveAsExecute();
    void ActionOptionsExecute();
    void ActionExitExecute();
    void ActionClearZoneExecute();
    /// "Import zone…": a polygon of a KML, KMZ, GeoJSON, Shapefile or GeoPackage file becomes
    /// the survey's zone, drawn on the map page with the map moved to it.
    void ActionImportZoneExecute();
    void ActionDownload3DModelExecute();
    void ActionDownloadImageExecute();
    void ActionContourLinesExecute();
    void ActionImageCADExecute();
    void ActionExportExecute();
    void ActionSupportExecute();
    void ActionAboutExecute();
    void ActionDrawZoneToggled(bool bOn);
    void ActionUndoZoneExecute();
    void ActionRedoZoneExecute();
    void ActionShowAcquiredToggled(bool bOn);
    void ActionPrintSheetExecute();
    void ActionCutFillExecute();
    /// One of the layer commands was chosen: the layer is computed (slopes when missing) and
    /// drawn, and the report refreshed.
    void AnalysisLayerChosen(TAnalysisKind kind);
    void ActionDrawProfileToggled(bool bOn);
    /// A profile line drawn in the survey view (empty: the drawing was cancelled): kept in the
    /// survey, its chart shown, the project marked changed.
    void ProfileDrawn(const std::vector<TPoint2D>& line);
    void ActionDrawProfileOnMapToggled(bool bOn);
    /// A point clicked in the survey view while the plane of a cut and fill is picked.
    void PlanePointPicked(const TPoint2D& ptAt);
    /// A message of the map page (a failed place search, missing tiles), shown in the status
    /// bar: it never blocks the page or the program.
    void ShowPageMessage(const QString& sText);
    /// Opens the index-th recent project (0 = the latest), with the same question as "Open".
    void OpenRecentProjectExecute(int index);
    /// Opens a project file dropped on the window, with the same question as "Open".
    void OpenDroppedProject(const std::string& sFileName);

    // Event handlers.
    void TimerRefreshTimer();
    /// A key pressed anywhere in the window (seen before the control that has the focus).
    void FormKeyPress(int key);
    /// A wheel turn at a global screen position: zooms the survey view there.
    void FormMouseWheel(int dDelta, const QPoint& globalPos);
    void cxModelSourcePropertiesChange();
    void cbImageTypePropertiesChange();
    void HighlightEveryPropertiesChange();
    void FrameImageCADbtnGoBackClick();
    void LogoZorvikClick();
    void MissionWebBrowserDocumentComplete();

    /// The mouse moved over the map page to pos (page pixels): the status bar shows where.
    void MapCursorMoved(const QPoint& pos);

    /// Switches the interface language (0..6). True when its module loaded.
    bool SetLanguage(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up.
    void FormCreate();
    /// Where the map starts: where the user left it, else (when the user turned it on in the
    /// options) the position lookup's answer, else the map's default place.
    void ReadStartView(std::string& sLat, std::string& sLon);
    /// Keeps the map's centre and zoom in the settings for the next start.
    void SaveMapView();
    void FormShow();
    void FormDestroy();
    void CreateMapBrowser(const std::string& sLat, const std::string& sLon);
    void BuildRibbon();
    QWidget* BuildLeftPanel();
    void BuildPages();
    void BuildStatusBar();
    void RetranslateUi();

    // Private operations on the selected survey.
    bool ZoneChangedOnMap();
    /// Takes the map's zone change counter as seen: the zone the program itself drew on the
    /// map (a new or opened project) is no edit.
    void SyncZoneChangeCount();
    void ReadZoneFromMap(TMissionPerimeter* perimeterRef);
    /// Held while the program itself replaces the zone on the map page (a project opened, a
    /// new one started, a zone imported): between the page calls that draw it, the page shows
    /// only part of it. Meanwhile the survey's stored zone is authoritative: the poll leaves
    /// the page alone and the survey never reads the zone back.
    class TZoneDrawing {
    public:
        explicit TZoneDrawing(TMainFormZorvik& w) : W(w) { ++W.dZoneDrawings; }
        ~TZoneDrawing() { --W.dZoneDrawings; }
        TZoneDrawing(const TZoneDrawing&) = delete;
        TZoneDrawing& operator=(const TZoneDrawing&) = delete;

    private:
        TMainFormZorvik& W;
    };
    bool ProgramDrawsZone() const { return dZoneDrawings > 0; }
    std::optional<int> ChooseZonePolygon(const std::vector<std::string>& names);
    void PlaceZoneOnMap(const std::vector<TPoint2D>& lonLat);
    void RefreshSurvey();
    void RefreshSurveyView();
    void FocusActiveView();
    /// False (after showing the conversion error) when a whole-number field does not hold one.
    bool PanelToModelParameters();
    void ModelParametersToPanel();
    void TakeZoneSnapshot();
    void DropZoneSnapshot();
    bool ZoneDiffersFromSnapshot();
    void RestoreZoneFromSnapshot();
    void UpdateCaption(const std::string& sName);
    /// Enables the commands the survey allows now; a disabled one says in its tooltip why.
    void UpdateCommandStates();
    /// A parameter of the panel was edited by the user: the document has changed.
    void PanelParameterEdited();

    // Project files: the question before the current project is replaced, loading, the
    // recent list and the folder each dialog last used.
    bool MayReplaceProject();
    void LoadProjectFile(const std::string& sFileName);
    void RememberRecentProject(const std::string& sFileName, bool bKeep);
    void RefreshRecentProjectsMenu();
    void SetDialogFolder(const char* key);
    void RememberDialogFolder(const char* key, const std::string& sFileName);
    bool CheckGoogleKey();
    /// The private folder downloads go to (the services' own, else the user's default).
    std::string WorkingFolder() const;

    void ShowMapPage();
    /// The acquired data of the selected survey sent to the map page (or taken off it).
    void RefreshSurveyOverlay();
    /// The map shows another zone than the user drew (a project opened, a new one started,
    /// the survey deleted): its edit history starts anew and the overlay follows.
    void ZoneReplacedOnMap();
    /// The map's own type control changed the map type: the panel follows.
    void FollowMapTypeOfMap();
    /// Texts of the map page's own controls, in the user's language.
    void TranslateMapControls();
    void OnPageAlert(const std::string& sText);
    /// Shows what failed (message dMsgId, "...: %s") and why, as an error box.
    void ShowFailure(int dMsgId, const std::string& sReason);
    /// Error boxes for a failed model or image acquisition; each tells what failed and why.
    /// Says why the terrain model could not be acquired from source dSource.
    void ExplainModelFailure(const TStepResult& result, std::uint8_t dSource);
    void ExplainSrtmFailure(int dResult, const std::string& sSamplerError);
    bool ExplainElevationServiceFailure();
    void ExplainImageFailure(const std::string& sServer, const std::string& sManagerError);
    /// The status bar's read-out of a map position (degrees).
    void ShowMapCursor(double fLat, double fLon);
    /// A cursor read-out in the status bar; cleared (and only a read-out) when the cursor
    /// leaves the map or the survey view.
    void ShowCursorReadout(const QString& sText);
    void ClearCursorReadout();
    /// Asks the map page, without waiting, whether a zone edit can be undone or redone; the
    /// answer enables the two commands.
    void RefreshZoneHistoryStates();
    /// Undo and redo enabled as last known, a greyed one saying why in its tooltip.
    void ApplyZoneHistoryStates();
    void BindSurveyView();
    /// The colour layer built again for the selected survey when anything it shows changed
    /// (survey, picture, model, chosen kind, reference plane), and handed to the survey view.
    void RefreshAnalysisLayer();
    void CreateAnalysisActions();
    void RetranslateAnalysisActions();
    /// The survey's profile lines handed to the survey view.
    void ShowProfileLines();
    void ClearModel(TMissionObject& survey);
    void FreeImage(TMissionObject& survey);
    void SaveToFile(const std::string& sFileName);
    /// Asks question 2011 and saves on Yes; true when the program may end (not on Cancel, not
    /// when the save failed).
    bool ConfirmExit();
    TMissionObject* Survey() const;
    static bool HasPicture(const TMissionObject& survey);
    void PumpEvents();
    /// Runs a handler body; anything it throws is shown as an error box.
    void Guarded(const std::function<void()>& body);
    void ShowConversionError(const QString& sText);
    /// A whole 32-bit number, blanks around it allowed, an optional sign; nothing else.
    static bool TryParseInt(const QString& sText, std::int32_t& value);
    TAnswer Ask(int dMsgId);
    void ShowMessageError(int dMsgId);

    TMainWindowServices FServices;
    TServiceAddresses FAddresses;

    // Fields in the order of the design.
    std::unique_ptr<TMainDocument> MainDocument;
    std::unique_ptr<TRegEditManager> RegEditObj;
    std::unique_ptr<TGoogleMapObject> MissionGoogleMapObject;
    TQtScriptHost* FScriptHost = nullptr; // owned by the window (Qt parent)
    bool bStopEvents = false;
    bool bMissionBrowserDocComplete = false;
    int LangInUse = 0;
    std::string sProjectFileName;
    int dOldChangeCount = -1;
    int dZoneDrawings = 0; // TZoneDrawing scopes open
    int LastModelSourceItemIndex = 0;
    bool LastModelSourceUndoFlag = false;
    int LastImageTypeItemIndex = 0;
    bool LastImageTypeUndoFlag = false;
    std::unique_ptr<TMissionPerimeter> LastPerimeterZone;

    QPoint FMapCursor;
    bool bMapCursorAsked = false;  // a cursor position is being converted by the page
    bool bMapCursorInside = false; // the cursor is over the map page
    QString sCursorReadout;        // the read-out the status bar shows, if any
    bool bCanUndoZone = false;
    bool bCanRedoZone = false;
    bool bInTimer = false;
    struct TStartZoom {
        double fLat = 0.0;
        double fLon = 0.0;
        int dZoom = 0;
    };
    std::optional<TStartZoom> FStartZoom;                  // the kept view, applied once the page has loaded
    std::optional<TServiceFailureFacts> FElevationFailure; // since the last model acquisition
    std::optional<TServiceFailureFacts> FGeocoderFailure;  // since the last place search
    std::string sLastSearch;                               // the text of the last place search
    bool bSaveFailed = false;                              // the last project save reported an error
    bool bCreated = false;
    QWidget* FLeftPanel = nullptr;
    QWidget* FRibbonPage = nullptr;
    QLabel* lbModelSource = nullptr;
    QLabel* lbModelAccuracy = nullptr;
    QLabel* lbImageType = nullptr;
    QLabel* lbImageSizeLimit = nullptr;
    QLabel* lbImageSizeLimitUnit = nullptr;
    QLabel* lbContourLineStep = nullptr;
    QLabel* lbHighlightEvery = nullptr;
    QLabel* lbHighlightCLStep = nullptr;
    QLabel* lbGroupFile = nullptr;
    QLabel* lbGroupActions = nullptr;
    QLabel* lbGroupSupport = nullptr;
    QLabel* lbGroupMap = nullptr;
    QLabel* lbGroupAnalysis = nullptr;

    // The profile line drawn on the map: read in one call, refused with a reason when the
    // page's answer is not a line, else taken as a profile line of the survey.
    void FinishMapProfile();
    void EndMapProfile();
    // The three points of a cut and fill plane picked in the survey view, for the survey they
    // were picked on; the Cut / Fill dialog shows them.
    void StartPlanePicking();
    void StopPlanePicking();
    std::vector<TPoint3D> FPlanePoints;
    const void* pPlanePointsSurvey = nullptr;
    bool bPlanePointsPicked = false; // the three were just picked: the dialog offers them

    // The colour layer and what it was last built from.
    TAnalysisKind eAnalysisKind = TAnalysisKind::None;
    TAnalysisLayer FAnalysisLayer;
    struct TLayerSource {
        const void* pSurvey = nullptr;
        const void* pBitmap = nullptr;
        std::int32_t dTriangles = 0;
        TAnalysisKind eKind = TAnalysisKind::None;
        TReferencePlane plane;
        bool operator==(const TLayerSource& o) const
        {
            return pSurvey == o.pSurvey && pBitmap == o.pBitmap && dTriangles == o.dTriangles && eKind == o.eKind &&
                   plane.fA == o.plane.fA && plane.fB == o.plane.fB && plane.fC == o.plane.fC;
        }
    };
    TLayerSource FLayerSource;
};

} // namespace varnolt
