/*
 * A parameterised test runs each row of TCase through one of TQtUserPrompt's three box kinds. A
 * handler installed with WhenModalShows records the box's caption, text, icon and buttons, then
 * clicks the row's button or sends Escape. The test then compares what the box showed, and what
 * the prompt returned, with the row. A second test checks that a parent set after construction is
 * the one the box opens over.
 */
#include "app/shell/TQtUserPrompt.h"

#include "tests/app/AppShellTestSupport.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <optional>

namespace varnolt {
namespace {

enum class TKind { YesNo, YesNoCancel, Error };

// What the box showed.
struct TSeen {
    QString sCaption;
    QString sText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

struct TCase {
    const char* sName;
    TKind kind;
    QMessageBox::StandardButton press; ///< NoButton: press Escape
    QMessageBox::StandardButtons expectedButtons;
    QMessageBox::Icon expectedIcon;
    // Stays nullopt for ShowError, which returns nothing.
    std::optional<TAnswer> expectedAnswer;
};

class TQtUserPromptTest : public ::testing::TestWithParam<TCase> {
protected:
    static void SetUpTestSuite() { testing::EnsureApplication(); }
};

TEST_P(TQtUserPromptTest, ShowsAVarnoltBoxWithItsButtonsAndIconAndAnswersThePressedButton)
{
    const TCase& c = GetParam();
    TSeen seen;
    testing::WhenModalShows<QMessageBox>([&](QMessageBox& box) {
        // Everything is copied before the press, because pressing a button closes the box.
        seen = {box.windowTitle(), box.text(), box.icon(), box.standardButtons()};
        if (c.press == QMessageBox::NoButton) {
            // sendEvent delivers the key at once. The rows expect Escape to answer No for a yes/no
            // box and Cancel for a yes/no/cancel box.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&box, &escape);
        } else {
            box.button(c.press)->click();
        }
    });

    QWidget parent;
    TQtUserPrompt prompt(&parent);
    const std::string sText = "The 3D model already exists.\n Do you want to proceed anyway?";
    std::optional<TAnswer> answer;
    switch (c.kind) {
    case TKind::YesNo: answer = prompt.AskYesNo(2503, sText); break;
    case TKind::YesNoCancel: answer = prompt.AskYesNoCancel(2011, sText); break;
    case TKind::Error: prompt.ShowError(2008, sText); break;
    }

    // Every kind of box is expected to show the same caption, whatever message number it was
    // given.
    EXPECT_EQ(seen.sCaption, "Varnolt");
    EXPECT_EQ(seen.sText.toStdString(), sText);
    EXPECT_EQ(seen.icon, c.expectedIcon);
    EXPECT_EQ(seen.buttons, c.expectedButtons);
    EXPECT_EQ(answer, c.expectedAnswer);
}

TEST(TQtUserPrompt, OpensOverTheWindowGivenLaterOnceItExists)
{
    testing::EnsureApplication();
    QWidget* seenParent = nullptr;
    testing::WhenModalShows<QMessageBox>([&](QMessageBox& box) {
        seenParent = box.parentWidget();
        box.button(QMessageBox::Ok)->click();
    });
    // The program makes its prompt before its main window.
    TQtUserPrompt prompt(nullptr);
    QWidget mainWindow;
    // The parent is handed over after the prompt exists, and the box must still open over it.
    prompt.SetParent(&mainWindow);
    prompt.ShowError(2509, "Invalid file format.");
    EXPECT_EQ(seenParent, &mainWindow);
}

const auto kYesNo = QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No);
const auto kYesNoCancel = QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
const auto kOk = QMessageBox::StandardButtons(QMessageBox::Ok);

// The final lambda names each instance after its row's sName, so a failure names its case, for
// example QuestionEscape.
INSTANTIATE_TEST_SUITE_P(
    Boxes, TQtUserPromptTest,
    ::testing::Values(
        TCase{"QuestionYes", TKind::YesNo, QMessageBox::Yes, kYesNo, QMessageBox::Question, TAnswer::Yes},
        TCase{"QuestionNo", TKind::YesNo, QMessageBox::No, kYesNo, QMessageBox::Question, TAnswer::No},
        TCase{"QuestionEscape", TKind::YesNo, QMessageBox::NoButton, kYesNo, QMessageBox::Question, TAnswer::No},
        TCase{"ExitYes", TKind::YesNoCancel, QMessageBox::Yes, kYesNoCancel, QMessageBox::Question, TAnswer::Yes},
        TCase{"ExitNo", TKind::YesNoCancel, QMessageBox::No, kYesNoCancel, QMessageBox::Question, TAnswer::No},
        TCase{"ExitCancel", TKind::YesNoCancel, QMessageBox::Cancel, kYesNoCancel, QMessageBox::Question, TAnswer::Cancel},
        TCase{"ExitEscape", TKind::YesNoCancel, QMessageBox::NoButton, kYesNoCancel, QMessageBox::Question, TAnswer::Cancel},
        TCase{"Error", TKind::Error, QMessageBox::Ok, kOk, QMessageBox::Critical, std::nullopt}),
    [](const ::testing::TestParamInfo<TCase>& info) { return std::string(info.param.sName); });

} // namespace
} // namespace varnolt
