#pragma once

#include "core/ports/IPainter.h"
#include "geometry/IOverlayView.h"
#include "imagery/TPMImageObject.h"
#include "imagery/TRect.h"

#include <cstdint>

namespace varnolt {

/// Zoom and pan state of the survey view, and the conversions between window pixels and image
/// pixels.
///
/// The zoom factor counts image pixels per window pixel (larger shows more of the image). The
/// source rectangle FImgRect counts its rows from the bottom of the image; the conversions
/// answer image rows counted from the top and window rows counted from the top. Fractions of a
/// pixel are truncated towards zero everywhere, as the view has always drawn.
///
/// The view knows the image only through the slot that holds it and never owns it. It places
/// the survey's overlays through the image's georeference (IOverlayView).
class TImageViewObject final : public IOverlayView {
public:
    /// Takes the image size from the object in the slot (0 × 0 without slot or picture),
    /// remembers the slot and fits the image into the window.
    void SetImageParams(const PPMImageObject* pImageSlot);
    /// Stores the window size in pixels and updates the rectangles.
    void SetWindowSize(std::int32_t dWidth, std::int32_t dHeight);
    /// Zooms so that the whole image is visible. Without an image or without a window size
    /// the zoom is left as it is (there is nothing to fit).
    void Fit();
    /// Zoom factor × 1.04, respectively ÷ 1.04, keeping the image pixel under window point
    /// (x, y) in place.
    void ZoomIn(std::int32_t x, std::int32_t y);
    void ZoomOut(std::int32_t x, std::int32_t y);
    /// A pan in progress by (dx, dy) window pixels; shown on drawing, kept by ConfirmOffset.
    void SetOffset(std::int32_t dx, std::int32_t dy);
    /// Folds the pending pan into the source rectangle.
    void ConfirmOffset();

    /// Image pixel (column, row from the top) under window point (X, Y).
    TPoint GetImgPixelCoord(std::int32_t X, std::int32_t Y) const;
    TPoint GetImgPixelCoordScreen(std::int32_t X, std::int32_t Y) const { return GetImgPixelCoord(X, Y); }
    /// Window point of image pixel (X, Y) (row from the top).
    TPoint GetClientPixelCoord(std::int32_t X, std::int32_t Y) const;
    TPoint GetClientPixelCoordEx(float X, float Y) const;

    /// Draws the image: the source rectangle shifted by the pending pan, stretched into the
    /// window rectangle. Nothing without an image.
    void Draw(IPainter& DC) const;

    /// The slot holds an image object with a bitmap.
    bool HasImage() const override;
    /// The image's GetPixelCoordsFromRealEx; false without an image.
    bool RealToImagePixel(const TPoint2D& ptReal, TFloatPoint2D& ptPixel) const override;
    /// GetClientPixelCoordEx.
    bool ImagePixelToWindow(float fX, float fY, std::int32_t& x, std::int32_t& y) const override;

    double GetZoomFactor() const { return fZoomFactor; }
    const TRect& GetWinRect() const { return FWinRect; }
    const TRect& GetImgRect() const { return FImgRect; }
    const TPoint& GetOffset() const { return FOffset; }
    const PPMImageObject* GetImageSlot() const { return FImageObjectPtr; }

private:
    void ZoomBy(double fFactor, std::int32_t x, std::int32_t y);
    void UpdateRects();

    TPoint FOffset;
    std::int32_t dWinWidth = 0;
    std::int32_t dWinHeight = 0;
    std::int32_t dImgWidth = 0;
    std::int32_t dImgHeight = 0;
    double fZoomFactor = 1.0;
    double fImgAspectRatio = 0.0;  // kept for the record; never used
    TRect FWinRect;
    TRect FImgRect;
    const PPMImageObject* FImageObjectPtr = nullptr;
};

} // namespace varnolt
