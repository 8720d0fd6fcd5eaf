#pragma once

#include <functional>
#include <iosfwd>
#include <string>

namespace varnolt {

/// Where a demonstration survey runs and writes.
struct TDemoOptions {
    /// Folder of everything the run writes (created when missing): the exports, the project
    /// file, the screenshots, the downloads and the run's own settings file.
    std::string sOutDir;
    /// Base address of the server behind every outside service (the local service).
    std::string sServicesBase;
    /// Longest wait for the map page to load, in milliseconds.
    int dPageTimeoutMs = 120000;
    /// Loads an interface language by index, as the program does (empty: English only). The
    /// run starts in the language stored in its settings file, OUTDIR/settings/settings.ini.
    std::function<bool(int)> LoadLanguage;
};

/// A survey from start to end through the real main window, without a user: a zone on the
/// terrain the project carries is drawn through the map page, the terrain model is acquired
/// from the elevation service, from SRTM3 and from the 30 m SRTM 1″ tiles (the contour lines
/// follow this last model), contour lines are built, an image mosaic is
/// acquired, the survey view is shown, the survey is exported (DXF, binary PLY, GeoCSV, PNG with
/// world file, OBJ), saved as a project and opened again. Questions are answered Yes, every step
/// is printed to out with its figures, and screenshots of the map page and the survey view are
/// saved. Needs a QApplication (any platform, "offscreen" included).
///
/// Answers 0 when every step did what it should, 1 otherwise (the summary says which step).
int RunDemonstration(const TDemoOptions& options, std::ostream& out);

} // namespace varnolt
