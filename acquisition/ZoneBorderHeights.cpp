/*
 * Gives every NaN height on a closed border a value by linear interpolation along the outline's 2D
 * length between each pair of consecutive known points, wrapping past the last point to the first.
 */
#include "acquisition/ZoneBorderHeights.h"

#include <cmath>
#include <cstddef>

namespace varnolt {

bool FillBorderHeights(std::vector<TPoint3D>& border)
{
    const std::size_t n = border.size();
    if (n < 3) return false;
    std::vector<std::size_t> known;
    for (std::size_t i = 0; i < n; ++i) {
        if (!std::isnan(border[i].fZ)) known.push_back(i);
    }
    if (known.empty()) return false;
    for (std::size_t k = 0; k < known.size(); ++k) {
        const std::size_t from = known[k];
        // With one known point, from and to are the same index, so the walk goes all the way round
        // and every other point takes that point's height.
        const std::size_t to = known[(k + 1) % known.size()];
        std::vector<std::size_t> gap;
        std::vector<double> along;
        double dist = 0.0;
        std::size_t i = from;
        do {
            const std::size_t j = (i + 1) % n;
            dist += Distance2D(border[i].P(), border[j].P());
            i = j;
            if (i != to) {
                gap.push_back(i);
                along.push_back(dist);
            }
        } while (i != to);
        for (std::size_t g = 0; g < gap.size(); ++g) {
            // When the points between two known ones all coincide, dist is 0 and t stays 0, so
            // they take the height of from.
            const double t = dist > 0.0 ? along[g] / dist : 0.0;
            border[gap[g]].fZ = border[from].fZ + t * (border[to].fZ - border[from].fZ);
        }
    }
    return true;
}

} // namespace varnolt
