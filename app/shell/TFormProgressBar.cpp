/*
 * Drives a non-modal progress window that a long operation opens with Start, feeds with Progress
 * and closes with Stop. While it is shown, the main window set by SetMainWindow is disabled. The
 * button sets the abort flag, which the operation reads through Progress or Aborted; the user has
 * no other way to close the window.
 */
#include "app/shell/TFormProgressBar.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace varnolt {
namespace {

// Client size of the window in pixels and the layout of its three controls.
constexpr int kClientWidth = 490;
constexpr int kClientHeight = 112;
constexpr int kMargin = 10;
constexpr int kButtonWidth = 90;
constexpr int kButtonHeight = 28;

} // namespace

TFormProgressBar::TFormProgressBar(QWidget* parent) : TCentredDialog(parent)
{
    setObjectName("FormProgressBar");
    // A tool window with a title bar but no system buttons: the operation ends it, not the user.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(kClientWidth, kClientHeight);
    setModal(false);

    MainProgressBar = new QProgressBar(this);
    MainProgressBar->setObjectName("MainProgressBar");
    MainProgressBar->setRange(0, 100);
    MainProgressBar->setValue(0);
    MainProgressBar->setTextVisible(false);
    MainProgressBar->setGeometry(kMargin, kMargin, kClientWidth - 2 * kMargin, 22);

    InfoText = new QLabel(this);
    InfoText->setObjectName("InfoText");
    InfoText->setGeometry(kMargin, 40, kClientWidth - 2 * kMargin, 22);

    btnAbort = new QPushButton(this);
    btnAbort->setObjectName("btnAbort");
    btnAbort->setAutoDefault(false);
    btnAbort->setGeometry(kClientWidth - kMargin - kButtonWidth, kClientHeight - kMargin - kButtonHeight, kButtonWidth,
                          kButtonHeight);
    connect(btnAbort, &QPushButton::clicked, this, [this] { btnAbortClick(); });

    RetranslateUi();
}

void TFormProgressBar::SetMainWindow(QWidget* mainWindow) { FMainWindow = mainWindow; }

void TFormProgressBar::Start(const std::string& sCaption, const std::string& sMsg)
{
    setWindowTitle(QString::fromStdString(sCaption));
    InfoText->setText(QString::fromStdString(sMsg));
    // A new operation starts unaborted even if the previous one was aborted.
    bAbort = false;
    if (FMainWindow) FMainWindow->setEnabled(false);
    show();
    raise();
}

bool TFormProgressBar::Progress(int dVal, const std::string& sMsg)
{
    // Events are processed first, so a pending click on Abort sets the flag before it is returned,
    // and the window repaints during the operation's loop.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Out-of-range values are clamped: 130 shows as 100 and -5 as 0.
    MainProgressBar->setValue(std::clamp(dVal, 0, 100));
    if (!sMsg.empty()) InfoText->setText(QString::fromStdString(sMsg));
    return bAbort;
}

bool TFormProgressBar::Aborted() const { return bAbort; }

void TFormProgressBar::ResetAbort() { bAbort = false; }

void TFormProgressBar::Stop()
{
    hide();
    if (FMainWindow) FMainWindow->setEnabled(true);
}

void TFormProgressBar::btnAbortClick() { bAbort = true; }

// Ignoring close requests, and leaving reject empty, keep the window open against system close
// requests and Escape; only Stop hides it.
void TFormProgressBar::closeEvent(QCloseEvent* event) { event->ignore(); }

void TFormProgressBar::reject() {}

void TFormProgressBar::RetranslateUi()
{
    btnAbort->setText(tr("Abort"));
    // The designed caption and text stand until an operation starts; a running operation keeps
    // its own.
    if (!isVisible()) {
        setWindowTitle(tr("Progress..."));
        InfoText->setText(tr("Please wait..."));
    }
}

} // namespace varnolt
