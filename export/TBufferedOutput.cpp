#include "export/TBufferedOutput.h"

#include "export/TExportError.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnolt {

namespace {
// Room AppendFixed may need: sign, 309 integer digits of the largest double, point, decimals.
constexpr std::size_t kFixedRoom = 360;
constexpr int kMaxDecimals = 20;
} // namespace

namespace {

constexpr std::uint64_t kPow10[] = {1ULL,
                                    10ULL,
                                    100ULL,
                                    1000ULL,
                                    10000ULL,
                                    100000ULL,
                                    1000000ULL,
                                    10000000ULL,
                                    100000000ULL,
                                    1000000000ULL,
                                    10000000000ULL,
                                    100000000000ULL,
                                    1000000000000ULL,
                                    10000000000000ULL,
                                    100000000000000ULL,
                                    1000000000000000ULL,
                                    10000000000000000ULL,
                                    100000000000000000ULL};

// The common case without the shortest decimal form. Let S be that form of |x| and
// Y = |x| * 10^d computed in double. |Y - S * 10^d| stays below two units in the last place
// of Y (half a unit from the product, at most one from the distance between x and S), and
// rounding S * 10^d half up only depends on which side of a half it lies. So when Y's
// fraction keeps clear of one half by Y * 1e-15 (more than four units in the last place),
// rounding Y to the nearest integer gives the same digits. Answers nullptr otherwise.
char* AppendFixedScaled(char* out, double x, int decimals)
{
    if (decimals >= static_cast<int>(std::size(kPow10))) return nullptr;
    const double y = std::fabs(x) * static_cast<double>(kPow10[decimals]);
    if (!(y < 1e15)) return nullptr;
    const double whole = std::floor(y);
    const double frac = y - whole; // exact below 2^52
    if (std::fabs(frac - 0.5) <= y * 1e-15 + 1e-300) return nullptr;
    const auto n = static_cast<std::uint64_t>(whole) + (frac > 0.5 ? 1U : 0U);

    if (x < 0 && n != 0) *out++ = '-';
    const std::uint64_t p = kPow10[decimals];
    out = std::to_chars(out, out + 24, n / p).ptr;
    if (decimals > 0) {
        *out++ = '.';
        std::uint64_t f = n % p;
        for (int i = decimals - 1; i >= 0; --i) {
            out[i] = static_cast<char>('0' + f % 10);
            f /= 10;
        }
        out += decimals;
    }
    return out;
}

// The digit tricks below read and write whole words in memory order.
static_assert(std::endian::native == std::endian::little);

// The eight decimal digits of v < 10^8, leading zeros included, as eight ASCII bytes in memory
// order: the two halves, their hundreds and their tens are split in parallel lanes of one word.
inline std::uint64_t EightDigits(std::uint64_t v)
{
    const std::uint64_t halves = v / 10000 | (v % 10000) << 32;                      // 32-bit lanes below 10^4
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL; // lane / 100
    const std::uint64_t pairs = (halves - 100 * hundreds) << 16 | hundreds;          // 16-bit lanes below 100
    const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;        // lane / 10
    return (tens | (pairs - 10 * tens) << 8) | 0x3030303030303030ULL;
}

// Writes the digits of v < 10^8 without leading zeros ("0" for zero) and answers the end; the
// eight bytes from out on may be written.
inline char* AppendUpTo8Digits(char* out, std::uint64_t v)
{
    const std::uint64_t text = EightDigits(v);
    // Leading zeros are the first bytes in memory whose digit is 0; keep at least one digit.
    const std::uint64_t digits = text & 0x0F0F0F0F0F0F0F0FULL;
    const int dZeros = digits == 0 ? 7 : std::countr_zero(digits) / 8;
    const std::uint64_t shifted = text >> (8 * dZeros);
    std::memcpy(out, &shifted, 8);
    return out + (8 - dZeros);
}

// AppendFixedScaled with a constant number of decimals (see there for why it is exact), falling
// back to AppendFixed where that does. May write up to 8 bytes beyond the end it answers.
template <int D>
char* AppendFixedConst(char* out, double x)
{
    static_assert(D >= 1 && D <= 15 && D % 8 != 0);
    constexpr std::uint64_t p = kPow10[D];
    const double y = std::fabs(x) * static_cast<double>(p);
    if (!(y < 1e15)) return AppendFixed(out, x, D);   // NaN and infinities too
    const auto whole = static_cast<std::uint64_t>(y); // truncation is the floor here
    double frac = y - static_cast<double>(whole);     // exact below 2^52
    if constexpr (D <= 9) {
        if (std::fabs(frac - 0.5) <= y * 1e-15 + 1e-300) return AppendFixed(out, x, D);
    } else {
        // With many decimals Y is large and the margin above would send most values to the
        // slow path. Add the rounding error of the product instead (fma gives it exactly):
        // then only the distance between x and its shortest form S is unknown, at most half a
        // unit in the last place of x, so S * 10^D lies within y * 2^-53 of the exact
        // product. The fraction lies in (-1e-16, 1) and is itself off by at most 2^-53.
        frac += std::fma(std::fabs(x), static_cast<double>(p), -y);
        if (std::fabs(frac - 0.5) <= y * 1.2e-16 + 1e-15) return AppendFixed(out, x, D);
    }
    const std::uint64_t n = whole + (frac > 0.5 ? 1U : 0U);
    const std::uint64_t dInt = n / p;
    if constexpr (D < 7) { // below 10^15 / 10^D, more than eight whole digits are possible
        if (dInt >= 100000000) return AppendFixed(out, x, D);
    }

    if (x < 0 && n != 0) *out++ = '-';
    out = AppendUpTo8Digits(out, dInt);
    // The fraction in groups of eight digits; the first group has D % 8 digits after a leading
    // zero that the point then covers.
    constexpr std::size_t kGroups = (D + 7) / 8;
    constexpr int kLead = D % 8;
    std::uint64_t groups[kGroups];
    std::uint64_t f = n % p;
    for (std::size_t g = kGroups; g-- > 0;) {
        groups[g] = f % 100000000;
        f /= 100000000;
    }
    const std::uint64_t lead = EightDigits(groups[0]) >> (8 * (7 - kLead));
    std::memcpy(out, &lead, 8);
    *out = '.';
    char* q = out + 1 + kLead;
    for (std::size_t g = 1; g < kGroups; ++g, q += 8) {
        const std::uint64_t text = EightDigits(groups[g]);
        std::memcpy(q, &text, 8);
    }
    return q;
}

} // namespace

