#include "document/TSurveyReport.h"

#include "core/MessageIds.h"
#include "core/MessageTable.h"
#include "core/NumberFormat.h"
#include "core/UnitSystem.h"

#include <cmath>

namespace varnolt {
namespace {

TReportLine Plain(std::string s) { return {std::move(s)}; }
TReportLine Bold(std::string s) { return {std::move(s), true}; }
TReportLine Italic(std::string s) { return {std::move(s), false, true}; }

} // namespace

std::vector<TReportLine> BuildSurveyReport(const TReportFacts& facts, bool bCheckBounds)
{
    std::vector<TReportLine> lines;
    TMissionPerimeter zone;
    if (facts.pZone) zone.Assign(*facts.pZone);
    const double fAreaHa = facts.fZoneAreaM2 / 10000.0;
    const double fPerimeter = zone.CalcPerimeter();

    lines.push_back(Bold(MessageText(msg::kReportBoundingBox)));
    if (zone.GetCount() == 0) {
        lines.push_back(Italic(MessageText(msg::kReportNotDefined)));
    } else {
        zone.CalcBounds();
        const double w = std::fabs(zone.GetBoundsMin().fX - zone.GetBoundsMax().fX);
        const double h = std::fabs(zone.GetBoundsMin().fY - zone.GetBoundsMax().fY);
        const bool bWide = bCheckBounds && w > kReportExtentWarning;
        const bool bTall = bCheckBounds && h > kReportExtentWarning;
        lines.push_back({MessageText(msg::kReportWidth) + " : " + FormatValueWithUnit(w, UK_METRE), bWide, false, bWide});
        lines.push_back({MessageText(msg::kReportHeight) + " : " + FormatValueWithUnit(h, UK_METRE), bTall, false, bTall});
        // The plane every coordinate of the survey and its exports is in.
        if (facts.pTransform) lines.push_back(Plain(facts.pTransform->CrsLabel()));
    }
    lines.push_back(Plain(""));

    lines.push_back(Bold(MessageText(msg::kReportGeographicInfo)));
    if (facts.dPointCount > 0 && facts.bHasElevationLimits) {
        TPoint2D centre;
        if (facts.pTransform) centre = facts.pTransform->FromPointToLatLng(zone.CalcCenter());
        // A zone across the 180th meridian may have its centre beyond it: shown as usual, ±180°.
        centre.fX = TCoordinateTransformation::NormalizeLongitude(centre.fX);
        lines.push_back(Bold(MessageText(msg::kReportCentre)));
        lines.push_back(Plain("   " + MessageText(msg::kReportLatitude) + " : " + FormatValueWithUnit(centre.fY, UK_NONE)));
        lines.push_back(Plain("   " + MessageText(msg::kReportLongitude) + " : " + FormatValueWithUnit(centre.fX, UK_NONE)));
        lines.push_back(Plain(MessageText(msg::kReportElevationMin) + " : " + FormatValueWithUnit(facts.fZMin, UK_METRE)));
        lines.push_back(Plain(MessageText(msg::kReportElevationMax) + " : " + FormatValueWithUnit(facts.fZMax, UK_METRE)));
        lines.push_back(Plain(MessageText(msg::kReportElevationDelta) + " : " +
                              FormatValueWithUnit(std::fabs(facts.fZMax - facts.fZMin), UK_METRE)));
        if (!facts.sVerticalDatum.empty()) {
            lines.push_back(Plain(MessageText(2424) + " : " + facts.sVerticalDatum));
            lines.push_back(Plain(MessageText(2425) + " : " + std::to_string(facts.dVoidCount) + " (" +
                                  FormatPercent(facts.fVoidShare) + ")"));
            const bool bPartial = facts.fCoveredShare < 1.0;
            lines.push_back({MessageText(2426) + " : " + FormatPercent(facts.fCoveredShare), bPartial, false, bPartial});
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

    lines.push_back(Plain(MessageText(2419)));
    lines.push_back(Plain(MessageText(2420) + ": " + std::to_string(facts.dGeocoderCount)));
    lines.push_back(Plain(MessageText(2421) + ": " + std::to_string(facts.dElevationCount)));
    lines.push_back(Plain(MessageText(2422) + ": " + std::to_string(facts.dStaticMapCount)));
    return lines;
}

} // namespace varnolt
