#pragma once

#include <chrono>

#include "geometry/TPoint.h"

namespace varnolt {

/// What the elevation-service sampler needs from the map host: the flight path it lays over
/// the map, the page's elevation samples along that path, the highlight rectangle, and a way
/// to let pending events run while it paces the service. Geographic points hold the
/// longitude in fX and the latitude in fY.
class IElevationMapHost {
public:
    virtual ~IElevationMapHost() = default;

    virtual void DeleteFlightPathAllVertex() = 0;
    virtual void AddFlightPathVertex(double fLat, double fLng) = 0;
    /// Asks the elevation service for 512 samples evenly spaced along the flight path and
    /// returns once the page has stored the answer.
    virtual void ExtractTerrainAware() = 0;
    virtual int GetTerrainAwareCount() = 0;
    /// Sample index as (longitude, latitude, elevation in metres).
    virtual TPoint3D GetTerrainAwareVertex(int index) = 0;
    /// Empties the page's stored samples.
    virtual void FreeTerrainAware() = 0;
    /// ptLT north-west corner, ptRB south-east corner.
    virtual void DrawRectangle(const TPoint2D& ptLT, const TPoint2D& ptRB) = 0;
    virtual void DeleteRectangle() = 0;
    /// Lets pending window messages run.
    virtual void ProcessMessages() = 0;
    /// How long one path's samples take beyond the sampler's own pauses: the service's request
    /// pacing, for the time the user is told before the work starts (none for the map page).
    virtual std::chrono::milliseconds TimePerPath() const { return std::chrono::milliseconds{0}; }
};

} // namespace varnolt
