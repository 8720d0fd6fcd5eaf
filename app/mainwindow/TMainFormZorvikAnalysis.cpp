// The main window's analysis commands: the printed survey sheet, cut and fill, and the colour
// layer over the survey view.

#include "app/mainwindow/TFormAnalysis.h"
#include "app/mainwindow/TMainFormZorvik.h"

#include "app/ports/IFileChooser.h"
#include "app/surveyview/TFrameImageCAD.h"
#include "app/surveyview/TProfileChart.h"
#include "app/surveyview/TSurveySheet.h"
#include "core/MessageIds.h"
#include "core/MessageTable.h"
#include "core/ports/IUserPrompt.h"
#include "document/TMainDocument.h"
#include "mapbridge/TGoogleMapObject.h"
#include "pipeline/TAnalysisSteps.h"
#include "pipeline/TSurveyPipeline.h"
#include "terrain/TMeshBuilder.h"

#include <QActionGroup>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QWebEngineView>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace varnolt {

namespace {

constexpr const char* kSheetFolderKey = "SheetFolder";

bool RunDialog(const std::function<bool(QDialog&)>& run, QDialog& dlg)
{
    return run ? run(dlg) : dlg.exec() == QDialog::Accepted;
}

} // namespace

// Builds the analysis actions once, each owned by the window and named so it can be found by
// object name. RetranslateAnalysisActions gives them their texts, so it can only run after this.
void TMainFormZorvik::CreateAnalysisActions()
{
    // Makes one plain command: it creates the action, writes it through the reference and connects
    // its triggered signal to a member slot.
    auto command = [this](QAction*& a, const char* objectName, void (TMainFormZorvik::*slot)()) {
        a = new QAction(this);
        a->setObjectName(objectName);
        connect(a, &QAction::triggered, this, slot);
    };
    command(ActionPrintSheet, "ActionPrintSheet", &TMainFormZorvik::ActionPrintSheetExecute);
    command(ActionCutFill, "ActionCutFill", &TMainFormZorvik::ActionCutFillExecute);
    // The four layer actions share one exclusive group, so checking one unchecks the others,
    // whether the click comes from the menu or from code.
    auto* layers = new QActionGroup(this);
    layers->setExclusive(true);
    auto layer = [this, layers](QAction*& a, const char* objectName, TAnalysisKind kind) {
        a = new QAction(this);
        a->setObjectName(objectName);
        a->setCheckable(true);
        layers->addAction(a);
        // Each layer's action captures its own kind by value and hands it to AnalysisLayerChosen
        // when clicked.
        connect(a, &QAction::triggered, this, [this, kind] { AnalysisLayerChosen(kind); });
    };
    layer(ActionLayerNone, "ActionLayerNone", TAnalysisKind::None);
    layer(ActionLayerSlope, "ActionLayerSlope", TAnalysisKind::Slope);
    layer(ActionLayerAspect, "ActionLayerAspect", TAnalysisKind::Aspect);
    layer(ActionLayerCutFill, "ActionLayerCutFill", TAnalysisKind::CutFill);
    // None starts checked, so the group shows a choice before the user makes one.
    ActionLayerNone->setChecked(true);
    // The four layers open from one button.
    auto* menu = new QMenu(this);
    menu->setObjectName("MenuAnalysisLayer");
    // The menu holds the same four action objects as the group, not copies, so a check made in
    // either place shows in both.
    menu->addActions(layers->actions());
    ActionLayerMenu = new QAction(this);
    ActionLayerMenu->setObjectName("ActionLayerMenu");
    ActionLayerMenu->setMenu(menu);
    ActionDrawProfile = new QAction(this);
    ActionDrawProfile->setObjectName("ActionDrawProfile");
    ActionDrawProfile->setCheckable(true);
    // Toggled rather than triggered is connected, so a setChecked from code also reaches the slot
    // unless its signals are blocked, as ProfileDrawn and EndMapProfile do.
    connect(ActionDrawProfile, &QAction::toggled, this, &TMainFormZorvik::ActionDrawProfileToggled);
    ActionDrawProfileOnMap = new QAction(this);
    ActionDrawProfileOnMap->setObjectName("ActionDrawProfileOnMap");
    ActionDrawProfileOnMap->setCheckable(true);
    connect(ActionDrawProfileOnMap, &QAction::toggled, this, &TMainFormZorvik::ActionDrawProfileOnMapToggled);
}

