/*
 * Tests the FreeImage-backed image object: its empty state, allocation and conversion from 32 to
 * 24 bits, canvas resizing, rectangle copy and paste, cloning, saving through the generic writer
 * and with a world file, the georeferenced coordinate helpers, stream round trips, and loading
 * truncated, corrupt and oversized inputs. The helpers paint a pattern in which every pixel's
 * colour encodes its position, so a misplaced pixel shows. They count rows from the top, while
 * GetPixelColor and SetPixelColor count from the bottom. Oversized project blocks are loaded in a
 * forked child so that its peak memory can be measured. Georeferences and credits are
 * cross-checked with GDAL run as an outside process.
 */
#include "imagery/TPMImageObject.h"

#include "core/TBlockFile.h"

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "TestFiles.h"

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::FreshScratchFolder;
using testing::ReadWholeFile;
using testing::WriteWholeFile;
using TColor = TPMImageObject::TColor;

constexpr TColor kBlue{0, 0, 255, 255};

bool SameColor(const TColor& a, const TColor& b)
{
    return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue && a.Alpha == b.Alpha;
}

std::string Describe(const TColor& c)
{
    return "(" + std::to_string(c.Red) + "," + std::to_string(c.Green) + "," + std::to_string(c.Blue) + "," +
           std::to_string(c.Alpha) + ")";
}

// Colour of a pixel addressed top-down, as the canvas, copy and paste operations count rows.
TColor ColorAt(const TPMImageObject& image, int dCol, int dRowFromTop)
{
    // The starting colour has alpha 4, which no pattern, white or fresh pixel has, so a read that
    // leaves the output untouched shows up as a mismatch.
    TColor c{1, 2, 3, 4};
    // Rows are flipped: top-down row r becomes height - 1 - r, so in a 5-row image row 0 is y = 4.
    EXPECT_TRUE(
        image.GetPixelColor(static_cast<std::uint32_t>(dCol), static_cast<std::uint32_t>(image.GetHeight() - 1 - dRowFromTop), c))
        << dCol << "," << dRowFromTop;
    return c;
}

void SetColorAt(TPMImageObject& image, int dCol, int dRowFromTop, const TColor& c)
{
    ASSERT_TRUE(image.SetPixelColor(static_cast<std::uint32_t>(dCol),
                                    static_cast<std::uint32_t>(image.GetHeight() - 1 - dRowFromTop), c));
}

// Every pixel a different opaque colour: red = column, green = row from the top.
TColor PatternColor(int dCol, int dRowFromTop)
{
    // Red steps by 5 and green by 7. Colours stay distinct for up to 52 columns and 37 rows;
    // beyond that the uint8 cast wraps.
    return {static_cast<std::uint8_t>(dCol * 5), static_cast<std::uint8_t>(dRowFromTop * 7), 99, 255};
}

std::unique_ptr<TPMImageObject> PatternImage(int dWidth, int dHeight, bool b24Bit)
{
    auto image = std::make_unique<TPMImageObject>();
    EXPECT_TRUE(image->NewImage(dWidth, dHeight));
    for (int r = 0; r < dHeight; ++r) {
        for (int c = 0; c < dWidth; ++c) SetColorAt(*image, c, r, PatternColor(c, r));
    }
    // Conversion happens after painting, so the 24-bit image keeps the same red, green and blue
    // values and drops alpha.
    if (b24Bit) {
        EXPECT_TRUE(image->ConvertTo24Bit());
    }
    return image;
}

// The object is either empty with a 0 x 0 world-file size, or holds a bitmap whose size the
// world file knows.
void ExpectConsistent(const TPMImageObject& image)
{
    const TWorldFileObject& wf = image.GetWorldFileObject();
    if (image.GetFIBitmapPtr() == nullptr) {
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(image.GetHeight(), 0);
        EXPECT_EQ(wf.dImageWidth, 0);
        EXPECT_EQ(wf.dImageHeight, 0);
        EXPECT_TRUE(image.GetPathFileName().empty());
    } else {
        EXPECT_GT(image.GetWidth(), 0);
        EXPECT_EQ(wf.dImageWidth, image.GetWidth());
        EXPECT_EQ(wf.dImageHeight, image.GetHeight());
        EXPECT_FALSE(image.GetPathFileName().empty());
    }
}

TEST(TPMImageObject, EmptyObjectAnswersZeroAndWritesNothing)
{
    const fs::path folder = FreshScratchFolder();
    TPMImageObject image;
    // The world file gets parameters before anything else, and still every query answers zero and
    // every write is refused.
    image.GetWorldFileObject().SetWParams(1.0, 0.0, 0.0, -1.0, 10.0, 20.0);
    EXPECT_EQ(image.GetFIBitmapPtr(), nullptr);
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.GetRect().Right, 0);
    EXPECT_EQ(image.GetBPP(), 0U);
    EXPECT_EQ(image.GetImageFileSize(), 0);
    // GetHandleRef is -1 when no bitmap is held.
    EXPECT_EQ(image.GetHandleRef(), -1);
    EXPECT_FALSE(image.SaveImage((folder / "empty.png").string()));
    EXPECT_FALSE(image.SaveImageEx((folder / "empty.png").string(), FIF_PNG));
    EXPECT_FALSE(image.ConvertTo24Bit());
    EXPECT_FALSE(image.ResizeCanvas(10, 10));
    EXPECT_EQ(image.CopyImage(0, 0, 1, 1), nullptr);
    EXPECT_EQ(image.AccessPixels(), nullptr);
    EXPECT_EQ(image.GetScanLine(0), nullptr);
    TColor c;
    EXPECT_FALSE(image.GetPixelColor(0, 0, c));
    const auto other = PatternImage(2, 2, false);
    EXPECT_TRUE(image.PasteImage(*other, 0, 0)); // reported as done though there is nothing
    EXPECT_EQ(image.GetFIBitmapPtr(), nullptr);
    std::ostringstream out;
    EXPECT_FALSE(image.WriteBitmapToStream(out, FIF_PNG));
    EXPECT_TRUE(out.str().empty());
    // The folder is still empty: the refused saves left neither an image nor a world file behind.
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST(TPMImageObject, FreeImagesEmptiesTheObjectAndInvalidatesTheGeoreference)
{
    auto image = PatternImage(8, 6, false);
    image->GetWorldFileObject().SetWParams(1.0, 0.0, 0.0, -1.0, 10.0, 20.0);
    // Freeing clears the world file's validity as well as the bitmap, although its parameters were
    // set after the picture was made.
    image->FreeImages();
    EXPECT_EQ(image->GetFIBitmapPtr(), nullptr);
    EXPECT_EQ(image->GetWidth(), 0);
    EXPECT_FALSE(image->GetWorldFileObject().bValid);
    EXPECT_EQ(image->GetHandleRef(), -1);
}

