#pragma once

#include <string>

namespace varnolt {

/// The progress window as the core sees it. A long operation calls Start with its own
/// caption and text, Progress between its steps and Stop at the end. Progress is where the
/// application lets pending events run, so the window repaints and a press on "Abort" is seen.
///
/// Abort is a request, never an action: Progress answers true once the user pressed "Abort"
/// since the last Start or ResetAbort, and the operation decides itself how to stop.
class IProgressSink {
public:
    virtual ~IProgressSink() = default;

    /// Shows the window with a caption and a line of text; forgets an earlier abort request.
    virtual void Start(const std::string& sCaption, const std::string& sMsg) = 0;
    /// Lets pending events run, moves the bar to dVal (0..100) and, when sMsg is not empty,
    /// replaces the text. Answers true when an abort was requested.
    virtual bool Progress(int dVal, const std::string& sMsg) = 0;
    /// True when an abort was requested since the last Start or ResetAbort.
    virtual bool Aborted() const = 0;
    /// Forgets the abort request (after the user chose to go on).
    virtual void ResetAbort() = 0;
    /// Hides the window.
    virtual void Stop() = 0;
};

/// A progress sink that shows nothing and never aborts: for batch work and tests that do not
/// look at progress.
class TNullProgress final : public IProgressSink {
public:
    void Start(const std::string&, const std::string&) override {}
    bool Progress(int, const std::string&) override { return false; }
    bool Aborted() const override { return false; }
    void ResetAbort() override {}
    void Stop() override {}
};

} // namespace varnolt
