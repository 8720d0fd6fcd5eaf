#include "imagery/TPMImageObject.h"

#include <FreeImage.h>

#include "core/TAtomicFileWriter.h"
#include "core/TBlockFile.h"
#include "core/TextEncoding.h"
#include "core/ports/IPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>

namespace varnolt {

namespace {

// FreeImage keeps a reference-counted plugin registry; one reference held for the life of
// the process makes every image object find the plugins ready.
void EnsureFreeImage()
{
    struct TLibraryReference {
        TLibraryReference() { FreeImage_Initialise(FALSE); }
        ~TLibraryReference() { FreeImage_DeInitialise(); }
    };
    static TLibraryReference reference;
}

constexpr int kOpaquePaste = 256;

FREE_IMAGE_FORMAT AsFormat(int dFif) { return static_cast<FREE_IMAGE_FORMAT>(dFif); }

// True when a header-only load of the file (or stream) announces at most kMaxLoadPixels
// pixels, or when the format cannot load headers alone (the decoder then has to be trusted).
template <class TLoadHeader>
bool HeaderSizeAcceptable(FREE_IMAGE_FORMAT fif, TLoadHeader loadHeader)
{
    if (!FreeImage_FIFSupportsNoPixels(fif)) return true;
    FIBITMAP* header = loadHeader();
    if (header == nullptr) return false;
    const std::uint64_t dPixels =
        static_cast<std::uint64_t>(FreeImage_GetWidth(header)) * static_cast<std::uint64_t>(FreeImage_GetHeight(header));
    FreeImage_Unload(header);
    return dPixels <= TPMImageObject::kMaxLoadPixels;
}

// FreeImage handle input/output over standard streams. The handle is the stream; the seek
// routine follows fseek's contract (0 on success), which is what FreeImage's plugins test.
unsigned DLL_CALLCONV StreamRead(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    auto& in = *static_cast<std::istream*>(handle);
    if (size == 0 || count == 0) return 0;
    const std::uint64_t dBytes = static_cast<std::uint64_t>(size) * count;
    in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(dBytes));
    return static_cast<unsigned>(static_cast<std::uint64_t>(in.gcount()) / size);
}

unsigned DLL_CALLCONV StreamWrite(void* buffer, unsigned size, unsigned count, fi_handle handle)
{
    auto& out = *static_cast<std::ostream*>(handle);
    if (size == 0 || count == 0) return 0;
    const std::uint64_t dBytes = static_cast<std::uint64_t>(size) * count;
    out.write(static_cast<const char*>(buffer), static_cast<std::streamsize>(dBytes));
    return out ? count : 0;
}

std::ios::seekdir SeekDir(int origin)
{
    return origin == SEEK_CUR ? std::ios::cur : (origin == SEEK_END ? std::ios::end : std::ios::beg);
}

int DLL_CALLCONV StreamSeekIn(fi_handle handle, long offset, int origin)
{
    auto& in = *static_cast<std::istream*>(handle);
    in.clear(); // a read that hit the end must not block seeking back
    in.seekg(offset, SeekDir(origin));
    return in ? 0 : -1;
}

long DLL_CALLCONV StreamTellIn(fi_handle handle)
{
    auto& in = *static_cast<std::istream*>(handle);
    in.clear();
    return static_cast<long>(in.tellg());
}

int DLL_CALLCONV StreamSeekOut(fi_handle handle, long offset, int origin)
{
    auto& out = *static_cast<std::ostream*>(handle);
    out.seekp(offset, SeekDir(origin));
    return out ? 0 : -1;
}

long DLL_CALLCONV StreamTellOut(fi_handle handle) { return static_cast<long>(static_cast<std::ostream*>(handle)->tellp()); }

// The bitmap encoded in memory, where every write succeeds or the encoder says so.
bool EncodeInMemory(FREE_IMAGE_FORMAT fif, FIBITMAP* dib, int dFlag, std::string& bytes)
{
    FIMEMORY* memory = FreeImage_OpenMemory(nullptr, 0);
    if (memory == nullptr) return false;
    BYTE* data = nullptr;
    DWORD dSize = 0;
    const bool bOk = FreeImage_SaveToMemory(fif, dib, memory, dFlag) != FALSE &&
                     FreeImage_AcquireMemory(memory, &data, &dSize) != FALSE && dSize > 0;
    if (bOk) bytes.assign(reinterpret_cast<const char*>(data), dSize);
    FreeImage_CloseMemory(memory);
    return bOk;
}

// FreeImage writes through the C library's stream and answers TRUE even when a write failed
// (a full disk leaves an undecodable file reported as saved), and it creates the target
// before the encoder decides whether it can store the bitmap. So the image is encoded in
// memory first and the bytes go through a checked writer that only puts a complete, synced
// file in the target's place; a failure leaves the target as it was.
bool SaveChecked(FREE_IMAGE_FORMAT fif, FIBITMAP* dib, const std::string& sPathName, int dFlag)
{
    std::error_code ec;
    const auto status = std::filesystem::status(sPathName, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) return false; // a folder, a device
    std::string bytes;
    if (!EncodeInMemory(fif, dib, dFlag, bytes)) return false;
    TAtomicFileWriter file(sPathName);
    if (!file.IsOpen()) return false;
    file.Stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.Commit();
}

RGBQUAD ToRGBQuad(const TPMImageObject::TColor& color)
{
    RGBQUAD q{};
    q.rgbRed = color.Red;
    q.rgbGreen = color.Green;
    q.rgbBlue = color.Blue;
    q.rgbReserved = color.Alpha;
    return q;
}

} // namespace

