#pragma once

#include <cstddef>

namespace varnolt {

/// A point of the plane or of the globe. Plane points hold the UTM easting in fX and the
/// northing in fY (metres); geographic points hold the longitude in fX and the latitude in fY
/// (decimal degrees, WGS84).
struct TPoint2D {
    double fX = 0.0;
    double fY = 0.0;
};

/// A pixel position.
struct TFloatPoint2D {
    float fX = 0.0F;
    float fY = 0.0F;
};

/// A point with elevation fZ (metres). T is a tag carried along by every copy.
///
/// The record is written to project files as a raw 32-byte image, so its layout is part of
/// the file format: fZ at byte 0, T at byte 8 (bytes 9 to 15 unused), fX at 16, fY at 24.
struct TPoint3D {
    double fZ = 0.0;
    bool T = false;
    double fX = 0.0;
    double fY = 0.0;

    /// The plane position (fX, fY).
    TPoint2D P() const { return {fX, fY}; }
    void SetP(const TPoint2D& pt)
    {
        fX = pt.fX;
        fY = pt.fY;
    }
};

static_assert(sizeof(TPoint2D) == 16);
static_assert(sizeof(TFloatPoint2D) == 8);
static_assert(sizeof(TPoint3D) == 32, "TPoint3D is stored as a 32-byte record");
static_assert(offsetof(TPoint3D, fZ) == 0);
static_assert(offsetof(TPoint3D, T) == 8);
static_assert(offsetof(TPoint3D, fX) == 16);
static_assert(offsetof(TPoint3D, fY) == 24);

/// A segment.
struct TEdgeRec {
    TPoint2D Pt1;
    TPoint2D Pt2;
};

double Distance2D(const TPoint2D& p1, const TPoint2D& p2);
double SquaredDistance2D(const TPoint2D& p1, const TPoint2D& p2);
/// Plane distance between the fX/fY parts; the elevations are ignored.
double Distance3DPlan(const TPoint3D& p1, const TPoint3D& p2);

/// True unless pt lies outside the segment's bounding box grown by delta on every side
/// (a negative delta shrinks the box).
bool IsPointInSegmentRect(const TPoint2D& p1, const TPoint2D& p2, const TPoint2D& pt, double delta);

/// Coordinate comparisons with the absolute tolerance 1e-5 (metres or degrees alike). The
/// tests are strict: values exactly 1e-5 apart are neither equal nor different.
inline constexpr double kFloatTolerance = 1e-5;

bool FloatEqual(double a, double b);
bool FloatDiffer(double a, double b);
bool FloatIsZero(double v);
bool FloatNotZero(double v);
/// FloatEqual on fX, fY and fZ.
bool SamePoint3D(const TPoint3D& p, const TPoint3D& q);

} // namespace varnolt
