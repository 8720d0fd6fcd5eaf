/*
 * Projects a list of geographic vertices into a plane survey zone and prints that zone for a
 * reader. SummariseZone fills every field of the summary once. PrintZoneSummary only reads it,
 * pairing each projected vertex with the input vertex of the same index.
 */
#include "tools/survey-cli/ZoneSummary.h"

#include "core/NumberFormat.h"
#include "core/UnitSystem.h"

#include <ostream>

namespace varnolt {

TZoneSummary SummariseZone(const std::vector<TPoint2D>& geographic)
{
    TZoneSummary s;
    s.geographic = geographic;
    // The transform is reset before any vertex is projected through it. The same transform is then
    // kept in the summary, so the centre's inverse projection and later users work in one
    // projection.
    s.transform.ResetCalcUTMParams();
    for (const TPoint2D& ll : geographic) s.zone.AddPoint(s.transform.FromLatLngToPoint(ll));
    // Bounds are computed once, after the last vertex is added; PrintZoneSummary reads them
    // through GetBoundsMin and GetBoundsMax.
    s.zone.CalcBounds();
    s.centre = s.zone.CalcCenter();
    s.centreGeographic = s.transform.FromPointToLatLng(s.centre);
    s.fPerimeter = s.zone.CalcPerimeter();
    return s;
}

void PrintZoneSummary(std::ostream& out, const TZoneSummary& s)
{
    const auto deg = [](double v) { return FormatFixed(v, 7); };
    const auto m = [](double v) { return FormatValue3(v, UK_NONE); };
    const TCoordinateTransformation& t = s.transform;
    out << "UTM zone " << t.dFusoUTM << (t.bSouthHemisphere ? " south" : " north") << " (central meridian "
        << FormatFixed(TCoordinateTransformation::CentralMeridian(t.dFusoUTM), 0) << " deg)\n";
    out << "Vertices: " << s.zone.GetCount() << "\n";
    for (int i = 0; i < s.zone.GetCount(); ++i) {
        // Indexing the input list by the zone's count assumes both hold the same vertices in the
        // same order, as SummariseZone builds them.
        const TPoint2D& ll = s.geographic[static_cast<std::size_t>(i)];
        const TPoint2D en = s.zone.GetPointAt(i);
        out << "  " << (i + 1) << "  lat " << deg(ll.fY) << "  lon " << deg(ll.fX) << "  ->  E " << m(en.fX) << "  N " << m(en.fY)
            << "\n";
    }
    const TPoint2D lo = s.zone.GetBoundsMin();
    const TPoint2D hi = s.zone.GetBoundsMax();
    out << "Bounds: E " << m(lo.fX) << " .. " << m(hi.fX) << ", N " << m(lo.fY) << " .. " << m(hi.fY) << "\n";
    out << "Size: " << FormatValueWithUnit(hi.fX - lo.fX, UK_METRE) << " x " << FormatValueWithUnit(hi.fY - lo.fY, UK_METRE)
        << "\n";
    out << "Centre: E " << m(s.centre.fX) << "  N " << m(s.centre.fY) << "  (lat " << deg(s.centreGeographic.fY) << ", lon "
        << deg(s.centreGeographic.fX) << ")\n";
    out << "Perimeter: " << FormatValueWithUnit(s.fPerimeter, UK_METRE) << "\n";
}

} // namespace varnolt
