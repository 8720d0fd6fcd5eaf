#include "terrain/TZoneBoundary.h"

#include <gtest/gtest.h>

#include <vector>

namespace varnolt {
namespace {

bool Same(const TPoint2D& a, const TPoint2D& b) { return a.fX == b.fX && a.fY == b.fY; }

TEST(TZoneBoundary, EdgesAreSplitInOrderLeavingOutSplitsTooCloseToAVertexOrToEachOther)
{
    // A 100 m square; the bottom edge is split at 30 m, 60 m, 60.005 m (too close to 60 m),
    // 0.004 m (too close to the corner), and out-of-range values that are ignored.
    const std::vector<TPoint2D> zone{{0, 0}, {100, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
    const std::vector<TPoint2D> ring =
        TZoneBoundary::Densify(zone, [](const TPoint2D& a, const TPoint2D& b, std::vector<double>& at) {
            if (a.fY == 0.0 && b.fY == 0.0) at = {0.6, 0.3, 0.60005, 0.00004, 0.0, 1.0, -0.5, 1.5};
        });
    const std::vector<TPoint2D> expected{{0, 0}, {30, 0}, {60, 0}, {100, 0}, {100, 100}, {0, 100}};
    ASSERT_EQ(ring.size(), expected.size());
    for (std::size_t i = 0; i < ring.size(); ++i) {
        EXPECT_NEAR(ring[i].fX, expected[i].fX, 1e-12) << i;
        EXPECT_NEAR(ring[i].fY, expected[i].fY, 1e-12) << i;
    }
    EXPECT_TRUE(TZoneBoundary::Densify({{0, 0}, {1, 1}, {0, 0}}).empty());
    EXPECT_TRUE(TZoneBoundary::Densify({}).empty());
}

TEST(TZoneBoundary, ACrossingOfTwoEdgesIsOnePointOnBoth)
{
    //  (0,10) +    + (10,10)
    //         | \/ |
    //         | /\ |
    //  (0,0)  +    + (10,0)
    const std::vector<TPoint2D> ring = TZoneBoundary::Densify({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    ASSERT_EQ(ring.size(), 6U);
    EXPECT_TRUE(Same(ring[1], ring[4]));
    EXPECT_NEAR(ring[1].fX, 5.0, 1e-12);
    EXPECT_NEAR(ring[1].fY, 5.0, 1e-12);
    // A simple outline gains nothing.
    EXPECT_EQ(TZoneBoundary::Densify({{0, 0}, {10, 0}, {10, 10}, {5, 3}, {0, 10}}).size(), 5U);
}

} // namespace
} // namespace varnolt
