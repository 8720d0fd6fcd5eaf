/*
 * Checks that the fixed-decimal formatters AppendFixed, AppendFixed7 and AppendFixed11 write
 * exactly the text FormatFixed writes, and that TBufferedOutput passes every byte to a stream or
 * file. The TBufferedOutput tests also check that write failures surface as TExportError and that
 * the target file appears only on Close. They check that abort scopes are consulted block by block
 * as well. FormatFixed is the reference throughout, and file results are read back from disk only
 * after Close.
 */
#include "export/TBufferedOutput.h"
#include "export/TExportError.h"

#include "core/NumberFormat.h"

#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <streambuf>

namespace varnolt {
namespace {

using testing::FolderEntries;
using testing::FreshScratchFolder;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

// Builds the string from the start of buf up to what AppendFixed returns. The widest case tested
// is 1.7976931348623157e308 with 20 decimals: 309 integer digits, a point and 20 decimals make 330
// characters, which fits in the 400.
std::string Fixed(double x, int decimals)
{
    char buf[400];
    return std::string(buf, AppendFixed(buf, x, decimals));
}

// The drawing writer's fixed-decimal forms, where they exist; AppendFixed elsewhere.
std::string FixedFast(double x, int decimals)
{
    char buf[400];
    // Only 7 and 11 decimals have dedicated forms, so every other count in the tests goes through
    // the general AppendFixed path.
    if (decimals == 7) return std::string(buf, AppendFixed7(buf, x));
    if (decimals == 11) return std::string(buf, AppendFixed11(buf, x));
    return Fixed(x, decimals);
}

// The values include halves at several decimal places, negative zero, the smallest subnormal, the
// largest finite double, NaN and both infinities. Every value must give identical text through
// both paths for each decimal count.
TEST(AppendFixed, WritesTheSameTextAsTheSharedFormatterForTrickyValues)
{
    const double values[] = {0.0,
                             -0.0,
                             0.5,
                             -0.5,
                             2.675,
                             -2.675,
                             1e-8,
                             -1e-8,
                             4.99999995e-8,
                             0.00000005,
                             99.99999995,
                             99.999999949,
                             9.5,
                             0.95,
                             0.096,
                             123456789.123456789,
                             5000000.00000005,
                             4999999.99999995,
                             1e15,
                             1e20,
                             1.7976931348623157e308,
                             -1e-300,
                             4.9e-324,
                             std::nextafter(1.0, 2.0),
                             0.1 + 0.2,
                             328.0839895013123,
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    for (const double x : values) {
        // 17 and 20 decimals reach past the digits a double carries, so the exact expansion of the
        // binary value is compared as well.
        for (const int decimals : {0, 1, 3, 7, 11, 17, 20}) {
            EXPECT_EQ(Fixed(x, decimals), FormatFixed(x, decimals)) << x << " with " << decimals;
            EXPECT_EQ(FixedFast(x, decimals), FormatFixed(x, decimals)) << x << " with " << decimals;
        }
    }
}

TEST(AppendFixed, WritesTheSameTextAsTheSharedFormatterForRandomCoordinates)
{
    // A fixed seed gives the same 100000 values on every run, so a mismatch repeats.
    std::mt19937_64 rng(20261212);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-12, 9);
    for (int i = 0; i < 100000; ++i) {
        // Magnitudes span roughly 1e-12 to 1e9, since the mantissa lies in [-1, 1) and is
        // multiplied by 10 to a power from -12 to 9.
        double x = mantissa(rng) * std::pow(10.0, exponent(rng));
        // Four decimals plus 0.00000005 lands halfway at seven decimals; for example 1.2346
        // becomes 1.23460005.
        if (i % 4 == 0) x = std::round(x * 1e4) / 1e4 + 0.00000005;          // lands on rounding halves
        // These are values up to 5,000,000 with eight decimals, shifted by half a unit of the
        // eighth decimal.
        if (i % 4 == 1) x = std::round(mantissa(rng) * 5e14) / 1e8 + 5e-9;   // UTM metres ending in a half
        // Values up to 10,000 with three decimals, plus 0.0005, sit exactly halfway at three
        // decimals.
        if (i % 4 == 2) x = std::round(mantissa(rng) * 1e7) / 1e3 + 5e-4;    // local metres, F3 halves
        // Because this uses i % 8, only every other i % 4 == 3 iteration is rebuilt this way: i =
        // 3 gets an F11 half, while i = 7 keeps its plain random value.
        if (i % 8 == 3) x = (std::round(mantissa(rng) * 1e15) + 0.5) / 1e11; // local metres, F11 halves
        for (const int decimals : {0, 3, 7, 11, 15}) {
            // ASSERT stops the test at the first mismatch, so a fault does not produce 100000
            // failure lines.
            ASSERT_EQ(Fixed(x, decimals), FormatFixed(x, decimals)) << x << " with " << decimals;
        }
        for (const int decimals : {7, 11})
            ASSERT_EQ(FixedFast(x, decimals), FormatFixed(x, decimals)) << x << " with " << decimals;
    }
}

// Each pass mixes small writes, formatted numbers, one write longer than the buffer, whole blocks
// and embedded NULs, then compares the complete output with a string built alongside it.
TEST(TBufferedOutput, PassesEveryByteThroughAcrossBufferBoundariesToAStreamAndToAFile)
{
    const std::filesystem::path file = testing::FreshScratchFolder() / "bytes.bin";
    for (const bool bFile : {false, true}) {
        SCOPED_TRACE(bFile ? "file" : "stream");
        std::ostringstream sink;
        std::string sExpected;
        // block and dCapacity outlive the calls, so a block left behind by one WriteBlock is
        // reused by the next.
        std::unique_ptr<char[]> block;
        std::size_t dCapacity = 0;
        {
            TBufferedOutput out;
            if (bFile) {
                out.OpenFile(file.string());
            } else {
                out.Attach(sink);
            }
            for (int i = 0; i < 60000; ++i) {
                out.Write("abc");
                out.WriteFixed(i * 0.25, i % 2 == 0 ? 3 : 7);
                out.Put('\n');
                sExpected += "abc" + FormatFixed(i * 0.25, i % 2 == 0 ? 3 : 7) + "\n";
                if (i == 40000) { // a write larger than the buffer among small ones
                    const std::string sLarge(TBufferedOutput::kBufferBytes + 17, 'x');
                    out.Write(sLarge);
                    sExpected += sLarge;
                }
                // This holds at i = 10000, 30000 and 50000; at each of these, four blocks of 3K+5,
                // 100, 2K and 4K bytes (K = kBufferBytes) are written, filled with 'b', 'c', 'd'
                // and 'e'.
                if (i % 20000 == 10000) { // blocks handed over whole, each filled anew after the exchange
                    char c = 'a';
                    for (const std::size_t dSize : {3 * TBufferedOutput::kBufferBytes + 5, std::size_t{100},
                                                    2 * TBufferedOutput::kBufferBytes, 4 * TBufferedOutput::kBufferBytes}) {
                        // A new array is allocated only when the capacity on hand is below the
                        // size needed; the 100-byte block reuses the larger one.
                        if (dCapacity < dSize) {
                            block = std::make_unique<char[]>(dSize);
                            dCapacity = dSize;
                        }
                        // A fresh letter on every block means any stale bytes from an earlier
                        // block would show up as a mismatch.
                        std::fill_n(block.get(), dSize, ++c);
                        out.WriteBlock(block, dCapacity, dSize);
                        sExpected += std::string(dSize, c);
                    }
                }
            }
            // The string_view carries an explicit length of 3, which checks that writes are not
            // cut short at a zero byte.
            out.Write(std::string_view("\0\x03\0", 3));
            sExpected += std::string("\0\x03\0", 3);
            out.Close();
        }
        // This guarantees the output crossed more than ten buffer boundaries, so the comparison
        // really exercised them.
        ASSERT_GT(sExpected.size(), 10 * TBufferedOutput::kBufferBytes);
        // For the file case the output was closed inside the inner scope, so the file is complete
        // when it is read here.
        EXPECT_EQ(bFile ? testing::ReadWholeFile(file) : sink.str(), sExpected);
    }
}

// A stream buffer that accepts a number of bytes and then reports every write as failed,
// as a full disk does.
class TFillingBuffer : public std::streambuf {
public:
    // FRoom is the number of bytes still accepted; it only ever decreases.
    explicit TFillingBuffer(std::size_t dRoom) : FRoom(dRoom) {}

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override
    {
        // A write that does not fit entirely is refused whole and leaves FRoom unchanged. With 100
        // bytes of room, a 60-byte write leaves 40, and a second 60-byte write returns 0.
        if (static_cast<std::size_t>(n) > FRoom) return 0;
        FRoom -= static_cast<std::size_t>(n);
        return n;
    }
    // Single characters are routed through xsputn as a one-byte write; the data pointer is never
    // read, so null is passed.
    int_type overflow(int_type c) override { return xsputn(nullptr, 1) == 1 ? c : traits_type::eof(); }

private:
    std::size_t FRoom;
};

TEST(TBufferedOutput, ReportsADestinationThatStopsAcceptingBytes)
{
    // The cases are room for no bytes, for part of the first buffer, and for just over one full
    // buffer. The error may come from a Write or from Close, and both sit inside EXPECT_THROW.
    for (const std::size_t dRoom : {std::size_t{0}, std::size_t{100}, TBufferedOutput::kBufferBytes + 5}) {
        TFillingBuffer buffer(dRoom);
        std::ostream stream(&buffer);
        TBufferedOutput out;
        out.Attach(stream, "drawing.dxf");
        EXPECT_THROW(
            {
                for (int i = 0; i < 50000; ++i) out.Write("0123456789");
                out.Close();
            },
            TExportError)
            << "room " << dRoom;
        // After the failure the output must no longer count as open.
        EXPECT_FALSE(out.IsOpen());
    }
}

// Both the path and the system's "No such file" text must appear in the message, and no file may
// be created as a side effect.
TEST(TBufferedOutput, NamesTheFileItCannotCreate)
{
    const auto folder = FreshScratchFolder();
    const std::string sMissing = (folder / "no such folder" / "site.ply").string();
    TBufferedOutput out;
    try {
        out.OpenFile(sMissing);
        FAIL() << "a file in a missing folder was opened";
    } catch (const TExportError& e) {
        EXPECT_NE(std::string(e.what()).find(sMissing), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }
    // A folder path must also be rejected with TExportError.
    EXPECT_THROW(out.OpenFile(folder.string()), TExportError); // a folder is no file
    EXPECT_FALSE(std::filesystem::exists(sMissing));
}

// The first output writes well past the buffer and is then destroyed without Close. The empty
// folder shows that neither the target nor any leftover file remains.
TEST(TBufferedOutput, AFileAppearsOnlyWhenClosedAndAnEarlierOneSurvivesUntilThen)
{
    const auto folder = FreshScratchFolder();
    const auto target = folder / "site.ply";
    {
        TBufferedOutput out;
        out.OpenFile(target.string());
        out.Write(std::string(3 * TBufferedOutput::kBufferBytes, 'x')); // reaches the disk
        // given up without Close, as when a writer throws
    }
    EXPECT_TRUE(FolderEntries(folder).empty());

    // An existing file must keep its old content through writes and Flush, and is replaced only by
    // Close.
    WriteWholeFile(target, "earlier export");
    TBufferedOutput out;
    out.OpenFile(target.string());
    out.Write(std::string(2 * TBufferedOutput::kBufferBytes, 'y'));
    out.Flush();
    EXPECT_EQ(ReadWholeFile(target), "earlier export");
    out.Close();
    EXPECT_EQ(ReadWholeFile(target), std::string(2 * TBufferedOutput::kBufferBytes, 'y'));
    // After Close the folder holds just the target, so nothing written on the way is left beside
    // it.
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"site.ply"});
}

// The abort check is asked before every full block with the bytes written so far; a file of
// less than a block is never stopped, and an output outside every scope is never asked.
TEST(TBufferedOutput, AnAbortScopeStopsLargeWritesOnlyAndTheInnermostScopeDecides)
{
    // Each file is written one byte at a time with Put, so only the block boundaries determine
    // when the abort check is asked.
    const auto folder = FreshScratchFolder();
    std::vector<std::uint64_t> asked;
    const auto write = [&folder](const char* szName, std::size_t dBytes) {
        TBufferedOutput out;
        out.OpenFile((folder / szName).string());
        for (std::size_t i = 0; i < dBytes; ++i) out.Put('z');
        out.Close();
    };
    {
        // The outer scope never aborts; while the inner scope exists, only the inner check is
        // asked.
        const TBufferedOutput::TAbortScope outer([](std::uint64_t) { return false; });
        {
            // The inner check records each byte count it receives and aborts once 2K bytes (K =
            // kBufferBytes) have been written. It is asked at 0, at K and at 2K, and the third
            // answer throws TExportAborted.
            const TBufferedOutput::TAbortScope inner([&asked](std::uint64_t dBytes) {
                asked.push_back(dBytes);
                return dBytes >= 2 * TBufferedOutput::kBufferBytes;
            });
            write("small.csv", TBufferedOutput::kBufferBytes - 1);
            // A file of K - 1 bytes never fills a block, so the check is never asked.
            EXPECT_TRUE(asked.empty());
            EXPECT_THROW(write("large.dxf", 5 * TBufferedOutput::kBufferBytes), TExportAborted);
            EXPECT_EQ(asked, (std::vector<std::uint64_t>{0, TBufferedOutput::kBufferBytes, 2 * TBufferedOutput::kBufferBytes}));
        }
        // With the inner scope gone, the outer scope's check lets this 5K-byte file complete.
        write("outer.dxf", 5 * TBufferedOutput::kBufferBytes);
    }
    write("none.dxf", 5 * TBufferedOutput::kBufferBytes);
    // The listing shows large.dxf absent, because an aborted file leaves nothing behind; none.dxf
    // was written outside every scope.
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"none.dxf", "outer.dxf", "small.csv"}));
    // Still three calls: writing outer.dxf and none.dxf never reached the inner check.
    EXPECT_EQ(asked.size(), 3U);
}

TEST(TBufferedOutput, ReportsAFullDisk)
{
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    // A short file fails on Close; a long one at a later write or at the latest on Close, after
    // its first buffers went to the writer thread.
    for (const std::size_t dBytes : {std::size_t{4}, 5 * TBufferedOutput::kBufferBytes + 3}) {
        SCOPED_TRACE(dBytes);
        TBufferedOutput out;
        out.OpenFile("/dev/full");
        try {
            for (std::size_t i = 0; i < dBytes; ++i) out.Put('p');
            out.Close();
            FAIL() << "writing to a full disk was reported as done";
        } catch (const TExportError& e) {
            // The message must carry the system's error text, whether the failure surfaced at a
            // Put or at Close.
            EXPECT_NE(std::string(e.what()).find("No space left"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(out.IsOpen());
    }
}

} // namespace
} // namespace varnolt
