/*
 * Checks the values of a survey just loaded against plausible bounds. It answers the first fault
 * as a message naming the item and its number counted from 1, or an empty string when all is well.
 * CheckLoadedSurvey walks the zone, the point lists, the model parameters, contour lines, terrain
 * model, picture georeference and profile lines. The terrain check also yields the height range
 * that the contour parameter check needs. A poor contour setting only adds a remark and does not
 * refuse the survey.
 */
#include "document/LoadedValueChecks.h"

#include "document/TMissionObject.h"
#include "document/TMissionPlanningObjects.h"
#include "terrain/ContourParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <thread>

namespace varnolt {
namespace {

using namespace plausible;

std::string Number(double v)
{
    char sz[64];
    // At most nine significant digits, so a northing such as 5123456.789 prints as 5123456.79.
    std::snprintf(sz, sizeof sz, "%.9g", v);
    return sz;
}

bool PlaneOk(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y) && x >= kMinEasting && x <= kMaxEasting && y >= kMinNorthing && y <= kMaxNorthing;
}

bool HeightOk(double z) { return std::isfinite(z) && z >= kMinHeight && z <= kMaxHeight; }
// A length may be negative; only its size is bounded.
bool LengthOk(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxLength; }

std::string BadPoint(const std::string& sWhere, std::int64_t dIndex, double x, double y)
{
    return sWhere + " " + std::to_string(dIndex) + " lies outside any UTM zone (" + Number(x) + ", " + Number(y) + ")";
}

std::string BadHeight(const std::string& sWhere, std::int64_t dIndex, double z)
{
    return sWhere + " " + std::to_string(dIndex) + " has a height no ground has (" + Number(z) + " m)";
}

std::string CheckPointList(const TWaypointManager& list, const char* szName)
{
    for (int i = 0; i < list.WPCount; ++i) {
        const TWaypointRec& r = list.WPList[static_cast<std::size_t>(i)];
        // Messages count points from 1, so the first point of the list is point 1.
        if (!PlaneOk(r.Pt.fX, r.Pt.fY)) return BadPoint(std::string(szName) + " point", i + 1, r.Pt.fX, r.Pt.fY);
        // The height and fProg are bounded only as lengths, not as ground heights.
        if (!LengthOk(r.Pt.fZ) || !LengthOk(r.fProg))
            return std::string(szName) + " point " + std::to_string(i + 1) + " holds a length out of range";
    }
    return {};
}

std::string CheckContours(const TPolylineManager& contours)
{
    std::int64_t dLine = 0;
    for (TPolyline* pl = contours.GetFirstPolyline(); pl != nullptr; pl = contours.GetNextPolyline(pl)) {
        // Contour lines are counted from 1, and the message names the line, not the vertex within
        // it.
        ++dLine;
        for (TVertex* v = pl->GetFirstVertex(); v != nullptr; v = pl->GetNextVertex(v)) {
            const TPoint3D& p = v->ptCoords;
            if (!PlaneOk(p.fX, p.fY)) return BadPoint("a vertex of contour line", dLine, p.fX, p.fY);
            if (!HeightOk(p.fZ)) return BadHeight("a vertex of contour line", dLine, p.fZ);
        }
    }
    return {};
}

// Whether a terrain vertex holds only values a model can hold. It is the conjunction of the
// checks below with each one as plain comparisons, and no comparison holds for NaN, so the
// bounds also refuse what is not finite; without branches the pass over a whole model runs in
// vector steps.
bool VertexInRange(const TMeshVertex& v)
{
    const double n = std::fabs(v.nx) + std::fabs(v.ny) + std::fabs(v.nz);
    const double t = std::fabs(v.tx) + std::fabs(v.ty) + std::fabs(v.tz);
    return (v.x >= kMinEasting) & (v.x <= kMaxEasting) & (v.y >= kMinNorthing) & (v.y <= kMaxNorthing) & (v.z >= kMinHeight) &
           (v.z <= kMaxHeight) & (n <= 2.0) & (t <= 1.0e3);
}

// Whether n vertices are all in range, and the lowest and highest of their heights (n > 0).
struct TVertexPass {
    bool bAllOk = true;
    double zMin = 0.0, zMax = 0.0;
};

TVertexPass PassOverVertices(const TMeshVertex* v, std::size_t n)
{
    // The range starts at the first vertex, so n must be at least 1. The range is still gathered
    // over all n vertices when one of them is out of range.
    TVertexPass r{true, v[0].z, v[0].z};
    for (std::size_t i = 0; i < n; ++i) {
        // &= keeps the loop free of early exits; a bad vertex is found again and named by the slow
        // loop in CheckModel.
        r.bAllOk &= VertexInRange(v[i]);
        r.zMin = v[i].z < r.zMin ? v[i].z : r.zMin;
        r.zMax = v[i].z > r.zMax ? v[i].z : r.zMax;
    }
    return r;
}

// Checks the model's vertices and finds the range of their heights on the way (0 and 0 for a
// model without points), which saves the callers a second pass over a large model.
std::string CheckModel(const TMeshBuilder& mesh, double& zMin, double& zMax)
{
    zMin = zMax = 0.0;
    // One quick pass answers for a sound model, on a large model with the second half on a
    // second thread; a fault is then found and named below.
    if (const auto n = static_cast<std::size_t>(mesh.GetPointCount()); n > 0) {
        // From 262144 vertices the pass splits in two; e.g. 300000 vertices give 150000 to each
        // thread.
        constexpr std::size_t kTwoThreadsFrom = std::size_t{1} << 18;
        // Vertices are numbered from 1, and the pointer walk takes vertices 1 to n to lie one
        // after another in memory.
        const TMeshVertex* v = &mesh.VertexAt(1);
        std::size_t dHalf = n >= kTwoThreadsFrom ? n / 2 : n;
        TVertexPass second;
        std::thread other;
        if (dHalf < n) {
            try {
                other = std::thread([&second, v, dHalf, n] { second = PassOverVertices(v + dHalf, n - dHalf); });
            } catch (const std::system_error&) { // no thread to be had: this one checks it all
                // With dHalf = n no thread starts, joinable() stays false, and the single pass
                // below decides.
                dHalf = n;
            }
        }
        const TVertexPass first = PassOverVertices(v, dHalf);
        if (other.joinable()) {
            other.join();
            // A fault in either half drops through to the slow loop, which names the first faulty
            // vertex; zMin and zMax then stay 0.
            if (first.bAllOk && second.bAllOk) {
                zMin = std::min(first.zMin, second.zMin);
                zMax = std::max(first.zMax, second.zMax);
                return {};
            }
        } else if (first.bAllOk) {
            zMin = first.zMin;
            zMax = first.zMax;
            return {};
        }
    }
    // Reached only for an empty model or one with a fault. For each vertex it checks position,
    // then height, then normal and texture sums, so the message names the first failing item.
    for (std::int32_t i = 1; i <= mesh.GetPointCount(); ++i) {
        const TMeshVertex& v = mesh.VertexAt(i);
        if (!PlaneOk(v.x, v.y)) return BadPoint("terrain point", i, v.x, v.y);
        if (!HeightOk(v.z)) return BadHeight("terrain point", i, v.z);
        // Normals are unit vectors (or zero before they are computed); texture coordinates are
        // fractions of the picture, a little beyond it at most.
        const double n = std::fabs(v.nx) + std::fabs(v.ny) + std::fabs(v.nz);
        const double t = std::fabs(v.tx) + std::fabs(v.ty) + std::fabs(v.tz);
        if (!std::isfinite(n) || n > 2.0 || !std::isfinite(t) || t > 1.0e3) {
            return "terrain point " + std::to_string(i) + " has a normal or texture coordinate out of range";
        }
    }
    return {};
}

std::string CheckPicture(const TPMImageObject& image)
{
    // A picture without width passes without its georeference being looked at.
    if (image.GetWidth() <= 0) return {};
    const TWorldFileObject& w = image.GetWorldFileObject();
    const double terms[] = {w.fSizePixelX, w.fRotazione1, w.fRotazione2, w.fSizePixelY};
    for (const double v : terms) {
        if (!std::isfinite(v) || std::fabs(v) > 1.0e5) return "the georeference of the picture holds a pixel size out of range";
    }
    // This is the determinant of the pixel matrix; e.g. pixel sizes 0.5 and -0.5 without rotation
    // give -0.25, which passes.
    if (w.fSizePixelX * w.fSizePixelY - w.fRotazione1 * w.fRotazione2 == 0.0) {
        return "the georeference of the picture has pixels of no size";
    }
    if (!PlaneOk(w.fXOrigin, w.fYOrigin)) return BadPoint("the picture's corner", 1, w.fXOrigin, w.fYOrigin);
    return {};
}

std::string CheckModelParameters(const T3DModelParameters& p)
{
    // Each choice is compared with the last value of its enum, so a byte read from a file cannot
    // select a choice the program lacks.
    if (p.ModelSource >= kModelSourceCount || p.ModelAccuracy > MAT_LOWEST || p.ImageType > GIT_MAP) {
        return "a model or image choice is not one of the choices this program offers";
    }
    if (p.dImageSizeLimit < 1 || p.dImageSizeLimit > kMaxImageSide) {
        return "the image size limit (" + std::to_string(p.dImageSizeLimit) + " pixels) is out of range";
    }
    const auto isShare = [](double f) { return f >= 0.0 && f <= 1.0; }; // false for NaN
    if (p.dVoidCount < 0 || !isShare(p.fVoidShare) || !isShare(p.fCoveredShare) || !isShare(p.fSeaShare)) {
        return "the counts of voids or the covered or sea share of the terrain data are out of range";
    }
    return {};
}

} // namespace

