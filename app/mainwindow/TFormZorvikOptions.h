#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varnolt {

class IWebPageOpener;
class TOutputCrsChooser;

/// The options dialog: unit system, interface language, the open document's UTM settings, the
/// coordinate system of the exports, what the drawing adds to its contours and the user's map service key, with two buttons that
/// open web pages about obtaining a key. The dialog only shows and collects values; the main window fills it and applies them.
class TFormZorvikOptions final : public QDialog {
    Q_OBJECT
public:
    /// sGetKeyUrl, sKeyHowToUrl: the pages the two key buttons open through opener.
    TFormZorvikOptions(IWebPageOpener& opener, std::string sGetKeyUrl, std::string sKeyHowToUrl, QWidget* parent = nullptr);

    /// Fills the unit system list ("Metric", "Imperial") and the hemisphere list ("North",
    /// "south") from the message table.
    void FillLists();

    QComboBox* cbUMSystem = nullptr;
    QComboBox* cbLanguages = nullptr;
    /// Whether the program may ask an online service for the user's position at start-up.
    QCheckBox* ckPositionLookup = nullptr;
    QCheckBox* ckUTMAuto = nullptr;
    QLineEdit* ZoneUTM = nullptr;
    QComboBox* HemisphereUTM = nullptr;
    TOutputCrsChooser* OutputCrs = nullptr; ///< Ok is disabled while it holds no valid choice
    QLineEdit* GoogleKey = nullptr;
    /// Images from the keyed static-map service instead of the map's tiles.
    QCheckBox* ckStaticMapImages = nullptr;
    /// The address search through the keyed geocoder instead of the open one.
    QCheckBox* ckKeyedGeocoder = nullptr;
    /// The drawing export: elevation labels on the index contours, 2D contour polylines with
    /// their elevation, label height and spacing in ground units (0 shows "automatic").
    QCheckBox* ckDxfLabels = nullptr;
    QCheckBox* ckDxf2DContours = nullptr;
    QDoubleSpinBox* spLabelHeight = nullptr;
    QDoubleSpinBox* spLabelSpacing = nullptr;
    QPushButton* btnGetGoogleKey = nullptr;
    QPushButton* btnVideoGoogleKey = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

public slots:
    void btnGetGoogleKeyClick();
    void btnVideoGoogleKeyClick();

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();

    IWebPageOpener& FOpener;
    std::string FGetKeyUrl;
    std::string FKeyHowToUrl;
    QGroupBox* gbGeneral = nullptr;
    QGroupBox* gbCoordinates = nullptr;
    QGroupBox* gbKey = nullptr;
    QGroupBox* gbDrawing = nullptr;
    QLabel* lbLabelHeight = nullptr;
    QLabel* lbLabelSpacing = nullptr;
    QLabel* lbSystem = nullptr;
    QLabel* lbLanguages = nullptr;
    QLabel* lbProjection = nullptr;
    QLabel* lbZone = nullptr;
    QLabel* lbHemisphere = nullptr;
};

} // namespace varnolt
