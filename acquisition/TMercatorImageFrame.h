#pragma once

#include "geometry/TCoordinateTransformation.h"
#include "geometry/TGeoPoint.h"
#include "geometry/TPoint.h"

#include <cstdint>

namespace varnolt {

class TPMImageObject;

/// The six affine parameters of a world file, in world-file line order. For a pixel position
/// (col, row):  x = fPSX * col + fR2 * row + fOX,  y = fR1 * col + fPSY * row + fOY.
struct TWorldParams {
    double fPSX = 0.0;
    double fR1 = 0.0;
    double fR2 = 0.0;
    double fPSY = 0.0;
    double fOX = 0.0;
    double fOY = 0.0;

    TPoint2D PixelToMap(double col, double row) const { return {fPSX * col + fR2 * row + fOX, fR1 * col + fPSY * row + fOY}; }
    /// Stores the parameters as the image's world file; nothing without an image object.
    void AssignTo(TPMImageObject* imagePtr) const;
};

/// Where the pixels of a Web-Mercator picture (a static-map image or a mosaic of them) lie.
///
/// Pixel positions are continuous: (0, 0) is the picture's north-west corner and
/// (width, height) its south-east corner, so pixel (i, j) covers [i, i+1) x [j, j+1). Along a
/// row the longitude changes linearly; down a column the Mercator ordinate does.
///
/// In UTM the picture is neither north-up nor exactly affine: away from the zone's central
/// meridian the grid north turns against the meridians by the convergence angle (about
/// (lon - lon0) * sin(lat)), and the Mercator scale changes with the latitude. FitWorldParams
/// gives the affine map that best matches the picture in UTM.
class TMercatorImageFrame {
public:
    /// ptNW and ptSE: the picture's north-west and south-east corners; dWidth x dHeight: its
    /// size in pixels.
    TMercatorImageFrame(const TGeoPoint& ptNW, const TGeoPoint& ptSE, std::int32_t dWidth, std::int32_t dHeight);

    std::int32_t GetWidth() const { return FWidth; }
    std::int32_t GetHeight() const { return FHeight; }

    /// Geographic position of a pixel position.
    TGeoPoint PixelToGeo(double col, double row) const;
    /// Pixel position (column in fX, row in fY) of a geographic position.
    TPoint2D GeoToPixel(const TGeoPoint& ptGeo) const;
    /// UTM point of a pixel position, through ct.
    TPoint2D PixelToUTM(double col, double row, TCoordinateTransformation& ct) const;

    /// The affine world file that fits the picture in UTM: a least-squares fit over a regular
    /// grid of dGrid x dGrid pixel positions spanning the picture corner to corner (dGrid at
    /// least 2; the corners are always among them). Rotation terms included. All zeros for a
    /// picture without pixels.
    TWorldParams FitWorldParams(TCoordinateTransformation& ct, int dGrid = 5) const;

    /// The largest distance in metres, over a dGrid x dGrid grid of pixel positions spanning
    /// the picture, between where params put a pixel position and its true UTM position.
    double MaxMisplacement(const TWorldParams& params, TCoordinateTransformation& ct, int dGrid = 21) const;

private:
    TPoint2D FWorldNW;
    TPoint2D FWorldSE;
    std::int32_t FWidth;
    std::int32_t FHeight;
};

} // namespace varnolt
