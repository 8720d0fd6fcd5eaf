/*
 * Holds the English message texts in a compile-time table sorted by number and looks them up by
 * binary search; an installed translator function may supply other texts. MessageText asks the
 * translator first and falls back to EnglishMessageText. The static_assert keeps the sort order
 * that the lookup relies on. Each format helper fills one placeholder per call, so a pattern with
 * several placeholders is filled by calling the helpers in turn, left to right.
 */
#include "core/MessageTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace varnolt {
namespace {

// One row of the table: a message number and its English text, a string literal that lives for the
// whole program.
struct TMessageEntry {
    int dId;
    const char* sText;
};

// English texts, sorted by number. Line breaks inside a message are "\n".
constexpr std::array kEnglish{
    TMessageEntry{1200, "Metric"},
    TMessageEntry{1201, "Imperial"},
    TMessageEntry{1210, "North"},
    TMessageEntry{1211, "south"},
    TMessageEntry{2005, "Are you sure you want to reset the mission selected?"},
    TMessageEntry{2007, "Are you sure you want to open another project without saving?"},
    TMessageEntry{2008, "It is necessary to define a valid perimeter!"},
    TMessageEntry{2011, "Do you want to save before exiting?"},
    TMessageEntry{2200, "Wait, loading in progress..."},
    TMessageEntry{2202, "Loading"},
    TMessageEntry{2203, "Save project file"},
    TMessageEntry{2204, "Load project file"},
    TMessageEntry{2210, "Load SRTM3"},
    TMessageEntry{2211, "The download of the 3D model consists of %d blocks.\nDo you want to proceed?"},
    TMessageEntry{2212, "The 3D model will have about %d points.\nDo you want to proceed?"},
    TMessageEntry{2213, "Load terrain"},
    TMessageEntry{2214, "The terrain data cover only %s of the zone: the model has no points elsewhere."},
    TMessageEntry{2215, "The source has no tiles for %s of the zone, where there is only open sea: the model lies at 0 m there."},
    TMessageEntry{2216, "of which %s open sea, at 0 m"},
    TMessageEntry{2220, "Building 3D Model"},
    TMessageEntry{2221, "Vertices"},
    TMessageEntry{2224, "Create edges"},
    TMessageEntry{2225, "Calculate normals"},
    TMessageEntry{2226, "Building contour lines"},
    TMessageEntry{2350, "Download image"},
    TMessageEntry{2400, "Bounding Box"},
    TMessageEntry{2401, "Width"},
    TMessageEntry{2402, "Height"},
    TMessageEntry{2403, "*not defined*"},
    TMessageEntry{2404, "Geographic information"},
    TMessageEntry{2405, "3D points acquired"},
    TMessageEntry{2406, "Elevation min"},
    TMessageEntry{2407, "Elevation max"},
    TMessageEntry{2408, "Delta elevation"},
    TMessageEntry{2409, "*not yet acquired*"},
    TMessageEntry{2410, "Contour lines processed"},
    TMessageEntry{2412, "Image"},
    TMessageEntry{2413, "Survey Information"},
    TMessageEntry{2414, "Planar Area"},
    TMessageEntry{2415, "Perimeter"},
    TMessageEntry{2416, "Center coordinates"},
    TMessageEntry{2417, "Latitude"},
    TMessageEntry{2418, "Longitude"},
    TMessageEntry{2419, "Google API"},
    TMessageEntry{2420, "Geocoder"},
    TMessageEntry{2421, "Elevation"},
    TMessageEntry{2422, "StaticMap"},
    TMessageEntry{2423, "Pixel"},
    TMessageEntry{2424, "Vertical datum"},
    TMessageEntry{2425, "Voids skipped"},
    TMessageEntry{2426, "Zone covered by the data"},
    TMessageEntry{2500, "This operation will delete the 3D model and the contour lines.\n Do you want to proceed?"},
    TMessageEntry{2501, "This operation will delete the image.\n Do you want to proceed?"},
    TMessageEntry{2502, "Are you sure you want to delete the target shape of the survey?\nYes will delete the shape and "
                        "all data acquired until now."},
    TMessageEntry{2503, "The 3D model already exists.\n Do you want to proceed anyway?"},
    TMessageEntry{2504, "One Image already exists.\n Do you want to proceed anyway?"},
    TMessageEntry{2505, "You must download 3D Model before creating the contour lines."},
    TMessageEntry{2506, "One Image must exist."},
    TMessageEntry{2507, "To download 3d model, images or find a place is mandatory to insert the Google key."},
    TMessageEntry{2508, "Google Key has changed, You must restart the program."},
    TMessageEntry{2509, "Invalid file format."},
    TMessageEntry{2510, "Are you sure you want to abort the download of the images?"},
    TMessageEntry{2511, "Are you sure you want to abort the download of the 3D model?"},
    TMessageEntry{2520, "The file \"%s\" is read-only.\nDo you want to replace it anyway?"},
    TMessageEntry{2521, "The file \"%s\" is damaged: its content does not match the checksum stored with it.\nDo you "
                        "want to open it anyway?"},
    TMessageEntry{2522, "The contour step must be a number greater than zero."},
    TMessageEntry{2523, "\"Highlight every\" must be a whole number of at least 1."},
    TMessageEntry{2524, "A contour step of %s would make %s contour levels over the height range of the model; at most "
                        "10000 are allowed. Choose a larger step."},
    TMessageEntry{2525, "The project was opened. Please note:%s"},
    TMessageEntry{2526, "The zone encloses no area: its vertices are identical or lie on one line."},
    TMessageEntry{2527, "The edges of the zone cross: edge %s meets edge %s at latitude %s, longitude %s."},
    TMessageEntry{2530, "No internet connection: %s could not be reached.\nCheck the network connection, then try again."},
    TMessageEntry{2531, "The server %s answered HTTP %d.\nTry again later, or check the service addresses in the options."},
    TMessageEntry{2532, "No elevation data for this area.\nDraw the zone over land, or choose another model source."},
    TMessageEntry{2533, "The elevation service failed: %s"},
    TMessageEntry{2534, "The map image could not be downloaded: %s"},
    TMessageEntry{2535, "The place search failed: %s"},
    TMessageEntry{2536, "No place was found for \"%s\".\nCheck the spelling, or type the position as latitude, longitude."},
    TMessageEntry{2537, "Map tiles could not be loaded: %s"},
    TMessageEntry{2538, "The server %s could not be used: %s\nTry again later, or check the service addresses in the options."},
    TMessageEntry{2539, "The elevation data could not be downloaded: %s"},
    TMessageEntry{2610, "%d calls to the elevation service are required, taking about %s. Do you want to proceed anyway?"},
    TMessageEntry{2611, "Google 3d model acquiring"},
    TMessageEntry{2713, "Version  %s ( Released on %s )"},
    TMessageEntry{2900, "Image credit"},
    TMessageEntry{2940, "The tile cache could not be cleared: %s"},
    TMessageEntry{3000, "Earthworks"},
    TMessageEntry{3001, "Reference"},
    TMessageEntry{3002, "Cut"},
    TMessageEntry{3003, "Fill"},
    TMessageEntry{3004, "Net (cut - fill)"},
    TMessageEntry{3005, "Cut area"},
    TMessageEntry{3006, "Fill area"},
    TMessageEntry{3007, "Balance height"},
    TMessageEntry{3008, "Horizontal plane at"},
    TMessageEntry{3009, "Plane through three points"},
    TMessageEntry{3010, "Best-fit plane"},
    TMessageEntry{3011, "grade east"},
    TMessageEntry{3012, "grade north"},
    TMessageEntry{3013, "Slopes"},
    TMessageEntry{3014, "Mean slope"},
    TMessageEntry{3015, "Steepest triangle"},
    TMessageEntry{3016, "Area per slope class"},
    TMessageEntry{3017, "Area per aspect"},
    TMessageEntry{3018, "flat"},
    TMessageEntry{3019, "Profiles"},
    TMessageEntry{3020, "partly outside the model"},
    TMessageEntry{3021, "Length 2D"},
    TMessageEntry{3022, "Length 3D"},
    TMessageEntry{3023, "Ascent"},
    TMessageEntry{3024, "Descent"},
    TMessageEntry{3025, "Steepest grade"},
    TMessageEntry{3030, "The picked point lies outside the terrain model: pick the plane's points on the model."},
    TMessageEntry{3031, "The three points lie on one line and make no plane: pick three points that form a triangle."},
    TMessageEntry{3032, "Pick the plane's three points in the survey view first."},
    TMessageEntry{3033, "The map page sent a profile line that cannot be used: %s"},
};

// Runs at compile time: each number must be strictly greater than the one before it, so a repeat
// fails just as a step backwards does.
constexpr bool IsSortedById()
{
    for (std::size_t i = 1; i < kEnglish.size(); ++i) {
        if (kEnglish[i - 1].dId >= kEnglish[i].dId) return false;
    }
    return true;
}
// A row added out of order stops the build here, since the binary search in EnglishMessageText
// could otherwise miss rows.
static_assert(IsSortedById(), "the message table must stay sorted by number, without repeats");

// The installed translation; nullptr means only the English table is used. SetMessageTranslator
// sets it, and every MessageText call reads it.
TMessageTranslator gTranslator = nullptr;

// Only the first occurrence of sToken is replaced, and a pattern without it comes back unchanged;
// for example, ReplaceFirst("edge %s meets edge %s", "%s", "2") gives "edge 2 meets edge %s".
std::string ReplaceFirst(const std::string& sPattern, std::string_view sToken, const std::string& sValue)
{
    const auto pos = sPattern.find(sToken);
    if (pos == std::string::npos) return sPattern;
    std::string sOut = sPattern;
    sOut.replace(pos, sToken.size(), sValue);
    return sOut;
}

} // namespace

