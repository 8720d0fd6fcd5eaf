#pragma once

// Test doubles of the application's file dialogs and browser: answers come from a script and
// every request is recorded.

#include "app/ports/IFileChooser.h"
#include "app/ports/IWebPageOpener.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace varnolt::testing {

/// Answers open and save dialogs from two queues (cancel once a queue is empty) and records
/// the filter, default extension and proposed name of every dialog that ran.
class TScriptedFileChooser final : public IFileChooser {
public:
    struct TRequest {
        bool bSave = false;
        std::string sFilter;
        std::string sDefaultExt;
        std::string sProposedName;
        std::string sStartFolder;
    };

    std::optional<std::string> RunOpenDialog(const std::string& sFilter, const std::string& sDefaultExt) override
    {
        Requests.push_back({false, sFilter, sDefaultExt, "", sStartFolder});
        if (OpenAnswers.empty()) return std::nullopt;
        std::optional<std::string> answer = OpenAnswers.front();
        OpenAnswers.pop_front();
        return answer;
    }
    std::optional<TSaveDialogResult> RunSaveDialog(const std::string& sFilter, const std::string& sDefaultExt,
                                                   const std::string& sProposedName) override
    {
        Requests.push_back({true, sFilter, sDefaultExt, sProposedName, sStartFolder});
        if (SaveAnswers.empty()) return std::nullopt;
        std::optional<TSaveDialogResult> answer = SaveAnswers.front();
        SaveAnswers.pop_front();
        return answer;
    }

    void SetStartFolder(const std::string& sFolder) override { sStartFolder = sFolder; }

    std::deque<std::optional<std::string>> OpenAnswers;
    std::deque<std::optional<TSaveDialogResult>> SaveAnswers;
    std::vector<TRequest> Requests;
    std::string sStartFolder;
};

/// Records the addresses it was asked to open.
class TRecordingWebPageOpener final : public IWebPageOpener {
public:
    void OpenUrl(const std::string& sAddress) override { Opened.push_back(sAddress); }
    std::vector<std::string> Opened;
};

} // namespace varnolt::testing
