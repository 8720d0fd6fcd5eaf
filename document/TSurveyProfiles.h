#pragma once

#include "geometry/TPoint.h"

#include <cstdint>
#include <string>
#include <vector>

namespace varnolt {

class TBlockReader;
class TBlockWriter;

/// A profile line the user drew: an open polyline in plane metres (UTM), with a name.
struct TProfileLine {
    std::string sName;
    std::vector<TPoint2D> points;
};

/// The profile lines of one survey, in the order they were drawn.
///
/// Block of a project file: Int32 version 1, Int32 count, then per line its name (UStr), Int32
/// point count and the points as two Doubles each (easting, northing).
class TSurveyProfiles {
public:
    static constexpr std::int32_t kVersion = 1;
    static constexpr std::int32_t kMaxLines = 256;
    static constexpr std::int32_t kMaxPoints = 4096;    ///< per line
    static constexpr std::int32_t kMaxNameLength = 256; ///< UTF-16 units, checked on loading as UTF-8 bytes / 4

    /// Appends a line; false, adding nothing, with fewer than 2 or more than kMaxPoints points,
    /// or when kMaxLines are already kept.
    bool Add(TProfileLine line);
    /// Removes line i (0-based); false outside the list.
    bool Remove(std::size_t i);
    void Clear() { lines.clear(); }
    bool Empty() const { return lines.empty(); }
    const std::vector<TProfileLine>& Lines() const { return lines; }
    /// "Profile <n>" for the first n not yet used by a line.
    std::string NextName() const;

    void SaveToFile(TBlockWriter& f) const;
    /// Replaces the lines by the block's; throws TBlockFileError (leaving the lines as they
    /// were) on another version, a count beyond the capacities or the file, a line of fewer
    /// than two points, or a file that ends inside the block. Coordinates are judged by the
    /// loaded-survey checks.
    void LoadFromFile(TBlockReader& f);

private:
    std::vector<TProfileLine> lines;
};

} // namespace varnolt
