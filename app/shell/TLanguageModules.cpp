#include "app/shell/TLanguageModules.h"

#include "core/MessageTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTranslator>

#include <array>
#include <filesystem>

namespace varnolt {
namespace {

struct TLanguage {
    const char* sName;
    int dLocaleId;
    const char* sSuffix;
};

// Index as stored in the settings, name as listed in the options dialog, Windows locale
// identifier and that locale's three-letter language abbreviation.
constexpr std::array<TLanguage, TLanguageModules::kLanguageCount> kLanguages{{
    {"English", 2057, "ENG"},
    {"Spanish", 3082, "ESN"},
    {"French", 1036, "FRA"},
    {"German", 1031, "DEU"},
    {"Italian", 1040, "ITA"},
    {"Dutch", 1043, "NLD"},
    {"Czech", 5, "CSY"},
}};

// A module is a few hundred kilobytes at most; anything far larger is not one of ours.
constexpr qint64 kMaxModuleBytes = 16 * 1024 * 1024;

// The core's message table asks here for each text while a translated module is in use.
bool TranslateMessage(int dMsgId, std::string& sText)
{
    const std::string sEnglish = EnglishMessageText(dMsgId);
    if (sEnglish.empty()) return false;
    sText = QCoreApplication::translate("MessageTable", sEnglish.c_str()).toStdString();
    return true;
}

bool ValidIndex(int index) { return index >= 0 && index < TLanguageModules::kLanguageCount; }

} // namespace

// The translator reads the module's bytes in place, so both live and die together.
struct TLanguageModules::TModule {
    QByteArray Data;
    QTranslator Translator;
};

const char* TLanguageModules::LanguageName(int index) { return ValidIndex(index) ? kLanguages[index].sName : nullptr; }

int TLanguageModules::LocaleId(int index) { return ValidIndex(index) ? kLanguages[index].dLocaleId : 0; }

std::string TLanguageModules::ModuleSuffix(int index) { return ValidIndex(index) ? kLanguages[index].sSuffix : ""; }

std::vector<std::string> TLanguageModules::DefaultDataFolders()
{
    std::vector<std::string> folders;
    const QDir programDir(QCoreApplication::applicationDirPath());
    folders.push_back(QDir::cleanPath(programDir.filePath(QStringLiteral("../share/varnolt"))).toStdString());
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.push_back(QDir::cleanPath(data + QStringLiteral("/varnolt")).toStdString());
    return folders;
}

TLanguageModules::TLanguageModules(std::string sProgramPath, std::vector<std::string> dataFolders)
    : FProgramPath(std::move(sProgramPath)), FDataFolders(std::move(dataFolders))
{
}

TLanguageModules::~TLanguageModules()
{
    if (!FModule) return;
    QCoreApplication::removeTranslator(&FModule->Translator);
    SetMessageTranslator(nullptr);
}

std::vector<std::string> TLanguageModules::ModuleCandidates(int index) const
{
    if (!ValidIndex(index) || FProgramPath.empty()) return {};
    const std::filesystem::path program(FProgramPath);
    const std::string sSuffix = ModuleSuffix(index);
    std::vector<std::filesystem::path> folders{program.parent_path()};
    for (const std::string& folder : FDataFolders) {
        if (!folder.empty()) folders.emplace_back(folder);
    }
    std::vector<std::string> files;
    for (const auto& folder : folders) {
        for (const std::string& suffix : {sSuffix, sSuffix.substr(0, 2)}) {
            std::filesystem::path name = program.filename();
            name.replace_extension("." + suffix);
            files.push_back((folder / name).string());
        }
    }
    return files;
}

bool TLanguageModules::Load(int index)
{
    for (const std::string& sFile : ModuleCandidates(index)) {
        QFile file(QString::fromStdString(sFile));
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxModuleBytes) continue;
        auto module = std::make_unique<TModule>();
        module->Data = file.readAll();
        if (module->Data.isEmpty()) continue;
        const auto* bytes = reinterpret_cast<const uchar*>(module->Data.constData());
        if (!module->Translator.load(bytes, static_cast<int>(module->Data.size()))) continue;

        // The message table follows first, so that the widgets fetching their texts again on
        // the language-change events already find the new messages. English is the table's
        // own language: its texts need no detour.
        SetMessageTranslator(index == 0 ? nullptr : &TranslateMessage);
        // Install the new module before dropping the old one, so that no moment passes
        // without translations; each step tells every window to fetch its texts again.
        QCoreApplication::installTranslator(&module->Translator);
        if (FModule) QCoreApplication::removeTranslator(&FModule->Translator);
        FModule = std::move(module);
        FModuleFile = sFile;
        FInUse = index;
        // The application posts the language change to its windows; deliver it now, so that
        // every open window shows the new language when this call returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        return true;
    }
    return false;
}

int TLanguageModules::InUse() const { return FInUse; }

} // namespace varnolt
