#include "terrain/TProfile.h"

#include "terrain/TMeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace varnolt {
namespace {

// Two samples closer than this along the line (metres) are one: a crossing through or next to
// a mesh vertex is found from two different edges, which may disagree in the last bits or lie a
// fraction of a millimetre apart - below what the profile's files write (millimetres).
constexpr double kSameChainage = 1e-3;
// The steepest grade is measured over runs of at least this length (metres), joining shorter
// pieces: where a sample of the zone's border lies a few centimetres from a grid sample, the
// sliver between them may rise metres over centimetres, a grade nobody walks.
constexpr double kMinGradeRun = 0.5;

struct TSpan {
    double tIn, tOut;
    std::int32_t dTrg;
};

// Elevation at (x, y) on the plane through the triangle a, b, c (not degenerate in plan).
double PlaneZ(const TMeshVertex& a, const TMeshVertex& b, const TMeshVertex& c, double x, double y)
{
    const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    const double wb = ((x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y)) / det;
    const double wc = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / det;
    return a.z + wb * (b.z - a.z) + wc * (c.z - a.z);
}

// The parameter range [tIn, tOut] of a + t·d (t in [0, 1]) inside triangle dTrg; false when the
// segment misses it or only touches it.
bool ClipToTriangle(const TMeshBuilder& mesh, std::int32_t dTrg, const TPoint2D& a, const TPoint2D& d, TSpan& span)
{
    const STriangleIndex& tri = mesh.TriangleAt(dTrg);
    const std::int32_t idx[3] = {tri.vv0, tri.vv1, tri.vv2};
    double lo = 0.0, hi = 1.0;
    for (int e = 0; e < 3; ++e) {
        // The edge's line is taken from its smaller vertex index to its larger one, so the
        // triangle across the edge finds the very same crossing.
        std::int32_t iu = idx[e], iv = idx[(e + 1) % 3];
        if (iu > iv) std::swap(iu, iv);
        const TMeshVertex& u = mesh.VertexAt(iu);
        const TMeshVertex& v = mesh.VertexAt(iv);
        const TMeshVertex& w = mesh.VertexAt(idx[(e + 2) % 3]);
        const double ex = v.x - u.x, ey = v.y - u.y;
        const double side = ex * (w.y - u.y) - ey * (w.x - u.x);
        if (side == 0.0) return false; // degenerate triangle: its neighbours cover the ground
        const double f0 = ex * (a.fY - u.y) - ey * (a.fX - u.x);
        const double fd = ex * d.fY - ey * d.fX;
        const double s = side > 0.0 ? 1.0 : -1.0;
        if (fd == 0.0) {
            if (s * f0 < 0.0) return false;
            continue;
        }
        const double tc = -f0 / fd;
        if (s * fd > 0.0) {
            lo = std::max(lo, tc);
        } else {
            hi = std::min(hi, tc);
        }
        if (lo >= hi) return false;
    }
    span = {lo, hi, dTrg};
    return true;
}

} // namespace

double TProfile::PlanLength(const std::vector<TPoint2D>& line)
{
    double fLength = 0.0;
    for (std::size_t i = 1; i < line.size(); ++i) fLength += Distance2D(line[i - 1], line[i]);
    return fLength;
}

