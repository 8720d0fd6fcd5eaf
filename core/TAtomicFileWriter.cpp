#include "core/TAtomicFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

} // namespace

TAtomicFileWriter::TAtomicFileWriter(std::string sTargetPath) : FTarget(std::move(sTargetPath))
{
    std::string sTemplate = FTarget + ".partial-XXXXXX";
    std::vector<char> name(sTemplate.begin(), sTemplate.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        FError = SystemError("cannot create a file beside", FTarget);
        return;
    }
    // mkstemp makes the file private; give it the permissions a new file normally gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, static_cast<mode_t>(0666 & ~mask));
    ::close(fd);
    FTempPath = name.data();
    FStream.open(FTempPath, std::ios::binary | std::ios::trunc);
    if (!FStream) {
        FError = SystemError("cannot open", FTempPath);
        std::remove(FTempPath.c_str());
        FTempPath.clear();
        return;
    }
    FOpen = true;
}

TAtomicFileWriter::~TAtomicFileWriter()
{
    if (!FCommitted) Discard();
}

void TAtomicFileWriter::Discard()
{
    if (FStream.is_open()) FStream.close();
    if (!FTempPath.empty()) std::remove(FTempPath.c_str());
    FTempPath.clear();
    FOpen = false;
}

bool TAtomicFileWriter::Commit()
{
    if (!FOpen) return false;
    FStream.flush();
    const bool bWritten = static_cast<bool>(FStream);
    FStream.close();
    if (!bWritten || FStream.fail()) {
        FError = "cannot write " + FTarget + " (is the disk full?)";
        Discard();
        return false;
    }
    if (!SyncPath(FTempPath, O_RDONLY)) {
        FError = SystemError("cannot flush", FTempPath);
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
    SyncPath(FolderOf(FTarget), O_RDONLY | O_DIRECTORY);  // make the rename itself durable
    return true;
}

} // namespace varnolt
