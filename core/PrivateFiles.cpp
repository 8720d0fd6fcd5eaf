/*
 * Sets up and checks the program's private working area with POSIX calls. MakePrivateFolder
 * creates or verifies one folder level and narrows it to mode 0700, doing every check on an opened
 * descriptor. CreateFreshFile removes any old entry and then creates the file exclusively without
 * following links. TScratchFolder first runs MakePrivateFolder on its parent, then makes a
 * uniquely named subfolder with mkdtemp and removes it recursively on destruction. Each failing
 * step sets a message naming the path and the system's reason.
 */
#include "core/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace varnolt {
namespace {

// Strips trailing "/" or "\" but keeps one character, so "/tmp/x//" gives "/tmp/x" and "/" stays
// "/".
std::string WithoutTrailingSeparators(std::string s)
{
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

std::string Reason(int dErrno) { return std::strerror(dErrno); }

} // namespace

bool MakePrivateFolder(const std::string& sFolder, std::string& sError)
{
    // Cleared first, so a caller sees "" after success.
    sError.clear();
    // Without the trailing separator a final symbolic link is not followed by O_NOFOLLOW.
    const std::string sPath = WithoutTrailingSeparators(sFolder);
    if (sPath.empty()) {
        sError = "no working folder given";
        return false;
    }
    // EEXIST is accepted because an existing entry is checked through the open below.
    if (mkdir(sPath.c_str(), 0700) != 0 && errno != EEXIST) {
        sError = sPath + ": cannot create the folder (" + Reason(errno) + ")";
        return false;
    }
    // Every check is made on the opened folder itself, so nothing can be swapped in between.
    const int fd = open(sPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int dErrno = errno;
        sError = sPath + (dErrno == ELOOP || dErrno == ENOTDIR ? ": not a folder (a link or a file is in its place)"
                                                               : ": cannot open the folder (" + Reason(dErrno) + ")");
        return false;
    }
    struct stat st {};
    bool bOk = fstat(fd, &st) == 0;
    if (!bOk) {
        sError = sPath + ": cannot inspect the folder (" + Reason(errno) + ")";
    } else if (st.st_uid != geteuid()) {
        sError = sPath + ": the folder belongs to another user (uid " + std::to_string(st.st_uid) + ")";
        bOk = false;
    } else if ((st.st_mode & 07777) != 0700 && fchmod(fd, 0700) != 0) {
        sError = sPath + ": cannot make the folder private (" + Reason(errno) + ")";
        bOk = false;
    }
    close(fd);
    return bOk;
}

std::FILE* CreateFreshFile(const std::string& sPath, std::string& sError)
{
    sError.clear();
    // ENOENT only means there was nothing to remove; any other error stops before creation.
    if (unlink(sPath.c_str()) != 0 && errno != ENOENT) {
        sError = "cannot replace " + sPath + " (" + Reason(errno) + ")";
        return nullptr;
    }
    const int fd = open(sPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        sError = "cannot create " + sPath + " (" + Reason(errno) + ")";
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        sError = "cannot create " + sPath + " (" + Reason(errno) + ")";
        close(fd);
        // Removes the file just created, so a failed call leaves nothing behind.
        unlink(sPath.c_str());
    }
    return file;
}

TScratchFolder::TScratchFolder(const std::string& sParent)
{
    if (!MakePrivateFolder(sParent, FError)) return;
    std::string sTemplate = WithoutTrailingSeparators(sParent) + "/run-XXXXXX";
    // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> name(sTemplate.begin(), sTemplate.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        FError = sTemplate + ": cannot create a folder (" + Reason(errno) + ")";
        return;
    }
    FPath = std::string(name.data()) + "/";
}

TScratchFolder::~TScratchFolder()
{
    // Empty when construction failed, so nothing is removed.
    if (FPath.empty()) return;
    // remove_all deletes symbolic links themselves and never descends through them.
    std::error_code ec;
    std::filesystem::remove_all(WithoutTrailingSeparators(FPath), ec);
}

} // namespace varnolt
