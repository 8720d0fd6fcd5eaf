#include "core/Crc32c.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <istream>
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

TEST(Crc32c, TheInstructionAndTheTablesAgree)
{
    if (!Crc32cHasInstruction()) GTEST_SKIP() << "this processor has no crc32 instruction";
    std::string data(100000 + 64, '\0');
    std::uint64_t x = 0x9E3779B97F4A7C15ULL;
    for (char& c : data) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        c = static_cast<char>(x >> 56);
    }
    // Lengths around the eight-byte steps, and long ones that are summed as interleaved
    // streams (with every kind of rest after them), at every alignment, from several states.
    for (const std::size_t n : {0U, 1U, 7U, 8U, 9U, 15U, 16U, 63U, 4096U, 24575U, 24576U, 24583U, 49152U, 100000U}) {
        for (std::size_t at = 0; at < 8; ++at) {
            for (const std::uint32_t state : {0xFFFFFFFFU, 0U, 0x12345678U}) {
                EXPECT_EQ(Crc32cAdvanceByInstruction(state, data.data() + at, n),
                          Crc32cAdvanceByTable(state, data.data() + at, n))
                    << n << " bytes at " << at;
            }
        }
    }
}

TEST(Crc32c, TheInputBufferDeliversUpToItsLimitAndSumsEachByteOnce)
{
    std::string file = "head";
    for (int i = 0; i < 300000; ++i) file += static_cast<char>(i * 31 + i / 251);
    const std::int64_t dLimit = 250000;
    const std::string body = file.substr(4, static_cast<std::size_t>(dLimit));

    std::istringstream source(file, std::ios::binary);
    source.seekg(4);
    TCrc32cInputBuffer summing(*source.rdbuf(), dLimit);
    std::istream in(&summing);
    auto read = [&in](std::size_t n) {
        std::string s(n, '\0');
        in.read(s.data(), static_cast<std::streamsize>(n));
        s.resize(static_cast<std::size_t>(in.gcount()));
        return s;
    };
    EXPECT_EQ(read(10), body.substr(0, 10));
    EXPECT_EQ(static_cast<std::int64_t>(in.tellg()), 10);
    // A large read, a step back across it, a small re-read, a skip forward.
    EXPECT_EQ(read(100000), body.substr(10, 100000));
    in.seekg(-70000, std::ios::cur);
    EXPECT_EQ(read(5), body.substr(30010, 5));
    in.seekg(180000);
    EXPECT_EQ(read(20), body.substr(180000, 20));
    // Nothing past the limit, though the source goes on.
    in.seekg(dLimit - 3);
    EXPECT_EQ(read(10), body.substr(static_cast<std::size_t>(dLimit) - 3));
    EXPECT_TRUE(in.eof());
    EXPECT_TRUE(summing.ReadToLimit());
    EXPECT_EQ(summing.Value(), Crc32c(body.data(), body.size()));

    // Draining sums what was not read; a source shorter than the limit is reported.
    std::istringstream whole(file, std::ios::binary);
    TCrc32cInputBuffer untouched(*whole.rdbuf(), dLimit);
    EXPECT_TRUE(untouched.ReadToLimit());
    EXPECT_EQ(untouched.Value(), Crc32c(file.data(), static_cast<std::size_t>(dLimit)));
    std::istringstream shorter(file.substr(0, 1000), std::ios::binary);
    TCrc32cInputBuffer beyond(*shorter.rdbuf(), dLimit);
    EXPECT_FALSE(beyond.ReadToLimit());
    EXPECT_EQ(beyond.Summed(), 1000);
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
