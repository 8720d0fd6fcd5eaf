#pragma once

#include <cstdint>
#include <string>

#include "geometry/TPoint.h"
#include "imagery/TRect.h"

namespace varnolt {

class TBlockReader;
class TBlockWriter;

/// The six-parameter affine georeference of a raster image, as stored in a world file beside
/// the image. For pixel column `col` and row `row` (integers denote pixel centres, (0, 0) the
/// centre of the upper-left pixel):
///
///     map x = A * col + B * row + C
///     map y = D * col + E * row + F
///
/// with A = fSizePixelX, D = fRotazione1, B = fRotazione2, E = fSizePixelY, C = fXOrigin,
/// F = fYOrigin. Map coordinates are UTM metres; no unit conversion ever applies. The fields
/// are listed in world-file line order, which is also the order of the project-file record.
class TWorldFileObject {
public:
    double fSizePixelX = 0.0;      ///< A: map x per pixel column (pixel width)
    double fRotazione1 = 0.0;      ///< D: map y per pixel column (rotation term)
    double fRotazione2 = 0.0;      ///< B: map x per pixel row (rotation term)
    double fSizePixelY = 0.0;      ///< E: map y per pixel row (negative for north-up images)
    double fXOrigin = 0.0;         ///< C: map x of the centre of the upper-left pixel
    double fYOrigin = 0.0;         ///< F: map y of the centre of the upper-left pixel
    bool bValid = false;           ///< the parameters have been set or read
    bool bInvertY = false;         ///< pixel rows are counted from the bottom of the image
    std::int32_t dImageHeight = 0; ///< image height in pixels (used by bInvertY)
    std::int32_t dImageWidth = 0;  ///< image width in pixels

    /// The six parameters to 0 and bValid false; bInvertY and the image size stay.
    void Clear();

    /// Stores A, D, B, E, C, F (world-file line order), marks the object valid and clears
    /// bInvertY.
    void SetWParams(double fPSX, double fR1, double fR2, double fPSY, double fOX, double fOY);

    /// Stores the image size and whether rows count from the bottom.
    void SetImageSize(std::int32_t dImgWidth, std::int32_t dImgHeight, bool bInvY);

    /// (C, F): the map position of the upper-left pixel centre.
    TPoint2D GetInsertPoint() const;
    /// (A, E): the pixel width and height in map units.
    TPoint2D GetPixelSize() const;

    /// Map coordinates of a fractional pixel position (column in fX, row in fY). False, with
    /// ptReal untouched, when the object is not valid.
    bool PixelToRealEx(const TPoint2D& ptPixel, TPoint2D& ptReal) const;
    /// The same for an integer pixel position.
    bool PixelToReal(const TPoint& ptPixel, TPoint2D& ptReal) const;

    /// Pixel position (column in fX, row in fY) of a map point, computed in double and stored
    /// in single precision. False without touching ptPixel when the object is not valid; false
    /// with ptPixel (0, 0) when the mapping is singular (A * E - B * D exactly 0).
    bool RealToPixelEx(const TPoint2D& ptReal, TFloatPoint2D& ptPixel) const;
    /// RealToPixelEx rounded to the nearest pixel, halves to the even neighbour. Also false,
    /// with ptPixel (0, 0), when a rounded coordinate does not fit a 32-bit integer.
    bool RealToPixel(const TPoint2D& ptReal, TPoint& ptPixel) const;

    /// The pixel columns spanned by a map distance (metres): |column(d, d) - column(0, 0)|,
    /// fractional. 0 when a conversion fails.
    double RealToPixelDistance(double fDistReal) const;

    /// Scales the pixel size: A by fXScaleFactor and E by fYScaleFactor, only when valid.
    /// Returns bValid.
    bool AdjustParams(double fXScaleFactor, double fYScaleFactor);

    /// Name of the world file that belongs to an image path: the directory and base name are
    /// kept, the extension becomes "." + its first letter + its last letter + "W", upper case
    /// (survey.png -> survey.PGW, scene.jpeg -> scene.JGW, site.tif -> site.TFW). Empty when
    /// the extension is shorter than a dot plus three characters, or when its first or last
    /// character is not ASCII (the name would otherwise cut a multi-byte character).
    static std::string GetWorldFileName(const std::string& sImageFilePath);

    /// Writes the six parameters, one per line in fixed point with seven decimals and CR LF
    /// line ends, whatever they hold (six zeros when not valid). False when the path gives no
    /// world file name or the file cannot be written completely; an incomplete file is
    /// removed so that no world file claims a georeference it does not hold.
    bool WriteWorldFile(const std::string& sImageFilePath) const;
    /// The content WriteWorldFile writes.
    std::string GetWorldFileText() const;

    /// Reads the world file of an image path (upper-case extension first, then lower case).
    /// Each of the first six lines gives one parameter in file order; "," counts as the
    /// decimal point, and an empty, missing or unreadable line gives 0. Marks the object
    /// valid. False, with the object unchanged, when the path gives no world file name or no
    /// readable world file exists.
    bool ReadWorldFile(const std::string& sImageFilePath);

    /// The world file block of a project file: version 1, then A, D, B, E, C, F as doubles.
    void SaveToFile(TBlockWriter& f) const;
    /// Reads a world file block and marks the object valid; bInvertY and the image size stay.
    /// False, with the object unchanged, for a version other than 1; a truncated block throws
    /// TBlockFileError.
    bool LoadFromFile(TBlockReader& f);
};

} // namespace varnolt