char* AppendFixed7(char* out, double x) { return AppendFixedConst<7>(out, x); }
char* AppendFixed11(char* out, double x) { return AppendFixedConst<11>(out, x); }

char* AppendFixed(char* out, double x, int decimals)
{
    if (std::isnan(x)) return std::copy_n("NAN", 3, out);
    if (std::isinf(x)) return x < 0 ? std::copy_n("-INF", 4, out) : std::copy_n("INF", 3, out);
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    if (char* end = AppendFixedScaled(out, x, decimals)) return end;

    // The shortest decimal form that reads back as x, as digits d[0..k) meaning
    // 0.d0d1... × 10^(exp10 + 1); that form, not the binary value, is rounded.
    char sci[40];
    const auto res = std::to_chars(sci, sci + sizeof sci, x, std::chars_format::scientific);
    const char* p = sci;
    const bool bNegative = *p == '-';
    if (bNegative) ++p;
    char d[24];
    int k = 0;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p != '.') d[k++] = *p;
    }
    ++p; // the 'e'
    if (*p == '+') ++p;
    int exp10 = 0;
    std::from_chars(p, res.ptr, exp10);

    int intDigits = exp10 + 1; // zero or negative for values below 1
    const int keep = intDigits + decimals;
    if (keep < 0) {
        k = 0;
    } else if (keep < k) {
        const bool bRoundUp = d[keep] >= '5';
        k = keep;
        if (bRoundUp) {
            int i = k - 1;
            for (; i >= 0 && d[i] == '9'; --i) d[i] = '0';
            if (i >= 0) {
                ++d[i];
            } else { // carry out of the first digit: 99.96 -> 100.0
                std::memmove(d + 1, d, static_cast<std::size_t>(k));
                d[0] = '1';
                ++k;
                ++intDigits;
            }
        }
    }
    const bool bZero = std::all_of(d, d + k, [](char c) { return c == '0'; });
    const auto digitAt = [&](int pos) { return pos >= 0 && pos < k ? d[pos] : '0'; };

    if (bNegative && !bZero) *out++ = '-';
    if (intDigits <= 0) {
        *out++ = '0';
    } else {
        for (int pos = 0; pos < intDigits; ++pos) *out++ = digitAt(pos);
    }
    if (decimals > 0) {
        *out++ = '.';
        for (int pos = intDigits; pos < intDigits + decimals; ++pos) *out++ = digitAt(pos);
    }
    return out;
}

