/*
 * Checks TSurfaceInterpolator on 2000 random samples of a tilted plane at large projected
 * coordinates. Queries inside the sampled square must reproduce the plane, and a query at a sample
 * must return its height. A far point must return the height of the nearest sample, and an empty
 * interpolator must fail.
 */
#include "terrain/TSurfaceInterpolator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace varnolt {
namespace {

TEST(TSurfaceInterpolator, APlaneIsReadExactlyInsideTheSamplesAndFromTheNearestSampleOutside)
{
    auto plane = [](double x, double y) { return 250.0 + 0.3 * x - 0.7 * y; };
    std::mt19937 gen(5);
    std::uniform_real_distribution<double> u(0.0, 500.0);
    std::vector<double> x, y, z;
    for (int i = 0; i < 2000; ++i) {
        x.push_back(410000.0 + u(gen));
        y.push_back(4906000.0 + u(gen));
        z.push_back(plane(x.back(), y.back()));
    }
    const TSurfaceInterpolator surface(x, y, z);
    for (int k = 0; k < 500; ++k) {
        // Queries span 20 to 470 m into the 500 m square, keeping them off its sparsely sampled
        // edges.
        const double qx = 410000.0 + 20.0 + u(gen) * 0.9, qy = 4906000.0 + 20.0 + u(gen) * 0.9;
        double h = 0.0;
        ASSERT_TRUE(surface.HeightAt(qx, qy, h));
        ASSERT_NEAR(h, plane(qx, qy), 1e-6);
    }
    // At a sample itself, and far outside: the nearest sample.
    double h = 0.0;
    ASSERT_TRUE(surface.HeightAt(x[17], y[17], h));
    EXPECT_NEAR(h, z[17], 1e-9);
    std::size_t west = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Brute-force nearest sample to a point 1000 m west of the square, at mid height.
        if (std::hypot(x[i] - 409000.0, y[i] - 4906250.0) < std::hypot(x[west] - 409000.0, y[west] - 4906250.0)) west = i;
    }
    ASSERT_TRUE(surface.HeightAt(409000.0, 4906250.0, h));
    EXPECT_EQ(h, z[west]);
    // No samples: no height.
    const TSurfaceInterpolator empty({}, {}, {});
    // The sentinel shows that a failed lookup leaves h unchanged.
    h = -1.0;
    EXPECT_FALSE(empty.HeightAt(0.0, 0.0, h));
    EXPECT_EQ(h, -1.0);
}

} // namespace
} // namespace varnolt
