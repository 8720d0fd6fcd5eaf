/*
 * Builds the answers of the local service's map and elevation imitations: JSON texts for
 * elevation, geocoding and place search, a fixed location line, and 256-pixel PNG map tiles drawn
 * from a THeightGrid. ParseLatLngList and SamplePath turn request texts into latitude and
 * longitude pairs, which are looked up with THeightGrid::Contains and HeightAt and written with
 * Number. Tiles follow the Web Mercator tile scheme: RenderTilePng colours each pixel from heights
 * and hill shading, overlays the graticule from GraticuleCover, and hands the RGB buffer to
 * EncodePng, which builds the PNG chunks with zlib. Place names resolve through the fixed table in
 * FindPlace.
 */
#include "localservice/MapServiceAnswers.h"

#include "localservice/TStaticMapRenderer.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace varnolt::localservice {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kEarthRadius = 6378137.0; // metres
constexpr int kTileSize = 256;
// Upper bound on locations and path samples in the elevation answers; ElevationLocationsAnswer and
// SamplePath reject anything larger.
constexpr int kMaxSamples = 512;
// Location limit of OpenElevationAnswer, which is also reported in its error text.
constexpr std::size_t kMaxOpenLocations = 100;

std::string Number(double v)
{
    char buf[32];
    // Ten significant digits, in the shorter of fixed or exponent form: 44.270489 prints as
    // 44.270489 and 1e-12 as 1e-12.
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

// ---- PNG ----------------------------------------------------------------------------------

void PutU32(std::string& s, std::uint32_t v)
{
    // Big-endian, as PNG requires for lengths, sizes and CRCs.
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void PutChunk(std::string& png, const char* type, const std::string& data)
{
    PutU32(png, static_cast<std::uint32_t>(data.size()));
    // The CRC covers the four type bytes and the data but not the length, so type and data are
    // joined before crc32 is taken.
    std::string body(type, 4);
    body += data;
    png += body;
    PutU32(png,
           static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// ---- tiles ----------------------------------------------------------------------------------

struct TRgb {
    double r, g, b;
};

// Linear blend: t = 0 gives a, t = 1 gives b and t = 0.5 the midpoint.
TRgb Mix(const TRgb& a, const TRgb& b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Colour relief: valley green, forest, rock brown, summit grey-white (heights in metres).
TRgb Relief(double h)
{
    static const std::array<std::pair<double, TRgb>, 5> ramp = {
        {{100, {70, 120, 60}}, {500, {60, 100, 45}}, {900, {120, 110, 70}}, {1300, {140, 120, 95}}, {1900, {225, 225, 220}}}};
    // Heights below 100 m and above 1900 m take the end colours. Example: 700 m lies halfway
    // between 500 and 900, so the colour is (90, 105, 57.5).
    if (h <= ramp.front().first) return ramp.front().second;
    for (std::size_t i = 1; i < ramp.size(); ++i) {
        if (h <= ramp[i].first) {
            return Mix(ramp[i - 1].second, ramp[i].second, (h - ramp[i - 1].first) / (ramp[i].first - ramp[i - 1].first));
        }
    }
    return ramp.back().second;
}

// Lambertian hill shading, light from the north-west at 45 degrees; 0 (dark) to 1.
double Shade(const THeightGrid& grid, double lat, double lng, double step)
{
    // Ground metres spanned by step degrees of longitude, which shrink with the cosine of the
    // latitude, and by step degrees of latitude.
    const double dx = step * kDeg * kEarthRadius * std::cos(lat * kDeg);
    const double dy = step * kDeg * kEarthRadius;
    // Central differences over two steps, giving metres of height per metre of ground.
    const double dzdx = (grid.HeightAt(lat, lng + step) - grid.HeightAt(lat, lng - step)) / (2 * dx);
    const double dzdy = (grid.HeightAt(lat + step, lng) - grid.HeightAt(lat - step, lng)) / (2 * dy);
    // Surface normal (-dz/dx, -dz/dy, 1), light direction from azimuth 315, altitude 45.
    const double lx = -std::sqrt(0.5) * std::cos(45 * kDeg);
    const double ly = std::sqrt(0.5) * std::cos(45 * kDeg);
    const double lz = std::sin(45 * kDeg);
    const double n = std::sqrt(dzdx * dzdx + dzdy * dzdy + 1);
    // Dot product of the unit normal and the light. Flat ground gives lz, about 0.71, and slopes
    // facing away from the light clamp to 0.
    return std::clamp((-dzdx * lx - dzdy * ly + lz) / n, 0.0, 1.0);
}

// ---- parsing ----------------------------------------------------------------------------------

} // namespace

bool ParseNumberText(const std::string& s, double& value)
{
    // The whole text must be one finite number: "12.5" passes, while "12.5x", "1e999", "nan" and
    // "" fail. value changes only on success. errno is reset first because strtod sets it but
    // never clears it.
    if (s.empty()) return false;
    char* stop = nullptr;
    errno = 0;
    const double f = std::strtod(s.c_str(), &stop);
    if (*stop != '\0' || errno == ERANGE || !std::isfinite(f)) return false;
    value = f;
    return true;
}

namespace {

bool ParseLatLngList(const std::string& s, std::vector<std::pair<double, double>>& out)
{
    out.clear();
    std::size_t pos = 0;
    // The loop runs once past the last '|' so that the final item is read. An empty item, such as
    // the one after a trailing '|', has no comma and fails the whole list.
    while (pos <= s.size()) {
        std::size_t end = s.find('|', pos);
        if (end == std::string::npos) end = s.size();
        const std::string item = s.substr(pos, end - pos);
        const std::size_t comma = item.find(',');
        if (comma == std::string::npos) return false;
        double lat = 0.0, lng = 0.0;
        if (!ParseNumberText(item.substr(0, comma), lat) || !ParseNumberText(item.substr(comma + 1), lng)) return false;
        // Example: "44.27,-71.30|44.38,-71.17" gives two pairs; any item out of range rejects the
        // entire list.
        if (std::fabs(lat) > 90 || std::fabs(lng) > 180) return false;
        out.emplace_back(lat, lng);
        pos = end + 1;
    }
    return !out.empty();
}

std::string InvalidRequest() { return "{\"results\":[],\"status\":\"INVALID_REQUEST\"}"; }

std::string ElevationResults(const THeightGrid& grid, const std::vector<std::pair<double, double>>& points)
{
    std::string s = "{\"results\":[";
    bool bFirst = true;
    for (const auto& [lat, lng] : points) {
        // Points outside the grid are dropped, so there can be fewer results than points asked
        // for, and an empty result list still has status OK.
        if (!grid.Contains(lat, lng)) continue;
        if (!bFirst) s += ",";
        bFirst = false;
        s += "{\"elevation\":" + Number(grid.HeightAt(lat, lng)) + ",\"location\":{\"lat\":" + Number(lat) +
             ",\"lng\":" + Number(lng) + "},\"resolution\":90}";
    }
    return s + "],\"status\":\"OK\"}";
}

// Unit vector of a position.
std::array<double, 3> ToVector(double lat, double lng)
{
    return {std::cos(lat * kDeg) * std::cos(lng * kDeg), std::cos(lat * kDeg) * std::sin(lng * kDeg), std::sin(lat * kDeg)};
}

double Angle(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    // The angle comes from atan2 of the cross-product length and the dot product, which stays
    // accurate for very small and near-180-degree angles.
    const std::array<double, 3> c = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return std::atan2(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

// How much of each pixel column (row) of a tile the graticule's meridians (parallels) cover,
// 0 to 1. A line is one pixel wide and centred on its exact position, so a line between two
// pixel centres tints both: the coverage-weighted mean of a line's pixels is its position.
struct TGraticuleCover {
    std::array<double, kTileSize> cols{};
    std::array<double, kTileSize> rows{};
};

double Overlap(double a0, double a1, double b0, double b1) { return std::max(0.0, std::min(a1, b1) - std::max(a0, b0)); }

// Adds a line at pixel position fAt (continuous, 0 at the tile's edge) to the coverage.
void AddLine(std::array<double, kTileSize>& cover, double fAt)
{
    // A line one pixel wide can only touch floor(fAt) and its two neighbours. Example: fAt = 10.3
    // spans 9.8 to 10.8, giving pixel 9 a coverage of 0.2 and pixel 10 a coverage of 0.8. Their
    // centres, weighted that way, average 10.3.
    const int first = std::max(0, static_cast<int>(std::floor(fAt)) - 1);
    const int last = std::min(kTileSize - 1, static_cast<int>(std::floor(fAt)) + 1);
    for (int i = first; i <= last; ++i) cover[static_cast<std::size_t>(i)] += Overlap(i, i + 1, fAt - 0.5, fAt + 0.5);
}

TGraticuleCover GraticuleCover(int z, int x, int y)
{
    TGraticuleCover cover;
    // world is the width of the whole map in pixels at zoom z: 256 * 2^z.
    const double world = kTileSize * std::ldexp(1.0, z);
    const double step = TStaticMapRenderer::GraticuleStep(z);
    const double x0 = static_cast<double>(x) * kTileSize, y0 = static_cast<double>(y) * kTileSize;
    const double lonWest = x0 / world * 360.0 - 180.0, lonEast = (x0 + kTileSize) / world * 360.0 - 180.0;
    // Meridians from one step west of the tile to one step east of it are tried, so a line
    // straddling the tile edge still adds its share; AddLine clamps the pixel range.
    for (int k = static_cast<int>(std::floor(lonWest / step)) - 1; k * step <= lonEast + step; ++k) {
        AddLine(cover.cols, (k * step + 180.0) / 360.0 * world - x0);
    }
    // Inverse Web Mercator: the latitude of a pixel row counted from the top of the world map.
    const auto latOf = [&](double row) { return std::atan(std::sinh(kPi * (1 - 2 * (row + y0) / world))) / kDeg; };
    // Parallels are limited to ±85 degrees, where the projection still gives finite rows.
    const double latSouth = std::max(latOf(kTileSize), -85.0), latNorth = std::min(latOf(0), 85.0);
    for (int k = static_cast<int>(std::floor(latSouth / step)) - 1; k * step <= latNorth + step; ++k) {
        const double lat = k * step * kDeg;
        // Forward Mercator of the parallel, minus the tile's top row, gives its row inside the
        // tile.
        AddLine(cover.rows, (0.5 - std::log(std::tan(kPi / 4 + lat / 2)) / (2 * kPi)) * world - y0);
    }
    return cover;
}

} // namespace

std::string EncodePng(const std::vector<unsigned char>& rgb, int dWidth, int dHeight)
{
    std::string raw;
    // Each scanline is one filter-type byte followed by three bytes per pixel.
    raw.reserve(static_cast<std::size_t>(dHeight) * (dWidth * 3 + 1));
    for (int row = 0; row < dHeight; ++row) {
        raw.push_back('\0'); // no filter
        raw.append(reinterpret_cast<const char*>(rgb.data()) + static_cast<std::size_t>(row) * dWidth * 3,
                   static_cast<std::size_t>(dWidth) * 3);
    }
    // compressBound gives the largest output compress2 can produce; packedSize then receives the
    // actual length and the string is trimmed to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 6);
    packed.resize(packedSize);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutU32(header, static_cast<std::uint32_t>(dWidth));
    PutU32(header, static_cast<std::uint32_t>(dHeight));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", "");
    return png;
}

std::string RenderTilePng(const THeightGrid& grid, const std::string& sType, int z, int x, int y)
{
    // An unknown map type, a zoom outside 0 to 22 or a tile index outside 0 to 2^z - 1 gives an
    // empty string.
    if (sType != "terrain" && sType != "satellite" && sType != "roadmap") return {};
    if (z < 0 || z > 22) return {};
    const double n = std::ldexp(1.0, z);
    if (x < 0 || y < 0 || x >= n || y >= n) return {};
    const TRgb blank = sType == "roadmap" ? TRgb{242, 239, 233} : TRgb{224, 224, 224};
    const TRgb paper = {246, 243, 236};
    const TRgb contour = {196, 160, 120};
    const double world = kTileSize * n;
    const TGraticuleCover cover = GraticuleCover(z, x, y);
    // Shading looks one pixel to each side, but never closer than the grid's own spacing.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(kTileSize) * kTileSize * 3);
    for (int py = 0; py < kTileSize; ++py) {
        // The 0.5 samples the middle of the pixel, in whole-map pixel coordinates.
        const double gy = y * kTileSize + py + 0.5;
        const double lat = std::atan(std::sinh(kPi * (1 - 2 * gy / world))) / kDeg;
        for (int px = 0; px < kTileSize; ++px) {
            const double gx = x * kTileSize + px + 0.5;
            const double lng = gx / world * 360.0 - 180.0;
            // The value does not depend on the pixel. At zoom 0 one pixel is about 1.4 degrees, so
            // the pixel spacing is used; as z grows the pixel spacing shrinks until the grid
            // spacing takes over.
            const double step = std::max(360.0 / world, 1.0 / (THeightGrid::kSize - 1));
            TRgb c = blank;
            // Outside the grid the pixel stays blank and gets no graticule.
            if (grid.Contains(lat, lng)) {
                const double h = grid.HeightAt(lat, lng);
                if (sType == "terrain") {
                    const double s = Shade(grid, lat, lng, step);
                    c = Mix(TRgb{70, 70, 60}, TRgb{250, 248, 240}, s);
                } else if (sType == "satellite") {
                    const double s = Shade(grid, lat, lng, step);
                    const TRgb base = Relief(h);
                    // The brightness factor runs from 0.45 in full shade to 1.2 in full light;
                    // channels above 255 are clamped when stored.
                    c = {base.r * (0.45 + 0.75 * s), base.g * (0.45 + 0.75 * s), base.b * (0.45 + 0.75 * s)};
                } else {
                    // A contour where the 100 m band changes within a pixel.
                    const double half = 360.0 / world;
                    const double band = std::floor(h / 100.0);
                    // half is one pixel of longitude at this zoom, and the same degree offset is
                    // used northward; a contour is drawn when the 100 m band differs at either
                    // offset.
                    const bool bEdge = std::floor(grid.HeightAt(lat, lng + half) / 100.0) != band ||
                                       std::floor(grid.HeightAt(lat + half, lng) / 100.0) != band;
                    c = bEdge ? contour : paper;
                }
                // Parallels are mixed in blue first and meridians in red last, so a crossing shows
                // red. Coverage above 1, from two lines in one pixel, is capped.
                c = Mix(Mix(c, TRgb{0, 0, 255}, std::min(1.0, cover.rows[static_cast<std::size_t>(py)])), TRgb{255, 0, 0},
                        std::min(1.0, cover.cols[static_cast<std::size_t>(px)]));
            }
            unsigned char* p = &rgb[(static_cast<std::size_t>(py) * kTileSize + px) * 3];
            p[0] = static_cast<unsigned char>(std::clamp(c.r, 0.0, 255.0));
            p[1] = static_cast<unsigned char>(std::clamp(c.g, 0.0, 255.0));
            p[2] = static_cast<unsigned char>(std::clamp(c.b, 0.0, 255.0));
        }
    }
    return EncodePng(rgb, kTileSize, kTileSize);
}

namespace {

struct TPlace {
    const char* name;
    const char* formatted;
    double lat, lng;
};

// The place a name stands for (letter case and surrounding blanks aside); nullptr when unknown.
const TPlace* FindPlace(const std::string& sAddress)
{
    static const TPlace places[] = {
        {"mount washington", "Mount Washington, New Hampshire, USA", 44.270489, -71.303246},
        {"gorham", "Gorham, New Hampshire, USA", 44.387566, -71.173141},
        {"pinkham notch", "Pinkham Notch, New Hampshire, USA", 44.257347, -71.253121},
        {"crawford notch", "Crawford Notch, New Hampshire, USA", 44.218400, -71.411000},
    };
    std::string key;
    for (char c : sAddress) key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    const auto first = key.find_first_not_of(" \t");
    const auto last = key.find_last_not_of(" \t");
    key = first == std::string::npos ? std::string() : key.substr(first, last - first + 1);
    for (const TPlace& p : places) {
        // Exact match after lower-casing and trimming: "  Gorham\t" finds gorham, while "Gorham
        // NH" finds nothing.
        if (key == p.name) return &p;
    }
    return nullptr;
}

} // namespace

std::string GeocodeAnswer(const std::string& sAddress)
{
    if (const TPlace* p = FindPlace(sAddress)) {
        return std::string("{\"results\":[{\"formatted_address\":\"") + p->formatted +
               "\",\"geometry\":{\"location\":{\"lat\":" + Number(p->lat) + ",\"lng\":" + Number(p->lng) +
               "}}}],\"status\":\"OK\"}";
    }
    return "{\"results\":[],\"status\":\"ZERO_RESULTS\"}";
}

std::string OpenSearchAnswer(const std::string& sQuery)
{
    const TPlace* p = FindPlace(sQuery);
    if (p == nullptr) return "[]";
    // Coordinates are texts in this format.
    return "[{\"licence\":\"Data from the local service\",\"lat\":\"" + Number(p->lat) + "\",\"lon\":\"" + Number(p->lng) +
           "\",\"category\":\"place\",\"type\":\"locality\",\"place_rank\":16,\"importance\":0.5,\"display_name\":\"" +
           p->formatted + "\"}]";
}

int OpenElevationAnswer(const THeightGrid& grid, const std::string& sDataset, const std::string& sLocations, std::string& sBody)
{
    // Every rejection answers 400 with the reason in the body; the dataset is checked before the
    // locations are parsed.
    const auto error = [&](const std::string& sWhy) {
        sBody = "{\"error\":\"" + sWhy + "\",\"status\":\"INVALID_REQUEST\"}";
        return 400;
    };
    if (sDataset != "srtm90m" && sDataset != "srtm30m") return error("Dataset '" + sDataset + "' not in config.");
    std::vector<std::pair<double, double>> points;
    if (!ParseLatLngList(sLocations, points)) return error("Invalid locations.");
    // Unlike in ElevationLocationsAnswer, exceeding this limit gives an error that states the
    // count and the limit.
    if (points.size() > kMaxOpenLocations) {
        return error("Too many locations provided (" + std::to_string(points.size()) + "), the limit is " +
                     std::to_string(kMaxOpenLocations) + ".");
    }
    sBody = "{\"results\":[";
    // Every point gets an entry in request order, so the number of results always equals the
    // number of locations.
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& [lat, lng] = points[i];
        if (i > 0) sBody += ",";
        // A place the data do not cover has an elevation of null.
        const std::string sHeight = grid.Contains(lat, lng) ? Number(grid.HeightAt(lat, lng)) : "null";
        sBody += "{\"dataset\":\"" + sDataset + "\",\"elevation\":" + sHeight + ",\"location\":{\"lat\":" + Number(lat) +
                 ",\"lng\":" + Number(lng) + "}}";
    }
    sBody += "],\"status\":\"OK\"}";
    return 200;
}

std::string ElevationLocationsAnswer(const THeightGrid& grid, const std::string& sLocations)
{
    std::vector<std::pair<double, double>> points;
    // A list that does not parse, or one with more than kMaxSamples locations, gives the
    // INVALID_REQUEST body.
    if (!ParseLatLngList(sLocations, points) || points.size() > kMaxSamples) return InvalidRequest();
    return ElevationResults(grid, points);
}

bool SamplePath(const std::string& sPath, int dSamples, std::vector<std::pair<double, double>>& latLngs)
{
    std::vector<std::pair<double, double>> points;
    if (!ParseLatLngList(sPath, points)) return false;
    // One sample requires exactly one point and one point requires exactly one sample; a single
    // point is returned as it is.
    if (dSamples < 1 || dSamples > kMaxSamples || (dSamples == 1) != (points.size() == 1)) return false;
    latLngs.clear();
    if (points.size() == 1) {
        latLngs = points;
        return true;
    }
    // Cumulative great-circle length at each point (radians).
    std::vector<std::array<double, 3>> v;
    for (const auto& [lat, lng] : points) v.push_back(ToVector(lat, lng));
    std::vector<double> along(points.size(), 0.0);
    for (std::size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + Angle(v[i - 1], v[i]);
    const double total = along.back();
    // seg only moves forward because d grows with k, so each segment is walked once.
    std::size_t seg = 1;
    for (int k = 0; k < dSamples; ++k) {
        // Even spacing along the path: for a total of 0.3 rad and 4 samples, d is 0, 0.1, 0.2 and
        // 0.3, so the first sample is the first point and the last sample is the final point.
        const double d = total * k / (dSamples - 1);
        while (seg + 1 < points.size() && along[seg] < d) ++seg;
        const double len = along[seg] - along[seg - 1];
        // Fraction of the way along the current segment; clamping absorbs rounding where d lands
        // just past along[seg].
        const double t = len > 0 ? std::clamp((d - along[seg - 1]) / len, 0.0, 1.0) : 0.0;
        // Spherical interpolation on the segment.
        std::array<double, 3> p;
        // For segments of practically zero length, dividing by sin(len) would be unstable, so
        // their start point is used.
        if (len > 1e-12) {
            const double a = std::sin((1 - t) * len) / std::sin(len);
            const double b = std::sin(t * len) / std::sin(len);
            for (int j = 0; j < 3; ++j) p[j] = a * v[seg - 1][j] + b * v[seg][j];
        } else {
            p = v[seg - 1];
        }
        // Back from the unit vector to degrees: atan2 of z against the equatorial distance gives
        // the latitude, and atan2 of y against x gives the longitude.
        latLngs.emplace_back(std::atan2(p[2], std::hypot(p[0], p[1])) / kDeg, std::atan2(p[1], p[0]) / kDeg);
    }
    return true;
}

std::string ElevationPathAnswer(const THeightGrid& grid, const std::string& sPath, int dSamples)
{
    std::vector<std::pair<double, double>> samples;
    // An unparsable path or an invalid sample count gives INVALID_REQUEST.
    if (!SamplePath(sPath, dSamples, samples)) return InvalidRequest();
    return ElevationResults(grid, samples);
}

std::string RequestDeniedAnswer()
{
    return "{\"error_message\":\"The provided API key is invalid.\",\"results\":[],\"status\":\"REQUEST_DENIED\"}";
}

// A fixed semicolon-separated answer, the same for every request.
std::string GeoInfoAnswer() { return "OK;;127.0.0.1;US;United States;New Hampshire;Gorham;03581;44.270489;-71.303246;-05:00"; }

} // namespace varnolt::localservice