std::string EnglishMessageText(int dMsgId)
{
    // Binary search for the first row whose number is not below dMsgId; the comparator takes the
    // row first and the number second, the order lower_bound passes them in.
    const auto it =
        std::lower_bound(kEnglish.begin(), kEnglish.end(), dMsgId, [](const TMessageEntry& e, int id) { return e.dId < id; });
    // For a missing number, lower_bound lands on the next larger one: 2209 finds the row of 2210,
    // whose number differs, so "" is answered. A number above the last row (3033) gives end.
    if (it == kEnglish.end() || it->dId != dMsgId) return {};
    return it->sText;
}

std::string MessageText(int dMsgId)
{
    // When the translator answers false (no text for this number), the English text is used, and a
    // number unknown to both gives "".
    if (gTranslator) {
        // A fresh empty string is passed on each call, so a translator that answers true without
        // writing to it yields an empty message.
        std::string sText;
        if (gTranslator(dMsgId, sText)) return sText;
    }
    return EnglishMessageText(dMsgId);
}

// Replaces the pointer outright; nullptr leaves MessageText with the English table alone.
void SetMessageTranslator(TMessageTranslator translator) { gTranslator = translator; }

std::string FormatMessageInt(const std::string& sPattern, long long dValue)
{
    // 24 characters hold any long long (at most 19 digits and a sign), so to_chars has room for
    // every value and res.ptr marks the end of the digits.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, dValue);
    // For example, message 2610 with 12 gives "12 calls to the elevation service are required,
    // taking about %s. ...", which leaves the "%s" for FormatMessageText.
    return ReplaceFirst(sPattern, "%d", std::string(buf, res.ptr));
}

std::string FormatMessageText(const std::string& sPattern, const std::string& sValue)
{
    // Each call fills one "%s". Message 2527 takes four calls, in order: the two edges, then the
    // latitude, then the longitude.
    return ReplaceFirst(sPattern, "%s", sValue);
}

} // namespace varnolt
