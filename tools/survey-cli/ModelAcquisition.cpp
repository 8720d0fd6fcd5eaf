/*
 * Acquires an SRTM3 terrain model for a summarised zone from the command line and reports on it.
 * AcquireAndPrintModel picks the tile archive and builds a document in the zone's coordinate
 * transformation. It runs the acquisition through console progress and question ports, then prints
 * the mesh's counts, its height range and PrintMeshFit's comparison with the zone. Optional
 * contour lines and a project save-and-reload follow only once the acquisition has succeeded and
 * the model has triangles.
 */
#include "tools/survey-cli/ModelAcquisition.h"

#include "core/NumberFormat.h"
#include "core/WorkingFolder.h"
#include "document/TMainDocument.h"
#include "localservice/TLocalServiceProcess.h"
#include "net/TCurlDownloader.h"
#include "pipeline/TSurveyPipeline.h"
#include "terrain/ContourParameters.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"
#include "tools/survey-cli/ConsolePorts.h"
#include "tools/survey-cli/ProjectRoundTrip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace varnolt {
namespace {

// Any value outside the listed kinds prints as "?".
const char* FailureName(TStepFailure failure)
{
    switch (failure) {
    case TStepFailure::None: return "ok";
    case TStepFailure::Declined: return "declined";
    case TStepFailure::BadInput: return "bad input";
    case TStepFailure::NoData: return "no data";
    case TStepFailure::Network: return "download failed";
    case TStepFailure::Write: return "write failed";
    }
    return "?";
}

// How the surface fits the zone: its longest edges, the triangles whose centroid lies outside
// the zone, and its area against the zone's.
void PrintMeshFit(std::ostream& out, const TMeshBuilder& mesh, const TMissionPerimeter& zone)
{
    // Only edges strictly longer than 150 m are counted as long.
    constexpr double kLongEdgeM = 150.0;
    double fLongest = 0.0, fArea = 0.0;
    std::int32_t dLong = 0, dOutside = 0;
    // Edges and triangles are numbered from one up to their count inclusive.
    for (std::int32_t e = 1; e <= mesh.GetEdgeCount(); ++e) {
        TMeshVertex a, b;
        mesh.GetEdge(e, a, b);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        fLongest = std::max(fLongest, len);
        if (len > kLongEdgeM) ++dLong;
    }
    for (std::int32_t t = 1; t <= mesh.GetTriangleCount(); ++t) {
        TMeshVertex a, b, c;
        mesh.GetTriangle(t, a, b, c);
        // Half the absolute cross product gives each triangle's plan area whatever its winding.
        fArea += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
        // A triangle counts as outside when its centroid is not inside the zone, so a triangle
        // crossing the border with its centroid inside is not counted.
        if (!zone.IsInnerPoint({(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0})) ++dOutside;
    }
    double fZoneArea = 0.0;
    // Shoelace formula, with the last point wrapping back to the first. The sign follows the
    // zone's winding and is dropped when printed, so a 100 m square gives 10000 m2 either way.
    for (int i = 0; i < zone.GetCount(); ++i) {
        const TPoint2D p = zone.GetPointAt(i);
        const TPoint2D q = zone.GetPointAt((i + 1) % zone.GetCount());
        fZoneArea += (p.fX * q.fY - q.fX * p.fY) / 2.0;
    }
    out << "Longest edge: " << FormatFixed(fLongest, 1) << " m (" << dLong << " edges over " << FormatFixed(kLongEdgeM, 0)
        << " m)\n";
    out << "Triangles outside the zone: " << dOutside << "\n";
    // Six decimals show differences far below the one-decimal areas.
    out << "Area: " << FormatFixed(fArea, 1) << " m2 (zone " << FormatFixed(std::abs(fZoneArea), 1) << " m2, difference "
        << FormatFixed(fArea - std::abs(fZoneArea), 6) << " m2)\n";
}

} // namespace

int AcquireAndPrintModel(std::ostream& out, TZoneSummary& zone, const TModelOptions& options)
{
    std::string sArchive = options.sArchive;
    const char* fromEnvironment = std::getenv(TSRTMTilesManager::kArchiveHostVariable);
    std::unique_ptr<TLocalServiceProcess> service;
    // The local service starts only when neither the option nor the environment variable names an
    // archive. Otherwise ResolveArchiveHost receives the option text, which is empty when only the
    // variable is set.
    if (sArchive.empty() && (fromEnvironment == nullptr || *fromEnvironment == '\0')) {
        // Held in the function's scope, so the service object lives until the function returns.
        service = std::make_unique<TLocalServiceProcess>();
        if (!service->IsRunning()) {
            out << "The local service did not start: " << service->Error() << "\n";
            return 1;
        }
        sArchive = service->BaseUrl();
    } else {
        sArchive = TSRTMTilesManager::ResolveArchiveHost(sArchive);
    }
    out << "SRTM3 archive: " << sArchive << (service ? " (local service)" : "") << "\n";

    TMainDocument doc(nullptr, DefaultWorkingFolder());
    *doc.CoordinateTransformationObj = zone.transform;
    doc.SRTManager->SetArchiveHost(sArchive);
    TCurlDownloader downloader;
    // Progress is written as plain lines, never as a redrawn bar.
    TConsoleProgress progress(out, false);
    // Without bAssumeYes, answers are read from standard input; the all-No mode is not used here.
    TConsolePrompt prompt(out, options.bAssumeYes ? TConsoleAnswers::AllYes : TConsoleAnswers::Ask);
    TPipelinePorts ports{progress, prompt, downloader};
    TMissionObject& survey = *doc.GetMissionSel();
    T3DModelParameters parameters;
    parameters.ModelSource = MST_SRTM3;
    const TStepResult result = AcquireTerrainModel(doc, survey, zone.zone, parameters, ports);
    out << "Result: " << FailureName(result.failure) << "\n";
    if (!result.sMessage.empty()) out << "Reason: " << result.sMessage << "\n";
    // Returns before any mesh figures are printed when the acquisition did not succeed.
    if (!result.Ok()) return 1;

    const TMeshBuilder* mesh = survey.MeshBuilderObj.get();
    double zMin = 0.0, zMax = 0.0;
    mesh->GetElevationLimits(zMin, zMax);
    out << "Points: " << mesh->GetPointCount() << "\n";
    out << "Triangles: " << mesh->GetTriangleCount() << "\n";
    out << "Edges: " << mesh->GetEdgeCount() << "\n";
    out << "Heights: " << FormatFixed(zMin, 1) << " m .. " << FormatFixed(zMax, 1) << " m\n";
    PrintMeshFit(out, *mesh, zone.zone);
    // The figures are printed before this check, so an empty model still reports its zero counts
    // before exiting with 1.
    if (mesh->GetTriangleCount() == 0) return 1;
    if (options.bContours) {
        // The step is checked against this model's height range; a rejected step returns 2 before
        // any contour work starts.
        const TContourParamCheck check = CheckContourParameters(options.fContourStep, options.dHighlightEvery, zMin, zMax);
        if (!check) {
            out << "Error: " << ContourParamMessage(check, options.fContourStep) << "\n";
            return 2;
        }
        TPolylineManager contours;
        survey.MeshBuilderObj->BuildCDL(options.fContourStep, options.dHighlightEvery, contours, progress);
        out << "Contour lines: " << contours.GetPolylineCount() << "\n";
    }
    // A failed save or reload gives 1; without a project file, the run ends with 0 here.
    if (!options.sProjectFile.empty() && !SaveAndReloadProject(zone, mesh, options.sProjectFile, out)) return 1;
    return 0;
}

} // namespace varnolt