// Needs every action created by CreateAnalysisActions, since each pointer used here is set there;
// lbGroupAnalysis is the one label outside that set.
void TMainFormZorvik::RetranslateAnalysisActions()
{
    ActionPrintSheet->setText(tr("Print / PDF…"));
    ActionCutFill->setText(tr("Cut / Fill…"));
    ActionLayerNone->setText(tr("No layer"));
    ActionLayerSlope->setText(tr("Slope"));
    ActionLayerAspect->setText(tr("Aspect"));
    ActionLayerCutFill->setText(tr("Cut and fill"));
    ActionDrawProfile->setText(tr("Profile"));
    ActionDrawProfileOnMap->setText(tr("Profile on map"));
    ActionLayerMenu->setText(tr("Colour layer"));
    lbGroupAnalysis->setText(tr("Analysis"));
}

// Reports the layer that was actually built, not the one chosen in eAnalysisKind. A choice that
// RefreshAnalysisLayer could not build, for example cut and fill before any plane was computed,
// reads as None.
TAnalysisKind TMainFormZorvik::AnalysisLayerShown() const
{
    return FAnalysisLayer.Empty() ? TAnalysisKind::None : FAnalysisLayer.Kind();
}

// Gathers what the layer depends on into a TLayerSource: survey, bitmap, triangle count, requested
// kind and plane. It rebuilds only when that differs from FLayerSource, the record of the last
// build. With no survey, model or image, the source keeps its default values.
void TMainFormZorvik::RefreshAnalysisLayer()
{
    TMissionObject* survey = Survey();
    TLayerSource source;
    if (survey != nullptr && survey->MeshBuilderObj && survey->ImageObj) {
        source.pSurvey = survey;
        source.pBitmap = survey->ImageObj->GetFIBitmapPtr();
        source.dTriangles = survey->MeshBuilderObj->GetTriangleCount();
        source.eKind = eAnalysisKind;
        // Cut and fill has nothing to colour until ComputeEarthworks has stored a plane, so the
        // request falls back to None and the view gets no layer.
        if (eAnalysisKind == TAnalysisKind::CutFill && !survey->Analysis.bHasCutFill) source.eKind = TAnalysisKind::None;
        source.plane = survey->Analysis.plane;
    }
    // Unchanged inputs, with a built layer already of the requested kind, keep the current layer
    // without rebuilding it.
    if (source == FLayerSource && FAnalysisLayer.Kind() == source.eKind) return;
    FLayerSource = source;
    // Clearing comes first, so a skipped build leaves an empty layer, which the view receives as
    // null below.
    FAnalysisLayer.Clear();
    if (source.eKind != TAnalysisKind::None && source.pBitmap != nullptr && source.dTriangles > 0) {
        // Slope and aspect both rely on ComputeSlopes, which runs here only while the survey has
        // no slopes yet; this path shows no message.
        if (source.eKind != TAnalysisKind::CutFill && !survey->Analysis.bHasSlope) {
            ComputeSlopes(*survey, survey->Analysis.classes);
        }
        FAnalysisLayer.Build(*survey->ImageObj, *survey->MeshBuilderObj, source.eKind, survey->Analysis.plane,
                             survey->Analysis.classes);
    }
    QString sTitle;
    // The title follows the layer that was built, so a choice that could not be built gets an
    // empty title.
    switch (AnalysisLayerShown()) {
    case TAnalysisKind::Slope: sTitle = tr("Slope"); break;
    case TAnalysisKind::Aspect: sTitle = tr("Aspect"); break;
    case TAnalysisKind::CutFill: sTitle = tr("Cut and fill"); break;
    case TAnalysisKind::None: break;
    }
    // An empty layer goes to the view as null, so it draws no colours and no legend.
    FrameImageCAD->SetAnalysisLayer(FAnalysisLayer.Empty() ? nullptr : &FAnalysisLayer, sTitle);
}

