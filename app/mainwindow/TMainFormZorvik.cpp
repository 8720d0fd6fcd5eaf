// The main window: construction, start-up, events and the private operations on the selected
// survey. Controls and texts are in TMainFormZorvikLayout.cpp, commands in TMainFormZorvikCommands.cpp.

#include "app/mainwindow/TMainFormZorvik.h"

#include "acquisition/TSRTMTilesManager.h"
#include "core/WorkingFolder.h"
#include "app/adapters/TQtMapPage.h"
#include "app/adapters/TQtMapSchemeHandler.h"
#include "app/adapters/TQtScriptHost.h"
#include "app/mainwindow/DownloadSettings.h"
#include "app/mainwindow/TRegEditManager.h"
#include "app/ports/IWebPageOpener.h"
#include "app/surveyview/MapReadouts.h"
#include "app/surveyview/TFrameImageCAD.h"
#include "geometry/TCoordinateTransformation.h"
#include "core/MessageIds.h"
#include "core/MessageTable.h"
#include "core/NumberFormat.h"
#include "core/UnitSystem.h"
#include "document/ParseLanLon.h"
#include "document/TMainDocument.h"
#include "mapbridge/GeoInfo.h"
#include "mapbridge/TGoogleMapObject.h"
#include "net/TCurlDownloader.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVariant>
#include <QMimeData>
#include <QUrl>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>

namespace varnolt {

namespace {

constexpr int kTimerInterval = 1000;      // milliseconds between two polls of the zone
constexpr int kPollProbeMs = 250;         // longest the poll waits for the page to answer at all
constexpr int kHistoryProbeDelayMs = 150; // from a click on the map to asking for the zone's history

} // namespace

bool TMainFormZorvik::TryParseInt(const QString& sText, std::int32_t& value)
{
    const std::string s = sText.trimmed().toStdString();
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last;
}

TMainFormZorvik::TMainFormZorvik(TMainWindowServices services, QWidget* parent)
    : QMainWindow(parent), FServices(std::move(services))
{
    setObjectName("MainFormZorvik");
    setWindowTitle("Varnolt");
    setMinimumSize(1200, 600);
    resize(1244, 661);

    BuildRibbon();
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Ribbon);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(BuildLeftPanel());
    BuildPages();
    FrameImageCAD->OnProfileDrawn = [this](const std::vector<TPoint2D>& line) { ProfileDrawn(line); };
    FrameImageCAD->OnPointPicked = [this](const TPoint2D& ptAt) { PlanePointPicked(ptAt); };
    body->addWidget(PageControl, 1);
    column->addLayout(body, 1);
    setCentralWidget(central);
    BuildStatusBar();

    TimerRefresh = new QTimer(this);
    TimerRefresh->setObjectName("TimerRefresh");
    TimerRefresh->setInterval(kTimerInterval);
    connect(TimerRefresh, &QTimer::timeout, this, &TMainFormZorvik::TimerRefreshTimer);

    // Every key press passes through the window before the control that has the focus.
    qApp->installEventFilter(this);
    // A project file dropped anywhere on the window opens.
    setAcceptDrops(true);
    RetranslateUi();
    FormCreate();
}

TMainFormZorvik::~TMainFormZorvik()
{
    qApp->removeEventFilter(this);
    FormDestroy();
}

QString TMainFormZorvik::CaptionFor(const std::string& sName)
{
    return QStringLiteral("Varnolt (") + QString::fromStdString(sName) + QStringLiteral(")");
}

// ---- Start and end ---------------------------------------------------------------------------

