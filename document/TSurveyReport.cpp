/*
 * Turns TReportFacts into styled report lines. BuildSurveyReport appends the sections in a fixed
 * order: bounding box, geographic info, survey info, image, profiles, earthworks and slopes, and
 * request counts. Most sections are a bold heading followed by a blank line. The small helpers
 * join message-table labels with formatted values. AddProfiles and AddAnalysis add nothing when
 * there is nothing to show. Only the facts and the objects their pointers reach are read.
 */
#include "document/TSurveyReport.h"

#include "core/MessageIds.h"
#include "core/MessageTable.h"
#include "core/NumberFormat.h"
#include "core/UnitSystem.h"
#include "document/TSurveyAnalysis.h"

#include <cmath>

namespace varnolt {
namespace {

// These fill TReportLine in field order (sText, bBold, bItalic), so bRed stays false for all
// three.
TReportLine Plain(std::string s) { return {std::move(s)}; }
TReportLine Bold(std::string s) { return {std::move(s), true}; }
TReportLine Italic(std::string s) { return {std::move(s), false, true}; }

// Gives "label : value", the layout most report lines use.
std::string Labelled(int dId, const std::string& sValue) { return MessageText(dId) + " : " + sValue; }
std::string CubicMetres(double v) { return FormatFixed(v, 1) + " m\u00b3"; }
// Takes a ratio, not a percent: 0.1234 goes to FormatFixed as 12.34 and shows with one decimal.
std::string Grade(double fGrade) { return FormatFixed(100.0 * fGrade, 1) + " %"; }
// An area in hectares with its share of the whole.
std::string AreaShare(double fArea, double fWhole)
{
    // For 2500 m² of a 10000 m² whole this shows 0.25 ha and 25.0 %. A zero or negative whole
    // shows 0.0 % instead of dividing.
    return FormatValueWithUnit(fArea / 10000.0, UK_HECTARE) + " (" + FormatFixed(fWhole > 0.0 ? 100.0 * fArea / fWhole : 0.0, 1) +
           " %)";
}

void AddProfiles(const TReportFacts& facts, std::vector<TReportLine>& lines)
{
    // No heading and no blank line without profiles.
    if (facts.profiles.empty()) return;
    lines.push_back(Bold(MessageText(msg::kReportProfiles)));
    for (const auto& [sName, s] : facts.profiles) {
        // A profile with a gap gets the gap note in parentheses after its name.
        lines.push_back(Plain(sName + (s.bHasGap ? " (" + MessageText(msg::kReportProfileGap) + ")" : std::string())));
        // The figures are indented three spaces under their profile's name.
        lines.push_back(Plain("   " + Labelled(msg::kReportLength2D, FormatValueWithUnit(s.fLength2D, UK_METRE))));
        lines.push_back(Plain("   " + Labelled(msg::kReportLength3D, FormatValueWithUnit(s.fLength3D, UK_METRE))));
        lines.push_back(Plain("   " + Labelled(msg::kReportElevationMin, FormatValueWithUnit(s.fZMin, UK_METRE))));
        lines.push_back(Plain("   " + Labelled(msg::kReportElevationMax, FormatValueWithUnit(s.fZMax, UK_METRE))));
        lines.push_back(Plain("   " + Labelled(msg::kReportAscent, FormatValueWithUnit(s.fAscent, UK_METRE))));
        lines.push_back(Plain("   " + Labelled(msg::kReportDescent, FormatValueWithUnit(s.fDescent, UK_METRE))));
        lines.push_back(Plain("   " + Labelled(msg::kReportSteepestGrade, Grade(s.fSteepestGrade))));
    }
    lines.push_back(Plain(""));
}

std::string ReferenceText(const TReferencePlane& plane)
{
    // Only Horizontal shows a height (fC). The other kinds fall through to the shared text, which
    // shows fA and fB as grades.
    switch (plane.eKind) {
    case TReferencePlane::TKind::Horizontal:
        return MessageText(msg::kReportPlaneHorizontal) + " " + FormatValueWithUnit(plane.fC, UK_METRE);
    case TReferencePlane::TKind::ThroughPoints:
    case TReferencePlane::TKind::BestFit: break;
    }
    // Every kind but BestFit that reaches here gets the three-points label.
    return MessageText(plane.eKind == TReferencePlane::TKind::BestFit ? msg::kReportPlaneBestFit : msg::kReportPlaneThreePoints) +
           " (" + MessageText(msg::kReportGradeEast) + " " + Grade(plane.fA) + ", " + MessageText(msg::kReportGradeNorth) + " " +
           Grade(plane.fB) + ")";
}

void AddAnalysis(const TSurveyAnalysis& a, std::vector<TReportLine>& lines)
{
    // Each part shows only when its flag says it was computed, so one part can appear without the
    // other.
    if (a.bHasCutFill) {
        const TCutFillResult& r = a.cutFill;
        lines.push_back(Bold(MessageText(msg::kReportEarthworks)));
        lines.push_back(Plain(Labelled(msg::kReportReference, ReferenceText(a.plane))));
        lines.push_back(Plain(Labelled(msg::kReportCut, CubicMetres(r.fCut))));
        lines.push_back(Plain(Labelled(msg::kReportFill, CubicMetres(r.fFill))));
        lines.push_back(Plain(Labelled(msg::kReportNet, CubicMetres(r.Net()))));
        lines.push_back(Plain(Labelled(msg::kReportCutArea, AreaShare(r.fCutArea, r.fArea))));
        lines.push_back(Plain(Labelled(msg::kReportFillArea, AreaShare(r.fFillArea, r.fArea))));
        // A sloped plane balances when shifted up or down: its height at its origin is shown.
        lines.push_back(Plain(Labelled(msg::kReportBalanceHeight, FormatValueWithUnit(r.fBalanceC, UK_METRE))));
        lines.push_back(Plain(""));
    }
    if (a.bHasSlope) {
        const TSlopeSummary& s = a.slope;
        lines.push_back(Bold(MessageText(msg::kReportSlopes)));
        lines.push_back(Plain(Labelled(msg::kReportMeanSlope, FormatFixed(s.fMeanPercent, 1) + " %")));
        lines.push_back(Plain(Labelled(msg::kReportSteepestTriangle, FormatFixed(s.fMaxPercent, 1) + " %")));
        lines.push_back(Plain(MessageText(msg::kReportAreaPerClass)));
        // Bounded by both the class count and classArea's size, so a summary with fewer areas than
        // classes is not read past its end.
        for (int i = 0; i < a.classes.Count() && static_cast<std::size_t>(i) < s.classArea.size(); ++i) {
            lines.push_back(Plain("   " + a.classes.Label(i) + " (" + a.classes.LabelDegrees(i) +
                                  ") : " + AreaShare(s.classArea[static_cast<std::size_t>(i)], s.fArea)));
        }
        lines.push_back(Plain(MessageText(msg::kReportAreaPerAspect)));
        for (int i = 0; i < kAspectSectorCount; ++i) {
            const auto sector = static_cast<TAspectSector>(i);
            // The flat sector's name comes from the message table; the others come from
            // AspectSectorName.
            const std::string sName = sector == TAspectSector::Flat ? MessageText(msg::kReportFlat) : AspectSectorName(sector);
            lines.push_back(Plain("   " + sName + " : " + AreaShare(s.sectorArea[static_cast<std::size_t>(i)], s.fArea)));
        }
        lines.push_back(Plain(""));
    }
}

} // namespace

std::vector<TReportLine> BuildSurveyReport(const TReportFacts& facts, bool bCheckBounds)
{
    std::vector<TReportLine> lines;
    // With no pZone the zone stays empty, which leads to the not-defined line below.
    TMissionPerimeter zone;
    if (facts.pZone) zone.Assign(*facts.pZone);
    // From square metres to hectares: 25000 m² gives 2.5 ha.
    const double fAreaHa = facts.fZoneAreaM2 / 10000.0;
    const double fPerimeter = zone.CalcPerimeter();

    lines.push_back(Bold(MessageText(msg::kReportBoundingBox)));
    if (zone.GetCount() == 0) {
        lines.push_back(Italic(MessageText(msg::kReportNotDefined)));
    } else {
        zone.CalcBounds();
        const double w = std::fabs(zone.GetBoundsMin().fX - zone.GetBoundsMax().fX);
        const double h = std::fabs(zone.GetBoundsMin().fY - zone.GetBoundsMax().fY);
        // With bCheckBounds, a 700 m wide zone gets a bold red width line. Without it, the extent
        // is never marked.
        const bool bWide = bCheckBounds && w > kReportExtentWarning;
        const bool bTall = bCheckBounds && h > kReportExtentWarning;
        // Brace order is sText, bBold, bItalic, bRed: the warning sets bold and red together.
        lines.push_back({MessageText(msg::kReportWidth) + " : " + FormatValueWithUnit(w, UK_METRE), bWide, false, bWide});
        lines.push_back({MessageText(msg::kReportHeight) + " : " + FormatValueWithUnit(h, UK_METRE), bTall, false, bTall});
        // The plane every coordinate of the survey and its exports is in.
        if (facts.pTransform) lines.push_back(Plain(facts.pTransform->CrsLabel()));
    }
    lines.push_back(Plain(""));

    lines.push_back(Bold(MessageText(msg::kReportGeographicInfo)));
    // The heading always appears; the centre and heights only with points and a reported height
    // range.
    if (facts.dPointCount > 0 && facts.bHasElevationLimits) {
        TPoint2D centre;
        // Without a transform the centre stays default-constructed and is still normalised and
        // shown.
        if (facts.pTransform) centre = facts.pTransform->FromPointToLatLng(zone.CalcCenter());
        // A zone across the 180th meridian may have its centre beyond it: shown as usual, ±180°.
        centre.fX = TCoordinateTransformation::NormalizeLongitude(centre.fX);
        lines.push_back(Bold(MessageText(msg::kReportCentre)));
        lines.push_back(Plain("   " + MessageText(msg::kReportLatitude) + " : " + FormatValueWithUnit(centre.fY, UK_NONE)));
        lines.push_back(Plain("   " + MessageText(msg::kReportLongitude) + " : " + FormatValueWithUnit(centre.fX, UK_NONE)));
        lines.push_back(Plain(MessageText(msg::kReportElevationMin) + " : " + FormatValueWithUnit(facts.fZMin, UK_METRE)));
        lines.push_back(Plain(MessageText(msg::kReportElevationMax) + " : " + FormatValueWithUnit(facts.fZMax, UK_METRE)));
        // The absolute value keeps the difference non-negative even if the limits arrive swapped.
        lines.push_back(Plain(MessageText(msg::kReportElevationDelta) + " : " +
                              FormatValueWithUnit(std::fabs(facts.fZMax - facts.fZMin), UK_METRE)));
        // An empty datum means the source did not say, and all three quality lines are left out.
        if (!facts.sVerticalDatum.empty()) {
            lines.push_back(Plain(MessageText(2424) + " : " + facts.sVerticalDatum));
            lines.push_back(Plain(MessageText(2425) + " : " + std::to_string(facts.dVoidCount) + " (" +
                                  FormatPercent(facts.fVoidShare) + ")"));
            // Not gated by bCheckBounds: coverage of 0.97 marks the line bold and red in every
            // case.
            const bool bPartial = facts.fCoveredShare < 1.0;
            std::string sCoverage = MessageText(2426) + " : " + FormatPercent(facts.fCoveredShare);
            // Open sea counts as covered (at 0 m), so its share goes with the coverage.
            if (facts.fSeaShare > 0.0) {
                // FormatMessageText places the formatted sea share into the open-sea message.
                sCoverage += " (" + FormatMessageText(MessageText(msg::kReportOpenSea), FormatPercent(facts.fSeaShare)) + ")";
            }
            lines.push_back({sCoverage, bPartial, false, bPartial});
        }
    }
    lines.push_back(Plain(""));

    lines.push_back(Bold(MessageText(msg::kReportSurveyInfo)));
    lines.push_back(Plain(MessageText(msg::kReportPointsAcquired) + ": " + std::to_string(facts.dPointCount)));
    lines.push_back(Plain(MessageText(msg::kReportContoursProcessed) + ": " + std::to_string(facts.dContourCount)));
    lines.push_back(Plain(MessageText(msg::kReportPlanarArea) + ": " + FormatValueWithUnit(fAreaHa, UK_HECTARE)));
    lines.push_back(Plain(MessageText(msg::kReportPerimeter) + ": " + FormatValueWithUnit(fPerimeter, UK_METRE)));
    lines.push_back(Plain(""));

    lines.push_back(Bold(MessageText(msg::kReportImage)));
    // Sizes are in pixels. The credit line shows only when the image's source gave one.
    if (facts.bHasImage) {
        lines.push_back(
            Plain(MessageText(msg::kReportWidth) + " : " + std::to_string(facts.dImageWidth) + " " + MessageText(2423)));
        lines.push_back(
            Plain(MessageText(msg::kReportHeight) + " : " + std::to_string(facts.dImageHeight) + " " + MessageText(2423)));
        if (!facts.sImageAttribution.empty()) {
            lines.push_back(Plain(MessageText(msg::kReportImageCredit) + " : " + facts.sImageAttribution));
        }
    } else {
        lines.push_back(Italic(MessageText(msg::kReportNotYetAcquired)));
    }
    lines.push_back(Plain(""));

    // A null pAnalysis skips both the earthworks and the slope sections.
    AddProfiles(facts, lines);
    if (facts.pAnalysis) AddAnalysis(*facts.pAnalysis, lines);

    // The report ends with a heading line and the three request counts, with no blank line after
    // them.
    lines.push_back(Plain(MessageText(2419)));
    lines.push_back(Plain(MessageText(2420) + ": " + std::to_string(facts.dGeocoderCount)));
    lines.push_back(Plain(MessageText(2421) + ": " + std::to_string(facts.dElevationCount)));
    lines.push_back(Plain(MessageText(2422) + ": " + std::to_string(facts.dStaticMapCount)));
    return lines;
}

} // namespace varnolt
