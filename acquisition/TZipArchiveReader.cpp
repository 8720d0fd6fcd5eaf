/*
 * Extracts one named entry at a time from a libzip archive opened read-only by Open, writing it
 * into a folder under the caller's own file name. LocateEntry tries exact and case-insensitive
 * matches, including a dotted variant of tile names. ExtractEntry checks the entry size both from
 * its header and while inflating, and any failure throws and deletes the partial output. FArchive
 * and FPath are set together by Open and cleared together by Close.
 */
#include "acquisition/TZipArchiveReader.h"

#include "acquisition/TAcquisitionError.h"
#include "core/PrivateFiles.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace varnolt {
namespace {

// These deleters let unique_ptr close the entry and the output file on every thrown exit.
struct TEntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
struct TFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Rejecting separators and NUL keeps the written file directly inside sFolder, whatever name the
// caller passes.
bool IsPlainFileName(const std::string& s)
{
    return !s.empty() && s != "." && s != ".." && s.find_first_of("/\\") == std::string::npos &&
           s.find('\0') == std::string::npos;
}

// "N55W059hgt" -> "N55W059.hgt"; "" when the name has another form.
std::string DottedTileName(const std::string& s)
{
    // Only a 10-character name ending in "hgt" gets the dotted form. The first seven characters
    // are taken unchecked.
    if (s.size() == 10 && s.compare(7, 3, "hgt") == 0) return s.substr(0, 7) + ".hgt";
    return {};
}

} // namespace

TZipArchiveReader::~TZipArchiveReader() { Close(); }

void TZipArchiveReader::Open(const std::string& sZipPath)
{
    Close();
    int dError = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency at open, so a malformed file
    // fails here rather than during extraction.
    FArchive = zip_open(sZipPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &dError);
    if (FArchive == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, dError);
        const std::string sWhy = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw TAcquisitionError(sZipPath + ": cannot open the archive (" + sWhy + ")");
    }
    FPath = sZipPath;
}

void TZipArchiveReader::Close()
{
    // The archive is read-only, so discarding it closes it without writing anything.
    if (FArchive != nullptr) zip_discard(FArchive);
    FArchive = nullptr;
    FPath.clear();
}

std::int64_t TZipArchiveReader::LocateEntry(const std::string& sEntryName) const
{
    std::vector<std::string> candidates{sEntryName};
    if (const std::string sDotted = DottedTileName(sEntryName); !sDotted.empty()) candidates.push_back(sDotted);
    // All candidates are tried case-sensitively before any is tried ignoring case, so an exact
    // match always wins over a case-folded one.
    for (const zip_flags_t flags : {zip_flags_t{0}, zip_flags_t{ZIP_FL_NOCASE}}) {
        for (const std::string& sName : candidates) {
            const zip_int64_t idx = zip_name_locate(FArchive, sName.c_str(), flags);
            if (idx >= 0) return idx;
        }
    }
    return -1;
}

std::string TZipArchiveReader::ExtractEntry(const std::string& sEntryName, const std::string& sFolder, std::int64_t dMaxBytes)
{
    if (FArchive == nullptr) throw TAcquisitionError("no archive is open");
    if (!IsPlainFileName(sEntryName)) throw TAcquisitionError(FPath + ": refused entry name '" + sEntryName + "'");
    const std::int64_t idx = LocateEntry(sEntryName);
    if (idx < 0) throw TAcquisitionError(FPath + ": the archive holds no entry " + sEntryName);

    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(FArchive, static_cast<zip_uint64_t>(idx), 0, &st) != 0 || (st.valid & ZIP_STAT_SIZE) == 0) {
        throw TAcquisitionError(FPath + ": cannot read the entry " + sEntryName);
    }
    // The header size is checked first, so an oversized entry is refused before any file is
    // created.
    if (st.size > static_cast<zip_uint64_t>(dMaxBytes)) {
        throw TAcquisitionError(FPath + ": the entry " + sEntryName + " is larger than expected");
    }

    std::unique_ptr<zip_file_t, TEntryCloser> entry(zip_fopen_index(FArchive, static_cast<zip_uint64_t>(idx), 0));
    if (!entry) throw TAcquisitionError(FPath + ": cannot read the entry " + sEntryName);

    const std::string sOutPath = sFolder + sEntryName;
    std::string sCreateError;
    std::unique_ptr<std::FILE, TFileCloser> out(CreateFreshFile(sOutPath, sCreateError));
    if (!out) throw TAcquisitionError(sCreateError);

    std::string sFailure;
    std::vector<char> buffer(std::size_t{1} << 16);
    std::int64_t dWritten = 0;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (n < 0) {
            sFailure = FPath + ": the entry " + sEntryName + " is damaged (" + zip_file_strerror(entry.get()) + ")";
            break;
        }
        if (n == 0) break;
        dWritten += n;
        // The inflated byte count is checked as well, because the header's size alone does not
        // bound what the entry actually inflates to.
        if (dWritten > dMaxBytes) {
            sFailure = FPath + ": the entry " + sEntryName + " is larger than expected";
            break;
        }
        if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), out.get()) != static_cast<std::size_t>(n)) {
            sFailure = "cannot write " + sOutPath;
            break;
        }
    }
    // The stream is released before closing, so the deleter does not close it a second time. A
    // failed close still counts as a write failure.
    if (std::fclose(out.release()) != 0 && sFailure.empty()) sFailure = "cannot write " + sOutPath;
    if (!sFailure.empty()) {
        std::error_code ec;
        std::filesystem::remove(sOutPath, ec);
        throw TAcquisitionError(sFailure);
    }
    return sOutPath;
}

} // namespace varnolt
