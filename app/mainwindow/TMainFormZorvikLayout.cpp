// The main window's controls: the ribbon, the left panel, the two pages, the status bar and
// their texts.

#include "app/mainwindow/TMainFormZorvik.h"

#include "app/surveyview/TFrameImageCAD.h"
#include "document/TModelParameters.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace varnolt {

namespace {

// Width in pixels of the left panel. It is applied as a fixed width, so the panel neither grows
// nor shrinks when the window is resized.
constexpr int kLeftPanelWidth = 260;
// Side in pixels of the square icons on the large ribbon buttons. It also sets the buttons'
// minimum width: 48 + 12 = 60 pixels.
constexpr int kRibbonIconSize = 48;

// The program's icon of that name; none while the icon resources are not linked in.
QIcon RibbonIcon(const char* name)
{
    // A path in the Qt resource system: "open-project", for example, becomes
    // ":/icons/open-project.svg".
    const QString path = QString(":/icons/") + name + ".svg";
    // A null icon is returned when the file is missing. The logo button below checks isNull() to
    // fall back to showing text.
    return QFile::exists(path) ? QIcon(path) : QIcon();
}

// Builds one large ribbon button for an action. Through setDefaultAction the button shows the
// action's icon and icon text, follows its enabled state, and triggers the action when clicked.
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
    // Keeps a button at least as wide as its icon plus a small margin, even when its caption is
    // short.
    b->setMinimumWidth(kRibbonIconSize + 12);
    return b;
}

// A long caption goes on two lines under its icon, broken at the blank nearest to its middle,
// so that the ribbon keeps its width in languages with long words.
QString RibbonCaption(const QString& sText)
{
    // Captions of up to twelve characters stay on one line.
    constexpr qsizetype kOneLine = 12;
    if (sText.size() <= kOneLine) return sText;
    // Example: "Acquire 3D model" has 16 characters, so mid is 8. Its blanks are at 7 and 10, and
    // 7 wins because |7-8| = 1 < |10-8| = 2, giving "Acquire\n3D model". The strict < means a tie
    // keeps the earlier blank.
    const qsizetype mid = sText.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = 0; i < sText.size(); ++i) {
        if (sText[i] == ' ' && (best < 0 || std::abs(i - mid) < std::abs(best - mid))) best = i;
    }
    // A caption without any blank, such as a single long word, stays on one line.
    if (best < 0) return sText;
    // The chosen blank itself is dropped and a line break takes its place.
    return sText.left(best) + '\n' + sText.mid(best + 1);
}

} // namespace

// ---- Layout ----------------------------------------------------------------------------------

