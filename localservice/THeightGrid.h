#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace varnolt::localservice {

/// One SRTM3 tile in memory: 1201 x 1201 big-endian signed 16-bit heights in metres, rows
/// from north to south, covering the 1 x 1 degree cell whose south-west corner is
/// (dSouth, dWest). Samples are 3 arc-seconds apart; edges are shared with the neighbours.
class THeightGrid {
public:
    static constexpr int kSize = 1201;

    /// Reads a ".hgt" file named like "N44W072.hgt" (the name gives the cell). False, with
    /// the grid left empty, when the file is missing, has the wrong size or a bad name.
    bool Load(const std::string& sPath);
    bool IsLoaded() const { return !FHeights.empty(); }

    /// True when (fLat, fLng) in degrees lies inside the cell (edges included).
    bool Contains(double fLat, double fLng) const;
    /// Bilinear height in metres; 0 outside the cell.
    double HeightAt(double fLat, double fLng) const;
    int South() const { return FSouth; }
    int West() const { return FWest; }

private:
    double Sample(int row, int col) const { return FHeights[static_cast<std::size_t>(row) * kSize + col]; }

    std::vector<std::int16_t> FHeights;
    int FSouth = 0;
    int FWest = 0;
};

} // namespace varnolt::localservice
