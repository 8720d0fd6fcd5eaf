/*
 * Tests for the about box and the helper functions it relies on: the version line, a file's date,
 * the notice text with its optional map credit, the window's fixed layout, which label clicks open
 * the maker's site, how quotes in addresses are encoded, where the documentation folder is found,
 * and which pages ship with it. Widget tests hand each box a recording opener, so clicks are
 * captured in a list rather than reaching a browser. The fixture makes the one application object
 * before the suite's first test. The one test that installs a desktop-services handler for https
 * removes it again before it checks anything.
 */
#include "app/shell/TFormAbout.h"

#include "app/shell/ProjectLinks.h"
#include "app/shell/TQtWebPageOpener.h"
#include "app/shell/VersionInfo.h"
#include "tests/app/AppShellTestSupport.h"

#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace varnolt {
namespace {

// Keeps every address it is given, in call order, so tests can count the opened pages and compare
// them.
class TRecordingWebPageOpener final : public IWebPageOpener {
public:
    void OpenUrl(const std::string& sAddress) override { Opened.push_back(sAddress); }
    std::vector<std::string> Opened;
};

// No widget can be built without an application object, so it is made once, before the first test
// of the suite.
class TFormAboutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::EnsureApplication(); }
};

TEST_F(TFormAboutTest, TheVersionLineLeavesAnEmptyVersionEmpty)
{
    // The format keeps two spaces after "Version" and spaces inside the brackets, so an empty
    // version leaves three spaces in a row instead of closing them up.
    EXPECT_EQ(TFormAbout::VersionText("0.1.0", "14/03/2019"), "Version  0.1.0 ( Released on 14/03/2019 )");
    EXPECT_EQ(TFormAbout::VersionText("", "14/03/2019"), "Version   ( Released on 14/03/2019 )");
}

TEST_F(TFormAboutTest, TheBoxShowsTheBuildsVersionAndTheProgramFilesDate)
{
    TRecordingWebPageOpener opener;
    TFormAbout box(opener, nullptr);
    // The expected date is the modification date of the test program that is running, in the
    // system's short form, so the check holds for whichever build runs it.
    const QDate fileDate = QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date();
    const QString expected = QStringLiteral("Version  ") + VARNOLT_EXPECTED_VERSION + " ( Released on " +
                             QLocale::system().toString(fileDate, QLocale::ShortFormat) + " )";
    EXPECT_EQ(box.lbVersion->text(), expected);
    // The label and GetProductVersion must both equal the same build-time define.
    EXPECT_EQ(GetProductVersion(), VARNOLT_EXPECTED_VERSION);
}

TEST_F(TFormAboutTest, AFilesDateIsWrittenInTheUsersShortDateForm)
{
    const auto file = testing::FreshScratchFolder() / "program";
    // Writes one byte so the file exists before its time is set.
    std::ofstream(file) << "x";
    QFile handle(QString::fromStdString(file.string()));
    ASSERT_TRUE(handle.open(QIODevice::ReadWrite));
    // A fixed modification time makes the expected text predictable, whatever the locale's date
    // form.
    ASSERT_TRUE(handle.setFileTime(QDateTime(QDate(2019, 3, 14), QTime(12, 0)), QFileDevice::FileModificationTime));
    handle.close();

    EXPECT_EQ(GetFileDate(file.string()), QLocale::system().toString(QDate(2019, 3, 14), QLocale::ShortFormat).toStdString());
    // Every short date form of 2019 contains "19", whether the year has two digits or four.
    EXPECT_NE(GetFileDate(file.string()).find("19"), std::string::npos);
    // A missing file and an empty path both give an empty string rather than an error.
    EXPECT_EQ(GetFileDate((file.parent_path() / "missing").string()), "");
    EXPECT_EQ(GetFileDate(""), "");
}

