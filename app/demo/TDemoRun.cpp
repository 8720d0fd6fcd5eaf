/*
 * Runs a scripted demonstration survey through the real main window, triggering its actions in
 * turn as a user would. Small implementations of the prompt, progress window, file dialogs and
 * web-page opener answer from code and print to the given stream. The steps share one window and
 * document and depend on the ones before them: the zone is drawn on the map page, three terrain
 * models are acquired, then contours, an image, exports, analyses, a saved project and its
 * reopening follow. Step counts a step as failed when its body returns false, throws, or shows an
 * error message; Run prints a summary and returns 0 only when no step failed.
 */
#include "app/demo/TDemoRun.h"

#include "app/mainwindow/TMainFormZorvik.h"
#include "app/mainwindow/TRegEditManager.h"
#include "app/ports/IFileChooser.h"
#include "app/ports/IWebPageOpener.h"
#include "app/surveyview/TFrameImageCAD.h"
#include "app/surveyview/TProfileChart.h"
#include "app/surveyview/TSurveySheet.h"
#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"
#include "core/NumberFormat.h"
#include "document/TMainDocument.h"
#include "export/TMeshExport.h"
#include "export/TOriginFile.h"
#include "mapbridge/TGoogleMapObject.h"
#include "net/TCurlDownloader.h"
#include "pipeline/TAnalysisSteps.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QCheckBox>
#include <QPixmap>
#include <QThread>

#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <system_error>
#include <vector>

