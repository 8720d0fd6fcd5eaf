#pragma once

#include "acquisition/IPointSink.h"
#include "terrain/TMeshBuilder.h"

namespace varnolt {

/// Hands sampled points and the zone's border to the TIN builder held in a document's slot.
/// The slot is read at every call, so the owner may replace the builder; an empty slot drops
/// what it is given.
class TMeshBuilderPointSink final : public IPointSink {
public:
    explicit TMeshBuilderPointSink(TMeshBuilder* const& PMeshBuilder) : FMeshBuilder(PMeshBuilder) {}

    void AddPoint(double x, double y, double z, bool dupTest) override
    {
        if (FMeshBuilder != nullptr) FMeshBuilder->AddPoint(x, y, z, dupTest);
    }
    void AddPoints(const double* x, const double* y, const double* z, std::size_t n) override
    {
        if (FMeshBuilder != nullptr) FMeshBuilder->AddPoints(x, y, z, n);
    }
    void SetZoneBoundary(const std::vector<TPoint3D>& ring) override
    {
        if (FMeshBuilder != nullptr) FMeshBuilder->SetZoneBoundary(ring);
    }
    void ExpectPoints(std::int64_t dMore) override
    {
        if (FMeshBuilder != nullptr) FMeshBuilder->ReservePoints(dMore);
    }

private:
    TMeshBuilder* const& FMeshBuilder;
};

} // namespace varnolt
