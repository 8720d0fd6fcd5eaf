#pragma once

// Helpers of the acquisition tests: synthetic tiles, zones given in degrees, a recording point
// receiver, and the plain whole-tile pass the sampler's output is compared with.

#include "acquisition/IPointSink.h"
#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace varnolt::testing {

struct TSample {
    double x, y, z;
};

class TRecordingPointSink final : public IPointSink {
public:
    void AddPoint(double x, double y, double z, bool dupTest) override
    {
        Points.push_back({x, y, z});
        if (dupTest) ++dDupTests;
    }
    void SetZoneBoundary(const std::vector<TPoint3D>& ring) override { Boundary = ring; }
    std::vector<TSample> Points;
    std::vector<TPoint3D> Boundary;
    int dDupTests = 0;
};

/// Height of a synthetic tile at row r, column c (1-based).
using THeightFunction = std::function<int(int r, int c)>;

/// A 1201 × 1201 tile of big-endian 16-bit heights.
inline std::vector<std::uint8_t> MakeTile(const THeightFunction& height)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 * 1201 * 1201);
    for (int r = 1; r <= 1201; ++r) {
        for (int c = 1; c <= 1201; ++c) {
            const auto h = static_cast<std::uint16_t>(static_cast<std::int16_t>(height(r, c)));
            bytes.push_back(static_cast<std::uint8_t>(h >> 8));
            bytes.push_back(static_cast<std::uint8_t>(h & 0xFF));
        }
    }
    return bytes;
}

inline void WriteFile(const std::string& sPath, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(sPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The zone with the given (longitude, latitude) vertices, in UTM through ct.
inline TMissionPerimeter ZoneFromDegrees(TCoordinateTransformation& ct, const std::vector<TPoint2D>& lonLat)
{
    TMissionPerimeter zone;
    for (const TPoint2D& g : lonLat) zone.AddPoint(ct.FromLatLngToPoint(g));
    zone.CalcBounds();
    return zone;
}

/// Distance from the plane point (x, y) to the zone's outline, metres.
inline double DistanceToOutline(const TMissionPerimeter& zone, double x, double y)
{
    double best = HUGE_VAL;
    for (int i = 0; i < zone.GetCount(); ++i) {
        const TPoint2D a = zone.GetPointAt(i);
        const TPoint2D b = zone.GetPointAt((i + 1) % zone.GetCount());
        const double dx = b.fX - a.fX, dy = b.fY - a.fY;
        const double t = std::clamp(((x - a.fX) * dx + (y - a.fY) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(x - a.fX - t * dx, y - a.fY - t * dy));
    }
    return best;
}

/// The zone polygon's area (shoelace), square metres.
inline double ZoneArea(const TMissionPerimeter& zone)
{
    double s = 0.0;
    for (int i = 0; i < zone.GetCount(); ++i) {
        const TPoint2D a = zone.GetPointAt(i);
        const TPoint2D b = zone.GetPointAt((i + 1) % zone.GetCount());
        s += a.fX * b.fY - b.fX * a.fY;
    }
    return std::abs(s) / 2.0;
}

/// Every valid sample of a tile (south-west corner lat0, lon0) whose UTM position lies inside
/// the zone: all 1201 × 1201 samples visited, columns west to east, rows north to south.
inline std::vector<TSample> BruteForcePoints(const std::vector<std::uint8_t>& tile, int lat0, int lon0,
                                             const TMissionPerimeter& zone, TCoordinateTransformation& ct)
{
    std::vector<TSample> points;
    for (int c = 1; c <= 1201; ++c) {
        for (int r = 1; r <= 1201; ++r) {
            const std::size_t at = 2 * (static_cast<std::size_t>(r - 1) * 1201 + static_cast<std::size_t>(c - 1));
            const int h = static_cast<std::int16_t>(static_cast<std::uint16_t>(tile[at] << 8 | tile[at + 1]));
            if (h <= -30000 || h >= 30000) continue;
            // The north edge of the tile's 3603″ box less r samples, as the archive defines rows.
            const double lat = (lat0 + 3603.0 / 3600.0) - r / 1200.0;
            const double lon = lon0 + (c - 1) / 1200.0;
            const TPoint2D p = ct.FromLatLngToPoint({lon, lat});
            if (zone.IsInnerPoint(p)) points.push_back({p.fX, p.fY, static_cast<double>(h)});
        }
    }
    return points;
}

/// The same points in the same order, positions within a micrometre.
inline ::testing::AssertionResult SamePoints(const std::vector<TSample>& actual, const std::vector<TSample>& expected)
{
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure() << actual.size() << " points, expected " << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const TSample& a = actual[i];
        const TSample& e = expected[i];
        if (std::abs(a.x - e.x) > 1e-6 || std::abs(a.y - e.y) > 1e-6 || a.z != e.z) {
            return ::testing::AssertionFailure() << "point " << i << " is (" << a.x << ", " << a.y << ", " << a.z
                                                 << "), expected (" << e.x << ", " << e.y << ", " << e.z << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace varnolt::testing
