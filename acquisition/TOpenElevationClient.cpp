/*
 * Fetches terrain heights from an open JSON elevation API for points sampled along flight paths.
 * TOpenElevationClient splits points into batches of at most dMaxLocations and builds one URL per
 * batch. It spaces requests at least minInterval apart using FLast and FRequests, waits out 429
 * answers, and appends the parsed heights in point order. TOpenElevationHost collects the path
 * vertices and forwards them, the rectangle and message calls to an optional map. On
 * ExtractTerrainAware it spaces kSamplesAlongPath points along the path on the sphere, asks the
 * client for their heights, keeps those with data and counts failed paths.
 */
#include "acquisition/TOpenElevationClient.h"

#include "core/JsonScan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <thread>

namespace varnolt {

namespace {

// Degrees to radians.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Unit vector on the sphere: latitude 0, longitude 0 gives (1, 0, 0), and latitude 90 gives (0, 0,
// 1).
std::array<double, 3> ToVector(const TGeoPoint& p)
{
    return {std::cos(p.fLat * kDeg) * std::cos(p.fLon * kDeg), std::cos(p.fLat * kDeg) * std::sin(p.fLon * kDeg),
            std::sin(p.fLat * kDeg)};
}

// Central angle in radians as atan2(|a x b|, a . b). This stays accurate for tiny angles, where
// acos of the dot product loses precision.
double Angle(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    const std::array<double, 3> c = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return std::atan2(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

// A coordinate in the request: invariant text, seven decimals (about a centimetre).
std::string Coordinate(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7f", v);
    return buf;
}

} // namespace

TOpenElevationClient::TOpenElevationClient(TOpenElevationService service, IDownloader& downloader)
    : FService(std::move(service)), FDownloader(downloader),
      FSleep([](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); })
{
    while (!FService.sBaseUrl.empty() && FService.sBaseUrl.back() == '/') FService.sBaseUrl.pop_back();
    // At least one location per batch keeps the step in Elevations and the divisor in PacedTime
    // above zero.
    FService.dMaxLocations = std::max(1, FService.dMaxLocations);
}

std::string TOpenElevationClient::RequestUrl(const std::vector<TGeoPoint>& batch) const
{
    std::string s = FService.sBaseUrl + "/v1/" + FService.sDataset + "?locations=";
    for (std::size_t i = 0; i < batch.size(); ++i) {
        // The "|" separator is written percent-encoded, giving e.g.
        // ".../v1/srtm90m?locations=lat,lng%7Clat,lng".
        if (i > 0) s += "%7C"; // "|"
        s += Coordinate(batch[i].fLat) + "," + Coordinate(batch[i].fLon);
    }
    return s;
}

std::chrono::milliseconds TOpenElevationClient::PacedTime(std::int32_t dCount) const
{
    // One request per batch, each at least an interval after the one before: across a run of
    // paths, every batch costs one interval.
    const std::int64_t dRequests = (std::max<std::int64_t>(0, dCount) + FService.dMaxLocations - 1) / FService.dMaxLocations;
    return FService.minInterval * dRequests;
}

void TOpenElevationClient::WaitForTurn()
{
    // The first request goes out at once. Later ones sleep off whatever remains of minInterval
    // since FLast.
    if (FRequests > 0) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - FLast);
        if (elapsed < FService.minInterval) FSleep(FService.minInterval - elapsed);
    }
    FLast = std::chrono::steady_clock::now();
    ++FRequests;
}