TEST(TPMImageObject, GetImageFileSizeEstimatesBytesRoundingHalvesToEven)
{
    struct SRow {
        int dWidth;
        int dHeight;
        bool b24Bit;
        std::int32_t dExpected;
    };
    // The estimate is width × height × bytes per pixel × 0.58, at 4 bytes for the 32-bit pattern
    // and 3 after conversion. The two 24-bit rows land exactly on .5, so they show that halves
    // round to even rather than always up.
    const SRow rows[] = {
        {4, 3, false, 28},  // 48 bytes * 0.58 = 27.84
        {5, 5, true, 44},   // 75 bytes * 0.58 = 43.5, up to the even 44
        {15, 5, true, 130}, // 225 bytes * 0.58 = 130.5, down to the even 130
    };
    for (const SRow& row : rows) {
        const auto image = PatternImage(row.dWidth, row.dHeight, row.b24Bit);
        EXPECT_EQ(image->GetImageFileSize(), row.dExpected) << row.dWidth << "x" << row.dHeight;
    }
}

TEST(TPMImageObject, NewImageIs32BitAndConversionTo24BitKeepsTheColours)
{
    auto image = PatternImage(7, 5, false);
    EXPECT_EQ(image->GetBPP(), 32U);
    EXPECT_EQ(image->GetWidth(), 7);
    EXPECT_EQ(image->GetHeight(), 5);
    // GetRect is in pixels, with Bottom equal to the height, so it ends one past the last row.
    EXPECT_EQ(image->GetRect().Bottom, 5);
    ASSERT_TRUE(image->ConvertTo24Bit());
    EXPECT_EQ(image->GetBPP(), 24U);
    for (const auto& [c, r] : {std::pair{0, 0}, std::pair{6, 0}, std::pair{3, 2}, std::pair{6, 4}}) {
        EXPECT_TRUE(SameColor(ColorAt(*image, c, r), PatternColor(c, r))) << c << "," << r;
    }

    TPMImageObject bad;
    // Zero or negative sizes are refused and leave no bitmap behind.
    EXPECT_FALSE(bad.NewImage(0, 5));
    EXPECT_FALSE(bad.NewImage(5, -1));
    EXPECT_EQ(bad.GetFIBitmapPtr(), nullptr);
}

TEST(TPMImageObject, ResizeCanvasGrowsWithWhiteAndCropsAtRightAndBottom)
{
    for (const bool b24Bit : {false, true}) {
        SCOPED_TRACE(b24Bit ? "24 bits" : "32 bits");
        const TColor white{255, 255, 255, 255};

        auto image = PatternImage(4, 3, b24Bit);
        // Growing keeps the picture at the top-left and fills the new columns on the right and the
        // new rows at the bottom with opaque white, at either depth.
        ASSERT_TRUE(image->ResizeCanvas(6, 5));
        ASSERT_EQ(image->GetWidth(), 6);
        ASSERT_EQ(image->GetHeight(), 5);
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 6; ++c) {
                const TColor expected = (c < 4 && r < 3) ? PatternColor(c, r) : white;
                EXPECT_TRUE(SameColor(ColorAt(*image, c, r), expected))
                    << c << "," << r << " is " << Describe(ColorAt(*image, c, r));
            }
        }

        // Shrinking crops from the right and the bottom, so the top-left 3 × 2 pixels survive
        // unchanged.
        ASSERT_TRUE(image->ResizeCanvas(3, 2));
        ASSERT_EQ(image->GetWidth(), 3);
        ASSERT_EQ(image->GetHeight(), 2);
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 3; ++c) EXPECT_TRUE(SameColor(ColorAt(*image, c, r), PatternColor(c, r))) << c << "," << r;
        }

        // Mixed: wider but shorter.
        ASSERT_TRUE(image->ResizeCanvas(5, 1));
        EXPECT_TRUE(SameColor(ColorAt(*image, 0, 0), PatternColor(0, 0)));
        EXPECT_TRUE(SameColor(ColorAt(*image, 4, 0), white));

        // Nothing left of the canvas: refused, the picture stays.
        EXPECT_FALSE(image->ResizeCanvas(0, 0));
        EXPECT_FALSE(image->ResizeCanvas(-3, 4));
        EXPECT_EQ(image->GetWidth(), 5);
        EXPECT_EQ(image->GetHeight(), 1);
    }
}