void TMainFormZorvik::FormCreate()
{
    // 1. The pages: tabs never show; the map first.
    ShowMapPage();

    // 2. Settings and language.
    RegEditObj = std::make_unique<TRegEditManager>(FServices.sSettingsFile.empty() ? TRegEditManager::DefaultFilePath()
                                                                                   : FServices.sSettingsFile);
    std::string s;
    RegEditObj->RegReadString("LangIndex", s);
    std::int32_t dLang = 0;
    if (!TryParseInt(QString::fromStdString(s), dLang)) dLang = 0;
    LangInUse = dLang;
    SetLanguage(LangInUse);

    // 3. Unit system.
    RegEditObj->RegReadString("System", s);
    SetUnitSystem(s == "I" ? US_IMPERIAL : US_METRIC);

    // 4. The map's first centre, with no network wait unless the user asked for the lookup.
    FAddresses = TServiceAddresses(*RegEditObj, FServices.sServicesBase);
    std::string sStartLat;
    std::string sStartLon;
    ReadStartView(sStartLat, sStartLon);

    // 5., 6. Map page, then the document that draws on it.
    CreateMapBrowser(sStartLat, sStartLon);
    MainDocument = std::make_unique<TMainDocument>(
        MissionGoogleMapObject.get(), FServices.sWorkingFolder.empty() ? DefaultWorkingFolder() : FServices.sWorkingFolder);
    MainDocument->SRTManager->SetArchiveHost(TSRTMTilesManager::ResolveArchiveHost(FAddresses.SRTMArchive()));
    // The pause between elevation requests keeps the public service's rate limit; one server
    // standing in for every service (the local service) has none, and a survey of a few
    // hundred requests would otherwise keep its user waiting for half an hour. A setting
    // overrides both.
    MainDocument->GMap3DModel->SetPauseStep(ReadElevationPauseStep(*RegEditObj, FAddresses.UsesOneServer()));

    // 7. The start position fixes an automatic UTM zone.
    const double fLat = ParseValue(sStartLat, UK_NONE);
    const double fLon = ParseValue(sStartLon, UK_NONE);
    MainDocument->GPSManager->ptEmulatorStart = TPoint2D{fLon, fLat};
    MainDocument->ResetCalcUTMParams();
    MainDocument->FromLatLngToPoint(TPoint2D{fLon, fLat});

    // The position under the mouse over the survey view, in the status bar.
    FrameImageCAD->OnCursorAt = [this](const TPoint2D& ptUtm) {
        ShowCursorReadout(CursorReadout(*MainDocument->CoordinateTransformationObj, ptUtm));
    };
    FrameImageCAD->OnCursorLeft = [this] { ClearCursorReadout(); };

    // 8.-11.
    bStopEvents = false;
    AddressBox->hide();
    BindSurveyView();
    ModelParametersToPanel();
    dOldChangeCount = -1;
    LastModelSourceUndoFlag = false;
    LastImageTypeUndoFlag = false;
    LastPerimeterZone.reset();
    sProjectFileName = MainDocument->sProjectFileName;
    UpdateCaption(sProjectFileName);
    MainDocument->SetSelMissionType(-1);
    // A fresh start holds nothing to lose.
    MainDocument->ResetChangedFlag();
    bCreated = true;
}

void TMainFormZorvik::ReadStartView(std::string& sLat, std::string& sLon)
{
    std::string sZoom;
    RegEditObj->RegReadString(kMapLatSetting, sLat);
    RegEditObj->RegReadString(kMapLonSetting, sLon);
    RegEditObj->RegReadString(kMapZoomSetting, sZoom);
    double fLat = 0.0;
    double fLon = 0.0;
    std::int32_t dZoom = 0;
    if (TryParseDouble(sLat, fLat) && TryParseDouble(sLon, fLon) && std::abs(fLat) <= 90.0 && std::abs(fLon) <= 180.0) {
        if (TryParseInt(QString::fromStdString(sZoom), dZoom) && dZoom > 0) FStartZoom = TStartZoom{fLat, fLon, dZoom};
        return;
    }
    sLat = TGoogleMapObject::kDefaultLatitude;
    sLon = TGoogleMapObject::kDefaultLongitude;
    std::string sLookup;
    RegEditObj->RegReadString(kPositionLookupSetting, sLookup);
    if (sLookup != "1") return;
    TGeoInfo info;
    if (GetGeoInfo(FServices.Downloader, FAddresses.GeoInfo(), info) && TryParseDouble(info.Latitude, fLat) &&
        TryParseDouble(info.Longitude, fLon)) {
        sLat = info.Latitude;
        sLon = info.Longitude;
    }
}

void TMainFormZorvik::SaveMapView()
{
    if (!MissionGoogleMapObject || !RegEditObj || !MissionGoogleMapObject->GetBrowserValid()) return;
    TPoint2D ptLonLat;
    int dZoom = 0;
    if (!MissionGoogleMapObject->GetMapView(ptLonLat, dZoom)) return;
    RegEditObj->RegWriteString(kMapLatSetting, QString::number(ptLonLat.fY, 'f', 6).toStdString());
    RegEditObj->RegWriteString(kMapLonSetting, QString::number(ptLonLat.fX, 'f', 6).toStdString());
    RegEditObj->RegWriteString(kMapZoomSetting, std::to_string(dZoom));
}

