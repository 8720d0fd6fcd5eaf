#pragma once

#include "export/TFormatData.h"
#include "export/TOutputCrs.h"

#include <QGroupBox>
#include <QString>

#include <optional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

namespace varnolt {

class TCoordinateTransformation;
class TRegEditManager;

/// Picks the coordinate system the exports are written in: the survey's own UTM zone
/// (automatic), a UTM zone and hemisphere of the user's choice, or a projected system of PROJ's
/// EPSG database found by typing part of its name or code into the search box. Only a system
/// of that list can be chosen, so a code PROJ does not know never reaches an export.
class TOutputCrsChooser final : public QGroupBox {
    Q_OBJECT
public:
    explicit TOutputCrsChooser(QWidget* parent = nullptr);

    /// Shows crs as the current choice (an EPSG code is looked up and selected in the list).
    void SetChoice(const TOutputCrs& crs);
    /// The system chosen; empty while "EPSG" is picked and no system of the list is selected.
    std::optional<TOutputCrs> Choice() const;

    QRadioButton* rbAuto = nullptr;
    QRadioButton* rbUtm = nullptr;
    QSpinBox* spUtmZone = nullptr;
    QComboBox* cbUtmHemisphere = nullptr;
    QRadioButton* rbEpsg = nullptr;
    QLineEdit* edCrsSearch = nullptr;
    QListWidget* lbCrsList = nullptr;

signals:
    /// The choice changed, or became valid or invalid.
    void ChoiceChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
    void FillHemispheres();
    void Search(const QString& sFilter);
    void EnableParts();

    std::int32_t FSelectedEpsg = 0;
};

/// "EPSG:3437 NAD83(NSRS2007) / New Hampshire (ftUS)": the system crs stands for in a survey
/// whose plane is ctrans (automatic and UTM choices name their WGS 84 / UTM system). Just the
/// code when PROJ's database does not list it.
QString OutputCrsText(const TOutputCrs& crs, const TCoordinateTransformation& ctrans);

/// The system a file of the export format type is written in when crs is chosen: longitude and
/// latitude on WGS 84 for GeoJSON, KML and the geographic CSV, the survey's own UTM zone for
/// images (their world files) and the asset library's scenes, crs for the rest.
QString ExportCrsText(ExportFormatType type, const TOutputCrs& crs, const TCoordinateTransformation& ctrans);

/// The settings value that keeps the choice, in TOutputCrs's text form.
inline constexpr const char* kOutputCrsKey = "OutputCrs";
/// The choice kept in the settings; automatic when none is kept or the value is not one.
TOutputCrs ReadOutputCrs(const TRegEditManager& settings);
/// Keeps crs in the settings; false when the file could not be written.
bool WriteOutputCrs(TRegEditManager& settings, const TOutputCrs& crs);

/// The list entry text of one system: "EPSG:<code> <name>".
QString CrsListText(const TCrsListEntry& entry);

} // namespace varnolt
