#pragma once

#include "geometry/TPoint.h"

#include <QString>

namespace varnolt {

class TCoordinateTransformation;

/// The cursor's position as the status bar and the survey view show it: latitude and
/// longitude in degrees (7 decimals, longitude within -180..180) and the survey's UTM easting
/// and northing to the millimetre in the user's length unit, labelled E and N, with the zone:
/// "Lat 44.2700000°  Lon -71.3000000°   UTM 19N  E 315249.512 m  N 4903567.245 m".
QString CursorReadout(const TCoordinateTransformation& utm, const TPoint2D& ptUtm);
/// Latitude and longitude part alone ("Lat …°  Lon …°"), lonLat: fX longitude, fY latitude.
QString GeographicReadout(const TPoint2D& lonLat);
/// Easting or northing with its label and unit ("E 315249.512 m").
QString PlaneReadout(const char* label, double fMetres);

/// A scale bar: a round length in the user's unit (1, 2 or 5 times a power of ten) that spans
/// at most the given width in window pixels, as wide as that allows.
struct TScaleBar {
    double fDisplayLength = 0.0; ///< in the user's length unit
    double fPixels = 0.0;        ///< its width in window pixels
    QString sLabel;              ///< "200 m", "0.5 ft"
};
/// fMetresPerPixel: map metres across one window pixel. An empty bar (0 pixels) when the scale
/// is unknown (not a positive finite number).
TScaleBar ChooseScaleBar(double fMetresPerPixel, double fMaxPixels);

} // namespace varnolt