void TMainFormZorvik::CreateMapBrowser(const std::string& sLat, const std::string& sLon)
{
    std::string sKey;
    RegEditObj->RegReadString("GoogleKey", sKey);
    if (sKey.empty()) sKey = FServices.sKeyWhenNoneStored;
    if (MissionWebBrowser == nullptr) {
        MissionWebBrowser = new QWebEngineView(TSGoogle);
        MissionWebBrowser->setObjectName("WebBrowserMission");
        TSGoogle->layout()->addWidget(MissionWebBrowser);
        FScriptHost = new TQtScriptHost(TMapServiceRoutes(FAddresses.Endpoints()), this);
        FScriptHost->Handler()->SetUserAgent(TCurlDownloader::UserAgent());
        MissionWebBrowser->setPage(FScriptHost->Page());
        // Files dropped on the map go to the window (a project opens), not to the page.
        MissionWebBrowser->setAcceptDrops(false);
        FScriptHost->OnPageReady = [this] { MissionWebBrowserDocumentComplete(); };
        // Page alerts (a place the geocoder did not find) go to the status bar: a message box
        // would hold the page, and every poll of the zone with it, until it is closed.
        FScriptHost->Page()->OnAlert = [this](const std::string& sText) { OnPageAlert(sText); };
        FScriptHost->Handler()->OnServiceFailure = [this](const TQtMapSchemeHandler::TServiceFailure& f) {
            const TServiceFailureFacts facts{f.sServer, f.dHttpStatus, f.bNoConnection, f.sError};
            using TService = TQtMapSchemeHandler::TServiceFailure::TService;
            if (f.Service == TService::Elevation) {
                FElevationFailure = facts;
            } else if (f.Service == TService::Geocoder) {
                FGeocoderFailure = facts;
            } else {
                ShowPageMessage(QString::fromStdString(FailureMessage(2537, DescribeServiceFailure(facts))));
            }
        };
    }
    bMissionBrowserDocComplete = false;
    MissionGoogleMapObject.reset();
    MissionGoogleMapObject = std::make_unique<TGoogleMapObject>(sKey, sLat, sLon, FScriptHost, true);
    MissionGoogleMapObject->SetOpenGeocoder(FAddresses.Endpoints().eGeocoder == TServiceFormat::Open);
    AddressBox->raise();
}

void TMainFormZorvik::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FormShow();
}

void TMainFormZorvik::FormShow() { TimerRefresh->start(); }

void TMainFormZorvik::FormDestroy()
{
    TimerRefresh->stop();
    SaveMapView();
    DropZoneSnapshot();
    FrameImageCAD->SetSurvey(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (FScriptHost != nullptr) {
        FScriptHost->OnPageReady = nullptr;
        FScriptHost->Page()->OnAlert = nullptr;
        FScriptHost->Handler()->OnServiceFailure = nullptr;
    }
    MainDocument.reset();
    MissionGoogleMapObject.reset();
    RegEditObj.reset();
}

bool TMainFormZorvik::WaitForMapPage(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!bMissionBrowserDocComplete) {
        if (timeoutMs >= 0 && t.elapsed() > timeoutMs) return false;
        PumpEvents();
    }
    return true;
}

