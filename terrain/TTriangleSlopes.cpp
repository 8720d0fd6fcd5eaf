/*
 * Derives each model triangle's slope and facing from the plane through its three vertices and
 * sorts the triangles into percent classes. TriangleSlope is the core that ClassifyTriangleSlopes
 * and SummariseSlopes call for triangles 1 to GetTriangleCount. TSlopeClasses maps a percent to a
 * class index, parses user bounds and formats class labels in percent or degrees.
 */
#include "terrain/TTriangleSlopes.h"

#include "terrain/TMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>

namespace varnolt {
namespace {

// Grades below this count as flat, so a nearly level plane gets no aspect.
constexpr double kFlatGrade = 1e-9;
constexpr double kMinSteepestWidth = 0.5; // metres, the smallest height of a triangle

// Formats with dDecimals places, then drops trailing zeros and a bare point: 12.50 becomes "12.5"
// and 5.00 becomes "5".
std::string Trimmed(double v, int dDecimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", dDecimals, v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

// Converts a grade in percent to an angle: 100 % gives 45°, and 5 % gives about 2.9°.
double PercentToDegrees(double fPercent) { return std::atan(fPercent / 100.0) * 180.0 / std::numbers::pi; }

} // namespace

int TSlopeClasses::ClassOf(double fPercent) const
{
    // A linear scan finds the first bound above the grade, so a grade equal to a bound falls in
    // the upper class; with the defaults, 5 gives 1, 12 gives 2 and 60 gives 5.
    int i = 0;
    while (i < static_cast<int>(bounds.size()) && fPercent >= bounds[static_cast<std::size_t>(i)]) ++i;
    return i;
}

std::string TSlopeClasses::Label(int i) const
{
    const auto n = static_cast<int>(bounds.size());
    // This is the open top class; with no bounds it reads "> 0 %".
    if (i >= n) return "> " + Trimmed(n == 0 ? 0.0 : bounds.back(), 2) + " %";
    const double lo = i == 0 ? 0.0 : bounds[static_cast<std::size_t>(i - 1)];
    return Trimmed(lo, 2) + "\u2013" + Trimmed(bounds[static_cast<std::size_t>(i)], 2) + " %";
}

std::string TSlopeClasses::LabelDegrees(int i) const
{
    const auto n = static_cast<int>(bounds.size());
    char buf[64];
    if (i >= n) {
        std::snprintf(buf, sizeof buf, "> %.1f\u00b0", PercentToDegrees(n == 0 ? 0.0 : bounds.back()));
        return buf;
    }
    const double lo = i == 0 ? 0.0 : bounds[static_cast<std::size_t>(i - 1)];
    std::snprintf(buf, sizeof buf, "%.1f\u2013%.1f\u00b0", PercentToDegrees(lo),
                  PercentToDegrees(bounds[static_cast<std::size_t>(i)]));
    return buf;
}

bool TSlopeClasses::Parse(const std::string& sText, std::string& sError)
{
    std::vector<double> parsed;
    std::stringstream in(sText);
    std::string sItem;
    // Each comma-separated item must be exactly one number. stod skips leading blanks and trailing
    // spaces are allowed, but other trailing text, an empty item or an out-of-range value (stod
    // throws) is rejected.
    while (std::getline(in, sItem, ',')) {
        std::size_t dUsed = 0;
        double v = 0.0;
        try {
            v = std::stod(sItem, &dUsed);
        } catch (const std::exception&) {
            dUsed = 0;
        }
        while (dUsed < sItem.size() && sItem[dUsed] == ' ') ++dUsed;
        // isfinite also rejects "inf" and "nan", which stod accepts.
        if (dUsed == 0 || dUsed != sItem.size() || !std::isfinite(v)) {
            sError = "\"" + sItem + "\" is not a number";
            return false;
        }
        if (v <= 0.0 || (!parsed.empty() && v <= parsed.back())) {
            sError = "class bounds must be positive and strictly rising";
            return false;
        }
        parsed.push_back(v);
    }
    if (parsed.empty()) {
        sError = "no class bound given";
        return false;
    }
    // bounds changes only here, after every item has passed, so a failed parse leaves the old
    // classes.
    bounds = std::move(parsed);
    return true;
}

TTriangleSlope TriangleSlope(const TMeshBuilder& mesh, std::int32_t dTrg)
{
    const STriangleIndex& tri = mesh.TriangleAt(dTrg);
    const TMeshVertex& a = mesh.VertexAt(tri.vv0);
    const TMeshVertex& b = mesh.VertexAt(tri.vv1);
    const TMeshVertex& c = mesh.VertexAt(tri.vv2);
    TTriangleSlope s;
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    // det is twice the signed plan area; zero means the vertices are collinear in plan and no
    // plane gradient exists, so every field stays 0.
    const double det = ux * vy - vx * uy;
    if (det == 0.0) {
        s.bFlat = true;
        return s;
    }
    // The gradient (dz/dx, dz/dy) of the triangle's plane.
    const double gx = (uz * vy - vz * uy) / det;
    const double gy = (ux * vz - vx * uz) / det;
    // Cramer's rule solves u·g = uz, v·g = vz. E.g. a = (0,0,0), b = (1,0,0.1), c = (0,1,0) gives
    // det = 1 and g = (0.1, 0): 10 %, about 5.7°, with aspect 270° (west).
    s.fGrade = std::hypot(gx, gy);
    s.fPercent = 100.0 * s.fGrade;
    s.fDegrees = std::atan(s.fGrade) * 180.0 / std::numbers::pi;
    if (s.fGrade < kFlatGrade) {
        s.bFlat = true;
        return s;
    }
    // Downhill is −gradient; azimuth from north (y) towards east (x).
    double fAz = std::atan2(-gx, -gy) * 180.0 / std::numbers::pi;
    if (fAz < 0.0) fAz += 360.0;
    // Adding 360 to a tiny negative angle can round to exactly 360, which this folds back to 0.
    if (fAz >= 360.0) fAz -= 360.0;
    s.fAspect = fAz;
    return s;
}

TAspectSector AspectSectorOf(const TTriangleSlope& slope)
{
    if (slope.bFlat) return TAspectSector::Flat;
    // The 22.5° shift centres each sector on its direction: 350° gives 8 % 8 = 0 (N), and 22.5°
    // gives 1 (NE). The cast relies on N through NW being enum values 0 to 7.
    const int i = static_cast<int>(std::floor((slope.fAspect + 22.5) / 45.0)) % 8;
    return static_cast<TAspectSector>(i);
}

const char* AspectSectorName(TAspectSector sector)
{
    static const char* const kNames[kAspectSectorCount] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW", "flat"};
    // kNames follows the enum order, so the enum value is the index.
    return kNames[static_cast<int>(sector)];
}

std::vector<std::uint8_t> ClassifyTriangleSlopes(const TMeshBuilder& mesh, const TSlopeClasses& classes)
{
    std::vector<std::uint8_t> out(static_cast<std::size_t>(mesh.GetTriangleCount()));
    for (std::int32_t t = 1; t <= mesh.GetTriangleCount(); ++t) {
        // A degenerate triangle comes back flat with 0 %, so it lands in class 0.
        out[static_cast<std::size_t>(t - 1)] = static_cast<std::uint8_t>(classes.ClassOf(TriangleSlope(mesh, t).fPercent));
    }
    return out;
}

TSlopeSummary SummariseSlopes(const TMeshBuilder& mesh, const TSlopeClasses& classes)
{
    TSlopeSummary sum;
    sum.classArea.assign(static_cast<std::size_t>(classes.Count()), 0.0);
    double fWeighted = 0.0;
    for (std::int32_t t = 1; t <= mesh.GetTriangleCount(); ++t) {
        const STriangleIndex& tri = mesh.TriangleAt(t);
        const TMeshVertex& a = mesh.VertexAt(tri.vv0);
        const TMeshVertex& b = mesh.VertexAt(tri.vv1);
        const TMeshVertex& c = mesh.VertexAt(tri.vv2);
        const double fArea = 0.5 * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
        // A zero plan area adds nothing to any total, and skipping it keeps fLongest non-zero for
        // the division below.
        if (fArea == 0.0) continue;
        const TTriangleSlope s = TriangleSlope(mesh, t);
        sum.classArea[static_cast<std::size_t>(classes.ClassOf(s.fPercent))] += fArea;
        sum.sectorArea[static_cast<std::size_t>(AspectSectorOf(s))] += fArea;
        sum.fArea += fArea;
        fWeighted += fArea * s.fPercent;
        // Slivers (where a border sample lies centimetres from a grid sample) would make the
        // steepest figure meaningless: only triangles at least half a metre across count.
        const double fLongest =
            std::max({std::hypot(b.x - a.x, b.y - a.y), std::hypot(c.x - b.x, c.y - b.y), std::hypot(a.x - c.x, a.y - c.y)});
        // Twice the area over the longest side is the triangle's smallest height: a 3-4-5 triangle
        // gives 12 / 5 = 2.4 m and counts.
        if (2.0 * fArea / fLongest >= kMinSteepestWidth) sum.fMaxPercent = std::max(sum.fMaxPercent, s.fPercent);
    }
    // With no area, as for an empty mesh, the mean stays 0.
    if (sum.fArea > 0.0) sum.fMeanPercent = fWeighted / sum.fArea;
    return sum;
}

} // namespace varnolt
