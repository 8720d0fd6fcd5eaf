#pragma once

namespace varnolt {

/// Where a terrain sampler puts its points: the TIN builder in the program, a recording list
/// in tests. Points come in plane coordinates (UTM easting x and northing y, metres) with the
/// height z in metres; dupTest asks the receiver to drop a point equal to one it holds.
class IPointSink {
public:
    virtual ~IPointSink() = default;
    virtual void AddPoint(double x, double y, double z, bool dupTest) = 0;
};

} // namespace varnolt