// Records the user's choice, computes slopes up front when that choice needs them so an error can
// be shown, then rebuilds the layer. The silent computation in RefreshAnalysisLayer is then
// skipped.
void TMainFormZorvik::AnalysisLayerChosen(TAnalysisKind kind)
{
    Guarded([this, kind] {
        eAnalysisKind = kind;
        TMissionObject* survey = Survey();
        // A model with at least one triangle is needed for slopes. Without one the choice is still
        // recorded, and the refresh builds nothing.
        const bool bModel = survey != nullptr && survey->MeshBuilderObj && survey->MeshBuilderObj->GetTriangleCount() > 0;
        if (bModel && kind != TAnalysisKind::None && kind != TAnalysisKind::CutFill && !survey->Analysis.bHasSlope) {
            const TStepResult result = ComputeSlopes(*survey, survey->Analysis.classes);
            if (!result.Ok() && !result.sMessage.empty()) FServices.Prompt.ShowError(kGeneralErrorId, result.sMessage);
        }
        RefreshAnalysisLayer();
        RefreshSurvey();
    });
}

// Copies the points of every stored profile line into the survey view. With no survey, an empty
// list reaches the view and clears the lines shown.
void TMainFormZorvik::ShowProfileLines()
{
    std::vector<std::vector<TPoint2D>> lines;
    if (const TMissionObject* survey = Survey()) {
        for (const TProfileLine& line : survey->Profiles.Lines()) lines.push_back(line.points);
    }
    FrameImageCAD->SetProfileLines(std::move(lines));
}

// Off cancels a profile being drawn in the view. On starts a new one on the survey page after the
// other click-taking tools are stopped.
void TMainFormZorvik::ActionDrawProfileToggled(bool bOn)
{
    Guarded([this, bOn] {
        if (!bOn) {
            FrameImageCAD->CancelProfile();
            return;
        }
        // Plane picking also takes clicks in the survey view, so it stops before profile drawing
        // starts.
        if (FrameImageCAD->Picking()) StopPlanePicking();
        // Unchecking the map profile action fires its own toggled slot, which ends the drawing on
        // the map.
        if (ActionDrawProfileOnMap->isChecked()) ActionDrawProfileOnMap->setChecked(false);
        if (!SurveyPageActive()) ActionImageCADExecute();
        FrameImageCAD->StartProfile();
        // Focus goes to the image panel so that Enter and Esc, named in the status text, reach it.
        FrameImageCAD->ImagePanelView->setFocus();
        statusBar()->showMessage(tr("Drawing a profile: a click adds a vertex, a double click or Enter finishes, Esc cancels."));
    });
}

