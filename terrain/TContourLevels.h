#pragma once

#include "core/ports/IProgressSink.h"

#include <cstdint>

namespace varnolt {

class TContourSlicer;
class TPolylineManager;

/// Slices and chains every level of a slicer into contour polylines, appended to PLManager
/// level by level in ascending order, each level's polylines in TContourChainer's order: the
/// same polylines in the same order whatever the number of threads.
///
/// The levels are cut into bands of neighbouring levels (one pass over the triangles per
/// band). With more than one thread, worker threads slice each band's parts side by side
/// (the slicer's parts, consecutive runs of triangles, so each thread reads the mesh nearly in
/// order) and then chain its levels side by side, while the calling thread hands the finished
/// levels over in order and keeps calling progress (so a user
/// interface keeps pumping its events); small jobs run on the calling thread alone.
/// Progress is asked before each level is handed over; an abort request keeps the levels
/// handed over before it and drops the rest.
///
/// dThreads: the worker threads to use; 0 means one per processor core.
void ChainContourLevels(const TContourSlicer& slicer, double clStep, std::int32_t highlightEvery, TPolylineManager& PLManager,
                        IProgressSink& progress, unsigned dThreads = 0);

} // namespace varnolt
