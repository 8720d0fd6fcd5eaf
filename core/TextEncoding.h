#pragma once

#include <string>
#include <string_view>

namespace varnolt {

/// UTF-8 text (the program's own strings) to UTF-16 code units. Malformed UTF-8 sequences
/// become U+FFFD, one per offending byte.
std::u16string Utf8ToUtf16(std::string_view sText);

/// UTF-16 code units to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view sText);

} // namespace varnolt
