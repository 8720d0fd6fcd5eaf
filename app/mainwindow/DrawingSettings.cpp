/*
 * Maps the DXF contour options to four settings keys and back. The reader and the writer share the
 * key constants, so they always use the same names. Flags are stored as "1" or "0", and lengths
 * are stored with three decimals, where 0 stands for automatic. A stored value that does not parse
 * therefore reads back as off or as automatic.
 */
#include "app/mainwindow/DrawingSettings.h"

#include "app/mainwindow/TRegEditManager.h"
#include "core/NumberFormat.h"

#include <cmath>
#include <string>

namespace varnolt {

namespace {

constexpr const char* kLabelsKey = "DxfLabels";
constexpr const char* k2DContoursKey = "Dxf2DContours";
constexpr const char* kLabelHeightKey = "DxfLabelHeight";
constexpr const char* kLabelSpacingKey = "DxfLabelSpacing";

bool ReadFlag(const TRegEditManager& settings, const char* szKey)
{
    std::string s;
    settings.RegReadString(szKey, s);
    // Only the exact text "1" turns a flag on; an absent key or any other text reads as off.
    return s == "1";
}

// A positive length, else 0 (automatic).
double ReadLength(const TRegEditManager& settings, const char* szKey)
{
    std::string s;
    settings.RegReadString(szKey, s);
    double f = 0.0;
    // Text that does not parse, or gives infinity, NaN, zero or a negative number, reads as 0.
    return TryParseDouble(s, f) && std::isfinite(f) && f > 0.0 ? f : 0.0;
}

} // namespace

TDXFContourOptions ReadDrawingOptions(const TRegEditManager& settings)
{
    TDXFContourOptions options;
    options.bLabels = ReadFlag(settings, kLabelsKey);
    options.b2DContours = ReadFlag(settings, k2DContoursKey);
    options.fLabelHeight = ReadLength(settings, kLabelHeightKey);
    options.fLabelSpacing = ReadLength(settings, kLabelSpacingKey);
    return options;
}

void WriteDrawingOptions(TRegEditManager& settings, const TDXFContourOptions& options)
{
    settings.RegWriteString(kLabelsKey, options.bLabels ? "1" : "0");
    settings.RegWriteString(k2DContoursKey, options.b2DContours ? "1" : "0");
    // A 0 length is written as "0.000" and reads back as automatic.
    settings.RegWriteString(kLabelHeightKey, FormatFixed(options.fLabelHeight, 3));
    settings.RegWriteString(kLabelSpacingKey, FormatFixed(options.fLabelSpacing, 3));
}

} // namespace varnolt
