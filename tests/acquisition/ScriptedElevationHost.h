#pragma once

// A map host for the elevation-service sampler: keeps the flight path and the rectangle the
// sampler draws, answers each elevation request with 512 samples evenly spaced along the
// path (heights from a function of longitude and latitude), and records what happened.

#include "acquisition/IElevationMapHost.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace varnolt::testing {

class TScriptedElevationHost final : public IElevationMapHost {
public:
    using THeight = std::function<double(double lon, double lat)>;

    explicit TScriptedElevationHost(THeight height = [](double, double) { return 100.0; }) : FHeight(std::move(height)) {}

    void DeleteFlightPathAllVertex() override { Path.clear(); }
    void AddFlightPathVertex(double fLat, double fLng) override { Path.push_back({fLng, fLat}); }
    void ExtractTerrainAware() override
    {
        Requests.push_back(Path);
        PauseSteps.push_back(0);
        Samples.clear();
        if (Path.size() < 2) return;
        std::vector<double> along{0.0};
        for (std::size_t i = 1; i < Path.size(); ++i) {
            along.push_back(along.back() + std::hypot(Path[i].fX - Path[i - 1].fX, Path[i].fY - Path[i - 1].fY));
        }
        std::size_t seg = 1;
        for (int n = 0; n < 512; ++n) {
            const double s = along.back() * n / 511.0;
            while (seg + 1 < Path.size() && along[seg] < s) ++seg;
            const double len = along[seg] - along[seg - 1];
            const double t = len > 0 ? (s - along[seg - 1]) / len : 0.0;
            TPoint3D p;
            p.fX = Path[seg - 1].fX + t * (Path[seg].fX - Path[seg - 1].fX);
            p.fY = Path[seg - 1].fY + t * (Path[seg].fY - Path[seg - 1].fY);
            // A real service answers longitudes in −180..180, whatever the path said.
            if (bWrapLongitudes && p.fX > 180.0) p.fX -= 360.0;
            p.fZ = FHeight(p.fX, p.fY);
            Samples.push_back(p);
        }
    }
    int GetTerrainAwareCount() override { return static_cast<int>(Samples.size()); }
    TPoint3D GetTerrainAwareVertex(int index) override
    {
        return index >= 0 && index < GetTerrainAwareCount() ? Samples[static_cast<std::size_t>(index)] : TPoint3D{};
    }
    void FreeTerrainAware() override { Samples.clear(); }
    void DrawRectangle(const TPoint2D& ptLT, const TPoint2D& ptRB) override
    {
        Rectangles.push_back({ptLT, ptRB});
        bRectangleShown = true;
    }
    void DeleteRectangle() override { bRectangleShown = false; }
    void ProcessMessages() override
    {
        if (!PauseSteps.empty()) ++PauseSteps.back();
    }

    struct TRectangle {
        TPoint2D ptLT, ptRB;
    };
    std::vector<TPoint2D> Path;                  ///< the flight path on the map now
    std::vector<std::vector<TPoint2D>> Requests; ///< the path of every elevation request
    std::vector<TPoint3D> Samples;               ///< the page's stored samples now
    std::vector<TRectangle> Rectangles;          ///< every rectangle drawn
    std::vector<int> PauseSteps;                 ///< event-pumping steps after each request
    bool bRectangleShown = false;
    bool bWrapLongitudes = false; ///< answer longitudes beyond 180° as negative

private:
    THeight FHeight;
};

} // namespace varnolt::testing
