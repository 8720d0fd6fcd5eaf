#include "core/TAtomicFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace varnolt {
namespace {

std::string SystemError(const std::string& sWhat, const std::string& sPath)
{
    return sWhat + " " + sPath + ": " + std::strerror(errno);
}

std::string FolderOf(const std::string& sPath)
{
    const auto slash = sPath.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : sPath.substr(0, slash);
}

// fsync on a descriptor of its own; the stream's buffer was flushed before.
bool SyncPath(const std::string& sPath, int dFlags)
{
    const int fd = ::open(sPath.c_str(), dFlags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool bOk = ::fsync(fd) == 0;
    ::close(fd);
    return bOk;
}

// The stream's buffer, and how much is written between two requests to start the writeback.
constexpr std::size_t kFileBufferBytes = std::size_t{1} << 20;
constexpr std::int64_t kWritebackStep = std::int64_t{8} << 20;
// Blocks of this size and more are not copied into the buffer (it holds at least one).
constexpr std::streamsize kDirectWriteFrom = std::streamsize{256} << 10;

constexpr const char* kPartialInfix = ".partial-";
constexpr std::size_t kPartialSuffixChars = 6; // the XXXXXX of mkstemp

// The file a chain of symbolic links ends at (the path itself when it is no link). A link
// that points nowhere yet still names where the file is to be created.
bool ResolveLinks(std::string& sPath, std::string& sError)
{
    namespace fs = std::filesystem;
    fs::path p(sPath);
    for (int dHops = 0; dHops < 40; ++dHops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) {
            sPath = p.string();
            return true;
        }
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) {
            sError = "cannot follow the link " + p.string() + ": " + ec.message();
            return false;
        }
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    sError = "too many symbolic links in " + sPath;
    return false;
}

// Removes partial files of the same target that no running save holds: every save keeps an
// exclusive lock on its partial file until it is renamed or removed, and the system drops
// the lock of a process that dies, so a partial file whose lock can be taken was left by a
// save that was killed before it could clean up.
void RemoveStalePartials(const std::string& sTarget)
{
    const std::string sFolder = FolderOf(sTarget);
    const auto slash = sTarget.find_last_of('/');
    const std::string sPrefix = (slash == std::string::npos ? sTarget : sTarget.substr(slash + 1)) + kPartialInfix;
    DIR* dir = ::opendir(sFolder.c_str());
    if (dir == nullptr) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string sName = e->d_name;
        if (sName.size() != sPrefix.size() + kPartialSuffixChars || sName.compare(0, sPrefix.size(), sPrefix) != 0) continue;
        const std::string sPath = sFolder + "/" + sName;
        const int fd = ::open(sPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(sPath.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

TAtomicFileWriter::TAtomicFileWriter(std::string sTargetPath, bool bReplaceReadOnly) : FTarget(std::move(sTargetPath))
{
    if (!ResolveLinks(FTarget, FError)) return;
    struct stat old {};
    const bool bExists = ::stat(FTarget.c_str(), &old) == 0;
    if (bExists && !S_ISREG(old.st_mode)) {
        FError = "cannot replace " + FTarget + ": it is not a regular file";
        return;
    }
    if (bExists && (old.st_mode & S_IWUSR) == 0 && !bReplaceReadOnly) {
        FError = "the file " + FTarget + " is read-only";
        FRefusedReadOnly = true;
        return;
    }
    RemoveStalePartials(FTarget);

    std::string sTemplate = FTarget + kPartialInfix + "XXXXXX";
    std::vector<char> name(sTemplate.begin(), sTemplate.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        FError = SystemError("cannot create a file beside", FTarget);
        return;
    }
    // Held until the file is renamed or removed: it tells later saves that this one is alive.
    (void)::flock(fd, LOCK_EX);
    FLockFd = fd;
    if (bExists) {
        // Keep who owns the file where this process may say so. The permission bits are
        // set at the commit, so that a read-only mode does not stop the writing.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        FMode = old.st_mode & 07777;
    } else {
        // mkstemp makes the file private; give it the permissions a new file normally gets.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        FMode = 0666 & ~mask;
    }
    FTempPath = name.data();
    FBuffer.Open(fd);
    FOpen = true;
}

TAtomicFileWriter::~TAtomicFileWriter()
{
    if (!FCommitted) Discard();
}

void TAtomicFileWriter::Discard()
{
    FBuffer.Open(-1);
    if (!FTempPath.empty()) std::remove(FTempPath.c_str());
    FTempPath.clear();
    FOpen = false;
    ReleaseLock();
}

void TAtomicFileWriter::ReleaseLock()
{
    if (FLockFd >= 0) ::close(FLockFd);
    FLockFd = -1;
}

bool TAtomicFileWriter::Commit()
{
    if (!FOpen) return false;
    FStream.flush();
    if (!FStream || FBuffer.Failed()) {
        FError = "cannot write " + FTarget + " (is the disk full?)";
        Discard();
        return false;
    }
    if (::fsync(FLockFd) != 0) {
        FError = SystemError("cannot flush", FTempPath);
        Discard();
        return false;
    }
    if (::chmod(FTempPath.c_str(), static_cast<mode_t>(FMode)) != 0) {
        FError = SystemError("cannot set the permissions of", FTempPath);
        Discard();
        return false;
    }
    if (std::rename(FTempPath.c_str(), FTarget.c_str()) != 0) {
        FError = SystemError("cannot replace", FTarget);
        Discard();
        return false;
    }
    FTempPath.clear();
    FCommitted = true;
    FOpen = false;
    FBuffer.Open(-1);
    ReleaseLock();
    SyncPath(FolderOf(FTarget), O_RDONLY | O_DIRECTORY); // make the rename itself durable
    return true;
}

// ---- The new file's buffer ---------------------------------------------------------------

void TAtomicFileWriter::TFileBuffer::Open(int fd)
{
    FFd = fd;
    FFailed = fd < 0;
    FWritten = 0;
    FWritebackAt = 0;
    if (fd >= 0 && FBuffer.empty()) FBuffer.resize(kFileBufferBytes);
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
}

bool TAtomicFileWriter::TFileBuffer::WriteOut(const char* s, std::size_t n)
{
    while (n > 0 && !FFailed) {
        // A large block goes out in steps, so that its first pages head for the disk while
        // the rest is still being written.
        const auto dToStep = static_cast<std::size_t>(FWritebackAt + kWritebackStep - FWritten);
        const ssize_t k = ::write(FFd, s, std::min(n, std::max<std::size_t>(dToStep, 1)));
        if (k < 0) {
            if (errno == EINTR) continue;
            FFailed = true;
            break;
        }
        s += k;
        n -= static_cast<std::size_t>(k);
        FWritten += k;
        if (FWritten - FWritebackAt >= kWritebackStep) {
            // Only a request: the pages go to the disk while writing goes on; a failure shows
            // at the fsync of the commit.
            (void)::sync_file_range(FFd, FWritebackAt, FWritten - FWritebackAt, SYNC_FILE_RANGE_WRITE);
            FWritebackAt = FWritten;
        }
    }
    return !FFailed;
}

bool TAtomicFileWriter::TFileBuffer::Drain()
{
    const bool bOk = WriteOut(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(FBuffer.data(), FBuffer.data() + FBuffer.size());
    return bOk;
}

TAtomicFileWriter::TFileBuffer::int_type TAtomicFileWriter::TFileBuffer::overflow(int_type c)
{
    if (!Drain() || FBuffer.empty()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize TAtomicFileWriter::TFileBuffer::xsputn(const char* s, std::streamsize n)
{
    // A small block is gathered in the buffer; a large one goes to the file at once, after
    // what is buffered.
    if (n < kDirectWriteFrom) {
        if (n > epptr() - pptr() && !Drain()) return 0;
        std::memcpy(pptr(), s, static_cast<std::size_t>(n));
        pbump(static_cast<int>(n));
        return n;
    }
    if (!Drain()) return 0;
    return WriteOut(s, static_cast<std::size_t>(n)) ? n : 0;
}

int TAtomicFileWriter::TFileBuffer::sync() { return Drain() ? 0 : -1; }

TAtomicFileWriter::TFileBuffer::pos_type TAtomicFileWriter::TFileBuffer::seekoff(off_type off, std::ios_base::seekdir dir,
                                                                                 std::ios_base::openmode which)
{
    if (off != 0 || dir != std::ios_base::cur || (which & std::ios_base::out) == 0) return pos_type(off_type(-1));
    return pos_type(off_type(FWritten + (pptr() - pbase())));
}

} // namespace varnolt
