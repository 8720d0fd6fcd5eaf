// The main window's commands: project, survey and support commands of the ribbon.

#include "app/mainwindow/TMainFormZorvik.h"

#include "acquisition/TAcquisitionError.h"
#include "acquisition/TDemAcquisition.h"
#include "acquisition/TGoogleMapElevationHost.h"
#include "acquisition/TGoogleStaticMapManager.h"
#include "acquisition/TMeshBuilderPointSink.h"
#include "core/WorkingFolder.h"
#include "app/mainwindow/TFormZorvikOptions.h"
#include "app/mainwindow/TRegEditManager.h"
#include "app/ports/IFileChooser.h"
#include "app/ports/IWebPageOpener.h"
#include "app/surveyview/TFrameImageCAD.h"
#include "core/MessageTable.h"
#include "core/NumberFormat.h"
#include "core/UnitSystem.h"
#include "core/ports/IProgressSink.h"
#include "document/TMainDocument.h"
#include "export/TMeshExport.h"
#include "mapbridge/TGoogleMapObject.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>

#include <filesystem>

namespace varnolt {

namespace {

constexpr const char* kProjectFilter = "Varnolt project (*.cvf)|*.cvf";
constexpr const char* kProjectExt = "cvf";

bool HasExtension(const std::string& sFileName)
{
    return !std::filesystem::path(sFileName).extension().empty();
}

} // namespace

// ---- Project commands ------------------------------------------------------------------------

void TMainFormZorvik::ActionNewDocumentExecute()
{
    Guarded([this] {
        if (MainDocument->SomethingChanged() && Ask(2007) != TAnswer::Yes) return;
        ShowMapPage();
        // The view must not keep pointers into the surveys that are about to go.
        MainDocument->ImgViewObj->SetImageParams(nullptr);
        FrameImageCAD->SetSurvey(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        MainDocument->DeleteAllMission();
        MainDocument->ResetProjectFileName();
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
        MainDocument->SetSelMissionType(-1);
        RefreshSurvey();
    });
}

void TMainFormZorvik::ActionOpenExecute()
{
    Guarded([this] {
        if (MainDocument->SomethingChanged() && Ask(2007) != TAnswer::Yes) return;
        const std::optional<std::string> file = FServices.Files.RunOpenDialog(kProjectFilter, kProjectExt);
        if (!file || file->empty()) return;
        ShowMapPage();
        DropZoneSnapshot();
        MainDocument->ImgViewObj->SetImageParams(nullptr);
        FrameImageCAD->SetSurvey(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        MainDocument->DeleteAllMission();
        sProjectFileName = *file;
        UpdateCaption(sProjectFileName);
        WaitForMapPage(-1);
        const bool bLoaded = MainDocument->LoadProject(*file, FServices.Progress);
        BindSurveyView();
        if (bLoaded) {
            MainDocument->AssignSelImageAtView(false);
            ModelParametersToPanel();
        } else {
            // The refused file is not this document's: a later "Save Project" must ask where to
            // write instead of replacing it, and the surveys it replaced are gone already.
            MainDocument->ResetProjectFileName();
            sProjectFileName = MainDocument->sProjectFileName;
            UpdateCaption(sProjectFileName);
            ShowMessageError(2509);
        }
    });
}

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
        const std::optional<TSaveDialogResult> chosen =
            FServices.Files.RunSaveDialog(kProjectFilter, kProjectExt, MainDocument->sProjectFileName);
        if (!chosen || chosen->sFileName.empty()) return;
        std::string sName = chosen->sFileName;
        if (!HasExtension(sName)) sName += ".cvf";
        sProjectFileName = sName;
        UpdateCaption(sProjectFileName);
        SaveToFile(sName);
    });
}

// The stored zone is exactly the map's zone (empty when the map has none).
void TMainFormZorvik::SaveToFile(const std::string& sFileName)
{
    TMissionPerimeter onMap;
    ReadZoneFromMap(&onMap);
    if (PMissionPerimeter* zone = MainDocument->GetMissionPerimeterSel(); zone != nullptr && *zone) {
        (*zone)->Assign(onMap);
    }
    if (!MainDocument->SaveProject(sFileName, FServices.Progress)) {
        bSaveFailed = true;
        FServices.Prompt.ShowError(kGeneralErrorId, tr("The project could not be saved to \"%1\": %2")
                                                        .arg(QString::fromStdString(sFileName),
                                                             QString::fromStdString(MainDocument->GetLastFileError()))
                                                        .toStdString());
    }
}

