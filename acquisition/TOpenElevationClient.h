#pragma once

#include "acquisition/IElevationMapHost.h"
#include "core/ports/IDownloader.h"
#include "geometry/TGeoPoint.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace varnolt {

/// Where the open elevation API is and how it may be used.
struct TOpenElevationService {
    static constexpr const char* kDefaultBase = "https://api.opentopodata.org";
    static constexpr const char* kDefaultDataset = "srtm90m";

    std::string sBaseUrl = kDefaultBase; ///< scheme and host, no trailing slash
    std::string sDataset = kDefaultDataset;
    std::int32_t dMaxLocations = 100;            ///< locations one request may carry
    std::chrono::milliseconds minInterval{1000}; ///< between two requests
    std::int32_t dMaxRetries = 5;                ///< "too many requests" answers tolerated per batch
};

/// Elevations from an elevation API in the open JSON format:
///
///     GET <base>/v1/<dataset>?locations=lat,lng|lat,lng|...
///     {"results":[{"elevation":123.4,"location":{"lat":..,"lng":..}}, ...], "status":"OK"}
///
/// Points are sent in batches of at most dMaxLocations, no closer together than minInterval. A
/// 429 answer is waited out for the time its Retry-After names (the interval when it names
/// none) and the batch is asked again, up to dMaxRetries times.
class TOpenElevationClient {
public:
    TOpenElevationClient(TOpenElevationService service, IDownloader& downloader);

    /// The waits (std::this_thread::sleep_for unless changed; tests record them).
    void SetSleep(std::function<void(std::chrono::milliseconds)> sleep) { FSleep = std::move(sleep); }

    /// The request for one batch.
    std::string RequestUrl(const std::vector<TGeoPoint>& batch) const;

    /// The elevations of points (metres), in their order; NaN where the dataset has none.
    /// False, with LastError set, when a batch got no usable answer.
    bool Elevations(const std::vector<TGeoPoint>& points, std::vector<double>& heights);

    /// Requests sent so far (429 answers included).
    std::int32_t RequestCount() const { return FRequests; }
    const std::string& LastError() const { return FLastError; }
    /// The transfer's own words for the last failure: "HTTP <status>" when the service
    /// answered with an error, else the downloader's reason ("" when nothing failed).
    const std::string& LastReason() const { return FLastReason; }
    const std::string& BaseUrl() const { return FService.sBaseUrl; }
    /// The shortest time that asking for dCount places takes, paced as the service asks.
    std::chrono::milliseconds PacedTime(std::int32_t dCount) const;

private:
    bool Batch(const std::vector<TGeoPoint>& batch, std::vector<double>& heights);
    void WaitForTurn();

    TOpenElevationService FService;
    IDownloader& FDownloader;
    std::function<void(std::chrono::milliseconds)> FSleep;
    std::chrono::steady_clock::time_point FLast{};
    std::int32_t FRequests = 0;
    std::string FLastError;
    std::string FLastReason;
};

/// The elevation-service sampler's host when the elevations come from the open API: the flight
/// path and the block rectangle still go to the map (when there is one), while the samples
/// along the path are computed here and asked of the API. A failed request stores no samples,
/// like a failed page request.
class TOpenElevationHost final : public IElevationMapHost {
public:
    static constexpr int kSamplesAlongPath = 512;

    /// pMap: the map that shows the path (nullptr: none, as on the command line).
    TOpenElevationHost(TOpenElevationClient& client, IElevationMapHost* pMap) : FClient(client), FMap(pMap) {}

    /// dCount positions evenly spaced along the path (first at its start, last at its end),
    /// distances measured on the sphere. The path's single point dCount times when it has one.
    static std::vector<TGeoPoint> SamplePath(const std::vector<TGeoPoint>& path, int dCount);

    void DeleteFlightPathAllVertex() override;
    void AddFlightPathVertex(double fLat, double fLng) override;
    void ExtractTerrainAware() override;
    int GetTerrainAwareCount() override { return static_cast<int>(FSamples.size()); }
    TPoint3D GetTerrainAwareVertex(int index) override;
    void FreeTerrainAware() override { FSamples.clear(); }
    void DrawRectangle(const TPoint2D& ptLT, const TPoint2D& ptRB) override;
    void DeleteRectangle() override;
    void ProcessMessages() override;
    std::chrono::milliseconds TimePerPath() const override { return FClient.PacedTime(kSamplesAlongPath); }

    /// Why the last ExtractTerrainAware stored nothing ("" when it stored samples).
    const std::string& LastError() const { return FLastError; }
    /// Paths whose samples could not be had since the host was made, and the client's
    /// LastReason for the first of them (a survey goes on past a failed path, as it does past
    /// a failed page request, but the caller must say that the model has a hole).
    std::int32_t FailedPaths() const { return FFailedPaths; }
    const std::string& FirstFailureReason() const { return FFirstFailureReason; }

private:
    TOpenElevationClient& FClient;
    IElevationMapHost* FMap;
    std::vector<TGeoPoint> FPath;
    std::vector<TPoint3D> FSamples;
    std::string FLastError;
    std::int32_t FFailedPaths = 0;
    std::string FFirstFailureReason;
};

} // namespace varnolt