TEST_F(TFormAboutTest, TheNoticesStandInTheirFixedOrderWithBlankLinesBetweenGroups)
{
    TRecordingWebPageOpener opener;
    TFormAbout box(opener, nullptr);
    const QStringList lines = box.RichEditAbout->toPlainText().split('\n');
    // The whole text is printed on failure so a wrong line count can be traced.
    ASSERT_EQ(lines.size(), 23) << box.RichEditAbout->toPlainText().toStdString();

    // Exact texts where the wording is fixed, a word that must appear elsewhere.
    struct TLine {
        int index;
        // When set, the line must equal this text exactly and sContains is ignored.
        const char* sExact;
        const char* sContains;
    };
    // The separator lines hold a single space, not nothing.
    const TLine expected[] = {
        {0, " ", nullptr},
        {1, " ", nullptr},
        {2, nullptr, "Copyright"},
        {3, "All Rights Reserved", nullptr},
        {4, " ", nullptr},
        {5, nullptr, "Varnolt"},
        {6, " ", nullptr},
        {7, "Portions use the FreeImage open source image library.", nullptr},
        {8, nullptr, "freeimage.sourceforge.io"},
        {9, "FreeImage is used under the GNU license.", nullptr},
        {10, " ", nullptr},
        {11, "Portions use the assimp open source library.", nullptr},
        {12, nullptr, "assimp"},
        {13, " ", nullptr},
        {14, nullptr, "licen"},
        {15, " ", nullptr},
        {16, nullptr, "map"},
        {17, " ", nullptr},
        {18, nullptr, "DXF is a registered trademark of Autodesk"},
        {19, " ", nullptr},
        {20, nullptr, "contour line modeller"},
        {21, " ", nullptr},
        {22, "This software uses data of NASA's Shuttle Radar Topography Mission (SRTM).", nullptr},
    };
    for (const TLine& line : expected) {
        const QString shown = lines.at(line.index);
        if (line.sExact != nullptr) {
            EXPECT_EQ(shown, line.sExact) << line.index;
        } else {
            EXPECT_TRUE(shown.contains(line.sContains)) << line.index << ": " << shown.toStdString();
            // Also requires more than ten characters after trimming, so a line holding only the
            // key word fails.
            EXPECT_GT(shown.trimmed().size(), 10) << line.index;
        }
    }
}

TEST_F(TFormAboutTest, TheMapServicesCreditFollowsTheNoticesWhenGiven)
{
    TRecordingWebPageOpener opener;
    TFormAbout box(opener, nullptr);
    const QString notices = box.RichEditAbout->toPlainText();
    box.SetMapCredit("Tiles \u00A9 Example Maps");
    const QStringList lines = box.RichEditAbout->toPlainText().split('\n');
    // The credit adds exactly two lines, a single-space separator and the credit itself: 23 + 2 =
    // 25.
    ASSERT_EQ(lines.size(), 25);
    // The notices stay unchanged in front of the credit.
    EXPECT_EQ(lines.mid(0, 23).join('\n'), notices);
    EXPECT_EQ(lines[23], " ");
    EXPECT_EQ(lines[24], QString("Map and image tiles: Tiles \u00A9 Example Maps"));
    // An empty credit takes both added lines away and gives back exactly the original text.
    box.SetMapCredit("");
    EXPECT_EQ(box.RichEditAbout->toPlainText(), notices);
}

