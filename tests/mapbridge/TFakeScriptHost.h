#pragma once

#include "core/ports/IScriptHost.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace varnolt {

/// A script host without a browser: records every script and loaded page, answers field reads
/// from a table, and lets a test script what the page does on a call or on the n-th pump.
class TFakeScriptHost final : public IScriptHost {
public:
    void LoadHtml(const std::string& sHtml) override
    {
        sLoadedHtml = sHtml;
        ++dLoads;
    }
    bool IsPageReady() const override { return dLoads > 0; }
    void Execute(const std::string& sScript) override
    {
        if (sScript == sRejected) throw std::runtime_error("script error: " + sScript);
        Calls.push_back(sScript);
        if (OnExecute) OnExecute(sScript, *this);
    }
    std::string ReadField(const std::string& sId) override
    {
        Reads.push_back(sId);
        const auto it = Fields.find(sId);
        return it == Fields.end() ? std::string() : it->second;
    }
    void PumpEvents() override
    {
        ++dPumps;
        if (OnPump) OnPump(dPumps, *this);
    }

    std::vector<std::string> Calls;
    std::vector<std::string> Reads;
    std::map<std::string, std::string> Fields;
    std::string sLoadedHtml;
    std::string sRejected;
    int dLoads = 0;
    int dPumps = 0;
    std::function<void(const std::string&, TFakeScriptHost&)> OnExecute;
    std::function<void(int, TFakeScriptHost&)> OnPump;
};

} // namespace varnolt
