#pragma once

#include "geometry/TListOfPointInterface.h"

namespace varnolt {
class IOverlayView;
class IPainter;
class TBlockReader;
class TBlockWriter;
class TCoordinateTransformation;
} // namespace varnolt

#include <array>
#include <cstdint>

namespace varnolt {

/// The survey zone: a closed polygon of at most 511 vertices in plane coordinates (UTM
/// easting and northing, metres), in drawing order. The ring closes from the last vertex back
/// to vertex 0; the closing vertex is never stored twice.
///
/// The bounding box is not kept up to date by AddPoint, Clear or Assign: callers run
/// CalcBounds on their own copy after filling it and before asking for bounds or containment.
class TMissionPerimeter : public TListOfPointInterface {
public:
    static constexpr int kCapacity = 511;

    /// Forgets the vertices; the bounds stay as they are.
    void Clear() { PPerimeterVCount = 0; }
    /// Appends a vertex; false (nothing stored) when 511 vertices are held.
    bool AddPoint(const TPoint2D& ptNew);
    int GetCount() const { return PPerimeterVCount; }
    /// Vertex idx; (0, 0) for an index outside 0..count−1.
    TPoint2D GetPointAt(int idx) const;
    /// Copies the vertices; the bounds and their validity are not copied.
    void Assign(const TMissionPerimeter& other);
    /// Same vertex count and every vertex within 1e-5 in fX and in fY.
    bool IsEqual(const TMissionPerimeter& other) const;

    /// Mean of the vertices (not the area centroid); (0, 0) when empty.
    TPoint2D CalcCenter() const;
    /// Length of the closed outline in metres; the one segment for two vertices, 0 below two.
    double CalcPerimeter() const;
    /// Recomputes the bounding box. Valid only for two or more vertices.
    void CalcBounds();
    bool IsBoundsValid() const { return BoundsValid; }
    TPoint2D GetBoundsMin() const { return BoundsMin; }
    TPoint2D GetBoundsMax() const { return BoundsMax; }

    /// Crossing-number test. A point on or outside the strict bounding box is outside; a point
    /// on an edge counts that edge as crossed, so it is inside on an east-facing edge and
    /// outside on a west-facing one. Needs current bounds and at least 3 vertices.
    bool IsInnerPoint(const TPoint2D& ptChk) const;

    /// Draws the closed outline over the survey view with the zone pen (solid, width 2, black),
    /// starting at the last vertex and running through the vertices from the first to the
    /// last; vertices that cannot be placed in the image are skipped. Draws nothing below two
    /// vertices, without a view image or when the last vertex cannot be placed. The painter's
    /// pen is restored afterwards. The coordinate transformation is not used.
    void Draw(IPainter& DC, const TCoordinateTransformation* coordTransPtr, const IOverlayView* imageView) const;

    int IGetPointCount() const override { return GetCount(); }
    TPoint3D IGetPointAt(int idx) const override;

    /// The zone block of a project file: version 2, count, then fX/fY of every vertex.
    void SaveToFile(TBlockWriter& f) const;
    /// Clears the zone and reads a zone block; vertices beyond 511 are read and dropped, a
    /// count of 0 or less adds nothing. False for a block version other than 2; a truncated
    /// block throws TBlockFileError.
    bool LoadFromFile(TBlockReader& f);

    bool BoundsValid = true;
    TPoint2D BoundsMin;
    TPoint2D BoundsMax;
    std::int32_t PPerimeterVCount = 0;
    std::array<TPoint2D, kCapacity> PolygonPerimeter{};
};

} // namespace varnolt