void TMainFormZorvik::PumpEvents()
{
    if (FServices.PumpEvents) {
        FServices.PumpEvents();
    } else if (FScriptHost != nullptr) {
        FScriptHost->PumpEvents();
    } else {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// ---- Events ----------------------------------------------------------------------------------

void TMainFormZorvik::MapCursorMoved(const QPoint& pos)
{
    FMapCursor = pos;
    if (bMapCursorAsked || !bMissionBrowserDocComplete || FScriptHost == nullptr) return;
    // The page answers later; the window never waits for it, and one question at a time is
    // enough (the latest position is asked next).
    bMapCursorAsked = true;
    const QPoint asked = pos;
    const QString script = QStringLiteral("(function(){var l=map&&map.leaflet&&map.leaflet();if(!l)return null;"
                                          "var p=l.containerPointToLatLng([%1,%2]);return [p.lat,p.lng];})()")
                               .arg(pos.x())
                               .arg(pos.y());
    QPointer<TMainFormZorvik> self(this);
    FScriptHost->Page()->runJavaScript(script, 0, [self, asked](const QVariant& v) {
        if (!self) return;
        self->bMapCursorAsked = false;
        if (!self->bMapCursorInside) return; // the cursor left the map meanwhile
        const QVariantList latLng = v.toList();
        if (latLng.size() == 2 && self->MainDocument) self->ShowMapCursor(latLng[0].toDouble(), latLng[1].toDouble());
        if (self->FMapCursor != asked) self->MapCursorMoved(self->FMapCursor);
    });
}

void TMainFormZorvik::ShowCursorReadout(const QString& sText)
{
    sCursorReadout = sText;
    StatusPanel0->setStyleSheet(QString());
    StatusPanel0->setText(sText);
}

void TMainFormZorvik::ClearCursorReadout()
{
    // A message or hint shown since stays.
    if (!sCursorReadout.isEmpty() && StatusPanel0->text() == sCursorReadout) StatusPanel0->clear();
    sCursorReadout.clear();
}

void TMainFormZorvik::ShowMapCursor(double fLat, double fLon)
{
    // A copy: in the survey's plane once its zone has a vertex; before that, in automatic
    // mode, in the cursor's own UTM zone, which must not become the survey's.
    TCoordinateTransformation utm = *MainDocument->CoordinateTransformationObj;
    const TMissionObject* survey = Survey();
    if (survey == nullptr || !survey->MissionPerimeter || survey->MissionPerimeter->GetCount() == 0) {
        utm.ResetCalcUTMParams();
    }
    const TPoint2D ptUtm = utm.FromLatLngToPoint({fLon, fLat});
    ShowCursorReadout(CursorReadout(utm, ptUtm));
}

bool TMainFormZorvik::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees every event of the application, some of them sent to objects still
    // being made (a child announcing itself to its parent from its constructor): look at the
    // watched object only for the input events handled here, which go to finished widgets.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::Leave && type != QEvent::MouseButtonRelease && type != QEvent::KeyPress) {
        return QMainWindow::eventFilter(watched, event);
    }
    const bool bOnMap = MissionWebBrowser != nullptr && watched->isWidgetType() &&
                        (watched == MissionWebBrowser || MissionWebBrowser->isAncestorOf(static_cast<QWidget*>(watched)));
    if (event->type() == QEvent::MouseMove && bOnMap && MapPageActive()) {
        bMapCursorInside = true;
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        MapCursorMoved(MissionWebBrowser->mapFromGlobal(global));
    } else if (event->type() == QEvent::Leave && bOnMap) {
        bMapCursorInside = false;
        ClearCursorReadout();
    } else if (event->type() == QEvent::MouseButtonRelease && bOnMap) {
        // A click or a drag on the map may have edited the zone; the page takes the input a
        // moment later.
        QTimer::singleShot(kHistoryProbeDelayMs, this, [this] { RefreshZoneHistoryStates(); });
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Once per key: at the control that receives it first (the window's focus widget).
        QWidget* focus = focusWidget();
        if (w->window() == this && (w == focus || (focus == nullptr && w == this))) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The map's browser takes editing keys for itself: the zone's commands are
            // given their keys here while the map has the focus.
            if (MissionWebBrowser != nullptr && MissionWebBrowser->isAncestorOf(w)) {
                const QKeySequence pressed(key->keyCombination());
                // Undo and redo run even when greyed: the page may hold an edit the window
                // has not heard of yet, and with none they change nothing.
                if (ActionDrawZone->shortcuts().contains(pressed)) {
                    ActionDrawZone->trigger();
                    return true;
                }
                if (ActionUndoZone->shortcuts().contains(pressed)) {
                    ActionUndoZoneExecute();
                    return true;
                }
                if (ActionRedoZone->shortcuts().contains(pressed)) {
                    ActionRedoZoneExecute();
                    return true;
                }
            }
            FormKeyPress(key->key());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainFormZorvik::FormMouseWheel(int dDelta, const QPoint& globalPos)
{
    const QPoint p = FrameImageCAD->ImagePanelView->mapFromGlobal(globalPos);
    FrameImageCAD->ImagePaintBoxViewWheel(dDelta, p.x(), p.y());
}

void TMainFormZorvik::MissionWebBrowserDocumentComplete()
{
    bMissionBrowserDocComplete = true;
    MissionGoogleMapObject->GoogleDocCompleted();
    if (MissionGoogleMapObject->InternetOk()) {
        // The page opens at its own zoom: the one the user left it at, once.
        if (FStartZoom) {
            MissionGoogleMapObject->GotoLatLngZoom(FStartZoom->fLat, FStartZoom->fLon, FStartZoom->dZoom);
            FStartZoom.reset();
        }
        AddressBox->show();
        AddressBox->raise();
        // Clicks add vertices only while the user draws.
        Guarded([this] {
            MissionGoogleMapObject->SetZoneEditing(ActionDrawZone->isChecked());
            MissionGoogleMapObject->ResetZoneHistory();
        });
        TranslateMapControls();
    }
    if (OnMapPageLoaded) OnMapPageLoaded();
}

void TMainFormZorvik::TimerRefreshTimer()
{
    // The poll itself lets events run (script calls wait for the page); a second tick inside
    // it must not start another poll.
    if (bInTimer || !bCreated) return;
    // A zone the program is drawing is no edit, and half of it is not the survey's zone.
    if (ProgramDrawsZone()) return;
    // A page that is busy (a long script, a dialog of its own) is left alone until it answers
    // again: the poll never waits on it.
    if (bMissionBrowserDocComplete && FScriptHost != nullptr && !FScriptHost->IsResponsive(kPollProbeMs)) return;
    bInTimer = true;
    RefreshZoneHistoryStates();
    Guarded([this] {
        // A profile line ended on the map by a double click.
        if (ActionDrawProfileOnMap->isChecked()) {
            TGoogleMapObject::TPageLine line;
            std::string sError;
            if (!MissionGoogleMapObject->GetProfileLine(line, sError) || line.bFinished) FinishMapProfile();
        }
        FollowMapTypeOfMap();
        const bool bFirstPoll = dOldChangeCount < 0;
        if (!ZoneChangedOnMap()) return;
        // The first poll only learns the page's counter; later changes are the user's edits.
        if (!bFirstPoll) MainDocument->HasChanged();
        if (ZoneDiffersFromSnapshot()) {
            MainDocument->HasChanged();
            if (Ask(msg::kAskDeleteZone) == TAnswer::Yes) {
                if (TMissionObject* survey = Survey()) {
                    ClearModel(*survey);
                    FreeImage(*survey);
                }
                DropZoneSnapshot();
                FrameImageCADbtnGoBackClick();
            } else {
                RestoreZoneFromSnapshot();
            }
            RefreshSurvey();
        }
        if (MainDocument->GetUTMAuto() && MissionGoogleMapObject->GetZoneVertexCount() >= 1) {
            const TPoint2D v0 = MissionGoogleMapObject->GetZoneVertex(0);
            MainDocument->ResetCalcUTMParams();
            MainDocument->FromLatLngToPoint(v0);
            RefreshSurvey();
        }
    });
    bInTimer = false;
}

void TMainFormZorvik::FormKeyPress(int key)
{
    if (ActionDrawProfileOnMap->isChecked()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) FinishMapProfile();
        if (key == Qt::Key_Escape) ActionDrawProfileOnMap->setChecked(false);
        return;
    }
    if (FrameImageCAD->Picking()) {
        if (key == Qt::Key_Escape) {
            StopPlanePicking();
            FPlanePoints.clear();
            FrameImageCAD->SetPickedPoints({});
        }
        return;
    }
    if (FrameImageCAD->DrawingProfile()) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) FrameImageCAD->FinishProfile();
        if (key == Qt::Key_Escape) FrameImageCAD->CancelProfile();
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    if (!AddressBox->isVisible()) return;
    Guarded([this] {
        // The open geocoder needs no key; the keyed one the user's.
        if (MissionGoogleMapObject->CHKInvalidGeocoderAPI() && !CheckGoogleKey()) return;
        // Without blanks and control characters at either end.
        QString s = AddressLine->text();
        qsizetype b = 0, e = s.size();
        while (b < e && s[b].unicode() <= 0x20) ++b;
        while (e > b && s[e - 1].unicode() <= 0x20) --e;
        const std::string sText = s.mid(b, e - b).toStdString();
        if (!sText.empty()) {
            double fLat = 0.0, fLon = 0.0;
            if (ParseLanLon(sText, fLat, fLon)) {
                MissionGoogleMapObject->AddMarker(fLat, fLon, "");
                MissionGoogleMapObject->GotoLatLng(fLat, fLon);
            } else {
                sLastSearch = sText;
                FGeocoderFailure.reset();
                MissionGoogleMapObject->GotoAddress(sText);
            }
        }
        RefreshSurvey();
    });
}

void TMainFormZorvik::cxModelSourcePropertiesChange()
{
    const bool bGoogle = cxModelSource->currentIndex() == MST_GOOGLEAPI;
    cbModelAccuracy->setCurrentIndex(bGoogle ? MAT_MILD : MAT_HIGEST);
    cbModelAccuracy->setEnabled(cxModelSource->currentIndex() != MST_SRTM3);
    if (bStopEvents) return;
    Guarded([this] {
        TMissionObject* survey = Survey();
        if (!LastModelSourceUndoFlag && survey != nullptr && survey->MeshBuilderObj->GetPointCount() > 0) {
            if (Ask(msg::kAskDeleteModel) == TAnswer::Yes) {
                ClearModel(*survey);
                RefreshSurvey();
            } else {
                LastModelSourceUndoFlag = true;
                cxModelSource->setCurrentIndex(LastModelSourceItemIndex); // runs this handler again
            }
        }
    });
    FocusActiveView();
    LastModelSourceUndoFlag = false;
    if (!bStopEvents && cxModelSource->currentIndex() != LastModelSourceItemIndex) PanelParameterEdited();
    LastModelSourceItemIndex = cxModelSource->currentIndex();
}

void TMainFormZorvik::cbImageTypePropertiesChange()
{
    bool bUndone = false;
    Guarded([&] {
        TMissionObject* survey = Survey();
        if (!bStopEvents && !LastImageTypeUndoFlag && survey != nullptr && HasPicture(*survey)) {
            if (Ask(msg::kAskDeleteImage) == TAnswer::Yes) {
                FreeImage(*survey);
                FrameImageCADbtnGoBackClick();
                RefreshSurvey();
            } else {
                LastImageTypeUndoFlag = true;
                bUndone = true;
                cbImageType->setCurrentIndex(LastImageTypeItemIndex); // runs this handler again
            }
        }
        if (!bUndone && cbImageType->currentIndex() >= 0) MissionGoogleMapObject->SetMapType(cbImageType->currentIndex());
    });
    FocusActiveView();
    LastImageTypeUndoFlag = false;
    if (!bStopEvents && cbImageType->currentIndex() != LastImageTypeItemIndex) PanelParameterEdited();
    LastImageTypeItemIndex = cbImageType->currentIndex();
}

void TMainFormZorvik::HighlightEveryPropertiesChange()
{
    if (HighlightCLStep == nullptr) return;
    const double fStep = ParseValue(ContourLineStep->text().toStdString(), UK_METRE);
    std::int32_t dEvery = 0;
    if (!TryParseInt(HighlightEvery->text(), dEvery)) {
        if (!bStopEvents && bCreated) ShowConversionError(HighlightEvery->text());
        return;
    }
    HighlightCLStep->setText(QString::fromStdString(FormatValue3(fStep * dEvery, UK_METRE)));
}

void TMainFormZorvik::FrameImageCADbtnGoBackClick() { ShowMapPage(); }

void TMainFormZorvik::LogoZorvikClick() { OpenWebPage(FServices.WebPages, FServices.Links.sLogoUrl); }

bool TMainFormZorvik::SetLanguage(int index)
{
    bool bLoaded = false;
    if (index >= 0 && index <= 6 && FServices.LoadLanguage) bLoaded = FServices.LoadLanguage(index);
    if (bLoaded) {
        const bool bVisible = isVisible();
        if (bVisible) hide();
        RetranslateUi();
        TranslateMapControls();
        if (bVisible) show();
        LangInUse = index;
        RegEditObj->RegWriteString("LangIndex", std::to_string(index));
    }
    ShowMapPage();
    return bLoaded;
}

// ---- Private operations ----------------------------------------------------------------------

TMissionObject* TMainFormZorvik::Survey() const { return MainDocument ? MainDocument->GetMissionSel() : nullptr; }

bool TMainFormZorvik::HasPicture(const TMissionObject& survey)
{
    return survey.ImageObj && survey.ImageObj->GetFIBitmapPtr() != nullptr;
}

bool TMainFormZorvik::MapPageActive() const { return PageControl->currentWidget() == TSGoogle; }
bool TMainFormZorvik::SurveyPageActive() const { return PageControl->currentWidget() == TSImageCAD; }

void TMainFormZorvik::ShowMapPage() { PageControl->setCurrentWidget(TSGoogle); }

void TMainFormZorvik::ClearModel(TMissionObject& survey)
{
    survey.CLManagerObj->Clear();
    survey.MeshBuilderObj->Clear();
    RefreshSurveyOverlay();
}

void TMainFormZorvik::FreeImage(TMissionObject& survey)
{
    if (survey.ImageObj) survey.ImageObj->FreeImages();
}

void TMainFormZorvik::BindSurveyView()
{
    TMissionObject* survey = Survey();
    if (survey == nullptr) {
        FrameImageCAD->SetSurvey(MainDocument->ImgViewObj.get(), MainDocument->CoordinateTransformationObj, nullptr, nullptr,
                                 nullptr, nullptr);
        RefreshAnalysisLayer();
        ShowProfileLines();
        return;
    }
    FrameImageCAD->SetSurvey(MainDocument->ImgViewObj.get(), MainDocument->CoordinateTransformationObj, &survey->ImageObj,
                             survey->MissionPerimeter.get(), survey->MeshBuilderObj.get(), survey->CLManagerObj.get());
    RefreshAnalysisLayer();
    ShowProfileLines();
}

void TMainFormZorvik::SyncZoneChangeCount()
{
    if (bMissionBrowserDocComplete) dOldChangeCount = MissionGoogleMapObject->GetChangeCount();
}

bool TMainFormZorvik::ZoneChangedOnMap()
{
    if (!bMissionBrowserDocComplete) return false;
    const int dCount = MissionGoogleMapObject->GetChangeCount();
    const bool bChanged = dCount != dOldChangeCount;
    dOldChangeCount = dCount;
    return bChanged;
}

void TMainFormZorvik::ReadZoneFromMap(TMissionPerimeter* perimeterRef)
{
    if (perimeterRef == nullptr) return;
    const int n = MissionGoogleMapObject->GetZoneVertexCount();
    if (n <= 0) return;
    perimeterRef->Clear();
    for (int i = 0; i < n; ++i) {
        perimeterRef->AddPoint(MainDocument->FromLatLngToPoint(MissionGoogleMapObject->GetZoneVertex(i)));
    }
}

void TMainFormZorvik::RefreshSurvey()
{
    TMissionObject* survey = Survey();
    if (survey == nullptr) return;
    if (!ProgramDrawsZone()) ReadZoneFromMap(survey->MissionPerimeter.get());
    Report->clear();
    QTextCursor cursor(Report->document());
    bool bFirst = true;
    for (const TReportLine& line : MainDocument->RefreshReport(true)) {
        QTextCharFormat format;
        format.setFontWeight(line.bBold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(line.bItalic);
        if (line.bRed) format.setForeground(Qt::red);
        if (!bFirst) cursor.insertBlock();
        cursor.insertText(QString::fromStdString(line.sText), format);
        bFirst = false;
    }
    UpdateCommandStates();
}

void TMainFormZorvik::UpdateCommandStates()
{
    const TMissionObject* survey = Survey();
    const bool bZone = survey != nullptr && survey->MissionPerimeter && survey->MissionPerimeter->GetCount() >= 3;
    const bool bModel = survey != nullptr && survey->MeshBuilderObj && survey->MeshBuilderObj->GetTriangleCount() > 0;
    const bool bImage = survey != nullptr && HasPicture(*survey);
    const auto state = [](QAction* a, bool bEnabled, const QString& sWhyNot) {
        a->setEnabled(bEnabled);
        a->setToolTip(bEnabled ? a->text() : a->text() + QStringLiteral(": ") + sWhyNot);
    };
    const QString sNoZone = tr("draw a zone of at least three points on the map first");
    state(ActionDownload3DModel, bZone, sNoZone);
    state(ActionDownloadImage, bZone, sNoZone);
    state(ActionContourLines, bModel, tr("acquire a 3D model first"));
    state(ActionImageCAD, bModel || bImage, tr("acquire a 3D model or an image first"));
    state(ActionExport, bModel || bImage, tr("acquire a 3D model or an image first"));
    state(ActionCutFill, bModel, tr("acquire a 3D model first"));
    state(ActionPrintSheet, bModel && bImage, tr("acquire a 3D model and an image first"));
    const QString sNoLayer = tr("acquire a 3D model and an image first");
    for (QAction* a : {ActionLayerSlope, ActionLayerAspect}) state(a, bModel && bImage, sNoLayer);
    state(ActionDrawProfile, bModel, tr("acquire a 3D model first"));
    state(ActionDrawProfileOnMap, bModel, tr("acquire a 3D model first"));
    // A line or plane drawn for a model that is gone (another project, a dropped model) ends.
    if (!bModel && ActionDrawProfileOnMap->isChecked()) ActionDrawProfileOnMap->setChecked(false);
    if (!bModel && FrameImageCAD->Picking()) StopPlanePicking();
    state(ActionLayerCutFill, bModel && bImage && survey->Analysis.bHasCutFill, tr("run Cut / Fill first"));
}

void TMainFormZorvik::PanelParameterEdited()
{
    if (!bStopEvents && bCreated && MainDocument) MainDocument->HasChanged();
}

// ---- Dropped project files ---------------------------------------------------------------------

namespace {

// The one local project file a drag carries, or "".
std::string DraggedProject(const QMimeData* data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile() || !url.toLocalFile().endsWith(QStringLiteral(".cvf"), Qt::CaseInsensitive)) return {};
    return url.toLocalFile().toStdString();
}

} // namespace

void TMainFormZorvik::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DraggedProject(event->mimeData()).empty()) event->acceptProposedAction();
}