// Receives a finished line from the survey view or, through FinishMapProfile, from the map. It
// stores the line in the survey and samples it, then shows the heights along it in the chart
// window.
void TMainFormZorvik::ProfileDrawn(const std::vector<TPoint2D>& line)
{
    Guarded([this, &line] {
        {
            // The blocker keeps this uncheck from re-entering ActionDrawProfileToggled, whose off
            // branch would cancel the profile in the view.
            const QSignalBlocker quiet(ActionDrawProfile);
            ActionDrawProfile->setChecked(false);
        }
        statusBar()->clearMessage();
        TMissionObject* survey = Survey();
        // An empty line or a missing survey stops after the action and status bar are reset, so
        // nothing is added.
        if (line.empty() || survey == nullptr) return;
        const TStepResult added = AddProfileLine(*survey, line);
        if (!added.Ok()) {
            if (!added.sMessage.empty()) FServices.Prompt.ShowError(kGeneralErrorId, added.sMessage);
            return;
        }
        MainDocument->HasChanged();
        ShowProfileLines();
        // The line just added is taken to be the last in the list; its index names it for
        // SampleProfile and for the chart title below.
        const std::size_t i = survey->Profiles.Lines().size() - 1;
        std::vector<TProfilePoint> samples;
        TProfileSummary summary;
        const TStepResult sampled = SampleProfile(*survey, i, samples, summary);
        if (!sampled.Ok()) {
            if (!sampled.sMessage.empty()) FServices.Prompt.ShowError(kGeneralErrorId, sampled.sMessage);
        } else {
            // The chart is created on the first sampled profile and reused afterwards. As a
            // Qt::Tool window owned by the form, it stays with the form and goes when the form
            // goes.
            if (ProfileChart == nullptr) {
                ProfileChart = new TProfileChart(this);
                ProfileChart->setObjectName("ProfileChart");
                ProfileChart->setWindowFlag(Qt::Tool);
                ProfileChart->resize(720, 320);
                // Moving along the chart marks the matching ground point in the survey view; an
                // empty point clears the marker.
                ProfileChart->OnCursorAt = [this](const std::optional<TProfilePoint>& p) {
                    FrameImageCAD->SetProfileMarker(p ? std::optional<TPoint2D>(TPoint2D{p->fX, p->fY}) : std::nullopt);
                };
            }
            const QString sName = QString::fromStdString(survey->Profiles.Lines()[i].sName);
            ProfileChart->SetProfile(std::move(samples), sName);
            ProfileChart->setWindowTitle(sName);
            ProfileChart->show();
            ProfileChart->raise();
        }
        RefreshSurvey();
    });
}

// Off ends the map drawing. On moves to the map page and starts the profile there, after the zone
// drawing has been switched off.
void TMainFormZorvik::ActionDrawProfileOnMapToggled(bool bOn)
{
    Guarded([this, bOn] {
        if (!bOn) {
            EndMapProfile();
            return;
        }
        // Clicks on the map draw either the zone or the profile line, never both.
        if (ActionDrawZone->isChecked()) ActionDrawZone->setChecked(false);
        if (!MapPageActive()) ShowMapPage();
        MissionGoogleMapObject->StartProfileLine();
        MissionWebBrowser->setFocus();
        statusBar()->showMessage(tr("Drawing a profile on the map: a click adds a vertex, a double click or Enter finishes, "
                                    "Esc cancels."));
    });
}

// Resets the map profile tool from any caller. The blocker stops the uncheck from calling
// ActionDrawProfileOnMapToggled again, so this can run from that slot's off branch as well as from
// FinishMapProfile.
void TMainFormZorvik::EndMapProfile()
{
    {
        const QSignalBlocker quiet(ActionDrawProfileOnMap);
        ActionDrawProfileOnMap->setChecked(false);
    }
    statusBar()->clearMessage();
    MissionGoogleMapObject->EndProfileLine();
    // The clicks go back to the zone when it is being drawn.
    MissionGoogleMapObject->SetZoneEditing(ActionDrawZone->isChecked());
}

// Reads the line drawn on the map page and ends the map drawing whatever the outcome. It converts
// each vertex from longitude and latitude with FromLatLngToPoint and passes the result to
// ProfileDrawn.
void TMainFormZorvik::FinishMapProfile()
{
    Guarded([this] {
        TGoogleMapObject::TPageLine line;
        std::string sError;
        bool bRead = false;
        try {
            bRead = MissionGoogleMapObject->GetProfileLine(line, sError);
        } catch (...) {
            // A page that failed to answer ends the drawing as well.
            EndMapProfile();
            // The error is thrown on after the cleanup, so the caller still sees it.
            throw;
        }
        EndMapProfile();
        if (!bRead) {
            FServices.Prompt.ShowError(msg::kMapLineRefused, FormatMessageText(MessageText(msg::kMapLineRefused), sError));
            return;
        }
        // A line read with no vertices ends quietly: nothing is added and no chart opens.
        if (line.lonLat.empty()) return;
        std::vector<TPoint2D> points;
        points.reserve(line.lonLat.size());
        for (const TPoint2D& p : line.lonLat) points.push_back(MainDocument->FromLatLngToPoint(p));
        ProfileDrawn(points);
    });
}

