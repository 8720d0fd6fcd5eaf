#pragma once

#include "acquisition/IElevationMapHost.h"
#include "mapbridge/TGoogleMapObject.h"

#include <functional>
#include <utility>

namespace varnolt {

/// The elevation-service sampler's view of the map host object: every operation goes to the
/// map page through TGoogleMapObject; ProcessMessages runs the application's event pump.
class TGoogleMapElevationHost final : public IElevationMapHost {
public:
    /// pumpEvents: lets pending events run (in the application, the event loop's
    /// processEvents; nothing when empty).
    TGoogleMapElevationHost(TGoogleMapObject& map, std::function<void()> pumpEvents)
        : FMap(map), FPumpEvents(std::move(pumpEvents))
    {
    }

    void DeleteFlightPathAllVertex() override { FMap.DeleteFlightPathAllVertex(); }
    void AddFlightPathVertex(double fLat, double fLng) override { FMap.AddFlightPathVertex(fLat, fLng); }
    void ExtractTerrainAware() override { FMap.ExtractTerrainAware(); }
    int GetTerrainAwareCount() override { return FMap.GetTerrainAwareCount(); }
    TPoint3D GetTerrainAwareVertex(int index) override { return FMap.GetTerrainAwareVertex(index); }
    void FreeTerrainAware() override { FMap.FreeTerrainAware(); }
    void DrawRectangle(const TPoint2D& ptLT, const TPoint2D& ptRB) override { FMap.DrawRectangle(ptLT, ptRB); }
    void DeleteRectangle() override { FMap.DeleteRectangle(); }
    void ProcessMessages() override
    {
        if (FPumpEvents) FPumpEvents();
    }

private:
    TGoogleMapObject& FMap;
    std::function<void()> FPumpEvents;
};

} // namespace varnolt
