/*
 * Parses fault specs into TFault records and keeps them in a mutex-guarded list. Each request
 * takes the first fault whose path part it contains, which uses up one of that fault's times.
 */
#include "localservice/TFaultPlan.h"

#include <cstdlib>

namespace varnolt::localservice {
namespace {

bool ParseNumber(const std::string& s, long& value)
{
    // Only digits are accepted, so signs, blanks and fractions are refused, and an empty text
    // fails.
    if (s.empty() || s.size() > 18) return false;
    for (const char ch : s) {
        if (ch < '0' || ch > '9') return false;
    }
    value = std::strtol(s.c_str(), nullptr, 10);
    return true;
}

} // namespace

bool TFaultPlan::Parse(const std::string& sSpec, TFault& fault)
{
    TFault parsed;
    std::string s = sSpec;
    // Suffixes are cut from the end inward: the last '*', then '@', then '='. For example,
    // "fail=503@tiles*2" gives kind fail, value 503, path tiles and times 2.
    if (const auto star = s.rfind('*'); star != std::string::npos) {
        if (!ParseNumber(s.substr(star + 1), parsed.dTimes)) return false;
        s.erase(star);
    }
    if (const auto at = s.find('@'); at != std::string::npos) {
        parsed.sPath = s.substr(at + 1);
        s.erase(at);
    }
    if (const auto eq = s.find('='); eq != std::string::npos) {
        if (!ParseNumber(s.substr(eq + 1), parsed.dValue)) return false;
        s.erase(eq);
    }
    // A spec with only suffixes, such as "=5", has no kind and is refused, leaving fault
    // unchanged.
    if (s.empty()) return false;
    parsed.sKind = s;
    fault = parsed;
    return true;
}

bool TFaultPlan::Add(const std::string& sSpec)
{
    TFault fault;
    if (!Parse(sSpec, fault)) return false;
    Add(fault);
    return true;
}

void TFaultPlan::Add(const TFault& fault)
{
    const std::lock_guard<std::mutex> guard(FLock);
    FFaults.push_back(fault);
}

void TFaultPlan::Clear()
{
    const std::lock_guard<std::mutex> guard(FLock);
    FFaults.clear();
}

TFault TFaultPlan::Take(const std::string& sPath)
{
    const std::lock_guard<std::mutex> guard(FLock);
    for (auto it = FFaults.begin(); it != FFaults.end(); ++it) {
        // A fault at times 0 stays in the list but never matches again; -1 never counts down.
        if (it->dTimes == 0 || sPath.find(it->sPath) == std::string::npos) continue;
        TFault fault = *it;
        if (it->dTimes > 0) --it->dTimes;
        return fault;
    }
    return {};
}

} // namespace varnolt::localservice