TEST(TPMImageObject, CopyAndPasteMoveRectanglesCountedFromTheTop)
{
    const auto source = PatternImage(6, 5, false);
    source->GetWorldFileObject().SetWParams(1.0, 0.0, 0.0, -1.0, 10.0, 20.0);

    // The copy is 3 × 3 and gets no georeference, although the source has one.
    const auto part = source->CopyImage(1, 2, 4, 5); // columns 1..3, rows 2..4
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetWidth(), 3);
    EXPECT_EQ(part->GetHeight(), 3);
    EXPECT_FALSE(part->GetWorldFileObject().bValid);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(SameColor(ColorAt(*part, c, r), PatternColor(c + 1, r + 2)));
    }
    EXPECT_EQ(source->CopyImage(4, 0, 7, 2), nullptr); // reaches past the right edge
    EXPECT_EQ(source->CopyImage(2, 1, 2, 4), nullptr); // no column

    TPMImageObject target;
    ASSERT_TRUE(target.NewImage(6, 5));
    // blank is whatever NewImage fills a fresh canvas with; it is read, not assumed.
    const TColor blank = ColorAt(target, 0, 0);
    ASSERT_TRUE(target.PasteImage(*part, 2, 1));
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 6; ++c) {
            // The 3 × 3 part pasted at column 2, row 1 covers columns 2..4 and rows 1..3. Target
            // pixel (c, r) there came from source pixel (c - 2 + 1, r - 1 + 2), because the part
            // itself began at column 1, row 2.
            const bool bInside = c >= 2 && c < 5 && r >= 1 && r < 4;
            const TColor expected = bInside ? PatternColor(c - 2 + 1, r - 1 + 2) : blank;
            EXPECT_TRUE(SameColor(ColorAt(target, c, r), expected)) << c << "," << r;
        }
    }

    // A shallower source is promoted.
    const auto small24 = PatternImage(2, 2, true);
    // The 24-bit 2 × 2 image pasted at row 3 fills rows 3..4 of the 32-bit target, and its pixel
    // (1, 1) lands at (1, 4).
    ASSERT_TRUE(target.PasteImage(*small24, 0, 3));
    EXPECT_TRUE(SameColor(ColorAt(target, 1, 4), PatternColor(1, 1)));

    // A paste FreeImage refuses (a deeper source, or one not fitting) still reports true and
    // leaves the target alone.
    auto target24 = PatternImage(4, 4, true);
    EXPECT_TRUE(target24->PasteImage(*part, 0, 0));
    EXPECT_TRUE(SameColor(ColorAt(*target24, 0, 0), PatternColor(0, 0)));
    // Placed at (5, 4), the 3 × 3 part would run past the 6 × 5 canvas.
    EXPECT_TRUE(target.PasteImage(*part, 5, 4));
    EXPECT_TRUE(SameColor(ColorAt(target, 5, 4), blank));
}

TEST(TPMImageObject, CloneCopiesTheBitmapButNotTheGeoreference)
{
    const auto source = PatternImage(3, 3, false);
    source->GetWorldFileObject().SetWParams(1.0, 0.0, 0.0, -1.0, 10.0, 20.0);
    TPMImageObject copy;
    ASSERT_TRUE(copy.Clone(*source));
    // Clone makes a separate bitmap: the pointers differ, and painting the copy leaves the source
    // pixel as it was.
    EXPECT_NE(copy.GetFIBitmapPtr(), source->GetFIBitmapPtr());
    EXPECT_FALSE(copy.GetWorldFileObject().bValid);
    SetColorAt(copy, 0, 0, kBlue);
    EXPECT_TRUE(SameColor(ColorAt(*source, 0, 0), PatternColor(0, 0)));

    TPMImageObject empty;
    // Cloning from an empty object fails and also releases the bitmap the copy held.
    EXPECT_FALSE(copy.Clone(empty));
    EXPECT_EQ(copy.GetFIBitmapPtr(), nullptr);
}

TEST(TPMImageObject, GenericWriterSavesOnlyWhatTheFormatCanStore)
{
    const fs::path folder = FreshScratchFolder();
    const auto deep32 = PatternImage(8, 6, false);
    const auto deep24 = PatternImage(8, 6, true);
    struct SRow {
        const char* sName;
        const TPMImageObject* image;
        bool bSaved;
    };
    const SRow rows[] = {
        {"a.png", deep32.get(), true},        {"b.ppm", deep32.get(), false}, // PPM stores no alpha
        {"c.jpg", deep24.get(), true},        {"d.tif", deep32.get(), true},
        {"e.gif", deep24.get(), false},                                       // GIF only takes palettes
        {"f.bmp", deep24.get(), true},        {"g.xyz", deep24.get(), false}, // no such format
        {"noextension", deep24.get(), false},
    };
    // SaveImage picks the format from the extension. Where a format cannot take the image, or
    // there is no known extension, no file at all may be left.
    for (const SRow& row : rows) {
        const fs::path path = folder / row.sName;
        EXPECT_EQ(row.image->SaveImage(path.string()), row.bSaved) << row.sName;
        EXPECT_EQ(fs::exists(path), row.bSaved) << row.sName;
        // GenericWriter given no bitmap returns false for any path.
        EXPECT_EQ(TPMImageObject::GenericWriter(nullptr, path.string(), 0), false);
    }
    // No world file is ever written by these.
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string sExt = entry.path().extension().string();
        EXPECT_NE(sExt.back(), 'W') << entry.path();
    }

    TPMImageObject loaded;
    // Loading the saved PNG restores the size, the pixels and the path name, and keeps the world
    // file's size in step.
    ASSERT_NE(loaded.LoadImage((folder / "a.png").string()), nullptr);
    EXPECT_EQ(loaded.GetWidth(), 8);
    EXPECT_TRUE(SameColor(ColorAt(loaded, 7, 5), PatternColor(7, 5)));
    EXPECT_EQ(loaded.GetPathFileName(), (folder / "a.png").string());
    ExpectConsistent(loaded);
}

