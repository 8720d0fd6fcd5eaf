/*
 * Builds the map page's overlay of a survey: the outline of the triangle mesh and the contour
 * lines, written as JSON in latitude and longitude. TinOutline finds the mesh boundary as rings of
 * edges that only one triangle uses. SimplifyLine thins each line with the Douglas–Peucker method.
 * SurveyOverlayJson gathers both kinds of line and raises the tolerance until the point count
 * fits. Points stay in plan coordinates until PointsJson converts them, so tolerances are in plan
 * units.
 */
#include "app/mainwindow/SurveyOverlay.h"

#include "geometry/TCoordinateTransformation.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolyline.h"
#include "terrain/TPolylineManager.h"
#include "terrain/TVertex.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <utility>

namespace varnolt {

namespace {

// One line before simplification. A ring needs three points to be written, while a contour is
// written with whatever points remain.
struct TOverlayLine {
    std::vector<TPoint2D> points; // plan coordinates
    bool bMajor = false;
    bool bRing = false; // the model's outline
};

double DistanceToSegment(const TPoint2D& p, const TPoint2D& a, const TPoint2D& b)
{
    const double dx = b.fX - a.fX, dy = b.fY - a.fY;
    const double len2 = dx * dx + dy * dy;
    // t is where p projects onto ab, as a fraction of its length, clamped to the segment. A
    // zero-length segment measures the distance to a.
    double t = len2 > 0.0 ? ((p.fX - a.fX) * dx + (p.fY - a.fY) * dy) / len2 : 0.0;
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return std::hypot(p.fX - (a.fX + t * dx), p.fY - (a.fY + t * dy));
}

// Marks in keep the points of line[first..last] that survive. The inner point farthest from the
// chord is kept when it lies beyond fTolerance, and both halves are then done again. A span whose
// inner points all lie within tolerance keeps none of them.
void Simplify(const std::vector<TPoint2D>& line, std::size_t first, std::size_t last, double fTolerance, std::vector<bool>& keep)
{
    // An explicit stack: long contour lines would make the recursion deep.
    std::vector<std::pair<std::size_t, std::size_t>> todo{{first, last}};
    while (!todo.empty()) {
        const auto [a, b] = todo.back();
        todo.pop_back();
        if (b <= a + 1) continue;
        double fFar = -1.0;
        std::size_t far = a;
        for (std::size_t i = a + 1; i < b; ++i) {
            const double d = DistanceToSegment(line[i], line[a], line[b]);
            if (d > fFar) {
                fFar = d;
                far = i;
            }
        }
        if (fFar > fTolerance) {
            keep[far] = true;
            todo.emplace_back(a, far);
            todo.emplace_back(far, b);
        }
    }
}

// Seven decimals of a degree are about a centimetre on the ground.
std::string Number(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7f", v);
    return buf;
}

std::string PointsJson(const std::vector<TPoint2D>& plan, const TCoordinateTransformation& transform)
{
    std::string s = "[";
    for (std::size_t i = 0; i < plan.size(); ++i) {
        const TPoint2D ll = transform.FromPointToLatLng(plan[i]);
        if (i > 0) s += ",";
        // fY is written first, giving the [latitude, longitude] order the page expects.
        s += "[" + Number(ll.fY) + "," + Number(ll.fX) + "]";
    }
    return s + "]";
}

} // namespace

std::vector<std::vector<TPoint2D>> TinOutline(const TMeshBuilder& mesh)
{
    // Edges used by one triangle only, kept in the direction the triangle runs them, so that
    // they chain head to tail into rings.
    std::map<std::pair<std::int32_t, std::int32_t>, int> uses;
    const std::int32_t n = mesh.GetTriangleCount();
    // Triangles are numbered from 1, and a triangle the mesh cannot give is skipped in both
    // passes.
    for (std::int32_t t = 1; t <= n; ++t) {
        std::int32_t v[3];
        if (!mesh.GetTriangleIndex(t, v[0], v[1], v[2])) continue;
        for (int k = 0; k < 3; ++k) {
            const std::int32_t a = v[k], b = v[(k + 1) % 3];
            // Counted without direction, so the two triangles that share an edge, which run it in
            // opposite ways, add to the same key.
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    }
    std::map<std::int32_t, std::int32_t> next;
    for (std::int32_t t = 1; t <= n; ++t) {
        std::int32_t v[3];
        if (!mesh.GetTriangleIndex(t, v[0], v[1], v[2])) continue;
        for (int k = 0; k < 3; ++k) {
            const std::int32_t a = v[k], b = v[(k + 1) % 3];
            if (uses[{std::min(a, b), std::max(a, b)}] == 1) next[a] = b;
        }
    }
    std::vector<std::vector<TPoint2D>> rings;
    while (!next.empty()) {
        // Each ring starts at the lowest vertex left and follows next until it returns there or a
        // link is missing. Links are erased as they are used, so the outer loop ends.
        const std::int32_t start = next.begin()->first;
        std::vector<TPoint2D> ring;
        std::int32_t at = start;
        while (true) {
            const auto it = next.find(at);
            if (it == next.end()) break;
            TMeshVertex mv;
            if (mesh.GetPoint(at, mv)) ring.push_back(TPoint2D{mv.x, mv.y});
            at = it->second;
            next.erase(it);
            if (at == start) break;
        }
        // Fragments of fewer than three points enclose nothing and are dropped.
        if (ring.size() >= 3) rings.push_back(std::move(ring));
    }
    return rings;
}

std::vector<TPoint2D> SimplifyLine(const std::vector<TPoint2D>& line, double fTolerance)
{
    if (line.size() <= 2) return line;
    std::vector<bool> keep(line.size(), false);
    keep.front() = keep.back() = true;
    Simplify(line, 0, line.size() - 1, fTolerance, keep);
    std::vector<TPoint2D> out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (keep[i]) out.push_back(line[i]);
    }
    return out;
}

std::string SurveyOverlayJson(const TMeshBuilder* mesh, const TPolylineManager* contours,
                              const TCoordinateTransformation& transform, std::size_t dMaxPoints)
{
    std::vector<TOverlayLine> lines;
    if (mesh != nullptr) {
        for (auto& ring : TinOutline(*mesh)) lines.push_back({std::move(ring), false, true});
    }
    if (contours != nullptr) {
        for (TPolyline* pl = contours->GetFirstPolyline(); pl != nullptr; pl = contours->GetNextPolyline(pl)) {
            TOverlayLine line;
            line.bMajor = pl->bHighlight;
            for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
                TPoint3D p;
                v->GetCoords(p);
                line.points.push_back(TPoint2D{p.fX, p.fY});
            }
            // A closed contour repeats its first point, and since simplification keeps both ends,
            // it stays closed.
            if (pl->bClose && !line.points.empty()) line.points.push_back(line.points.front());
            if (line.points.size() >= 2) lines.push_back(std::move(line));
        }
    }
    if (lines.empty()) return {};

