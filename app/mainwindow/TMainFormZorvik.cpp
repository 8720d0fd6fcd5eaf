// The main window: construction, layout, texts, start-up, events and the private operations
// on the selected survey. The commands are in TMainFormZorvikCommands.cpp.

#include "app/mainwindow/TMainFormZorvik.h"

#include "acquisition/TSRTMTilesManager.h"
#include "acquisition/WorkingFolder.h"
#include "app/adapters/TQtMapPage.h"
#include "app/adapters/TQtScriptHost.h"
#include "app/mainwindow/TRegEditManager.h"
#include "app/ports/IWebPageOpener.h"
#include "app/surveyview/TFrameImageCAD.h"
#include "core/MessageTable.h"
#include "core/NumberFormat.h"
#include "core/UnitSystem.h"
#include "document/ParseLanLon.h"
#include "document/TMainDocument.h"
#include "mapbridge/GeoInfo.h"
#include "mapbridge/TGoogleMapObject.h"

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
#include <exception>

namespace varnolt {

namespace {

constexpr int kLeftPanelWidth = 260;
constexpr int kRibbonIconSize = 48;
constexpr int kTimerInterval = 1000;  // milliseconds between two polls of the zone

// A whole 32-bit number, blanks around it allowed, an optional sign; nothing else.
bool TryParseInt(const QString& sText, std::int32_t& value)
{
    const std::string s = sText.trimmed().toStdString();
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    if (first == last) return false;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last;
}

// The program's icon of that name; none while the icon resources are not linked in.
QIcon RibbonIcon(const char* name)
{
    const QString path = QString(":/icons/") + name + ".svg";
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

QToolButton* RibbonButton(QAction* action, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(kRibbonIconSize, kRibbonIconSize));
    b->setAutoRaise(true);
    // Fourteen captions side by side must fit the narrowest window (1200 pixels).
    QFont font = b->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    b->setFont(font);
    b->setMinimumWidth(kRibbonIconSize + 12);
    return b;
}

} // namespace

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

// ---- Layout ----------------------------------------------------------------------------------

void TMainFormZorvik::BuildRibbon()
{
    auto action = [this](QAction*& a, const char* objectName, const char* icon, void (TMainFormZorvik::*slot)()) {
        a = new QAction(this);
        a->setObjectName(objectName);
        a->setIcon(RibbonIcon(icon));
        connect(a, &QAction::triggered, this, slot);
    };
    action(ActionNewDocument, "ActionNewDocument", "new-project", &TMainFormZorvik::ActionNewDocumentExecute);
    action(ActionOpen, "ActionOpen", "open-project", &TMainFormZorvik::ActionOpenExecute);
    action(ActionSave, "ActionSave", "save-project", &TMainFormZorvik::ActionSaveExecute);
    action(ActionSaveAs, "ActionSaveAs", "save-project-as", &TMainFormZorvik::ActionSaveAsExecute);
    action(ActionOptions, "ActionOptions", "options", &TMainFormZorvik::ActionOptionsExecute);
    action(ActionExit, "ActionExit", "exit", &TMainFormZorvik::ActionExitExecute);
    action(ActionClearZone, "ActionClearZone", "delete-survey", &TMainFormZorvik::ActionClearZoneExecute);
    action(ActionDownload3DModel, "ActionDownload3DModel", "acquire-model",
           &TMainFormZorvik::ActionDownload3DModelExecute);
    action(ActionDownloadImage, "ActionDownloadImage", "acquire-image", &TMainFormZorvik::ActionDownloadImageExecute);
    action(ActionContourLines, "ActionContourLines", "contour-lines", &TMainFormZorvik::ActionContourLinesExecute);
    action(ActionImageCAD, "ActionImageCAD", "show-survey", &TMainFormZorvik::ActionImageCADExecute);
    action(ActionExport, "ActionExport", "export-data", &TMainFormZorvik::ActionExportExecute);
    action(ActionSupport, "ActionSupport", "support", &TMainFormZorvik::ActionSupportExecute);
    action(ActionAbout, "ActionAbout", "about", &TMainFormZorvik::ActionAboutExecute);

    Ribbon = new QTabWidget(this);
    Ribbon->setObjectName("Ribbon");
    FRibbonPage = new QWidget(Ribbon);
    auto* row = new QHBoxLayout(FRibbonPage);
    row->setContentsMargins(4, 2, 4, 0);
    row->setSpacing(0);
    auto group = [&](QLabel*& caption, std::initializer_list<QAction*> actions) {
        auto* frame = new QFrame(FRibbonPage);
        frame->setFrameShape(QFrame::StyledPanel);
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(2, 2, 2, 2);
        grid->setSpacing(0);
        int col = 0;
        for (QAction* a : actions) grid->addWidget(RibbonButton(a, frame), 0, col++);
        caption = new QLabel(frame);
        caption->setAlignment(Qt::AlignCenter);
        grid->addWidget(caption, 1, 0, 1, col);
        row->addWidget(frame);
    };
    group(lbGroupFile, {ActionNewDocument, ActionOpen, ActionSave, ActionSaveAs, ActionOptions, ActionExit});
    group(lbGroupActions, {ActionClearZone, ActionDownload3DModel, ActionDownloadImage, ActionContourLines,
                           ActionImageCAD, ActionExport});
    group(lbGroupSupport, {ActionSupport, ActionAbout});
    row->addStretch(1);

    LogoZorvik = new QToolButton(FRibbonPage);
    LogoZorvik->setObjectName("LogoZorvik");
    LogoZorvik->setIcon(RibbonIcon("logo"));
    LogoZorvik->setIconSize(QSize(160, 64));
    // The program's name stands in for the logo picture when that is missing.
    LogoZorvik->setToolButtonStyle(LogoZorvik->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    LogoZorvik->setText("Varnolt");
    LogoZorvik->setAutoRaise(true);
    LogoZorvik->setCursor(Qt::PointingHandCursor);
    connect(LogoZorvik, &QToolButton::clicked, this, &TMainFormZorvik::LogoZorvikClick);
    row->addWidget(LogoZorvik, 0, Qt::AlignRight | Qt::AlignTop);

    Ribbon->addTab(FRibbonPage, QString());
    Ribbon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QWidget* TMainFormZorvik::BuildLeftPanel()
{
    FLeftPanel = new QWidget(this);
    FLeftPanel->setObjectName("LeftPanel");
    FLeftPanel->setFixedWidth(kLeftPanelWidth);
    auto* grid = new QGridLayout(FLeftPanel);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    int r = 0;
    auto label = [&](QLabel*& l) {
        l = new QLabel(FLeftPanel);
        grid->addWidget(l, r, 0);
    };
    auto combo = [&](QComboBox*& c, const char* name, int items) {
        c = new QComboBox(FLeftPanel);
        c->setObjectName(name);
        for (int i = 0; i < items; ++i) c->addItem(QString());
        grid->addWidget(c, r++, 1, 1, 2);
    };
    auto edit = [&](QLineEdit*& e, const char* name) {
        e = new QLineEdit(FLeftPanel);
        e->setObjectName(name);
        grid->addWidget(e, r, 1);
    };
    auto unit = [&](QLabel*& u, const char* name) {
        u = new QLabel(FLeftPanel);
        u->setObjectName(name);
        u->setMinimumWidth(22);
        grid->addWidget(u, r++, 2);
    };
    auto check = [&](QCheckBox*& c, const char* name) {
        c = new QCheckBox(FLeftPanel);
        c->setObjectName(name);
        grid->addWidget(c, r++, 0, 1, 3);
    };

    label(lbModelSource);
    combo(cxModelSource, "cxModelSource", 2);
    label(lbModelAccuracy);
    combo(cbModelAccuracy, "cbModelAccuracy", 5);
    label(lbImageType);
    combo(cbImageType, "cbImageType", 3);
    label(lbImageSizeLimit);
    edit(ImageSizeLimit, "ImageSizeLimit");
    unit(lbImageSizeLimitUnit, "ImageSizeLimit_UM");
    check(ckMultiImageMosaic, "ckMultiImageMosaic");
    label(lbContourLineStep);
    edit(ContourLineStep, "ContourLineStep");
    unit(ContourLineStep_UM, "ContourLineStep_UM");
    label(lbHighlightEvery);
    edit(HighlightEvery, "HighlightEvery");
    ++r;
    label(lbHighlightCLStep);
    edit(HighlightCLStep, "HighlightCLStep");
    HighlightCLStep->setReadOnly(true);
    unit(HighlightCLStep_UM, "HighlightCLStep_UM");
    check(ckLocalCoordinates, "ckLocalCoordinates");

    Report = new QTextEdit(FLeftPanel);
    Report->setObjectName("Report");
    Report->setReadOnly(true);
    grid->addWidget(Report, r, 0, 1, 3);
    grid->setRowStretch(r, 1);

    connect(cxModelSource, &QComboBox::currentIndexChanged, this, &TMainFormZorvik::cxModelSourcePropertiesChange);
    connect(cbImageType, &QComboBox::currentIndexChanged, this, &TMainFormZorvik::cbImageTypePropertiesChange);
    connect(ContourLineStep, &QLineEdit::textChanged, this, &TMainFormZorvik::HighlightEveryPropertiesChange);
    connect(HighlightEvery, &QLineEdit::textChanged, this, &TMainFormZorvik::HighlightEveryPropertiesChange);
    return FLeftPanel;
}

void TMainFormZorvik::BuildPages()
{
    PageControl = new QStackedWidget(this);
    PageControl->setObjectName("PageControl");
    TSGoogle = new QWidget(PageControl);
    TSGoogle->setObjectName("TSGoogle");
    auto* mapLayout = new QVBoxLayout(TSGoogle);
    mapLayout->setContentsMargins(0, 0, 0, 0);

    // The address box floats over the map at a fixed place; it is not part of the layout.
    AddressBox = new QFrame(TSGoogle);
    AddressBox->setObjectName("AddressBox");
    AddressBox->setGeometry(224, 10, 319, 40);
    AddressBox->setFrameShape(QFrame::StyledPanel);
    AddressBox->setAutoFillBackground(true);
    AddressLine = new QLineEdit(AddressBox);
    AddressLine->setObjectName("AddressLine");
    auto* boxLayout = new QHBoxLayout(AddressBox);
    boxLayout->setContentsMargins(6, 6, 6, 6);
    boxLayout->addWidget(AddressLine);
    AddressBox->hide();

    TSImageCAD = new QWidget(PageControl);
    TSImageCAD->setObjectName("TSImageCAD");
    auto* cadLayout = new QVBoxLayout(TSImageCAD);
    cadLayout->setContentsMargins(0, 0, 0, 0);
    FrameImageCAD = new TFrameImageCAD(TSImageCAD);
    FrameImageCAD->setObjectName("FrameImageCAD");
    cadLayout->addWidget(FrameImageCAD);
    connect(FrameImageCAD->btnGoBack, &QToolButton::clicked, this, &TMainFormZorvik::FrameImageCADbtnGoBackClick);

    PageControl->addWidget(TSGoogle);
    PageControl->addWidget(TSImageCAD);
}

void TMainFormZorvik::BuildStatusBar()
{
    StatusPanel0 = new QLabel(this);
    StatusPanel0->setMinimumWidth(400);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setFixedWidth(200);
    StatusPanel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusPanel2 = new QLabel(this);
    StatusPanel2->setFixedWidth(10);
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1);
    statusBar()->addWidget(StatusPanel2);
}

void TMainFormZorvik::RetranslateUi()
{
    ActionNewDocument->setText(tr("New Project"));
    ActionOpen->setText(tr("Open Project"));
    ActionSave->setText(tr("Save Project"));
    ActionSaveAs->setText(tr("Save Project as"));
    ActionOptions->setText(tr("Options"));
    ActionExit->setText(tr("Exit"));
    ActionClearZone->setText(tr("Delete survey"));
    ActionDownload3DModel->setText(tr("Acquire 3D model"));
    ActionDownloadImage->setText(tr("Acquire Image"));
    ActionContourLines->setText(tr("Contour Lines"));
    ActionImageCAD->setText(tr("Show survey"));
    ActionExport->setText(tr("Export Data"));
    ActionSupport->setText(tr("Support"));
    ActionAbout->setText(tr("About"));
    lbGroupFile->setText(tr("File"));
    lbGroupActions->setText(tr("Actions"));
    lbGroupSupport->setText(tr("Support"));
    Ribbon->setTabText(0, tr("3D Map"));
    LogoZorvik->setToolTip(tr("Varnolt on the web"));

    lbModelSource->setText(tr("Model source"));
    cxModelSource->setItemText(0, tr("SRTM 3"));
    cxModelSource->setItemText(1, tr("Google"));
    lbModelAccuracy->setText(tr("Points density"));
    const QString density[] = {tr("Highest"), tr("Hight"), tr("Mild"), tr("Low"), tr("Lowest")};
    for (int i = 0; i < 5; ++i) cbModelAccuracy->setItemText(i, density[i]);
    lbImageType->setText(tr("Map type"));
    const QString types[] = {tr("Terrain"), tr("Satellite"), tr("Roadmap")};
    for (int i = 0; i < 3; ++i) cbImageType->setItemText(i, types[i]);
    lbImageSizeLimit->setText(tr("Max image size"));
    lbImageSizeLimitUnit->setText(tr("px"));
    ckMultiImageMosaic->setText(tr("Multi-image mosaic"));
    lbContourLineStep->setText(tr("Contour lines step"));
    lbHighlightEvery->setText(tr("Highlight every"));
    lbHighlightCLStep->setText(tr("Highlight step"));
    ckLocalCoordinates->setText(tr("Export in local coordinates"));
    TSGoogle->setWindowTitle(tr("Google"));
    TSImageCAD->setWindowTitle(tr("Image"));
    AddressLine->setPlaceholderText(tr("Place or latitude, longitude"));
    StatusPanel1->setText(tr("Varnolt terrain surveys"));
}

void TMainFormZorvik::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && ActionNewDocument != nullptr) RetranslateUi();
    QMainWindow::changeEvent(event);
}

