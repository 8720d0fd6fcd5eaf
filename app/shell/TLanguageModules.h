#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QByteArray>

class QTranslator;

namespace varnolt {

/// The program's interface languages and their modules.
///
/// A language's module is a separate file of translations (a Qt ".qm" file) named after the
/// program file with its extension replaced by the language's three-letter Windows abbreviation
/// ("varnolt" -> "varnolt.DEU"), or, when no such file loads, by the abbreviation's first two
/// letters ("varnolt.DE"). It is looked for beside the program first, then in each data folder.
///
/// Loading a module installs its translations on the application, which sends every widget a
/// language-change event, and routes the core's message table through it. A module that is
/// missing or unreadable is no error: the language in use stays as it was.
///
/// The program keeps one such object. It needs the application object for its whole life;
/// destroying it removes the module it installed and gives the message table back its English.
class TLanguageModules {
public:
    static constexpr int kLanguageCount = 7;

    /// "English", "Spanish", "French", "German", "Italian", "Dutch", "Czech" for index 0 to 6;
    /// nullptr outside.
    static const char* LanguageName(int index);
    /// The Windows locale identifier of the language (2057 for English, United Kingdom, ...);
    /// 0 outside 0 to 6.
    static int LocaleId(int index);
    /// The locale's three-letter Windows language abbreviation ("ENG", "ESN", "FRA", "DEU",
    /// "ITA", "NLD", "CSY"); "" outside 0 to 6.
    static std::string ModuleSuffix(int index);

    /// The data folders searched after the program's own folder: the installed data folder
    /// ("<program dir>/../share/varnolt") and "varnolt" in the user's and the system's data
    /// folders. Needs the application object.
    static std::vector<std::string> DefaultDataFolders();

    /// sProgramPath: the program file whose name the modules share (normally the running
    /// program's); dataFolders: where else to look, in order.
    explicit TLanguageModules(std::string sProgramPath, std::vector<std::string> dataFolders = DefaultDataFolders());
    ~TLanguageModules();
    TLanguageModules(const TLanguageModules&) = delete;
    TLanguageModules& operator=(const TLanguageModules&) = delete;

    /// The files tried for a language, in order (every folder's full name, then its two-letter
    /// one); empty outside 0 to 6.
    std::vector<std::string> ModuleCandidates(int index) const;

    /// Loads the module of language `index` and makes it the one in use. Answers false, and
    /// changes nothing, for an index outside 0 to 6 or when no module file loads.
    bool Load(int index);

    /// The index of the language in use; -1 before the first successful Load.
    int InUse() const;

    /// The file of the module in use ("" before the first successful Load).
    const std::string& ModuleFile() const { return FModuleFile; }

private:
    struct TModule;

    std::string FProgramPath;
    std::vector<std::string> FDataFolders;
    std::unique_ptr<TModule> FModule;
    std::string FModuleFile;
    int FInUse = -1;
};

} // namespace varnolt
