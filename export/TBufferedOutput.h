#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace varnolt {

/// The byte sink of the export writers: a file it opens itself or a stream the caller owns
/// (a string stream in tests), behind one block buffer so that the many small writes of a
/// text record cost a copy each and the stream sees large blocks only.
///
/// An own file is written under a temporary name beside the target and takes the target's
/// name only when Close has written every byte and closed it without error: a failed or
/// abandoned export leaves no partial file behind, and a file of that name written before
/// keeps its content. (A target that exists and is no regular file, such as a device, is written in
/// place.)
///
/// Writing a file overlaps with filling the buffer: a full buffer goes to a writer thread
/// of this object while the caller fills a second one, so that formatting and the system's
/// write calls take their time side by side. The bytes reach the file in order; a failed
/// write is reported by the next write that drains the buffer, or by Flush or Close.
///
/// Every failure of the destination (cannot be created, a write, the final flush or the
/// renaming fails) throws TExportError naming the file and the system's reason ("No space
/// left on device", "Permission denied"); nothing is reported as written then. The
/// destination is given up at the failure (IsOpen false), and writes before the next
/// OpenFile or Attach fail again.
class TBufferedOutput {
public:
    /// Asked between the blocks an output writes, with the bytes it has written so far; true
    /// stops the export.
    using TAbortCheck = std::function<bool(std::uint64_t dBytesWritten)>;

    /// While one lives, every output of this thread asks check before it writes a full block
    /// (or a large piece at once). When check answers true the write throws TExportAborted:
    /// the output is given up and its temporary file removed, and the callers take back what
    /// they wrote before, as for any TExportError. Small files (less than a block) are never
    /// stopped half-way, so a file that accompanies a written one is not lost on its own.
    class TAbortScope {
    public:
        explicit TAbortScope(TAbortCheck check);
        ~TAbortScope();
        TAbortScope(const TAbortScope&) = delete;
        TAbortScope& operator=(const TAbortScope&) = delete;

    private:
        TAbortCheck FCheck;
        const TAbortCheck* FOuter;
    };

    static constexpr std::size_t kBufferBytes = 64 * 1024;

    TBufferedOutput();
    ~TBufferedOutput();
    TBufferedOutput(const TBufferedOutput&) = delete;
    TBufferedOutput& operator=(const TBufferedOutput&) = delete;

    /// Starts writing sPathFileName (binary). Throws TExportError when it cannot be created
    /// (missing folder, no permission, a directory of that name).
    void OpenFile(const std::string& sPathFileName);
    /// Writes bytes as the whole file sPathFileName, with the guarantees of OpenFile and Close.
    static void WriteWholeFile(const std::string& sPathFileName, std::string_view bytes);
    /// Writes to out, which must outlive this object or the next Close. sName names the
    /// destination in error messages.
    void Attach(std::ostream& out, std::string sName = "stream");
    bool IsOpen() const { return FStream != nullptr || FFd >= 0; }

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
    /// Write for large pieces too: they go through the buffer, so that the writer thread of a
    /// file writes them while the caller goes on (Write hands a large piece over at once).
    void WriteCopied(std::string_view s)
    {
        while (s.size() > kBufferBytes - FUsed) {
            const std::size_t dPart = kBufferBytes - FUsed;
            s.copy(FBuffer.get() + FUsed, dPart);
            FUsed = kBufferBytes;
            s.remove_prefix(dPart);
            Drain(kBufferBytes);
        }
        s.copy(FBuffer.get() + FUsed, s.size());
        FUsed += s.size();
    }
    /// Writes the first dSize bytes of block, which the caller made (dCapacity long), and
    /// takes another block in exchange: a file's writer thread writes it as it stands while
    /// the caller fills the one it got back, which may be none (null, capacity 0). Small
    /// blocks and streams are copied, and the caller keeps its block.
    void WriteBlock(std::unique_ptr<char[]>& block, std::size_t& dCapacity, std::size_t dSize);
    void Put(char c)
    {
        if (FUsed == kBufferBytes) Drain(1);
        FBuffer[FUsed++] = c;
    }
    /// Room for dBytes (at most kBufferBytes) written straight into the buffer: answers where
    /// to write them; Advance then takes what was written up to its end pointer.
    char* Reserve(std::size_t dBytes)
    {
        if (kBufferBytes - FUsed < dBytes) Drain(dBytes);
        return FBuffer.get() + FUsed;
    }
    void Advance(const char* end) { FUsed = static_cast<std::size_t>(end - FBuffer.get()); }
    /// x with exactly `decimals` decimals (0 to 17), the same text as FormatFixed.
    void WriteFixed(double x, int decimals);
    /// A whole number in plain decimal.
    void WriteInt(std::int64_t d);

    /// Hands the buffer to the stream and flushes it; throws TExportError on failure.
    void Flush();
    /// Flush, then closes an own file and gives it the target's name; a stream attached by
    /// the caller is only flushed. Throws TExportError when the last bytes cannot be written
    /// or the file cannot take its name; the partial file is removed then.
    void Close();
    /// The first half of Close for files that must appear together: writes and closes the
    /// temporary file but leaves the target alone until Commit. A stream is only flushed.
    void Complete();
    /// Gives a completed file the target's name; throws TExportError when that fails.
    void Commit();
    /// Forgets the destination without flushing and removes an own file that was not
    /// committed (after an error, so nothing is thrown twice). The destructor does the same:
    /// only Close makes a file appear.
    void Abandon();

private:
    class TFileWriter;

    void Drain(std::size_t dNeeded);
    /// Waits until the writer thread has written everything handed to it; Fail on its error.
    void AwaitWriter();
    void WriteThrough(std::string_view s);
    void WriteBytes(const char* data, std::size_t size);
    [[noreturn]] void Fail(const char* szWhat);
    /// Throws TExportAborted (after giving the destination up) when the abort check says so.
    void CheckAbort();

    std::unique_ptr<char[]> FBuffer;
    std::size_t FUsed = 0;
    std::unique_ptr<TFileWriter> FWriter; // started by the first full buffer of a file
    std::ostream* FStream = nullptr;
    int FFd = -1;            // an own file being written
    std::string FTempPath;   // its temporary name; empty when written in place
    bool FCompleted = false; // written and closed, waiting for Commit
    std::uint64_t FBytesWritten = 0;
    std::string FName;
};

/// Appends x with `decimals` decimals (0 to 17) to buf, which must hold 360 characters, and
/// answers the end. The shortest decimal form of x is rounded half away from zero, exactly as
/// FormatFixed does, but without allocating: the writers format millions of values.
char* AppendFixed(char* buf, double x, int decimals);
/// AppendFixed for the seven and eleven decimals of the drawing writer, with the divisions by
/// constants the compiler can turn into multiplications; the same text.
char* AppendFixed7(char* buf, double x);
char* AppendFixed11(char* buf, double x);

} // namespace varnolt
