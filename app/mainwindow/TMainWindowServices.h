#pragma once

#include "app/mainwindow/TServiceAddresses.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace varnolt {

class IDownloader;
class IFileChooser;
class IProgressSink;
class IUserPrompt;
class IWebPageOpener;
class TFormZorvikOptions;

/// Web addresses the window opens: the support page (also behind the logo) and the two pages
/// of the options dialog about map service keys.
struct TProgramLinks {
    std::string sSupportUrl;
    std::string sLogoUrl;
    std::string sGetKeyUrl;
    std::string sKeyHowToUrl;
};

/// Everything the main window reaches outside itself. The application passes its message
/// boxes, progress window, file dialogs and browser; tests and the headless demonstration pass
/// scripted ones. The referenced objects must outlive the window.
struct TMainWindowServices {
    TMainWindowServices(IUserPrompt& prompt, IProgressSink& progress, IFileChooser& files, IWebPageOpener& webPages,
                        IDownloader& downloader)
        : Prompt(prompt), Progress(progress), Files(files), WebPages(webPages), Downloader(downloader)
    {
    }

    IUserPrompt& Prompt;
    IProgressSink& Progress;
    IFileChooser& Files;
    IWebPageOpener& WebPages;
    IDownloader& Downloader;
    /// The settings file (see TRegEditManager::DefaultFilePath).
    std::string sSettingsFile;
    /// Base address of one server for every outside service ("" = the addresses in the
    /// settings, else the public services).
    std::string sServicesBase;
    /// Key used for this run when the user stored none (never written to the settings); ""
    /// lets the map host fall back to its built-in key.
    std::string sKeyWhenNoneStored;
    /// Folder of downloads, ending in a separator ("" = the user's temporary folder + "Varnolt/").
    std::string sWorkingFolder;
    TProgramLinks Links;
    /// Loads the interface language with this index (0..6); false when its module is missing
    /// (then nothing changed). Empty: no language but the built-in English loads.
    std::function<bool(int)> LoadLanguage;
    /// Shows the about box modally over the window, with the credit line of the map and image
    /// services in use. Empty: "About" shows nothing.
    std::function<void(QWidget*, const std::string& sMapCredit)> ShowAbout;
    /// Runs the options dialog; true for "Ok". Empty: the dialog runs modally (exec).
    std::function<bool(TFormZorvikOptions&)> RunOptionsDialog;
    /// Runs the paper dialog of "Print / PDF…" (TFormSheetPaper) or the reference plane dialog
    /// of "Cut / Fill…" (TFormCutFill); true for "Ok". Empty: the dialog runs modally (exec).
    std::function<bool(QDialog&)> RunAnalysisDialog;
    /// Lets the user pick one of several polygons of a zone file (their descriptions, in file
    /// order): the index picked, or nothing when cancelled. Empty: a list dialog.
    std::function<std::optional<int>(const std::vector<std::string>&)> ChooseZonePolygon;
    /// Lets pending events run while the window waits (map page loading, elevation answers).
    /// Empty: QCoreApplication::processEvents with a short wait.
    std::function<void()> PumpEvents;
};

} // namespace varnolt
