/*
 * Checks the block file format and UTF-8/UTF-16 conversion. TBlockWriter writes little-endian
 * fields and UTF-16 texts to a stream, or only counts bytes when it has none. TBlockReader reads
 * them back within a byte limit and throws TBlockFileError on any shortfall or impossible count
 * before allocating. Both report progress against an expected byte total, wrapping when the total
 * is passed.
 */
#include "core/TBlockFile.h"
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace varnolt {
namespace {

// Records every bar position it is given.
class TRecordingProgress : public IProgressSink {
public:
    // Progress sink that also answers Aborted with true, so the tests show that block I/O ignores
    // an abort request.
    void Start(const std::string&, const std::string&) override {}
    bool Progress(int dVal, const std::string&) override
    {
        values.push_back(dVal);
        return true; // an abort request must not stop project file I/O
    }
    bool Aborted() const override { return true; }
    void ResetAbort() override {}
    void Stop() override {}
    std::vector<int> values;
};

TEST(TBlockFile, WritesLittleEndianFieldsAndUtf16Texts)
{
    std::ostringstream out;
    TBlockWriter w(out, nullptr, 0);
    w.WriteInt32(0x01020304);
    w.WriteBool(true);
    w.WriteByte(0xAB);
    w.WriteUStr("Ab\xC3\xA9"); // "Abé"
    w.WriteSingle(1.0F);
    w.WriteDouble(-2.0);
    // Int32 0x01020304 as 04 03 02 01; bool and byte as one byte each; text as a 4-byte count of
    // UTF-16 units (3) then two bytes per unit, é being 0x00E9; 1.0F as 0x3F800000 and -2.0 as
    // 0xC000000000000000, both little-endian: 28 bytes in all.
    const std::string expected("\x04\x03\x02\x01"
                               "\x01"
                               "\xAB"
                               "\x03\x00\x00\x00"
                               "A\x00"
                               "b\x00"
                               "\xE9\x00"
                               "\x00\x00\x80\x3F"
                               "\x00\x00\x00\x00\x00\x00\x00\xC0",
                               4 + 1 + 1 + 4 + 6 + 4 + 8);
    EXPECT_EQ(out.str(), expected);
    EXPECT_EQ(w.GetByteCount(), static_cast<std::int64_t>(expected.size()));

    std::istringstream in(out.str());
    TBlockReader r(in, static_cast<std::int64_t>(expected.size()), nullptr);
    EXPECT_EQ(r.ReadInt32(), 0x01020304);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_EQ(r.ReadUStr(), "Ab\xC3\xA9");
    EXPECT_EQ(r.ReadSingle(), 1.0F);
    EXPECT_EQ(r.ReadDouble(), -2.0);
    EXPECT_EQ(r.Remaining(), 0);
}

TEST(TBlockFile, CountingWriterTouchesNothing)
{
    // Without a stream the writer only counts: "QVFF" is 4 count bytes plus 4 × 2, the double 8,
    // and the estimate 1000, giving 1020.
    TBlockWriter counter;
    EXPECT_TRUE(counter.IsByteCounting());
    counter.WriteUStr("QVFF");
    counter.WriteDouble(1);
    counter.AddEstimate(1000);
    EXPECT_EQ(counter.GetByteCount(), 4 + 8 + 8 + 1000);
    EXPECT_EQ(counter.Stream(), nullptr);
}

TEST(TBlockFile, EveryTruncationIsACleanError)
{
    std::ostringstream out;
    TBlockWriter w(out, nullptr, 0);
    w.WriteUStr("survey");
    w.WriteInt32(2);
    w.WriteDouble(3.5);
    w.WriteDouble(4.5);
    const std::string full = out.str();
    // Every proper prefix of the 36-byte content, from empty to one byte short, must throw at some
    // read.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        std::istringstream in(full.substr(0, cut));
        TBlockReader r(in, static_cast<std::int64_t>(cut), nullptr);
        EXPECT_THROW(
            {
                r.ReadUStr();
                const std::int32_t n = r.ReadCount(10, 8);
                for (int i = 0; i < n; ++i) r.ReadDouble();
                if (r.Remaining() == 0) throw TBlockFileError("read whole"); // never reached when cut
            },
            TBlockFileError)
            << "cut at " << cut;
    }
}

TEST(TBlockFile, StoredCountsAndLengthsAreCheckedBeforeUse)
{
    struct Row {
        std::int32_t dCount;
        const char* sWhy;
    };
    // The third row has 3 records × 8 bytes = 24 needed but only 16 bytes left.
    const Row rows[] = {{-1, "negative"}, {11, "above the capacity"}, {3, "more records than bytes left"}};
    for (const Row& row : rows) {
        std::ostringstream out;
        TBlockWriter w(out, nullptr, 0);
        w.WriteInt32(row.dCount);
        w.WriteDouble(0);
        w.WriteDouble(0);
        std::istringstream in(out.str());
        TBlockReader r(in, static_cast<std::int64_t>(out.str().size()), nullptr);
        EXPECT_THROW(r.ReadCount(10, 8), TBlockFileError) << row.sWhy;
    }
    // A text announcing a billion code units in a tiny file fails without allocating them.
    std::ostringstream out;
    TBlockWriter w(out, nullptr, 0);
    // 2^30 code units would need 2 GiB against an 8-byte limit, so the length check must fail
    // first.
    w.WriteInt32(1 << 30);
    w.WriteInt32(0);
    std::istringstream in(out.str());
    TBlockReader r(in, 8, nullptr);
    EXPECT_THROW(r.ReadUStr(), TBlockFileError);
    // The clamped form reads only what it allows.
    std::ostringstream out2;
    TBlockWriter w2(out2, nullptr, 0);
    w2.WriteUStr("abcdef");
    std::istringstream in2(out2.str());
    TBlockReader r2(in2, static_cast<std::int64_t>(out2.str().size()), nullptr);
    // The stored text is 4 + 12 bytes. Reading 3 units uses 4 + 6 of them and leaves the other 6
    // unread.
    EXPECT_EQ(r2.ReadUStrMax(3), "abc");
    EXPECT_EQ(r2.Remaining(), 6);
}

TEST(TBlockFile, ProgressFollowsTheBytesAndWrapsWhenTheEstimateFallsShort)
{
    TRecordingProgress progress;
    std::ostringstream out;
    // An estimate of 400 bytes gives one percent per 4 bytes, so the first Int32 reports 1.
    TBlockWriter w(out, &progress, 400);           // step 4 bytes
    for (int i = 0; i < 150; ++i) w.WriteInt32(i); // 600 bytes against 400 expected
    ASSERT_FALSE(progress.values.empty());
    EXPECT_EQ(progress.values.front(), 1);
    EXPECT_EQ(*std::max_element(progress.values.begin(), progress.values.end()), 100);
    // After 600 bytes the count has wrapped past 400, and 200 of the next 400 is 50 percent.
    EXPECT_EQ(progress.values.back(), 50); // 200 bytes into the second round of 400
    EXPECT_EQ(w.GetByteCount(), 600);      // the abort answer was ignored

    TRecordingProgress readProgress;
    std::istringstream in(out.str());
    TBlockReader r(in, 600, &readProgress);
    for (int i = 0; i < 150; ++i) ASSERT_EQ(r.ReadInt32(), i);
    EXPECT_EQ(readProgress.values.back(), 100);
    EXPECT_TRUE(std::is_sorted(readProgress.values.begin(), readProgress.values.end()));

    TRecordingProgress tiny; // below 100 bytes the bar does not move
    std::ostringstream small;
    // With an estimate of 50 bytes, below 100, no progress is reported at all.
    TBlockWriter ws(small, &tiny, 50);
    ws.WriteDouble(1);
    EXPECT_TRUE(tiny.values.empty());
}

TEST(TextEncoding, RoundTripsAndReplacesWhatIsMalformed)
{
    // Samples cover one-, two-, three- and four-byte UTF-8 sequences.
    const std::string samples[] = {"", "plain", "Z\xC3\xBCrich", "\xE2\x82\xAC 5", "\xF0\x9F\x97\xBA map"};
    for (const std::string& s : samples) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s);
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x97\xBA").size(), 2U); // a surrogate pair
    EXPECT_EQ(Utf8ToUtf16("a\xFFz"), u"a\uFFFDz");
    // Each byte of the overlong pair and each byte of the cut-short sequence becomes its own
    // U+FFFD.
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");   // overlong "/"
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD\uFFFD");   // cut short
    // A lone surrogate becomes U+FFFD, whose UTF-8 form is EF BF BD.
    EXPECT_EQ(Utf16ToUtf8(u"x\xD800y"), "x\xEF\xBF\xBDy"); // lone surrogate
}

} // namespace
} // namespace varnolt