TEST(TPMImageObject, SaveImageExNeedsBothTheImageAndItsWorldFile)
{
    const fs::path folder = FreshScratchFolder();
    auto image = PatternImage(8, 6, false);
    image->GetWorldFileObject().SetWParams(2.0, 0.0, 0.0, -2.0, 300000.0, 5000000.0);

    // PPM cannot store 32 bits: no world file appears.
    EXPECT_FALSE(image->SaveImageEx((folder / "deep.ppm").string(), FIF_PPM));
    // The world file name takes the first and last letters of the image extension plus W, in upper
    // case: ppm gives PMW, png gives PGW and jpeg gives JGW. A two-letter extension such as pn
    // gives none.
    EXPECT_FALSE(fs::exists(folder / "deep.PMW"));
    EXPECT_FALSE(fs::exists(folder / "deep.ppm")); // nor the empty file the encoder began

    // The image folder is a file: nothing is written at all.
    WriteWholeFile(folder / "plainfile", "x");
    EXPECT_FALSE(image->SaveImageEx((folder / "plainfile" / "x.png").string(), FIF_PNG));

    // The image is written but its name yields no world file name: not a success.
    EXPECT_FALSE(image->SaveImageEx((folder / "short.pn").string(), FIF_PNG));
    EXPECT_TRUE(fs::exists(folder / "short.pn"));

    ASSERT_TRUE(image->SaveImageEx((folder / "ok.png").string(), FIF_PNG));
    // The six parameters are written in the order A, D, B, E, C, F, each with seven decimals and a
    // CRLF line ending.
    EXPECT_EQ(ReadWholeFile(folder / "ok.PGW"),
              "2.0000000\r\n0.0000000\r\n0.0000000\r\n-2.0000000\r\n300000.0000000\r\n5000000.0000000\r\n");
}

TEST(TPMImageObject, CoordinateHelpersFollowTheWorldFile)
{
    auto image = PatternImage(40, 30, true);
    EXPECT_EQ(image->GetMinCoords().fX, 0.0); // no georeference yet
    EXPECT_EQ(image->GetMinCoords().fY, 0.0);
    EXPECT_EQ(image->GetRealCenter().fX, 0.0);

    // With pixel size 0.5 and the upper-left at (500000, 4650000), 40 × 30 pixels span 20 by 15
    // units. The lower corner is therefore at y − 15, and the centre is at (500010, 4650000 −
    // 7.5).
    image->GetWorldFileObject().SetWParams(0.5, 0.0, 0.0, -0.5, 500000.0, 4650000.0);
    EXPECT_EQ(image->GetMinCoords().fX, 500000.0);
    EXPECT_EQ(image->GetMinCoords().fY, 4650000.0 - 15.0);
    EXPECT_EQ(image->GetRealCenter().fX, 500010.0);
    EXPECT_EQ(image->GetRealCenter().fY, 4650000.0 - 7.5);

    TPoint2D pt;
    // Pixel (2, 4) maps to x = 500000 + 2·0.5 = 500001. The Ex variant takes fractional pixels: y
    // = 4650000 − 4.5·0.5 = 4649997.75.
    ASSERT_TRUE(image->GetRealCoordsFromPixel({2, 4}, pt));
    EXPECT_EQ(pt.fX, 500001.0);
    ASSERT_TRUE(image->GetRealCoordsFromPixelEx({2.5, 4.5}, pt));
    EXPECT_EQ(pt.fY, 4650000.0 - 2.25);
    TPoint ptPixel;
    // The inverse gives (500001.25 − 500000) / 0.5 = 2.5 and (4650000 − 4649998) / 0.5 = 4. Only
    // the integer version rounds.
    ASSERT_TRUE(image->GetPixelCoordsFromReal({500001.25, 4649998.0}, ptPixel));
    EXPECT_EQ(ptPixel.X, 2); // 2.5 rounds to the even 2
    EXPECT_EQ(ptPixel.Y, 4);
    TFloatPoint2D ptF;
    ASSERT_TRUE(image->GetPixelCoordsFromRealEx({500001.25, 4649998.0}, ptF));
    EXPECT_EQ(ptF.fX, 2.5F);
    // A ground distance becomes pixels when divided by the pixel size: 5 / 0.5 = 10.
    EXPECT_EQ(image->GetDistancePixelFromReal(5.0), 10.0);

    // A west-facing, south-up georeference still gives the smaller corner.
    image->GetWorldFileObject().SetWParams(-0.5, 0.0, 0.0, 0.5, 100.0, 200.0);
    EXPECT_EQ(image->GetMinCoords().fX, 80.0);
    EXPECT_EQ(image->GetMinCoords().fY, 200.0);
}