TPMImageObject::TPMImageObject() : WorldFileObject(std::make_unique<TWorldFileObject>()) { EnsureFreeImage(); }

TPMImageObject::~TPMImageObject() { FreeImages(); }

void TPMImageObject::ReplaceBitmap(FIBITMAP* dib)
{
    if (FDib != nullptr) FreeImage_Unload(FDib);
    FDib = dib;
}

void TPMImageObject::UpdateImageSize() { WorldFileObject->SetImageSize(GetWidth(), GetHeight(), false); }

void TPMImageObject::FreeImages()
{
    ReplaceBitmap(nullptr);
    WorldFileObject->Clear();
    FHandleRef = -1;
}

FIBITMAP* TPMImageObject::LoadImage(const std::string& sPathName, int dFlags)
{
    FPathFileName.clear();
    ReplaceBitmap(nullptr);

    std::error_code ec;
    if (std::filesystem::is_regular_file(sPathName, ec)) {
        const char* szPath = sPathName.c_str();
        FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(szPath, 0);
        if (fif == FIF_UNKNOWN) fif = FreeImage_GetFIFFromFilename(szPath);
        if (fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif) &&
            HeaderSizeAcceptable(fif, [&] { return FreeImage_Load(fif, szPath, dFlags | FIF_LOAD_NOPIXELS); })) {
            FDib = FreeImage_Load(fif, szPath, dFlags);
            if (FDib != nullptr) FPathFileName = sPathName;
        }
    }
    UpdateImageSize();
    return FDib;
}

bool TPMImageObject::Clone(const TPMImageObject& srcImage)
{
    if (&srcImage == this) return FDib != nullptr;
    FPathFileName.clear();
    ReplaceBitmap(srcImage.FDib != nullptr ? FreeImage_Clone(srcImage.FDib) : nullptr);
    return FDib != nullptr;
}

bool TPMImageObject::NewImage(std::int32_t dImgWidth, std::int32_t dImgHeight)
{
    FPathFileName.clear();
    ReplaceBitmap(nullptr);
    if (dImgWidth > 0 && dImgHeight > 0) FDib = FreeImage_Allocate(dImgWidth, dImgHeight, 32, 0, 0, 0);
    return FDib != nullptr;
}

bool TPMImageObject::ConvertTo24Bit()
{
    if (FDib == nullptr) return false;
    FIBITMAP* converted = FreeImage_ConvertTo24Bits(FDib);
    if (converted == nullptr) return false;
    ReplaceBitmap(converted);
    return true;
}