void TMainFormZorvik::BuildRibbon()
{
    // Creates one ribbon action owned by the window, stores it in the member passed by reference,
    // gives it its icon and connects triggered to its slot. Its text is set later by
    // RetranslateUi.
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
    action(ActionImportZone, "ActionImportZone", "import-zone", &TMainFormZorvik::ActionImportZoneExecute);
    action(ActionDownload3DModel, "ActionDownload3DModel", "acquire-model", &TMainFormZorvik::ActionDownload3DModelExecute);
    action(ActionDownloadImage, "ActionDownloadImage", "acquire-image", &TMainFormZorvik::ActionDownloadImageExecute);
    action(ActionContourLines, "ActionContourLines", "contour-lines", &TMainFormZorvik::ActionContourLinesExecute);
    action(ActionImageCAD, "ActionImageCAD", "show-survey", &TMainFormZorvik::ActionImageCADExecute);
    action(ActionExport, "ActionExport", "export-data", &TMainFormZorvik::ActionExportExecute);
    action(ActionSupport, "ActionSupport", "support", &TMainFormZorvik::ActionSupportExecute);
    action(ActionAbout, "ActionAbout", "about", &TMainFormZorvik::ActionAboutExecute);
    // Only these five ribbon actions get keyboard shortcuts.
    ActionNewDocument->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    ActionOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    ActionSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ActionSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ActionSupport->setShortcut(QKeySequence(Qt::Key_F1));
    // The keys work wherever the focus is in the window, the map page included.
    for (QAction* a : {ActionNewDocument, ActionOpen, ActionSave, ActionSaveAs, ActionSupport}) {
        a->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the window itself ties its shortcut to the window, not only to the
        // ribbon button that shows it.
        addAction(a);
    }
    // Created before the groups are built, because group() attaches it to the Open button. It
    // stays empty until RefreshRecentProjectsMenu fills it.
    MenuRecentProjects = new QMenu(this);
    MenuRecentProjects->setObjectName("MenuRecentProjects");

    // The map's zone commands: small buttons, the ribbon keeps its width.
    auto mapAction = [this](QAction*& a, const char* objectName, const QKeySequence& key) {
        // Map actions get no icon, and their slot is connected by the caller, because some of them
        // report toggled rather than triggered.
        a = new QAction(this);
        a->setObjectName(objectName);
        a->setShortcut(key);
        addAction(a);
    };
    mapAction(ActionDrawZone, "ActionDrawZone", QKeySequence(Qt::CTRL | Qt::Key_D));
    // Checkable, so toggled passes the on/off state of zone drawing to ActionDrawZoneToggled.
    ActionDrawZone->setCheckable(true);
    connect(ActionDrawZone, &QAction::toggled, this, &TMainFormZorvik::ActionDrawZoneToggled);
    mapAction(ActionUndoZone, "ActionUndoZone", QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(ActionUndoZone, &QAction::triggered, this, &TMainFormZorvik::ActionUndoZoneExecute);
    mapAction(ActionRedoZone, "ActionRedoZone", QKeySequence(Qt::CTRL | Qt::Key_Y));
    connect(ActionRedoZone, &QAction::triggered, this, &TMainFormZorvik::ActionRedoZoneExecute);
    // An empty key sequence: this action has no shortcut.
    mapAction(ActionShowAcquired, "ActionShowAcquired", QKeySequence());
    ActionShowAcquired->setCheckable(true);
    // Checked before its toggled signal is connected, so this starting state does not call
    // ActionShowAcquiredToggled.
    ActionShowAcquired->setChecked(true);
    connect(ActionShowAcquired, &QAction::toggled, this, &TMainFormZorvik::ActionShowAcquiredToggled);

    // A tab widget with a single page. RetranslateUi writes that page's title at index 0.
    Ribbon = new QTabWidget(this);
    Ribbon->setObjectName("Ribbon");
    FRibbonPage = new QWidget(Ribbon);
    auto* row = new QHBoxLayout(FRibbonPage);
    row->setContentsMargins(4, 2, 4, 0);
    row->setSpacing(0);
    // Builds one framed group: large buttons in row 0, one column each in list order, and the
    // caption label in row 1 spanning all of them. The File group, for example, takes columns 0 to
    // 5 with its caption under all six.
    auto group = [&](QLabel*& caption, std::initializer_list<QAction*> actions) {
        auto* frame = new QFrame(FRibbonPage);
        frame->setFrameShape(QFrame::StyledPanel);
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(2, 2, 2, 2);
        grid->setSpacing(0);
        int col = 0;
        for (QAction* a : actions) {
            QToolButton* b = RibbonButton(a, frame);
            // The recent projects open from the arrow beside "Open Project".
            if (a == ActionOpen) {
                // Clicking the button runs Open, while its arrow pops up the recent projects menu.
                b->setMenu(MenuRecentProjects);
                b->setPopupMode(QToolButton::MenuButtonPopup);
            }
            grid->addWidget(b, 0, col++);
        }
        caption = new QLabel(frame);
        caption->setAlignment(Qt::AlignCenter);
        grid->addWidget(caption, 1, 0, 1, col);
        row->addWidget(frame);
    };
    // The order of these calls sets the left-to-right order of the groups on the ribbon.
    group(lbGroupFile, {ActionNewDocument, ActionOpen, ActionSave, ActionSaveAs, ActionOptions, ActionExit});
    group(lbGroupActions, {ActionClearZone, ActionImportZone, ActionDownload3DModel, ActionDownloadImage, ActionContourLines,
                           ActionImageCAD, ActionExport});
    // Small text buttons in two rows: the ribbon keeps its width.
    auto smallGroup = [&](QLabel*& caption, std::initializer_list<QAction*> actions) {
        auto* frame = new QFrame(FRibbonPage);
        frame->setFrameShape(QFrame::StyledPanel);
        auto* grid = new QGridLayout(frame);
        grid->setContentsMargins(2, 2, 2, 2);
        grid->setSpacing(0);
        int i = 0;
        for (QAction* a : actions) {
            auto* b = new QToolButton(frame);
            b->setDefaultAction(a);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            b->setAutoRaise(true);
            QFont font = b->font();
            font.setPointSizeF(font.pointSizeF() * 0.85);
            b->setFont(font);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // When an action carries a menu, any click on its button opens that menu at once.
            if (a->menu<QMenu*>() != nullptr) b->setPopupMode(QToolButton::InstantPopup);
            // Fills the grid column by column. Item 0 goes to row 0, column 0; item 1 to row 1,
            // column 0; item 2 to row 0, column 1. So in the Map group "Draw zone" sits above
            // "Undo" and "Acquired data" above "Redo".
            grid->addWidget(b, i % 2, i / 2);
            ++i;
        }
        caption = new QLabel(frame);
        caption->setAlignment(Qt::AlignCenter);
        // The caption spans (i + 1) / 2 columns: four buttons give two columns, and five give
        // three.
        grid->addWidget(caption, 2, 0, 1, (i + 1) / 2);
        row->addWidget(frame);
    };
    smallGroup(lbGroupMap, {ActionDrawZone, ActionUndoZone, ActionShowAcquired, ActionRedoZone});
    // The analysis group reads ActionPrintSheet and the other analysis actions on the very next
    // line, so this call has to come first.
    CreateAnalysisActions();
    smallGroup(lbGroupAnalysis, {ActionPrintSheet, ActionCutFill, ActionDrawProfile, ActionDrawProfileOnMap, ActionLayerMenu});
    group(lbGroupSupport, {ActionSupport, ActionAbout});
    // The stretch pushes the logo to the right edge of the ribbon.
    row->addStretch(1);

    LogoZorvik = new QToolButton(FRibbonPage);
    LogoZorvik->setObjectName("LogoZorvik");
    LogoZorvik->setIcon(RibbonIcon("logo"));
    LogoZorvik->setIconSize(QSize(160, 64));
    // The program's name stands in for the logo picture when that is missing.
    LogoZorvik->setToolButtonStyle(LogoZorvik->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    // The text is always set, but it only shows in the text-only style chosen when the logo icon
    // is missing.
    LogoZorvik->setText("Varnolt");
    LogoZorvik->setAutoRaise(true);
    LogoZorvik->setCursor(Qt::PointingHandCursor);
    connect(LogoZorvik, &QToolButton::clicked, this, &TMainFormZorvik::LogoZorvikClick);
    row->addWidget(LogoZorvik, 0, Qt::AlignRight | Qt::AlignTop);

    // The tab starts with an empty title; RetranslateUi fills it in.
    Ribbon->addTab(FRibbonPage, QString());
    // A fixed vertical policy keeps the ribbon at its own height, so extra window height goes to
    // other widgets.
    Ribbon->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Lays out a three-column grid: captions in column 0, fields in column 1 and units in column 2,
// with combo boxes spanning columns 1 and 2. The panel is returned for the caller to place.
QWidget* TMainFormZorvik::BuildLeftPanel()
{
    FLeftPanel = new QWidget(this);
    FLeftPanel->setObjectName("LeftPanel");
    FLeftPanel->setFixedWidth(kLeftPanelWidth);
    auto* grid = new QGridLayout(FLeftPanel);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    // Only the field column takes extra width.
    grid->setColumnStretch(1, 1);
    // The current row. label and edit leave it as it is, while combo, unit and check advance it,
    // so a caption followed by a combo, or by an edit and a unit, shares one row.
    int r = 0;
    auto label = [&](QLabel*& l) {
        l = new QLabel(FLeftPanel);
        grid->addWidget(l, r, 0);
    };
    auto combo = [&](QComboBox*& c, const char* name, int items) {
        c = new QComboBox(FLeftPanel);
        c->setObjectName(name);
        // The items start without text. RetranslateUi names them by index, so each count here must
        // cover every index written there: 5 densities and 3 map types.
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
    // RetranslateUi writes items 0, 1 and the MST_ indexes, so all of those must be below
    // kModelSourceCount.
    combo(cxModelSource, "cxModelSource", kModelSourceCount);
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
    // The "Highlight every" row has no unit label to advance the row, so it is advanced here by
    // hand.
    ++r;
    label(lbHighlightCLStep);
    edit(HighlightCLStep, "HighlightCLStep");
    // Read-only, so this step is shown to the user but cannot be typed.
    HighlightCLStep->setReadOnly(true);
    unit(HighlightCLStep_UM, "HighlightCLStep_UM");
    check(ckLocalCoordinates, "ckLocalCoordinates");

    Report = new QTextEdit(FLeftPanel);
    Report->setObjectName("Report");
    Report->setReadOnly(true);
    grid->addWidget(Report, r, 0, 1, 3);
    // The report takes the last row, and its stretch gives it all the spare height of the panel.
    grid->setRowStretch(r, 1);

    connect(cxModelSource, &QComboBox::currentIndexChanged, this, &TMainFormZorvik::cxModelSourcePropertiesChange);
    connect(cbImageType, &QComboBox::currentIndexChanged, this, &TMainFormZorvik::cbImageTypePropertiesChange);
    // A change to either the contour step or the highlight count runs the same handler.
    connect(ContourLineStep, &QLineEdit::textChanged, this, &TMainFormZorvik::HighlightEveryPropertiesChange);
    connect(HighlightEvery, &QLineEdit::textChanged, this, &TMainFormZorvik::HighlightEveryPropertiesChange);
    // Every parameter the project file keeps is an edit of the document.
    for (QLineEdit* e : {ImageSizeLimit, ContourLineStep, HighlightEvery})
        connect(e, &QLineEdit::textChanged, this, &TMainFormZorvik::PanelParameterEdited);
    for (QCheckBox* c : {ckMultiImageMosaic, ckLocalCoordinates})
        connect(c, &QCheckBox::toggled, this, &TMainFormZorvik::PanelParameterEdited);
    // Model accuracy counts as a document edit, whereas the model source and map type combos are
    // connected only to their own handlers above.
    connect(cbModelAccuracy, &QComboBox::currentIndexChanged, this, &TMainFormZorvik::PanelParameterEdited);
    return FLeftPanel;
}

// Builds the stacked pages. The map page is added first and the image page second, and that order
// fixes their indexes at 0 and 1.
void TMainFormZorvik::BuildPages()
{
    PageControl = new QStackedWidget(this);
    PageControl->setObjectName("PageControl");
    // A page whose one content fills it.
    auto page = [this](const char* name) {
        auto* w = new QWidget(PageControl);
        w->setObjectName(name);
        (new QVBoxLayout(w))->setContentsMargins(0, 0, 0, 0);
        return w;
    };
    // The map page gets an empty vertical layout here; nothing is added to it in this method.
    TSGoogle = page("TSGoogle");

    // The address box floats over the map at a fixed place; it is not part of the layout.
    AddressBox = new QFrame(TSGoogle);
    AddressBox->setObjectName("AddressBox");
    // Measured in pixels from the map page's top-left corner. Without a layout, the box keeps this
    // place when the page is resized.
    AddressBox->setGeometry(224, 10, 319, 40);
    AddressBox->setFrameShape(QFrame::StyledPanel);
    AddressBox->setAutoFillBackground(true);
    AddressLine = new QLineEdit(AddressBox);
    AddressLine->setObjectName("AddressLine");
    auto* boxLayout = new QHBoxLayout(AddressBox);
    boxLayout->setContentsMargins(6, 6, 6, 6);
    boxLayout->addWidget(AddressLine);
    // The box starts hidden.
    AddressBox->hide();

    TSImageCAD = page("TSImageCAD");
    FrameImageCAD = new TFrameImageCAD(TSImageCAD);
    FrameImageCAD->setObjectName("FrameImageCAD");
    // layout() is the vertical layout made by the page lambda, so the CAD frame fills the whole
    // page without margins.
    TSImageCAD->layout()->addWidget(FrameImageCAD);
    // The frame's back button is handled by the main window.
    connect(FrameImageCAD->btnGoBack, &QToolButton::clicked, this, &TMainFormZorvik::FrameImageCADbtnGoBackClick);

    PageControl->addWidget(TSGoogle);
    PageControl->addWidget(TSImageCAD);
}

// The three labels are added with addWidget, so they sit from left to right in the order added.
void TMainFormZorvik::BuildStatusBar()
{
    StatusPanel0 = new QLabel(this);
    StatusPanel0->setMinimumWidth(560); // the cursor read-out whole
    StatusPanel1 = new QLabel(this);
    // A fixed 200 pixels with the text right-aligned.
    StatusPanel1->setFixedWidth(200);
    StatusPanel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusPanel2 = new QLabel(this);
    StatusPanel2->setFixedWidth(10);
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1);
    statusBar()->addWidget(StatusPanel2);
}

// Sets every visible text, so every Build method must have run first. Language changes reach it
// through changeEvent.
void TMainFormZorvik::RetranslateUi()
{
    ActionNewDocument->setText(tr("New Project"));
    ActionOpen->setText(tr("Open Project"));
    ActionSave->setText(tr("Save Project"));
    ActionSaveAs->setText(tr("Save Project as"));
    ActionOptions->setText(tr("Options"));
    ActionExit->setText(tr("Exit"));
    ActionClearZone->setText(tr("Delete survey"));
    ActionImportZone->setText(tr("Import zone…"));
    ActionDownload3DModel->setText(tr("Acquire 3D model"));
    ActionDownloadImage->setText(tr("Acquire Image"));
    ActionContourLines->setText(tr("Contour Lines"));
    ActionImageCAD->setText(tr("Show survey"));
    ActionExport->setText(tr("Export Data"));
    ActionSupport->setText(tr("Support"));
    ActionAbout->setText(tr("About"));
    // Must follow the setText calls, because each caption is derived from the action's current
    // text. Tool buttons in text-under-icon style show the icon text, while the text itself stays
    // on one line.
    for (QAction* a : {ActionNewDocument, ActionOpen, ActionSave, ActionSaveAs, ActionOptions, ActionExit, ActionClearZone,
                       ActionImportZone, ActionDownload3DModel, ActionDownloadImage, ActionContourLines, ActionImageCAD,
                       ActionExport, ActionSupport, ActionAbout}) {
        a->setIconText(RibbonCaption(a->text()));
    }
    lbGroupFile->setText(tr("File"));
    lbGroupActions->setText(tr("Actions"));
    lbGroupSupport->setText(tr("Support"));
    lbGroupMap->setText(tr("Map"));
    RetranslateAnalysisActions();
    ActionDrawZone->setText(tr("Draw zone"));
    ActionUndoZone->setText(tr("Undo"));
    ActionRedoZone->setText(tr("Redo"));
    ActionShowAcquired->setText(tr("Acquired data"));
    // Puts the shortcut in the platform's notation into the tooltip, for example "Draw zone
    // (Ctrl+D)".
    ActionDrawZone->setToolTip(ActionDrawZone->text() + " (" + ActionDrawZone->shortcut().toString(QKeySequence::NativeText) +
                               ")");
    // Called after the zone texts are set and before their icon texts are taken from them.
    ApplyZoneHistoryStates();
    for (QAction* a : {ActionDrawZone, ActionUndoZone, ActionRedoZone, ActionShowAcquired}) {
        a->setIconText(RibbonCaption(a->text()));
    }
    Ribbon->setTabText(0, tr("3D Map"));
    LogoZorvik->setToolTip(tr("Varnolt on the web"));

    lbModelSource->setText(tr("Model source"));
    cxModelSource->setItemText(0, tr("SRTM 3"));
    cxModelSource->setItemText(1, tr("Google"));
    // Items 0 and 1 are addressed by literal index, the rest through the MST_ constants.
    cxModelSource->setItemText(MST_SRTM1, tr("SRTM 1″ (30 m)"));
    cxModelSource->setItemText(MST_COPERNICUS30, tr("Copernicus DEM 30 m"));
    cxModelSource->setItemText(MST_COPERNICUS90, tr("Copernicus DEM 90 m"));
    cxModelSource->setItemText(MST_DEMFILE, tr("DEM file…"));
    lbModelAccuracy->setText(tr("Points density"));
    const QString density[] = {tr("Highest"), tr("High"), tr("Mild"), tr("Low"), tr("Lowest")};
    // The array order must match the item indexes 0 to 4 created in BuildLeftPanel; the same holds
    // for the map types below.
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
    // Command states and the recent list are refreshed only once a document object exists.
    if (MainDocument) {
        UpdateCommandStates();
        RefreshRecentProjectsMenu();
    }
}

// Rebuilds the recent projects menu from scratch, one numbered entry per name returned by
// RecentProjects.
void TMainFormZorvik::RefreshRecentProjectsMenu()
{
    // Removes the entries of the previous build before adding new ones.
    MenuRecentProjects->clear();
    const std::vector<std::string> names = RecentProjects();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The index is captured by value, so each entry opens the project at its own position in
        // the list.
        const int index = static_cast<int>(i);
        // The ampersand makes the number the entry's mnemonic: the third entry reads "3 name" with
        // the 3 underlined.
        QAction* a = MenuRecentProjects->addAction(QStringLiteral("&%1 %2").arg(index + 1).arg(QString::fromStdString(names[i])));
        connect(a, &QAction::triggered, this, [this, index] { OpenRecentProjectExecute(index); });
    }
    // An empty list shows a single disabled line instead of an empty menu.
    if (names.empty()) MenuRecentProjects->addAction(tr("No recent projects"))->setEnabled(false);
}

void TMainFormZorvik::changeEvent(QEvent* event)
{
    // A language change can arrive before the ribbon exists. ActionNewDocument is used as the sign
    // that the widgets are built.
    if (event->type() == QEvent::LanguageChange && ActionNewDocument != nullptr) RetranslateUi();
    // The base class still handles every event, including this one.
    QMainWindow::changeEvent(event);
}

} // namespace varnolt