namespace varnolt {
namespace {

namespace fs = std::filesystem;

// A zone of about 2.5 km x 2 km in the White Mountains, on the terrain tile the local service
// serves (latitude, longitude, in drawing order).
constexpr std::pair<double, double> kDemoZone[] = {
    {44.2800, -71.3150}, {44.2800, -71.2850}, {44.2620, -71.2850}, {44.2620, -71.3150}};

// Processes events for at least dMilliseconds, sleeping 5 ms between rounds. With 0 the do-while
// still processes events once.
void Pump(int dMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (dMilliseconds > 0) QThread::msleep(5);
    } while (clock.elapsed() < dMilliseconds);
}

// Questions are answered Yes, as a user going through the survey would; errors are printed and
// counted so the run can tell that a step failed.
class TDemoPrompt final : public IUserPrompt {
public:
    explicit TDemoPrompt(std::ostream& out) : FOut(out) {}
    // Every question is answered Yes, so a question about dropping the current model lets the new
    // acquisition go ahead.
    TAnswer AskYesNo(int dMsgId, const std::string& sText) override { return Yes(dMsgId, sText); }
    TAnswer AskYesNoCancel(int dMsgId, const std::string& sText) override { return Yes(dMsgId, sText); }
    void ShowError(int dMsgId, const std::string& sText) override
    {
        FOut << "    error " << dMsgId << ": " << OneLine(sText) << "\n";
        // Step compares this count before and after each body, so any error message fails the
        // step.
        ++dErrors;
    }
    int dErrors = 0;

private:
    TAnswer Yes(int dMsgId, const std::string& sText)
    {
        FOut << "    question " << dMsgId << ": " << OneLine(sText) << " -> Yes\n";
        return TAnswer::Yes;
    }
    // Newlines become spaces so each message takes a single output line.
    static std::string OneLine(std::string s)
    {
        for (char& c : s) {
            if (c == '\n') c = ' ';
        }
        return s;
    }
    std::ostream& FOut;
};

// The progress window on the terminal: a line per caption, events keep running.
class TDemoProgress final : public IProgressSink {
public:
    explicit TDemoProgress(std::ostream& out) : FOut(out) {}
    void Start(const std::string& sCaption, const std::string& sMsg) override
    {
        FOut << "    [" << sCaption << "] " << sMsg << "\n";
        FLastQuarter = 0;
    }
    bool Progress(int dVal, const std::string& sMsg) override
    {
        // A line at each quarter, so a long step shows that it moves.
        if (dVal / 25 > FLastQuarter) {
            FLastQuarter = dVal / 25;
            FOut << "      " << dVal << "%" << (sMsg.empty() ? "" : " " + sMsg) << "\n";
        }
        QCoreApplication::processEvents();
        return false;
    }
    bool Aborted() const override { return false; }
    void ResetAbort() override {}
    void Stop() override {}

private:
    std::ostream& FOut;
    int FLastQuarter = 0;
};

// File dialogs answered with the names the run chose before each command.
class TDemoFiles final : public IFileChooser {
public:
    // Each dialog takes the oldest queued answer; an empty queue gives nullopt.
    std::optional<std::string> RunOpenDialog(const std::string&, const std::string&) override { return Take(OpenAnswers); }
    std::optional<TSaveDialogResult> RunSaveDialog(const std::string&, const std::string&, const std::string&) override
    {
        return Take(SaveAnswers);
    }
    std::deque<std::string> OpenAnswers;
    std::deque<TSaveDialogResult> SaveAnswers;

private:
    template <typename T>
    static std::optional<T> Take(std::deque<T>& queue)
    {
        if (queue.empty()) return std::nullopt;
        T answer = std::move(queue.front());
        queue.pop_front();
        return answer;
    }
};

class TDemoWebPages final : public IWebPageOpener {
public:
    explicit TDemoWebPages(std::ostream& out) : FOut(out) {}
    // Nothing is opened; the address is only printed.
    void OpenUrl(const std::string& sAddress) override { FOut << "    would open " << sAddress << "\n"; }

private:
    std::ostream& FOut;
};

// The 1-based filter index of the export format with this identifier (0 when not offered).
std::int32_t ExportFilterIndex(const TCoordinateTransformation& transformation, const std::string& sFormatId)
{
    TMeshExport exporter(transformation);
    exporter.GetExportFormat();
    for (std::int32_t i = 1; i <= exporter.GetFormatCount(); ++i) {
        if (exporter.GetFormatIDByFilterIndex(i) == sFormatId) return i;
    }
    return 0;
}

struct TSurveyFigures {
    std::int32_t dPoints = 0;
    std::int32_t dTriangles = 0;
    std::int32_t dContours = 0;
    std::int32_t dImageWidth = 0;
    std::int32_t dImageHeight = 0;
};

// Each figure stays 0 when its object is missing or empty, so the comparisons also work on a new,
// empty project.
TSurveyFigures FiguresOf(TMainDocument& document)
{
    TSurveyFigures f;
    if (PMeshBuilder* mesh = document.GetMeshBuilderObjSel(); mesh != nullptr && *mesh) {
        f.dPoints = (*mesh)->GetPointCount();
        f.dTriangles = (*mesh)->GetTriangleCount();
    }
    if (PPolylineManager* contours = document.GetCLManagerObjSel(); contours != nullptr && *contours) {
        f.dContours = (*contours)->GetPolylineCount();
    }
    // An image counts only once its bitmap is loaded.
    if (PPMImageObject* image = document.GetImageObjSel(); image != nullptr && *image && (*image)->GetFIBitmapPtr() != nullptr) {
        f.dImageWidth = (*image)->GetWidth();
        f.dImageHeight = (*image)->GetHeight();
    }
    return f;
}

// Holds the state the steps share: the window they drive, the answers queued for its dialogs, and
// the files written and the steps failed that the summary lists.
class TDemonstration {
public:
    TDemonstration(const TDemoOptions& options, std::ostream& out)
        : FOptions(options), FOut(out), FPrompt(out), FProgress(out), FWebPages(out)
    {
    }

