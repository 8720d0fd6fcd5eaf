#pragma once

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace varnolt {

/// Writes a file so that its previous content survives any failure: the data go to a new file
/// beside the target, and only Commit, after everything was written and flushed to the disk,
/// puts it in the target's place. Without a successful Commit the new file is removed and the
/// target is untouched.
///
/// The new file takes the old one's permission bits (and its owner and group where the
/// process may set them). A symbolic link is followed: the file it points to is replaced and
/// the link stays. A file without write permission for its owner is refused unless the caller
/// says to replace it (after asking the user). Hard links are broken by design: the other
/// names keep the old content, since the new content is a new file. Partial files left
/// behind by an earlier save of the same target that was killed are removed when the next
/// save starts: a save holds an exclusive lock (flock) on its partial file while it runs, so
/// a partial file whose lock is free belongs to no running save.
class TAtomicFileWriter {
    /// The new file's buffer: large blocks go straight to write(2), and after every few MB the
    /// system is asked to start putting the written pages on the disk (sync_file_range), so
    /// that the disk works while the rest is still being made and the final fsync finds little
    /// left to wait for.
    class TFileBuffer final : public std::streambuf {
    public:
        void Open(int fd);
        /// True when every byte handed over reached the file.
        bool Failed() const { return FFailed; }

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        int sync() override;
        pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;

    private:
        bool WriteOut(const char* s, std::size_t n);
        bool Drain();

        int FFd = -1;
        bool FFailed = false;
        std::int64_t FWritten = 0;     ///< bytes written to the file
        std::int64_t FWritebackAt = 0; ///< bytes whose writeback was started
        std::vector<char> FBuffer;
    };

public:
    /// Creates the new file in the target's folder. Check IsOpen.
    explicit TAtomicFileWriter(std::string sTargetPath, bool bReplaceReadOnly = false);
    ~TAtomicFileWriter();
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

    bool IsOpen() const { return FOpen; }
    /// Why opening or committing failed.
    const std::string& Error() const { return FError; }
    /// True when opening failed only because the target is read-only; the caller may ask the
    /// user and try again with bReplaceReadOnly.
    bool RefusedReadOnly() const { return FRefusedReadOnly; }
    /// The file that is replaced: the target, or the end of its chain of symbolic links.
    const std::string& ResolvedTarget() const { return FTarget; }
    /// The binary stream to write to.
    std::ostream& Stream() { return FStream; }
    /// Flushes, syncs and moves the new file over the target. False (with Error) when any of
    /// it fails; the target then keeps its previous content.
    bool Commit();

private:
    void Discard();
    void ReleaseLock();

    std::string FTarget;
    std::string FTempPath;
    TFileBuffer FBuffer;
    std::ostream FStream{&FBuffer};
    std::string FError;
    bool FOpen = false;
    bool FRefusedReadOnly = false;
    unsigned FMode = 0644; // permission bits the file gets at the commit
    bool FCommitted = false;
    int FLockFd = -1; // the partial file, locked while this save runs; the stream writes to it
};

} // namespace varnolt
