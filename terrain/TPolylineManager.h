#pragma once

#include "core/CListLink.h"
#include "geometry/TPoint.h"
#include "terrain/TPolyline.h"

#include <cstdint>

namespace varnolt {

class TBlockReader;
class TBlockWriter;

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

    /// The contour lines block of a project file: version 1, the polyline count, then every
    /// polyline in list order.
    void SaveToFile(TBlockWriter& f) const;
    /// Replaces the polylines by a contour lines block. False for a version other than 1 in
    /// the block or in any polyline or vertex; the polylines read so far then stay. Throws
    /// TBlockFileError when a count is negative or cannot fit in the rest of the file.
    bool LoadFromFile(TBlockReader& f);

    CListLink PolylineList;
};

} // namespace varnolt
