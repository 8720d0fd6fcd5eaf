/*
 * Keeps one process-wide unit system and converts metric values to and from the display unit of a
 * kind by a table factor. Values are multiplied on the way out and divided on the way in. Any
 * system value other than imperial leaves numbers unchanged.
 */
#include "core/UnitSystem.h"

#include <array>

namespace varnolt {
namespace {

struct TUnitKindInfo {
    const char* sMetric;
    const char* sImperial;
    double fToImperial; // metric value × factor = imperial value
};

// Indexed by TUnitKind; e.g. kind 3 in imperial turns 100 m into about 328.08 ft.
constexpr std::array<TUnitKindInfo, 7> kKinds{{
    {"", "", 1.0},
    {"mm", "in", 0.0393700787401575},
    {"cm", "in", 0.3937007874015748},
    {"m", "ft", 3.280839895013123},
    {"km", "mi", 0.621371192237334},
    {"ha", "acre", 2.471053814671653},
    {"m/s", "ft/s", 3.280839895013123},
}};

std::uint8_t gUnitSystem = US_METRIC;

} // namespace

void SetUnitSystem(std::uint8_t system) { gUnitSystem = system; }

std::uint8_t GetUnitSystem() { return gUnitSystem; }

double ToDisplayUnits(double x, std::uint8_t kind)
{
    // A kind outside the table gives 0 before the system is looked at.
    if (kind >= kKinds.size()) return 0.0;
    if (gUnitSystem != US_IMPERIAL) return x;
    return x * kKinds[kind].fToImperial;
}

double FromDisplayUnits(double x, std::uint8_t kind)
{
    if (kind >= kKinds.size()) return 0.0;
    if (gUnitSystem != US_IMPERIAL) return x;
    return x / kKinds[kind].fToImperial;
}

std::string UnitLabel(std::uint8_t kind)
{
    if (kind >= kKinds.size()) return {};
    switch (gUnitSystem) {
    case US_METRIC: return kKinds[kind].sMetric;
    case US_IMPERIAL: return kKinds[kind].sImperial;
    default: return {};
    }
}

} // namespace varnolt
