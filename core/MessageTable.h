#pragma once

#include <string>

namespace varnolt {

/// The program's texts by number (1000 to 2801). The core looks every text up here; the
/// application can install a translation for the language in use, and a number without a
/// translation falls back to the English text.
///
/// MessageText answers "" for a number the table does not know.
std::string MessageText(int dMsgId);

/// The English text of a number, whatever translation is installed ("" when unknown).
std::string EnglishMessageText(int dMsgId);

/// A translation: answers true and fills sText when it has the number.
using TMessageTranslator = bool (*)(int dMsgId, std::string& sText);

/// Installs (or, with nullptr, removes) the translation used by MessageText.
void SetMessageTranslator(TMessageTranslator translator);

/// Replaces the first "%d" of a message with a number and the first "%s" with a text, the way
/// the program's messages are formatted; other characters are copied unchanged.
std::string FormatMessageInt(const std::string& sPattern, long long dValue);
std::string FormatMessageText(const std::string& sPattern, const std::string& sValue);

} // namespace varnolt
