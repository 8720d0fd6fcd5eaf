/*
 * Converts between UTF-8 and UTF-16 by way of code points. DecodeUtf8 reads one sequence and
 * AppendUtf16 writes it out. Utf16ToUtf8 pairs surrogates itself and AppendUtf8 writes the bytes.
 * Malformed input is replaced by U+FFFD instead of failing, so both directions return a whole
 * string.
 */
#include "core/TextEncoding.h"

#include <cstdint>

namespace varnolt {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Picks the form by range; e.g. U+00E9 gives 0xC3 0xA9, that is 0xC0 | 3 and 0x80 | 0x29.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Splits a code point above U+FFFF into a surrogate pair; e.g. U+1F600 becomes 0xF600,
        // giving 0xD83D and 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Decodes one UTF-8 sequence at s[i]; answers the code point and advances i. Overlong forms,
// surrogates and values above U+10FFFF are malformed.
char32_t DecodeUtf8(std::string_view s, std::size_t& i)
{
    const auto b0 = static_cast<std::uint8_t>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // A sequence cut off by the end of the text gives one replacement and advances by one byte, so
    // the bytes after it are decoded afresh.
    if (i + static_cast<std::size_t>(len) > s.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<std::uint8_t>(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum catches overlong forms. C0 80 decodes to 0, which is below 0x80, so it yields
    // U+FFFD, and the lone 0x80 after it yields a second one.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += static_cast<std::size_t>(len);
    return cp;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view sText)
{
    std::u16string out;
    // A code point never takes more UTF-16 units than UTF-8 bytes, so this reserve covers the
    // whole result.
    out.reserve(sText.size());
    for (std::size_t i = 0; i < sText.size();) AppendUtf16(out, DecodeUtf8(sText, i));
    return out;
}

std::string Utf16ToUtf8(std::u16string_view sText)
{
    std::string out;
    out.reserve(sText.size());
    for (std::size_t i = 0; i < sText.size(); ++i) {
        char32_t cp = sText[i];
        // A high surrogate is joined only with a low one directly after it; a lone low, a lone
        // high or a high at the end each become U+FFFD.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < sText.size() && sText[i + 1] >= 0xDC00 && sText[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (sText[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

} // namespace varnolt