TEST(TPMImageObject, BitmapStreamRoundTripsAndRejectsTruncatedData)
{
    const auto image = PatternImage(9, 7, false);
    std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
    // The picture is framed by other bytes: writing appends at the current position, and reading
    // starts at the position the stream was sought to.
    stream << "HEAD";
    ASSERT_TRUE(image->WriteBitmapToStream(stream, FIF_PNG));
    stream << "TAIL";

    TPMImageObject back;
    stream.seekg(4);
    ASSERT_TRUE(back.ReadBitmapFromStream(stream));
    std::string sAfter(4, ' ');
    stream.read(sAfter.data(), 4);
    EXPECT_EQ(sAfter, "TAIL"); // decoding stops right after the picture
    EXPECT_EQ(back.GetWidth(), 9);
    EXPECT_EQ(back.GetHeight(), 7);
    // Reading from a stream also sets the world file's image size.
    EXPECT_EQ(back.GetWorldFileObject().dImageWidth, 9);
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 9; ++c) EXPECT_TRUE(SameColor(ColorAt(back, c, r), PatternColor(c, r)));
    }

    const std::string sBytes = stream.str();
    const std::string sPng = sBytes.substr(4, sBytes.size() - 8);
    // The cuts fall at 0, 8 and 40 bytes, at half the picture and at 13 bytes short of its end;
    // each must fail. Every failure empties the object, including the world file's width, though
    // it held a picture before the first cut.
    for (const std::size_t dKeep : {std::size_t{0}, std::size_t{8}, std::size_t{40}, sPng.size() / 2, sPng.size() - 13}) {
        std::istringstream cut(sPng.substr(0, dKeep), std::ios::binary);
        EXPECT_FALSE(back.ReadBitmapFromStream(cut)) << dKeep << " bytes";
        EXPECT_EQ(back.GetFIBitmapPtr(), nullptr);
        EXPECT_EQ(back.GetWorldFileObject().dImageWidth, 0);
    }
}

// ----- Files FreeImage cannot read, truncated and hostile files -----

