#pragma once

#include "geometry/TPoint.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace varnolt {

/// Paper of a printed survey sheet: size (A4, A3) and orientation. Only collects the choice.
class TFormSheetPaper final : public QDialog {
    Q_OBJECT
public:
    explicit TFormSheetPaper(QWidget* parent = nullptr);

    QComboBox* cbPaperSize = nullptr;   ///< 0 = A4, 1 = A3
    QComboBox* cbOrientation = nullptr; ///< 0 = landscape, 1 = portrait
};

/// The reference plane of a cut and fill: horizontal at a typed height, through three points
/// picked in the survey view, or the best-fit plane of the model. Only collects the choice;
/// the window reads and checks the heights.
///
/// "Pick in the survey view" closes the dialog with PickRequested() set: the window then
/// takes three clicks in the survey view and opens the dialog again with their points.
class TFormCutFill final : public QDialog {
    Q_OBJECT
public:
    explicit TFormCutFill(QWidget* parent = nullptr);

    /// Shows the three points (anything but three: none): easting and northing as picked,
    /// the height editable.
    void SetPoints(const std::vector<TPoint3D>& points);
    bool HasPoints() const { return FPoints.size() == 3; }
    /// The points shown with the heights as typed (a point or a comma as decimal separator);
    /// nullopt without points, or with sBadHeight set to the text of the first height that
    /// is no number.
    std::optional<std::vector<TPoint3D>> Points(QString& sBadHeight) const;
    bool PickRequested() const { return bPickRequested; }

    QRadioButton* rbHeight = nullptr;
    QLineEdit* edHeight = nullptr; ///< metres, a point or a comma as decimal separator
    QRadioButton* rbThreePoints = nullptr;
    /// One row per point: easting, northing (read-only) and height (metres, editable).
    QTableWidget* twPoints = nullptr;
    QPushButton* btnPick = nullptr;
    QRadioButton* rbBestFit = nullptr;

private:
    std::vector<TPoint3D> FPoints;
    bool bPickRequested = false;
};

} // namespace varnolt
