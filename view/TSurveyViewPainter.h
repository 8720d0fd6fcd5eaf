#pragma once

#include "core/ports/IPainter.h"
#include "terrain/TPolylineManager.h"

#include <cstdint>
#include <memory>

namespace varnolt {

class TAnalysisLayer;
class TCoordinateTransformation;
class TImageViewObject;
class TMeshBuilder;
class TMissionPerimeter;

/// Paints the survey view: the hatched background, the survey's image and its overlays (zone,
/// mesh edges, contour lines), in this order, each layer only when it is switched on and
/// present. Holds references only; the document owns everything it paints.
class TSurveyViewPainter {
public:
    /// The hatch colour of the background.
    static constexpr TPaintColor kBackgroundColor{200, 240, 200};

    const TImageViewObject* View = nullptr;
    const TCoordinateTransformation* CoordTrans = nullptr;
    const TMissionPerimeter* Zone = nullptr;
    TMeshBuilder* Mesh = nullptr;
    TPolylineManager* Contours = nullptr;
    /// An analysis colour layer drawn instead of the plain picture when it holds one.
    const TAnalysisLayer* Analysis = nullptr;

    bool bShowZone = true;
    bool bShowImage = true;
    bool bShowTIN = true;
    bool bShowCDL = true;

    /// Paints a client area of dWidth × dHeight pixels. The background rectangle reaches two
    /// pixels beyond every edge so that its outline is never visible.
    void Paint(IPainter& DC, std::int32_t dWidth, std::int32_t dHeight) const;

    /// Recomputes the pixel caches of the contour lines and the mesh for the view's current
    /// image, and the index of the mesh edges by place; run after the image or the survey data
    /// changed. Copies of the painter share the index.
    void RefreshPixelCaches() const;

private:
    /// The mesh edges bucketed by square cells of image pixels, so that a frame reads only
    /// the edges near the window.
    struct TEdgeIndex;
    /// Draws the mesh edges that can reach the window (all of them, as the mesh does, while
    /// the index does not match the mesh).
    void DrawMesh(IPainter& DC, std::int32_t dWidth, std::int32_t dHeight) const;
    /// The image pixels a client area of dWidth × dHeight shows, with a pixel to spare.
    TPixelBox VisibleImagePixels(std::int32_t dWidth, std::int32_t dHeight) const;

    mutable std::shared_ptr<const TEdgeIndex> EdgeIndex;
};

} // namespace varnolt