bool TMainFormZorvik::ConfirmExit()
{
    const TAnswer answer = FServices.Prompt.AskYesNoCancel(2011, MessageText(2011));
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
        bExitRequested = true;
        close();
    });
}

// The frame's close button and the window manager's close key end the program only as "Exit"
// would: after the same question, and not when it is cancelled or the save fails.
void TMainFormZorvik::closeEvent(QCloseEvent* event)
{
    if (!bExitRequested) {
        Guarded([this] { bExitRequested = ConfirmExit(); });
    }
    if (bExitRequested) {
        event->accept();
    } else {
        event->ignore();
    }
}

void TMainFormZorvik::ActionOptionsExecute()
{
    Guarded([this] {
        TFormZorvikOptions dlg(FServices.WebPages, FServices.Links.sGetKeyUrl, FServices.Links.sKeyHowToUrl, this);
        std::string sOldKey;
        RegEditObj->RegReadString("GoogleKey", sOldKey);
        dlg.GoogleKey->setText(QString::fromStdString(sOldKey));
        dlg.FillLists();
        dlg.cbUMSystem->setCurrentIndex(std::max(0, dlg.cbUMSystem->findData(static_cast<int>(GetUnitSystem()))));
        dlg.ZoneUTM->setText(QString::number(MainDocument->GetFusoUTM()));
        dlg.HemisphereUTM->setCurrentIndex(MainDocument->GetSouthHemisphere() ? 1 : 0);
        dlg.ckUTMAuto->setChecked(MainDocument->GetUTMAuto());
        dlg.cbLanguages->setCurrentIndex(LangInUse);

        const bool bOk = FServices.RunOptionsDialog ? FServices.RunOptionsDialog(dlg) : dlg.exec() == QDialog::Accepted;
        if (!bOk) return;

        SetLanguage(dlg.cbLanguages->currentIndex());
        const std::string sKey = dlg.GoogleKey->text().toStdString();
        if (sKey != TGoogleMapObject::kBuiltInKey) {
            RegEditObj->RegWriteString("GoogleKey", sKey);
        } else {
            dlg.GoogleKey->clear();
        }
        std::int32_t dZone = 0;
        if (!TryParseInt(dlg.ZoneUTM->text(), dZone)) {
            ShowConversionError(dlg.ZoneUTM->text());
            return;
        }
        MainDocument->SetFusoUTM(dZone);
        MainDocument->SetSouthHemisphere(dlg.HemisphereUTM->currentIndex() == 1);
        MainDocument->SetUTMAuto(dlg.ckUTMAuto->isChecked());
        if (dlg.cbUMSystem->currentIndex() != 0) {
            SetUnitSystem(US_IMPERIAL);
            RegEditObj->RegWriteString("System", "I");
        } else {
            SetUnitSystem(US_METRIC);
            RegEditObj->RegWriteString("System", "M");
        }
        ModelParametersToPanel();
        if (dlg.GoogleKey->text().toStdString() != sOldKey) ShowMessageError(2508);
        MainDocument->HasChanged();
        sProjectFileName = MainDocument->sProjectFileName;
        UpdateCaption(sProjectFileName);
    });
}

// ---- Survey commands -------------------------------------------------------------------------

