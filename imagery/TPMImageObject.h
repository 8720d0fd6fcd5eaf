#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "geometry/TPoint.h"
#include "imagery/TRect.h"
#include "imagery/TWorldFileObject.h"

struct FIBITMAP; // FreeImage's bitmap; this header keeps FreeImage's macros out of its users

namespace varnolt {

class TBlockReader;
class TBlockWriter;
class IPainter;

/// One raster bitmap held by FreeImage together with its georeference.
///
/// The object owns its bitmap and its world file object; every operation that replaces the
/// bitmap unloads the previous one at once, so at most two full bitmaps exist during a
/// conversion. The object is either empty (no bitmap, width and height 0) or holds a bitmap.
/// Operations on an empty object answer false, nullptr or 0 and change nothing.
///
/// Pixel rows: FreeImage stores rows bottom-up. The canvas, copy and paste operations take
/// top-down coordinates (FreeImage's convention for them); the pixel access functions take
/// FreeImage's bottom-up scan-line numbers.
class TPMImageObject {
public:
    /// A pixel colour, 8 bits per channel.
    struct TColor {
        std::uint8_t Red = 0;
        std::uint8_t Green = 0;
        std::uint8_t Blue = 0;
        std::uint8_t Alpha = 0;
    };

    /// Files whose header announces more pixels than this are not loaded: a hostile header
    /// would otherwise make the decoder allocate and clear many gigabytes. 2^29 pixels are
    /// 2 GiB at 32 bits per pixel, far above any mosaic the program builds.
    static constexpr std::uint64_t kMaxLoadPixels = std::uint64_t{1} << 29;
    /// A project's picture whose decoded bitmap would take more bytes than this is not
    /// loaded (1 GiB: a 24-bit mosaic of about 18900 x 18900 pixels).
    static constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t{1} << 30;

    TPMImageObject();
    ~TPMImageObject();
    TPMImageObject(const TPMImageObject&) = delete;
    TPMImageObject& operator=(const TPMImageObject&) = delete;

    /// Unloads the bitmap, clears the world file and sets the handle reference to -1.
    void FreeImages();

    /// Loads an image file. The format comes from the file's content, else from its name;
    /// `dFlags` are FreeImage load flags (0 for the defaults). Afterwards the world file's
    /// image size is the bitmap's size with bInvertY false (0 x 0 when nothing was loaded).
    /// Returns the bitmap, nullptr when the file is absent, of an unknown or unreadable
    /// format, announces more than kMaxLoadPixels pixels or cannot be decoded; the object is
    /// then empty. The path is kept only on success.
    FIBITMAP* LoadImage(const std::string& sPathName, int dFlags = 0);

    /// Replaces the bitmap by a copy of srcImage's (empty when srcImage is empty). The world
    /// file is not copied. False when srcImage holds no bitmap or the copy fails.
    bool Clone(const TPMImageObject& srcImage);

    /// Replaces the bitmap by a new 32-bit one of the given size in pixels (all channels 0).
    /// False, with the object empty, when FreeImage cannot allocate it (size not positive or
    /// too large).
    bool NewImage(std::int32_t dImgWidth, std::int32_t dImgHeight);

    /// Converts the bitmap to 24 bits per pixel. False when empty or when the conversion
    /// fails, in which case the bitmap stays as it was.
    bool ConvertTo24Bit();

    /// Changes the canvas to dNewWidth x dNewHeight pixels keeping the upper-left corner:
    /// columns and rows are added (opaque white) or cut off at the right and the bottom.
    /// False when empty or when FreeImage cannot build the new canvas (for example a size
    /// that is not positive); the bitmap then stays as it was.
    bool ResizeCanvas(std::int32_t dNewWidth, std::int32_t dNewHeight);

    /// Adds (positive) or removes (negative) margins in pixels on each side; added pixels are
    /// opaque white. Same failure behaviour as ResizeCanvas.
    bool EnlargeCanvas(std::int32_t dLeft, std::int32_t dTop, std::int32_t dRight, std::int32_t dBottom);

