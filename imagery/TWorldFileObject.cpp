/*
 * Holds the six affine world-file parameters of a raster image and converts between pixel and map
 * positions with them, in both directions. SetWParams, ReadWorldFile and LoadFromFile fill the
 * parameters and set bValid, and every conversion returns false while bValid is false. bInvertY
 * and dImageHeight, set by SetImageSize, flip rows at the end of each conversion, so SetImageSize
 * must come after SetWParams, which clears bInvertY. World files are six text lines beside the
 * image, named by GetWorldFileName. Project files carry the same six values as a versioned binary
 * block.
 */
#include "imagery/TWorldFileObject.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "core/NumberFormat.h"
#include "core/TBlockFile.h"
#include "core/UnitSystem.h"

namespace varnolt {

namespace {

// Written first in each project-file block; LoadFromFile rejects any other value before reading
// the doubles.
constexpr std::int32_t kWorldFileBlockVersion = 1;

// A world file line is one number; anything longer than this is not one, so the rest of
// the line is skipped instead of read into memory.
constexpr std::size_t kMaxWorldFileLine = 256;

// Locale-independent ASCII case mapping: every byte outside a–z or A–Z, including those above
// 0x7F, passes unchanged.
constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads one line up to LF. A line longer than kMaxWorldFileLine is skipped to its end and
// comes back empty: a cut-off prefix could otherwise pass for a number. False at end of file
// before any character.
bool ReadBoundedLine(std::istream& in, std::string& sLine)
{
    sLine.clear();
    bool bAny = false;
    bool bTooLong = false;
    // The LF ends the line but is not stored, while a CR before it stays in sLine. Past the limit,
    // characters are still consumed so that the next call starts on the next line.
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        bAny = true;
        if (c == '\n') break;
        if (sLine.size() < kMaxWorldFileLine)
            sLine.push_back(static_cast<char>(c));
        else
            bTooLong = true;
    }
    if (bTooLong) sLine.clear();
    return bAny;
}

// Rounds to the nearest integer, halves to the even neighbour; false when the result does not
// fit a 32-bit integer.
bool RoundHalfEven(float f, std::int32_t& dOut)
{
    // Example: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0.
    const double r = std::nearbyint(static_cast<double>(f)); // default mode: nearest, ties to even
    // Written as a negated range test so that NaN, which fails every comparison, is rejected as
    // well.
    if (!(r >= static_cast<double>(INT32_MIN) && r <= static_cast<double>(INT32_MAX))) return false;
    dOut = static_cast<std::int32_t>(r);
    return true;
}

} // namespace

void TWorldFileObject::Clear()
{
    fSizePixelX = fRotazione1 = fRotazione2 = fSizePixelY = fXOrigin = fYOrigin = 0.0;
    bValid = false;
}

void TWorldFileObject::SetWParams(double fPSX, double fR1, double fR2, double fPSY, double fOX, double fOY)
{
    fSizePixelX = fPSX;
    fRotazione1 = fR1;
    fRotazione2 = fR2;
    fSizePixelY = fPSY;
    fXOrigin = fOX;
    fYOrigin = fOY;
    bValid = true;
    // Freshly set parameters count rows from the top; a caller that needs bottom-up rows calls
    // SetImageSize afterwards.
    bInvertY = false;
}

void TWorldFileObject::SetImageSize(std::int32_t dImgWidth, std::int32_t dImgHeight, bool bInvY)
{
    dImageWidth = dImgWidth;
    dImageHeight = dImgHeight;
    bInvertY = bInvY;
}

TPoint2D TWorldFileObject::GetInsertPoint() const { return {fXOrigin, fYOrigin}; }

TPoint2D TWorldFileObject::GetPixelSize() const { return {fSizePixelX, fSizePixelY}; }

