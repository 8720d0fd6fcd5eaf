#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace varnolt {

/// The byte sink of the export writers: a file it opens itself or a stream the caller owns
/// (a string stream in tests), behind one block buffer so that the many small writes of a
/// text record cost a copy each and the stream sees large blocks only.
///
/// Every failure of the destination (cannot be created, a write or the final flush fails)
/// throws TExportError naming the file; nothing is reported as written then. The destination
/// is given up at the failure (IsOpen false), and writes before the next OpenFile or Attach
/// fail again.
class TBufferedOutput {
public:
    static constexpr std::size_t kBufferBytes = 64 * 1024;

    TBufferedOutput();
    ~TBufferedOutput();
    TBufferedOutput(const TBufferedOutput&) = delete;
    TBufferedOutput& operator=(const TBufferedOutput&) = delete;

    /// Creates or truncates sPathFileName for binary output. Throws TExportError when it
    /// cannot be opened (missing folder, no permission, a directory of that name).
    void OpenFile(const std::string& sPathFileName);
    /// Writes to out, which must outlive this object or the next Close. sName names the
    /// destination in error messages.
    void Attach(std::ostream& out, std::string sName = "stream");
    bool IsOpen() const { return FStream != nullptr; }

    void Write(std::string_view s)
    {
        if (s.size() > kBufferBytes - FUsed) Drain(s.size());
        if (s.size() >= kBufferBytes) {
            WriteThrough(s);
            return;
        }
        s.copy(FBuffer.get() + FUsed, s.size());
        FUsed += s.size();
    }
    void Put(char c)
    {
        if (FUsed == kBufferBytes) Drain(1);
        FBuffer[FUsed++] = c;
    }
    /// x with exactly `decimals` decimals (0 to 17), the same text as FormatFixed.
    void WriteFixed(double x, int decimals);
    /// A whole number in plain decimal.
    void WriteInt(std::int64_t d);

    /// Hands the buffer to the stream and flushes it; throws TExportError on failure.
    void Flush();
    /// Flush, then closes an own file; a stream attached by the caller is only flushed.
    /// Throws TExportError when the last bytes cannot be written.
    void Close();
    /// Forgets the destination without flushing (after an error, so nothing is thrown twice).
    void Abandon();

private:
    void Drain(std::size_t dNeeded);
    void WriteThrough(std::string_view s);
    [[noreturn]] void Fail(const char* szWhat);

    std::unique_ptr<char[]> FBuffer;
    std::size_t FUsed = 0;
    std::unique_ptr<std::ofstream> FFile;
    std::ostream* FStream = nullptr;
    std::string FName;
};

/// Appends x with `decimals` decimals (0 to 17) to buf, which must hold 360 characters, and
/// answers the end. The shortest decimal form of x is rounded half away from zero, exactly as
/// FormatFixed does, but without allocating: the writers format millions of values.
char* AppendFixed(char* buf, double x, int decimals);

} // namespace varnolt