std::vector<TProfilePoint> TProfile::Sample(const TMeshBuilder& mesh, const std::vector<TPoint2D>& line)
{
    std::vector<TProfilePoint> out;
    if (line.size() < 2) return out;
    const std::int32_t nTrg = mesh.GetTriangleCount();
    double fBase = 0.0;                                           // chainage of the segment's start
    double fCoveredTo = -std::numeric_limits<double>::infinity(); // end of the last covered stretch
    std::vector<TSpan> spans;
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        const TPoint2D a = line[k];
        const TPoint2D d{line[k + 1].fX - a.fX, line[k + 1].fY - a.fY};
        const double fLen = std::hypot(d.fX, d.fY);
        if (fLen == 0.0) continue;
        const double xMin = std::min(a.fX, a.fX + d.fX), xMax = std::max(a.fX, a.fX + d.fX);
        const double yMin = std::min(a.fY, a.fY + d.fY), yMax = std::max(a.fY, a.fY + d.fY);
        spans.clear();
        for (std::int32_t t = 1; t <= nTrg; ++t) {
            const STriangleIndex& tri = mesh.TriangleAt(t);
            const TMeshVertex& p0 = mesh.VertexAt(tri.vv0);
            const TMeshVertex& p1 = mesh.VertexAt(tri.vv1);
            const TMeshVertex& p2 = mesh.VertexAt(tri.vv2);
            if (std::max({p0.x, p1.x, p2.x}) < xMin || std::min({p0.x, p1.x, p2.x}) > xMax ||
                std::max({p0.y, p1.y, p2.y}) < yMin || std::min({p0.y, p1.y, p2.y}) > yMax) {
                continue;
            }
            TSpan span{};
            if (ClipToTriangle(mesh, t, a, d, span)) spans.push_back(span);
        }
        std::sort(spans.begin(), spans.end(), [](const TSpan& l, const TSpan& r) { return l.tIn < r.tIn; });
        for (const TSpan& s : spans) {
            const STriangleIndex& tri = mesh.TriangleAt(s.dTrg);
            const TMeshVertex& p0 = mesh.VertexAt(tri.vv0);
            const TMeshVertex& p1 = mesh.VertexAt(tri.vv1);
            const TMeshVertex& p2 = mesh.VertexAt(tri.vv2);
            auto emit = [&](double t, bool bAfterGap) {
                const double x = a.fX + t * d.fX, y = a.fY + t * d.fY;
                out.push_back({fBase + t * fLen, x, y, PlaneZ(p0, p1, p2, x, y), bAfterGap});
            };
            const double fIn = fBase + s.tIn * fLen, fOut = fBase + s.tOut * fLen;
            if (out.empty() || fIn > fCoveredTo + kSameChainage) emit(s.tIn, !(out.empty() && fIn <= kSameChainage));
            if (fOut > out.back().fChainage + kSameChainage) emit(s.tOut, false);
            fCoveredTo = std::max(fCoveredTo, fOut);
        }
        fBase += fLen;
    }
    return out;
}

TProfileSummary TProfile::Summarise(const std::vector<TProfilePoint>& samples, double lineLength2D)
{
    TProfileSummary sum;
    sum.fLength2D = lineLength2D;
    if (samples.empty()) {
        sum.bHasGap = lineLength2D > 0.0;
        return sum;
    }
    sum.fZMin = sum.fZMax = samples.front().fZ;
    sum.bHasGap = samples.front().bAfterGap || samples.back().fChainage < lineLength2D - kSameChainage;
    double fSteepest = 0.0;
    std::size_t dAnchor = 0; // start of the run the next grade is measured over
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const TProfilePoint& p = samples[i];
        sum.fZMin = std::min(sum.fZMin, p.fZ);
        sum.fZMax = std::max(sum.fZMax, p.fZ);
        if (i == 0) continue;
        if (p.bAfterGap) {
            sum.bHasGap = true;
            dAnchor = i;
            continue;
        }
        const double dh = p.fChainage - samples[i - 1].fChainage;
        const double dz = p.fZ - samples[i - 1].fZ;
        sum.fCovered2D += dh;
        sum.fLength3D += std::hypot(dh, dz);
        (dz > 0.0 ? sum.fAscent : sum.fDescent) += std::abs(dz);
        const double fRun = p.fChainage - samples[dAnchor].fChainage;
        if (fRun >= kMinGradeRun) {
            const double fGrade = (p.fZ - samples[dAnchor].fZ) / fRun;
            if (std::abs(fGrade) > std::abs(fSteepest)) fSteepest = fGrade;
            dAnchor = i;
        }
    }
    sum.fSteepestGrade = fSteepest;
    return sum;
}

} // namespace varnolt