bool TPMImageObject::ResizeCanvas(std::int32_t dNewWidth, std::int32_t dNewHeight)
{
    if (FDib == nullptr) return false;
    return EnlargeCanvas(0, 0, dNewWidth - GetWidth(), dNewHeight - GetHeight());
}

bool TPMImageObject::EnlargeCanvas(std::int32_t dLeft, std::int32_t dTop, std::int32_t dRight, std::int32_t dBottom)
{
    if (FDib == nullptr) return false;
    // Passed as a plain RGB colour: FreeImage alpha-blends an RGBA fill colour onto the empty
    // canvas, and white with alpha 0 would come out as transparent black.
    const RGBQUAD white = ToRGBQuad({255, 255, 255, 255});
    FIBITMAP* enlarged = FreeImage_EnlargeCanvas(FDib, dLeft, dTop, dRight, dBottom, &white, FI_COLOR_IS_RGB_COLOR);
    // A failed enlargement (nothing left of the canvas, allocation failure) keeps the picture.
    if (enlarged == nullptr) return false;
    ReplaceBitmap(enlarged);
    return true;
}

std::unique_ptr<TPMImageObject> TPMImageObject::CopyImage(std::int32_t dLeft, std::int32_t dTop, std::int32_t dRight,
                                                          std::int32_t dBottom) const
{
    if (FDib == nullptr) return nullptr;
    FIBITMAP* part = FreeImage_Copy(FDib, dLeft, dTop, dRight, dBottom);
    if (part == nullptr) return nullptr;
    auto image = std::make_unique<TPMImageObject>();
    image->FDib = part;
    return image;
}

bool TPMImageObject::PasteImage(const TPMImageObject& srcImage, std::int32_t dLeft, std::int32_t dTop)
{
    // The caller stitches a mosaic and cannot act on a refused tile: the result is not used.
    if (FDib != nullptr && srcImage.FDib != nullptr && &srcImage != this) {
        // An alpha above 255 makes FreeImage copy the pixels; 255 itself would blend them with
        // the factor 255/256 and darken every channel by one step.
        FreeImage_Paste(FDib, srcImage.FDib, dLeft, dTop, kOpaquePaste);
    }
    return true;
}

namespace {

// The metadata keys of the credit line: PNG files keep it as a "Copyright" text, JPEG files
// keep their "Comment".
constexpr const char* kCreditKey = "Copyright";
constexpr const char* kCommentKey = "Comment";

// UTF-8 as Latin-1 when every character fits it.
std::optional<std::string> Latin1Of(const std::string& sUtf8)
{
    std::string s;
    for (const char16_t c : Utf8ToUtf16(sUtf8)) {
        if (c > 0xFF) return std::nullopt;
        s += static_cast<char>(c);
    }
    return s;
}

bool IsUtf8(const std::string& s) { return Utf16ToUtf8(Utf8ToUtf16(s)) == s; }

std::string Utf8OfLatin1(const std::string& s)
{
    std::u16string wide;
    for (const char c : s) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
    return Utf16ToUtf8(wide);
}

} // namespace

bool TPMImageObject::SetCredit(const std::string& sCredit)
{
    if (FDib == nullptr) return false;
    // The comments are the program's own (a new mosaic has none): they are replaced whole,
    // since removing a single one is not safe in every FreeImage.
    FreeImage_SetMetadata(FIMD_COMMENTS, FDib, nullptr, nullptr);
    if (sCredit.empty()) return true;
    // PNG text and JPEG comments are Latin-1 to their readers.
    const std::string sText = Latin1Of(sCredit).value_or(sCredit);
    for (const char* key : {kCreditKey, kCommentKey}) {
        if (FreeImage_SetMetadataKeyValue(FIMD_COMMENTS, FDib, key, sText.c_str()) == FALSE) return false;
    }
    return true;
}

std::string TPMImageObject::GetCredit() const
{
    FITAG* tag = nullptr;
    if (FDib == nullptr || FreeImage_GetMetadata(FIMD_COMMENTS, FDib, kCreditKey, &tag) == FALSE || tag == nullptr) return {};
    const char* szValue = static_cast<const char*>(FreeImage_GetTagValue(tag));
    if (szValue == nullptr) return {};
    const std::string s(szValue, strnlen(szValue, FreeImage_GetTagLength(tag)));
    return IsUtf8(s) ? s : Utf8OfLatin1(s);
}

