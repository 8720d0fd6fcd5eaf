/*
 * Checks the helper that links image pixels to map coordinates through six affine parameters. It
 * covers how the world-file name is derived from an image path, mapping in both directions with
 * pixel positions rounded half to even, and refusal of results that are not finite or do not fit.
 * It also covers scaling of the pixel size and writing and reading the six-line text file. Most
 * tests start from NorthUpUnitPixels, whose one-unit north-up pixels make each expected value a
 * plain offset from kE0 and kN0. File tests each take a fresh scratch folder named after the test,
 * so files from one test never reach another.
 */
#include "imagery/TWorldFileObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "TestFiles.h"

namespace varnolt {
namespace {

namespace fs = std::filesystem;
using testing::FreshScratchFolder;
using testing::ReadWholeFile;
using testing::WriteWholeFile;

// Large, realistic origin values; the exact EXPECT_EQ checks below show that small offsets from
// them survive double arithmetic unchanged.
constexpr double kE0 = 500000.0;
constexpr double kN0 = 4650000.0;

TWorldFileObject NorthUpUnitPixels()
{
    TWorldFileObject wf;
    // Arguments follow world-file line order: pixel width, the two rotation terms, pixel height
    // (negative so rows run south), then the map position of pixel (0,0).
    wf.SetWParams(1.0, 0.0, 0.0, -1.0, kE0, kN0);
    return wf;
}

TEST(TWorldFileObject, WorldFileNameKeepsFolderAndBaseAndUpperCasesTheExtension)
{
    struct SRow {
        const char* sImage;
        const char* sWorld; // "" when there is none
    };
    // The world extension is the first and last letter of the image extension plus W, upper-cased,
    // so jpeg and jpg both give JGW. A dot inside a folder name or at the start of a name is no
    // extension, and the two-letter extensions here give no name at all.
    const SRow rows[] = {
        {"survey.png", "survey.PGW"},
        {"scene.jpeg", "scene.JGW"},
        {"scene.jpg", "scene.JGW"},
        {"site.tif", "site.TFW"},
        {"site.tiff", "site.TFW"},
        {"plan.bmp", "plan.BPW"},
        {"Out/Scene.PNG", "Out/Scene.PGW"},
        {"/data/v1.2/Mixed.Name.png", "/data/v1.2/Mixed.Name.PGW"},
        {"photo.jp", ""},
        {"archive.gz", ""},
        {"noextension", ""},
        {"/folder.with.dot/noextension", ""},
        {"trailingdot.", ""},
        {".png", ""}, // a hidden file without extension
        {"", ""},
        {"bad.p\xC3\xA9", ""}, // would cut a two-byte character in half
    };
    for (const SRow& row : rows) {
        EXPECT_EQ(TWorldFileObject::GetWorldFileName(row.sImage), row.sWorld) << "image " << row.sImage;
    }
}

TEST(TWorldFileObject, UnitPixelsNorthUpMapBothWaysWithHalfPixelsRoundedToEven)
{
    const TWorldFileObject wf = NorthUpUnitPixels();

    TPoint2D pt;
    ASSERT_TRUE(wf.PixelToReal({0, 0}, pt));
    EXPECT_EQ(pt.fX, kE0);
    EXPECT_EQ(pt.fY, kN0);
    ASSERT_TRUE(wf.PixelToReal({10, 20}, pt));
    EXPECT_EQ(pt.fX, kE0 + 10.0);
    EXPECT_EQ(pt.fY, kN0 - 20.0);

    TFloatPoint2D ptF;
    ASSERT_TRUE(wf.RealToPixelEx({kE0 + 10.5, kN0 - 20.5}, ptF));
    EXPECT_EQ(ptF.fX, 10.5F);
    EXPECT_EQ(ptF.fY, 20.5F);
    TPoint ptPixel{-1, -1};
    // 10.5 and 20.5 both have an even floor, so rounding half to even gives 10 and 20, where
    // rounding half up would give 11 and 21.
    ASSERT_TRUE(wf.RealToPixel({kE0 + 10.5, kN0 - 20.5}, ptPixel));
    EXPECT_EQ(ptPixel.X, 10);
    EXPECT_EQ(ptPixel.Y, 20);
}

TEST(TWorldFileObject, RealToPixelRoundsHalvesToTheEvenNeighbour)
{
    const TWorldFileObject wf = NorthUpUnitPixels();
    struct SRow {
        double fPixel;
        int dRounded;
    };
    // Each row drives both axes: easting kE0+p and northing kN0-p give column p and row p. For
    // example -2.5 rounds to the even -2, not -3.
    const SRow rows[] = {{0.5, 0},   {1.5, 2},  {2.5, 2},  {3.5, 4},    {-0.5, 0}, {-1.5, -2},
                         {-2.5, -2}, {2.25, 2}, {2.75, 3}, {-2.75, -3}, {7.0, 7}};
    for (const SRow& row : rows) {
        TPoint pt;
        ASSERT_TRUE(wf.RealToPixel({kE0 + row.fPixel, kN0 - row.fPixel}, pt));
        EXPECT_EQ(pt.X, row.dRounded) << "column " << row.fPixel;
        EXPECT_EQ(pt.Y, row.dRounded) << "row " << row.fPixel;
    }
}

TEST(TWorldFileObject, RotatedAndInvertedMappingsInvertEachOther)
{
    TWorldFileObject wf;
    // Easting is 0.5*col - 0.25*row + 1000 and northing is 0.125*col - 0.75*row + 2000, a sheared
    // mapping that the inverse must undo exactly.
    wf.SetWParams(0.5, 0.125, -0.25, -0.75, 1000.0, 2000.0);
    wf.SetImageSize(64, 48, true);
    // With rows counted from the bottom, row 0 is the last image row.
    TPoint2D pt;
    // Row 0 counted from the bottom is image row 48-1 = 47, so column 3 gives 1.5 - 11.75 + 1000 =
    // 989.75 and 0.375 - 35.25 + 2000 = 1965.125.
    ASSERT_TRUE(wf.PixelToRealEx({3.0, 0.0}, pt));
    EXPECT_DOUBLE_EQ(pt.fX, 0.5 * 3 - 0.25 * 47 + 1000.0);
    EXPECT_DOUBLE_EQ(pt.fY, 0.125 * 3 - 0.75 * 47 + 2000.0);
    for (const TPoint2D& ptIn : {TPoint2D{0.0, 0.0}, TPoint2D{17.25, 3.5}, TPoint2D{63.0, 47.0}}) {
        ASSERT_TRUE(wf.PixelToRealEx(ptIn, pt));
        TFloatPoint2D back;
        ASSERT_TRUE(wf.RealToPixelEx(pt, back));
        // The inverse returns float coordinates, so the round trip is checked to 1e-4 rather than
        // exactly.
        EXPECT_NEAR(back.fX, ptIn.fX, 1e-4);
        EXPECT_NEAR(back.fY, ptIn.fY, 1e-4);
    }
}

TEST(TWorldFileObject, ClearedObjectConvertsNothingAndWritesSixZeros)
{
    TWorldFileObject wf = NorthUpUnitPixels();
    wf.SetImageSize(30, 20, true);
    wf.Clear();
    EXPECT_FALSE(wf.bValid);
    EXPECT_TRUE(wf.bInvertY); // the image size and row order survive a clear
    EXPECT_EQ(wf.dImageWidth, 30);
    EXPECT_EQ(wf.dImageHeight, 20);

    TPoint2D pt{7.0, 7.0};
    EXPECT_FALSE(wf.PixelToReal({1, 1}, pt));
    EXPECT_FALSE(wf.PixelToRealEx({1.0, 1.0}, pt));
    // A conversion refused for want of parameters leaves the output as it was. The inverse
    // refusals in the later tests zero it instead.
    EXPECT_EQ(pt.fX, 7.0);
    TFloatPoint2D ptF{7.0F, 7.0F};
    EXPECT_FALSE(wf.RealToPixelEx({1.0, 1.0}, ptF));
    EXPECT_EQ(ptF.fX, 7.0F);
    TPoint ptPixel{7, 7};
    EXPECT_FALSE(wf.RealToPixel({1.0, 1.0}, ptPixel));
    EXPECT_EQ(ptPixel.X, 7);
    EXPECT_EQ(wf.RealToPixelDistance(10.0), 0.0);
    EXPECT_FALSE(wf.AdjustParams(2.0, 2.0));
    EXPECT_EQ(wf.fSizePixelX, 0.0);

    const fs::path image = FreshScratchFolder() / "cleared.png";
    // A cleared object still writes a file; only the parameter values are lost.
    ASSERT_TRUE(wf.WriteWorldFile(image.string()));
    std::string sSixZeros;
    // Seven fixed decimals and CR LF endings are the same layout used for real values.
    for (int i = 0; i < 6; ++i) sSixZeros += "0.0000000\r\n";
    EXPECT_EQ(ReadWholeFile(image.parent_path() / "cleared.PGW"), sSixZeros);
}

TEST(TWorldFileObject, DamagedMapPointsHaveNoPixelPosition)
{
    TWorldFileObject wf;
    wf.SetWParams(1.0, 0.0, 0.0, -1.0, kE0, kN0);
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const double kInf = std::numeric_limits<double>::infinity();
    // No number, or one beyond what a float pixel position can hold.
    for (const TPoint2D& pt : {TPoint2D{kNaN, kN0}, TPoint2D{kE0, -kInf}, TPoint2D{1e300, kN0}, TPoint2D{kE0, -1e39}}) {
        TFloatPoint2D ptF{7.0F, 7.0F};
        EXPECT_FALSE(wf.RealToPixelEx(pt, ptF)) << pt.fX << "," << pt.fY;
        // A refused point zeroes both coordinates, replacing the 7s put in.
        EXPECT_EQ(ptF.fX, 0.0F);
        EXPECT_EQ(ptF.fY, 0.0F);
    }
    TFloatPoint2D ptF;
    // 3e38 is just under the largest float (about 3.4e38), so it converts, while -1e39 above does
    // not.
    ASSERT_TRUE(wf.RealToPixelEx({kE0 - 3e38, kN0}, ptF)); // large but still a float
    EXPECT_FLOAT_EQ(ptF.fX, -3e38F);
}

TEST(TWorldFileObject, ZeroPixelSizeHasNoMapToPixelMapping)
{
    TWorldFileObject zeroX;
    zeroX.SetWParams(0.0, 0.0, 0.0, -1.0, kE0, kN0);
    TWorldFileObject zeroY;
    zeroY.SetWParams(1.0, 0.0, 0.0, 0.0, kE0, kN0);
    // With no rotation, a zero width or height collapses a whole axis onto one map value, so no
    // map point has a single pixel. Only the inverse calls fail.
    for (const TWorldFileObject* wf : {&zeroX, &zeroY}) {
        TFloatPoint2D ptF{7.0F, 7.0F};
        EXPECT_FALSE(wf->RealToPixelEx({kE0 + 1.0, kN0 - 1.0}, ptF));
        EXPECT_EQ(ptF.fX, 0.0F);
        EXPECT_EQ(ptF.fY, 0.0F);
        TPoint pt{7, 7};
        EXPECT_FALSE(wf->RealToPixel({kE0 + 1.0, kN0 - 1.0}, pt));
        EXPECT_EQ(pt.X, 0);
        EXPECT_EQ(pt.Y, 0);
        EXPECT_EQ(wf->RealToPixelDistance(5.0), 0.0);
        TPoint2D ptReal;
        EXPECT_TRUE(wf->PixelToReal({1, 1}, ptReal)); // the forward mapping still exists
    }
}

TEST(TWorldFileObject, PixelPositionsBeyondTheIntegerRangeAreRefused)
{
    TWorldFileObject wf;
    // Pixels a millionth of a map unit wide make pixel counts a million times larger than map
    // coordinates, so ordinary coordinates already exceed the int range.
    wf.SetWParams(1e-6, 0.0, 0.0, -1e-6, 0.0, 0.0);
    TPoint pt{7, 7};
    EXPECT_FALSE(wf.RealToPixel({1e6, -1.0}, pt)); // column 1e12
    // The refused conversion zeroes both fields instead of leaving the 7s.
    EXPECT_EQ(pt.X, 0);
    EXPECT_EQ(pt.Y, 0);
    EXPECT_TRUE(wf.RealToPixel({1000.0, -1000.0}, pt)); // column and row 1e9 still fit
    EXPECT_EQ(pt.X, 1000000000);
}

TEST(TWorldFileObject, AdjustParamsScalesThePixelSizeOnlyAndPixelDistancesFollow)
{
    TWorldFileObject north;
    north.SetWParams(0.5, 0.0, 0.0, -0.5, kE0, kN0);
    // 10 / 0.5 = 20 pixels; the sign of the input distance is dropped.
    EXPECT_EQ(north.RealToPixelDistance(10.0), 20.0);
    EXPECT_EQ(north.RealToPixelDistance(-10.0), 20.0);
    EXPECT_TRUE(north.AdjustParams(2.0, 1.0));
    // The result follows the new width of 1 unit, not the unchanged height of 0.5.
    EXPECT_EQ(north.RealToPixelDistance(10.0), 10.0); // pixels now 1 m wide

    TWorldFileObject wf;
    wf.SetWParams(0.5, 0.1, 0.2, -0.5, kE0, kN0);
    // The factors multiply only the width and height (0.5*2 = 1.0, -0.5*3 = -1.5); rotation terms
    // and origin keep their values.
    EXPECT_TRUE(wf.AdjustParams(2.0, 3.0));
    EXPECT_EQ(wf.GetPixelSize().fX, 1.0);
    EXPECT_EQ(wf.GetPixelSize().fY, -1.5);
    EXPECT_EQ(wf.fRotazione1, 0.1);
    EXPECT_EQ(wf.fRotazione2, 0.2);
    EXPECT_EQ(wf.GetInsertPoint().fX, kE0);
    EXPECT_EQ(wf.GetInsertPoint().fY, kN0);
}

TEST(TWorldFileObject, WritesSixFixedPointLinesWithCrLfAndReadsThemBack)
{
    const fs::path folder = FreshScratchFolder();
    TWorldFileObject wf;
    // These values show rounding to seven decimals: -0.000000051 is written as -0.0000001 and
    // 512345.123456789 as 512345.1234568.
    wf.SetWParams(0.59716428, 0.0, -0.000000051, -0.6, 512345.123456789, 4651234.98765432);
    ASSERT_TRUE(wf.WriteWorldFile((folder / "mosaic.jpeg").string()));
    EXPECT_EQ(ReadWholeFile(folder / "mosaic.JGW"),
              "0.5971643\r\n0.0000000\r\n-0.0000001\r\n-0.6000000\r\n512345.1234568\r\n4651234.9876543\r\n");

    TWorldFileObject back;
    // The image size and bottom-up row order are set first so the test can show that reading keeps
    // them.
    back.SetImageSize(10, 10, true);
    ASSERT_TRUE(back.ReadWorldFile((folder / "mosaic.jpeg").string()));
    EXPECT_TRUE(back.bValid);
    EXPECT_TRUE(back.bInvertY); // reading leaves the row order alone
    // The values read back are the rounded ones written, not those first set.
    EXPECT_EQ(back.fSizePixelX, 0.5971643);
    EXPECT_EQ(back.fRotazione2, -0.0000001);
    EXPECT_EQ(back.fSizePixelY, -0.6);
    EXPECT_EQ(back.fXOrigin, 512345.1234568);
    EXPECT_EQ(back.fYOrigin, 4651234.9876543);
}

TEST(TWorldFileObject, ReadingToleratesCommasJunkAndMissingLines)
{
    const fs::path folder = FreshScratchFolder();
    // The lower-case extension is found as well; the long junk line must not disturb the rest.
    WriteWholeFile(folder / "junk.pgw", " 0,25 \r\nabc\r\n\r\n" + std::string(100000, '7') + "x\n-1.5\n");
    TWorldFileObject wf;
    ASSERT_TRUE(wf.ReadWorldFile((folder / "junk.png").string()));
    EXPECT_TRUE(wf.bValid);
    EXPECT_EQ(wf.fSizePixelX, 0.25);
    EXPECT_EQ(wf.fRotazione1, 0.0);
    EXPECT_EQ(wf.fRotazione2, 0.0);
    // The 100000-digit line ending in x reads as 0 and counts as one line, so -1.5 still lands on
    // the fifth value.
    EXPECT_EQ(wf.fSizePixelY, 0.0);
    EXPECT_EQ(wf.fXOrigin, -1.5);
    EXPECT_EQ(wf.fYOrigin, 0.0); // missing sixth line

    // Binary garbage reads as zeros, still marked valid.
    WriteWholeFile(folder / "garbage.TFW", std::string("\0\xFF\x01\n\x80\x80", 6));
    // Starting from valid parameters shows that the read overwrites each of them, here with zeros.
    TWorldFileObject garbage = NorthUpUnitPixels();
    ASSERT_TRUE(garbage.ReadWorldFile((folder / "garbage.tif").string()));
    EXPECT_TRUE(garbage.bValid);
    EXPECT_EQ(garbage.fSizePixelX, 0.0);
    EXPECT_EQ(garbage.fYOrigin, 0.0);

    // With both spellings present the upper-case file, the one this program writes, wins.
    WriteWholeFile(folder / "both.PGW", "2\n");
    WriteWholeFile(folder / "both.pgw", "3\n");
    // wf is reused; the read replaces the values it took from junk.pgw.
    ASSERT_TRUE(wf.ReadWorldFile((folder / "both.png").string()));
    EXPECT_EQ(wf.fSizePixelX, 2.0);
}

TEST(TWorldFileObject, PathsWithoutWorldFileNameOrFileChangeNothing)
{
    const fs::path folder = FreshScratchFolder();
    TWorldFileObject wf = NorthUpUnitPixels();
    EXPECT_FALSE(wf.WriteWorldFile((folder / "photo.jp").string()));
    EXPECT_FALSE(wf.WriteWorldFile((folder / "noextension").string()));
    EXPECT_FALSE(wf.ReadWorldFile((folder / "photo.jp").string()));
    EXPECT_FALSE(wf.ReadWorldFile((folder / "absent.png").string()));
    fs::create_directory(folder / "folder.PGW"); // a folder is no world file
    EXPECT_FALSE(wf.ReadWorldFile((folder / "folder.png").string()));
    EXPECT_TRUE(wf.bValid);
    EXPECT_EQ(wf.fSizePixelX, 1.0);
    EXPECT_EQ(wf.fYOrigin, kN0);
    // The only entry is the folder made above, so neither refused write left a file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST(TWorldFileObject, UnwritableTargetsReportFailureAndLeaveNoWorldFile)
{
    const fs::path folder = FreshScratchFolder();
    const TWorldFileObject wf = NorthUpUnitPixels();

    // The folder of the image is a plain file: nothing can be created there.
    WriteWholeFile(folder / "notafolder", "x");
    EXPECT_FALSE(wf.WriteWorldFile((folder / "notafolder" / "image.png").string()));

    // A device that accepts the open but refuses the bytes: the incomplete world file (here
    // the link standing for it) is removed rather than left claiming a georeference.
    ASSERT_TRUE(fs::exists("/dev/full"));
    fs::create_symlink("/dev/full", folder / "full.PGW");
    EXPECT_FALSE(wf.WriteWorldFile((folder / "full.png").string()));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "full.PGW")));
}

} // namespace
} // namespace varnolt