std::uint32_t Crc32(const std::string& sBytes, std::size_t dFrom, std::size_t dCount)
{
    // Bitwise reflected CRC-32 over sBytes[dFrom, dFrom + dCount), the checksum PNG chunks carry.
    // 0U - (crc & 1U) is all ones when the low bit is set, so the polynomial is XORed in only
    // then.
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = dFrom; i < dFrom + dCount; ++i) {
        crc ^= static_cast<std::uint8_t>(sBytes[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

void PutBigEndian32(std::string& s, std::size_t dAt, std::uint32_t v)
{
    // The most significant byte goes first, as PNG stores its integers.
    for (int i = 0; i < 4; ++i) s[dAt + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFFU);
}

// A PNG whose header announces width x height, with a correct header checksum so that the
// decoder believes it.
std::string PngClaimingSize(std::string sPng, std::uint32_t dWidth, std::uint32_t dHeight)
{
    // In a PNG, the IHDR width and height sit at bytes 16 and 20, after the 8-byte signature,
    // 4-byte length and 4-byte type. The CRC at 29 covers the type and the 13 data bytes from
    // offset 12.
    PutBigEndian32(sPng, 16, dWidth);
    PutBigEndian32(sPng, 20, dHeight);
    PutBigEndian32(sPng, 29, Crc32(sPng, 12, 17)); // chunk type and the 13 data bytes
    return sPng;
}

// ----- Project picture blocks whose header claims more than the data can hold -----

std::string PictureBlock(const TPMImageObject& image)
{
    // The image is serialised as a project picture block into a string, so that the bytes can be
    // altered before loading.
    std::ostringstream out(std::ios::binary);
    TBlockWriter w(out, nullptr, 0);
    image.SaveToFile(w);
    return out.str();
}

std::string PngChunk(const std::string& sType, const std::string& sData)
{
    // The chunk is laid out as a 4-byte length, the type, the data and the CRC. The CRC covers the
    // type and data, starting at offset 4.
    std::string s(4, '\0');
    PutBigEndian32(s, 0, static_cast<std::uint32_t>(sData.size()));
    s += sType + sData + std::string(4, '\0');
    PutBigEndian32(s, s.size() - 4, Crc32(s, 4, 4 + sData.size()));
    return s;
}

// Loads a picture block in a child process and reports whether it loaded and by how many MiB
// the child's peak memory grew while it tried.
std::pair<bool, long> LoadInChild(const std::string& sBlock)
{
    // ru_maxrss is a high-water mark that never falls. Forking gives a process whose growth can
    // only come from this one load, and a crash there stays out of the test process. With no pipe,
    // the function reports "loaded, growth -1", and both expectations in the caller flag that.
    int fds[2];
    if (::pipe(fds) != 0) return {true, -1};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        rusage before{};
        ::getrusage(RUSAGE_SELF, &before);
        std::istringstream in(sBlock, std::ios::binary);
        TBlockReader r(in, static_cast<std::int64_t>(sBlock.size()), nullptr);
        TPMImageObject image;
        bool bLoaded = true;
        try {
            // An exception from the loader counts as a refusal too.
            bLoaded = image.LoadFromFile(r);
        } catch (const std::exception&) {
            bLoaded = false;
        }
        rusage after{};
        ::getrusage(RUSAGE_SELF, &after);
        // ru_maxrss is in kibibytes on Linux, so the growth divided by 1024 is in MiB.
        const long answer[2] = {bLoaded ? 1L : 0L, (after.ru_maxrss - before.ru_maxrss) / 1024};
        // _exit ends the child without running the cleanup it inherited from the test runner.
        const bool bSent = ::write(fds[1], answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
        ::_exit(bSent ? 0 : 1);
    }
    ::close(fds[1]);
    long answer[2] = {1, -1};
    // The defaults mean "loaded, unknown growth". If the child dies before writing, the caller's
    // expectations fail.
    const bool bRead = ::read(fds[0], answer, sizeof answer) == static_cast<ssize_t>(sizeof answer);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {!bRead || answer[0] != 0, bRead ? answer[1] : -1};
}

TEST(TPMImageObject, PictureBlockClaimingAHugeBitmapIsRefusedBeforeDecoding)
{
    const auto image = PatternImage(9, 7, true); // 24-bit RGB
    const std::string sBlock = PictureBlock(*image);
    // The cases put the byte \x01 back in front of the altered PNG.
    const std::string sPng = sBlock.substr(1); // the PNG and the world file block after it
    // Other surveys' blocks after the picture do not count as its compressed data.
    const std::string sLaterBlocks(8 << 20, 'x');
    // Enough image data for the claim's ratio, but the bitmap would exceed the byte cap.
    const std::string sBigData(1300 << 10, '\0');
    const std::string sCapped = PngClaimingSize(sPng, 20000, 20000); // 1.2 GB decoded
    // The large IDAT chunk is spliced in at offset 33, right after IHDR: 8 signature bytes plus 25
    // IHDR bytes.
    struct TCase {
        const char* name;
        std::string sBytes;
    } cases[] = {
        {"small data, 8000 x 8000 claimed", "\x01" + PngClaimingSize(sPng, 8000, 8000) + sLaterBlocks},
        {"1.3 MB of data, 20000 x 20000 claimed",
         "\x01" + sCapped.substr(0, 33) + PngChunk("IDAT", sBigData) + sCapped.substr(33)},
    };
    // Each block must be refused with less than 64 MiB of peak growth. The claimed size is
    // therefore judged from the header and the data available, before any bitmap is allocated.
    for (const auto& c : cases) {
        const auto [bLoaded, dGrowthMiB] = LoadInChild(c.sBytes);
        EXPECT_FALSE(bLoaded) << c.name;
        EXPECT_GE(dGrowthMiB, 0) << c.name;
        EXPECT_LT(dGrowthMiB, 64) << c.name << ": the decoder allocated before the refusal";
    }
    // A genuine block still loads, and so does a large blank picture, which compresses well.
    std::istringstream in(sBlock, std::ios::binary);
    TBlockReader r(in, static_cast<std::int64_t>(sBlock.size()), nullptr);
    TPMImageObject back;
    ASSERT_TRUE(back.LoadFromFile(r));
    EXPECT_EQ(back.GetWidth(), 9);
    TPMImageObject blank;
    ASSERT_TRUE(blank.NewImage(3000, 2000));
    const std::string sBlank = PictureBlock(blank);
    std::istringstream inBlank(sBlank, std::ios::binary);
    TBlockReader rBlank(inBlank, static_cast<std::int64_t>(sBlank.size()), nullptr);
    ASSERT_TRUE(back.LoadFromFile(rBlank));
    EXPECT_EQ(back.GetWidth(), 3000);
}

std::string JpegClaimingSize(std::string sJpeg, std::uint16_t dWidth, std::uint16_t dHeight)
{
    // Finds the first baseline frame marker, FF C0. After it come a 2-byte length and a 1-byte
    // precision, then height and width as big-endian 16-bit values at offsets 5 and 7.
    for (std::size_t i = 2; i + 9 < sJpeg.size(); ++i) {
        if (static_cast<std::uint8_t>(sJpeg[i]) == 0xFF && static_cast<std::uint8_t>(sJpeg[i + 1]) == 0xC0) {
            sJpeg[i + 5] = static_cast<char>(dHeight >> 8);
            sJpeg[i + 6] = static_cast<char>(dHeight & 0xFF);
            sJpeg[i + 7] = static_cast<char>(dWidth >> 8);
            sJpeg[i + 8] = static_cast<char>(dWidth & 0xFF);
            return sJpeg;
        }
    }
    ADD_FAILURE() << "no baseline frame header in the JPEG";
    return sJpeg;
}

// Sets the image width and length tags of a little-endian TIFF's first directory.
std::string TiffClaimingSize(std::string sTiff, std::uint32_t dWidth, std::uint32_t dHeight)
{
    // u16 and u32 read little-endian values, as the II byte-order mark requires.
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(sTiff[at]) | (static_cast<std::uint8_t>(sTiff[at + 1]) << 8));
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) sTiff[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFFU);
    };
    EXPECT_EQ(sTiff.substr(0, 2), "II");
    // Offset 4 holds the position of the first directory. A directory starts with a 2-byte entry
    // count, followed by 12-byte entries.
    const std::size_t dIfd = u32(4);
    const std::uint32_t dEntries = u16(dIfd);
    for (std::uint32_t e = 0; e < dEntries; ++e) {
        const std::size_t at = dIfd + 2 + 12 * e;
        const std::uint32_t dTag = u16(at);
        // Tags 256 and 257 are ImageWidth and ImageLength. Each is rewritten as type LONG so that
        // values above 65535 fit in the 4-byte value field at entry offset 8.
        if (dTag != 256 && dTag != 257) continue;
        const std::uint32_t v = dTag == 256 ? dWidth : dHeight;
        sTiff[at + 2] = 4; // type LONG
        sTiff[at + 3] = 0;
        put32(at + 8, v);
    }
    return sTiff;
}

