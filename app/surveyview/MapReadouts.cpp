/*
 * Formats cursor positions and scale bars for display. Lengths go through the user's length unit
 * and geographic values get seven decimals. CursorReadout joins the geographic and plane parts
 * with the UTM zone.
 */
#include "app/surveyview/MapReadouts.h"

#include "core/NumberFormat.h"
#include "core/UnitSystem.h"
#include "geometry/TCoordinateTransformation.h"

#include <cmath>

namespace varnolt {

QString GeographicReadout(const TPoint2D& lonLat)
{
    // A survey across the 180th meridian converts back to longitudes beyond it: shown as
    // the same meridian within -180..180.
    const double fLon = TCoordinateTransformation::NormalizeLongitude(lonLat.fX);
    return QStringLiteral("Lat %1°  Lon %2°")
        .arg(QString::fromStdString(FormatFixed(lonLat.fY, 7)), QString::fromStdString(FormatFixed(fLon, 7)));
}

QString PlaneReadout(const char* label, double fMetres)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(label), QString::fromStdString(FormatValue3(fMetres, UK_METRE)),
             QString::fromStdString(UnitLabel(UK_METRE)));
}

QString CursorReadout(const TCoordinateTransformation& utm, const TPoint2D& ptUtm)
{
    return GeographicReadout(utm.FromPointToLatLng(ptUtm)) +
           QStringLiteral("   UTM %1%2  ").arg(utm.dFusoUTM).arg(utm.bSouthHemisphere ? 'S' : 'N') + PlaneReadout("E", ptUtm.fX) +
           QStringLiteral("  ") + PlaneReadout("N", ptUtm.fY);
}

TScaleBar ChooseScaleBar(double fMetresPerPixel, double fMaxPixels)
{
    TScaleBar bar;
    const double fUnitsPerPixel = ToDisplayUnits(fMetresPerPixel, UK_METRE);
    // A scale that is zero, negative, infinite or not a number, or a width of no pixels, leaves
    // the bar empty with 0 pixels.
    if (!std::isfinite(fUnitsPerPixel) || fUnitsPerPixel <= 0.0 || fMaxPixels <= 0.0) return bar;
    const double fMaxLength = fUnitsPerPixel * fMaxPixels;
    // Example: 0.37 display units per pixel and 200 pixels allow 74; the power is 10 and the first
    // fitting step is 5, so the bar is 50 units long across about 135.1 pixels.
    const double fPower = std::pow(10.0, std::floor(std::log10(fMaxLength)));
    for (const double fStep : {5.0, 2.0, 1.0}) {
        if (fStep * fPower <= fMaxLength) {
            bar.fDisplayLength = fStep * fPower;
            break;
        }
    }
    if (bar.fDisplayLength == 0.0) bar.fDisplayLength = fPower; // rounding at an exact power of ten
    bar.fPixels = bar.fDisplayLength / fUnitsPerPixel;
    // Up to twelve significant digits, so 0.5 prints as "0.5" and 200 as "200".
    bar.sLabel = QString::number(bar.fDisplayLength, 'g', 12) + QLatin1Char(' ') + QString::fromStdString(UnitLabel(UK_METRE));
    return bar;
}

} // namespace varnolt