void TMainFormZorvik::dropEvent(QDropEvent* event)
{
    const std::string sFile = DraggedProject(event->mimeData());
    if (sFile.empty()) return;
    event->acceptProposedAction();
    OpenDroppedProject(sFile);
}

QString TMainFormZorvik::ReportText() const { return Report->toPlainText(); }

void TMainFormZorvik::RefreshSurveyView()
{
    RefreshSurveyOverlay();
    if (!SurveyPageActive()) return;
    BindSurveyView();
    TMissionObject* survey = Survey();
    if (survey != nullptr && HasPicture(*survey)) MainDocument->AssignSelImageAtView(false);
    FrameImageCAD->RefreshView();
}

void TMainFormZorvik::FocusActiveView()
{
    if (MapPageActive() && MissionWebBrowser != nullptr && MissionWebBrowser->isVisible() &&
        MissionWebBrowser->focusPolicy() != Qt::NoFocus) {
        MissionWebBrowser->setFocus();
    } else if (FrameImageCAD->ImagePanelView->isVisible()) {
        FrameImageCAD->ImagePanelView->setFocus();
    }
}

bool TMainFormZorvik::PanelToModelParameters()
{
    P3DModelParameters p = MainDocument->GetModelParametersPtr();
    if (p == nullptr) return true;
    std::int32_t dSizeLimit = 0, dEvery = 0;
    if (!TryParseInt(ImageSizeLimit->text(), dSizeLimit)) {
        ShowConversionError(ImageSizeLimit->text());
        return false;
    }
    if (!TryParseInt(HighlightEvery->text(), dEvery)) {
        ShowConversionError(HighlightEvery->text());
        return false;
    }
    p->ModelSource = static_cast<std::uint8_t>(std::max(0, cxModelSource->currentIndex()));
    p->ModelAccuracy = static_cast<std::uint8_t>(std::max(0, cbModelAccuracy->currentIndex()));
    p->ImageType = static_cast<std::uint8_t>(std::max(0, cbImageType->currentIndex()));
    p->dImageSizeLimit = dSizeLimit;
    p->dHighlightEvery = dEvery;
    p->fContourLineStep = ParseValue(ContourLineStep->text().toStdString(), UK_METRE);
    p->bMultiImageMosaic = ckMultiImageMosaic->isChecked();
    p->bLocalCoordinates = ckLocalCoordinates->isChecked();
    return true;
}