    /// A new image object holding the pixels [dLeft, dRight) x [dTop, dBottom) (top-down rows).
    /// Its world file is empty. The caller owns it. nullptr when this object is empty or the
    /// rectangle does not lie inside the bitmap.
    std::unique_ptr<TPMImageObject> CopyImage(std::int32_t dLeft, std::int32_t dTop, std::int32_t dRight,
                                              std::int32_t dBottom) const;

    /// Copies srcImage's pixels unchanged (no blending) with its upper-left corner at
    /// (dLeft, dTop) (top-down rows); a source of lower bit depth is promoted. Reports true in
    /// every case, also when one of the two objects is empty or FreeImage refuses the paste
    /// (source deeper than this bitmap, or not inside it); the bitmap is then unchanged.
    bool PasteImage(const TPMImageObject& srcImage, std::int32_t dLeft, std::int32_t dTop);

    /// The credit line of the image's source (its copyright and licence), kept in the bitmap's
    /// metadata so that the files written from it carry it: a PNG "Copyright" text chunk and a
    /// JPEG comment (Latin-1 when the text fits it; TIFF files get it from the export). A PNG
    /// read back (a project's picture) gives it again. Setting it on an empty object does
    /// nothing and answers false; an empty text removes it.
    bool SetCredit(const std::string& sCredit);
    /// The credit line ("" when the bitmap has none), as UTF-8.
    std::string GetCredit() const;

    /// GenericWriter(bitmap, sPathName, 0). No world file is written.
    bool SaveImage(const std::string& sPathName) const;

    /// Saves dib in the format the file name's extension names, only when FreeImage can write
    /// that format at dib's bit depth; dFlag is FreeImage's save flag. False when dib is
    /// nullptr, the name gives no format, the format cannot store the bitmap or saving fails.
    static bool GenericWriter(FIBITMAP* dib, const std::string& sPathName, int dFlag);

    /// Saves the bitmap in FreeImage format dFif (FREE_IMAGE_FORMAT, e.g. 13 for PNG) without
    /// a capability test, then writes the world file beside it. True only when both succeed;
    /// when saving the image fails no world file is written, and the target keeps what it
    /// held before (the image is encoded in memory and only a complete file takes its name).
    bool SaveImageEx(const std::string& sPathName, int dFif) const;

    /// The bitmap encoded in format dFif into memory (bytes replaced). False when empty, when
    /// the format cannot store the bitmap or when the encoder fails.
    bool EncodeBitmap(int dFif, std::string& bytes) const;

    /// Encodes the bitmap in format dFif onto a binary stream at its current position. False
    /// when empty, when the format cannot store the bitmap or when writing fails.
    bool WriteBitmapToStream(std::ostream& out, int dFif) const;

    /// Replaces the bitmap by one decoded from a binary stream at its current position (the
    /// format is recognised from the content). The object is emptied first; false when
    /// nothing could be decoded. The world file's image size follows the bitmap.
    bool ReadBitmapFromStream(std::istream& in);

    /// The image block of a project file: a has-picture byte; with a picture, the bitmap as a
    /// PNG stream (no length before it) followed by the world file block. Needs a writer with
    /// a stream (a counting writer cannot measure the PNG; the caller estimates it with
    /// GetImageFileSize instead). Throws TBlockFileError when encoding or writing fails.
    void SaveToFile(TBlockWriter& f) const;
    /// Empties the object and reads an image block. The PNG's end is found by decoding it.
    /// False, with the object empty, when the stream is not a PNG, its header announces a
    /// bitmap larger than kMaxLoadPixels or kMaxDecodedBytes or than its image data chunks
    /// could hold (all checked before decoding), it does not decode, or the world file block
    /// has another version. A truncated block throws TBlockFileError.
    bool LoadFromFile(TBlockReader& f);

    /// Size estimate for progress counting in bytes: width * height * (bits per pixel / 8),
    /// times 0.58, rounded half to even; 0 when empty; capped at the 32-bit range.
    std::int32_t GetImageFileSize() const;