TEST_F(TFormAboutTest, IsAFixedToolWindowWithTheLogoAndAReadOnlyNoticeText)
{
    TRecordingWebPageOpener opener;
    TFormAbout box(opener, nullptr);
    EXPECT_EQ(box.size(), QSize(489, 571));
    EXPECT_TRUE(box.windowTitle().isEmpty());
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(box.imgLogo->pixmap().size(), QSize(353, 81));
    EXPECT_FALSE(box.imgBadge->isEnabled());
    EXPECT_EQ(box.RichEditAbout->size(), QSize(477, 404));
    EXPECT_TRUE(box.RichEditAbout->isReadOnly());
    EXPECT_EQ(box.RichEditAbout->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(box.RichEditAbout->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(box.lbRights->font().bold());
    EXPECT_FALSE(box.lbRights->text().isEmpty());
    EXPECT_EQ(box.lbVersion->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(box.lbWebAddress->cursor().shape(), Qt::PointingHandCursor);
}

TEST_F(TFormAboutTest, TheVersionAndAddressLabelsOpenTheMakersWebSite)
{
    TRecordingWebPageOpener opener;
    TFormAbout box(opener, nullptr);
    // The box is shown so that its labels receive the simulated mouse clicks.
    box.show();
    QTest::mouseClick(box.lbVersion, Qt::LeftButton);
    QTest::mouseClick(box.lbWebAddress, Qt::LeftButton);
    // Neither a click on the rights label nor a right click may open a page, which is why only two
    // addresses are recorded.
    QTest::mouseClick(box.lbRights, Qt::LeftButton);
    QTest::mouseClick(box.lbVersion, Qt::RightButton);

    ASSERT_EQ(opener.Opened.size(), 2U);
    EXPECT_EQ(opener.Opened[0], MakersWebSiteUrl());
    EXPECT_EQ(opener.Opened[1], MakersWebSiteUrl());
    const QUrl site(QString::fromStdString(opener.Opened[0]));
    // The maker's site is a local documentation file, and that file must exist.
    EXPECT_TRUE(site.isLocalFile());
    EXPECT_TRUE(QFileInfo(site.toLocalFile()).isFile()) << opener.Opened[0];
    EXPECT_TRUE(box.lbWebAddress->toolTip().endsWith("index.html"));
}

// Receives what the desktop services would hand to the browser.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> Urls;
public slots:
    // Declared as a slot because setUrlHandler calls it by its name.
    void Catch(const QUrl& url) { Urls.push_back(url); }
};

TEST_F(TFormAboutTest, AddressesReachTheBrowserWithDoubleQuotesWrittenAsPercent22)
{
    TUrlCatcher catcher;
    // Sends https addresses to the catcher instead of the system browser; the handler is removed
    // at once so later tests see the default again.
    QDesktopServices::setUrlHandler("https", &catcher, "Catch");
    TQtWebPageOpener opener;
    OpenWebPage(opener, "https://example.org/find?q=\"Mount Washington\"");
    OpenWebPage(opener, kMapKeyPageUrl);
    QDesktopServices::unsetUrlHandler("https");

    ASSERT_EQ(catcher.Urls.size(), 2U);
    // In fully encoded form each quote becomes %22 and the space %20.
    EXPECT_EQ(catcher.Urls[0].toString(QUrl::FullyEncoded), "https://example.org/find?q=%22Mount%20Washington%22");
    EXPECT_EQ(catcher.Urls[1].toString(), kMapKeyPageUrl);

    TRecordingWebPageOpener recorder;
    OpenWebPage(recorder, "a\"b\"\"");
    // OpenWebPage encodes the quotes before the opener sees the address, each one separately,
    // adjacent ones included.
    EXPECT_EQ(recorder.Opened, std::vector<std::string>{"a%22b%22%22"});
}

TEST_F(TFormAboutTest, TheDocumentationIsFoundInTheFirstFolderThatHoldsItsHomePage)
{
    const auto root = testing::FreshScratchFolder();
    for (const char* name : {"empty", "first", "second"}) std::filesystem::create_directories(root / name);
    std::ofstream(root / "first" / "index.html") << "<html></html>";
    std::ofstream(root / "second" / "index.html") << "<html></html>";
    // This folder holds a page, but not index.html, so it never counts as the documentation
    // folder.
    std::ofstream(root / "empty" / "support.html") << "<html></html>";
    const std::string empty = (root / "empty").string(), first = (root / "first").string(), second = (root / "second").string();

    // The first folder in list order that holds index.html wins; empty paths and missing folders
    // are passed over, and an empty list gives an empty string.
    EXPECT_EQ(FindDocumentationFolder({empty, first, second}), first);
    EXPECT_EQ(FindDocumentationFolder({"", second, first}), second);
    EXPECT_EQ(FindDocumentationFolder({empty, (root / "missing").string()}), "");
    EXPECT_EQ(FindDocumentationFolder({}), "");

    const auto candidates = DocumentationFolderCandidates("/opt/varnolt/bin");
    ASSERT_GE(candidates.size(), 3U);
    // The first candidates come from the program's folder: its docs subfolder, then
    // share/varnolt/docs beside that folder's parent.
    EXPECT_EQ(candidates[0], "/opt/varnolt/bin/docs");
    EXPECT_EQ(candidates[1], "/opt/varnolt/share/varnolt/docs");
    // The source tree comes last, and holds the documentation.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(candidates.back()) / "index.html"));
}

TEST_F(TFormAboutTest, TheProgramsPagesAreShippedDocumentationPages)
{
    struct TPage {
        std::string sUrl;
        const char* sFile;
        const char* sFragment;
    };
    // The product page is index.html with the fragment "program"; the other pages carry no
    // fragment.
    const TPage pages[] = {
        {MakersWebSiteUrl(), "index.html", ""},
        {ProductPageUrl(), "index.html", "program"},
        {SupportPageUrl(), "support.html", ""},
    };
    for (const TPage& page : pages) {
        const QUrl url(QString::fromStdString(page.sUrl));
        ASSERT_TRUE(url.isLocalFile()) << page.sUrl;
        const QString file = url.toLocalFile();
        EXPECT_TRUE(file.endsWith(QString("/") + page.sFile)) << page.sUrl;
        EXPECT_EQ(url.fragment(), page.sFragment);
        const std::string sHtml = testing::ReadAll(file.toStdString());
        ASSERT_FALSE(sHtml.empty()) << page.sUrl;
        // Only a page with a fragment must contain a matching id attribute in its HTML.
        if (*page.sFragment != '\0') {
            EXPECT_NE(sHtml.find(std::string("id=\"") + page.sFragment + "\""), std::string::npos) << page.sUrl;
        }
    }
}

} // namespace
} // namespace varnolt

#include "TFormAbout_test.moc"
