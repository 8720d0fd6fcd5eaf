#pragma once

#include "core/CListLink.h"
#include "core/ports/IPainter.h"
#include "geometry/TPoint.h"
#include "terrain/TPolyline.h"

#include <cstdint>
#include <istream>
#include <ostream>

namespace varnolt {

class IOverlayView;
class TCoordinateTransformation;

/// A box of image pixels: columns fX0..fX1, rows fY0..fY1.
struct TPixelBox {
    float fX0, fY0, fX1, fY1;
};

/// The contour lines of a survey: an owning list of polylines in creation order.
class TPolylineManager {
public:
    /// The pens of master contours (bHighlight) and of the others.
    static constexpr TPaintPen kMasterPen{{255, 0, 0}, 1};
    static constexpr TPaintPen kIntermediatePen{{0, 0, 0}, 1};

    /// Destroys all polylines.
    void Clear() { PolylineList.RemoveAll(); }
    /// A new empty polyline at the end; the manager owns it.
    TPolyline* NewPolyline();
    /// Appends a polyline that belongs to no list; the manager takes ownership.
    void AddPolyline(TPolyline* PNewObj) { PolylineList.AddInTail(PNewObj); }
    /// Removes and destroys a polyline of this manager.
    void DelPolyline(TPolyline* PAtObj) { PolylineList.Remove(PAtObj); }

    std::int32_t GetPolylineCount() const { return PolylineList.dCount; }
    TPolyline* GetFirstPolyline() const { return CListLink::At<TPolyline>(PolylineList.First()); }
    TPolyline* GetLastPolyline() const { return CListLink::At<TPolyline>(PolylineList.Last()); }
    TPolyline* GetNextPolyline(TPolyline* PAtObj) const { return CListLink::At<TPolyline>(PolylineList.Next(PAtObj)); }
    TPolyline* GetPrevPolyline(TPolyline* PAtObj) const { return CListLink::At<TPolyline>(PolylineList.Prev(PAtObj)); }

    /// Bounding box of all vertices, per coordinate. Starts from (0, 0, 0)–(1, 1, 1), which is
    /// also the answer when there are no vertices; the first vertex replaces both corners.
    void CalcBounding(TPoint3D& ptMin, TPoint3D& ptMax) const;

    /// Stores in every vertex's ptPixelCoords the image pixel position of its plane position;
    /// a vertex that cannot be placed keeps its previous value. Does nothing without a
    /// coordinate transformation or a view image. Run once per change of the contour lines or
    /// of the image; drawing only reads ptPixelCoords.
    void CalcPixelCoords(const TCoordinateTransformation* coordTransPtr, const IOverlayView* imageView);
    /// Draws the polylines in list order from their cached pixel positions: master contours
    /// (bHighlight) with a solid red pen, the others with a solid black pen, both 1 pixel
    /// wide. Each polyline moves to its first vertex and draws a line to each following one
    /// (a one-vertex polyline only moves). The painter's pen is restored afterwards. Nothing
    /// without a coordinate transformation or a view image. With pVisible, the image pixels
    /// that the window shows, segments lying wholly to one side of it are left out.
    void Draw(IPainter& DC, const TCoordinateTransformation* coordTransPtr, const IOverlayView* imageView,
              const TPixelBox* pVisible = nullptr) const;

    /// Int32 version 1, Int32 polyline count, the polylines in order.
    bool SaveToFile(std::ostream& out) const;
    /// Clears the manager, then creates and reads the stored polylines, stopping at the first
    /// that fails (it stays, with what it read). False on a wrong version, a negative count or
    /// a failed polyline.
    bool LoadFromFile(std::istream& in);

    CListLink PolylineList;
};

} // namespace varnolt
