// The main window and the map page: drawing mode and the zone's edit history, the acquired
// data drawn over the map, the map's own controls, and what the page and its services report
// (page messages in the status bar, failures of outside services explained).

#include "app/mainwindow/TMainFormZorvik.h"

#include "acquisition/TSRTManager.h"
#include "app/adapters/TQtMapPage.h"
#include "app/adapters/TQtMapSchemeHandler.h"
#include "app/adapters/TQtScriptHost.h"
#include "app/mainwindow/SurveyOverlay.h"
#include "core/MessageTable.h"
#include "document/TMainDocument.h"
#include "mapbridge/ScriptText.h"
#include "mapbridge/TGoogleMapObject.h"
#include "pipeline/TSurveyPipeline.h"

#include <QAction>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace varnolt {

namespace {

constexpr int kMsgNoElevationData = 2532;
constexpr int kMsgElevationServiceFailed = 2533;
constexpr int kMsgImageFailed = 2534;
constexpr int kMsgSearchFailed = 2535;
constexpr int kMsgNoPlaceFound = 2536;
constexpr int kMsgTilesFailed = 2537;
constexpr int kMsgElevationDataFailed = 2539;

// Points of all overlay lines together: enough for a survey's contours at map scale, little
// enough for the page to draw at once.
constexpr std::size_t kOverlayPointLimit = 20000;
// How long a page message stays in the status bar.
constexpr int kPageMessageMs = 20000;

// The page's words for a failed place search, before the geocoder's status.
constexpr const char* kGeocodeAlertPrefix = "Geocode was not successful for the following reason: ";

} // namespace

// ---- Page messages and service failures ------------------------------------------------------

void TMainFormZorvik::ShowPageMessage(const QString& sText)
{
    // One line in the status bar, cut to the panel's least width so that a long message never
    // widens the window; the whole text, line breaks included, as its tip.
    QString sLine = sText;
    sLine.replace('\n', ' ');
    sLine = StatusPanel0->fontMetrics().elidedText(sLine, Qt::ElideRight, StatusPanel0->minimumWidth() - 8);
    StatusPanel0->setText(sLine);
    StatusPanel0->setToolTip(sText);
    StatusPanel0->setStyleSheet("color: #b00000;");
    QTimer::singleShot(kPageMessageMs, StatusPanel0, [label = StatusPanel0, sLine] {
        if (label->text() == sLine) {
            label->clear();
            label->setToolTip(QString());
        }
    });
}

void TMainFormZorvik::OnPageAlert(const std::string& sText)
{
    // A failed place search says why in the user's language; any other alert as it is.
    if (sText.rfind(kGeocodeAlertPrefix, 0) == 0) {
        const std::string sStatus = sText.substr(std::char_traits<char>::length(kGeocodeAlertPrefix));
        std::string sMessage;
        if (sStatus == "ZERO_RESULTS") {
            sMessage = FormatMessageText(MessageText(kMsgNoPlaceFound), sLastSearch);
        } else if (FGeocoderFailure) {
            sMessage = FailureMessage(kMsgSearchFailed, DescribeServiceFailure(*FGeocoderFailure));
        } else {
            sMessage = FailureMessage(kMsgSearchFailed, sStatus);
        }
        ShowPageMessage(QString::fromStdString(sMessage));
        return;
    }
    ShowPageMessage(QString::fromStdString(sText));
}

void TMainFormZorvik::ShowFailure(int dMsgId, const std::string& sReason)
{
    FServices.Prompt.ShowError(dMsgId, FailureMessage(dMsgId, sReason));
}

void TMainFormZorvik::ExplainSrtmFailure(int dResult, const std::string& sSamplerError)
{
    if (dResult == static_cast<int>(TSRTM_Result::SRTMR_TILES_NOTFOUND)) {
        ShowMessageError(kMsgNoElevationData);
        return;
    }
    if (sSamplerError.empty()) return; // stopped by the user, or nothing more to tell
    // "<tile>: <why>" from the sampler; the why says whether the server was reached.
    const auto colon = sSamplerError.find(": ");
    const std::string sWhy = colon == std::string::npos ? sSamplerError : sSamplerError.substr(colon + 2);
    const TServiceFailureFacts facts = DownloadFailureFacts(FAddresses.SRTMArchive(), sWhy);
    if (facts.bNoConnection || facts.dHttpStatus > 0) {
        ShowFailure(kMsgElevationDataFailed, DescribeServiceFailure(facts));
    } else {
        ShowFailure(kMsgElevationDataFailed, sSamplerError);
    }
}

void TMainFormZorvik::ExplainModelFailure(const TStepResult& result, std::uint8_t dSource)
{
    if (result.dSourceResult == TStepResult::kSourceThrew) {
        FServices.Prompt.ShowError(kGeneralErrorId, result.sMessage);
    } else if (result.failure == TStepFailure::NoData) {
        ShowMessageError(kMsgNoElevationData);
    } else if (dSource == MST_SRTM3) {
        ExplainSrtmFailure(result.dSourceResult, result.sMessage);
    } else if (result.failure == TStepFailure::BadInput || (dSource >= MST_SRTM1 && !result.sMessage.empty())) {
        // The raster sources say in their own words which tile or file failed and why.
        FServices.Prompt.ShowError(kGeneralErrorId, result.sMessage);
    }
}

bool TMainFormZorvik::ExplainElevationServiceFailure()
{
    if (!FElevationFailure) return false;
    ShowFailure(kMsgElevationServiceFailed, DescribeServiceFailure(*FElevationFailure));
    FElevationFailure.reset();
    return true;
}

