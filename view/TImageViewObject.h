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
/// the survey's overlays through the image's georeference (IOverlayView). A survey without an
/// image is shown on a north-up grid of the view's own over the survey's extent (see
/// SetSurveyExtent), so that its zone and model can be inspected all the same.
class TImageViewObject final : public IOverlayView {
public:
    /// Takes the image size from the object in the slot (without slot or picture: the size of
    /// the grid over the survey's extent, or 0 × 0), remembers the slot and fits.
    void SetImageParams(const PPMImageObject* pImageSlot);
    /// The map extent (metres) of the survey's zone and model, which "fit" frames, with a
    /// margin; an empty or inverted extent (min > max) clears it. Takes effect at the next
    /// SetImageParams.
    void SetSurveyExtent(const TPoint2D& ptMin, const TPoint2D& ptMax);
    /// Grid pixels along the longer side of the survey's extent when there is no image.
    static constexpr std::int32_t kGridPixels = 4000;
    /// Stores the window size in pixels and updates the rectangles.
    void SetWindowSize(std::int32_t dWidth, std::int32_t dHeight);
    /// Zooms so that the survey's extent is visible, centred (the whole image when no extent
    /// is set). Without a window size or anything to frame the zoom is left as it is.
    void Fit();
    /// Zoom factor × kWheelStep, respectively ÷ kWheelStep (one wheel notch), keeping the
    /// image pixel under window point (x, y) in place.
    static constexpr double kWheelStep = 1.25;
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
    bool HasImage() const;
    /// An image, or the grid over the survey's extent, places map points.
    bool HasGeoreference() const override;
    /// The image's GetPixelCoordsFromRealEx, or the grid's; false without either.
    bool RealToImagePixel(const TPoint2D& ptReal, TFloatPoint2D& ptPixel) const override;
    /// Map point of an image (or grid) pixel; false without a georeference.
    bool ImagePixelToReal(const TPoint& ptPixel, TPoint2D& ptReal) const;
    /// Map metres one window pixel spans across at the current zoom; 0 without a georeference.
    double MetresPerWindowPixel() const;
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
    /// Shows image columns c0..c1 and rows (from the top) r0..r1 whole and centred.
    void FitPixelRect(double c0, double r0, double c1, double r1);

    // The survey's extent, and the grid over it that stands in for an image.
    bool bHasExtent = false;
    TPoint2D FExtentMin;
    TPoint2D FExtentMax;
    bool bGrid = false;
    TPoint2D FGridOrigin; // map point of the grid's top-left corner
    double fGridPixelSize = 1.0;

    TPoint FOffset;
    std::int32_t dWinWidth = 0;
    std::int32_t dWinHeight = 0;
    std::int32_t dImgWidth = 0;
    std::int32_t dImgHeight = 0;
    double fZoomFactor = 1.0;
    double fImgAspectRatio = 0.0; // kept for the record; never used
    TRect FWinRect;
    TRect FImgRect;
    const PPMImageObject* FImageObjectPtr = nullptr;
};

} // namespace varnolt
