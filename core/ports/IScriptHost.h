#pragma once

#include <string>

namespace varnolt {

/// The embedded browser page as the map host sees it: a page loaded from text, script text run
/// in it, the value of an input field read back by id, and the event queue pumped while the
/// host waits for an asynchronous answer of the page.
///
/// Everything runs on the user-interface thread. Execute and ReadField return only when the
/// page has handled the request; PumpEvents lets page callbacks, timers and user input run.
class IScriptHost {
public:
    virtual ~IScriptHost() = default;

    /// Replaces the current page by this HTML text (UTF-8), without a network navigation.
    /// The page becomes ready later (IsPageReady).
    virtual void LoadHtml(const std::string& sHtml) = 0;
    /// True once the page loaded since the last LoadHtml finished loading.
    virtual bool IsPageReady() const = 0;
    /// Runs script text in the page. Throws std::runtime_error when the page rejects it
    /// (a script error, a missing function).
    virtual void Execute(const std::string& sScript) = 0;
    /// The value of the page's input element with this id (compared without regard to
    /// letter case; the last match wins); empty when there is none.
    virtual std::string ReadField(const std::string& sId) = 0;
    /// Lets pending events run; may block for a few milliseconds when there are none.
    virtual void PumpEvents() = 0;
};

} // namespace varnolt
