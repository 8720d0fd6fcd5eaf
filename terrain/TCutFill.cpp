/*
 * Measures earthworks between a triangulated surface and a reference plane, and builds such
 * planes. ComputeCutFill visits every triangle with positive plan area and gets the
 * surface-minus-plane depth at its corners from CutFillDepths. It passes those depths, and their
 * negation, to PositivePart, which integrates exactly the cut and the fill parts of the linear
 * depth. BestFit builds area-weighted normal equations over all triangles and solves them by
 * elimination. ThroughPoints solves the plan 2 × 2 system by Cramer's rule, and Describe formats
 * any plane through Fixed.
 */
#include "terrain/TCutFill.h"

#include "terrain/TMeshBuilder.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace varnolt {
namespace {

// fVolume is the integral of the depth over the positive region, and fArea is that region's plan
// area.
struct TPart {
    double fVolume = 0.0;
    double fArea = 0.0;
};

// The part of a triangle of plan area fArea where the linear function with vertex values d is
// positive: its plan area and the integral of d over it.
TPart PositivePart(double fArea, const std::array<double, 3>& d)
{
    // Counts corners strictly above zero, so a corner lying exactly on zero counts as not
    // positive.
    int nPos = 0;
    for (double v : d) nPos += v > 0.0 ? 1 : 0;
    const double fMean = (d[0] + d[1] + d[2]) / 3.0;
    if (nPos == 0) return {};
    if (nPos == 3) return {fArea * fMean, fArea};
    if (nPos == 1) {
        // The positive corner's sub-triangle is similar in its two edges: the crossings lie at
        // d0 / (d0 − di) along them.
        const int i = d[0] > 0.0 ? 0 : (d[1] > 0.0 ? 1 : 2);
        // Example: d = (2, −1, −1) gives edge crossings at 2/3 of each edge and fShare = 4 / 9.
        // The volume is fArea · 4/9 · 2/3, the sub-triangle's area times the mean of its corner
        // values (2, 0, 0).
        const double p = d[static_cast<std::size_t>(i)];
        const double q = d[static_cast<std::size_t>((i + 1) % 3)], r = d[static_cast<std::size_t>((i + 2) % 3)];
        const double fShare = p * p / ((p - q) * (p - r));
        return {fArea * fShare * p / 3.0, fArea * fShare};
    }
    // Two corners positive: the whole minus the negative corner's sub-triangle.
    const int k = d[0] <= 0.0 ? 0 : (d[1] <= 0.0 ? 1 : 2);
    // The whole triangle's integral (fArea · fMean) minus the negative corner's part, which is
    // −fShare · fArea · e / 3. Example: d = (−1, 2, 2) gives fShare = 1/9 and volume 28/27 ·
    // fArea.
    const double e = -d[static_cast<std::size_t>(k)];
    // The only non-positive corner lies on zero, so the whole triangle is the positive part.
    if (e == 0.0) return {fArea * fMean, fArea};
    const double q = d[static_cast<std::size_t>((k + 1) % 3)], r = d[static_cast<std::size_t>((k + 2) % 3)];
    const double fShare = e * e / ((e + q) * (e + r));
    return {fArea * fMean + fArea * fShare * e / 3.0, fArea * (1.0 - fShare)};
}

double PlanArea(const TMeshVertex& a, const TMeshVertex& b, const TMeshVertex& c)
{
    // Half the absolute cross product, so the result does not depend on the corners' winding.
    return 0.5 * std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

std::string Fixed(double v, int dDecimals)
{
    char buf[64];
    // Values longer than 63 characters are truncated by snprintf.
    std::snprintf(buf, sizeof buf, "%.*f", dDecimals, v);
    return buf;
}

} // namespace

TReferencePlane TReferencePlane::Horizontal(double h)
{
    TReferencePlane plane;
    plane.fC = h;
    return plane;
}

bool TReferencePlane::ThroughPoints(const TPoint3D& p1, const TPoint3D& p2, const TPoint3D& p3, TReferencePlane& plane)
{
    for (const TPoint3D* p : {&p1, &p2, &p3}) {
        if (!std::isfinite(p->fX) || !std::isfinite(p->fY) || !std::isfinite(p->fZ)) return false;
    }
    // Solves uz = a·ux + b·uy and vz = a·vx + b·vy for the two grades.
    const double ux = p2.fX - p1.fX, uy = p2.fY - p1.fY, uz = p2.fZ - p1.fZ;
    const double vx = p3.fX - p1.fX, vy = p3.fY - p1.fY, vz = p3.fZ - p1.fZ;
    const double det = ux * vy - vx * uy;
    // Collinear in plan, relative to the size of the triangle.
    if (std::abs(det) <= 1e-12 * (ux * ux + uy * uy + vx * vx + vy * vy)) return false;
    TReferencePlane out;
    out.eKind = TKind::ThroughPoints;
    out.fA = (uz * vy - vz * uy) / det;
    out.fB = (ux * vz - vx * uz) / det;
    out.fX0 = p1.fX;
    out.fY0 = p1.fY;
    out.fC = p1.fZ;
    plane = out;
    return true;
}

bool TReferencePlane::BestFit(const TMeshBuilder& mesh, TReferencePlane& plane)
{
    // Triangles and vertices are numbered from 1.
    const std::int32_t nTrg = mesh.GetTriangleCount();
    if (nTrg == 0) return false;
    // Coordinates relative to the first vertex keep the sums well conditioned.
    const TMeshVertex& o = mesh.VertexAt(1);
    // Normal equations of min ∫(z − aX − bY − c)² over basis (X, Y, 1): for functions linear
    // on a triangle, ∫fg = A/12 · (Σ fᵢgᵢ + Σfᵢ · Σgᵢ).
    double m[3][4] = {};
    double fTotal = 0.0;
    // Sanity check of the formula: with f = g = 1 it gives A/12 · (3 + 9) = A.
    for (std::int32_t t = 1; t <= nTrg; ++t) {
        const STriangleIndex& tri = mesh.TriangleAt(t);
        const TMeshVertex* v[3] = {&mesh.VertexAt(tri.vv0), &mesh.VertexAt(tri.vv1), &mesh.VertexAt(tri.vv2)};
        const double fArea = PlanArea(*v[0], *v[1], *v[2]);
        if (fArea == 0.0) continue;
        fTotal += fArea;
        double f[4][3]; // X, Y, 1, z at the three corners
        for (int i = 0; i < 3; ++i) {
            f[0][i] = v[i]->x - o.x;
            f[1][i] = v[i]->y - o.y;
            f[2][i] = 1.0;
            f[3][i] = v[i]->z - o.z;
        }
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 4; ++c) {
                double fDot = 0.0, fSr = 0.0, fSc = 0.0;
                for (int i = 0; i < 3; ++i) {
                    fDot += f[r][i] * f[c][i];
                    fSr += f[r][i];
                    fSc += f[c][i];
                }
                m[r][c] += fArea / 12.0 * (fDot + fSr * fSc);
            }
        }
    }
    // No triangle has positive plan area, so the normal equations are empty.
    if (fTotal == 0.0) return false;
    // Gaussian elimination with partial pivoting on the 3 × 4 system.
    for (int col = 0; col < 3; ++col) {
        int piv = col;
        for (int r = col + 1; r < 3; ++r) {
            if (std::abs(m[r][col]) > std::abs(m[piv][col])) piv = r;
        }
        // A zero pivot means the system is singular and has no unique plane.
        if (m[piv][col] == 0.0) return false;
        for (int c = 0; c < 4; ++c) std::swap(m[col][c], m[piv][c]);
        for (int r = 0; r < 3; ++r) {
            if (r == col) continue;
            const double fk = m[r][col] / m[col][col];
            for (int c = col; c < 4; ++c) m[r][c] -= fk * m[col][c];
        }
    }
    TReferencePlane out;
    out.eKind = TKind::BestFit;
    out.fA = m[0][3] / m[0][0];
    out.fB = m[1][3] / m[1][1];
    // z was taken relative to the origin vertex, so its height is added back.
    out.fC = m[2][3] / m[2][2] + o.z;
    out.fX0 = o.x;
    out.fY0 = o.y;
    // A pivot that is tiny but not zero can still give values that are not finite.
    if (!std::isfinite(out.fA) || !std::isfinite(out.fB) || !std::isfinite(out.fC)) return false;
    plane = out;
    return true;
}

