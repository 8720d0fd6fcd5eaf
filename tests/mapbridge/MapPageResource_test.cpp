/*
 * Checks the built-in map page text: its frame meta fields and map canvas, the nine hidden fields
 * the host reads back, in fixed order after the canvas, exactly one of each placeholder the host
 * substitutes, and that all script and style are inline.
 */
#include "mapbridge/MapPageResource.h"

#include <gtest/gtest.h>

#include <string>

namespace varnolt {
namespace {

// Counts overlapping matches too, since each new search starts one character after the previous
// match.
std::size_t CountOf(std::string_view text, std::string_view what)
{
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string_view::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

TEST(MapPageResource, PageCarriesItsFrameFieldsAndPlaceholders)
{
    const std::string_view page = MapPageHtml();
    EXPECT_NE(page.find("<title>Complex Polylines</title>"), std::string_view::npos);
    EXPECT_NE(page.find("content=\"initial-scale=1.0, user-scalable=no\""), std::string_view::npos);
    EXPECT_NE(page.find("content=\"IE=edge,chrome=1\""), std::string_view::npos);
    EXPECT_NE(page.find("<div id=\"map\" class=\"map_style\"></div>"), std::string_view::npos);

    // The nine hidden fields, in this order, after the map canvas.
    std::size_t pos = page.find("<div id=\"map\"");
    for (const char* id :
         {"ChangeCount", "VertexCount", "LatValue", "LngValue", "EleValue", "PolyArea", "Elevation", "E_Result", "INT_Result"}) {
        const std::string tag = std::string("<input type=\"hidden\" id=\"") + id + "\">";
        const std::size_t at = page.find(tag);
        ASSERT_NE(at, std::string_view::npos) << id;
        // Each field must come after the one before it, so a reordered field fails here.
        EXPECT_GT(at, pos) << id;
        pos = at;
    }
    EXPECT_EQ(CountOf(page, "#GOOGLE_KEY"), 1U);
    EXPECT_EQ(CountOf(page, "#LATITUDE"), 1U);
    EXPECT_EQ(CountOf(page, "#LONGITUDE"), 1U);
    // Everything is inline: no script or style is fetched when the page loads.
    EXPECT_EQ(page.find("<script src"), std::string_view::npos);
    EXPECT_EQ(page.find("<link"), std::string_view::npos);
    // Exactly two closing tags means exactly two inline script blocks.
    EXPECT_EQ(CountOf(page, "</script>"), 2U);
}

} // namespace
} // namespace varnolt