namespace {

// Writes all bytes to fd; answers 0 or the errno of the failure (EIO when write made no
// progress without one).
int WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        errno = 0;
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return errno != 0 ? errno : EIO;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

} // namespace

// A thread that writes the buffers handed to it to a file, one at a time and in order.
class TBufferedOutput::TFileWriter {
public:
    explicit TFileWriter(int fd) : Fd(fd), Spare(std::make_unique<char[]>(kBufferBytes)), Thread([this] { Run(); }) {}
    ~TFileWriter()
    {
        {
            const std::lock_guard<std::mutex> lock(M);
            Stop = true;
        }
        Cv.notify_all();
        Thread.join();
    }
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;

    // Waits for the buffer handed over before, then takes the dSize bytes of buffer and gives
    // back the written one in its place. Answers the errno of an earlier failed write (0 when
    // all went well); buffer is then left as it was.
    int Submit(std::unique_ptr<char[]>& buffer, std::size_t dSize)
    {
        std::unique_lock<std::mutex> lock(M);
        Cv.wait(lock, [this] { return !Pending; });
        if (Error != 0) return Error;
        std::swap(buffer, Spare);
        Size = dSize;
        bBlockPending = false;
        Pending = true;
        lock.unlock();
        Cv.notify_all();
        return 0;
    }
    // Submit for a block of the caller's (see WriteBlock), which gives back the block it
    // wrote last in that way (none the first time) with its capacity.
    int SubmitBlock(std::unique_ptr<char[]>& block, std::size_t& dCapacity, std::size_t dSize)
    {
        std::unique_lock<std::mutex> lock(M);
        Cv.wait(lock, [this] { return !Pending; });
        if (Error != 0) return Error;
        std::swap(block, Block);
        std::swap(dCapacity, BlockCapacity);
        Size = dSize;
        bBlockPending = true;
        Pending = true;
        lock.unlock();
        Cv.notify_all();
        return 0;
    }
    // Waits until everything handed over is written; answers the errno of a failure or 0.
    int Wait()
    {
        std::unique_lock<std::mutex> lock(M);
        Cv.wait(lock, [this] { return !Pending; });
        return Error;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(M);
        for (;;) {
            Cv.wait(lock, [this] { return Pending || Stop; });
            if (!Pending) return;
            const char* data = bBlockPending ? Block.get() : Spare.get();
            const std::size_t dSize = Size;
            lock.unlock();
            const int dError = Error == 0 ? WriteAll(Fd, data, dSize) : 0;
            lock.lock();
            if (dError != 0) Error = dError;
            Pending = false;
            Cv.notify_all();
        }
    }