std::string TReferencePlane::Describe() const
{
    switch (eKind) {
    case TKind::Horizontal: return "horizontal plane at " + Fixed(fC, 2) + " m";
    case TKind::ThroughPoints:
    case TKind::BestFit: break;
    }
    // Grades are shown as percentages, so fA = 0.015 prints as "1.50 %".
    const std::string sGrades = "grade E " + Fixed(100.0 * fA, 2) + " %, grade N " + Fixed(100.0 * fB, 2) + " %, " +
                                Fixed(fC, 2) + " m at E " + Fixed(fX0, 2) + " N " + Fixed(fY0, 2);
    return (eKind == TKind::BestFit ? "best-fit plane (" : "plane through three points (") + sGrades + ")";
}

void CutFillDepths(const TMeshBuilder& mesh, std::int32_t dTrg, const TReferencePlane& plane, double depth[3])
{
    const STriangleIndex& tri = mesh.TriangleAt(dTrg);
    const std::int32_t idx[3] = {tri.vv0, tri.vv1, tri.vv2};
    for (int i = 0; i < 3; ++i) {
        const TMeshVertex& v = mesh.VertexAt(idx[i]);
        // Positive depth means the surface is above the plane (cut), negative means fill.
        depth[i] = v.z - plane.At(v.x, v.y);
    }
}

TCutFillResult ComputeCutFill(const TMeshBuilder& mesh, const TReferencePlane& plane)
{
    TCutFillResult res;
    for (std::int32_t t = 1; t <= mesh.GetTriangleCount(); ++t) {
        const STriangleIndex& tri = mesh.TriangleAt(t);
        const double fArea = PlanArea(mesh.VertexAt(tri.vv0), mesh.VertexAt(tri.vv1), mesh.VertexAt(tri.vv2));
        if (fArea == 0.0) continue;
        std::array<double, 3> d{};
        CutFillDepths(mesh, t, plane, d.data());
        const TPart cut = PositivePart(fArea, d);
        // Fill is the positive part of the negated depths.
        const TPart fill = PositivePart(fArea, {-d[0], -d[1], -d[2]});
        res.fCut += cut.fVolume;
        res.fCutArea += cut.fArea;
        res.fFill += fill.fVolume;
        res.fFillArea += fill.fArea;
        res.fArea += fArea;
    }
    // Example: Net = 500 m³ over 1000 m² raises the plane by 0.5 m. With no area, fC stays as it
    // is.
    res.fBalanceC = res.fArea > 0.0 ? plane.fC + res.Net() / res.fArea : plane.fC;
    return res;
}

} // namespace varnolt
