/*
 * Checks the Qt .ts translation files for six languages. Every entry must be finished and keep the
 * marks of its source. Each language must cover every English message of the message table and the
 * same set of interface texts as the first language. Finally, Qt's lupdate is run over the app
 * sources, and every text it finds must be translated in every language.
 */
#include "core/MessageTable.h"
#include "tests/app/AppShellTestSupport.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

namespace varnolt {
namespace {

namespace fs = std::filesystem;

const char* const kLanguages[] = {"es", "fr", "de", "it", "nl", "cs"};

// Each language has two files, and they are checked together.
std::vector<fs::path> FilesOf(const char* sLanguage)
{
    return {testing::TranslationsFolder() / (std::string("messages_") + sLanguage + ".ts"),
            testing::TranslationsFolder() / (std::string("varnolt_") + sLanguage + ".ts")};
}

// The marks a translation must keep: format fields, line breaks and keyboard accelerators.
int CountOf(const QString& text, const QString& mark) { return static_cast<int>(text.count(mark)); }

TEST(Translations, EveryEntryIsFinishedAndKeepsItsPlaceholdersAndLineBreaks)
{
    for (const char* sLanguage : kLanguages) {
        for (const fs::path& file : FilesOf(sLanguage)) {
            const auto [language, messages] = testing::ReadTsFile(file);
            EXPECT_TRUE(language.startsWith(sLanguage)) << file << " says " << language.toStdString();
            EXPECT_FALSE(messages.empty()) << file;
            for (const testing::TTsMessage& m : messages) {
                const std::string sWhere =
                    file.filename().string() + " " + m.sContext.toStdString() + " \"" + m.sSource.toStdString() + "\"";
                // An entry that carries any type is counted as not finished.
                EXPECT_TRUE(m.sType.isEmpty()) << sWhere << " is " << m.sType.toStdString();
                EXPECT_FALSE(m.sTranslation.trimmed().isEmpty()) << sWhere;
                // Each mark must appear exactly as often as in the source. "&" covers keyboard
                // accelerators, so a translation may not drop one or add one.
                for (const QString mark : {"%d", "%s", "%1", "%2", "\n", "&"})
                    EXPECT_EQ(CountOf(m.sTranslation, mark), CountOf(m.sSource, mark))
                        << sWhere << " loses or adds " << mark.toStdString();
                // Whether a trailing blank is there must match the source.
                EXPECT_EQ(m.sTranslation.endsWith(' '), m.sSource.endsWith(' ')) << sWhere << ": trailing blank";
            }
        }
    }
}

TEST(Translations, EveryLanguageTranslatesTheWholeMessageTableAndTheSameInterfaceTexts)
{
    std::set<std::pair<QString, QString>> interfaceOfFirst;
    for (const char* sLanguage : kLanguages) {
        const auto table = testing::TranslationsOf(FilesOf(sLanguage));
        // Every id from 1000 through 2801 is tried; an id with no English text is skipped.
        for (int dId = 1000; dId <= 2801; ++dId) {
            const std::string sEnglish = EnglishMessageText(dId);
            if (sEnglish.empty()) continue;
            EXPECT_TRUE(table.count({"MessageTable", QString::fromStdString(sEnglish)})) << sLanguage << " lacks message " << dId;
        }
        std::set<std::pair<QString, QString>> interface;
        for (const auto& entry : table) {
            // Every entry outside the MessageTable context counts as an interface text, keyed by
            // its context and source.
            if (entry.first.first != "MessageTable") interface.insert(entry.first);
        }
        // The first language's set becomes the reference that each later language is compared
        // with.
        if (interfaceOfFirst.empty()) interfaceOfFirst = interface;
        EXPECT_EQ(interface, interfaceOfFirst) << sLanguage << " differs from " << kLanguages[0];
    }
}

// Collects every text of the interface from the sources with Qt's own extractor and looks
// each one up in every language.
TEST(Translations, EveryTextOfTheInterfaceHasATranslationInEveryLanguage)
{
    const fs::path probe = testing::FreshScratchFolder() / "interface.ts";
    QProcess lupdate;
    // Only .cpp and .h files under the app folder are scanned, and source locations are left out
    // of the written .ts file.
    lupdate.start(VARNOLT_LUPDATE, {"-silent", "-locations", "none", "-extensions", "cpp,h", "-I", VARNOLT_SOURCE_DIR,
                                    QString::fromStdString((fs::path(VARNOLT_SOURCE_DIR) / "app").string()), "-ts",
                                    QString::fromStdString(probe.string())});
    // It is given up to two minutes to finish.
    ASSERT_TRUE(lupdate.waitForFinished(120000));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    const auto texts = testing::ReadTsFile(probe).second;
    // The floor stops an extraction that found almost nothing from passing without checking
    // anything.
    ASSERT_GT(texts.size(), 20U) << "the extractor found too few texts";

    for (const char* sLanguage : kLanguages) {
        const auto table = testing::TranslationsOf(FilesOf(sLanguage));
        for (const testing::TTsMessage& text : texts) {
            // A text counts as translated only when both its context and its source appear in the
            // language's table.
            EXPECT_TRUE(table.count({text.sContext, text.sSource}))
                << sLanguage << " lacks " << text.sContext.toStdString() << " \"" << text.sSource.toStdString() << "\"";
        }
    }
}

} // namespace
} // namespace varnolt
