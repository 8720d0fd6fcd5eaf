/*
 * Centres each of the program's dialogs on its screen when shown, and rebuilds their texts on a
 * language change.
 */
#include "app/shell/TCentredDialog.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace varnolt {

void TCentredDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QDialog::changeEvent(event);
}

void TCentredDialog::showEvent(QShowEvent* event)
{
    QScreen* screen = this->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect frame = frameGeometry();
        // Uses the screen's available area and the window's frame, so the title bar is counted in
        // the centring.
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace varnolt