    // Half a metre first (below what the map shows at the survey's scale), then doubled until
    // the whole fits the bound; lines that shrink to nothing are dropped at the end.
    std::vector<std::vector<TPoint2D>> simplified(lines.size());
    // Example: at 0.5 the lines give 12,000 points against a bound of 5,000, at 1 they give 7,000,
    // and at 2 they give 4,200, so the loop stops. The tolerance stops growing past 1e6, after 22
    // passes, because each line keeps at least its two ends and may never fit.
    for (double fTolerance = 0.5;; fTolerance *= 2.0) {
        std::size_t dTotal = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            simplified[i] = SimplifyLine(lines[i].points, fTolerance);
            dTotal += simplified[i].size();
        }
        if (dTotal <= dMaxPoints || fTolerance > 1.0e6) break;
    }
    std::string sOutline, sContours;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].bRing) {
            // Rings reduced below three points are left out, while contours are written as they
            // are.
            if (simplified[i].size() < 3) continue;
            sOutline += (sOutline.empty() ? "" : ",") + PointsJson(simplified[i], transform);
        } else {
            sContours += std::string(sContours.empty() ? "" : ",") + "{\"major\":" + (lines[i].bMajor ? "true" : "false") +
                         ",\"points\":" + PointsJson(simplified[i], transform) + "}";
        }
    }
    return "{\"outline\":[" + sOutline + "],\"contours\":[" + sContours + "]}";
}

} // namespace varnolt
