#pragma once

#include <string>
#include <string_view>

namespace varnolt {

/// The body of a script string literal delimited by `quote` (' or "): backslashes and the
/// delimiter are escaped by a backslash, line breaks and other control characters are written
/// as escape sequences, so that no text can end the literal early. The page's script sees the
/// original text.
std::string ScriptStringBody(std::string_view sText, char quote);

/// The text with every occurrence of sFrom replaced by sTo (plain text, left to right).
std::string ReplaceAll(std::string_view sText, std::string_view sFrom, std::string_view sTo);

} // namespace varnolt