bool TOpenElevationClient::Batch(const std::vector<TGeoPoint>& batch, std::vector<double>& heights)
{
    const std::string sUrl = RequestUrl(batch);
    // The loop leaves only by return. A 429 answer within dMaxRetries goes round again; after that
    // it falls through to the non-200 branch.
    for (std::int32_t attempt = 0;; ++attempt) {
        WaitForTurn();
        THttpReply reply;
        try {
            // A failed or throwing download ends the batch at once with no retry.
            if (!FDownloader.GetReply(sUrl, reply)) {
                FLastReason = FDownloader.LastError();
                FLastError = "The elevation service could not be reached: " + FLastReason;
                return false;
            }
        } catch (const std::exception& error) {
            FLastReason = error.what();
            FLastError = "The elevation service could not be reached: " + FLastReason;
            return false;
        }
        // The next pause counts from the answer: the service took this request in before it
        // answered, so an interval after the answer is an interval after it arrived there too,
        // however long either request travelled.
        FLast = std::chrono::steady_clock::now();
        // attempt starts at 0, so a batch is sent at most dMaxRetries + 1 times.
        if (reply.dStatus == 429 && attempt < FService.dMaxRetries) {
            // Asked to slow down: wait as long as told, then ask again.
            const auto wait = reply.dRetryAfterS >= 0 ? std::chrono::milliseconds(std::int64_t{reply.dRetryAfterS} * 1000)
                                                      : FService.minInterval;
            // A negative dRetryAfterS means no Retry-After was given. A value of 3 waits 3000 ms.
            FSleep(wait);
            // The next WaitForTurn counts its full interval from the end of this wait.
            FLast = std::chrono::steady_clock::now();
            continue;
        }
        if (reply.dStatus != 200) {
            FLastReason = "HTTP " + std::to_string(reply.dStatus);
            // The text of the first "error" member, if any, is appended to the message.
            const std::vector<TJsonValue> errors = JsonMemberValues(reply.sBody, "error");
            FLastError = "The elevation service answered HTTP " + std::to_string(reply.dStatus) +
                         (errors.empty() ? std::string() : ": " + errors.front().sText);
            return false;
        }
        const std::vector<TJsonValue> status = JsonMemberValues(reply.sBody, "status");
        const std::vector<TJsonValue> values = JsonMemberValues(reply.sBody, "elevation");
        // Heights are matched to places only by order, so a count that differs from the batch
        // rejects the whole answer.
        if (status.empty() || status.front().sText != "OK" || values.size() != batch.size()) {
            FLastError = "The elevation service's answer is not readable (" + std::to_string(values.size()) + " elevations for " +
                         std::to_string(batch.size()) + " places)";
            FLastReason = FLastError;
            return false;
        }
        // A non-numeric elevation becomes NaN. Heights from successive batches accumulate in point
        // order.
        for (const TJsonValue& v : values) heights.push_back(v.Number().value_or(std::numeric_limits<double>::quiet_NaN()));
        return true;
    }
}

bool TOpenElevationClient::Elevations(const std::vector<TGeoPoint>& points, std::vector<double>& heights)
{
    FLastError.clear();
    FLastReason.clear();
    heights.clear();
    heights.reserve(points.size());
    const auto step = static_cast<std::size_t>(FService.dMaxLocations);
    // For example, 512 points with a step of 100 give batches starting at 0, 100, ..., 500; the
    // last one holds 12 points.
    for (std::size_t at = 0; at < points.size(); at += step) {
        const std::vector<TGeoPoint> batch(points.begin() + static_cast<std::ptrdiff_t>(at),
                                           points.begin() + static_cast<std::ptrdiff_t>(std::min(points.size(), at + step)));
        if (!Batch(batch, heights)) {
            // A failure discards the heights of earlier batches, so no partial result is returned.
            heights.clear();
            return false;
        }
    }
    return true;
}

