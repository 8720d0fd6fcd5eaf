#pragma once

// Shared pieces of the application-shell tests: the application object, per-test scratch
// folders, answering the modal dialog that a call is about to run, and reading translation
// files.

#include "tests/app/QtTestApplication.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTimer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace varnolt::testing {

/// An empty folder below the test's scratch folder, named after the running test.
inline std::filesystem::path FreshScratchFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string sName = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : sName) {
        if (c == '/') c = '_';
    }
    const std::filesystem::path folder = std::filesystem::path(Env("VARNOLT_TEST_SCRATCH")) / sName;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

/// Runs `handler` on the first modal window of type T that shows after this call, from
/// inside its event loop; gives up after about five seconds (the handler then never runs and
/// the test's own expectations fail).
template <typename T>
void WhenModalShows(std::function<void(T&)> handler)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, handler = std::move(handler)] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (window == nullptr && ++*tries < 500) return;
        timer->stop();
        timer->deleteLater();
        if (window != nullptr) handler(*window);
    });
    timer->start(10);
}

/// One entry of a Qt translation file.
struct TTsMessage {
    QString sContext;
    QString sSource;
    QString sTranslation;
    QString sType; ///< the translation's type attribute ("unfinished", "vanished", ...) or ""
};

/// The language code and the entries of a .ts file; fails the running test when the file
/// cannot be read or parsed.
inline std::pair<QString, std::vector<TTsMessage>> ReadTsFile(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    QXmlStreamReader xml(&file);
    QString sLanguage;
    QString sContext;
    std::vector<TTsMessage> messages;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"TS") {
            sLanguage = xml.attributes().value("language").toString();
        } else if (xml.name() == u"name") {
            sContext = xml.readElementText();
        } else if (xml.name() == u"message") {
            messages.push_back({sContext, {}, {}, {}});
        } else if (xml.name() == u"source" && !messages.empty()) {
            messages.back().sSource = xml.readElementText();
        } else if (xml.name() == u"translation" && !messages.empty()) {
            messages.back().sType = xml.attributes().value("type").toString();
            messages.back().sTranslation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << path << ": " << xml.errorString().toStdString();
    return {sLanguage, messages};
}

/// The translations of a language's .ts files by (context, source).
inline std::map<std::pair<QString, QString>, QString> TranslationsOf(const std::vector<std::filesystem::path>& files)
{
    std::map<std::pair<QString, QString>, QString> table;
    for (const auto& file : files) {
        for (const TTsMessage& m : ReadTsFile(file).second) table[{m.sContext, m.sSource}] = m.sTranslation;
    }
    return table;
}

/// The folder of the committed translation files.
inline std::filesystem::path TranslationsFolder() { return VARNOLT_TRANSLATIONS_DIR; }

} // namespace varnolt::testing
