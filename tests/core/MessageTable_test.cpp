/*
 * Checks message lookup by number and the two formatters. An installed translator is asked first,
 * and the English text is used whenever it declines. Numbers with no entry give an empty text, and
 * each formatter fills one placeholder with a count or a text.
 */
#include "core/MessageTable.h"

#include <gtest/gtest.h>

namespace varnolt {
namespace {

// Translator stub that knows only message 2202. Returning false for any other number makes
// MessageText fall back to the English entry, as message 2210 shows.
bool GermanForTwoMessages(int dMsgId, std::string& sText)
{
    if (dMsgId == 2202) {
        sText = "Laden";
        return true;
    }
    return false;
}

TEST(MessageTable, LooksUpTextsAndFallsBackToEnglish)
{
    EXPECT_EQ(MessageText(2511), "Are you sure you want to abort the download of the 3D model?");
    EXPECT_EQ(MessageText(999), "");
    SetMessageTranslator(&GermanForTwoMessages);
    EXPECT_EQ(MessageText(2202), "Laden");
    EXPECT_EQ(MessageText(2210), "Load SRTM3");
    EXPECT_EQ(EnglishMessageText(2202), "Loading");
    // A null translator restores plain English lookup, so the global state is back to default for
    // other tests.
    SetMessageTranslator(nullptr);
    EXPECT_EQ(MessageText(2202), "Loading");
}

TEST(MessageTable, FormatsCountsAndTexts)
{
    EXPECT_EQ(FormatMessageInt(MessageText(2211), 4),
              "The download of the 3D model consists of 4 blocks.\nDo you want to proceed?");
    EXPECT_EQ(FormatMessageText(FormatMessageText(MessageText(2713), "1.0"), "2026-12-12"),
              "Version  1.0 ( Released on 2026-12-12 )");
    EXPECT_EQ(FormatMessageInt("no placeholder", 3), "no placeholder");
    // A text that itself contains a placeholder is inserted as it is.
    EXPECT_EQ(FormatMessageText("a %s b %s", "%s"), "a %s b %s");
}

} // namespace
} // namespace varnolt