std::vector<TGeoPoint> TOpenElevationHost::SamplePath(const std::vector<TGeoPoint>& path, int dCount)
{
    std::vector<TGeoPoint> samples;
    // An empty path or a count below 1 gives no samples.
    if (path.empty() || dCount < 1) return samples;
    if (path.size() == 1 || dCount == 1) return std::vector<TGeoPoint>(static_cast<std::size_t>(dCount), path.front());
    std::vector<std::array<double, 3>> v;
    for (const TGeoPoint& p : path) v.push_back(ToVector(p));
    std::vector<double> along(path.size(), 0.0);
    // along[i] is the arc length in radians from the path's start to vertex i.
    for (std::size_t i = 1; i < path.size(); ++i) along[i] = along[i - 1] + Angle(v[i - 1], v[i]);
    const double total = along.back();
    std::size_t seg = 1;
    for (int k = 0; k < dCount; ++k) {
        // Even spacing: k = 0 gives distance 0, and k = dCount - 1 gives the whole length.
        const double d = total * k / (dCount - 1);
        while (seg + 1 < path.size() && along[seg] < d) ++seg;
        // seg only moves forward, so the samples walk the segments once in order. A repeated
        // vertex gives len 0, which yields the segment's start point.
        const double len = along[seg] - along[seg - 1];
        const double t = len > 0 ? std::clamp((d - along[seg - 1]) / len, 0.0, 1.0) : 0.0;
        std::array<double, 3> p = v[seg - 1];
        if (len > 1e-15) {
            // Spherical interpolation along the great circle: t = 0 gives v[seg-1] and t = 1 gives
            // v[seg]. The 1e-15 guard avoids dividing by the sine of a near-zero angle.
            const double a = std::sin((1 - t) * len) / std::sin(len), b = std::sin(t * len) / std::sin(len);
            for (std::size_t j = 0; j < 3; ++j) p[j] = a * v[seg - 1][j] + b * v[seg][j];
        }
        // Converts back to {longitude, latitude}, the member order AddFlightPathVertex also
        // stores.
        samples.push_back({std::atan2(p[1], p[0]) / kDeg, std::atan2(p[2], std::hypot(p[0], p[1])) / kDeg});
    }
    return samples;
}

void TOpenElevationHost::DeleteFlightPathAllVertex()
{
    FPath.clear();
    if (FMap != nullptr) FMap->DeleteFlightPathAllVertex();
}

void TOpenElevationHost::AddFlightPathVertex(double fLat, double fLng)
{
    // Stored longitude first, matching TGeoPoint's brace order used by SamplePath.
    FPath.push_back({fLng, fLat});
    if (FMap != nullptr) FMap->AddFlightPathVertex(fLat, fLng);
}

void TOpenElevationHost::ExtractTerrainAware()
{
    FSamples.clear();
    FLastError.clear();
    const std::vector<TGeoPoint> positions = SamplePath(FPath, kSamplesAlongPath);
    std::vector<double> heights;
    if (!FClient.Elevations(positions, heights)) {
        FLastError = FClient.LastError();
        // Every failure is counted, but only the first one's reason is kept.
        if (FFailedPaths++ == 0) FFirstFailureReason = FClient.LastReason();
        return;
    }
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Skipped samples shift later ones, so FSamples indices need not match positions.
        if (std::isnan(heights[i])) continue; // no data there
        TPoint3D p;
        p.fX = positions[i].fLon;
        p.fY = positions[i].fLat;
        p.fZ = heights[i];
        FSamples.push_back(p);
    }
}

TPoint3D TOpenElevationHost::GetTerrainAwareVertex(int index)
{
    if (index < 0 || index >= static_cast<int>(FSamples.size())) return {};
    return FSamples[static_cast<std::size_t>(index)];
}

void TOpenElevationHost::DrawRectangle(const TPoint2D& ptLT, const TPoint2D& ptRB)
{
    // This and the next two methods only forward to the map when there is one; without a map they
    // do nothing.
    if (FMap != nullptr) FMap->DrawRectangle(ptLT, ptRB);
}

void TOpenElevationHost::DeleteRectangle()
{
    if (FMap != nullptr) FMap->DeleteRectangle();
}

void TOpenElevationHost::ProcessMessages()
{
    if (FMap != nullptr) FMap->ProcessMessages();
}

} // namespace varnolt
