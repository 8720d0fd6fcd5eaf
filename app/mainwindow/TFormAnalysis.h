#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace varnolt {

/// Paper of a printed survey sheet: size (A4, A3) and orientation. Only collects the choice.
class TFormSheetPaper final : public QDialog {
    Q_OBJECT
public:
    explicit TFormSheetPaper(QWidget* parent = nullptr);

    QComboBox* cbPaperSize = nullptr;   ///< 0 = A4, 1 = A3
    QComboBox* cbOrientation = nullptr; ///< 0 = landscape, 1 = portrait
};

/// The reference plane of a cut and fill: horizontal at a typed height, or the best-fit plane
/// of the model. Only collects the choice; the window reads and checks the height.
class TFormCutFill final : public QDialog {
    Q_OBJECT
public:
    explicit TFormCutFill(QWidget* parent = nullptr);

    QRadioButton* rbHeight = nullptr;
    QLineEdit* edHeight = nullptr; ///< metres, a point or a comma as decimal separator
    QRadioButton* rbBestFit = nullptr;
};

} // namespace varnolt
