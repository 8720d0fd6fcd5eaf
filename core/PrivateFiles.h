#pragma once

#include <cstdio>
#include <string>

namespace varnolt {

/// Files and folders of the program's own working area, safe against other users of the
/// machine: the area is a folder only this user can enter, every file in it is created anew
/// (never opened through a symbolic link, never an existing file reused), and each acquisition
/// works in a fresh folder of its own that is removed with everything in it when it ends.

/// Makes sFolder (a trailing separator is allowed) a private folder of the effective user:
/// created with mode 0700 when missing (one level), then checked to be a real folder (not a
/// symbolic link) owned by this user, and narrowed to mode 0700. False with sError set (the
/// folder and the reason) when it is missing and cannot be made, is no folder, or belongs to
/// someone else.
bool MakePrivateFolder(const std::string& sFolder, std::string& sError);

/// Creates sPath as a new, empty file open for writing, readable and writable by the owner
/// only. Whatever entry had the name is removed first (a symbolic link itself, never what it
/// points to); the creation is exclusive and does not follow a link, so an entry planted in
/// between makes it fail rather than write elsewhere. nullptr with sError set on failure.
std::FILE* CreateFreshFile(const std::string& sPath, std::string& sError);

/// A folder made for one job inside a private folder (MakePrivateFolder), with a unique name
/// and mode 0700; it and everything in it are removed when the object is destroyed.
class TScratchFolder {
public:
    /// sParent: the private folder (made and checked here). IsReady() tells whether it worked.
    explicit TScratchFolder(const std::string& sParent);
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;
    ~TScratchFolder();

    bool IsReady() const { return !FPath.empty(); }
    /// The folder, ending in a separator; "" when it could not be made.
    const std::string& Path() const { return FPath; }
    /// Why it could not be made ("" when it was).
    const std::string& Error() const { return FError; }

private:
    std::string FPath;
    std::string FError;
};

} // namespace varnolt
