/*
 * Tests TLanguageModules: its fixed table of seven languages, the order in which module files are
 * looked for beside the program and in data folders, and loading a module. A loaded module must
 * retranslate the message table, windows that are already open and Qt's own strings, and loading
 * English must bring the English texts back. A missing, foreign, empty or truncated module must
 * leave the language in use untouched. Each test works in a fresh scratch folder holding copies of
 * the modules the build produced, and the German texts it expects are read from the translation
 * sources rather than written into the test.
 */
#include "app/shell/TLanguageModules.h"

#include "app/shell/TFormProgressBar.h"
#include "app/surveyview/TFrameImageCAD.h"
#include "core/MessageTable.h"
#include "tests/app/AppShellTestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QToolButton>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <fstream>

namespace varnolt {
namespace {

namespace fs = std::filesystem;

// Folder of the modules produced by the build, given to the test at compile time.
const fs::path kBuiltModules = VARNOLT_LANGUAGE_MODULE_DIR;

class TLanguageModulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::EnsureApplication(); }

    // A fresh folder per test, so a module copied by one test can never satisfy another test's
    // lookup.
    void SetUp() override { folder = testing::FreshScratchFolder(); }

    // Copies a built module into the test's folder under another name.
    void CopyModule(const char* sBuilt, const fs::path& target)
    {
        fs::create_directories(target.parent_path());
        // overwrite_existing lets a target be written again without the copy throwing.
        fs::copy_file(kBuiltModules / sBuilt, target, fs::copy_options::overwrite_existing);
    }

    // Looks up a context and source pair in both German translation sources. The table is built
    // once, on the first call. A pair that is not found yields an empty QString, which callers
    // assert against.
    static QString German(const char* sContext, const char* sSource)
    {
        static const auto table = testing::TranslationsOf(
            {testing::TranslationsFolder() / "messages_de.ts", testing::TranslationsFolder() / "varnolt_de.ts"});
        const auto it = table.find({sContext, sSource});
        return it == table.end() ? QString() : it->second;
    }

    fs::path folder;
};

TEST_F(TLanguageModulesTest, KnowsTheSevenLanguagesInTheirOrder)
{
    struct TRow {
        int index;
        const char* sName;
        int dLocaleId;
        const char* sSuffix;
    };
    const TRow rows[] = {
        {0, "English", 2057, "ENG"}, {1, "Spanish", 3082, "ESN"}, {2, "French", 1036, "FRA"}, {3, "German", 1031, "DEU"},
        {4, "Italian", 1040, "ITA"}, {5, "Dutch", 1043, "NLD"},   {6, "Czech", 5, "CSY"},
    };
    for (const TRow& row : rows) {
        ASSERT_NE(TLanguageModules::LanguageName(row.index), nullptr);
        EXPECT_STREQ(TLanguageModules::LanguageName(row.index), row.sName);
        EXPECT_EQ(TLanguageModules::LocaleId(row.index), row.dLocaleId);
        EXPECT_EQ(TLanguageModules::ModuleSuffix(row.index), row.sSuffix);
    }
    // Indices outside 0..6 yield nullptr, 0 and an empty suffix rather than failing.
    for (int outside : {-1, 7, 1000}) {
        EXPECT_EQ(TLanguageModules::LanguageName(outside), nullptr);
        EXPECT_EQ(TLanguageModules::LocaleId(outside), 0);
        EXPECT_EQ(TLanguageModules::ModuleSuffix(outside), "");
    }
}

TEST_F(TLanguageModulesTest, LooksBesideTheProgramFirstWithTheFullThenTheTwoLetterName)
{
    // The expected order is the full suffix beside the program, then its first two letters (DEU
    // gives DE), then the same pair in each data folder. The empty data folder adds no candidates.
    const TLanguageModules plain("/opt/varnolt/bin/varnolt", {"/opt/varnolt/share/varnolt", ""});
    EXPECT_EQ(plain.ModuleCandidates(3),
              (std::vector<std::string>{"/opt/varnolt/bin/varnolt.DEU", "/opt/varnolt/bin/varnolt.DE",
                                        "/opt/varnolt/share/varnolt/varnolt.DEU", "/opt/varnolt/share/varnolt/varnolt.DE"}));
    // The program's extension is replaced by the suffix, so Varnolt.exe gives Varnolt.CSY and
    // Varnolt.CS. With no data folders, there are only these two.
    const TLanguageModules withExtension("/apps/Varnolt.exe", {});
    EXPECT_EQ(withExtension.ModuleCandidates(6), (std::vector<std::string>{"/apps/Varnolt.CSY", "/apps/Varnolt.CS"}));
    EXPECT_TRUE(plain.ModuleCandidates(7).empty());
    EXPECT_TRUE(plain.ModuleCandidates(-1).empty());
}

