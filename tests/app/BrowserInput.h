#pragma once

// Mouse input for the map's browser view that QTest cannot give.

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

namespace varnolt::testing {

/// A double click of the left button at `at`, as two presses 20 ms apart on QTest's clock.
/// QTest's own double click sends the second press as a double-click event, which the browser
/// view ignores (it counts presses itself), and QTest spaces separate clicks so that they
/// never pair up.
inline void DoubleClickAt(QWidget* target, QPoint at)
{
    const int t = QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval;
    const QPoint global = target->mapToGlobal(at);
    for (int i = 0; i < 2; ++i) {
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        press.setTimestamp(static_cast<quint64>(t + 20 * i));
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        release.setTimestamp(static_cast<quint64>(t + 20 * i + 5));
        QApplication::sendEvent(target, &release);
    }
    // Later QTest clicks come after these and do not pair up with them.
    QTest::lastMouseTimestamp = t + 25 + QTest::mouseDoubleClickInterval;
}

} // namespace varnolt::testing