    const int Fd;
    std::unique_ptr<char[]> Spare; // the buffer being written, or free
    std::unique_ptr<char[]> Block; // the caller's block being written, or written last
    std::size_t BlockCapacity = 0;
    std::size_t Size = 0;
    bool bBlockPending = false; // Block rather than Spare is to be written
    bool Pending = false;
    bool Stop = false;
    int Error = 0;
    std::mutex M;
    std::condition_variable Cv;
    std::thread Thread; // last: starts once everything above is ready
};

TBufferedOutput::TBufferedOutput() : FBuffer(std::make_unique<char[]>(kBufferBytes)) {}

TBufferedOutput::~TBufferedOutput()
{
    if (FStream != nullptr) {
        try {
            Flush();
        } catch (const TExportError&) {
            // A destructor cannot report; callers that care call Close themselves.
        }
    }
    Abandon();
}

void TBufferedOutput::OpenFile(const std::string& sPathFileName)
{
    Abandon();
    FName = sPathFileName;
    struct stat st {};
    const bool bExists = ::stat(sPathFileName.c_str(), &st) == 0;
    if (bExists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        Fail("Cannot create");
    }
    if (bExists && !S_ISREG(st.st_mode)) {
        // A device or a pipe: there is no file to replace, the bytes go straight to it.
        errno = 0;
        FFd = ::open(sPathFileName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (FFd < 0) Fail("Cannot create");
        return;
    }
    std::string sTemplate = sPathFileName + ".partial-XXXXXX";
    std::vector<char> name(sTemplate.begin(), sTemplate.end());
    name.push_back('\0');
    errno = 0;
    const int fd = ::mkstemp(name.data());
    if (fd < 0) Fail("Cannot create");
    // mkstemp makes the file private; give it the permissions a new file normally gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, static_cast<mode_t>(0666 & ~mask));
    FFd = fd;
    FTempPath = name.data();
}

void TBufferedOutput::WriteWholeFile(const std::string& sPathFileName, std::string_view bytes)
{
    TBufferedOutput out;
    out.OpenFile(sPathFileName);
    out.Write(bytes);
    out.Close();
}

void TBufferedOutput::Attach(std::ostream& out, std::string sName)
{
    Abandon();
    FName = std::move(sName);
    FStream = &out;
}

void TBufferedOutput::WriteFixed(double x, int decimals)
{
    char* at = Reserve(kFixedRoom);
    switch (decimals) {
    case 7: Advance(AppendFixed7(at, x)); break;
    case 11: Advance(AppendFixed11(at, x)); break;
    default: Advance(AppendFixed(at, x, decimals)); break;
    }
}

void TBufferedOutput::WriteInt(std::int64_t d)
{
    char text[24];
    const auto res = std::to_chars(text, text + sizeof text, d);
    Write(std::string_view(text, static_cast<std::size_t>(res.ptr - text)));
}

void TBufferedOutput::WriteBytes(const char* data, std::size_t size)
{
    if (FCompleted) {
        errno = 0;
        Fail("Already completed");
    }
    FBytesWritten += size;
    if (FFd >= 0) {
        AwaitWriter(); // what was handed over goes first
        errno = WriteAll(FFd, data, size);
        if (errno != 0) Fail("Cannot write");
        return;
    }
    if (FStream == nullptr) {
        errno = 0;
        Fail("No destination for");
    }
    errno = 0;
    FStream->write(data, static_cast<std::streamsize>(size));
    if (!*FStream) Fail("Cannot write");
}

void TBufferedOutput::AwaitWriter()
{
    if (!FWriter) return;
    const int dError = FWriter->Wait();
    if (dError != 0) {
        errno = dError;
        Fail("Cannot write");
    }
}

void TBufferedOutput::Drain(std::size_t dNeeded)
{
    if (FUsed == 0) return;
    // A full block (not the last bytes of a Flush): the export may be stopped here.
    if (dNeeded > 0) CheckAbort();
    const std::size_t dUsed = FUsed;
    FUsed = 0;
    // A full buffer of a file goes to the writer thread; the last bytes of a file that never
    // filled one are written here.
    if (FFd >= 0 && !FCompleted && (dNeeded > 0 || FWriter)) {
        if (!FWriter) FWriter = std::make_unique<TFileWriter>(FFd);
        FBytesWritten += dUsed;
        const int dError = FWriter->Submit(FBuffer, dUsed);
        if (dError != 0) {
            errno = dError;
            Fail("Cannot write");
        }
        return;
    }
    WriteBytes(FBuffer.get(), dUsed);
}

void TBufferedOutput::WriteBlock(std::unique_ptr<char[]>& block, std::size_t& dCapacity, std::size_t dSize)
{
    if (FFd < 0 || FCompleted || dSize < kBufferBytes) {
        WriteCopied(std::string_view(block.get(), dSize));
        return;
    }
    // The bytes before it go first; the export may be stopped here, as before any block.
    if (FUsed > 0) {
        Drain(dSize);
    } else {
        CheckAbort();
    }
    if (!FWriter) FWriter = std::make_unique<TFileWriter>(FFd);
    FBytesWritten += dSize;
    const int dError = FWriter->SubmitBlock(block, dCapacity, dSize);
    if (dError != 0) {
        errno = dError;
        Fail("Cannot write");
    }
}

void TBufferedOutput::WriteThrough(std::string_view s)
{
    CheckAbort();
    WriteBytes(s.data(), s.size());
}

namespace {
// The abort check of the innermost TAbortScope alive on this thread.
thread_local const TBufferedOutput::TAbortCheck* tAbortCheck = nullptr;
} // namespace

TBufferedOutput::TAbortScope::TAbortScope(TAbortCheck check) : FCheck(std::move(check)), FOuter(tAbortCheck)
{
    tAbortCheck = &FCheck;
}

TBufferedOutput::TAbortScope::~TAbortScope() { tAbortCheck = FOuter; }

void TBufferedOutput::CheckAbort()
{
    if (tAbortCheck == nullptr || !*tAbortCheck || !(*tAbortCheck)(FBytesWritten)) return;
    const std::string sMsg = "The export to \"" + FName + "\" was aborted";
    Abandon();
    throw TExportAborted(sMsg);
}

void TBufferedOutput::Flush()
{
    Drain(0);
    AwaitWriter();
    if (FStream == nullptr) return;
    errno = 0;
    FStream->flush();
    if (!*FStream) Fail("Cannot write");
}

void TBufferedOutput::Complete()
{
    if (FCompleted || !IsOpen()) return;
    Flush();
    if (FFd < 0) return;
    // No sync: an export can be repeated, and local file systems report a full disk on the
    // write itself (network ones at the latest on close). Syncing would double the time of
    // a large drawing.
    FWriter.reset();
    errno = 0;
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0) Fail("Cannot write");
    FCompleted = true;
}

void TBufferedOutput::Commit()
{
    if (!FCompleted) return;
    if (!FTempPath.empty()) {
        errno = 0;
        if (std::rename(FTempPath.c_str(), FName.c_str()) != 0) Fail("Cannot replace");
        FTempPath.clear();
    }
    FCompleted = false;
    Abandon();
}

void TBufferedOutput::Close()
{
    if (!IsOpen() && !FCompleted) return;
    Complete();
    Commit();
    FStream = nullptr;
}

void TBufferedOutput::Abandon()
{
    FUsed = 0;
    FBytesWritten = 0;
    FStream = nullptr;
    FCompleted = false;
    FWriter.reset(); // waits for a write under way
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
    if (!FTempPath.empty()) ::unlink(FTempPath.c_str());
    FTempPath.clear();
}

void TBufferedOutput::Fail(const char* szWhat)
{
    std::string sMsg = std::string(szWhat) + " \"" + FName + "\"";
    if (errno != 0) sMsg += ": " + std::string(std::strerror(errno));
    // The destination is given up: later writes must not pretend to continue the file.
    const int dErr = errno;
    Abandon();
    errno = dErr;
    throw TExportError(sMsg);
}

} // namespace varnolt
