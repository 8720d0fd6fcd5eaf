#pragma once

#include "../imagery/TestFiles.h"
#include "../terrain/TerrainTestSupport.h"

#include "export/TMeshExport.h"
#include "geometry/TCoordinateTransformation.h"
#include "geometry/TMissionPerimeter.h"
#include "imagery/TPMImageObject.h"
#include "terrain/TMeshBuilder.h"
#include "terrain/TPolylineManager.h"

#include <assimp/mesh.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace varnolt::testing {

/// A survey as the export sees it: the document's transformation, a zone, a TIN with normals
/// and texture coordinates, contour lines and a georeferenced 24-bit image.
struct TTestSurvey {
    TCoordinateTransformation ctrans;
    TMissionPerimeter zone;
    TMeshBuilder mesh;
    TPolylineManager contours;
    PPMImageObject image;
};

/// A window of the real SRTM3 tile in UTM zone 19, triangulated, with contours every
/// fStep metres (every fifth a master contour), a pentagonal zone around the mesh's points
/// (its bounding box 5 m wider on each side, its apex 20 m above the top) and an image of 30 m
/// pixels that covers the mesh, shaded from north to south, with its world file. False when
/// the tile is missing.
inline bool BuildRealSurvey(TTestSurvey& s, int rows = 40, int cols = 50, double fStep = 10.0)
{
    const std::vector<TXYZ> pts = LoadTileWindow(500, 500, rows, cols);
    if (pts.empty()) return false;
    s.ctrans.FromLatLngToPoint({-72.0 + 500 / 1200.0, 45.0 - 500 / 1200.0}); // fixes the zone
    BuildMesh(s.mesh, pts);
    TNullProgress progress;
    s.mesh.ComputeNormals(progress);
    s.mesh.BuildCDL(fStep, 5, s.contours, progress);

    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const TXYZ& p : pts) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    for (const TPoint2D& pt : {TPoint2D{minX - 5, minY - 5}, TPoint2D{maxX + 5, minY - 5}, TPoint2D{maxX + 5, maxY + 5},
                               TPoint2D{(minX + maxX) / 2, maxY + 20}, TPoint2D{minX - 5, maxY + 5}}) {
        s.zone.AddPoint(pt);
    }
    constexpr double kPixel = 30.0;
    const auto w = static_cast<std::int32_t>((maxX - minX) / kPixel) + 2;
    const auto h = static_cast<std::int32_t>((maxY - minY) / kPixel) + 2;
    s.image = std::make_unique<TPMImageObject>();
    if (!s.image->NewImage(w, h) || !s.image->ConvertTo24Bit()) return false;
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            s.image->SetPixelColor(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                   {static_cast<std::uint8_t>(x * 255 / w), static_cast<std::uint8_t>(y * 255 / h), 90, 255});
        }
    }
    s.image->GetWorldFileObject().SetWParams(kPixel, 0.0, 0.0, -kPixel, minX - kPixel / 2, maxY + kPixel / 2);
    return s.image->ComputeTextureCoordinatesOf(s.mesh);
}

/// The faces of an imported mesh that do not face up: counter-clockwise seen from above (their
/// corners' cross product points up) with every corner's normal pointing up too. Slivers along
/// the hull, whose turn the file's rounding decides (a sine below fSliver), count as facing up
/// when their normals do.
inline int FacesNotFacingUp(const aiMesh& m, double fSliver = 1e-5)
{
    int dWrong = 0;
    for (unsigned f = 0; f < m.mNumFaces; ++f) {
        const aiFace& face = m.mFaces[f];
        if (face.mNumIndices != 3) {
            ++dWrong;
            continue;
        }
        const aiVector3D& a = m.mVertices[face.mIndices[0]];
        const aiVector3D& b = m.mVertices[face.mIndices[1]];
        const aiVector3D& c = m.mVertices[face.mIndices[2]];
        const double fCrossZ = static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x);
        const double fEdges = static_cast<double>((b - a).Length()) * static_cast<double>((c - a).Length());
        bool bUp = fCrossZ >= -fSliver * fEdges;
        for (unsigned k = 0; k < 3 && m.HasNormals(); ++k) bUp = bUp && m.mNormals[face.mIndices[k]].z > 0.0F;
        dWrong += bUp ? 0 : 1;
    }
    return dWrong;
}

