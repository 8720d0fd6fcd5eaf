#pragma once

#include <string_view>

namespace varnolt {

/// The map page ("HTMLSource"): one HTML document carrying its styles, the map-service layer
/// and the page script inline, generated into the program at build time. It still holds the
/// placeholders "#GOOGLE_KEY", "#LATITUDE" and "#LONGITUDE".
std::string_view MapPageHtml();

} // namespace varnolt
