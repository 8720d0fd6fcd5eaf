#pragma once

#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"
#include "geometry/TCoordinateTransformation.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TRobustPredicates.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace varnolt::testing {

/// Records what a long operation shows and presses "Abort" at the chosen Progress call
/// (1-based, counted over the whole life of the object; 0: never).
class TScriptedProgress final : public IProgressSink {
public:
    explicit TScriptedProgress(int dAbortAtCall = 0) : dAbortAt(dAbortAtCall) {}
    void Start(const std::string& sCaption, const std::string& sMsg) override
    {
        captions.push_back(sCaption);
        messages.push_back(sMsg);
        bAbort = false;
    }
    bool Progress(int dVal, const std::string&) override
    {
        values.push_back(dVal);
        startOfCall.push_back(static_cast<int>(captions.size()));
        if (++dCalls == dAbortAt) bAbort = true;
        return bAbort;
    }
    bool Aborted() const override { return bAbort; }
    void ResetAbort() override { bAbort = false; }
    void Stop() override { ++dStops; }

    std::vector<std::string> captions;
    std::vector<std::string> messages;
    std::vector<int> values;
    std::vector<int> startOfCall; ///< per Progress call: how many Start calls came before it
    int dStops = 0;

private:
    int dAbortAt;
    int dCalls = 0;
    bool bAbort = false;
};

/// Answers questions from a queue (No once it is empty) and logs the asked message numbers.
class TScriptedPrompt final : public IUserPrompt {
public:
    std::deque<TAnswer> answers;
    std::vector<int> asked;

