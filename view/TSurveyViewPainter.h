#pragma once

#include "core/ports/IPainter.h"
#include "terrain/TPolylineManager.h"

#include <cstddef>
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

    /// Level of detail. A frame where more mesh edges than dMaxFrameEdges can reach the window
    /// draws the mesh as the share of each pixel its edges cover (tinting the pixel towards the
    /// edge colour) instead of edge by edge; one where more contour vertices than
    /// dMaxFrameContourVertices can reach the window leaves out the vertices within
    /// kThinPixels of the line their kept neighbours draw, and the lines no wider or taller than
    /// a pixel.
    std::size_t dMaxFrameEdges = 250000;
    std::size_t dMaxFrameContourVertices = 250000;
    static constexpr double kThinPixels = 0.5;
    /// A layer (the mesh, the contour lines) with more lines than this in a frame sets their
    /// pixels itself, one pixel wide and unsmoothed as the surface draws lines, and hands them
    /// over as one block of shares per pen colour: the surface's per-line cost dominates a frame
    /// long before the pixels do.
    std::size_t dMaxFrameLines = 20000;

    /// Paints a client area of dWidth × dHeight pixels. The background rectangle reaches two
    /// pixels beyond every edge so that its outline is never visible.
    void Paint(IPainter& DC, std::int32_t dWidth, std::int32_t dHeight) const;

    /// Recomputes the pixel caches of the contour lines and the mesh for the view's current
    /// image, the index of the mesh edges by place, their ink raster and the thinning of the
    /// contour lines; run after the image or the survey data changed. Copies of the painter
    /// share these.
    void RefreshPixelCaches() const;

private:
    /// The mesh edges bucketed by square cells of image pixels, so that a frame reads only
    /// the edges near the window.
    struct TEdgeIndex;
    /// The ink of the mesh edges per square cell of image pixels, with coarser copies (each
    /// cell the mean of four), for frames whose edges are too many and too fine to draw.
    struct TInkRaster;
    /// The contour lines as runs of placed vertices, each vertex with the largest thinning
    /// (image pixels) at which it stays.
    struct TContourIndex;
    /// Draws part dPart of dParts of the mesh edges that can reach the window (all of them, as
    /// the mesh does, while the index does not match the mesh), or of their ink per pixel when
    /// they are too many. The parts together draw the whole layer; one part may draw it all.
    /// The parts' shares of edges are about equal once dLastPartLoad (other lines the last
    /// part draws) is counted with the last.
    void DrawMesh(IPainter& DC, std::int32_t dWidth, std::int32_t dHeight, std::size_t dPart = 0, std::size_t dParts = 1,
                  std::size_t dLastPartLoad = 0) const;
    void DrawMeshInk(IPainter& DC, const TInkRaster& ink, std::int32_t dWidth, std::int32_t dHeight, std::size_t dPart,
                     std::size_t dParts) const;
    /// Draws the contour lines that can reach the window, thinned when they are too many.
    /// Part dPart of dParts, the later parts over the earlier ones, as for the mesh; lines too
    /// few to thin are all drawn by the last part.
    void DrawContours(IPainter& DC, std::int32_t dWidth, std::int32_t dHeight, std::size_t dPart = 0,
                      std::size_t dParts = 1) const;
    /// The contour vertices in the runs that meet the box (image pixels); 0 while the index
    /// does not match the contour lines.
    std::size_t ContourVerticesReaching(const TPixelBox& visible) const;
    /// The image pixels a client area of dWidth × dHeight shows, with a pixel to spare.
    TPixelBox VisibleImagePixels(std::int32_t dWidth, std::int32_t dHeight) const;

    mutable std::shared_ptr<const TEdgeIndex> EdgeIndex;
    mutable std::shared_ptr<const TInkRaster> InkRaster;
    mutable std::shared_ptr<const TContourIndex> ContourIndex;
};

} // namespace varnolt
