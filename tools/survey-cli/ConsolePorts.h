#pragma once

#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace varnolt {

/// The progress window of a command line. On a terminal it is one line redrawn in place:
/// caption, a bar of the percentage and the current text. Otherwise (a file, a pipe) each new
/// caption or text is written on a line of its own, so logs stay readable. Never aborts.
class TConsoleProgress final : public IProgressSink {
public:
    /// bTerminal: draw the bar (out is a terminal).
    TConsoleProgress(std::ostream& out, bool bTerminal);
    void Start(const std::string& sCaption, const std::string& sMsg) override;
    bool Progress(int dVal, const std::string& sMsg) override;
    bool Aborted() const override { return false; }
    void ResetAbort() override {}
    void Stop() override;

private:
    void DrawBar();

    std::ostream& FOut;
    bool FTerminal;
    bool FBarShown = false;
    int FValue = -1;
    std::string FCaption;
    std::string FLast;
};

/// How a command line answers the program's questions.
enum class TConsoleAnswers : std::uint8_t {
    Ask,    ///< read "y"/"yes" from standard input; anything else, or its end, is No
    AllYes, ///< --yes
    AllNo   ///< --no
};

/// Questions and error messages on a terminal: the question and the answer given are written
/// to out, errors as "Error: <text>".
class TConsolePrompt final : public IUserPrompt {
public:
    TConsolePrompt(std::ostream& out, TConsoleAnswers mode) : FOut(out), FMode(mode) {}
    TAnswer AskYesNo(int, const std::string& sText) override { return Ask(sText); }
    TAnswer AskYesNoCancel(int, const std::string& sText) override { return Ask(sText); }
    void ShowError(int, const std::string& sText) override;

private:
    TAnswer Ask(const std::string& sText);

    std::ostream& FOut;
    TConsoleAnswers FMode;
};

} // namespace varnolt