void TMainFormZorvik::ModelParametersToPanel()
{
    bStopEvents = true;
    if (const P3DModelParameters p = MainDocument->GetModelParametersPtr()) {
        cxModelSource->setCurrentIndex(p->ModelSource);
        cbModelAccuracy->setCurrentIndex(p->ModelAccuracy);
        // Setting the source to the index it already has runs no change handler: the density
        // follows the source here as well, so an SRTM3 survey never shows it editable.
        cbModelAccuracy->setEnabled(cxModelSource->currentIndex() != MST_SRTM3);
        cbImageType->setCurrentIndex(p->ImageType);
        ImageSizeLimit->setText(QString::number(p->dImageSizeLimit));
        HighlightEvery->setText(QString::number(p->dHighlightEvery));
        ContourLineStep->setText(QString::fromStdString(FormatValue3(p->fContourLineStep, UK_METRE)));
        ContourLineStep_UM->setText(QString::fromStdString(UnitLabel(UK_METRE)));
        HighlightCLStep->setText(QString::fromStdString(FormatValue3(p->fContourLineStep * p->dHighlightEvery, UK_METRE)));
        HighlightCLStep_UM->setText(QString::fromStdString(UnitLabel(UK_METRE)));
        ckMultiImageMosaic->setChecked(p->bMultiImageMosaic);
        ckLocalCoordinates->setChecked(p->bLocalCoordinates);
        // The selectors' undo goes back to what the panel shows now, not to a value from
        // before the panel was filled.
        LastModelSourceItemIndex = cxModelSource->currentIndex();
        LastImageTypeItemIndex = cbImageType->currentIndex();
    }
    Guarded([this] { RefreshSurvey(); });
    bStopEvents = false;
}

