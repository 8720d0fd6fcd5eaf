#include "core/Crc32c.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string>

namespace varnolt {
namespace {

TEST(Crc32c, MatchesThePublishedCheckValues)
{
    // The check value of the Castagnoli CRC and the iSCSI test vectors (RFC 3720, B.4).
    const struct {
        std::string sData;
        std::uint32_t dCrc;
    } cases[] = {
        {"123456789", 0xE3069283U},
        {std::string(32, '\0'), 0x8A9136AAU},
        {std::string(32, '\xff'), 0x62A8AB43U},
        {"", 0x00000000U},
    };
    for (const auto& c : cases) EXPECT_EQ(Crc32c(c.sData.data(), c.sData.size()), c.dCrc) << c.sData.size() << " bytes";
    std::string ascending(32, '\0');
    for (int i = 0; i < 32; ++i) ascending[static_cast<std::size_t>(i)] = static_cast<char>(i);
    EXPECT_EQ(Crc32c(ascending.data(), ascending.size()), 0x46DD794EU);

    // Fed in pieces of any size, the result is that of the whole.
    std::string text;
    for (int i = 0; i < 1000; ++i) text += static_cast<char>(i * 7 + i / 13);
    TCrc32c pieces;
    for (std::size_t at = 0, n = 1; at < text.size(); at += n, n = n * 3 % 17 + 1) {
        pieces.Update(text.data() + at, std::min(n, text.size() - at));
    }
    EXPECT_EQ(pieces.Value(), Crc32c(text.data(), text.size()));
}

TEST(Crc32c, TheOutputBufferPassesEverythingOnAndSumsIt)
{
    std::ostringstream target(std::ios::binary);
    target << "head";
    TCrc32cOutputBuffer summing(*target.rdbuf());
    std::ostream out(&summing);
    std::string expected;
    const std::string big(200000, 'b');
    for (const std::string& part : {std::string("a"), big, std::string(70000, 'c'), std::string("end")}) {
        out.write(part.data(), static_cast<std::streamsize>(part.size()));
        expected += part;
        EXPECT_EQ(static_cast<std::int64_t>(out.tellp()), static_cast<std::int64_t>(4 + expected.size()));
    }
    out.put('!');
    expected += '!';
    ASSERT_TRUE(summing.Flush());
    EXPECT_EQ(target.str(), "head" + expected);
    EXPECT_EQ(summing.Value(), Crc32c(expected.data(), expected.size()));
}

} // namespace
} // namespace varnolt