    TAnswer AskYesNo(int dMsgId, const std::string&) override { return Next(dMsgId); }
    TAnswer AskYesNoCancel(int dMsgId, const std::string&) override { return Next(dMsgId); }
    void ShowError(int dMsgId, const std::string&) override { asked.push_back(dMsgId); }

private:
    TAnswer Next(int dMsgId)
    {
        asked.push_back(dMsgId);
        if (answers.empty()) return TAnswer::No;
        const TAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
};

struct TXYZ {
    double x, y, z;
};

inline void BuildMesh(TMeshBuilder& mesh, const std::vector<TXYZ>& pts)
{
    mesh.Clear();
    for (const TXYZ& p : pts) mesh.AddPoint(p.x, p.y, p.z, false);
    TNullProgress progress;
    TScriptedPrompt prompt;
    mesh.Build(progress, prompt);
}

/// The samples of the real SRTM3 tile N44W072 in the window of rows [row0, row0 + rows) and
/// columns [col0, col0 + cols) (row 0 is the northern edge), projected to UTM.
inline std::vector<TXYZ> LoadTileWindow(int row0, int col0, int rows, int cols)
{
    std::vector<TXYZ> pts;
    const char* dir = std::getenv("VARNOLT_TEST_DATA");
    if (dir == nullptr) return pts;
    std::ifstream in(std::string(dir) + "/srtm/N44W072.hgt", std::ios::binary);
    std::vector<unsigned char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr int kSide = 1201;
    if (raw.size() != static_cast<std::size_t>(kSide) * kSide * 2) return pts;
    TCoordinateTransformation utm;
    pts.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    for (int r = row0; r < row0 + rows; ++r) {
        for (int c = col0; c < col0 + cols; ++c) {
            const std::size_t at = (static_cast<std::size_t>(r) * kSide + static_cast<std::size_t>(c)) * 2;
            const auto h = static_cast<std::int16_t>((raw[at] << 8) | raw[at + 1]);
            const TPoint2D lonLat{-72.0 + c / 1200.0, 45.0 - r / 1200.0};
            const TPoint2D p = utm.FromLatLngToPoint(lonLat);
            pts.push_back({p.fX, p.fY, static_cast<double>(h)});
        }
    }
    return pts;
}

/// Checks that the mesh is a Delaunay triangulation of its distinct plane positions covering
/// their convex hull: clockwise non-degenerate triangles, every interior edge shared by exactly
/// two triangles in opposite directions, the boundary a convex loop, 2n − 2 − h triangles, and
/// no vertex strictly inside the circumcircle of the triangle across each shared edge (local
/// Delaunay on every edge is Delaunay for a triangulation). Decisions use the exact predicates.
inline void ExpectDelaunayCoveringHull(const TMeshBuilder& mesh)
{
    struct TDirected {
        std::int32_t from, to, opposite;
        bool operator<(const TDirected& o) const { return from != o.from ? from < o.from : to < o.to; }
    };
    const std::int32_t nTrg = mesh.GetTriangleCount();
    std::vector<TDirected> directed;
    directed.reserve(3 * static_cast<std::size_t>(nTrg));
    for (std::int32_t t = 1; t <= nTrg; ++t) {
        std::int32_t v[3];
        ASSERT_TRUE(mesh.GetTriangleIndex(t, v[0], v[1], v[2]));
        TMeshVertex p[3];
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(mesh.GetPoint(v[i], p[i]));
        ASSERT_EQ(Orient2DSign(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y), -1) << "triangle " << t;
        for (int i = 0; i < 3; ++i) directed.push_back({v[i], v[(i + 1) % 3], v[(i + 2) % 3]});
    }
    std::sort(directed.begin(), directed.end());
    for (std::size_t i = 1; i < directed.size(); ++i) {
        ASSERT_FALSE(directed[i].from == directed[i - 1].from && directed[i].to == directed[i - 1].to)
            << "directed edge used twice";
    }
    auto find = [&](std::int32_t from, std::int32_t to) {
        const auto it = std::lower_bound(directed.begin(), directed.end(), TDirected{from, to, 0});
        return (it != directed.end() && it->from == from && it->to == to) ? &*it : nullptr;
    };
    std::map<std::int32_t, std::int32_t> boundaryNext;
    for (const TDirected& e : directed) {
        const TDirected* twin = find(e.to, e.from);
        if (twin == nullptr) {
            ASSERT_TRUE(boundaryNext.emplace(e.from, e.to).second) << "boundary not a simple loop";
            continue;
        }
        TMeshVertex a, b, c, d;
        mesh.GetPoint(e.from, a);
        mesh.GetPoint(e.to, b);
        mesh.GetPoint(e.opposite, c);
        mesh.GetPoint(twin->opposite, d);
        // a, b, c run clockwise, so a, c, b run counter-clockwise.
        ASSERT_LE(InCircleSign(a.x, a.y, c.x, c.y, b.x, b.y, d.x, d.y), 0) << "edge " << e.from << "-" << e.to;
    }
    // The boundary turns right (or goes straight) at every vertex and closes after h steps.
    if (!boundaryNext.empty()) {
        const std::int32_t start = boundaryNext.begin()->first;
        std::int32_t a = start;
        std::size_t dSteps = 0;
        do {
            const std::int32_t b = boundaryNext.at(a);
            const std::int32_t c = boundaryNext.at(b);
            TMeshVertex pa, pb, pc;
            mesh.GetPoint(a, pa);
            mesh.GetPoint(b, pb);
            mesh.GetPoint(c, pc);
            ASSERT_LE(Orient2DSign(pa.x, pa.y, pb.x, pb.y, pc.x, pc.y), 0) << "boundary not convex at " << b;
            a = b;
            ++dSteps;
        } while (a != start && dSteps <= boundaryNext.size());
        EXPECT_EQ(dSteps, boundaryNext.size()) << "boundary is more than one loop";
    }
    std::set<std::pair<double, double>> distinct;
    for (std::int32_t i = 1; i <= mesh.GetPointCount(); ++i) {
        TMeshVertex v;
        mesh.GetPoint(i, v);
        distinct.insert({v.x, v.y});
    }
    const auto n = static_cast<std::int32_t>(distinct.size());
    const auto h = static_cast<std::int32_t>(boundaryNext.size());
    EXPECT_EQ(nTrg, n >= 3 && h > 0 ? 2 * n - 2 - h : 0);
}

} // namespace varnolt::testing
