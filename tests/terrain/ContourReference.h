#pragma once

// The committed gdal_contour figures the contour comparisons read, and the per-level
// comparison of a model's contours with them.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace varnolt::testing {

struct TLevelFigures {
    double fLength = 0.0;
    int dClosed = 0;
    int dOpen = 0;
};

/// A vertex of the zone the lines were clipped to: degrees and its UTM position by PROJ.
struct TReferenceZoneVertex {
    double fLon = 0.0, fLat = 0.0, fX = 0.0, fY = 0.0;
};

struct TContourReference {
    std::map<double, TLevelFigures> levels;
    std::vector<TReferenceZoneVertex> zone; ///< empty for the whole tile
};

/// Reads "level length closed open" lines and "zone lon lat x y" lines; '#' starts a comment.
inline TContourReference LoadContourReference(const std::string& path)
{
    TContourReference ref;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream row(line);
        if (line.rfind("zone ", 0) == 0) {
            std::string tag;
            TReferenceZoneVertex v;
            if (row >> tag >> v.fLon >> v.fLat >> v.fX >> v.fY) ref.zone.push_back(v);
            continue;
        }
        double level = 0.0;
        TLevelFigures f;
        if (row >> level >> f.fLength >> f.dClosed >> f.dOpen) ref.levels[level] = f;
    }
    return ref;
}

struct TContourAgreement {
    double fOurTotal = 0.0, fRefTotal = 0.0;
    int dOurRings = 0, dRefRings = 0;
    double fWorst = 0.0, fWorstLevel = 0.0; ///< largest relative length deviation of a level
    std::map<double, double> deviations;    ///< per level: our length / reference length − 1
};

/// Expects every reference level among ours and no other, each level's length within
/// fLevelTolerance (relative) of the reference; sums the lengths and closed rings.
inline TContourAgreement CompareLevels(const std::map<double, TLevelFigures>& ours, const std::map<double, TLevelFigures>& ref,
                                       double fLevelTolerance)
{
    TContourAgreement a;
    for (const auto& [level, r] : ref) {
        const auto it = ours.find(level);
        if (it == ours.end()) {
            ADD_FAILURE() << "level " << level << " missing";
            continue;
        }
        EXPECT_NEAR(it->second.fLength, r.fLength, fLevelTolerance * r.fLength) << "level " << level;
        const double fDeviation = it->second.fLength / r.fLength - 1.0;
        a.deviations[level] = fDeviation;
        if (std::fabs(fDeviation) > a.fWorst) {
            a.fWorst = std::fabs(fDeviation);
            a.fWorstLevel = level;
        }
        a.fOurTotal += it->second.fLength;
        a.fRefTotal += r.fLength;
        a.dOurRings += it->second.dClosed;
        a.dRefRings += r.dClosed;
    }
    for (const auto& [level, f] : ours) {
        EXPECT_EQ(ref.count(level), 1U) << "level " << level << " (" << f.fLength << " m) not in the reference";
    }
    return a;
}

} // namespace varnolt::testing
