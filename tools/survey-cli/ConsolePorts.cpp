/*
 * Console versions of the progress and question ports. TConsoleProgress redraws a single bar line
 * on a terminal, or otherwise writes one line per new text. Start resets its state, Progress
 * updates it, and Stop ends the bar's line. TConsolePrompt echoes each question, then either
 * writes a fixed answer or reads one line from standard input.
 */
#include "tools/survey-cli/ConsolePorts.h"

#include <algorithm>
#include <iostream>

namespace varnolt {

namespace {

constexpr int kBarWidth = 30;
constexpr std::size_t kLineWidth = 100;

} // namespace

TConsoleProgress::TConsoleProgress(std::ostream& out, bool bTerminal) : FOut(out), FTerminal(bTerminal) {}

void TConsoleProgress::Start(const std::string& sCaption, const std::string& sMsg)
{
    FCaption = sCaption;
    FLast = sMsg;
    FValue = 0;
    if (FTerminal) {
        DrawBar();
    } else {
        FOut << sCaption << (sMsg.empty() ? "" : ": ") << sMsg << "\n";
    }
}

// Values are clamped to 0..100, so 130 shows as 100. A terminal is redrawn only when the text or
// value changes, and a pipe gets only new texts. Always returns false, so no caller is asked to
// abort.
bool TConsoleProgress::Progress(int dVal, const std::string& sMsg)
{
    const bool bNewText = !sMsg.empty() && sMsg != FLast;
    if (!sMsg.empty()) FLast = sMsg;
    const int dValue = std::clamp(dVal, 0, 100);
    if (FTerminal) {
        if (bNewText || dValue != FValue) {
            FValue = dValue;
            DrawBar();
        }
    } else if (bNewText) {
        FOut << "  " << sMsg << "\n";
    }
    return false;
}

void TConsoleProgress::Stop()
{
    // The newline follows only a drawn bar, so later output starts on a fresh line without an
    // empty one.
    if (FTerminal && FBarShown) FOut << "\n";
    FOut.flush();
    FBarShown = false;
}

void TConsoleProgress::DrawBar()
{
    // Integer division: 50 fills 15 of the 30 cells, and 99 fills 29.
    const int dFilled = FValue * kBarWidth / 100;
    std::string sLine = FCaption + " [" + std::string(static_cast<std::size_t>(dFilled), '#') +
                        std::string(static_cast<std::size_t>(kBarWidth - dFilled), ' ') + "] " + std::to_string(FValue) + "% " +
                        FLast;
    // The line is cut before the erase sequence is added, so the escape code is never truncated.
    if (sLine.size() > kLineWidth) sLine.resize(kLineWidth);
    // Carriage return and "erase to the end of the line": the bar stays on one line.
    FOut << "\r" << sLine << "\x1b[K";
    FOut.flush();
    FBarShown = true;
}

void TConsolePrompt::ShowError(int, const std::string& sText) { FOut << "Error: " << sText << "\n"; }

TAnswer TConsolePrompt::Ask(const std::string& sText)
{
    FOut << sText << " [y/N] ";
    if (FMode != TConsoleAnswers::Ask) {
        const bool bYes = FMode == TConsoleAnswers::AllYes;
        FOut << (bYes ? "y" : "n") << "\n";
        return bYes ? TAnswer::Yes : TAnswer::No;
    }
    FOut.flush();
    std::string sLine;
    // End of input counts as No, and only the exact answers y, Y and yes count as Yes, so "YES" or
    // " y" is No.
    if (!std::getline(std::cin, sLine)) return TAnswer::No;
    return (sLine == "y" || sLine == "Y" || sLine == "yes") ? TAnswer::Yes : TAnswer::No;
}

} // namespace varnolt
