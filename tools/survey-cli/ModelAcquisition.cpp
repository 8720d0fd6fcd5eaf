#include "tools/survey-cli/ModelAcquisition.h"

#include "acquisition/TAcquisitionError.h"
#include "acquisition/TSRTManager.h"
#include "core/WorkingFolder.h"
#include "core/NumberFormat.h"
#include "localservice/TLocalServiceProcess.h"
#include "net/TCurlDownloader.h"
#include "terrain/ContourParameters.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"
#include "tools/survey-cli/ProjectRoundTrip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

namespace varnolt {
namespace {

// The progress window on a terminal: each new text on its own line, the bar not shown.
class TConsoleProgress final : public IProgressSink {
public:
    explicit TConsoleProgress(std::ostream& out) : FOut(out) {}
    void Start(const std::string& sCaption, const std::string& sMsg) override
    {
        FOut << sCaption << ": " << sMsg << "\n";
        FLast = sMsg;
    }
    bool Progress(int, const std::string& sMsg) override
    {
        if (!sMsg.empty() && sMsg != FLast) FOut << "  " << sMsg << "\n";
        if (!sMsg.empty()) FLast = sMsg;
        return false;
    }
    bool Aborted() const override { return false; }
    void ResetAbort() override {}
    void Stop() override {}

private:
    std::ostream& FOut;
    std::string FLast;
};

// Questions on a terminal: Yes when told to assume it, else the answer typed on standard input
// ("y" or "yes"); end of input counts as No.
class TConsolePrompt final : public IUserPrompt {
public:
    TConsolePrompt(std::ostream& out, bool bAssumeYes) : FOut(out), FAssumeYes(bAssumeYes) {}
    TAnswer AskYesNo(int, const std::string& sText) override { return Ask(sText); }
    TAnswer AskYesNoCancel(int, const std::string& sText) override { return Ask(sText); }
    void ShowError(int, const std::string& sText) override { FOut << "Error: " << sText << "\n"; }

private:
    TAnswer Ask(const std::string& sText)
    {
        FOut << sText << " [y/N] ";
        if (FAssumeYes) {
            FOut << "y\n";
            return TAnswer::Yes;
        }
        FOut.flush();
        std::string sLine;
        if (!std::getline(std::cin, sLine)) return TAnswer::No;
        return (sLine == "y" || sLine == "Y" || sLine == "yes") ? TAnswer::Yes : TAnswer::No;
    }
    std::ostream& FOut;
    bool FAssumeYes;
};

const char* ResultName(TSRTM_Result result)
{
    switch (result) {
    case TSRTM_Result::SRTMR_OK: return "SRTMR_OK";
    case TSRTM_Result::SRTMR_BOUNDINVALID: return "SRTMR_BOUNDINVALID (the zone has no valid bounds)";
    case TSRTM_Result::SRTMR_TEMPDIRERROR: return "SRTMR_TEMPDIRERROR (the working folder cannot be made)";
    case TSRTM_Result::SRTMR_TILES_NOTFOUND: return "SRTMR_TILES_NOTFOUND (no SRTM3 tile meets the zone)";
    case TSRTM_Result::SRTMR_DOWNLOAD_FAILED: return "SRTMR_DOWNLOAD_FAILED (a tile could not be downloaded)";
    }
    return "?";
}

// How the surface fits the zone: its longest edges, the triangles whose centroid lies outside
// the zone, and its area against the zone's.
void PrintMeshFit(std::ostream& out, const TMeshBuilder& mesh, const TMissionPerimeter& zone)
{
    constexpr double kLongEdgeM = 150.0;
    double fLongest = 0.0, fArea = 0.0;
    std::int32_t dLong = 0, dOutside = 0;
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
        fArea += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
        if (!zone.IsInnerPoint({(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0})) ++dOutside;
    }
    double fZoneArea = 0.0;
    for (int i = 0; i < zone.GetCount(); ++i) {
        const TPoint2D p = zone.GetPointAt(i);
        const TPoint2D q = zone.GetPointAt((i + 1) % zone.GetCount());
        fZoneArea += (p.fX * q.fY - q.fX * p.fY) / 2.0;
    }
    out << "Longest edge: " << FormatFixed(fLongest, 1) << " m (" << dLong << " edges over " << FormatFixed(kLongEdgeM, 0)
        << " m)\n";
    out << "Triangles outside the zone: " << dOutside << "\n";
    out << "Area: " << FormatFixed(fArea, 1) << " m2 (zone " << FormatFixed(std::abs(fZoneArea), 1) << " m2, difference "
        << FormatFixed(fArea - std::abs(fZoneArea), 6) << " m2)\n";
}

} // namespace

int AcquireAndPrintModel(std::ostream& out, TZoneSummary& zone, const TModelOptions& options)
{
    std::string sArchive = options.sArchive;
    const char* fromEnvironment = std::getenv(TSRTMTilesManager::kArchiveHostVariable);
    std::unique_ptr<TLocalServiceProcess> service;
    if (sArchive.empty() && (fromEnvironment == nullptr || *fromEnvironment == '\0')) {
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

    TCoordinateTransformation* transformation = &zone.transform;
    TSRTManager sampler(transformation, DefaultWorkingFolder(), sArchive);
    auto mesh = std::make_unique<TMeshBuilder>();
    TMeshBuilder* slot = mesh.get();
    TCurlDownloader downloader;
    TConsoleProgress progress(out);
    TConsolePrompt prompt(out, options.bAssumeYes);

    TSRTM_Result result = TSRTM_Result::SRTMR_DOWNLOAD_FAILED;
    try {
        result = sampler.DownloadData(zone.zone, slot, downloader, progress, prompt);
    } catch (const TAcquisitionError& error) {
        out << "Error: " << error.what() << "\n";
        return 1;
    }
    out << "Result: " << ResultName(result) << "\n";
    if (!sampler.GetLastError().empty()) out << "Reason: " << sampler.GetLastError() << "\n";
    if (result != TSRTM_Result::SRTMR_OK) return 1;

    const std::int32_t dSamples = mesh->GetPointCount();
    mesh->Build(progress, prompt);
    double zMin = 0.0, zMax = 0.0;
    mesh->GetElevationLimits(zMin, zMax);
    out << "Samples: " << dSamples << "\n";
    out << "Points: " << mesh->GetPointCount() << "\n";
    out << "Triangles: " << mesh->GetTriangleCount() << "\n";
    out << "Edges: " << mesh->GetEdgeCount() << "\n";
    out << "Heights: " << FormatFixed(zMin, 1) << " m .. " << FormatFixed(zMax, 1) << " m\n";
    PrintMeshFit(out, *mesh, zone.zone);
    if (mesh->GetTriangleCount() == 0) return 1;
    if (options.bContours) {
        const TContourParamCheck check = CheckContourParameters(options.fContourStep, options.dHighlightEvery, zMin, zMax);
        if (!check) {
            out << "Error: " << ContourParamMessage(check, options.fContourStep) << "\n";
            return 2;
        }
        TPolylineManager contours;
        mesh->BuildCDL(options.fContourStep, options.dHighlightEvery, contours, progress);
        out << "Contour lines: " << contours.GetPolylineCount() << "\n";
    }
    if (!options.sProjectFile.empty() && !SaveAndReloadProject(zone, mesh.get(), options.sProjectFile, out)) return 1;
    return 0;
}

} // namespace varnolt