    std::int32_t GetWidth() const;
    std::int32_t GetHeight() const;
    /// (0, 0, width, height).
    TRect GetRect() const;
    /// Bits per pixel, 0 when empty.
    std::uint32_t GetBPP() const;

    FIBITMAP* GetFIBitmapPtr() const { return FDib; }
    const std::string& GetPathFileName() const { return FPathFileName; }
    std::int32_t GetHandleRef() const { return FHandleRef; }
    TWorldFileObject& GetWorldFileObject() { return *WorldFileObject; }
    const TWorldFileObject& GetWorldFileObject() const { return *WorldFileObject; }

    /// Forwards to the world file: PixelToReal, PixelToRealEx, RealToPixel, RealToPixelEx and
    /// RealToPixelDistance.
    bool GetRealCoordsFromPixel(const TPoint& ptPixel, TPoint2D& ptReal) const;
    bool GetRealCoordsFromPixelEx(const TPoint2D& ptPixel, TPoint2D& ptReal) const;
    bool GetPixelCoordsFromReal(const TPoint2D& ptReal, TPoint& ptPixel) const;
    bool GetPixelCoordsFromRealEx(const TPoint2D& ptReal, TFloatPoint2D& ptPixel) const;

    /// Lets the mesh compute its texture coordinates for this image: every vertex at its
    /// exact, fractional position in the picture through the world file. False, with the
    /// coordinates marked invalid, without a georeference. The mesh (the terrain's
    /// TMeshBuilder) is a parameter type because images sit below the terrain library.
    template <class TMesh>
    bool ComputeTextureCoordinatesOf(TMesh& mesh) const
    {
        return mesh.ComputeTextureCoordinates(GetWidth(), GetHeight(), [this](const TPoint2D& pt, double& X, double& Y) {
            TFloatPoint2D px;
            if (!GetPixelCoordsFromRealEx(pt, px)) return false;
            X = px.fX;
            Y = px.fY;
            return true;
        });
    }
    double GetDistancePixelFromReal(double fDistReal) const;

    /// The smaller map x and the smaller map y of the pixel positions (0, 0) and
    /// (width, height); (0, 0) when either conversion fails.
    TPoint2D GetMinCoords() const;
    /// Map coordinates of the pixel (width / 2, height / 2) (integer halves); (0, 0) on failure.
    TPoint2D GetRealCenter() const;

    /// Stretch-copies the source rectangle ImgRect shifted by Offset into the destination
    /// rectangle WinRect without smoothing. The source rows count from the bottom of the
    /// image (ImgRect.Top + Offset.Y is the lowest row copied, which lands on the bottom row
    /// of WinRect); source and destination sizes are the absolute widths and heights of the
    /// rectangles. Nothing without a bitmap.
    void Draw(IPainter& DC, const TRect& WinRect, const TRect& ImgRect, const TPoint& Offset) const;

    /// Pixel access in FreeImage's bottom-up scan lines. AccessPixels and GetScanLine answer
    /// nullptr when empty or (GetScanLine) when the line is not within the height.
    std::uint8_t* AccessPixels() const;
    std::uint8_t* GetScanLine(std::int32_t dScanLine) const;
    bool GetPixelIndex(std::uint32_t x, std::uint32_t y, std::uint8_t& dValue) const;
    bool SetPixelIndex(std::uint32_t x, std::uint32_t y, std::uint8_t dValue);
    bool GetPixelColor(std::uint32_t x, std::uint32_t y, TColor& color) const;
    bool SetPixelColor(std::uint32_t x, std::uint32_t y, const TColor& color);

private:
    // Unloads the bitmap and takes dib (which may be nullptr) in its place.
    void ReplaceBitmap(FIBITMAP* dib);
    void UpdateImageSize();

    FIBITMAP* FDib = nullptr;
    std::int32_t FHandleRef = -1;
    std::string FPathFileName;
    std::unique_ptr<TWorldFileObject> WorldFileObject;
};

/// The slot that holds a survey's image object. Holders of the image keep a pointer to the slot
/// and read it at each use, so the owner may put a new image object in it.
using PPMImageObject = std::unique_ptr<TPMImageObject>;

} // namespace varnolt
