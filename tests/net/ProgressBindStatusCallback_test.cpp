#include "net/ProgressBindStatusCallback.h"

#include "tests/support/ScriptedPorts.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace varnolt {
namespace {

TEST(ProgressBindStatusCallback, PercentageTruncatesAndIsZeroWhileASizeIsUnknown)
{
    struct TCase {
        std::uint64_t dProgress, dMax;
        int dExpected;
    };
    const TCase cases[] = {
        {0, 0, 0},
        {0, 1000, 0},
        {500, 0, 0},
        {1, 3, 33},
        {2, 3, 66},
        {999, 1000, 99},
        {1000, 1000, 100},
        {1693423, 1693423, 100},
        {1, 1000000, 0},
        {1200, 1000, 100}, // more than announced stays on a full bar
        {std::uint64_t{1} << 40, std::uint64_t{1} << 41, 50},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ProgressBindStatusCallback::Percentage(c.dProgress, c.dMax), c.dExpected) << c.dProgress << " of " << c.dMax;
    }
}

TEST(ProgressBindStatusCallback, MovesTheBarKeepingTheTextAndReportsAnAbortUntilReset)
{
    testing::TScriptedProgress progress(/*dAbortAtCall=*/2);
    progress.Start("Caption", "Text");
    ProgressBindStatusCallback callback(progress);
    EXPECT_FALSE(callback.OnProgress(10, 40));
    EXPECT_TRUE(callback.OnProgress(20, 40)); // the user pressed Abort here
    EXPECT_TRUE(callback.OnProgress(30, 40)); // and it stays pressed
    progress.ResetAbort();
    EXPECT_FALSE(callback.OnProgress(40, 40));
    EXPECT_EQ(progress.Values, (std::vector<int>{25, 50, 75, 100}));
    // Only Start and ResetAbort wrote to the log: the callback never replaced the text.
    EXPECT_EQ(progress.Log, (std::vector<std::string>{"Start(Caption|Text)", "ResetAbort"}));
}

} // namespace
} // namespace varnolt
