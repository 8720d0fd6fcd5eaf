#pragma once

#include "geometry/TPoint.h"

#include <cstdint>

namespace varnolt {

/// What the overlays of the survey view (zone, mesh, contour lines) need of the view they are
/// drawn into: the image's georeference, which places map points in image pixels, and the
/// mapping from image pixels to window pixels at the current zoom and pan.
class IOverlayView {
public:
    virtual ~IOverlayView() = default;

    /// True when the view shows an image, so that map points can be placed in it.
    virtual bool HasImage() const = 0;
    /// Image pixel position (column, row from the top) of a map point; false when the image's
    /// georeference cannot convert it.
    virtual bool RealToImagePixel(const TPoint2D& ptReal, TFloatPoint2D& ptPixel) const = 0;
    /// Window pixel of an image pixel position; positions far outside the window are pulled
    /// in to a bound that leaves room for line drawing. False (x, y unchanged) when the
    /// position is not a finite number: such a point is not drawn.
    virtual bool ImagePixelToWindow(float fX, float fY, std::int32_t& x, std::int32_t& y) const = 0;
};

} // namespace varnolt
