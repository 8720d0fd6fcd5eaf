#pragma once

#include "core/ports/IProgressSink.h"

#include "app/shell/TCentredDialog.h"
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace varnolt {

/// The one progress window of the program: a tool window with a bar from 0 to 100, a line of
/// text and an "Abort" button. Long operations drive it through IProgressSink; while it shows,
/// the application's main window is disabled, so user commands stay out but timers still run.
///
/// The window never closes or ends an operation by itself: "Abort" only records the request,
/// which Progress and Aborted report until the next Start or ResetAbort.
///
/// Create it without a parent: a child window of the main window would be disabled with it.
class TFormProgressBar final : public TCentredDialog, public IProgressSink {
    Q_OBJECT
public:
    explicit TFormProgressBar(QWidget* parent = nullptr);

    /// The window that Start disables and Stop enables again (may be null: nothing is disabled).
    void SetMainWindow(QWidget* mainWindow);

    /// Caption and text of the operation; forgets an earlier abort request; disables the main
    /// window and shows this window without making it modal.
    void Start(const std::string& sCaption, const std::string& sMsg) override;
    /// Lets every pending event run first (repaint, the "Abort" button, timers), then moves the
    /// bar to dVal (clamped to 0..100) and, when sMsg is not empty, replaces the text.
    /// Answers true once "Abort" was pressed since the last Start or ResetAbort.
    bool Progress(int dVal, const std::string& sMsg) override;
    bool Aborted() const override;
    void ResetAbort() override;
    /// Hides the window and enables the main window again.
    void Stop() override;

    /// The "Abort" button's handler: records the request.
    void btnAbortClick();
    /// Escape does nothing: only Stop hides the window.
    void reject() override;

    QProgressBar* MainProgressBar = nullptr;
    QLabel* InfoText = nullptr;
    QPushButton* btnAbort = nullptr;
    bool bAbort = false;

protected:
    void closeEvent(QCloseEvent* event) override;

    void RetranslateUi() override;

private:
    QPointer<QWidget> FMainWindow;
};

} // namespace varnolt
