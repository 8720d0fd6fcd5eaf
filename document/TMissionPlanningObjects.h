#pragma once

#include "geometry/TPoint.h"

#include <string>
#include <vector>

namespace varnolt {

// Members of the document that belong to flight-mission planning. The survey program creates
// and destroys them and otherwise leaves them alone; they hold data and do nothing else.

/// The flight mission calculator. Holds nothing the survey commands use.
class TMissionCalculatorObject {};

/// The GPS receiver link; the survey program only sets the position its emulator starts from.
class TGPSManager {
public:
    /// Where the receiver emulator starts (fX = longitude, fY = latitude, degrees).
    TPoint2D ptEmulatorStart;
};

/// One camera preset: a name and the sensor and lens figures of flight planning.
struct TCameraPreset {
    std::string sName;
    double fSensorWidth = 0.0;  ///< millimetres
    double fSensorHeight = 0.0; ///< millimetres
    double fFocalLength = 0.0;  ///< millimetres
    int dImageWidth = 0;        ///< pixels
    int dImageHeight = 0;       ///< pixels
};

/// The camera presets of flight planning.
class TCameraManager {
public:
    /// Adds the presets every new document starts with.
    void AddDefaultPresets();
    std::vector<TCameraPreset> Presets;
};

/// The photo list of a survey's flight; never stored.
class TPhotosManager {
public:
    std::vector<std::string> Files;
};

} // namespace varnolt
