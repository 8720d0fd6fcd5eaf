#include "view/TImageViewObject.h"

#include <algorithm>
#include <cmath>

namespace varnolt {
namespace {

// The margin "fit" leaves around the survey's extent, as a share of its longer side.
constexpr double kExtentMargin = 0.05;

// Window and image positions are kept within this bound, far outside any window but far from
// the limits of 32-bit arithmetic in the code that draws lines between them.
constexpr double kMaxPixelCoord = 1 << 30;

// Truncates towards zero; positions beyond the bound are held at it, and a position that is no
// number at all becomes 0.
std::int32_t Trunc(double v)
{
    if (std::isnan(v)) return 0;
    return static_cast<std::int32_t>(std::clamp(v, -kMaxPixelCoord, kMaxPixelCoord));
}

} // namespace

void TImageViewObject::SetImageParams(const PPMImageObject* pImageSlot)
{
    const TPMImageObject* pImage = pImageSlot ? pImageSlot->get() : nullptr;
    dImgWidth = pImage ? pImage->GetWidth() : 0;
    dImgHeight = pImage ? pImage->GetHeight() : 0;
    FImageObjectPtr = pImageSlot;
    // Without a picture the survey's extent gets a grid of its own, its longer side
    // kGridPixels wide, north up, with the margin "fit" leaves around it.
    bGrid = !HasImage() && bHasExtent;
    if (bGrid) {
        const double fSide = std::max({FExtentMax.fX - FExtentMin.fX, FExtentMax.fY - FExtentMin.fY, 1.0});
        const double fMargin = kExtentMargin * fSide;
        fGridPixelSize = (fSide + 2 * fMargin) / kGridPixels;
        FGridOrigin = {FExtentMin.fX - fMargin, FExtentMax.fY + fMargin};
        dImgWidth = Trunc(std::ceil((FExtentMax.fX - FExtentMin.fX + 2 * fMargin) / fGridPixelSize));
        dImgHeight = Trunc(std::ceil((FExtentMax.fY - FExtentMin.fY + 2 * fMargin) / fGridPixelSize));
    }
    Fit();
}

void TImageViewObject::SetSurveyExtent(const TPoint2D& ptMin, const TPoint2D& ptMax)
{
    bHasExtent = std::isfinite(ptMin.fX) && std::isfinite(ptMin.fY) && std::isfinite(ptMax.fX) && std::isfinite(ptMax.fY) &&
                 ptMin.fX <= ptMax.fX && ptMin.fY <= ptMax.fY;
    FExtentMin = ptMin;
    FExtentMax = ptMax;
}

void TImageViewObject::SetWindowSize(std::int32_t dWidth, std::int32_t dHeight)
{
    dWinWidth = dWidth;
    dWinHeight = dHeight;
    UpdateRects();
}

void TImageViewObject::Fit()
{
    FOffset = {};
    if (dWinWidth > 0 && dWinHeight > 0 && bHasExtent && HasGeoreference()) {
        // The extent with its margin, in image pixels (rows from the top).
        const double fMargin = kExtentMargin * std::max(FExtentMax.fX - FExtentMin.fX, FExtentMax.fY - FExtentMin.fY);
        TFloatPoint2D a, b;
        if (RealToImagePixel({FExtentMin.fX - fMargin, FExtentMax.fY + fMargin}, a) &&
            RealToImagePixel({FExtentMax.fX + fMargin, FExtentMin.fY - fMargin}, b) && a.fX < b.fX && a.fY < b.fY) {
            FitPixelRect(a.fX, a.fY, b.fX, b.fY);
            return;
        }
    }
    if (dWinWidth > 0 && dWinHeight > 0 && dImgWidth > 0 && dImgHeight > 0) {
        fZoomFactor = static_cast<double>(dImgWidth) / dWinWidth;
        if (Trunc(dImgHeight / fZoomFactor) > dWinHeight) fZoomFactor = static_cast<double>(dImgHeight) / dWinHeight;
    }
    UpdateRects();
}

void TImageViewObject::FitPixelRect(double c0, double r0, double c1, double r1)
{
    fZoomFactor = std::max((c1 - c0) / dWinWidth, (r1 - r0) / dWinHeight);
    const double fCentreCol = (c0 + c1) / 2;
    const double fCentreRowFromBottom = dImgHeight - (r0 + r1) / 2;
    FWinRect = {0, 0, dWinWidth, dWinHeight};
    FImgRect.Left = Trunc(fCentreCol - dWinWidth * fZoomFactor / 2);
    FImgRect.Top = Trunc(fCentreRowFromBottom - dWinHeight * fZoomFactor / 2);
    FImgRect.Right = FImgRect.Left + Trunc(dWinWidth * fZoomFactor);
    FImgRect.Bottom = FImgRect.Top + Trunc(dWinHeight * fZoomFactor);
    FOffset = {};
}

void TImageViewObject::ZoomIn(std::int32_t x, std::int32_t y) { ZoomBy(kWheelStep, x, y); }

void TImageViewObject::ZoomOut(std::int32_t x, std::int32_t y) { ZoomBy(1.0 / kWheelStep, x, y); }

void TImageViewObject::ZoomBy(double fFactor, std::int32_t x, std::int32_t y)
{
    const TPoint a = GetImgPixelCoord(x, y);
    fZoomFactor *= fFactor;
    UpdateRects(); // this recentres the image ...
    const TPoint b = GetImgPixelCoord(x, y);
    FOffset = {a.X - b.X, b.Y - a.Y}; // ... and this brings pixel a back under the mouse
    ConfirmOffset();
}

void TImageViewObject::SetOffset(std::int32_t dx, std::int32_t dy)
{
    FOffset = {Trunc(dx * fZoomFactor), -Trunc(dy * fZoomFactor)};
}

void TImageViewObject::ConfirmOffset()
{
    FImgRect.Left += FOffset.X;
    FImgRect.Right += FOffset.X;
    FImgRect.Top += FOffset.Y;
    FImgRect.Bottom += FOffset.Y;
    FOffset = {};
}

void TImageViewObject::UpdateRects()
{
    FWinRect = {0, 0, dWinWidth, dWinHeight};
    FImgRect = {0, 0, Trunc(dWinWidth * fZoomFactor), Trunc(dWinHeight * fZoomFactor)};
    FOffset = {};
    // An image smaller than the window is centred in it.
    if (dImgWidth < FImgRect.Right) FOffset.X = -Trunc((FImgRect.Right - dImgWidth) / 2.0);
    if (dImgHeight < FImgRect.Bottom) FOffset.Y = -Trunc((FImgRect.Bottom - dImgHeight) / 2.0);
    ConfirmOffset();
}

TPoint TImageViewObject::GetImgPixelCoord(std::int32_t X, std::int32_t Y) const
{
    return {FImgRect.Left + FOffset.X + Trunc(X * fZoomFactor),
            dImgHeight - (FImgRect.Top + FOffset.Y + Trunc((dWinHeight - Y) * fZoomFactor))};
}

TPoint TImageViewObject::GetClientPixelCoord(std::int32_t X, std::int32_t Y) const
{
    return GetClientPixelCoordEx(static_cast<float>(X), static_cast<float>(Y));
}

TPoint TImageViewObject::GetClientPixelCoordEx(float X, float Y) const
{
    // In double: every pixel count and float position is exact there, so only the division by
    // the zoom factor rounds.
    const double fRowFromBottom = dImgHeight - double{Y};
    return {Trunc((double{X} - FImgRect.Left - FOffset.X) / fZoomFactor),
            dWinHeight - Trunc((fRowFromBottom - FImgRect.Top - FOffset.Y) / fZoomFactor)};
}

void TImageViewObject::Draw(IPainter& DC) const
{
    if (FImageObjectPtr != nullptr && *FImageObjectPtr) (*FImageObjectPtr)->Draw(DC, FWinRect, FImgRect, FOffset);
}

bool TImageViewObject::HasImage() const
{
    return FImageObjectPtr != nullptr && *FImageObjectPtr && (*FImageObjectPtr)->GetFIBitmapPtr() != nullptr;
}

bool TImageViewObject::HasGeoreference() const { return HasImage() || bGrid; }

bool TImageViewObject::RealToImagePixel(const TPoint2D& ptReal, TFloatPoint2D& ptPixel) const
{
    if (HasImage()) return (*FImageObjectPtr)->GetPixelCoordsFromRealEx(ptReal, ptPixel);
    if (!bGrid) return false;
    ptPixel = {static_cast<float>((ptReal.fX - FGridOrigin.fX) / fGridPixelSize),
               static_cast<float>((FGridOrigin.fY - ptReal.fY) / fGridPixelSize)};
    return true;
}

bool TImageViewObject::ImagePixelToReal(const TPoint& ptPixel, TPoint2D& ptReal) const
{
    if (HasImage()) return (*FImageObjectPtr)->GetRealCoordsFromPixel(ptPixel, ptReal);
    if (!bGrid) return false;
    ptReal = {FGridOrigin.fX + ptPixel.X * fGridPixelSize, FGridOrigin.fY - ptPixel.Y * fGridPixelSize};
    return true;
}

double TImageViewObject::MetresPerWindowPixel() const
{
    // Two image pixels a hundred columns apart on one row give the map scale of the image.
    TPoint2D a, b;
    if (!ImagePixelToReal({0, 0}, a) || !ImagePixelToReal({100, 0}, b)) return 0.0;
    return std::hypot(b.fX - a.fX, b.fY - a.fY) / 100.0 * fZoomFactor;
}

bool TImageViewObject::ImagePixelToWindow(float fX, float fY, std::int32_t& x, std::int32_t& y) const
{
    if (!std::isfinite(fX) || !std::isfinite(fY)) return false;
    const TPoint pt = GetClientPixelCoordEx(fX, fY);
    x = pt.X;
    y = pt.Y;
    return true;
}

} // namespace varnolt
