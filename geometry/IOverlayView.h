#pragma once

#include "geometry/TPoint.h"

#include <cstdint>

namespace varnolt {

/// What the overlays of the survey view (zone, mesh, contour lines) need of the view they are
/// drawn into: a georeference, which places map points in image pixels (the image's, or a grid
/// of the view's own when the survey has no image), and the mapping from image pixels to
/// window pixels at the current zoom and pan.
class IOverlayView {
public:
    virtual ~IOverlayView() = default;

    /// True when the view can place map points (it has an image or a grid over the survey).
    virtual bool HasGeoreference() const = 0;
    /// Image pixel position (column, row from the top) of a map point; false when the image's
    /// georeference cannot convert it.
    virtual bool RealToImagePixel(const TPoint2D& ptReal, TFloatPoint2D& ptPixel) const = 0;
    /// Window pixel of an image pixel position; positions far outside the window are pulled
    /// in to a bound that leaves room for line drawing. False (x, y unchanged) when the
    /// position is not a finite number: such a point is not drawn.
    virtual bool ImagePixelToWindow(float fX, float fY, std::int32_t& x, std::int32_t& y) const = 0;
};

} // namespace varnolt