/// A fixture that exports the real survey: the exporter knows every format and holds the
/// survey's mesh, contours and image; folder is fresh for each test.
class TSurveyExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BuildRealSurvey(survey)) << "the real tile fixture or the image could not be prepared";
        exporter.GetExportFormat();
        exporter.SetMeshPtr(&survey.mesh);
        exporter.SetCDLManagerPtr(&survey.contours);
        exporter.SetImagePtr(&survey.image);
        exporter.SetZonePtr(&survey.zone);
        folder = FreshScratchFolder();
    }

    // The filter index of a library format (0 when the library does not offer it).
    std::int32_t IndexOf(const std::string& sId) const
    {
        for (std::int32_t i = 1; i <= exporter.GetFormatCount(); ++i) {
            if (exporter.GetFormatTypeByFilterIndex(i) == EFT_ASSIMP && exporter.GetFormatIDByFilterIndex(i) == sId) {
                return i;
            }
        }
        return 0;
    }

    TTestSurvey survey;
    TMeshExport exporter{survey.ctrans};
    std::filesystem::path folder;
};

/// Runs a command and answers its standard output; dStatus receives the exit status.
inline std::string RunCommand(const std::string& sCommand, int& dStatus)
{
    std::string sOut;
    FILE* pipe = popen(sCommand.c_str(), "r");
    if (pipe == nullptr) {
        dStatus = -1;
        return sOut;
    }
    char buf[4096];
    std::size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) sOut.append(buf, n);
    const int status = pclose(pipe);
    dStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return sOut;
}

/// What the origin file beside an export holds, read by Python's JSON reader: the words
/// after each key of read_origin.py's report. Empty when it cannot be read.
inline std::map<std::string, std::vector<std::string>> ReadOriginFile(const std::filesystem::path& file)
{
    int dStatus = 0;
    const std::string sOut =
        RunCommand("/usr/bin/python3 '" VARNOLT_READ_ORIGIN_SCRIPT "' '" + file.string() + "' 2>&1", dStatus);
    std::map<std::string, std::vector<std::string>> facts;
    if (dStatus != 0) return facts;
    std::istringstream in(sOut);
    for (std::string sLine; std::getline(in, sLine);) {
        std::istringstream words(sLine);
        std::string sKey;
        words >> sKey;
        auto& list = facts[sKey];
        for (std::string w; words >> w;) list.push_back(w);
    }
    return facts;
}

/// The origin an origin file records (easting, northing, elevation); fails the test when it
/// cannot be read.
inline TPoint3D RecordedOrigin(const std::filesystem::path& file)
{
    const auto facts = ReadOriginFile(file);
    const auto it = facts.find("origin");
    if (it == facts.end() || it->second.size() != 3) {
        ADD_FAILURE() << "no origin in " << file;
        return {};
    }
    TPoint3D pt;
    pt.fX = std::stod(it->second[0]);
    pt.fY = std::stod(it->second[1]);
    pt.fZ = std::stod(it->second[2]);
    return pt;
}

/// The lines of a text split at sEol (the last line may be empty).
inline std::vector<std::string> SplitLines(const std::string& sText, const std::string& sEol)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t next; (next = sText.find(sEol, at)) != std::string::npos; at = next + sEol.size()) {
        lines.push_back(sText.substr(at, next - at));
    }
    lines.push_back(sText.substr(at));
    return lines;
}

/// The words of a line.
inline std::vector<std::string> Words(const std::string& sLine)
{
    std::istringstream in(sLine);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

/// What a reader script reports, by the first word of each line: the other words of the line.
using TReport = std::multimap<std::string, std::vector<std::string>>;

/// Runs a reader script with Debian's Python on a file and answers its report; sOut receives
/// the whole output and dStatus the exit status.
inline TReport RunReader(const std::string& sScript, const std::filesystem::path& file, int& dStatus, std::string& sOut)
{
    sOut = RunCommand("/usr/bin/python3 '" + sScript + "' '" + file.string() + "' 2>&1", dStatus);
    TReport report;
    for (const std::string& line : SplitLines(sOut, "\n")) {
        auto words = Words(line);
        if (words.empty()) continue;
        const std::string sKey = words.front();
        words.erase(words.begin());
        report.emplace(sKey, words);
    }
    return report;
}

/// Files directly in a folder, by name.
inline std::vector<std::string> FolderEntries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace varnolt::testing