std::string CheckProjectHeader(std::uint8_t dUTMAuto, std::int32_t dZone, std::uint8_t dSouth)
{
    // Zones run from 1 to 60, and the flags are bytes that must be exactly 0 or 1.
    if (dZone < 1 || dZone > 60) return "the UTM zone number " + std::to_string(dZone) + " is not between 1 and 60";
    if (dUTMAuto > 1 || dSouth > 1) return "the UTM settings hold a flag that is neither 0 nor 1";
    return {};
}

std::string CheckLoadedSurvey(const TMissionObject& m, std::vector<std::string>& remarks)
{
    // Appended to every fault so that the user learns which survey it is in.
    const std::string sIn = " (survey \"" + m.GetName() + "\")";
    // The perimeter and the managers are dereferenced without a null test, so a loaded survey must
    // hold all of them.
    const TMissionPerimeter& zone = *m.MissionPerimeter;
    for (int i = 0; i < zone.GetCount(); ++i) {
        const TPoint2D p = zone.GetPointAt(i);
        if (!PlaneOk(p.fX, p.fY)) return BadPoint("zone vertex", i + 1, p.fX, p.fY) + sIn;
    }
    const struct {
        const TWaypointManager* pList;
        const char* szName;
    } lists[] = {{m.MarkersManager.get(), "marker"},
                 {m.WaypointManager.get(), "waypoint"},
                 {m.Waypoint3DManager.get(), "3D waypoint"},
                 {m.WaypointAwareManager.get(), "terrain-aware waypoint"}};
    for (const auto& l : lists) {
        // The first list with a fault ends the check, and later lists are not looked at.
        if (std::string s = CheckPointList(*l.pList, l.szName); !s.empty()) return s + sIn;
    }
    double zMin = 0.0, zMax = 0.0;
    // All four checks in the braced list run left to right before the loop sees any result, so
    // CheckModel always fills zMin and zMax.
    for (std::string s : {CheckModelParameters(m.FModelParameters), CheckContours(*m.CLManagerObj),
                          CheckModel(*m.MeshBuilderObj, zMin, zMax), CheckPicture(*m.ImageObj)}) {
        if (!s.empty()) return s + sIn;
    }
    for (const TProfileLine& l : m.Profiles.Lines()) {
        for (std::size_t i = 0; i < l.points.size(); ++i) {
            const TPoint2D& q = l.points[i];
            if (!PlaneOk(q.fX, q.fY))
                return BadPoint("a point of profile line \"" + l.sName + "\", number", static_cast<std::int64_t>(i + 1), q.fX,
                                q.fY) +
                       sIn;
        }
    }
    const T3DModelParameters& p = m.FModelParameters;
    // The contour step is judged against the height range from CheckModel. A failed check only
    // adds a remark, so the survey still loads.
    if (const TContourParamCheck c = CheckContourParameters(p.fContourLineStep, p.dHighlightEvery, zMin, zMax); !c) {
        remarks.push_back("Survey \"" + m.GetName() + "\": " + ContourParamMessage(c, p.fContourLineStep) +
                          " The stored contour lines are kept.");
    }
    return {};
}

} // namespace varnolt
