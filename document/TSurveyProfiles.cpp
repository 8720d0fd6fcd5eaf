/*
 * Keeps one survey's profile lines in drawing order and moves them to and from a project-file
 * block. Add and Remove edit the list under the same line and point limits that LoadFromFile
 * checks. NextName suggests a free name from the current lines. LoadFromFile reads into a separate
 * list and takes it over only after the whole block has been read.
 */
#include "document/TSurveyProfiles.h"

#include "core/TBlockFile.h"

namespace varnolt {

bool TSurveyProfiles::Add(TProfileLine line)
{
    // A rejected line is left untouched in the caller's argument only in the sense that nothing is
    // appended; the vector stays as it was.
    if (line.points.size() < 2 || line.points.size() > static_cast<std::size_t>(kMaxPoints) ||
        lines.size() >= static_cast<std::size_t>(kMaxLines)) {
        return false;
    }
    lines.push_back(std::move(line));
    return true;
}

bool TSurveyProfiles::Remove(std::size_t i)
{
    if (i >= lines.size()) return false;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

std::string TSurveyProfiles::NextName() const
{
    // With n lines at most n names are taken, so one of "Profile 1" to "Profile n+1" is always
    // free. For lines "Profile 1" and "Profile 3" this returns "Profile 2".
    for (std::size_t n = 1;; ++n) {
        const std::string sName = "Profile " + std::to_string(n);
        bool bUsed = false;
        for (const TProfileLine& l : lines) bUsed = bUsed || l.sName == sName;
        if (!bUsed) return sName;
    }
}

void TSurveyProfiles::SaveToFile(TBlockWriter& f) const
{
    f.WriteInt32(kVersion);
    f.WriteInt32(static_cast<std::int32_t>(lines.size()));
    for (const TProfileLine& l : lines) {
        f.WriteUStr(l.sName);
        f.WriteInt32(static_cast<std::int32_t>(l.points.size()));
        for (const TPoint2D& p : l.points) {
            f.WriteDouble(p.fX);
            f.WriteDouble(p.fY);
        }
    }
}

void TSurveyProfiles::LoadFromFile(TBlockReader& f)
{
    if (f.ReadInt32() != kVersion) throw TBlockFileError("the profile lines are of a version this program does not know");
    // Each line holds at least its name's length, its point count and two points.
    const std::int32_t n = f.ReadCount(kMaxLines, 4 + 4 + 2 * 16);
    // Filling a local list means a throw anywhere below leaves the kept lines as they were.
    std::vector<TProfileLine> loaded(static_cast<std::size_t>(n));
    for (TProfileLine& l : loaded) {
        l.sName = f.ReadUStr();
        // The limit is 1024 UTF-8 bytes.
        if (l.sName.size() > static_cast<std::size_t>(4 * kMaxNameLength))
            throw TBlockFileError("a profile line's name is too long");
        const std::int32_t dPoints = f.ReadCount(kMaxPoints, 16);
        if (dPoints < 2) throw TBlockFileError("a profile line holds fewer than two points");
        l.points.resize(static_cast<std::size_t>(dPoints));
        for (TPoint2D& p : l.points) {
            p.fX = f.ReadDouble();
            p.fY = f.ReadDouble();
        }
    }
    // Only reached once every line has been read and checked.
    lines = std::move(loaded);
}

} // namespace varnolt
