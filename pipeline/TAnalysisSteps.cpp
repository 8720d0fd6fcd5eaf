/*
 * Runs the pipeline's analysis steps on a survey: adding a profile line, sampling and exporting
 * it, computing cut and fill against a reference plane, and summarising slopes. Each step checks
 * its input and returns a TStepResult whose failure kind and message say why it refused; a
 * default-constructed result counts as success. Sampling, earthworks and slopes need a model with
 * at least one triangle. Earthworks and slopes store their results in the survey's Analysis
 * together with a flag marking them present.
 */
#include "pipeline/TAnalysisSteps.h"

#include "document/TMissionObject.h"
#include "export/TExportError.h"
#include "export/TProfileExport.h"

#include <cmath>

namespace varnolt {
namespace {

// A model counts only when it exists and has triangles; an empty builder is treated as no model.
bool HasModel(const TMissionObject& survey) { return survey.MeshBuilderObj && survey.MeshBuilderObj->GetTriangleCount() > 0; }

TStepResult NoModel() { return TStepResult::Fail(TStepFailure::BadInput, "the survey has no terrain model"); }

} // namespace

TStepResult AddProfileLine(TMissionObject& survey, const std::vector<TPoint2D>& points, const std::string& sName)
{
    if (points.size() < 2) return TStepResult::Fail(TStepFailure::BadInput, "a profile line needs two points or more");
    for (const TPoint2D& p : points) {
        // A NaN or infinite coordinate is rejected before anything is stored.
        if (!std::isfinite(p.fX) || !std::isfinite(p.fY))
            return TStepResult::Fail(TStepFailure::BadInput, "a point of the profile line is not a number");
    }
    // An empty name takes the next generated name from the survey's profile list.
    TProfileLine line{sName.empty() ? survey.Profiles.NextName() : sName, points};
    // Add's refusal does not say which limit applied, so the message names both.
    if (!survey.Profiles.Add(std::move(line))) {
        return TStepResult::Fail(TStepFailure::BadInput, "the survey holds " + std::to_string(TSurveyProfiles::kMaxLines) +
                                                             " profile lines already, or the line has more than " +
                                                             std::to_string(TSurveyProfiles::kMaxPoints) + " points");
    }
    return {};
}

TStepResult SampleProfile(const TMissionObject& survey, std::size_t i, std::vector<TProfilePoint>& samples,
                          TProfileSummary& summary)
{
    if (!HasModel(survey)) return NoModel();
    if (i >= survey.Profiles.Lines().size()) return TStepResult::Fail(TStepFailure::BadInput, "no such profile line");
    const std::vector<TPoint2D>& line = survey.Profiles.Lines()[i].points;
    // Samples and summary are overwritten even when empty, so the caller's outputs are replaced on
    // the NoData failure too.
    samples = TProfile::Sample(*survey.MeshBuilderObj, line);
    summary = TProfile::Summarise(samples, TProfile::PlanLength(line));
    if (samples.empty()) return TStepResult::Fail(TStepFailure::NoData, "the profile line lies wholly outside the terrain model");
    return {};
}

TStepResult ExportProfile(const TMissionObject& survey, std::size_t i, TProfileFile kind, const std::string& sFile)
{
    std::vector<TProfilePoint> samples;
    TProfileSummary summary;
    // Sampling failures pass through unchanged, so a missing model or an unknown index reports as
    // it does in SampleProfile.
    if (const TStepResult r = SampleProfile(survey, i, samples, summary); !r.Ok()) return r;
    try {
        switch (kind) {
        case TProfileFile::Csv: TProfileExport::WriteCsv(sFile, samples); break;
        case TProfileFile::SheetDxf:
            TProfileExport::WriteSheetDxf(sFile, samples, survey.GetName() + " - " + survey.Profiles.Lines()[i].sName);
            break;
        case TProfileFile::Dxf3D: TProfileExport::WritePolylineDxf(sFile, samples); break;
        }
    } catch (const TExportError& e) {
        return TStepResult::Fail(TStepFailure::Write, e.what());
    }
    return {};
}

TStepResult ComputeEarthworks(TMissionObject& survey, const TCutFillRequest& request)
{
    if (!HasModel(survey)) return NoModel();
    const TMeshBuilder& mesh = *survey.MeshBuilderObj;
    TReferencePlane plane;
    switch (request.eKind) {
    case TReferencePlane::TKind::Horizontal:
        if (!std::isfinite(request.fHeight))
            return TStepResult::Fail(TStepFailure::BadInput, "the plane's height is not a number");
        plane = TReferencePlane::Horizontal(request.fHeight);
        break;
    case TReferencePlane::TKind::ThroughPoints:
        // Three collinear points leave the plane undetermined, so ThroughPoints declines and the
        // step fails.
        if (!TReferencePlane::ThroughPoints(request.points[0], request.points[1], request.points[2], plane)) {
            return TStepResult::Fail(TStepFailure::BadInput, "the three points lie on one line: they make no plane");
        }
        break;
    case TReferencePlane::TKind::BestFit:
        if (!TReferencePlane::BestFit(mesh, plane)) return TStepResult::Fail(TStepFailure::BadInput, "the model has no area");
        break;
    }
    // Every failure returns before this point, so a refused request leaves an earlier plane and
    // result untouched.
    survey.Analysis.plane = plane;
    survey.Analysis.cutFill = ComputeCutFill(mesh, plane);
    survey.Analysis.bHasCutFill = true;
    return {};
}

TStepResult ComputeSlopes(TMissionObject& survey, const TSlopeClasses& classes)
{
    if (!HasModel(survey)) return NoModel();
    // The classes are stored beside the summary so the stored result records which classes
    // produced it.
    survey.Analysis.classes = classes;
    survey.Analysis.slope = SummariseSlopes(*survey.MeshBuilderObj, classes);
    survey.Analysis.bHasSlope = true;
    return {};
}

} // namespace varnolt