void TMainFormZorvik::ActionClearZoneExecute()
{
    Guarded([this] {
        if (Ask(2005) == TAnswer::Yes) {
            TGoogleMapObject& map = *MissionGoogleMapObject;
            map.ClearMarkers();
            map.DeleteAllZoneVertex();
            map.DeleteFlightPathAllVertex();
            if (TMissionObject* survey = Survey()) {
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
        }
        FocusActiveView();
        RefreshSurvey();
    });
}

void TMainFormZorvik::ActionDownload3DModelExecute()
{
    Guarded([this] {
        if (!PanelToModelParameters()) return;
        const P3DModelParameters p = MainDocument->GetModelParametersPtr();
        TMissionObject* survey = Survey();
        if (p == nullptr || survey == nullptr) return;
        if (p->ModelSource == MST_GOOGLEAPI && !CheckGoogleKey()) return;
        if (!PanelToModelParameters()) return;
        if (MissionGoogleMapObject->GetZoneVertexCount() < 3) {
            ShowMessageError(2008);
            return;
        }
        TMeshBuilder* pMesh = survey->MeshBuilderObj.get();
        if (pMesh->GetTriangleCount() > 0 && Ask(2503) != TAnswer::Yes) return;
        if (p->ModelSource == MST_DEMFILE) {
            const auto file = FServices.Files.RunOpenDialog(
                "DEM files (*.tif *.tiff *.hgt *.asc *.img *.vrt *.dem)|*.tif;*.tiff;*.hgt;*.asc;*.img;*.vrt;*.dem|"
                "All files (*.*)|*.*",
                "tif");
            if (!file || file->empty()) return;
            p->sDemFile = *file;
        }

        TMissionPerimeter perimeter;
        ReadZoneFromMap(&perimeter);
        perimeter.CalcBounds();
        pMesh->Clear();
        bool bGood = false;
        try {
            if (p->ModelSource == MST_SRTM3) {
                TSRTManager& sampler = *MainDocument->SRTManager;
                bGood = sampler.DownloadData(perimeter, pMesh, FServices.Downloader, FServices.Progress,
                                             FServices.Prompt) == TSRTM_Result::SRTMR_OK;
                // Why a tile could not be fetched, or the working folder was refused.
                if (!bGood && !sampler.GetLastError().empty()) {
                    FServices.Prompt.ShowError(kGeneralErrorId, sampler.GetLastError());
                }
            } else if (p->ModelSource >= MST_SRTM1) {
                // The raster sources, in the order of TDemSource after the two first ones.
                TDemRequest request;
                request.eSource = static_cast<TDemSource>(p->ModelSource - MST_SRTM1);
                request.sBase = request.eSource == TDemSource::File ? p->sDemFile : FAddresses.DemBase(request.eSource);
                request.dStep = RasterStepForDensity(p->ModelAccuracy);
                request.sWorkingFolder =
                    FServices.sWorkingFolder.empty() ? DefaultWorkingFolder() : FServices.sWorkingFolder;
                TMeshBuilderPointSink sink(pMesh);
                TDemAcquisition acquisition(MainDocument->CoordinateTransformationObj);
                bGood = acquisition.Acquire(request, perimeter, &sink, FServices.Downloader, FServices.Progress,
                                            FServices.Prompt) == TDemResult::Ok;
                const TDemQuality& q = acquisition.Quality();
                p->sVerticalDatum = bGood ? q.sDatum : "";
                p->dVoidCount = static_cast<std::int32_t>(q.dVoids);
                p->fVoidShare = q.VoidShare();
                p->fCoveredShare = q.fCoveredShare;
                if (!acquisition.LastError().empty()) {
                    FServices.Prompt.ShowError(kGeneralErrorId, acquisition.LastError());
                } else if (bGood && q.fCoveredShare < 1.0) {
                    FServices.Prompt.ShowError(kGeneralErrorId, FormatMessageText(MessageText(2214),
                                                                                  FormatPercent(q.fCoveredShare)));
                }
            } else {
                TMeshBuilderPointSink sink(pMesh);
                TGoogleMapElevationHost host(*MissionGoogleMapObject, [this] { PumpEvents(); });
                bGood = MainDocument->GMap3DModel->DownloadData(GetGoogleAccuracyByType(p->ModelAccuracy), host,
                                                                perimeter, &sink, FServices.Progress,
                                                                FServices.Prompt) == TGMM_Result::TGMM_OK;
            }
        } catch (const TAcquisitionError& e) {
            FServices.Prompt.ShowError(kGeneralErrorId, e.what());
            bGood = false;
        }
        if (bGood) {
            pMesh->Build(FServices.Progress, FServices.Prompt);
            pMesh->ComputeNormals(FServices.Progress);
            TakeZoneSnapshot();
            RefreshSurveyView();
            MainDocument->HasChanged();
        } else {
            ClearModel(*survey);
        }
        RefreshSurvey();
    });
}

void TMainFormZorvik::ActionDownloadImageExecute()
{
    Guarded([this] {
        if (!CheckGoogleKey()) return;
        if (!PanelToModelParameters()) return;
        const P3DModelParameters p = MainDocument->GetModelParametersPtr();
        TMissionObject* survey = Survey();
        if (p == nullptr || survey == nullptr) return;
        if (MissionGoogleMapObject->GetZoneVertexCount() < 3) {
            ShowMessageError(2008);
            return;
        }
        if (HasPicture(*survey) && Ask(2504) != TAnswer::Yes) return;
        TMissionPerimeter perimeter;
        if (!MissionGoogleMapObject->CHKInvalidStaticMapAPI()) {
            ReadZoneFromMap(&perimeter);
            perimeter.CalcBounds();
            TGoogleStaticMapManager manager(
                MissionGoogleMapObject->GetGoogleKey(), FServices.Downloader, FServices.Progress, FServices.Prompt,
                FServices.sWorkingFolder.empty() ? DefaultWorkingFolder() : FServices.sWorkingFolder,
                FAddresses.StaticMapBase());
            MainDocument->DownloadGoogleStaticImage(manager, !p->bMultiImageMosaic, &perimeter);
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
        if (survey == nullptr || p == nullptr || !survey->MeshBuilderObj || !survey->CLManagerObj) {
            RefreshSurvey();
            return;
        }
        if (survey->MeshBuilderObj->GetTriangleCount() == 0) {
            ShowMessageError(2505);
            return;
        }
        survey->CLManagerObj->Clear();
        survey->MeshBuilderObj->BuildCDL(p->fContourLineStep, p->dHighlightEvery, *survey->CLManagerObj,
                                         FServices.Progress);
        RefreshSurveyView();
        MainDocument->HasChanged();
        RefreshSurvey();
    });
}

void TMainFormZorvik::ActionImageCADExecute()
{
    Guarded([this] {
        if (SurveyPageActive()) return;
        TMissionObject* survey = Survey();
        if (survey == nullptr || !survey->ImageObj || HasPicture(*survey)) {
            PageControl->setCurrentWidget(TSImageCAD);
            RefreshSurveyView();
        } else {
            ShowMessageError(2506);
        }
    });
}

void TMainFormZorvik::ActionExportExecute()
{
    Guarded([this] {
        if (!PanelToModelParameters()) return;
        TMeshExport exporter(*MainDocument->CoordinateTransformationObj);
        const std::string sFilter = exporter.GetExportFormat();
        const std::optional<TSaveDialogResult> chosen = FServices.Files.RunSaveDialog(sFilter, "", "no_name");
        if (!chosen || chosen->sFileName.empty()) return;
        const std::int32_t dFilterIndex = chosen->dFilterIndex;
        std::string sFileName = chosen->sFileName;
        if (!HasExtension(sFileName)) sFileName += exporter.GetExtensionByFilterIndex(dFilterIndex);
        TMissionObject* survey = Survey();
        const P3DModelParameters p = MainDocument->GetModelParametersPtr();
        if (survey == nullptr || p == nullptr || !survey->MeshBuilderObj) return;
        TMeshBuilder& mesh = *survey->MeshBuilderObj;
        if (HasPicture(*survey)) survey->ImageObj->ComputeTextureCoordinatesOf(mesh);
        exporter.SetCDLManagerPtr(survey->CLManagerObj.get());
        exporter.SetImagePtr(&survey->ImageObj);
        exporter.SetMeshPtr(&mesh);
        exporter.SetZonePtr(survey->MissionPerimeter.get());
        // A writer that reports failure must not look like a written file to the user.
        if (!exporter.SaveAs(p->bLocalCoordinates, dFilterIndex, sFileName)) {
            FServices.Prompt.ShowError(kGeneralErrorId,
                                       tr("Nothing was exported to \"%1\": the survey has no data for this format.")
                                           .arg(QString::fromStdString(sFileName))
                                           .toStdString());
        }
    });
}

// ---- Support commands ------------------------------------------------------------------------

void TMainFormZorvik::ActionSupportExecute() { OpenWebPage(FServices.WebPages, FServices.Links.sSupportUrl); }

void TMainFormZorvik::ActionAboutExecute()
{
    if (FServices.ShowAbout) FServices.ShowAbout(this);
}

} // namespace varnolt