// Starts a fresh three-point pick. Earlier points are dropped, and the survey they belong to is
// recorded in pPlanePointsSurvey so that later clicks and the dialog can tell when the survey has
// changed.
void TMainFormZorvik::StartPlanePicking()
{
    FPlanePoints.clear();
    pPlanePointsSurvey = Survey();
    // Unchecking the profile action runs its toggled slot, which cancels any profile being drawn.
    if (ActionDrawProfile->isChecked()) ActionDrawProfile->setChecked(false);
    if (!SurveyPageActive()) ActionImageCADExecute();
    // An empty list clears the markers left from an earlier pick.
    FrameImageCAD->SetPickedPoints({});
    FrameImageCAD->StartPicking();
    FrameImageCAD->ImagePanelView->setFocus();
    statusBar()->showMessage(tr("Cut and fill: click the plane's three points in the survey view, Esc cancels."));
}

void TMainFormZorvik::StopPlanePicking()
{
    FrameImageCAD->StopPicking();
    statusBar()->clearMessage();
}

// Handles one click while picking. It takes the model's height under the click and shows every
// point so far. On the third point it ends picking and opens the cut and fill dialog again.
void TMainFormZorvik::PlanePointPicked(const TPoint2D& ptAt)
{
    Guarded([this, &ptAt] {
        TMissionObject* survey = Survey();
        // A click for a different survey than the one picking began with, or on a survey without a
        // model, ends picking and keeps nothing.
        if (survey == nullptr || survey != pPlanePointsSurvey || !survey->MeshBuilderObj) {
            StopPlanePicking();
            return;
        }
        double z = 0.0;
        // GetQuota gives the model's height at the click. A click outside the model is refused
        // with a message, and picking goes on.
        if (!survey->MeshBuilderObj->GetQuota(ptAt, z)) {
            ShowMessageError(msg::kPickOutsideModel);
            return;
        }
        TPoint3D picked;
        picked.SetP(ptAt);
        picked.fZ = z;
        FPlanePoints.push_back(picked);
        std::vector<TPoint2D> shown;
        for (const TPoint3D& p : FPlanePoints) shown.push_back(p.P());
        FrameImageCAD->SetPickedPoints(std::move(shown));
        // Fewer than three points: picking waits for the next click.
        if (FPlanePoints.size() < 3) return;
        // Tells ActionCutFillExecute that these points were just picked, so it selects the
        // three-point option in the dialog.
        bPlanePointsPicked = true;
        StopPlanePicking();
        // The dialog opens again once the click is over.
        QTimer::singleShot(0, this, [this] { ActionCutFillExecute(); });
    });
}

