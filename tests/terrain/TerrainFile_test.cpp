/*
 * Round-trips terrain models and contour polylines through in-memory streams and checks the exact
 * byte layout, that corrupt model blocks are refused, and what a failed load leaves behind. Each
 * model test builds a mesh, saves it with SavedMesh, then loads, patches or truncates those bytes
 * with memcpy or substr before loading again. A refused model load always leaves the mesh empty. A
 * refused polyline load keeps the polylines read before the fault.
 */
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include "TerrainTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace varnolt {
namespace {

using testing::BuildMesh;
using testing::TXYZ;

// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions returning
// void.
std::string SavedMesh(const TMeshBuilder& mesh)
{
    std::ostringstream out;
    EXPECT_TRUE(mesh.SaveToFile(out));
    return out.str();
}

TEST(TerrainFile, AModelBlockRoundTripsByteForByte)
{
    TMeshBuilder mesh;
    BuildMesh(mesh, {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}, {4, 6, 9}});
    TNullProgress progress;
    mesh.ComputeNormals(progress);
    // Normals are computed first so the saved block holds them and re-saving the loaded copy can
    // match byte for byte.
    const std::string bytes = SavedMesh(mesh);
    // Header: version, three counts, the flag; then 72-, 40- and 8-byte records.
    ASSERT_EQ(bytes.size(), 17U + 5 * 72 + 4 * 40 + 8 * 8);
    std::int32_t head[4];
    std::memcpy(head, bytes.data(), sizeof head);
    EXPECT_EQ(head[0], 1);
    EXPECT_EQ(head[1], 5);
    EXPECT_EQ(head[2], 4);
    EXPECT_EQ(head[3], 8);

    std::istringstream in(bytes);
    TMeshBuilder loaded;
    ASSERT_TRUE(loaded.LoadFromFile(in));
    EXPECT_EQ(SavedMesh(loaded), bytes);
}

TEST(TerrainFile, CircumcircleFieldsOfStoredTrianglesAreIgnoredAndWrittenAsZero)
{
    TMeshBuilder mesh;
    BuildMesh(mesh, {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}});
    std::string bytes = SavedMesh(mesh);
    // Fill PreCalc, xc, yc, r of the first triangle record as another writer might have.
    const std::size_t firstTriangle = 17 + 4 * 72;
    const std::int32_t preCalc = 1;
    const double cache[3] = {5.0, 5.0, 7.07};
    // The int goes at byte 12 of the 40-byte record and the three doubles at bytes 16 to 39, so
    // the record's first 12 bytes stay unchanged.
    std::memcpy(bytes.data() + firstTriangle + 12, &preCalc, 4);
    std::memcpy(bytes.data() + firstTriangle + 16, cache, sizeof cache);
    std::istringstream in(bytes);
    TMeshBuilder loaded;
    ASSERT_TRUE(loaded.LoadFromFile(in));
    EXPECT_EQ(loaded.GetTriangleCount(), 2);
    // Re-saving the loaded model gives the unpatched bytes, which shows the patched fields were
    // dropped on load.
    EXPECT_EQ(SavedMesh(loaded), SavedMesh(mesh));
}

TEST(TerrainFile, ABrokenModelBlockIsRejectedAndLeavesAnEmptyModel)
{
    TMeshBuilder mesh;
    BuildMesh(mesh, {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}});
    const std::string good = SavedMesh(mesh);
    auto withInt = [&](std::size_t at, std::int32_t v) {
        std::string s = good;
        std::memcpy(s.data() + at, &v, 4);
        return s;
    };
    // Same offset as in the previous test, since this model also has 4 points.
    const std::size_t firstTriangle = 17 + 4 * 72;
    struct TCase {
        const char* sName;
        std::string bytes;
    };
    const TCase cases[] = {
        {"empty", ""},
        {"truncated_header", good.substr(0, 9)},
        {"truncated_vertices", good.substr(0, 17 + 100)},
        {"truncated_edges", good.substr(0, good.size() - 3)},
        {"wrong_version", withInt(0, 2)},
        {"negative_count", withInt(4, -1)},
        {"count_above_capacity", withInt(8, TMeshBuilder::kMaxTriangles + 1)},
        {"huge_count_short_stream", withInt(4, TMeshBuilder::kMaxPoints)},
        {"triangle_index_out_of_range", withInt(firstTriangle, 5)},
        {"edge_index_zero", withInt(good.size() - 8, 0)},
    };
    for (const TCase& c : cases) {
        std::istringstream in(c.bytes);
        TMeshBuilder loaded;
        // The target already holds a model, so each refusal must also clear what was there before.
        BuildMesh(loaded, {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}});
        EXPECT_FALSE(loaded.LoadFromFile(in)) << c.sName;
        EXPECT_EQ(loaded.GetPointCount(), 0) << c.sName;
        EXPECT_EQ(loaded.GetTriangleCount(), 0) << c.sName;
        EXPECT_EQ(loaded.GetEdgeCount(), 0) << c.sName;
    }
}