bool TWorldFileObject::PixelToRealEx(const TPoint2D& ptPixel, TPoint2D& ptReal) const
{
    if (!bValid) return false;
    const double col = ptPixel.fX;
    // With bInvertY a bottom-up row becomes a top-down one: for a height of 100, row 0 becomes 99
    // and row 99 becomes 0.
    const double row = bInvertY ? static_cast<double>(dImageHeight) - ptPixel.fY - 1.0 : ptPixel.fY;
    // Example: with A = 2, E = -2, no rotation, C = 100 and F = 200, pixel (5, 5) maps to (110,
    // 190).
    ptReal.fX = fSizePixelX * col + fRotazione2 * row + fXOrigin;
    ptReal.fY = fRotazione1 * col + fSizePixelY * row + fYOrigin;
    return true;
}

bool TWorldFileObject::PixelToReal(const TPoint& ptPixel, TPoint2D& ptReal) const
{
    return PixelToRealEx({static_cast<double>(ptPixel.X), static_cast<double>(ptPixel.Y)}, ptReal);
}

bool TWorldFileObject::RealToPixelEx(const TPoint2D& ptReal, TFloatPoint2D& ptPixel) const
{
    if (!bValid) return false;
    // Reset before the determinant test so that the singular case returns (0, 0).
    ptPixel = {};
    // Inverse of the 2x2 linear part; an exactly singular matrix has no inverse, a nearly
    // singular one gives large but finite pixel positions.
    const double det = fSizePixelX * fSizePixelY - fRotazione2 * fRotazione1;
    if (det == 0.0) return false;
    const double dx = ptReal.fX - fXOrigin;
    const double dy = ptReal.fY - fYOrigin;
    // Cramer's rule on dx = A*col + B*row, dy = D*col + E*row. With the PixelToRealEx example,
    // (110, 190) gives dx = 10, dy = -10, det = -4 and pixel (5, 5).
    const double fX = (fSizePixelY * dx - fRotazione2 * dy) / det;
    const double fY = (fSizePixelX * dy - fRotazione1 * dx) / det;
    // A damaged point or georeference gives no number, or one no float can hold.
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    if (!(std::fabs(fX) <= kFloatMax && std::fabs(fY) <= kFloatMax)) return false;
    ptPixel = {static_cast<float>(fX), static_cast<float>(fY)};
    // The flip is applied after the cast, to the single-precision value.
    if (bInvertY) ptPixel.fY = static_cast<float>(static_cast<double>(dImageHeight) - ptPixel.fY - 1.0);
    return true;
}

bool TWorldFileObject::RealToPixel(const TPoint2D& ptReal, TPoint& ptPixel) const
{
    TFloatPoint2D ptF;
    if (!RealToPixelEx(ptReal, ptF)) {
        // When the object is not valid, RealToPixelEx left ptPixel alone, so it is reset only in
        // the singular or overflow case.
        if (bValid) ptPixel = {};
        return false;
    }
    TPoint pt;
    if (!RoundHalfEven(ptF.fX, pt.X) || !RoundHalfEven(ptF.fY, pt.Y)) {
        ptPixel = {};
        return false;
    }
    ptPixel = pt;
    return true;
}

double TWorldFileObject::RealToPixelDistance(double fDistReal) const
{
    TFloatPoint2D pt0;
    TFloatPoint2D pt1;
    // Both map points are converted and only their column difference is kept, so with rotation
    // terms the y offset of (d, d) also enters through B. Example: with A = 2, E = -2 and no
    // rotation, the columns differ by d / 2, so 10 m gives 5.
    if (!RealToPixelEx({0.0, 0.0}, pt0) || !RealToPixelEx({fDistReal, fDistReal}, pt1)) return 0.0;
    return std::fabs(static_cast<double>(pt1.fX) - static_cast<double>(pt0.fX));
}

bool TWorldFileObject::AdjustParams(double fXScaleFactor, double fYScaleFactor)
{
    // The origin C, F is not moved, so the centre of the upper-left pixel stays put while all
    // other pixel positions scale around it.
    if (bValid) {
        fSizePixelX *= fXScaleFactor;
        fSizePixelY *= fYScaleFactor;
    }
    return bValid;
}