TEST(TPMImageObject, UnreadableTruncatedAndHostileFilesLeaveTheObjectEmptyOrWhole)
{
    const fs::path folder = FreshScratchFolder();
    const auto image = PatternImage(64, 48, true);
    std::map<std::string, std::string> originals;
    for (const char* sName : {"good.png", "good.jpg", "good.tif"}) {
        ASSERT_TRUE(image->SaveImage((folder / sName).string())) << sName;
        originals[sName] = ReadWholeFile(folder / sName);
    }

    struct SCase {
        std::string sName;
        std::string sBytes;
        bool bMustFail;
    };
    std::vector<SCase> cases;
    cases.push_back({"text.png", "this is not a picture\n", true});
    cases.push_back({"empty.png", "", true});
    cases.push_back({"zeros.tif", std::string(4096, '\0'), true});
    for (const auto& [sName, sBytes] : originals) {
        const std::string sExt = fs::path(sName).extension().string();
        for (const std::size_t dKeep : {std::size_t{4}, std::size_t{12}, std::size_t{40}}) {
            // These short prefixes must always fail to load.
            cases.push_back({"cut" + std::to_string(dKeep) + sExt, sBytes.substr(0, dKeep), true});
        }
        // Cut inside the pixel data: the decoder may give up or deliver what it has.
        cases.push_back({"half" + sExt, sBytes.substr(0, sBytes.size() / 2), false});
        cases.push_back({"end" + sExt, sBytes.substr(0, sBytes.size() - 3), false});
        std::string sFlipped = sBytes;
        // XOR with 0x5A corrupts 64 bytes starting a third of the way in. The decoder may reject
        // this or tolerate it.
        for (std::size_t i = sBytes.size() / 3; i < sBytes.size() / 3 + 64 && i < sBytes.size(); ++i) sFlipped[i] ^= '\x5A';
        cases.push_back({"flipped" + sExt, sFlipped, false});
    }
    // Headers that announce billions of pixels over a few hundred bytes of data.
    cases.push_back({"huge.png", PngClaimingSize(originals["good.png"], 65535, 65535), true});
    cases.push_back({"huge.jpg", JpegClaimingSize(originals["good.jpg"], 60000, 60000), true});
    cases.push_back({"huge.tif", TiffClaimingSize(originals["good.tif"], 70000, 70000), true});
    // Zero-sized headers.
    cases.push_back({"zero.png", PngClaimingSize(originals["good.png"], 0, 48), true});
    cases.push_back({"zero.jpg", JpegClaimingSize(originals["good.jpg"], 64, 0), true});

    TPMImageObject loaded;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sName);
        WriteWholeFile(folder / c.sName, c.sBytes);
        // Start each load from a full object: a failed load must not keep the old picture.
        ASSERT_NE(loaded.LoadImage((folder / "good.png").string()), nullptr);
        FIBITMAP* dib = loaded.LoadImage((folder / c.sName).string());
        // Whatever LoadImage returns must be the bitmap the object now holds. A null return leaves
        // the object fully empty, as ExpectConsistent checks.
        EXPECT_EQ(dib, loaded.GetFIBitmapPtr());
        if (c.bMustFail) {
            EXPECT_EQ(dib, nullptr);
        }
        ExpectConsistent(loaded);
        // A load that does succeed on damaged data must report the true 64 × 48, not a forged
        // size.
        if (dib != nullptr) {
            EXPECT_EQ(loaded.GetWidth(), 64);
            EXPECT_EQ(loaded.GetHeight(), 48);
        }
    }
    // A missing file and a folder name also leave the object empty.
    EXPECT_EQ(loaded.LoadImage((folder / "absent.png").string()), nullptr);
    ExpectConsistent(loaded);
    EXPECT_EQ(loaded.LoadImage(folder.string()), nullptr); // a folder
    ExpectConsistent(loaded);
}

// ----- Round trip through an independent reader -----

struct SGdalAnswer {
    int dWidth = 0;
    int dHeight = 0;
    // GDAL's geotransform: origin x, pixel width, row rotation, origin y, column rotation, pixel
    // height.
    std::array<double, 6> gt{};
};

// Runs GDAL on the files; fails the test when GDAL's Python bindings are not installed.
std::map<std::string, SGdalAnswer> ReadWithGdal(const std::vector<fs::path>& paths)
{
    // The script path comes from a compile-time macro spliced into the literal. Each path is
    // wrapped in single quotes for the shell.
    std::string sCommand = "/usr/bin/python3 '" VARNOLT_GDAL_GEOTRANSFORM_SCRIPT "'";
    for (const fs::path& p : paths) sCommand += " '" + p.string() + "'";
    std::map<std::string, SGdalAnswer> answers;
    FILE* pipe = popen(sCommand.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run /usr/bin/python3";
        return answers;
    }
    std::string sOutput;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) sOutput += buffer.data();
    // pclose returns the script's wait status. Anything but 0 fails the test, with the output
    // attached.
    const int dStatus = pclose(pipe);
    if (dStatus != 0) {
        ADD_FAILURE() << "GDAL's Python bindings are required for this test (Debian python3-gdal, installed by "
                         "scripts/setup.sh); the reader exited with status "
                      << dStatus << " and printed:\n"
                      << sOutput;
        return answers;
    }
    std::istringstream lines(sOutput);
    std::string sName;
    // Each record is a name, a width, a height and six coefficients, separated by whitespace, and
    // the caller looks the records up by file name. A short or malformed record stops the parsing.
    while (lines >> sName) {
        SGdalAnswer a;
        lines >> a.dWidth >> a.dHeight;
        for (double& f : a.gt) lines >> f;
        if (!lines) {
            ADD_FAILURE() << "unexpected answer for " << sName << ":\n" << sOutput;
            break;
        }
        answers[sName] = a;
    }
    return answers;
}

