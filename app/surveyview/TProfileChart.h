#pragma once

#include "terrain/TProfile.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace varnolt {

/// A profile drawn as distance along the line against height: the ground (apart where the
/// line leaves the model), a grid of round chainages and heights with their values, the
/// vertical exaggeration, and under the mouse a cursor with its chainage, height and grade.
/// The cursor's ground position is handed to OnCursorAt, for a marker in the survey view.
class TProfileChart final : public QWidget {
    Q_OBJECT
public:
    explicit TProfileChart(QWidget* parent = nullptr);

    void SetProfile(std::vector<TProfilePoint> samples, const QString& sTitle);
    /// Heights drawn this many times larger than distances; 0 (the default) fits the chart's
    /// height. The exaggeration in use is shown above the chart.
    void SetExaggeration(double fTimes);
    double Exaggeration() const;

    /// Puts the cursor at a chainage (metres), as the mouse does; nullopt hides it.
    void ShowCursorAt(std::optional<double> fChainage);
    /// The ground under the cursor, when it lies on the model.
    std::optional<TProfilePoint> CursorPoint() const;
    /// "1234.5 m, 456.7 m, 5.2 %": chainage, height and grade under the cursor.
    QString CursorText() const;

    std::function<void(const std::optional<TProfilePoint>&)> OnCursorAt;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRectF Plot() const;
    double fX(double fChainage) const;
    double fY(double fZ) const;

    std::vector<TProfilePoint> FSamples;
    QString FTitle;
    double FExaggeration = 0.0;
    double zLo = 0.0, zHi = 1.0;
    std::optional<double> FCursor;
};

} // namespace varnolt
