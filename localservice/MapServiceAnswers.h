#pragma once

#include "localservice/THeightGrid.h"

#include <string>
#include <vector>

namespace varnolt::localservice {

/// Answers of the map services as the local service imitates them: map tiles drawn from the
/// height grid, geocoding of a few place names, elevations for locations and along paths, and
/// the IP position lookup. The JSON answers follow the usual map services' REST formats
/// ("status" plus "results").

/// One 256 x 256 PNG tile of the web-Mercator grid (zoom z, column x, row y) for map type
/// "terrain" (hill shading), "satellite" (colour relief) or "roadmap" (plain paper with
/// contour lines every 100 m). Pixels outside the height grid are blank. Over the grid a
/// graticule is drawn every TStaticMapRenderer::GraticuleStep(z) degrees: meridians red
/// (255, 0, 0), parallels blue (0, 0, 255), red where they cross; each line is one pixel wide
/// and centred on its exact position, so it tints the two pixels it straddles in proportion
/// (a pixel's colour is the ground's mixed with the line's by the share the line covers). Empty for another
/// type or a tile outside the grid of zoom z.
std::string RenderTilePng(const THeightGrid& grid, const std::string& sType, int z, int x, int y);

/// An 8-bit RGB image (rows top to bottom, 3 bytes a pixel) as a PNG file.
std::string EncodePng(const std::vector<unsigned char>& rgb, int dWidth, int dHeight);

/// A geocoding answer: the place for a known name (letter case and surrounding blanks do not
/// matter), "ZERO_RESULTS" for any other text.
std::string GeocodeAnswer(const std::string& sAddress);

/// The open geocoder's answer to a search (format jsonv2): a JSON array holding the place for
/// a known name, with "lat" and "lon" as texts and "display_name"; "[]" for any other text.
std::string OpenSearchAnswer(const std::string& sQuery);

/// The open elevation API's answer for "lat,lng|lat,lng|..." from dataset "srtm90m" or
/// "srtm30m" (both read the height grid): {"results":[{"dataset", "elevation", "location":
/// {"lat", "lng"}}...], "status":"OK"}, in the order asked, elevation null where the grid has
/// no data. More than 100 locations, an unreadable list or another dataset answer an
/// {"error", "status":"INVALID_REQUEST"} body. Returns the HTTP status (200 or 400).
int OpenElevationAnswer(const THeightGrid& grid, const std::string& sDataset, const std::string& sLocations, std::string& sBody);

/// Elevations for "lat,lng|lat,lng|..." in degrees. Locations outside the height grid have
/// no result; an unreadable list answers "INVALID_REQUEST".
std::string ElevationLocationsAnswer(const THeightGrid& grid, const std::string& sLocations);

/// dSamples elevations spaced evenly along the great-circle path through the points of
/// sPath (first sample at the first point, last at the last). "INVALID_REQUEST" for an
/// unreadable path or a sample count outside 2..512 (1 with a single point).
std::string ElevationPathAnswer(const THeightGrid& grid, const std::string& sPath, int dSamples);

/// Positions along a path: the points of sPath parsed, then dSamples positions evenly spaced
/// along it. False when the path cannot be read.
bool SamplePath(const std::string& sPath, int dSamples, std::vector<std::pair<double, double>>& latLngs);

/// Reads the whole of s as one number. False for an empty text, trailing characters, and a
/// number out of range: one too large, or one too small to be held in full (an underflow such
/// as "1e-400", which would otherwise read as 0).
bool ParseNumberText(const std::string& s, double& value);

/// The refusal a service sends for a bad or missing key.
std::string RequestDeniedAnswer();

/// The IP position lookup's answer line: ";"-separated fields with latitude and longitude in
/// the 9th and 10th places.
std::string GeoInfoAnswer();

} // namespace varnolt::localservice
