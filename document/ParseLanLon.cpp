#include "document/ParseLanLon.h"

#include "core/NumberFormat.h"

#include <array>
#include <cmath>
#include <span>

namespace varnolt {
namespace {

// Marks as people type them; the text is UTF-8, so the typographic forms are byte sequences.
constexpr std::array<std::string_view, 2> kDegreeMarks = {"\xC2\xB0", "\xC2\xBA"};                     // ° º
constexpr std::array<std::string_view, 3> kMinuteMarks = {"'", "\xE2\x80\xB2", "\xE2\x80\x99"};        // ' ′ ’
constexpr std::array<std::string_view, 4> kSecondMarks = {"\"", "''", "\xE2\x80\xB3", "\xE2\x80\x9D"}; // " '' ″ ”
constexpr std::array<std::string_view, 2> kMinusSigns = {"-", "\xE2\x88\x92"};                         // - −

// The hemisphere letters of one coordinate: the first makes it positive, the second negative.
struct THemispheres {
    char cPlus, cMinus;
};
constexpr THemispheres kLatitude{'N', 'S'};
constexpr THemispheres kLongitude{'E', 'W'};

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// A cursor over the typed text.
class TScanner {
public:
    explicit TScanner(std::string_view s) : s_(s) {}

    bool AtEnd() const { return pos_ >= s_.size(); }
    std::size_t Pos() const { return pos_; }
    void Restore(std::size_t pos) { pos_ = pos; }

    // Skips blanks; true when there was at least one.
    bool SkipBlanks()
    {
        const std::size_t from = pos_;
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
        return pos_ > from;
    }

    bool Eat(std::span<const std::string_view> tokens)
    {
        for (std::string_view t : tokens) {
            if (s_.substr(pos_).starts_with(t)) {
                pos_ += t.size();
                return true;
            }
        }
        return false;
    }

    bool Eat(char c)
    {
        if (AtEnd() || s_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // +1 or -1 for a hemisphere letter of h (eaten), 0 when none comes next.
    int EatHemisphere(THemispheres h)
    {
        if (AtEnd()) return 0;
        const char c = Upper(s_[pos_]);
        if (c != h.cPlus && c != h.cMinus) return 0;
        ++pos_;
        return c == h.cPlus ? 1 : -1;
    }

    bool PeekHemisphere(THemispheres h)
    {
        const std::size_t from = pos_;
        const bool bFound = EatHemisphere(h) != 0;
        pos_ = from;
        return bFound;
    }

    // Unsigned decimal number: digits with at most one ".", at least one digit. False (nothing
    // eaten) when none comes next or it cannot be held in full.
    bool ReadNumber(double& f, bool& bFraction)
    {
        const std::size_t from = pos_;
        std::size_t dDigits = 0;
        bool bPoint = false;
        for (; pos_ < s_.size(); ++pos_) {
            const char c = s_[pos_];
            if (c >= '0' && c <= '9') {
                ++dDigits;
            } else if (c == '.' && !bPoint) {
                bPoint = true;
            } else {
                break;
            }
        }
        if (dDigits == 0 || !TryParseDouble(s_.substr(from, pos_ - from), f)) {
            pos_ = from;
            return false;
        }
        bFraction = bPoint;
        return true;
    }

    // A number and the mark after it (blanks allowed between), or nothing eaten.
    bool ReadMarked(std::span<const std::string_view> marks, double& f, bool& bFraction)
    {
        const std::size_t from = pos_;
        SkipBlanks();
        if (ReadNumber(f, bFraction)) {
            SkipBlanks();
            if (Eat(marks)) return true;
        }
        pos_ = from;
        return false;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

struct TCoordinate {
    double fDegrees = 0.0;
    bool bLettered = false; // given with a hemisphere letter
};

// Degrees, or degrees-minutes-seconds, magnitude only.
bool ReadMagnitude(TScanner& scan, double& fDegrees)
{
    double fDeg = 0.0;
    bool bDegFraction = false;
    if (!scan.ReadNumber(fDeg, bDegFraction)) return false;
    fDegrees = fDeg;
    const std::size_t afterNumber = scan.Pos();
    scan.SkipBlanks();
    if (!scan.Eat(kDegreeMarks)) {
        scan.Restore(afterNumber);
        return true;
    }
    double fMin = 0.0, fSec = 0.0;
    bool bMinFraction = false, bSecFraction = false;
    if (!scan.ReadMarked(kMinuteMarks, fMin, bMinFraction)) return true;
    if (bDegFraction || fMin >= 60.0) return false;
    fDegrees += fMin / 60.0;
    if (!scan.ReadMarked(kSecondMarks, fSec, bSecFraction)) return true;
    if (bMinFraction || fSec >= 60.0) return false;
    fDegrees += fSec / 3600.0;
    return true;
}

// One coordinate: an optional hemisphere letter before, or a sign, or a letter after.
bool ReadCoordinate(TScanner& scan, THemispheres h, TCoordinate& out)
{
    int dSign = scan.EatHemisphere(h);
    const bool bPrefix = dSign != 0;
    if (bPrefix) {
        scan.SkipBlanks();
    } else if (scan.Eat(kMinusSigns)) {
        dSign = -1;
    } else if (scan.Eat('+')) {
        dSign = 1;
    }
    const bool bSigned = dSign != 0 && !bPrefix;
    double fMagnitude = 0.0;
    if (!ReadMagnitude(scan, fMagnitude)) return false;
    if (!bPrefix) {
        const std::size_t afterMagnitude = scan.Pos();
        scan.SkipBlanks();
        const int dSuffix = scan.EatHemisphere(h);
        if (dSuffix == 0) {
            scan.Restore(afterMagnitude);
        } else {
            if (bSigned) return false;
            dSign = dSuffix;
        }
    }
    out.bLettered = bPrefix || (dSign != 0 && !bSigned);
    out.fDegrees = (dSign < 0 ? -fMagnitude : fMagnitude) + 0.0; // + 0.0: no negative zero
    return true;
}

} // namespace

bool ParseLanLon(std::string_view sTxt, double& fLat, double& fLon)
{
    fLat = fLon = 0.0;
    TScanner scan(sTxt);
    TCoordinate lat, lon;
    scan.SkipBlanks();
    if (!ReadCoordinate(scan, kLatitude, lat)) return false;
    // A comma or blanks part the two; a hemisphere letter between them parts them as well.
    const bool bBlank = scan.SkipBlanks();
    const bool bComma = scan.Eat(',');
    scan.SkipBlanks();
    if (!bBlank && !bComma && !lat.bLettered && !scan.PeekHemisphere(kLongitude)) return false;
    if (!ReadCoordinate(scan, kLongitude, lon)) return false;
    scan.SkipBlanks();
    if (!scan.AtEnd() || lat.bLettered != lon.bLettered) return false;
    if (std::fabs(lat.fDegrees) > 90.0 || std::fabs(lon.fDegrees) > 180.0) return false;
    fLat = lat.fDegrees;
    fLon = lon.fDegrees;
    return true;
}

} // namespace varnolt
