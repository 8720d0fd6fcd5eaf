#pragma once

#include <cstdint>
#include <string>

namespace varnolt {

/// The user's unit system. Every value inside the program is metric; conversion to imperial
/// units happens only where a value is shown, typed or written to a CSV file.
enum TUnitSystem : std::uint8_t {
    US_METRIC = 1,
    US_IMPERIAL = 2,
};

/// Kinds of quantity, passed as small numbers (0 to 6). Kind 0 is a plain number.
enum TUnitKind : std::uint8_t {
    UK_NONE = 0,       ///< no unit, no conversion
    UK_MILLIMETRE = 1, ///< mm / in
    UK_CENTIMETRE = 2, ///< cm / in
    UK_METRE = 3,      ///< m / ft
    UK_KILOMETRE = 4,  ///< km / mi
    UK_HECTARE = 5,    ///< ha / acre
    UK_SPEED = 6,      ///< m/s / ft/s
};

/// Sets the process-wide unit system (1 metric, 2 imperial). The program starts metric.
void SetUnitSystem(std::uint8_t system);
std::uint8_t GetUnitSystem();

/// A metric value in the display unit of its kind: unchanged in the metric system or for
/// kind 0, multiplied by the kind's factor in the imperial system. A kind above 6 gives 0.
double ToDisplayUnits(double x, std::uint8_t kind);

/// The inverse of ToDisplayUnits: a typed value in the display unit back to metric.
double FromDisplayUnits(double x, std::uint8_t kind);

/// The label of a kind in the current system ("m", "ft", ...); "" for kind 0, for a kind
/// above 6 and for an unknown unit system.
std::string UnitLabel(std::uint8_t kind);

} // namespace varnolt
