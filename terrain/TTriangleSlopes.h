#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace varnolt {

class TMeshBuilder;

/// Slope and aspect of one triangle of the model.
struct TTriangleSlope {
    double fGrade = 0.0;   ///< rise over run of the steepest direction (0.1 is 10 %)
    double fPercent = 0.0; ///< 100 · fGrade
    double fDegrees = 0.0; ///< atan(fGrade) in degrees
    /// Direction the triangle faces (downhill), degrees clockwise from grid north in [0, 360);
    /// 0 for a flat triangle.
    double fAspect = 0.0;
    bool bFlat = false; ///< no downhill direction (fGrade below 1e-9)
};

/// The eight aspect sectors, 45° wide and centred on their direction, and a ninth for flat
/// ground.
enum class TAspectSector : std::uint8_t { N, NE, E, SE, S, SW, W, NW, Flat };
inline constexpr int kAspectSectorCount = 9;

/// Slope classes by upper bounds in percent: class i holds grades from bound i − 1 (0 for the
/// first) up to, not including, bound i; the last class holds everything from the last bound
/// up. The defaults suit building and road work: 0–5, 5–10, 10–15, 15–25, 25–45, > 45 %.
struct TSlopeClasses {
    std::vector<double> bounds{5.0, 10.0, 15.0, 25.0, 45.0};

    int Count() const { return static_cast<int>(bounds.size()) + 1; }
    /// The class of a grade given in percent.
    int ClassOf(double fPercent) const;
    /// "0–5 %", "5–10 %", …, "> 45 %" (the label of class i).
    std::string Label(int i) const;
    /// The label of class i in degrees ("0.0–2.9°", …).
    std::string LabelDegrees(int i) const;
    /// Parses bounds written as "5,10,15,25,45" (percent, strictly rising, positive, finite);
    /// false with a reason in sError, leaving the classes as they were.
    bool Parse(const std::string& sText, std::string& sError);
};

/// Plan areas (square metres) of the model per slope class and per aspect sector.
struct TSlopeSummary {
    std::vector<double> classArea;                       ///< one per slope class
    std::array<double, kAspectSectorCount> sectorArea{}; ///< indexed by TAspectSector
    double fArea = 0.0;
    double fMeanPercent = 0.0; ///< area-weighted mean grade in percent
    double fMaxPercent = 0.0;  ///< steepest triangle at least 0.5 m across (slivers along the zone's border left out)
};

/// The slope and aspect of triangle dTrg (1-based) of the model; a triangle degenerate in plan
/// counts as flat.
TTriangleSlope TriangleSlope(const TMeshBuilder& mesh, std::int32_t dTrg);
/// The sector of an aspect (degrees clockwise from north), or Flat.
TAspectSector AspectSectorOf(const TTriangleSlope& slope);
/// "N", "NE", …, "NW", "flat".
const char* AspectSectorName(TAspectSector sector);

/// The slope class of every triangle, in triangle order (index t − 1 for triangle t): what a
/// classed raster of the model is drawn from.
std::vector<std::uint8_t> ClassifyTriangleSlopes(const TMeshBuilder& mesh, const TSlopeClasses& classes);

/// Areas per class and per sector over the whole model.
TSlopeSummary SummariseSlopes(const TMeshBuilder& mesh, const TSlopeClasses& classes);

} // namespace varnolt
