/*
 * Drives TQtFileChooser through real Qt file dialogs: a pipe-separated string of description and
 * pattern pairs becomes a list of Qt name filters, a default extension picks one of those filters,
 * and the save and open dialogs report what the user chose. Each dialog test first registers a
 * handler with testing::WhenModalShows, which acts on the dialog once it is shown modally. Only
 * then does it call RunSaveDialog or RunOpenDialog, which blocks until that handler accepts or
 * rejects. Inside the handler the filter is chosen before the name is typed, and accept comes
 * last, because accept is the point where the dialog reads its name field.
 */
#include "app/shell/TQtFileChooser.h"

#include "tests/app/AppShellTestSupport.h"

#include <QFileDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <fstream>

namespace varnolt {
namespace {

// Types a name into the dialog's name field, as the user does.
void TypeFileName(QFileDialog& dialog, const std::string& sName)
{
    auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromStdString(sName));
}

class TQtFileChooserTest : public ::testing::Test {
protected:
    // Widgets cannot be created without a QApplication, so it is made once for the whole suite,
    // before the first dialog.
    static void SetUpTestSuite() { testing::EnsureApplication(); }
};

TEST_F(TQtFileChooserTest, FiltersBecomeQtNameFiltersOnePerPair)
{
    struct TCase {
        const char* sFilter;
        QStringList expected;
    };
    // Each row pairs a filter string with the Qt filters expected from it. For example, "JPEG
    // image (*.jpg;*.jpeg)|*.jpg;*.jpeg" keeps its description, replaces the bracketed part with
    // the pattern field, and turns ";" into a blank. An empty or missing pattern gives "(*)", an
    // empty description takes the pattern as its caption, and an empty trailing pair is dropped.
    const TCase cases[] = {
        {"Varnolt project (*.cvf)|*.cvf", {"Varnolt project (*.cvf)"}},
        {"AutoCAD DXF|*.dxf|Stanford PLY (*.ply)|*.ply", {"AutoCAD DXF (*.dxf)", "Stanford PLY (*.ply)"}},
        // Qt separates patterns with blanks; the pattern field, not the description, decides.
        {"JPEG image (*.jpg;*.jpeg)|*.jpg;*.jpeg", {"JPEG image (*.jpg *.jpeg)"}},
        {"Old description (*.old)|*.new", {"Old description (*.new)"}},
        // Words in parentheses are part of the description, not a pattern list.
        // A bare extension stands for the files that have it.
        {"Mesh (ASCII)|*.stl|Mesh (binary)|stl", {"Mesh (ASCII) (*.stl)", "Mesh (binary) (*.stl)"}},
        {"All files|", {"All files (*)"}},
        {"Text", {"Text (*)"}},
        {"|*.csv", {"*.csv (*.csv)"}},
        {"Mesh|*.ply||", {"Mesh (*.ply)"}},
        {"", {}},
    };
    // The filter string is streamed into the failure message, so a failing row names itself.
    for (const TCase& c : cases) EXPECT_EQ(TQtFileChooser::ToQtNameFilters(c.sFilter), c.expected) << c.sFilter;
}

TEST_F(TQtFileChooserTest, TheDefaultExtensionPicksTheFilterThatHoldsIt)
{
    // Filter 0 is "DXF (*.dxf)", filter 1 is "JPEG (*.jpg *.jpeg)" and filter 2 is "All (*.*)".
    // "JPEG" is expected to find *.jpeg at index 1, so the match ignores case. "tif" is expected
    // to give -1 even though *.* would match it as a glob, so only extensions that are listed
    // count.
    const QStringList filters = TQtFileChooser::ToQtNameFilters("DXF|*.dxf|JPEG (*.jpg;*.jpeg)|*.jpg;*.jpeg|All|*.*");
    EXPECT_EQ(TQtFileChooser::FilterIndexForExtension(filters, "dxf"), 0);
    EXPECT_EQ(TQtFileChooser::FilterIndexForExtension(filters, "JPEG"), 1);
    EXPECT_EQ(TQtFileChooser::FilterIndexForExtension(filters, "tif"), -1);
    EXPECT_EQ(TQtFileChooser::FilterIndexForExtension(filters, ""), -1);
}

TEST_F(TQtFileChooserTest, SaveAnswersTheNameAsTypedAndTheOneBasedFilterIndex)
{
    const auto folder = testing::FreshScratchFolder();
    const QString proposed = QString::fromStdString((folder / "survey.cvf").string());
    QStringList shownFilters;
    QString initialFilter;
    QStringList initialFiles;
    bool bNative = true;
    testing::WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        shownFilters = dialog.nameFilters();
        initialFilter = dialog.selectedNameFilter();
        initialFiles = dialog.selectedFiles();
        bNative = !dialog.testOption(QFileDialog::DontUseNativeDialog);
        // Index 1 is "Text (*.txt)". The result's dFilterIndex is one-based, so this choice must
        // come back as 2.
        dialog.selectNameFilter(dialog.nameFilters().at(1));
        TypeFileName(dialog, (folder / "plan").string());
        // The call goes through QDialog, but accept is virtual, so the file dialog's own accept
        // still runs.
        static_cast<QDialog&>(dialog).accept(); // the file dialog reads its name field here
    });

    TQtFileChooser chooser(nullptr);
    const auto result = chooser.RunSaveDialog("Varnolt project (*.cvf)|*.cvf|Text|*.txt", "cvf", proposed.toStdString());

    EXPECT_FALSE(bNative);
    EXPECT_EQ(shownFilters, QStringList({"Varnolt project (*.cvf)", "Text (*.txt)"}));
    EXPECT_EQ(initialFilter, "Varnolt project (*.cvf)");
    EXPECT_EQ(initialFiles, QStringList{proposed});
    ASSERT_TRUE(result.has_value());
    // "plan" was typed under the "*.txt" filter and still comes back with no extension added.
    EXPECT_EQ(result->sFileName, (folder / "plan").string()) << "the dialog must not add an extension";
    EXPECT_EQ(result->dFilterIndex, 2);
}

