#pragma once

namespace varnolt {

/// Exact plane predicates for the triangulation. Both answer the sign of a determinant as if
/// it were evaluated in exact arithmetic on the given doubles: a fast floating-point evaluation
/// with a forward error bound decides almost every call, and only when the bound cannot decide
/// the sign is the determinant recomputed exactly with floating-point expansions (Shewchuk,
/// "Adaptive Precision Floating-Point Arithmetic and Fast Robust Geometric Predicates", 1997).
///
/// Coordinates must be finite and well inside the double range (plane metres always are).

/// +1 when a, b, c run counter-clockwise (x east, y north), −1 when clockwise, 0 when the three
/// points lie on one line.
int Orient2DSign(double ax, double ay, double bx, double by, double cx, double cy);

/// For a, b, c counter-clockwise: +1 when d lies strictly inside their circumcircle, −1 when
/// strictly outside, 0 when on it. The sign flips when a, b, c run clockwise.
int InCircleSign(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);

} // namespace varnolt