void TMainFormZorvik::ExplainImageFailure(const std::string& sServer, const std::string& sManagerError)
{
    if (sManagerError.empty()) return;
    const TServiceFailureFacts facts = DownloadFailureFacts(sServer, sManagerError);
    ShowFailure(kMsgImageFailed, facts.bNoConnection || facts.dHttpStatus > 0 ? DescribeServiceFailure(facts) : sManagerError);
}

// ---- Drawing and the zone's history ----------------------------------------------------------

void TMainFormZorvik::ActionDrawZoneToggled(bool bOn)
{
    Guarded([this, bOn] {
        if (bOn && ActionDrawProfileOnMap->isChecked()) ActionDrawProfileOnMap->setChecked(false);
        MissionGoogleMapObject->SetZoneEditing(bOn);
        // A hint, not a warning: plain text, there as long as the user draws.
        const QString sHint = tr("Drawing the zone: a click on the map adds a vertex.");
        if (bOn) {
            StatusPanel0->setStyleSheet(QString());
            StatusPanel0->setText(sHint);
            StatusPanel0->setToolTip(sHint);
        } else if (StatusPanel0->text() == sHint) {
            StatusPanel0->clear();
            StatusPanel0->setToolTip(QString());
        }
    });
}

void TMainFormZorvik::ActionUndoZoneExecute()
{
    Guarded([this] { MissionGoogleMapObject->ZoneUndo(); });
    RefreshZoneHistoryStates();
}

void TMainFormZorvik::ActionRedoZoneExecute()
{
    Guarded([this] { MissionGoogleMapObject->ZoneRedo(); });
    RefreshZoneHistoryStates();
}

void TMainFormZorvik::ZoneReplacedOnMap()
{
    MissionGoogleMapObject->ResetZoneHistory();
    RefreshZoneHistoryStates();
    RefreshSurveyOverlay();
}

void TMainFormZorvik::RefreshZoneHistoryStates()
{
    if (!bMissionBrowserDocComplete || FScriptHost == nullptr || !MissionGoogleMapObject ||
        !MissionGoogleMapObject->GetBrowserValid()) {
        bCanUndoZone = bCanRedoZone = false;
        ApplyZoneHistoryStates();
        return;
    }
    QPointer<TMainFormZorvik> self(this);
    FScriptHost->Page()->runJavaScript(QStringLiteral("typeof zoneHistoryState==='function'?zoneHistoryState():null"), 0,
                                       [self](const QVariant& v) {
                                           const QVariantList states = v.toList();
                                           if (!self || states.size() != 2) return;
                                           self->bCanUndoZone = states[0].toBool();
                                           self->bCanRedoZone = states[1].toBool();
                                           self->ApplyZoneHistoryStates();
                                       });
}

void TMainFormZorvik::ApplyZoneHistoryStates()
{
    const auto state = [](QAction* a, bool bEnabled, const QString& sWhyNot) {
        const QString sTip = a->text() + QStringLiteral(" (") + a->shortcut().toString(QKeySequence::NativeText) + ')';
        a->setEnabled(bEnabled);
        a->setToolTip(bEnabled ? sTip : sTip + QStringLiteral(": ") + sWhyNot);
    };
    state(ActionUndoZone, bCanUndoZone, tr("no zone edit to undo"));
    state(ActionRedoZone, bCanRedoZone, tr("no undone zone edit to redo"));
}

// ---- Acquired data over the map --------------------------------------------------------------

void TMainFormZorvik::ActionShowAcquiredToggled(bool bOn)
{
    Guarded([this, bOn] { MissionGoogleMapObject->ShowSurveyOverlay(bOn); });
}

void TMainFormZorvik::RefreshSurveyOverlay()
{
    if (!bMissionBrowserDocComplete || !MissionGoogleMapObject) return;
    TMissionObject* survey = Survey();
    const std::string sJson = survey == nullptr
                                  ? std::string()
                                  : SurveyOverlayJson(survey->MeshBuilderObj.get(), survey->CLManagerObj.get(),
                                                      *MainDocument->CoordinateTransformationObj, kOverlayPointLimit);
    if (sJson.empty()) {
        MissionGoogleMapObject->ClearSurveyOverlay();
    } else {
        MissionGoogleMapObject->SetSurveyOverlay(sJson);
    }
    MissionGoogleMapObject->ShowSurveyOverlay(ActionShowAcquired->isChecked());
}

// ---- The map's own controls ------------------------------------------------------------------

void TMainFormZorvik::FollowMapTypeOfMap()
{
    const int dOnMap = MissionGoogleMapObject->GetMapType();
    if (dOnMap < 0 || dOnMap >= cbImageType->count() || dOnMap == cbImageType->currentIndex()) return;
    // As if the user had picked it on the panel: the same question when an image exists, and
    // the map goes back to the panel's type when the answer keeps the image.
    cbImageType->setCurrentIndex(dOnMap);
}

void TMainFormZorvik::TranslateMapControls()
{
    if (!bMissionBrowserDocComplete || !MissionGoogleMapObject) return;
    QJsonObject texts;
    texts["terrain"] = cbImageType->itemText(0);
    texts["satellite"] = cbImageType->itemText(1);
    texts["roadmap"] = cbImageType->itemText(2);
    texts["zoomIn"] = tr("Zoom in");
    texts["zoomOut"] = tr("Zoom out");
    Guarded([&] { MissionGoogleMapObject->SetControlTexts(QJsonDocument(texts).toJson(QJsonDocument::Compact).toStdString()); });
}

} // namespace varnolt