// A model of several MB is read into storage made once, with its pages taken on a second
// thread, and is checked slice by slice: the bytes still come back whole, and a bad index or a
// missing byte far into the block is still refused.
TEST(TerrainFile, ALargeModelBlockRoundTripsAndLateFaultsAreRefused)
{
    std::vector<TXYZ> pts;
    // 62500 points at 72 bytes each are already about 4.5 MB; the triangles and edges push the
    // total past the 8 MiB the next check requires.
    for (int r = 0; r < 250; ++r) {
        for (int c = 0; c < 250; ++c)
            pts.push_back({c * 30.0 + (r % 7) * 0.5, r * 30.0 + (c % 5) * 0.5, (r * 31 + c * 17) % 97 * 1.0});
    }
    TMeshBuilder mesh;
    BuildMesh(mesh, pts);
    TNullProgress progress;
    mesh.ComputeNormals(progress);
    const std::string good = SavedMesh(mesh);
    ASSERT_GT(good.size(), std::size_t{8} << 20) << "the model must be large enough for the parallel path";

    std::istringstream in(good);
    TMeshBuilder loaded;
    ASSERT_TRUE(loaded.LoadFromFile(in));
    EXPECT_EQ(SavedMesh(loaded), good);

    // Offset of the last triangle record; the patch at +8 is its third vertex index, set to one
    // past the point count.
    const std::size_t lastTriangle = 17 + pts.size() * 72 + (static_cast<std::size_t>(mesh.GetTriangleCount()) - 1) * 40;
    auto withInt = [&](std::size_t at, std::int32_t v) {
        std::string s = good;
        std::memcpy(s.data() + at, &v, 4);
        return s;
    };
    const struct {
        const char* sName;
        std::string bytes;
    } cases[] = {
        {"last_triangle_index_past_the_points", withInt(lastTriangle + 8, static_cast<std::int32_t>(pts.size()) + 1)},
        {"last_edge_index_zero", withInt(good.size() - 4, 0)},
        {"one_byte_short", good.substr(0, good.size() - 1)},
    };
    for (const auto& c : cases) {
        std::istringstream bad(c.bytes);
        TMeshBuilder refused;
        EXPECT_FALSE(refused.LoadFromFile(bad)) << c.sName;
        EXPECT_EQ(refused.GetPointCount(), 0) << c.sName;
        EXPECT_EQ(refused.GetEdgeCount(), 0) << c.sName;
    }
}

TEST(TerrainFile, ContourLinesKeepOrderAndFlagsButNotIdentities)
{
    TPolylineManager m;
    for (int k = 0; k < 3; ++k) {
        TPolyline* pl = m.NewPolyline();
        pl->bHighlight = k == 1;
        pl->bClose = k == 2;
        for (int i = 0; i <= k; ++i) {
            TPoint3D p;
            p.fX = 100.0 * k + i;
            p.fY = 0.5 * i;
            p.fZ = 10.0 * k;
            // Edge ids 1000 + i are written here but read back as 0, as the loop below checks.
            pl->AddVertexEx(p, 1000 + i);
        }
    }
    m.NewPolyline(); // an empty polyline reads back as valid
    std::ostringstream out;
    ASSERT_TRUE(m.SaveToFile(out));
    const std::string bytes = out.str();
    // An 8-byte header, 10 bytes per polyline and 28 per vertex: 4 polylines holding 1 + 2 + 3
    // vertices give 216 bytes.
    EXPECT_EQ(bytes.size(), 8U + 4 * 10 + 6 * 28);

    std::istringstream in(bytes);
    TPolylineManager loaded;
    ASSERT_TRUE(loaded.LoadFromFile(in));
    ASSERT_EQ(loaded.GetPolylineCount(), 4);
    TPolyline* a = m.GetFirstPolyline();
    // Walks the saved and loaded lists in step; the vertex-count check guarantees the inner walk
    // ends together.
    for (TPolyline* b = loaded.GetFirstPolyline(); b != nullptr; b = loaded.GetNextPolyline(b), a = m.GetNextPolyline(a)) {
        EXPECT_EQ(a->bHighlight, b->bHighlight);
        EXPECT_EQ(a->bClose, b->bClose);
        ASSERT_EQ(a->GetVertexCount(), b->GetVertexCount());
        for (TVertex *va = a->GetFirstVertex(), *vb = b->GetFirstVertex(); va != nullptr;
             va = a->GetNextVertex(va), vb = b->GetNextVertex(vb)) {
            EXPECT_EQ(va->ptCoords.fX, vb->ptCoords.fX);
            EXPECT_EQ(va->ptCoords.fY, vb->ptCoords.fY);
            EXPECT_EQ(va->ptCoords.fZ, vb->ptCoords.fZ);
            EXPECT_EQ(vb->dEdgeId, 0);
        }
    }

    // Cut inside the second polyline's vertices: the first polyline and the part read stay.
    std::istringstream cut(bytes.substr(0, 8 + 10 + 28 + 10 + 28 + 5));
    // The cut falls 5 bytes into the second polyline's second vertex, after the first polyline and
    // the second polyline's header and first vertex.
    EXPECT_FALSE(loaded.LoadFromFile(cut));
    // Loaded already held the four polylines read above. The count of 2 shows a load replaces
    // earlier contents and keeps what it read before the fault.
    ASSERT_EQ(loaded.GetPolylineCount(), 2);
    EXPECT_EQ(loaded.GetLastPolyline()->GetVertexCount(), 1);
}

} // namespace
} // namespace varnolt