TEST_F(TLanguageModulesTest, GermanTranslatesMessagesAndOpenWindowsAndEnglishComesBack)
{
    CopyModule("varnolt.DEU", folder / "varnolt.DEU");
    CopyModule("varnolt.ENG", folder / "varnolt.ENG");
    const std::string sEnglish2008 = EnglishMessageText(2008);
    const QString germanAbort = German("varnolt::TFormProgressBar", "Abort");
    const QString german2008 = German("MessageTable", sEnglish2008.c_str());
    ASSERT_FALSE(germanAbort.isEmpty());
    ASSERT_FALSE(german2008.isEmpty());
    // The German text must differ from the English one, or the later equality would not prove that
    // a switch took place.
    ASSERT_NE(german2008.toStdString(), sEnglish2008);

    // Both windows exist before Load, to show that windows already open take their texts again.
    TFormProgressBar openWindow;
    TFrameImageCAD surveyView;
    // With this program path, the candidates are folder/varnolt.DEU and folder/varnolt.DE.
    TLanguageModules languages((folder / "varnolt").string(), {});
    // -1 means that no module has been loaded yet.
    EXPECT_EQ(languages.InUse(), -1);

    ASSERT_TRUE(languages.Load(3));
    EXPECT_EQ(languages.InUse(), 3);
    EXPECT_EQ(languages.ModuleFile(), (folder / "varnolt.DEU").string());
    EXPECT_EQ(MessageText(2008), german2008.toStdString());
    EXPECT_EQ(openWindow.btnAbort->text(), germanAbort) << "the open window took its texts again";
    EXPECT_EQ(surveyView.ckShowZone->text(), German("varnolt::TFrameImageCAD", "Show Zone"));
    EXPECT_EQ(surveyView.btnGoBack->toolTip(), German("varnolt::TFrameImageCAD", "Go back"));
    // Qt's own strings are translated too, so the module reaches beyond the program's own
    // contexts.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), German("QPlatformTheme", "&Yes"));

    ASSERT_TRUE(languages.Load(0));
    EXPECT_EQ(languages.InUse(), 0);
    EXPECT_EQ(MessageText(2008), sEnglish2008);
    EXPECT_EQ(openWindow.btnAbort->text(), "Abort");
    EXPECT_EQ(surveyView.ckShowZone->text(), "Show Zone");
    EXPECT_EQ(QCoreApplication::translate("varnolt::TFormProgressBar", "Abort"), "Abort");
}

TEST_F(TLanguageModulesTest, AMissingOrUnreadableModuleChangesNothing)
{
    CopyModule("varnolt.DEU", folder / "varnolt.DEU");
    // Three unusable modules follow: text that is not a module, an empty file, and half of a real
    // module.
    std::ofstream(folder / "varnolt.ITA") << "not a translation module";
    std::ofstream(folder / "varnolt.NLD"); // empty
    const std::string sModule = testing::ReadAll(kBuiltModules / "varnolt.CSY");
    ASSERT_GT(sModule.size(), 100U);
    std::ofstream(folder / "varnolt.CSY", std::ios::binary) << sModule.substr(0, sModule.size() / 2); // cut short

    TFormProgressBar openWindow;
    // A data folder that does not exist, so no candidate is found there.
    TLanguageModules languages((folder / "varnolt").string(), {(folder / "nothing-here").string()});
    ASSERT_TRUE(languages.Load(3));
    const std::string sGerman2008 = MessageText(2008);
    const QString germanAbort = openWindow.btnAbort->text();

    // French has no file at all; Italian, Dutch and Czech have the broken files made above; -1 and
    // 7 are out of range. After every failure, German must stay in use with the same file, message
    // and button text.
    for (int index : {2, 4, 5, 6, -1, 7}) {
        EXPECT_FALSE(languages.Load(index)) << index;
        EXPECT_EQ(languages.InUse(), 3) << index;
        EXPECT_EQ(languages.ModuleFile(), (folder / "varnolt.DEU").string()) << index;
        EXPECT_EQ(MessageText(2008), sGerman2008) << index;
        EXPECT_EQ(openWindow.btnAbort->text(), germanAbort) << index;
    }
}

