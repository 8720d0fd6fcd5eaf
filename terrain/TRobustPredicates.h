#pragma once

namespace varnolt {

/// Exact plane predicates for the triangulation. Both answer the sign of a determinant as if
/// it were evaluated in exact arithmetic on the given doubles (Shewchuk, "Adaptive Precision
/// Floating-Point Arithmetic and Fast Robust Geometric Predicates", 1997), in stages:
///  1. a plain floating-point evaluation with a forward error bound decides almost every call;
///  2. near a degenerate case the determinant is formed exactly from the rounded coordinate
///     differences as a floating-point expansion; when those differences were exact (always so
///     when the coordinates lie within a factor of two of each other, as projected survey
///     coordinates do) its sign is the answer, and otherwise a second bound often still decides;
///  3. failing that, the determinant is expanded exactly from the full differences.
/// Every expansion lives in a fixed-size array on the stack (at most 16 components for the
/// orientation, 1536 for the in-circle test): no call allocates.
///
/// Coordinates must be finite and well inside the double range (plane metres always are).

/// +1 when a, b, c run counter-clockwise (x east, y north), −1 when clockwise, 0 when the three
/// points lie on one line.
int Orient2DSign(double ax, double ay, double bx, double by, double cx, double cy);

/// For a, b, c counter-clockwise: +1 when d lies strictly inside their circumcircle, −1 when
/// strictly outside, 0 when on it. The sign flips when a, b, c run clockwise.
int InCircleSign(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy);

} // namespace varnolt