void TMainFormZorvik::TakeZoneSnapshot()
{
    if (LastPerimeterZone) return;
    LastPerimeterZone = std::make_unique<TMissionPerimeter>();
    ReadZoneFromMap(LastPerimeterZone.get());
}

void TMainFormZorvik::DropZoneSnapshot() { LastPerimeterZone.reset(); }

bool TMainFormZorvik::ZoneDiffersFromSnapshot()
{
    if (!LastPerimeterZone) return false;
    TMissionPerimeter onMap;
    ReadZoneFromMap(&onMap);
    return !onMap.IsEqual(*LastPerimeterZone);
}

void TMainFormZorvik::RestoreZoneFromSnapshot()
{
    if (!LastPerimeterZone) return;
    const TZoneDrawing drawing(*this);
    if (PMissionPerimeter* zone = MainDocument->GetMissionPerimeterSel(); zone != nullptr && *zone) {
        (*zone)->Assign(*LastPerimeterZone);
    }
    MainDocument->RefreshMissionPerimeter(false);
}

void TMainFormZorvik::UpdateCaption(const std::string& sName)
{
    setWindowTitle(CaptionFor(sName));
    StatusPanel1->setText(tr("Varnolt terrain surveys"));
}

bool TMainFormZorvik::CheckGoogleKey()
{
    TGoogleMapObject& map = *MissionGoogleMapObject;
    if (map.CHKInvalidGeocoderAPI() || map.CHKInvalidElevationAPI() || map.CHKInvalidStaticMapAPI()) {
        ShowMessageError(msg::kKeyNeeded);
        ActionOptionsExecute();
        return false;
    }
    return true;
}

// ---- Messages --------------------------------------------------------------------------------

void TMainFormZorvik::Guarded(const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        FServices.Prompt.ShowError(kGeneralErrorId, e.what());
    } catch (...) {
        FServices.Prompt.ShowError(kGeneralErrorId, tr("An unexpected error occurred.").toStdString());
    }
}

void TMainFormZorvik::ShowConversionError(const QString& sText)
{
    FServices.Prompt.ShowError(kConversionErrorId, tr("'%1' is not a valid integer value.").arg(sText).toStdString());
}

TAnswer TMainFormZorvik::Ask(int dMsgId) { return FServices.Prompt.AskYesNo(dMsgId, MessageText(dMsgId)); }

void TMainFormZorvik::ShowMessageError(int dMsgId) { FServices.Prompt.ShowError(dMsgId, MessageText(dMsgId)); }

} // namespace varnolt
