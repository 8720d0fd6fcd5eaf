/*
 * Loads one .hgt cell, taking its south-west corner from the file name and its heights from
 * exactly kSize*kSize big-endian samples. It answers heights by bilinear interpolation between the
 * four samples around a point.
 */
#include "localservice/THeightGrid.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace varnolt::localservice {

bool THeightGrid::Load(const std::string& sPath)
{
    FHeights.clear();
    // The cell from the name: [NS]dd[EW]ddd.hgt
    const std::size_t slash = sPath.find_last_of("/\\");
    const std::string name = sPath.substr(slash == std::string::npos ? 0 : slash + 1);
    // Only the first seven characters are checked; whatever follows them, such as the extension,
    // is ignored.
    if (name.size() < 7) return false;
    const char ns = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    const char ew = static_cast<char>(std::toupper(static_cast<unsigned char>(name[3])));
    if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W')) return false;
    for (std::size_t i : {1U, 2U, 4U, 5U, 6U}) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    }
    // For example, "S12E034" gives lat 12 and lng 34, and the corner below becomes (-12, 34).
    const int lat = std::stoi(name.substr(1, 2));
    const int lng = std::stoi(name.substr(4, 3));

    std::ifstream in(sPath, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(kSize) * kSize * 2);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file longer than the grid is refused as well as a short one, and FHeights stays empty.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size()) || in.peek() != std::char_traits<char>::eof()) return false;
    FHeights.resize(static_cast<std::size_t>(kSize) * kSize);
    for (std::size_t i = 0; i < FHeights.size(); ++i) {
        // Two bytes, high first, are read as unsigned and then reinterpreted as signed, so 0xFF
        // 0xFE gives -2.
        FHeights[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]));
    }
    FSouth = ns == 'N' ? lat : -lat;
    FWest = ew == 'E' ? lng : -lng;
    return true;
}

bool THeightGrid::Contains(double fLat, double fLng) const
{
    return IsLoaded() && fLat >= FSouth && fLat <= FSouth + 1 && fLng >= FWest && fLng <= FWest + 1;
}

double THeightGrid::HeightAt(double fLat, double fLng) const
{
    if (!Contains(fLat, fLng)) return 0.0;
    // Row 0 is the northern edge: r is 0 at fLat = FSouth + 1 and 1200 at FSouth. Columns grow
    // eastward from FWest.
    const double r = (FSouth + 1 - fLat) * (kSize - 1);
    const double c = (fLng - FWest) * (kSize - 1);
    // Clamping to kSize - 2 keeps the lower and right neighbours in range on the last row and
    // column, where fr or fc then reaches 1.
    const int r0 = std::min(static_cast<int>(r), kSize - 2);
    const int c0 = std::min(static_cast<int>(c), kSize - 2);
    const double fr = r - r0;
    const double fc = c - c0;
    const double top = Sample(r0, c0) * (1 - fc) + Sample(r0, c0 + 1) * fc;
    const double bottom = Sample(r0 + 1, c0) * (1 - fc) + Sample(r0 + 1, c0 + 1) * fc;
    return top * (1 - fr) + bottom * fr;
}

} // namespace varnolt::localservice