bool TPMImageObject::SaveImage(const std::string& sPathName) const { return GenericWriter(FDib, sPathName, 0); }

bool TPMImageObject::GenericWriter(FIBITMAP* dib, const std::string& sPathName, int dFlag)
{
    if (dib == nullptr) return false;
    const FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(sPathName.c_str());
    if (fif == FIF_UNKNOWN) return false;
    if (!FreeImage_FIFSupportsWriting(fif) || !FreeImage_FIFSupportsExportBPP(fif, static_cast<int>(FreeImage_GetBPP(dib)))) {
        return false;
    }
    return SaveChecked(fif, dib, sPathName, dFlag);
}

bool TPMImageObject::SaveImageEx(const std::string& sPathName, int dFif) const
{
    if (FDib == nullptr) return false;
    if (!SaveChecked(AsFormat(dFif), FDib, sPathName, 0)) return false;
    return WorldFileObject->WriteWorldFile(sPathName);
}

bool TPMImageObject::EncodeBitmap(int dFif, std::string& bytes) const
{
    if (FDib == nullptr) return false;
    const FREE_IMAGE_FORMAT fif = AsFormat(dFif);
    if (!FreeImage_FIFSupportsWriting(fif) || !FreeImage_FIFSupportsExportBPP(fif, static_cast<int>(FreeImage_GetBPP(FDib)))) {
        return false;
    }
    return EncodeInMemory(fif, FDib, 0, bytes);
}

bool TPMImageObject::WriteBitmapToStream(std::ostream& out, int dFif) const
{
    if (FDib == nullptr) return false;
    const FREE_IMAGE_FORMAT fif = AsFormat(dFif);
    if (!FreeImage_FIFSupportsWriting(fif) || !FreeImage_FIFSupportsExportBPP(fif, static_cast<int>(FreeImage_GetBPP(FDib)))) {
        return false;
    }
    FreeImageIO io{StreamRead, StreamWrite, StreamSeekOut, StreamTellOut};
    return FreeImage_SaveToHandle(fif, FDib, &io, &out, 0) != FALSE && static_cast<bool>(out);
}

bool TPMImageObject::ReadBitmapFromStream(std::istream& in)
{
    FPathFileName.clear();
    ReplaceBitmap(nullptr);
    FreeImageIO io{StreamRead, StreamWrite, StreamSeekIn, StreamTellIn};
    const long dStart = StreamTellIn(&in);
    if (dStart >= 0) {
        const FREE_IMAGE_FORMAT fif = FreeImage_GetFileTypeFromHandle(&io, &in, 0);
        StreamSeekIn(&in, dStart, SEEK_SET);
        if (fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif) &&
            HeaderSizeAcceptable(fif, [&] { return FreeImage_LoadFromHandle(fif, &io, &in, FIF_LOAD_NOPIXELS); })) {
            StreamSeekIn(&in, dStart, SEEK_SET);
            FDib = FreeImage_LoadFromHandle(fif, &io, &in, 0);
        }
    }
    UpdateImageSize();
    return FDib != nullptr;
}

