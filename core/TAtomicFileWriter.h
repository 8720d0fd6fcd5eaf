#pragma once

#include <fstream>
#include <string>

namespace varnolt {

/// Writes a file so that its previous content survives any failure: the data go to a new file
/// beside the target, and only Commit, after everything was written and flushed to the disk,
/// puts it in the target's place. Without a successful Commit the new file is removed and the
/// target is untouched.
class TAtomicFileWriter {
public:
    /// Creates the new file in the target's folder. Check IsOpen.
    explicit TAtomicFileWriter(std::string sTargetPath);
    ~TAtomicFileWriter();
    TAtomicFileWriter(const TAtomicFileWriter&) = delete;
    TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;

    bool IsOpen() const { return FOpen; }
    /// Why opening or committing failed.
    const std::string& Error() const { return FError; }
    /// The binary stream to write to.
    std::ofstream& Stream() { return FStream; }
    /// Flushes, syncs and moves the new file over the target. False (with Error) when any of
    /// it fails; the target then keeps its previous content.
    bool Commit();

private:
    void Discard();

    std::string FTarget;
    std::string FTempPath;
    std::ofstream FStream;
    std::string FError;
    bool FOpen = false;
    bool FCommitted = false;
};

} // namespace varnolt