// Opens the cut and fill dialog filled from the survey's last plane, then does one of three
// things: restarts picking when the dialog asks, stops on cancel, or builds a request for the
// chosen plane and computes earthworks, after which the cut and fill layer is shown.
void TMainFormZorvik::ActionCutFillExecute()
{
    Guarded([this] {
        TMissionObject* survey = Survey();
        // Without a model with triangles there is nothing to compare with a plane, so the command
        // does nothing.
        if (survey == nullptr || !survey->MeshBuilderObj || survey->MeshBuilderObj->GetTriangleCount() == 0) return;
        if (FrameImageCAD->Picking()) StopPlanePicking();
        // Points picked for another survey are dropped, so they cannot define this survey's plane.
        if (pPlanePointsSurvey != survey) FPlanePoints.clear();
        TFormCutFill dlg(this);
        const TReferencePlane::TKind eLast = survey->Analysis.plane.eKind;
        // The dialog starts from the last plane kind that was computed. With no earlier best-fit
        // or horizontal plane, the height box gets the model's middle height; heights of 120 to
        // 180 m give 150.00.
        if (survey->Analysis.bHasCutFill && eLast == TReferencePlane::TKind::BestFit) {
            dlg.rbBestFit->setChecked(true);
        } else if (survey->Analysis.bHasCutFill && eLast == TReferencePlane::TKind::Horizontal) {
            dlg.edHeight->setText(QString::number(survey->Analysis.plane.fC, 'f', 2));
        } else {
            double zMin = 0.0, zMax = 0.0;
            survey->MeshBuilderObj->GetElevationLimits(zMin, zMax);
            dlg.edHeight->setText(QString::number((zMin + zMax) / 2.0, 'f', 2));
        }
        // Points just picked, or those of the last plane through three points, are shown and
        // marked in the survey view while the dialog is open.
        dlg.SetPoints(FPlanePoints);
        // Three points select the three-point option only if they were just picked or the last
        // plane went through three points.
        if (FPlanePoints.size() == 3 &&
            (bPlanePointsPicked || (survey->Analysis.bHasCutFill && eLast == TReferencePlane::TKind::ThroughPoints)))
            dlg.rbThreePoints->setChecked(true);
        // The flag has been used once and is cleared, so a later reopening relies on the stored
        // plane alone.
        bPlanePointsPicked = false;
        std::vector<TPoint2D> shown;
        for (const TPoint3D& p : FPlanePoints) shown.push_back(p.P());
        FrameImageCAD->SetPickedPoints(std::move(shown));
        const bool bAccepted = RunDialog(FServices.RunAnalysisDialog, dlg);
        // The markers are cleared as soon as the dialog closes, whatever the user chose.
        FrameImageCAD->SetPickedPoints({});
        // A pick request wins over acceptance. Picking starts, and PlanePointPicked opens this
        // dialog again after the third point.
        if (dlg.PickRequested()) {
            StartPlanePicking();
            return;
        }
        if (!bAccepted) return;
        TCutFillRequest request;
        if (dlg.rbBestFit->isChecked()) {
            request.eKind = TReferencePlane::TKind::BestFit;
        } else if (dlg.rbThreePoints->isChecked()) {
            QString sBadHeight;
            // When Points gives nothing, HasPoints tells whether points are missing or a height
            // could not be read; in the second case sBadHeight holds the text that was refused.
            const std::optional<std::vector<TPoint3D>> points = dlg.Points(sBadHeight);
            if (!points) {
                if (!dlg.HasPoints()) {
                    ShowMessageError(msg::kPickThreePointsFirst);
                } else {
                    FServices.Prompt.ShowError(kGeneralErrorId,
                                               tr("\"%1\" is not a height in metres.").arg(sBadHeight).toStdString());
                }
                return;
            }
            // The dialog's points, with any edited heights, replace the picked ones, so the next
            // opening shows them.
            FPlanePoints = *points;
            TReferencePlane plane;
            // Three points in a line define no plane, so ThroughPoints fails and nothing is
            // computed. The plane built here serves only this check.
            if (!TReferencePlane::ThroughPoints(FPlanePoints[0], FPlanePoints[1], FPlanePoints[2], plane)) {
                ShowMessageError(msg::kPlanePointsInLine);
                return;
            }
            request.eKind = TReferencePlane::TKind::ThroughPoints;
            std::copy(FPlanePoints.begin(), FPlanePoints.end(), request.points);
        } else {
            bool bNumber = false;
            // Blanks are trimmed and a comma counts as the decimal point, so " 152,5 " reads as
            // 152.5. Text that is not a number, or a value that is not finite, is refused.
            request.fHeight = dlg.edHeight->text().trimmed().replace(',', '.').toDouble(&bNumber);
            if (!bNumber || !std::isfinite(request.fHeight)) {
                FServices.Prompt.ShowError(kGeneralErrorId,
                                           tr("\"%1\" is not a height in metres.").arg(dlg.edHeight->text()).toStdString());
                return;
            }
        }
        const TStepResult result = ComputeEarthworks(*survey, request);
        if (!result.Ok()) {
            if (!result.sMessage.empty()) FServices.Prompt.ShowError(kGeneralErrorId, result.sMessage);
            return;
        }
        // setChecked on a group action does not emit triggered, so AnalysisLayerChosen does not
        // run. The kind is therefore set here before the layer is rebuilt.
        eAnalysisKind = TAnalysisKind::CutFill;
        ActionLayerCutFill->setChecked(true);
        RefreshAnalysisLayer();
        RefreshSurvey();
    });
}