std::int32_t TPMImageObject::GetImageFileSize() const
{
    if (FDib == nullptr) return 0;
    const double fBytes =
        static_cast<double>(GetWidth()) * static_cast<double>(GetHeight()) * static_cast<double>(FreeImage_GetBPP(FDib) / 8);
    const double fEstimate = std::nearbyint(fBytes * 0.58); // default mode: ties to even
    return static_cast<std::int32_t>(std::min(fEstimate, static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

std::int32_t TPMImageObject::GetWidth() const
{
    return FDib != nullptr ? static_cast<std::int32_t>(FreeImage_GetWidth(FDib)) : 0;
}

std::int32_t TPMImageObject::GetHeight() const
{
    return FDib != nullptr ? static_cast<std::int32_t>(FreeImage_GetHeight(FDib)) : 0;
}

TRect TPMImageObject::GetRect() const { return {0, 0, GetWidth(), GetHeight()}; }

std::uint32_t TPMImageObject::GetBPP() const { return FDib != nullptr ? FreeImage_GetBPP(FDib) : 0; }

bool TPMImageObject::GetRealCoordsFromPixel(const TPoint& ptPixel, TPoint2D& ptReal) const
{
    return WorldFileObject->PixelToReal(ptPixel, ptReal);
}

bool TPMImageObject::GetRealCoordsFromPixelEx(const TPoint2D& ptPixel, TPoint2D& ptReal) const
{
    return WorldFileObject->PixelToRealEx(ptPixel, ptReal);
}

bool TPMImageObject::GetPixelCoordsFromReal(const TPoint2D& ptReal, TPoint& ptPixel) const
{
    return WorldFileObject->RealToPixel(ptReal, ptPixel);
}

bool TPMImageObject::GetPixelCoordsFromRealEx(const TPoint2D& ptReal, TFloatPoint2D& ptPixel) const
{
    return WorldFileObject->RealToPixelEx(ptReal, ptPixel);
}

double TPMImageObject::GetDistancePixelFromReal(double fDistReal) const
{
    return WorldFileObject->RealToPixelDistance(fDistReal);
}

TPoint2D TPMImageObject::GetMinCoords() const
{
    TPoint2D pt1;
    TPoint2D pt2;
    if (!GetRealCoordsFromPixel({0, 0}, pt1) || !GetRealCoordsFromPixel({GetWidth(), GetHeight()}, pt2)) return {};
    return {std::min(pt1.fX, pt2.fX), std::min(pt1.fY, pt2.fY)};
}

TPoint2D TPMImageObject::GetRealCenter() const
{
    TPoint2D pt;
    if (!GetRealCoordsFromPixel({GetWidth() / 2, GetHeight() / 2}, pt)) return {};
    return pt;
}

std::uint8_t* TPMImageObject::AccessPixels() const { return FDib != nullptr ? FreeImage_GetBits(FDib) : nullptr; }

std::uint8_t* TPMImageObject::GetScanLine(std::int32_t dScanLine) const
{
    if (FDib == nullptr || dScanLine < 0 || dScanLine >= GetHeight()) return nullptr;
    return FreeImage_GetScanLine(FDib, dScanLine);
}

bool TPMImageObject::GetPixelIndex(std::uint32_t x, std::uint32_t y, std::uint8_t& dValue) const
{
    return FDib != nullptr && FreeImage_GetPixelIndex(FDib, x, y, &dValue) != FALSE;
}

bool TPMImageObject::SetPixelIndex(std::uint32_t x, std::uint32_t y, std::uint8_t dValue)
{
    return FDib != nullptr && FreeImage_SetPixelIndex(FDib, x, y, &dValue) != FALSE;
}

bool TPMImageObject::GetPixelColor(std::uint32_t x, std::uint32_t y, TColor& color) const
{
    RGBQUAD q{};
    if (FDib == nullptr || FreeImage_GetPixelColor(FDib, x, y, &q) == FALSE) return false;
    // 24-bit bitmaps leave the reserved byte alone; report them opaque.
    color = {q.rgbRed, q.rgbGreen, q.rgbBlue, FreeImage_GetBPP(FDib) == 32 ? q.rgbReserved : std::uint8_t{255}};
    return true;
}

bool TPMImageObject::SetPixelColor(std::uint32_t x, std::uint32_t y, const TColor& color)
{
    RGBQUAD q = ToRGBQuad(color);
    return FDib != nullptr && FreeImage_SetPixelColor(FDib, x, y, &q) != FALSE;
}

namespace {

// What a project file's image block must begin with: the PNG signature and the header chunk
// up to the colour type.
constexpr std::size_t kPngHeadBytes = 8 + 4 + 4 + 4 + 4 + 1 + 1;
constexpr std::array<std::uint8_t, 8> kPngSignature{137, 80, 78, 71, 13, 10, 26, 10};

// Deflate cannot expand its input by more than about 1032 : 1, so a PNG whose rows (with their
// filter bytes) would need more than this many times the bytes of its image data chunks cannot
// be genuine. The check keeps a few hostile header bytes from making the decoder allocate a
// huge bitmap. The slack covers the zlib wrapper and the smallest images.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr std::uint64_t kDeflateSlack = 4096;
// Bytes after the header fields read above: the rest of the header chunk and its checksum.
constexpr std::int64_t kPngHeaderRest = 3 + 4;

std::uint32_t BigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// Walks the chunks after the header and adds up the lengths of the image data chunks, without
// reading their contents; the stream is left where it was. -1 when the chunks run past
// dAvailable bytes (counted from the stream's position) or the stream ends before the end chunk.
std::int64_t PngImageDataBytes(std::istream& in, std::int64_t dAvailable)
{
    const std::istream::pos_type start = in.tellg();
    std::int64_t dUsed = kPngHeaderRest;
    std::int64_t dData = 0;
    bool bEnd = false;
    in.seekg(kPngHeaderRest, std::ios::cur);
    while (in && !bEnd) {
        std::array<std::uint8_t, 8> chunk{};
        if (dUsed + 12 > dAvailable || !in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) break;
        const std::uint32_t dLength = BigEndian32(chunk.data());
        const std::string_view type(reinterpret_cast<const char*>(&chunk[4]), 4);
        if (dLength > 0x7fffffffU || dUsed + 12 + dLength > dAvailable) break;
        dUsed += 12 + dLength;
        if (type == "IDAT") dData += dLength;
        bEnd = type == "IEND";
        in.seekg(static_cast<std::streamoff>(dLength) + 4, std::ios::cur);
    }
    in.clear();
    in.seekg(start);
    return bEnd ? dData : -1;
}

// True when the head is a PNG signature and header chunk whose decoded bitmap stays within
// TPMImageObject::kMaxDecodedBytes and whose raw image data could be compressed into dData
// bytes of image data chunks.
bool PngHeadPlausible(const std::array<std::uint8_t, kPngHeadBytes>& head, std::int64_t dData)
{
    if (!std::equal(kPngSignature.begin(), kPngSignature.end(), head.begin())) return false;
    if (BigEndian32(&head[8]) != 13 || std::string_view(reinterpret_cast<const char*>(&head[12]), 4) != "IHDR") return false;
    const std::uint64_t w = BigEndian32(&head[16]);
    const std::uint64_t h = BigEndian32(&head[20]);
    const std::uint64_t dDepth = head[24];
    std::uint64_t dChannels = 0;
    switch (head[25]) {
    case 0: dChannels = 1; break; // grey
    case 2: dChannels = 3; break; // RGB
    case 3: dChannels = 1; break; // palette
    case 4: dChannels = 2; break; // grey and alpha
    case 6: dChannels = 4; break; // RGBA
    default: return false;
    }
    if (w == 0 || h == 0 || w > 0x7fffffffU || h > 0x7fffffffU) return false;
    if (dDepth != 1 && dDepth != 2 && dDepth != 4 && dDepth != 8 && dDepth != 16) return false;
    if (w * h > TPMImageObject::kMaxLoadPixels || dData < 0) return false;
    // The decoder gives grey with alpha four channels and small depths a byte per pixel.
    const std::uint64_t dDecodedBits = std::max<std::uint64_t>(8, (head[25] == 4 ? 4 : dChannels) * dDepth);
    if (w * h * (dDecodedBits / 8) > TPMImageObject::kMaxDecodedBytes) return false;
    const std::uint64_t dRawBytes = h * (1 + (w * dChannels * dDepth + 7) / 8);
    return dRawBytes <= kMaxDeflateRatio * static_cast<std::uint64_t>(dData) + kDeflateSlack;
}

} // namespace

void TPMImageObject::SaveToFile(TBlockWriter& f) const
{
    f.WriteBool(FDib != nullptr);
    if (FDib == nullptr) return;
    std::ostream* out = f.Stream();
    if (out == nullptr) throw TBlockFileError("an image cannot be measured by counting; use its size estimate");
    if (!WriteBitmapToStream(*out, FIF_PNG)) {
        out->setstate(std::ios::failbit);
        throw TBlockFileError("cannot write the image (is the disk full?)");
    }
    f.NoteStreamWritten();
    WorldFileObject->SaveToFile(f);
}

bool TPMImageObject::LoadFromFile(TBlockReader& f)
{
    FreeImages();
    if (!f.ReadBool()) return true;

    const std::int64_t dAvailable = f.Remaining();
    std::array<std::uint8_t, kPngHeadBytes> head{};
    f.ReadBlock(head.data(), head.size());
    const std::int64_t dData = PngImageDataBytes(f.Stream(), dAvailable - static_cast<std::int64_t>(head.size()));
    if (!PngHeadPlausible(head, dData)) return false;
    f.Stream().seekg(-static_cast<std::streamoff>(head.size()), std::ios::cur);
    f.NoteStreamRead();

    // The stream holds no length: the decoder stops right after the image's last chunk, and
    // the world file block follows at once.
    const bool bDecoded = ReadBitmapFromStream(f.Stream());
    f.NoteStreamRead();
    if (!bDecoded || !WorldFileObject->LoadFromFile(f)) {
        FreeImages();
        return false;
    }
    return true;
}

// The painter takes pixels in blue, green, red order, which is FreeImage's order on
// little-endian machines.
static_assert(FI_RGBA_BLUE == 0 && FI_RGBA_GREEN == 1 && FI_RGBA_RED == 2);

void TPMImageObject::Draw(IPainter& DC, const TRect& WinRect, const TRect& ImgRect, const TPoint& Offset) const
{
    if (FDib == nullptr) return;
    // Pictures of other depths are shown through a 24-bit copy that lives for this call.
    FIBITMAP* shown = FDib;
    FIBITMAP* converted = nullptr;
    const unsigned bpp = FreeImage_GetBPP(FDib);
    if (FreeImage_GetImageType(FDib) != FIT_BITMAP || (bpp != 24 && bpp != 32)) {
        converted = FreeImage_ConvertTo24Bits(FDib);
        if (converted == nullptr) return;
        shown = converted;
    }
    TPaintBitmap bitmap;
    bitmap.pBits = FreeImage_GetBits(shown);
    bitmap.dWidth = static_cast<std::int32_t>(FreeImage_GetWidth(shown));
    bitmap.dHeight = static_cast<std::int32_t>(FreeImage_GetHeight(shown));
    bitmap.dPitch = static_cast<std::int32_t>(FreeImage_GetPitch(shown));
    bitmap.dBitsPerPixel = static_cast<std::int32_t>(FreeImage_GetBPP(shown));
    bitmap.bBottomUp = true;

    const std::int64_t srcLeft = std::int64_t{ImgRect.Left} + Offset.X;
    const std::int64_t srcLowestRow = std::int64_t{ImgRect.Top} + Offset.Y;
    const std::int64_t srcWidth = std::llabs(std::int64_t{ImgRect.Right} - ImgRect.Left);
    const std::int64_t srcHeight = std::llabs(std::int64_t{ImgRect.Bottom} - ImgRect.Top);
    // Rows counted from the bottom become rows counted from the top.
    const std::int64_t srcTop = bitmap.dHeight - (srcLowestRow + srcHeight);
    const std::int64_t dstWidth = std::llabs(std::int64_t{WinRect.Right} - WinRect.Left);
    const std::int64_t dstHeight = std::llabs(std::int64_t{WinRect.Bottom} - WinRect.Top);
    const auto fits = [](std::int64_t v) {
        return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    };
    if (fits(srcLeft) && fits(srcTop) && fits(srcWidth) && fits(srcHeight) && fits(dstWidth) && fits(dstHeight)) {
        DC.StretchBitmap(bitmap, static_cast<std::int32_t>(srcLeft), static_cast<std::int32_t>(srcTop),
                         static_cast<std::int32_t>(srcWidth), static_cast<std::int32_t>(srcHeight), WinRect.Left, WinRect.Top,
                         static_cast<std::int32_t>(dstWidth), static_cast<std::int32_t>(dstHeight));
    }
    if (converted != nullptr) FreeImage_Unload(converted);
}

} // namespace varnolt
