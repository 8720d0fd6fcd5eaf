#pragma once

#include <span>
#include <string>
#include <vector>

#include "geometry/TPoint.h"

namespace varnolt {

/// Size and spacing of contour elevation labels, in ground units (metres of the drawing).
struct TContourLabelStyle {
    double fHeight = 2.5;   ///< text height
    double fSpacing = 250.; ///< distance between labels along a line
};

/// What a drawing adds to its 3D contour polylines.
struct TDXFContourOptions {
    bool bLabels = false;       ///< elevation labels on the master contours
    bool b2DContours = false;   ///< every contour also as a 2D polyline with its elevation
    double fLabelHeight = 0.0;  ///< text height in ground units; 0: scaled to the survey
    double fLabelSpacing = 0.0; ///< ground units between labels along a line; 0: 100 text heights
};

/// One elevation label: its centre on the line, its angle and its text.
struct TContourLabel {
    TPoint2D ptAt;
    double fAngleDeg = 0.0; ///< counter-clockwise from the x axis, in (-90, 90]
    std::string sText;
};

/// Places elevation labels along contour lines the way a draughtsman would: about one per
/// spacing, centred on the line, turned along it and never upside down, and moved within a
/// quarter of the spacing to where the line is straightest over the label's length, so that
/// the text follows the line instead of cutting across a bend. A line too short to hold its
/// label gets none.
class TContourLabels {
public:
    /// The labels of one line (plane vertices in order; a closed line repeats its first
    /// vertex) at elevation fElevation.
    static std::vector<TContourLabel> Place(std::span<const TPoint2D> line, double fElevation, const TContourLabelStyle& style);

    /// A style scaled to a survey whose plane extent has the diagonal fDiagonal: text about a
    /// five-hundredth of it, rounded down to 1, 2, 2.5 or 5 times a power of ten (at least
    /// 0.5), labels a hundred text heights apart.
    static TContourLabelStyle StyleFor(double fDiagonal);

    /// An angle in degrees brought into (-90, 90]: text turned by it reads left to right.
    static double ReadableAngle(double fDeg);
    /// The elevation as a label shows it: at most two decimals, no trailing zeros ("850",
    /// "852.5", "-3.25").
    static std::string ElevationText(double fElevation);
    /// The length a label of nChars characters takes along the line, with a margin.
    static double LabelLength(std::size_t nChars, double fHeight) { return (0.7 * static_cast<double>(nChars) + 1.0) * fHeight; }
};

} // namespace varnolt