std::string TWorldFileObject::GetWorldFileName(const std::string& sImageFilePath)
{
    const std::filesystem::path path(sImageFilePath);
    const std::string sExt = path.extension().string();
    // The extension includes its dot: ".tif" has size 4 and passes, while ".tf" has size 3 and
    // gives an empty name.
    if (sExt.size() <= 3) return {};
    const char cFirst = sExt[1];
    const char cLast = sExt.back();
    if (static_cast<unsigned char>(cFirst) >= 0x80 || static_cast<unsigned char>(cLast) >= 0x80) return {};
    const std::string sWorldExt{'.', AsciiUpper(cFirst), AsciiUpper(cLast), 'W'};
    // Only the extension is replaced, so the directory part of the given string is kept as
    // written.
    return sImageFilePath.substr(0, sImageFilePath.size() - sExt.size()) + sWorldExt;
}

std::string TWorldFileObject::GetWorldFileText() const
{
    std::string sText;
    // Same order as the lines ReadWorldFile expects, so a written file reads back to the same
    // values up to the seven decimals it keeps.
    for (double f : {fSizePixelX, fRotazione1, fRotazione2, fSizePixelY, fXOrigin, fYOrigin}) {
        sText += FormatValue7(f, UK_NONE);
        sText += "\r\n";
    }
    return sText;
}

bool TWorldFileObject::WriteWorldFile(const std::string& sImageFilePath) const
{
    const std::string sName = GetWorldFileName(sImageFilePath);
    if (sName.empty()) return false;
    const std::string sText = GetWorldFileText();
    bool bOk = false;
    {
        std::ofstream out(sName, std::ios::binary | std::ios::trunc);
        if (!out) return false; // nothing was created
        out.write(sText.data(), static_cast<std::streamsize>(sText.size()));
        out.flush();
        bOk = static_cast<bool>(out);
        out.close();
        // close() flushes as well, so a failure at that point is also caught.
        bOk = bOk && !out.fail();
    }
    if (!bOk) {
        std::error_code ec;
        // Errors from remove are ignored because the return value already reports the failure.
        std::filesystem::remove(sName, ec);
    }
    return bOk;
}

bool TWorldFileObject::ReadWorldFile(const std::string& sImageFilePath)
{
    const std::string sUpper = GetWorldFileName(sImageFilePath);
    if (sUpper.empty()) return false;
    std::string sLower = sUpper;
    // GetWorldFileName ends in four ASCII characters, so lowering the last three turns "site.TFW"
    // into "site.tfw".
    for (std::size_t i = sLower.size() - 3; i < sLower.size(); ++i) sLower[i] = AsciiLower(sLower[i]);

    std::ifstream in;
    for (const std::string& sName : {sUpper, sLower}) {
        std::error_code ec;
        // Directories and missing names are skipped before opening; a failed open leaves the
        // stream closed and the next name is tried.
        if (!std::filesystem::is_regular_file(sName, ec)) continue;
        in.open(sName, std::ios::binary);
        if (in) break;
    }
    if (!in.is_open()) return false;

    std::array<double, 6> params{};
    std::string sLine;
    for (double& f : params) {
        if (!ReadBoundedLine(in, sLine)) break; // missing lines give 0
        f = ParseValue(sLine, UK_NONE);
    }
    // The fields are assigned only after a file was opened, so a path without a readable world
    // file leaves the object unchanged.
    fSizePixelX = params[0];
    fRotazione1 = params[1];
    fRotazione2 = params[2];
    fSizePixelY = params[3];
    fXOrigin = params[4];
    fYOrigin = params[5];
    bValid = true;
    return true;
}

void TWorldFileObject::SaveToFile(TBlockWriter& f) const
{
    f.WriteInt32(kWorldFileBlockVersion);
    for (const double v : {fSizePixelX, fRotazione1, fRotazione2, fSizePixelY, fXOrigin, fYOrigin}) f.WriteDouble(v);
}

bool TWorldFileObject::LoadFromFile(TBlockReader& f)
{
    if (f.ReadInt32() != kWorldFileBlockVersion) return false;
    std::array<double, 6> v{};
    for (double& x : v) x = f.ReadDouble();
    // SetWParams clears bInvertY, so it is saved and restored around the call.
    const bool bInvY = bInvertY;
    SetWParams(v[0], v[1], v[2], v[3], v[4], v[5]);
    bInvertY = bInvY;
    return true;
}

} // namespace varnolt
