/*
 * Formats projected coordinate systems as list text, decides which system an export names, keeps
 * the user's output system in the settings, and offers a group box for picking automatic UTM, one
 * UTM zone and hemisphere, or an EPSG system found by search. Every edit in the box ends in
 * ChoiceChanged. Search rebuilds the list and keeps FSelectedEpsg selected while the filter still
 * finds it. Choice reads back whichever radio button is checked. A language change retranslates
 * the texts and refills the hemisphere box without losing its index.
 */
#include "app/mainwindow/TOutputCrsChooser.h"

#include "app/mainwindow/TRegEditManager.h"
#include "core/MessageTable.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

namespace varnolt {

QString CrsListText(const TCrsListEntry& entry)
{
    return QString("EPSG:%1 %2").arg(entry.dEpsg).arg(QString::fromStdString(entry.sName));
}

QString OutputCrsText(const TOutputCrs& crs, const TCoordinateTransformation& ctrans)
{
    // The search by "EPSG:<code>" may find more than one entry, so only an exact code match gives
    // the named text; with no match, code 32633 shows as the bare "EPSG:32633".
    const std::int32_t dCode = crs.EpsgCodeFor(ctrans);
    for (const TCrsListEntry& e : FindProjectedCrs("EPSG:" + std::to_string(dCode)))
        if (e.dEpsg == dCode) return CrsListText(e);
    return QString("EPSG:%1").arg(dCode);
}

QString ExportCrsText(ExportFormatType type, const TOutputCrs& crs, const TCoordinateTransformation& ctrans)
{
    // Web and CSV formats always name WGS 84, whatever the user chose. Model and image formats
    // name the default system rather than crs, and every other format names crs.
    switch (type) {
    case EFT_GEOJSON:
    case EFT_KML:
    case EFT_KMZ:
    case EFT_GEO_CSV: return QString("EPSG:4326 WGS 84");
    case EFT_ASSIMP:
    case EFT_IMAGE_JPG:
    case EFT_IMAGE_PNG:
    case EFT_IMAGE_TIF: return OutputCrsText(TOutputCrs{}, ctrans);
    default: return OutputCrsText(crs, ctrans);
    }
}

TOutputCrs ReadOutputCrs(const TRegEditManager& settings)
{
    std::string sText;
    settings.RegReadString(kOutputCrsKey, sText);
    TOutputCrs crs;
    std::string sError;
    // A missing or unparseable setting gives the default system, the same one Choice returns for
    // the automatic button; the parse error is dropped.
    if (sText.empty() || !TOutputCrs::Parse(sText, crs, sError)) return TOutputCrs{};
    return crs;
}

bool WriteOutputCrs(TRegEditManager& settings, const TOutputCrs& crs)
{
    return settings.RegWriteString(kOutputCrsKey, crs.ToString());
}

TOutputCrsChooser::TOutputCrsChooser(QWidget* parent) : QGroupBox(parent)
{
    setObjectName("OutputCrsChooser");
    rbAuto = new QRadioButton(this);
    rbAuto->setObjectName("rbOutputCrsAuto");
    rbUtm = new QRadioButton(this);
    rbUtm->setObjectName("rbOutputCrsUtm");
    spUtmZone = new QSpinBox(this);
    spUtmZone->setObjectName("spOutputCrsZone");
    // UTM zones run from 1 to 60.
    spUtmZone->setRange(1, 60);
    cbUtmHemisphere = new QComboBox(this);
    cbUtmHemisphere->setObjectName("cbOutputCrsHemisphere");
    rbEpsg = new QRadioButton(this);
    rbEpsg->setObjectName("rbOutputCrsEpsg");
    edCrsSearch = new QLineEdit(this);
    edCrsSearch->setObjectName("edOutputCrsSearch");
    edCrsSearch->setClearButtonEnabled(true);
    lbCrsList = new QListWidget(this);
    lbCrsList->setObjectName("lbOutputCrsList");
    lbCrsList->setSelectionMode(QAbstractItemView::SingleSelection);
    lbCrsList->setUniformItemSizes(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(rbAuto, 0, 0, 1, 3);
    grid->addWidget(rbUtm, 1, 0);
    grid->addWidget(spUtmZone, 1, 1);
    grid->addWidget(cbUtmHemisphere, 1, 2);
    grid->addWidget(rbEpsg, 2, 0);
    grid->addWidget(edCrsSearch, 2, 1, 1, 2);
    grid->addWidget(lbCrsList, 3, 0, 1, 3);
    grid->setColumnStretch(2, 1);

    // Setup runs before the connections below, so filling the list and checking the automatic
    // button emit no ChoiceChanged.
    rbAuto->setChecked(true);
    FillHemispheres();
    RetranslateUi();
    Search(QString());
    EnableParts();

    for (QRadioButton* rb : {rbAuto, rbUtm, rbEpsg}) {
        // Toggled fires for the button turned off as well as the one turned on, so reacting only
        // to the latter gives one ChoiceChanged per switch.
        connect(rb, &QRadioButton::toggled, this, [this](bool bOn) {
            if (!bOn) return;
            EnableParts();
            emit ChoiceChanged();
        });
    }
    connect(spUtmZone, &QSpinBox::valueChanged, this, &TOutputCrsChooser::ChoiceChanged);
    connect(cbUtmHemisphere, &QComboBox::currentIndexChanged, this, &TOutputCrsChooser::ChoiceChanged);
    connect(edCrsSearch, &QLineEdit::textChanged, this, [this](const QString& s) {
        Search(s);
        emit ChoiceChanged();
    });
    connect(lbCrsList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        // A null item leaves FSelectedEpsg as it was, so the earlier pick is selected again when a
        // later filter finds it.
        if (item != nullptr) FSelectedEpsg = item->data(Qt::UserRole).toInt();
        emit ChoiceChanged();
    });
}

void TOutputCrsChooser::SetChoice(const TOutputCrs& crs)
{
    switch (crs.kind) {
    case TOutputCrs::Kind::Auto: rbAuto->setChecked(true); break;
    case TOutputCrs::Kind::Utm:
        spUtmZone->setValue(crs.dUtmZone);
        // Index 1 of the hemisphere box is the southern hemisphere, matching Choice.
        cbUtmHemisphere->setCurrentIndex(crs.bSouthHemisphere ? 1 : 0);
        rbUtm->setChecked(true);
        break;
    case TOutputCrs::Kind::Epsg:
        // FSelectedEpsg must be set before the text, because setText triggers Search, which
        // selects the list item whose code matches it.
        FSelectedEpsg = crs.dEpsg;
        edCrsSearch->setText(QString("EPSG:%1").arg(crs.dEpsg));
        rbEpsg->setChecked(true);
        break;
    }
    EnableParts();
}

std::optional<TOutputCrs> TOutputCrsChooser::Choice() const
{
    if (rbUtm->isChecked()) return TOutputCrs::Utm(spUtmZone->value(), cbUtmHemisphere->currentIndex() == 1);
    if (rbEpsg->isChecked()) {
        const QListWidgetItem* item = lbCrsList->currentItem();
        // In EPSG mode with nothing selected, for example after a filter that no longer finds the
        // pick, there is no choice, and callers must handle nullopt.
        if (item == nullptr || !item->isSelected()) return std::nullopt;
        return TOutputCrs::Epsg(item->data(Qt::UserRole).toInt());
    }
    return TOutputCrs{};
}

// The list holds what the filter finds; the system chosen before stays selected while the
// filter still finds it, and nothing is selected otherwise.
void TOutputCrsChooser::Search(const QString& sFilter)
{
    // Blocking signals stops clear and setCurrentItem from reaching the currentItemChanged
    // handler, which would otherwise emit ChoiceChanged while the list is rebuilt.
    const QSignalBlocker hold(lbCrsList);
    lbCrsList->clear();
    QListWidgetItem* selected = nullptr;
    for (const TCrsListEntry& e : FindProjectedCrs(sFilter.trimmed().toStdString())) {
        auto* item = new QListWidgetItem(CrsListText(e), lbCrsList);
        item->setData(Qt::UserRole, e.dEpsg);
        if (!e.sArea.empty()) item->setToolTip(QString::fromStdString(e.sArea));
        if (e.dEpsg == FSelectedEpsg) selected = item;
    }
    if (selected != nullptr) {
        lbCrsList->setCurrentItem(selected);
        lbCrsList->scrollToItem(selected);
    }
}

void TOutputCrsChooser::EnableParts()
{
    spUtmZone->setEnabled(rbUtm->isChecked());
    cbUtmHemisphere->setEnabled(rbUtm->isChecked());
    edCrsSearch->setEnabled(rbEpsg->isChecked());
    lbCrsList->setEnabled(rbEpsg->isChecked());
}

void TOutputCrsChooser::FillHemispheres()
{
    // On the first fill the box is empty and currentIndex is -1, so the maximum starts it at index
    // 0; the blocker hides the refill from ChoiceChanged.
    const int dIndex = std::max(0, cbUtmHemisphere->currentIndex());
    const QSignalBlocker hold(cbUtmHemisphere);
    cbUtmHemisphere->clear();
    cbUtmHemisphere->addItem(QString::fromStdString(MessageText(1210)));
    cbUtmHemisphere->addItem(QString::fromStdString(MessageText(1211)));
    cbUtmHemisphere->setCurrentIndex(dIndex);
}

void TOutputCrsChooser::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        RetranslateUi();
        FillHemispheres();
    }
    QGroupBox::changeEvent(event);
}

void TOutputCrsChooser::RetranslateUi()
{
    setTitle(tr("Output coordinate system"));
    rbAuto->setText(tr("Automatic UTM (the survey's zone)"));
    rbUtm->setText(tr("UTM zone"));
    rbEpsg->setText(tr("EPSG"));
    edCrsSearch->setPlaceholderText(tr("Search by name or code"));
}

} // namespace varnolt