// Two variants of one file type differ only by their caption; picking the second must answer
// the second index.
TEST_F(TQtFileChooserTest, VariantsOfOneExtensionAnswerTheirOwnIndex)
{
    const auto folder = testing::FreshScratchFolder();
    testing::WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        dialog.selectNameFilter(dialog.nameFilters().at(1));
        TypeFileName(dialog, (folder / "mesh").string());
        static_cast<QDialog&>(dialog).accept();
    });
    TQtFileChooser chooser(nullptr);
    // Both bare "stl" patterns become "*.stl", so the two filters differ only in their captions.
    // The index must therefore come from the position of the selected filter, not from a search by
    // pattern.
    const auto result = chooser.RunSaveDialog("Stereolithography (ASCII)|stl|Stereolithography (binary)|stl", "", "no_name");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->dFilterIndex, 2);
}

TEST_F(TQtFileChooserTest, OpenAnswersTheChosenFileAndCancelAnswersNothing)
{
    const auto folder = testing::FreshScratchFolder();
    const auto file = folder / "survey.cvf";
    // The file is written so that the name typed into the open dialog refers to a file that
    // exists.
    std::ofstream(file) << "x";

    testing::WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        TypeFileName(dialog, file.string());
        static_cast<QDialog&>(dialog).accept(); // the file dialog reads its name field here
    });
    TQtFileChooser chooser(nullptr);
    EXPECT_EQ(chooser.RunOpenDialog("Varnolt project (*.cvf)|*.cvf", "cvf"), std::optional<std::string>(file.string()));

    // Rejecting the open dialog yields nullopt. The next handler checks the same for the save
    // dialog, with an empty proposed name.
    testing::WhenModalShows<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(chooser.RunOpenDialog("Varnolt project (*.cvf)|*.cvf", "cvf"), std::nullopt);

    testing::WhenModalShows<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(chooser.RunSaveDialog("Varnolt project (*.cvf)|*.cvf", "cvf", ""), std::nullopt);
}

TEST_F(TQtFileChooserTest, DialogsOpenInTheStartFolder)
{
    const auto folder = testing::FreshScratchFolder();
    for (const char* name : {"projects", "exports"}) std::filesystem::create_directories(folder / name);
    TQtFileChooser chooser(nullptr);
    // Each dialog goes where it is told, not where the last one was.
    const struct {
        const char* sFolder;
        bool bSave;
    } cases[] = {{"projects", false}, {"exports", true}, {"projects", true}, {"exports", false}};
    for (const auto& c : cases) {
        QString shown;
        // The handler only records the folder the dialog shows and then rejects it, so no file is
        // chosen.
        testing::WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
            shown = dialog.directory().absolutePath();
            dialog.reject();
        });
        const std::string sFolder = (folder / c.sFolder).string();
        chooser.SetStartFolder(sFolder);
        if (c.bSave) {
            chooser.RunSaveDialog("Varnolt project (*.cvf)|*.cvf", "cvf", "no_name.cvf");
        } else {
            chooser.RunOpenDialog("Varnolt project (*.cvf)|*.cvf", "cvf");
        }
        // bSave is streamed into the message so that a failure tells which dialog kind was wrong.
        EXPECT_EQ(shown.toStdString(), sFolder) << c.bSave;
    }
}

} // namespace
} // namespace varnolt
