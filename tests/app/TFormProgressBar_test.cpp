/*
 * Tests the progress dialog: its designed texts and window flags before any use, how Progress
 * clamps its value and keeps or replaces the info text, and how an Abort click is seen only once
 * Progress lets queued events run. It also checks that a pending abort stays until Start or
 * ResetAbort clears it, that the main window is disabled from Start to Stop, and that closing or
 * Escape leaves the running dialog visible. Each test gets its own TFormProgressBar, built after
 * SetUpTestSuite has made sure an application object exists.
 */
#include "app/shell/TFormProgressBar.h"

#include "tests/app/AppShellTestSupport.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace varnolt {
namespace {

class TFormProgressBarTest : public ::testing::Test {
protected:
    // Widgets cannot be built without an application object, so one is ensured once for the suite
    // before any fixture constructs its bar.
    static void SetUpTestSuite() { testing::EnsureApplication(); }

    // A press on "Abort" that waits in the event queue, as a real click does until the
    // operation lets events run.
    void QueueAbortClick() { QMetaObject::invokeMethod(bar.btnAbort, "click", Qt::QueuedConnection); }

    // Built anew for every test, so abort state, texts and visibility never carry over from one
    // test to the next.
    TFormProgressBar bar;
};

TEST_F(TFormProgressBarTest, ShowsItsDesignedTextsUntilAnOperationStarts)
{
    EXPECT_EQ(bar.windowTitle(), "Progress...");
    EXPECT_EQ(bar.InfoText->text(), "Please wait...");
    EXPECT_EQ(bar.btnAbort->text(), "Abort");
    EXPECT_EQ(bar.size(), QSize(490, 112));
    EXPECT_EQ(bar.MainProgressBar->minimum(), 0);
    EXPECT_EQ(bar.MainProgressBar->maximum(), 100);
    EXPECT_TRUE(bar.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(bar.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(bar.isVisible());
}

TEST_F(TFormProgressBarTest, ProgressKeepsTheTextWhenGivenNoneAndReplacesItOtherwise)
{
    // The second argument is the first info text, shown until a Progress call brings a message of
    // its own.
    bar.Start("Load SRTM3", "Loading");
    EXPECT_TRUE(bar.isVisible());
    EXPECT_FALSE(bar.isModal());
    EXPECT_EQ(bar.windowTitle(), "Load SRTM3");

    struct TStep {
        int dVal;
        const char* sMsg;
        int dBar;
        const char* sShown;
    };
    // Each row holds the value passed, the message passed, the expected bar value and the expected
    // text. An empty message keeps the previous text, so "Loading" stays at 50 and "Vertices" at
    // 70. Values are clamped to 0..100, so -5 shows 0 and 140 shows 100.
    const TStep steps[] = {
        {50, "", 50, "Loading"}, {60, "Vertices", 60, "Vertices"},           {70, "", 70, "Vertices"},
        {-5, "", 0, "Vertices"}, {140, "Create edges", 100, "Create edges"},
    };
    for (const TStep& step : steps) {
        EXPECT_FALSE(bar.Progress(step.dVal, step.sMsg));
        EXPECT_EQ(bar.MainProgressBar->value(), step.dBar) << step.dVal;
        EXPECT_EQ(bar.InfoText->text().toStdString(), step.sShown) << step.dVal;
    }
    bar.Stop();
    EXPECT_FALSE(bar.isVisible());
}

TEST_F(TFormProgressBarTest, ProgressSeesAnAbortPressWaitingInTheEventQueue)
{
    bar.Start("Download image", "");
    QueueAbortClick();
    EXPECT_FALSE(bar.Aborted()) << "the press has not been delivered yet";
    // Progress lets the waiting click run, so it reports the abort on this very call.
    EXPECT_TRUE(bar.Progress(10, ""));
    // The request stays until Start or ResetAbort.
    for (int dVal : {20, 30, 40}) EXPECT_TRUE(bar.Progress(dVal, ""));
    EXPECT_TRUE(bar.Aborted());

    bar.ResetAbort();
    EXPECT_FALSE(bar.Aborted());
    EXPECT_FALSE(bar.Progress(50, ""));

    QueueAbortClick();
    EXPECT_TRUE(bar.Progress(60, ""));
    // Start drops the abort requested during the previous run.
    bar.Start("Download image", "again");
    EXPECT_FALSE(bar.Aborted());
    EXPECT_FALSE(bar.Progress(0, ""));
    bar.Stop();
}

TEST_F(TFormProgressBarTest, AnAbortPressedBeforeStartIsForgottenByStart)
{
    // A direct click is delivered at once, so Aborted is true without any Progress call.
    bar.btnAbort->click();
    EXPECT_TRUE(bar.Aborted());
    bar.Start("Building 3D Model", "Vertices");
    EXPECT_FALSE(bar.Aborted());
    EXPECT_FALSE(bar.Progress(5, ""));
    bar.Stop();
}

TEST_F(TFormProgressBarTest, TheMainWindowIsDisabledFromStartToStopWhileAbortStaysUsable)
{
    QWidget mainWindow;
    mainWindow.show();
    // The main window must be known before Start, since Start is what disables it.
    bar.SetMainWindow(&mainWindow);

    bar.Start("Building contour lines", "");
    EXPECT_FALSE(mainWindow.isEnabled());
    EXPECT_TRUE(bar.btnAbort->isEnabled());
    EXPECT_FALSE(bar.Progress(30, ""));
    EXPECT_FALSE(mainWindow.isEnabled());

    bar.Stop();
    EXPECT_TRUE(mainWindow.isEnabled());
    EXPECT_FALSE(bar.isVisible());
}

TEST_F(TFormProgressBarTest, ClosingOrEscapeDoesNotHideTheRunningWindow)
{
    bar.Start("Loading", "");
    // close returns false because the close is refused while the operation runs; reject, as Escape
    // would call, also leaves the dialog shown.
    EXPECT_FALSE(bar.close());
    bar.reject();
    EXPECT_TRUE(bar.isVisible());
    bar.Stop();
    EXPECT_FALSE(bar.isVisible());
}

} // namespace
} // namespace varnolt