// ---- Start and end ---------------------------------------------------------------------------

void TMainFormZorvik::FormCreate()
{
    // 1. The pages: tabs never show; the map first.
    ShowMapPage();

    // 2. Settings and language.
    RegEditObj = std::make_unique<TRegEditManager>(
        FServices.sSettingsFile.empty() ? TRegEditManager::DefaultFilePath() : FServices.sSettingsFile);
    std::string s;
    RegEditObj->RegReadString("LangIndex", s);
    std::int32_t dLang = 0;
    if (!TryParseInt(QString::fromStdString(s), dLang)) dLang = 0;
    LangInUse = dLang;
    SetLanguage(LangInUse);

    // 3. Unit system.
    RegEditObj->RegReadString("System", s);
    SetUnitSystem(s == "I" ? US_IMPERIAL : US_METRIC);

    // 4. Where the user is, roughly, for the map's first centre.
    FAddresses = TServiceAddresses(*RegEditObj, FServices.sServicesBase);
    TGeoInfo info;
    GetGeoInfo(FServices.Downloader, FAddresses.GeoInfo(), info);

    // 5., 6. Map page, then the document that draws on it.
    CreateMapBrowser(info.Latitude, info.Longitude);
    MainDocument = std::make_unique<TMainDocument>(
        MissionGoogleMapObject.get(),
        FServices.sWorkingFolder.empty() ? DefaultWorkingFolder() : FServices.sWorkingFolder);
    MainDocument->SRTManager->SetArchiveHost(TSRTMTilesManager::ResolveArchiveHost(FAddresses.SRTMArchive()));

    // 7. The start position fixes an automatic UTM zone.
    const double fLat = ParseValue(info.Latitude, UK_NONE);
    const double fLon = ParseValue(info.Longitude, UK_NONE);
    MainDocument->GPSManager->ptEmulatorStart = TPoint2D{fLon, fLat};
    MainDocument->ResetCalcUTMParams();
    MainDocument->FromLatLngToPoint(TPoint2D{fLon, fLat});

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
    bCreated = true;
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
        MissionWebBrowser->setPage(FScriptHost->Page());
        FScriptHost->OnPageReady = [this] { MissionWebBrowserDocumentComplete(); };
        // Page alerts (a place the geocoder did not find) become the program's own boxes.
        FScriptHost->Page()->OnAlert = [this](const std::string& sText) {
            FServices.Prompt.ShowError(kGeneralErrorId, sText);
        };
    }
    bMissionBrowserDocComplete = false;
    MissionGoogleMapObject.reset();
    MissionGoogleMapObject = std::make_unique<TGoogleMapObject>(sKey, sLat, sLon, FScriptHost, true);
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
    DropZoneSnapshot();
    FrameImageCAD->SetSurvey(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (FScriptHost != nullptr) {
        FScriptHost->OnPageReady = nullptr;
        FScriptHost->Page()->OnAlert = nullptr;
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

bool TMainFormZorvik::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        // Once per key: at the control that receives it first (the window's focus widget).
        QWidget* focus = focusWidget();
        if (w->window() == this && (w == focus || (focus == nullptr && w == this))) {
            FormKeyPress(static_cast<QKeyEvent*>(event)->key());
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
        AddressBox->show();
        AddressBox->raise();
        Guarded([this] { MissionGoogleMapObject->SetMouseMode(1); });
    }
}

void TMainFormZorvik::TimerRefreshTimer()
{
    // The poll itself lets events run (script calls wait for the page); a second tick inside
    // it must not start another poll.
    if (bInTimer || !bCreated) return;
    bInTimer = true;
    Guarded([this] {
        if (!ZoneChangedOnMap()) return;
        if (ZoneDiffersFromSnapshot()) {
            MainDocument->HasChanged();
            if (Ask(2502) == TAnswer::Yes) {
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
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    if (!AddressBox->isVisible()) return;
    Guarded([this] {
        if (!CheckGoogleKey()) return;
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
    cbModelAccuracy->setEnabled(bGoogle);
    if (bStopEvents) return;
    Guarded([this] {
        TMissionObject* survey = Survey();
        if (!LastModelSourceUndoFlag && survey != nullptr && survey->MeshBuilderObj->GetPointCount() > 0) {
            if (Ask(2500) == TAnswer::Yes) {
                ClearModel(*survey);
                RefreshSurvey();
            } else {
                LastModelSourceUndoFlag = true;
                cxModelSource->setCurrentIndex(LastModelSourceItemIndex);  // runs this handler again
            }
        }
    });
    FocusActiveView();
    LastModelSourceUndoFlag = false;
    LastModelSourceItemIndex = cxModelSource->currentIndex();
}

void TMainFormZorvik::cbImageTypePropertiesChange()
{
    bool bUndone = false;
    Guarded([&] {
        TMissionObject* survey = Survey();
        if (!bStopEvents && !LastImageTypeUndoFlag && survey != nullptr && HasPicture(*survey)) {
            if (Ask(2501) == TAnswer::Yes) {
                FreeImage(*survey);
                FrameImageCADbtnGoBackClick();
                RefreshSurvey();
            } else {
                LastImageTypeUndoFlag = true;
                bUndone = true;
                cbImageType->setCurrentIndex(LastImageTypeItemIndex);  // runs this handler again
            }
        }
        if (!bUndone && cbImageType->currentIndex() >= 0) MissionGoogleMapObject->SetMapType(cbImageType->currentIndex());
    });
    FocusActiveView();
    LastImageTypeUndoFlag = false;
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
}

void TMainFormZorvik::FreeImage(TMissionObject& survey)
{
    if (survey.ImageObj) survey.ImageObj->FreeImages();
}

void TMainFormZorvik::BindSurveyView()
{
    TMissionObject* survey = Survey();
    if (survey == nullptr) {
        FrameImageCAD->SetSurvey(MainDocument->ImgViewObj.get(), MainDocument->CoordinateTransformationObj, nullptr,
                                 nullptr, nullptr, nullptr);
        return;
    }
    FrameImageCAD->SetSurvey(MainDocument->ImgViewObj.get(), MainDocument->CoordinateTransformationObj,
                             &survey->ImageObj, survey->MissionPerimeter.get(), survey->MeshBuilderObj.get(),
                             survey->CLManagerObj.get());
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
    ReadZoneFromMap(survey->MissionPerimeter.get());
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
}

QString TMainFormZorvik::ReportText() const { return Report->toPlainText(); }

void TMainFormZorvik::RefreshSurveyView()
{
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
        cbImageType->setCurrentIndex(p->ImageType);
        ImageSizeLimit->setText(QString::number(p->dImageSizeLimit));
        HighlightEvery->setText(QString::number(p->dHighlightEvery));
        ContourLineStep->setText(QString::fromStdString(FormatValue3(p->fContourLineStep, UK_METRE)));
        ContourLineStep_UM->setText(QString::fromStdString(UnitLabel(UK_METRE)));
        HighlightCLStep->setText(
            QString::fromStdString(FormatValue3(p->fContourLineStep * p->dHighlightEvery, UK_METRE)));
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
        ShowMessageError(2507);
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
    FServices.Prompt.ShowError(kConversionErrorId,
                               tr("'%1' is not a valid integer value.").arg(sText).toStdString());
}

TAnswer TMainFormZorvik::Ask(int dMsgId) { return FServices.Prompt.AskYesNo(dMsgId, MessageText(dMsgId)); }

void TMainFormZorvik::ShowMessageError(int dMsgId) { FServices.Prompt.ShowError(dMsgId, MessageText(dMsgId)); }

} // namespace varnolt