TEST_F(TLanguageModulesTest, WithoutAnyModuleTheProgramStaysInEnglish)
{
    TFormProgressBar openWindow;
    TLanguageModules languages((folder / "varnolt").string(), {});
    // Even English, at index 0, needs a module file, so with none present every Load fails and
    // InUse stays -1.
    for (int index = 0; index < TLanguageModules::kLanguageCount; ++index) EXPECT_FALSE(languages.Load(index));
    EXPECT_EQ(languages.InUse(), -1);
    EXPECT_EQ(languages.ModuleFile(), "");
    EXPECT_EQ(MessageText(2008), EnglishMessageText(2008));
    EXPECT_EQ(openWindow.btnAbort->text(), "Abort");
}

TEST_F(TLanguageModulesTest, FindsTheModuleUnderItsTwoLetterNameAndInTheDataFolders)
{
    struct TCase {
        const char* sName;
        std::vector<const char*> files; ///< module copies, relative to the test's folder
        const char* sExpected;          ///< the file that must load
    };
    // Each case shows one rule of precedence: the two-letter name alone is found, the full name
    // wins over it, a data folder is used when nothing lies beside the program, anything beside
    // the program wins over a data folder, and the second data folder is searched as well.
    const TCase cases[] = {
        {"two-letter name", {"bin/prog.DE"}, "bin/prog.DE"},
        {"full name first", {"bin/prog.DE", "bin/prog.DEU"}, "bin/prog.DEU"},
        {"data folder", {"data/prog.DEU"}, "data/prog.DEU"},
        {"beside the program first", {"data/prog.DEU", "bin/prog.DE"}, "bin/prog.DE"},
        {"second data folder", {"more/prog.DE"}, "more/prog.DE"},
    };
    for (const TCase& c : cases) {
        // The folder is emptied for each case, so copies made for an earlier case cannot be found.
        fs::remove_all(folder);
        fs::create_directories(folder / "bin");
        for (const char* file : c.files) CopyModule("varnolt.DEU", folder / file);
        // The .exe is dropped, so the program looks for prog.DEU and prog.DE.
        TLanguageModules languages((folder / "bin" / "prog.exe").string(),
                                   {(folder / "data").string(), (folder / "more").string()});
        EXPECT_TRUE(languages.Load(3)) << c.sName;
        EXPECT_EQ(languages.ModuleFile(), (folder / c.sExpected).string()) << c.sName;
    }
}

TEST_F(TLanguageModulesTest, EveryBuiltModuleLoadsAndHoldsTheWholeMessageTable)
{
    for (int index = 0; index < TLanguageModules::kLanguageCount; ++index) {
        TLanguageModules languages((kBuiltModules / "varnolt").string(), {});
        EXPECT_TRUE(languages.Load(index)) << TLanguageModules::LanguageName(index);
    }
    // Starts at 1, skipping English. Every other module must translate each message that has
    // English text.
    for (int index = 1; index < TLanguageModules::kLanguageCount; ++index) {
        QTranslator module;
        const auto file = kBuiltModules / ("varnolt." + TLanguageModules::ModuleSuffix(index));
        ASSERT_TRUE(module.load(QString::fromStdString(file.string()))) << file;
        // Ids from 1000 to 2801 are scanned; ids without English text are skipped.
        for (int dId = 1000; dId <= 2801; ++dId) {
            const std::string sEnglish = EnglishMessageText(dId);
            if (sEnglish.empty()) continue;
            EXPECT_FALSE(module.translate("MessageTable", sEnglish.c_str()).isEmpty())
                << TLanguageModules::LanguageName(index) << " lacks message " << dId;
        }
    }
}

} // namespace
} // namespace varnolt