TEST(TPMImageObject, SavedImagesWithWorldFilesAreGeoreferencedForGdal)
{
    const fs::path folder = FreshScratchFolder();
    struct SRow {
        const char* sName;
        int dFif;
        const char* sWorldName;
        std::array<double, 6> params; // A, D, B, E, C, F
    };
    const SRow rows[] = {
        {"survey.png", FIF_PNG, "survey.PGW", {0.5, 0.0, 0.0, -0.5, 500000.25, 4650000.75}},
        {"scene.jpeg", FIF_JPEG, "scene.JGW", {1.194328566, 0.0, 0.0, -1.194328566, 623456.5, 5012345.5}},
        // Rotation terms prove the line order: D on line 2, B on line 3.
        {"site.tif", FIF_TIFF, "site.TFW", {2.0, 0.25, -0.125, -2.0, 331000.0, 6100000.0}},
    };
    std::vector<fs::path> images;
    for (const SRow& row : rows) {
        auto image = PatternImage(40, 30, true);
        const auto& p = row.params;
        image->GetWorldFileObject().SetWParams(p[0], p[1], p[2], p[3], p[4], p[5]);
        // The world file names follow the extension rule, so jpeg gives JGW and tif gives TFW.
        ASSERT_TRUE(image->SaveImageEx((folder / row.sName).string(), row.dFif)) << row.sName;
        ASSERT_TRUE(fs::exists(folder / row.sWorldName)) << row.sWorldName;
        images.push_back(folder / row.sName);
    }

    const auto answers = ReadWithGdal(images);
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.sName);
        const auto it = answers.find(row.sName);
        ASSERT_NE(it, answers.end());
        const SGdalAnswer& a = it->second;
        EXPECT_EQ(a.dWidth, 40);
        EXPECT_EQ(a.dHeight, 30);
        // The world file names the upper-left pixel's centre, GDAL's transform its corner.
        TWorldFileObject wf;
        // The world file is read back, so the comparison uses the seven-decimal values GDAL also
        // sees.
        ASSERT_TRUE(wf.ReadWorldFile((folder / row.sName).string()));
        const double A = wf.fSizePixelX, D = wf.fRotazione1, B = wf.fRotazione2, E = wf.fSizePixelY;
        // The shift is half a pixel along both axes: x0 = C − A/2 − B/2 and y0 = F − D/2 − E/2.
        // For the PNG row, x0 = 500000.25 − 0.25 = 500000.
        const std::array<double, 6> expected{wf.fXOrigin - 0.5 * A - 0.5 * B, A, B, wf.fYOrigin - 0.5 * D - 0.5 * E, D, E};
        for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(a.gt[i], expected[i], 1e-9) << "coefficient " << i;
        // And the parameters are the ones set, to the seven decimals of the file.
        EXPECT_NEAR(A, row.params[0], 5e-8);
        EXPECT_NEAR(wf.fYOrigin, row.params[5], 5e-8);
    }
}

// What gdalinfo prints about a file (its metadata among the rest), bytes as they are.
std::string GdalInfo(const fs::path& file)
{
    std::string sOutput;
    // GDAL_PAM_ENABLED=NO keeps gdalinfo from writing .aux.xml side files into the folder. stderr
    // is merged in so that errors show in the output.
    FILE* pipe = popen(("GDAL_PAM_ENABLED=NO gdalinfo '" + file.string() + "' 2>&1").c_str(), "r");
    if (pipe == nullptr) return sOutput;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) sOutput += buffer.data();
    pclose(pipe);
    return sOutput;
}

// The image source's credit line goes into the PNG and JPEG files written from the image, where
// other programs read it, and comes back with a project's picture. Text within Latin-1 is written as
// Latin-1 where the format means that (PNG text, JPEG comments).
TEST(TPMImageObject, CreditTravelsInTheWrittenFilesAndBackWithAPicture)
{
    const std::string sCredit = "Terrain \xC2\xA9 Example Maps (CC-BY-SA)";
    const std::string sLatin1 = "Terrain \xA9 Example Maps (CC-BY-SA)";
    EXPECT_FALSE(TPMImageObject().SetCredit(sCredit)) << "no bitmap to carry it";
    auto image = PatternImage(20, 10, true);
    EXPECT_EQ(image->GetCredit(), "");
    ASSERT_TRUE(image->SetCredit(sCredit));
    EXPECT_EQ(image->GetCredit(), sCredit);

    const fs::path folder = FreshScratchFolder();
    struct SRow {
        const char* sName;
        int dFif;
        std::string sExpected; // as gdalinfo prints it
    };
    const SRow rows[] = {{"credit.png", FIF_PNG, "Copyright=" + sLatin1}, {"credit.jpg", FIF_JPEG, "COMMENT=" + sLatin1}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.sName);
        ASSERT_TRUE(image->SaveImageEx((folder / row.sName).string(), row.dFif));
        const std::string sInfo = GdalInfo(folder / row.sName);
        EXPECT_NE(sInfo.find(row.sExpected), std::string::npos) << sInfo;
    }

    // A project keeps the picture as a PNG stream; text beyond Latin-1 stays UTF-8.
    for (const std::string& s : {sCredit, std::string("\xD0\x9A\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0 \xE2\x80\x94 OSM")}) {
        // Each credit must come back byte for byte after a round trip through a PNG stream.
        ASSERT_TRUE(image->SetCredit(s));
        std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
        ASSERT_TRUE(image->WriteBitmapToStream(stream, FIF_PNG));
        TPMImageObject back;
        ASSERT_TRUE(back.ReadBitmapFromStream(stream));
        EXPECT_EQ(back.GetCredit(), s);
    }

    // An empty credit removes it.
    ASSERT_TRUE(image->SetCredit(""));
    EXPECT_EQ(image->GetCredit(), "");
    ASSERT_TRUE(image->SaveImageEx((folder / "plain.png").string(), FIF_PNG));
    EXPECT_EQ(GdalInfo(folder / "plain.png").find("Copyright="), std::string::npos);
}

} // namespace
} // namespace varnolt
