#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QGridLayout;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace varnolt {

class IWebPageOpener;
class TOutputCrsChooser;

/// The servers the program would use, as the options dialog lists them (each a host name, or
/// a few joined by ", ").
struct TServicesInUse {
    std::string sTiles;          ///< the map page's tile servers, which also serve images
    std::string sStaticMap;      ///< the keyed static-map service
    std::string sOpenGeocoder;   ///< the open address search
    std::string sKeyedGeocoder;  ///< the keyed geocoder
    std::string sOpenElevation;  ///< the open elevation API
    std::string sKeyedElevation; ///< the keyed elevation service
    std::string sDemSources;     ///< the raster height sources
    std::string sPositionLookup; ///< the IP position lookup
};

/// The options dialog: unit system, interface language, the open document's UTM settings, the
/// coordinate system of the exports, what the drawing adds to its contours, the image margin
/// and the tile cache, and the outside services: which one serves each purpose, whether it
/// needs the user's map service key, and the key itself with two buttons that open web pages
/// about obtaining one. The key field is enabled only while a service that needs it is chosen.
/// The dialog only shows and collects values; the main window fills it and applies them.
class TFormZorvikOptions final : public QDialog {
    Q_OBJECT
public:
    /// sGetKeyUrl, sKeyHowToUrl: the pages the two key buttons open through opener.
    TFormZorvikOptions(IWebPageOpener& opener, std::string sGetKeyUrl, std::string sKeyHowToUrl, QWidget* parent = nullptr);

    /// Fills the unit system list ("Metric", "Imperial") and the hemisphere list ("North",
    /// "south") from the message table.
    void FillLists();

    /// The servers listed in the services table; the table follows the choices below it.
    void SetServices(TServicesInUse services);
    /// Whether a chosen service needs the user's key (the key field is enabled only then).
    bool KeyMatters() const;
    /// Shows how much the tile cache holds now.
    void SetCacheSize(std::int64_t dBytes);

    /// Called by "Clear cache" (the window empties the cache and calls SetCacheSize).
    std::function<void()> OnClearCache;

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
    /// The elevation-service model source through the keyed service instead of the open API.
    QCheckBox* ckKeyedElevation = nullptr;
    QLineEdit* ElevationDataset = nullptr; ///< the open API's dataset
    /// Services table: one row per purpose (kService*), columns service, server in use, key.
    QGridLayout* glServices = nullptr;
    static constexpr int kServiceTiles = 0, kServiceImage = 1, kServiceGeocoder = 2, kServiceElevation = 3, kServiceDem = 4,
                         kServicePosition = 5, kServiceRows = 6;
    QLabel* lbServiceName[kServiceRows] = {};
    QLabel* lbServiceUsed[kServiceRows] = {};
    QLabel* lbServiceKey[kServiceRows] = {};
    /// Image: margin around the zone's box (%), the tile cache's cap (MB), its size now and a
    /// button that empties it.
    QDoubleSpinBox* spImageMargin = nullptr;
    QDoubleSpinBox* spTileCacheCap = nullptr;
    QLabel* lbCacheSize = nullptr;
    QPushButton* btnClearCache = nullptr;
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
    /// Fills the services table from the choices and enables the key field.
    void UpdateServices();

    IWebPageOpener& FOpener;
    std::string FGetKeyUrl;
    std::string FKeyHowToUrl;
    QGroupBox* gbGeneral = nullptr;
    QGroupBox* gbCoordinates = nullptr;
    QGroupBox* gbKey = nullptr;
    QGroupBox* gbDrawing = nullptr;
    QGroupBox* gbImage = nullptr;
    QLabel* lbServiceHeader[3] = {};
    QLabel* lbDataset = nullptr;
    QLabel* lbKey = nullptr;
    QLabel* lbImageMargin = nullptr;
    QLabel* lbTileCacheCap = nullptr;
    TServicesInUse FServices;
    std::int64_t FCacheBytes = 0;
    QLabel* lbLabelHeight = nullptr;
    QLabel* lbLabelSpacing = nullptr;
    QLabel* lbSystem = nullptr;
    QLabel* lbLanguages = nullptr;
    QLabel* lbProjection = nullptr;
    QLabel* lbZone = nullptr;
    QLabel* lbHemisphere = nullptr;
};

} // namespace varnolt