    int Run();

private:
    bool Step(const std::string& sTitle, const std::function<bool()>& body);
    bool Screenshot(QWidget& widget, const std::string& sName);
    bool Export(const std::string& sFormatId, const std::string& sFileName);
    /// Profiles, earthworks, slopes and the printed sheet of the selected survey.
    void RunAnalyses(TMainFormZorvik& w, TMainDocument& document);
    bool Wrote(const std::string& sPath);
    std::string Out(const std::string& sName) const { return (fs::path(FOptions.sOutDir) / sName).string(); }

    TDemoOptions FOptions;
    std::ostream& FOut;
    TDemoPrompt FPrompt;
    TDemoProgress FProgress;
    TDemoFiles FFiles;
    TDemoWebPages FWebPages;
    TCurlDownloader FDownloader;
    std::unique_ptr<TMainFormZorvik> FWindow;
    std::vector<std::string> FWritten;
    std::vector<std::string> FFailed;
    // The layer is a member because the survey view keeps a pointer to it until RunAnalyses sets
    // that pointer back to null.
    TAnalysisLayer FLayer;
    std::unique_ptr<TProfileChart> FChart;
};

bool TDemonstration::Wrote(const std::string& sPath)
{
    // A missing or empty file counts as not written and is left out of the list.
    if (!fs::is_regular_file(sPath) || fs::file_size(sPath) == 0) {
        FOut << "    " << sPath << " was not written\n";
        return false;
    }
    FOut << "    " << sPath << " (" << fs::file_size(sPath) << " bytes)\n";
    FWritten.push_back(sPath);
    return true;
}

void TDemonstration::RunAnalyses(TMainFormZorvik& w, TMainDocument& document)
{
    // These steps need a selected survey with a zone and a mesh, as left by the earlier
    // acquisition steps.
    TMissionObject& survey = *document.GetMissionSel();
    Step("Profile west to east across the zone's centre: CSV, drawing at true scale, 3D polyline", [&] {
        const TMissionPerimeter& zone = *survey.MissionPerimeter;
        TMissionPerimeter box;
        box.Assign(zone);
        box.CalcBounds();
        const TPoint2D c = zone.CalcCenter();
        // The line runs from 50 m west of the zone's bounding box to 50 m east of it at the
        // centre's y, bending through a point 150 m further along y.
        const std::vector<TPoint2D> line{
            {box.GetBoundsMin().fX - 50.0, c.fY}, {c.fX, c.fY + 150.0}, {box.GetBoundsMax().fX + 50.0, c.fY}};
        if (!AddProfileLine(survey, line).Ok()) return false;
        std::vector<TProfilePoint> samples;
        TProfileSummary s;
        // The line just added is the last in the survey's list.
        const std::size_t i = survey.Profiles.Lines().size() - 1;
        if (!SampleProfile(survey, i, samples, s).Ok()) return false;
        FOut << "    " << samples.size() << " samples; length " << FormatFixed(s.fLength2D, 1) << " m (3D "
             << FormatFixed(s.fLength3D, 1) << " m), heights " << FormatFixed(s.fZMin, 1) << " .. " << FormatFixed(s.fZMax, 1)
             << " m, ascent " << FormatFixed(s.fAscent, 1) << " m, descent " << FormatFixed(s.fDescent, 1)
             << " m, steepest grade " << FormatFixed(100.0 * s.fSteepestGrade, 1) << " %\n";
        bool bAll = true;
        for (const auto& [kind, szFile] :
             {std::pair{TProfileFile::Csv, "demo-profile.csv"}, std::pair{TProfileFile::SheetDxf, "demo-profile-sheet.dxf"},
              std::pair{TProfileFile::Dxf3D, "demo-profile-3d.dxf"}}) {
            // bAll comes last in each && so all three exports are tried even after one fails.
            bAll = ExportProfile(survey, i, kind, Out(szFile)).Ok() && Wrote(Out(szFile)) && bAll;
        }
        document.HasChanged();
        // The line reaches 50 m beyond the zone at both ends, so the step expects a gap in the
        // samples and a 3D length greater than the covered 2D length.
        if (!(bAll && s.bHasGap && s.fLength3D > s.fCovered2D)) return false;

        // The chart beside the view: its cursor halfway along puts a marker on the line.
        FChart = std::make_unique<TProfileChart>();
        FChart->SetProfile(samples, QString::fromStdString(survey.Profiles.Lines()[i].sName));
        // The handler captures the window by reference; the chart is reset at the end of
        // RunAnalyses, while the window still exists.
        FChart->OnCursorAt = [&w](const std::optional<TProfilePoint>& p) {
            w.FrameImageCAD->SetProfileMarker(p ? std::optional<TPoint2D>(TPoint2D{p->fX, p->fY}) : std::nullopt);
        };
        w.FrameImageCAD->SetProfileLines({line});
        FChart->resize(900, 320);
        FChart->show();
        // The cursor is put at the midpoint of the first and last chainage.
        FChart->ShowCursorAt((samples.front().fChainage + samples.back().fChainage) / 2.0);
        FOut << "    chart cursor: " << FChart->CursorText().toStdString() << "\n";
        return FChart->CursorPoint().has_value() && Screenshot(*FChart, "screenshot-profile-chart.png") &&
               Screenshot(w, "screenshot-survey-profile.png");
    });

    Step("Cut and fill against the best-fit plane, shown red and blue over the survey view", [&] {
        TCutFillRequest request;
        request.eKind = TReferencePlane::TKind::BestFit;
        if (!ComputeEarthworks(survey, request).Ok()) return false;
        const TCutFillResult& r = survey.Analysis.cutFill;
        FOut << "    " << survey.Analysis.plane.Describe() << ": cut " << FormatFixed(r.fCut, 0) << " m3, fill "
             << FormatFixed(r.fFill, 0) << " m3, net " << FormatFixed(r.Net(), 0) << " m3, cut area "
             << FormatFixed(r.fCutArea / 10000.0, 2) << " ha, fill area " << FormatFixed(r.fFillArea / 10000.0, 2) << " ha\n";
        if (!FLayer.Build(**document.GetImageObjSel(), *survey.MeshBuilderObj, TAnalysisKind::CutFill, survey.Analysis.plane,
                          survey.Analysis.classes))
            return false;
        w.FrameImageCAD->SetAnalysisLayer(&FLayer, QStringLiteral("Cut and fill"));
        // The step expects cut and fill against the best-fit plane to balance: with cut 5000 and
        // fill 5000 m3, |net| must stay under 0.01 m3.
        return std::abs(r.Net()) < 1e-6 * (r.fCut + r.fFill) && Screenshot(w, "screenshot-survey-cutfill.png");
    });

    Step("Slope classes and aspects, the slope map over the survey view", [&] {
        if (!ComputeSlopes(survey, TSlopeClasses{}).Ok()) return false;
        const TSlopeSummary& s = survey.Analysis.slope;
        FOut << "    mean slope " << FormatFixed(s.fMeanPercent, 1) << " %, steepest triangle " << FormatFixed(s.fMaxPercent, 1)
             << " %\n";
        for (int i = 0; i < survey.Analysis.classes.Count(); ++i) {
            FOut << "    " << survey.Analysis.classes.Label(i) << ": "
                 << FormatFixed(s.classArea[static_cast<std::size_t>(i)] / 10000.0, 2) << " ha\n";
        }
        if (!FLayer.Build(**document.GetImageObjSel(), *survey.MeshBuilderObj, TAnalysisKind::Slope, survey.Analysis.plane,
                          survey.Analysis.classes))
            return false;
        w.FrameImageCAD->SetAnalysisLayer(&FLayer, QStringLiteral("Slope"));
        return Screenshot(w, "screenshot-survey-slope.png");
    });

    Step("Print / PDF: A4 landscape (slope map) and A3 portrait (cut and fill) sheets", [&] {
        TSurveySheetContent content;
        content.pImageSlot = document.GetImageObjSel();
        content.pTransform = document.GetCoordinateTransformationSlot();
        content.pZone = survey.MissionPerimeter.get();
        content.pMesh = survey.MeshBuilderObj.get();
        content.pContours = survey.CLManagerObj.get();
        content.sProject = "demo-survey";
        content.sSurvey = survey.GetName();
        content.sDate = QDate::currentDate().toString(Qt::ISODate).toStdString();
        // The last matching source name wins, and sSource stays empty when none matches.
        for (const TModelSourceName& n : kModelSourceNames) {
            if (n.dSource == survey.FModelParameters.ModelSource) content.sSource = n.szDescription;
        }
        content.sDatum = survey.FModelParameters.sVerticalDatum;
        for (const TReportLine& l : document.RefreshReport(true)) content.report.push_back({l.sText, l.bBold});
        std::string sError;
        content.pAnalysis = &FLayer;
        content.sLegendTitle = "Slope";
        // The A3 sheet is written even when the A4 one fails, since bAll comes last in the next
        // &&.
        bool bAll = WriteSurveySheetPdf(Out("demo-sheet-a4.pdf"), {QPageSize::A4, true}, content, sError) &&
                    Wrote(Out("demo-sheet-a4.pdf"));
        // A separate layer is built for the A3 sheet so FLayer keeps the slope map.
        TAnalysisLayer cutFill;
        cutFill.Build(**document.GetImageObjSel(), *survey.MeshBuilderObj, TAnalysisKind::CutFill, survey.Analysis.plane,
                      survey.Analysis.classes);
        content.pAnalysis = &cutFill;
        content.sLegendTitle = "Cut and fill (" + survey.Analysis.plane.Describe() + ")";
        bAll = WriteSurveySheetPdf(Out("demo-sheet-a3.pdf"), {QPageSize::A3, false}, content, sError) &&
               Wrote(Out("demo-sheet-a3.pdf")) && bAll;
        if (!sError.empty()) FOut << "    " << sError << "\n";
        return bAll;
    });
    // The view is cleared of the layer, profile line and marker before FChart goes, so nothing in
    // it still points at them.
    w.FrameImageCAD->SetAnalysisLayer(nullptr);
    w.FrameImageCAD->SetProfileLines({});
    w.FrameImageCAD->SetProfileMarker(std::nullopt);
    FChart.reset();
}

bool TDemonstration::Step(const std::string& sTitle, const std::function<bool()>& body)
{
    FOut << "* " << sTitle << "\n";
    const int dErrorsBefore = FPrompt.dErrors;
    bool bGood = false;
    try {
        bGood = body();
    } catch (const std::exception& e) {
        FOut << "    failed: " << e.what() << "\n";
    }
    // A body that returns true still fails if an error message was shown meanwhile.
    if (FPrompt.dErrors != dErrorsBefore) bGood = false;
    if (!bGood) FFailed.push_back(sTitle);
    // Flushed so each step's output appears before the next step starts.
    FOut.flush();
    return bGood;
}

bool TDemonstration::Screenshot(QWidget& widget, const std::string& sName)
{
    // Screenshots wait 1.5 s so pending events, such as tiles arriving, are handled first.
    Pump(1500); // let the page draw its tiles
    const std::string sPath = Out(sName);
    if (!widget.grab().save(QString::fromStdString(sPath), "PNG")) return false;
    FOut << "    screenshot " << sPath << "\n";
    FWritten.push_back(sPath);
    return true;
}

bool TDemonstration::Export(const std::string& sFormatId, const std::string& sFileName)
{
    const std::int32_t dIndex = ExportFilterIndex(*FWindow->Document().GetCoordinateTransformationSlot(), sFormatId);
    if (dIndex == 0) {
        FOut << "    the format " << sFormatId << " is not offered\n";
        return false;
    }
    const std::string sPath = Out(sFileName);
    // The export and its origin file are removed first, so files left by an earlier run cannot
    // pass the checks.
    const std::string sOrigin = TOriginFile::PathOf(sPath);
    std::error_code ec;
    fs::remove(sPath, ec);
    fs::remove(sOrigin, ec);
    // The answer is queued before the action, whose save dialog takes it.
    FFiles.SaveAnswers.push_back(TSaveDialogResult{sPath, dIndex});
    FWindow->ActionExportExecute();
    if (!fs::is_regular_file(sPath) || fs::file_size(sPath) == 0) {
        FOut << "    " << sPath << " was not written\n";
        return false;
    }
    FOut << "    " << sPath << " (" << fs::file_size(sPath) << " bytes)\n";
    FWritten.push_back(sPath);
    // The origin file is listed only when the export produced one; its absence does not fail the
    // export.
    if (fs::is_regular_file(sOrigin)) {
        FOut << "    " << sOrigin << " (its local origin)\n";
        FWritten.push_back(sOrigin);
    }
    return true;
}

int TDemonstration::Run()
{
    std::error_code ec;
    // The error code is ignored here; the is_directory check below decides.
    fs::create_directories(FOptions.sOutDir, ec);
    if (!fs::is_directory(FOptions.sOutDir)) {
        FOut << "Cannot create the output folder " << FOptions.sOutDir << "\n";
        return 1;
    }
    // The run keeps its settings and downloads inside its own folder: the user's are not touched.
    fs::create_directories(Out("downloads"), ec);
    // The services refer to the demonstration's own members, which live as long as the window that
    // FWindow owns.
    TMainWindowServices services{FPrompt, FProgress, FFiles, FWebPages, FDownloader};
    services.sSettingsFile = TRegEditManager::FilePathIn(Out("settings"));
    services.sServicesBase = FOptions.sServicesBase;
    services.sKeyWhenNoneStored = "local-service";
    services.sWorkingFolder = (fs::path(Out("downloads")) / "").string();
    // The options dialog always answers false.
    services.RunOptionsDialog = [](TFormZorvikOptions&) { return false; };
    services.LoadLanguage = FOptions.LoadLanguage;

    FOut << "Varnolt demonstration survey\n"
         << "  services: " << FOptions.sServicesBase << "\n"
         << "  output:   " << FOptions.sOutDir << "\n";

    if (!Step("Open the main window and load the map page", [&] {
            // The services are moved into the window, so services must not be used after this
            // step.
            FWindow = std::make_unique<TMainFormZorvik>(std::move(services));
            FWindow->resize(1440, 900);
            FWindow->show();
            // If the page does not load within the time-out, Run stops with 1 and skips every
            // other step.
            return FWindow->WaitForMapPage(FOptions.dPageTimeoutMs);
        })) {
        FOut << "The map page did not load; nothing else can run.\n";
        return 1;
    }
    TMainFormZorvik& w = *FWindow;
    TMainDocument& document = w.Document();

    Step("Draw the survey zone on the map page (4 vertices near 44.27 N, 71.30 W)", [&] {
        for (const auto& [lat, lng] : kDemoZone) w.MapHost().AddZoneVertex(lat, lng);
        w.MapHost().GotoLatLngZoom(44.271, -71.300, 14);
        // Calls the window's refresh handler directly so the zone is read from the map before the
        // vertices are counted.
        w.TimerRefreshTimer();
        const TMissionPerimeter* zone = document.GetMissionPerimeter();
        const int dVertices = zone != nullptr ? zone->GetCount() : 0;
        FOut << "    zone vertices read from the map: " << dVertices << "; UTM zone " << document.GetFusoUTM()
             << (document.GetSouthHemisphere() ? " south" : " north") << "\n";
        return dVertices == 4 && Screenshot(w, "screenshot-map-zone.png");
    });

    TSurveyFigures elevationService;
    // The elevation service is asked block by block with a pause between requests, as the
    // public service wants; "Lowest" keeps the run to a few dozen requests.
    Step("Acquire 3D model from the elevation service (points density \"Lowest\")", [&] {
        w.cxModelSource->setCurrentIndex(1);
        w.cbModelAccuracy->setCurrentIndex(4);
        w.ActionDownload3DModelExecute();
        elevationService = FiguresOf(document);
        FOut << "    points " << elevationService.dPoints << ", triangles " << elevationService.dTriangles << "\n";
        // The step passes when the model has at least one triangle.
        return elevationService.dTriangles > 0;
    });

    TSurveyFigures srtm;
    Step("Acquire 3D model from SRTM3", [&] {
        w.cxModelSource->setCurrentIndex(0); // asks whether to drop the model: Yes
        w.ActionDownload3DModelExecute();
        srtm = FiguresOf(document);
        FOut << "    points " << srtm.dPoints << ", triangles " << srtm.dTriangles << "\n";
        return srtm.dTriangles > 0;
    });

    // The keyless 30 m source, the default of a new survey: the contour lines below follow it.
    TSurveyFigures srtm1;
    Step("Acquire 3D model from SRTM 1\u2033 (30 m) tiles, points density \"Highest\"", [&] {
        w.cxModelSource->setCurrentIndex(MST_SRTM1); // asks whether to drop the model: Yes
        w.cbModelAccuracy->setCurrentIndex(MAT_HIGEST);
        w.ActionDownload3DModelExecute();
        srtm1 = FiguresOf(document);
        const T3DModelParameters* p = document.GetModelParametersPtr();
        FOut << "    points " << srtm1.dPoints << ", triangles " << srtm1.dTriangles << ", heights "
             << (p != nullptr ? p->sVerticalDatum : std::string()) << "\n";
        // The 30 m model at the highest density must have more points than the SRTM3 model.
        return srtm1.dTriangles > 0 && srtm1.dPoints > srtm.dPoints;
    });

    TSurveyFigures contours;
    Step("Contour Lines every 10 m, every 5th highlighted", [&] {
        w.ContourLineStep->setText("10");
        w.HighlightEvery->setText("5");
        w.ActionContourLinesExecute();
        contours = FiguresOf(document);
        FOut << "    contour lines " << contours.dContours << "\n";
        return contours.dContours > 0;
    });

    TSurveyFigures image;
    Step("Acquire Image: satellite tiles warped into UTM, up to 2048 pixels", [&] {
        w.cbImageType->setCurrentIndex(1);
        w.ImageSizeLimit->setText("2048");
        w.ActionDownloadImageExecute();
        image = FiguresOf(document);
        // The tile source credits its services; the keyed static map has no credit line.
        const P3DModelParameters used = document.GetModelParametersPtr();
        const std::string sCredit = used ? used->sImageAttribution : std::string();
        FOut << "    image " << image.dImageWidth << " x " << image.dImageHeight << " pixels\n"
             << "    credit: " << sCredit << "\n";
        // The image must have a size and a credit line from its tile source; either missing fails
        // the step.
        return image.dImageWidth > 0 && image.dImageHeight > 0 && !sCredit.empty();
    });

    Step("Show survey", [&] {
        w.ActionImageCADExecute();
        return w.SurveyPageActive() && Screenshot(w, "screenshot-survey-view.png");
    });

    Step("Export Data: DXF, binary PLY, GeoCSV, PNG with world file, OBJ", [&] {
        bool bAll = Export("dxf", "demo-survey.dxf");
        bAll = Export("bply", "demo-survey.ply") && bAll;
        bAll = Export("geocsv", "demo-survey-geo.csv") && bAll;
        bAll = Export("png", "demo-survey.png") && bAll;
        // The PNG export must leave a world file with the .PGW extension beside it; a missing one
        // fails the step.
        const std::string sWorld = Out("demo-survey.PGW");
        if (fs::is_regular_file(sWorld)) {
            FOut << "    " << sWorld << " (world file)\n";
            FWritten.push_back(sWorld);
        } else {
            FOut << "    the PNG's world file is missing\n";
            bAll = false;
        }
        bAll = Export("obj", "demo-survey.obj") && bAll;
        return bAll;
    });

    RunAnalyses(w, document);

    Step("Back to the map page", [&] {
        w.FrameImageCADbtnGoBackClick();
        return w.MapPageActive() && Screenshot(w, "screenshot-map-survey.png");
    });

    const std::string sProject = Out("demo-survey.cvf");
    Step("Save Project as demo-survey.cvf", [&] {
        fs::remove(sProject, ec);
        // The name is given without an extension, and the check below looks for the .cvf that the
        // save adds.
        FFiles.SaveAnswers.push_back(TSaveDialogResult{Out("demo-survey"), 1}); // no extension typed
        w.ActionSaveAsExecute();
        if (!fs::is_regular_file(sProject)) return false;
        FOut << "    " << sProject << " (" << fs::file_size(sProject) << " bytes)\n";
        FWritten.push_back(sProject);
        // A successful save must leave the document marked unchanged.
        return !document.SomethingChanged();
    });

    Step("New Project, then Open Project demo-survey.cvf", [&] {
        w.ActionNewDocumentExecute();
        const TSurveyFigures empty = FiguresOf(document);
        FFiles.OpenAnswers.push_back(sProject);
        w.ActionOpenExecute();
        const TSurveyFigures loaded = FiguresOf(document);
        FOut << "    after New Project: points " << empty.dPoints << "; after opening: points " << loaded.dPoints
             << ", triangles " << loaded.dTriangles << ", contour lines " << loaded.dContours << ", image " << loaded.dImageWidth
             << " x " << loaded.dImageHeight << "\n";
        const std::size_t dProfiles = document.GetMissionSel()->Profiles.Lines().size();
        FOut << "    profile lines kept in the project: " << dProfiles << "\n";
        // The new project must start empty, and the reopened one must keep exactly one profile
        // line and match the figures recorded after the contour and image steps.
        return empty.dPoints == 0 && dProfiles == 1 && loaded.dPoints == contours.dPoints &&
               loaded.dTriangles == contours.dTriangles && loaded.dContours == contours.dContours &&
               loaded.dImageWidth == image.dImageWidth && loaded.dImageHeight == image.dImageHeight;
    });

    Step("Show survey of the opened project", [&] {
        w.ActionImageCADExecute();
        return w.SurveyPageActive() && Screenshot(w, "screenshot-survey-opened.png");
    });

    FOut << "\nSummary\n"
         << "  elevation service model: " << elevationService.dPoints << " points, " << elevationService.dTriangles
         << " triangles\n"
         << "  SRTM3 model:             " << srtm.dPoints << " points, " << srtm.dTriangles << " triangles\n"
         << "  SRTM 1\u2033 (30 m) model:   " << srtm1.dPoints << " points, " << srtm1.dTriangles << " triangles\n"
         << "  contour lines:           " << contours.dContours << "\n"
         << "  image:                   " << image.dImageWidth << " x " << image.dImageHeight << " pixels\n"
         << "  files written:\n";
    for (const std::string& sPath : FWritten) FOut << "    " << sPath << "\n";
    if (FFailed.empty()) {
        FOut << "Every step succeeded.\n";
    } else {
        FOut << FFailed.size() << " step(s) failed:\n";
        for (const std::string& sTitle : FFailed) FOut << "    " << sTitle << "\n";
    }
    FOut.flush();
    // The window goes before the application object.
    FWindow.reset();
    // The exit code is 0 only when every step succeeded.
    return FFailed.empty() ? 0 : 1;
}

} // namespace

int RunDemonstration(const TDemoOptions& options, std::ostream& out)
{
    out << std::unitbuf; // every line as it happens: steps can take a while
    TDemonstration demo(options, out);
    return demo.Run();
}

} // namespace varnolt
