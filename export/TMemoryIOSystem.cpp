/*
 * Gives the asset library an in-memory file system: each name opened for writing gets a shared
 * string in FFiles, kept in the order it was first opened. A TMemoryStream reads and writes that
 * string at its own position. Because the string is shared, content outlives Close, and TakeFiles
 * later moves every file out and empties the list. Opening a name for reading uses the in-memory
 * file when there is one, and otherwise a private copy of the disk file.
 */
#include "export/TMemoryIOSystem.h"

#include <assimp/IOStream.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace varnolt {

namespace {

// A file in memory: writes at the position overwrite or extend it, as on a disk.
class TMemoryStream : public Assimp::IOStream {
public:
    // FData is shared with TMemoryIOSystem's file list, so what a stream writes stays after Close
    // deletes the stream; when bWritable is false, Write does nothing.
    TMemoryStream(std::shared_ptr<std::string> data, bool bWritable) : FData(std::move(data)), FWritable(bWritable) {}

    // Only whole items are copied: with 10 bytes left, pSize 4 and pCount 3, two items (8 bytes)
    // are read, the position moves by 8, and the call returns 2.
    size_t Read(void* pvBuffer, size_t pSize, size_t pCount) override
    {
        if (pSize == 0) return 0;
        const std::size_t dAvailable = FPos < FData->size() ? FData->size() - FPos : 0;
        const std::size_t dCount = std::min(pCount, dAvailable / pSize);
        std::memcpy(pvBuffer, FData->data() + FPos, dCount * pSize);
        FPos += dCount * pSize;
        return dCount;
    }

    size_t Write(const void* pvBuffer, size_t pSize, size_t pCount) override
    {
        if (!FWritable) return 0;
        const std::size_t dBytes = pSize * pCount;
        // Writing past the end grows the string, and any gap left by a Seek beyond the end is
        // filled with zero bytes.
        if (FData->size() < FPos + dBytes) FData->resize(FPos + dBytes);
        if (dBytes > 0) std::memcpy(FData->data() + FPos, pvBuffer, dBytes);
        FPos += dBytes;
        // A writable stream always reports every item as written.
        return pCount;
    }

    aiReturn Seek(size_t pOffset, aiOrigin pOrigin) override
    {
        std::size_t dBase = 0;
        if (pOrigin == aiOrigin_CUR) dBase = FPos;
        if (pOrigin == aiOrigin_END) dBase = FData->size();
        // aiOrigin_END counts the offset back from the end: with size 100 and offset 20 the
        // position becomes 80; an offset reaching before the start fails.
        if (pOrigin == aiOrigin_END && pOffset > dBase) return aiReturn_FAILURE;
        const std::size_t dTarget = pOrigin == aiOrigin_END ? dBase - pOffset : dBase + pOffset;
        // Only a writable stream may be placed past the end.
        if (dTarget > FData->size() && !FWritable) return aiReturn_FAILURE;
        FPos = dTarget;
        return aiReturn_SUCCESS;
    }

    size_t Tell() const override { return FPos; }
    size_t FileSize() const override { return FData->size(); }
    void Flush() override {}

private:
    std::shared_ptr<std::string> FData;
    std::size_t FPos = 0;
    bool FWritable;
};

bool IsWriteMode(const char* pMode)
{
    // Any of w, a or + counts as writing, so "r+" also opens a writable stream.
    return pMode != nullptr &&
           (std::strchr(pMode, 'w') != nullptr || std::strchr(pMode, 'a') != nullptr || std::strchr(pMode, '+') != nullptr);
}

} // namespace

std::shared_ptr<std::string> TMemoryIOSystem::Find(const std::string& sName) const
{
    const auto it = std::find_if(FFiles.begin(), FFiles.end(), [&](const auto& f) { return f.first == sName; });
    return it != FFiles.end() ? it->second : nullptr;
}

bool TMemoryIOSystem::Exists(const char* pFile) const
{
    if (pFile == nullptr) return false;
    if (Find(pFile) != nullptr) return true;
    // A name not held in memory is looked up on the disk by opening it.
    std::ifstream in(pFile, std::ios::binary);
    return static_cast<bool>(in);
}

Assimp::IOStream* TMemoryIOSystem::Open(const char* pFile, const char* pMode)
{
    if (pFile == nullptr) return nullptr;
    const std::string sName(pFile);
    std::shared_ptr<std::string> data = Find(sName);
    if (IsWriteMode(pMode)) {
        // Without 'a', an existing file is emptied; with 'a', the new stream starts at its end.
        const bool bAppend = pMode != nullptr && std::strchr(pMode, 'a') != nullptr;
        if (data == nullptr) {
            data = std::make_shared<std::string>();
            FFiles.emplace_back(sName, data);
        } else if (!bAppend) {
            data->clear();
        }
        auto* stream = new TMemoryStream(data, true);
        if (bAppend) stream->Seek(data->size(), aiOrigin_SET);
        return stream;
    }
    // A disk file is read whole into a string of its own that is not added to the list: TakeFiles
    // never returns it, and a later open reads the disk again.
    if (data == nullptr) {
        std::ifstream in(sName, std::ios::binary);
        if (!in) return nullptr;
        data = std::make_shared<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return new TMemoryStream(data, false);
}

// Deleting the stream leaves its content in place, since FFiles shares it.
void TMemoryIOSystem::Close(Assimp::IOStream* pFile) { delete pFile; }

bool TMemoryIOSystem::CreateDirectory(const std::string& sPath)
{
    // Each folder is recorded once, in the order it was first created; nothing is made on the
    // disk.
    if (std::find(FFolders.begin(), FFolders.end(), sPath) == FFolders.end()) FFolders.push_back(sPath);
    return true;
}

// Removes only a file held in memory; disk files are never touched and give false.
bool TMemoryIOSystem::DeleteFile(const std::string& sFile)
{
    const auto it = std::find_if(FFiles.begin(), FFiles.end(), [&](const auto& f) { return f.first == sFile; });
    if (it == FFiles.end()) return false;
    FFiles.erase(it);
    return true;
}

std::vector<std::pair<std::string, std::string>> TMemoryIOSystem::TakeFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    files.reserve(FFiles.size());
    // The content is moved out and the list cleared, so a second call returns nothing.
    for (auto& [sName, data] : FFiles) files.emplace_back(sName, std::move(*data));
    FFiles.clear();
    return files;
}

} // namespace varnolt
