#pragma once

#include "geometry/TPoint.h"

#include <cstdint>
#include <string>

namespace varnolt {

class TMeshBuilder;

/// A reference surface for earthworks: the plane z = fA·(x − fX0) + fB·(y − fY0) + fC (plane
/// metres, heights in metres). The origin (fX0, fY0) keeps the numbers small in UTM.
struct TReferencePlane {
    enum class TKind { Horizontal, ThroughPoints, BestFit };
    TKind eKind = TKind::Horizontal;
    double fA = 0.0, fB = 0.0, fC = 0.0;
    double fX0 = 0.0, fY0 = 0.0;

    double At(double x, double y) const { return fA * (x - fX0) + fB * (y - fY0) + fC; }

    /// The horizontal plane at height h.
    static TReferencePlane Horizontal(double h);
    /// The plane through three points (x, y, z); false, leaving `plane` as it was, when their
    /// plan positions are collinear (or coincide) or a value is not finite.
    static bool ThroughPoints(const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3, TReferencePlane& plane);
    /// The plane that fits the model's surface best in the least-squares sense, weighted by
    /// area (minimises the integral of the squared height difference over the model). False
    /// when the model has no triangle of positive area.
    static bool BestFit(const TMeshBuilder& mesh, TReferencePlane& plane);

    /// "horizontal plane at 312.50 m", "plane through three points (…)", "best-fit plane (…)".
    std::string Describe() const;
};

/// Earthworks between the model's surface and a reference plane over the whole model (which
/// a zone-bounded build has already cut to the zone). Cut is ground above the plane (to be
/// removed), fill is room below it (to be filled). Volumes in cubic metres, areas in square
/// metres in plan.
struct TCutFillResult {
    double fCut = 0.0;
    double fFill = 0.0;
    double fCutArea = 0.0;
    double fFillArea = 0.0;
    double fArea = 0.0; ///< plan area of the model
    /// The shift of the plane's height (fC) at which cut equals fill: the net volume falls by
    /// the model's area for every metre the plane rises, so the balance is exact.
    double fBalanceC = 0.0;

    double Net() const { return fCut - fFill; }
};

/// Splits every triangle where the plane crosses it and integrates the prisms exactly (the
/// height difference is linear on a triangle).
TCutFillResult ComputeCutFill(const TMeshBuilder& mesh, const TReferencePlane& plane);

/// The cut (> 0) or fill (< 0) depth at the three vertices of triangle dTrg, for colouring:
/// surface height minus plane height.
void CutFillDepths(const TMeshBuilder& mesh, std::int32_t dTrg, const TReferencePlane& plane, double depth[3]);

} // namespace varnolt
