#pragma once

// Test doubles of the progress and prompt ports: they record what the code under test showed
// and asked, and answer from a script.

#include "core/ports/IProgressSink.h"
#include "core/ports/IUserPrompt.h"

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace varnolt::testing {

/// Records every call; presses "Abort" when Progress is called for the dAbortAtCall-th time
/// (1-based, counted over the whole life of the object; 0 never). The abort request then
/// stays until Start or ResetAbort, as the real window's does.
class TScriptedProgress final : public IProgressSink {
public:
    explicit TScriptedProgress(int dAbortAtCall = 0) : FAbortAtCall(dAbortAtCall) {}

    void Start(const std::string& sCaption, const std::string& sMsg) override
    {
        Log.push_back("Start(" + sCaption + "|" + sMsg + ")");
        bAbort = false;
        bShown = true;
    }
    bool Progress(int dVal, const std::string& sMsg) override
    {
        ++dProgressCalls;
        Values.push_back(dVal);
        if (!sMsg.empty()) Log.push_back("Progress(" + std::to_string(dVal) + "|" + sMsg + ")");
        if (dProgressCalls == FAbortAtCall) bAbort = true;
        return bAbort;
    }
    bool Aborted() const override { return bAbort; }
    void ResetAbort() override
    {
        Log.push_back("ResetAbort");
        bAbort = false;
    }
    void Stop() override
    {
        Log.push_back("Stop");
        bShown = false;
    }

    std::vector<std::string> Log; ///< Start, Progress with a text, ResetAbort and Stop, in order
    std::vector<int> Values;      ///< every Progress value, in order
    int dProgressCalls = 0;
    bool bAbort = false;
    bool bShown = false;

private:
    int FAbortAtCall;
};

/// Answers questions from a queue (No once the queue is empty) and records what was asked.
class TScriptedPrompt final : public IUserPrompt {
public:
    explicit TScriptedPrompt(std::deque<TAnswer> answers = {}) : FAnswers(std::move(answers)) {}

    TAnswer AskYesNo(int dMsgId, const std::string& sText) override { return Answer(dMsgId, sText); }
    TAnswer AskYesNoCancel(int dMsgId, const std::string& sText) override { return Answer(dMsgId, sText); }
    void ShowError(int dMsgId, const std::string& sText) override
    {
        AskedIds.push_back(dMsgId);
        Texts.push_back(sText);
    }

    /// Adds answers to the end of the queue.
    void Push(std::initializer_list<TAnswer> answers) { FAnswers.insert(FAnswers.end(), answers); }
    /// Forgets the queued answers and what was asked.
    void Reset()
    {
        FAnswers.clear();
        AskedIds.clear();
        Texts.clear();
    }
    std::size_t PendingAnswers() const { return FAnswers.size(); }

    std::vector<int> AskedIds;
    std::vector<std::string> Texts;

private:
    TAnswer Answer(int dMsgId, const std::string& sText)
    {
        AskedIds.push_back(dMsgId);
        Texts.push_back(sText);
        if (FAnswers.empty()) return TAnswer::No;
        const TAnswer answer = FAnswers.front();
        FAnswers.pop_front();
        return answer;
    }
    std::deque<TAnswer> FAnswers;
};

} // namespace varnolt::testing
