#pragma once

#include "core/CListLink.h"
#include "geometry/TPoint.h"
#include "terrain/TPolyline.h"

#include <cstdint>
#include <istream>
#include <ostream>

namespace varnolt {

/// The contour lines of a survey: an owning list of polylines in creation order.
class TPolylineManager {
public:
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

    /// Int32 version 1, Int32 polyline count, the polylines in order.
    bool SaveToFile(std::ostream& out) const;
    /// Clears the manager, then creates and reads the stored polylines, stopping at the first
    /// that fails (it stays, with what it read). False on a wrong version, a negative count or
    /// a failed polyline.
    bool LoadFromFile(std::istream& in);

    CListLink PolylineList;
};

} // namespace varnolt