// Asks for paper size and orientation, then for a PDF file name, and writes the survey sheet. The
// sheet holds the survey's image, zone, model, contours, the current colour layer with its legend,
// and the project report.
void TMainFormZorvik::ActionPrintSheetExecute()
{
    Guarded([this] {
        TMissionObject* survey = Survey();
        if (survey == nullptr) return;
        TFormSheetPaper dlg(this);
        if (!RunDialog(FServices.RunAnalysisDialog, dlg)) return;
        TSheetPaper paper;
        // Index 1 of the paper box gives A3 and any other index A4; orientation index 0 gives
        // landscape.
        paper.eSize = dlg.cbPaperSize->currentIndex() == 1 ? QPageSize::A3 : QPageSize::A4;
        paper.bLandscape = dlg.cbOrientation->currentIndex() == 0;

        SetDialogFolder(kSheetFolderKey);
        // The suggested name is the project file's stem, so a project saved as ridge.cvf suggests
        // ridge.pdf; an empty project file name gives no_name.pdf.
        const std::string sProject =
            sProjectFileName.empty() ? std::string("no_name") : std::filesystem::path(sProjectFileName).stem().string();
        const std::optional<TSaveDialogResult> chosen =
            FServices.Files.RunSaveDialog("PDF document (*.pdf)|*.pdf", "pdf", sProject + ".pdf");
        if (!chosen || chosen->sFileName.empty()) return;
        RememberDialogFolder(kSheetFolderKey, chosen->sFileName);
        std::string sFileName = chosen->sFileName;
        // A name typed without any extension gets .pdf; a name that already has one, such as
        // sheet.v2, keeps it.
        if (std::filesystem::path(sFileName).extension().empty()) sFileName += ".pdf";

        // The layer is brought up to date first, so the sheet shows the same colours the survey
        // view would.
        RefreshAnalysisLayer();
        TSurveySheetContent content;
        // The address of the survey's image member is passed rather than the image itself.
        content.pImageSlot = &survey->ImageObj;
        content.pTransform = MainDocument->GetCoordinateTransformationSlot();
        content.pZone = survey->MissionPerimeter.get();
        content.pMesh = survey->MeshBuilderObj.get();
        content.pContours = survey->CLManagerObj.get();
        content.pAnalysis = FAnalysisLayer.Empty() ? nullptr : &FAnalysisLayer;
        content.sProject = sProject;
        content.sSurvey = survey->GetName();
        content.sDate = QDate::currentDate().toString(Qt::ISODate).toStdString();
        // The last entry whose source matches the survey's model source names it; with no match
        // the source text keeps its default.
        for (const TModelSourceName& n : kModelSourceNames) {
            if (n.dSource == survey->FModelParameters.ModelSource) content.sSource = n.szDescription;
        }
        content.sDatum = survey->FModelParameters.sVerticalDatum;
        // Cut and fill adds the plane's description to the legend title; slope and aspect use just
        // their names.
        if (content.pAnalysis != nullptr) {
            content.sLegendTitle =
                content.pAnalysis->Kind() == TAnalysisKind::CutFill
                    ? tr("Cut and fill").toStdString() + " (" + survey->Analysis.plane.Describe() + ")"
                    : (content.pAnalysis->Kind() == TAnalysisKind::Slope ? tr("Slope") : tr("Aspect")).toStdString();
        }
        // RefreshReport(true) supplies the report printed on the sheet, each line with its bold
        // flag.
        for (const TReportLine& l : MainDocument->RefreshReport(true)) content.report.push_back({l.sText, l.bBold});
        std::string sError;
        if (!WriteSurveySheetPdf(sFileName, paper, content, sError)) {
            FServices.Prompt.ShowError(kGeneralErrorId,
                                       tr("The survey sheet \"%1\" was not written: %2")
                                           .arg(QString::fromStdString(sFileName), QString::fromStdString(sError))
                                           .toStdString());
            return;
        }
        statusBar()->showMessage(
            tr("written: %1, %2").arg(QString::fromStdString(sFileName), QString::fromStdString(FileSizeText(sFileName))),
            kConfirmationMs);
    });
}

} // namespace varnolt
