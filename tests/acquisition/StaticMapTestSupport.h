#pragma once

// Test helpers for the static-map downloads: a downloader that answers every request with a
// picture of one colour (and a grey attribution strip), pixel access counted top-down, and
// reading the centre and zoom back out of a request.

#include "core/NumberFormat.h"
#include "core/ports/IDownloader.h"
#include "imagery/TPMImageObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace varnolt::testing {

using TColor = TPMImageObject::TColor;

inline constexpr TColor kWhite{255, 255, 255, 255};
inline constexpr TColor kStripGrey{128, 128, 128, 255};

/// Picture colour of the n-th request (1-based): distinct for n up to 50.
inline TColor RequestColor(int n) { return {static_cast<std::uint8_t>(5 * n), static_cast<std::uint8_t>(250 - 5 * n), 40, 255}; }

inline bool SameRGB(const TColor& a, const TColor& b) { return a.Red == b.Red && a.Green == b.Green && a.Blue == b.Blue; }

inline TColor ColorAt(const TPMImageObject& image, int dCol, int dRowFromTop)
{
    TColor c{1, 2, 3, 4};
    EXPECT_TRUE(
        image.GetPixelColor(static_cast<std::uint32_t>(dCol), static_cast<std::uint32_t>(image.GetHeight() - 1 - dRowFromTop), c))
        << dCol << "," << dRowFromTop;
    return c;
}

/// Writes a dSize x dSize PNG: colour `picture` above, grey in the bottom dStrip rows.
inline bool WriteStripedPng(const std::string& sPath, int dSize, int dStrip, const TColor& picture)
{
    TPMImageObject image;
    if (!image.NewImage(dSize, dSize) || !image.ConvertTo24Bit()) return false;
    for (int y = 0; y < dSize; ++y) { // scan lines count from the bottom
        const TColor& c = y < dStrip ? kStripGrey : picture;
        for (int x = 0; x < dSize; ++x) image.SetPixelColor(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), c);
    }
    return image.SaveImage(sPath);
}

/// A query value of a request ("" when absent).
inline std::string QueryValue(const std::string& sUrl, const std::string& sKey)
{
    const std::size_t q = sUrl.find('?');
    if (q == std::string::npos) return "";
    std::size_t at = q + 1;
    while (at < sUrl.size()) {
        std::size_t end = sUrl.find('&', at);
        if (end == std::string::npos) end = sUrl.size();
        const std::string part = sUrl.substr(at, end - at);
        if (part.rfind(sKey + "=", 0) == 0) return part.substr(sKey.size() + 1);
        at = end + 1;
    }
    return "";
}

/// (longitude, latitude) of a request's centre.
inline TPoint2D RequestCentre(const std::string& sUrl)
{
    const std::string s = QueryValue(sUrl, "center");
    const std::size_t comma = s.find(',');
    double lat = 0, lon = 0;
    EXPECT_TRUE(TryParseDouble(s.substr(0, comma), lat) && TryParseDouble(s.substr(comma + 1), lon)) << sUrl;
    return {lon, lat};
}

/// Answers each request with a striped picture in RequestColor(n), or fails the requests whose
/// numbers (1-based) are listed. Looks at the progress sink once per request, as a transfer
/// does, and stops with Aborted when an abort was requested.
class TPictureDownloader final : public IDownloader {
public:
    explicit TPictureDownloader(std::set<int> failing = {}, int dSize = 1280) : FFailing(std::move(failing)), FSize(dSize) {}

    TDownloadResult DownloadToFile(const std::string& sUrl, const std::string& sPath, IProgressSink& progress) override
    {
        const int n = static_cast<int>(Urls.size()) + 1;
        Urls.push_back(sUrl);
        Paths.push_back(sPath);
        EXPECT_FALSE(std::filesystem::exists(sPath)) << "an older file was left at " << sPath;
        if (progress.Progress(50, "")) return TDownloadResult::Aborted;
        if (FFailing.count(n) != 0) return TDownloadResult::Failed;
        return WriteStripedPng(sPath, FSize, 50, RequestColor(n)) ? TDownloadResult::Ok : TDownloadResult::Failed;
    }
    bool GetText(const std::string&, std::string& sOut) override
    {
        sOut.clear();
        return false;
    }

    std::vector<std::string> Urls;
    std::vector<std::string> Paths;

private:
    std::set<int> FFailing;
    int FSize;
};

} // namespace varnolt::testing
