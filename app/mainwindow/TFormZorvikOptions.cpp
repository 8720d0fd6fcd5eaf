/*
 * Builds the program's options dialog. It covers general settings, the UTM zone, the outside
 * services and their key, the output coordinate system, drawing export, and the image and tile
 * cache. The constructor creates and lays out the widgets without text. RetranslateUi gives them
 * their texts at the end of the constructor and again on every language change. UpdateServices
 * keeps the services table in step with the service check boxes and the dataset field, using the
 * server names SetServices stores. SetCacheSize does the same for the cache line.
 */
#include "app/mainwindow/TFormZorvikOptions.h"

#include "app/mainwindow/TOutputCrsChooser.h"

#include "app/ports/IWebPageOpener.h"
#include "core/MessageTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnolt {

namespace {
// Texts come from the message table rather than tr(), so RetranslateUi does not redo them.
QString Msg(int id) { return QString::fromStdString(MessageText(id)); }
} // namespace

TFormZorvikOptions::TFormZorvikOptions(IWebPageOpener& opener, std::string sGetKeyUrl, std::string sKeyHowToUrl, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FOpener(opener),
      FGetKeyUrl(std::move(sGetKeyUrl)), FKeyHowToUrl(std::move(sKeyHowToUrl))
{
    setObjectName("FormZorvikOptions");
    setFixedSize(900, 600);
    setModal(true);

    gbGeneral = new QGroupBox(this);
    cbUMSystem = new QComboBox(gbGeneral);
    cbUMSystem->setObjectName("cbUMSystem");
    cbLanguages = new QComboBox(gbGeneral);
    cbLanguages->setObjectName("cbLanguages");
    // Seven empty entries whose texts RetranslateUi sets by index. The count must match its list
    // of language names.
    for (int i = 0; i < 7; ++i) cbLanguages->addItem(QString());
    ckPositionLookup = new QCheckBox(gbGeneral);
    ckPositionLookup->setObjectName("ckPositionLookup");
    lbSystem = new QLabel(gbGeneral);
    lbLanguages = new QLabel(gbGeneral);
    auto* general = new QFormLayout(gbGeneral);
    general->addRow(lbSystem, cbUMSystem);
    general->addRow(lbLanguages, cbLanguages);

    gbCoordinates = new QGroupBox(this);
    ckUTMAuto = new QCheckBox(gbCoordinates);
    ckUTMAuto->setObjectName("ckUTMAuto");
    ZoneUTM = new QLineEdit(gbCoordinates);
    ZoneUTM->setObjectName("ZoneUTM");
    HemisphereUTM = new QComboBox(gbCoordinates);
    HemisphereUTM->setObjectName("HemisphereUTM");
    lbProjection = new QLabel(gbCoordinates);
    lbZone = new QLabel(gbCoordinates);
    lbHemisphere = new QLabel(gbCoordinates);
    auto* coordinates = new QFormLayout(gbCoordinates);
    coordinates->addRow(lbProjection, ckUTMAuto);
    coordinates->addRow(lbZone, ZoneUTM);
    coordinates->addRow(lbHemisphere, HemisphereUTM);

    OutputCrs = new TOutputCrsChooser(this);

    // The services: a table of what serves each purpose and whether it needs the key, the
    // choices between the open and the keyed services, and the key.
    gbKey = new QGroupBox(this);
    // Row 0 holds the headers, and rows 1 to kServiceRows hold one service each, in the columns
    // name, server in use and key.
    glServices = new QGridLayout;
    glServices->setHorizontalSpacing(12);
    glServices->setVerticalSpacing(2);
    for (int c = 0; c < 3; ++c) {
        lbServiceHeader[c] = new QLabel(gbKey);
        QFont bold = lbServiceHeader[c]->font();
        bold.setBold(true);
        lbServiceHeader[c]->setFont(bold);
        glServices->addWidget(lbServiceHeader[c], 0, c);
    }
    for (int r = 0; r < kServiceRows; ++r) {
        lbServiceName[r] = new QLabel(gbKey);
        lbServiceUsed[r] = new QLabel(gbKey);
        // Selectable so the user can copy a server address.
        lbServiceUsed[r]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lbServiceKey[r] = new QLabel(gbKey);
        glServices->addWidget(lbServiceName[r], r + 1, 0);
        glServices->addWidget(lbServiceUsed[r], r + 1, 1);
        glServices->addWidget(lbServiceKey[r], r + 1, 2);
    }
    // Only the column that names the server in use takes spare width.
    glServices->setColumnStretch(1, 1);
    ckStaticMapImages = new QCheckBox(gbKey);
    ckStaticMapImages->setObjectName("ckStaticMapImages");
    ckKeyedGeocoder = new QCheckBox(gbKey);
    ckKeyedGeocoder->setObjectName("ckKeyedGeocoder");
    ckKeyedElevation = new QCheckBox(gbKey);
    ckKeyedElevation->setObjectName("ckKeyedElevation");
    ElevationDataset = new QLineEdit(gbKey);
    ElevationDataset->setObjectName("ElevationDataset");
    lbDataset = new QLabel(gbKey);
    GoogleKey = new QLineEdit(gbKey);
    GoogleKey->setObjectName("GoogleKey");
    lbKey = new QLabel(gbKey);
    btnGetGoogleKey = new QPushButton(gbKey);
    btnGetGoogleKey->setObjectName("btnGetGoogleKey");
    btnVideoGoogleKey = new QPushButton(gbKey);
    btnVideoGoogleKey->setObjectName("btnVideoGoogleKey");
    auto* choices = new QFormLayout;
    choices->addRow(ckStaticMapImages);
    choices->addRow(ckKeyedGeocoder);
    choices->addRow(ckKeyedElevation);
    // ckPositionLookup was created in the general group but shows here among the service choices,
    // since this layout moves it into the services group.
    choices->addRow(ckPositionLookup);
    choices->addRow(lbDataset, ElevationDataset);
    choices->addRow(lbKey, GoogleKey);
    auto* keyButtons = new QHBoxLayout;
    keyButtons->addWidget(btnGetGoogleKey);
    keyButtons->addWidget(btnVideoGoogleKey);
    auto* key = new QVBoxLayout(gbKey);
    key->addLayout(glServices);
    key->addLayout(choices);
    key->addLayout(keyButtons);
    connect(btnGetGoogleKey, &QPushButton::clicked, this, &TFormZorvikOptions::btnGetGoogleKeyClick);
    connect(btnVideoGoogleKey, &QPushButton::clicked, this, &TFormZorvikOptions::btnVideoGoogleKeyClick);
    // Any change to a choice, or to the dataset name, redraws the table and the enabled state of
    // the key and dataset fields.
    for (QCheckBox* choice : {ckStaticMapImages, ckKeyedGeocoder, ckKeyedElevation, ckPositionLookup}) {
        connect(choice, &QCheckBox::toggled, this, [this] { UpdateServices(); });
    }
    connect(ElevationDataset, &QLineEdit::textChanged, this, [this] { UpdateServices(); });

    gbImage = new QGroupBox(this);
    spImageMargin = new QDoubleSpinBox(gbImage);
    spImageMargin->setObjectName("spImageMargin");
    spImageMargin->setRange(0.0, 50.0);
    spImageMargin->setDecimals(1);
    spImageMargin->setSuffix(" %");
    spTileCacheCap = new QDoubleSpinBox(gbImage);
    spTileCacheCap->setObjectName("spTileCacheCap");
    spTileCacheCap->setRange(0.0, 100000.0);
    spTileCacheCap->setDecimals(0);
    spTileCacheCap->setSuffix(" MB");
    lbCacheSize = new QLabel(gbImage);
    lbCacheSize->setObjectName("lbCacheSize");
    btnClearCache = new QPushButton(gbImage);
    btnClearCache->setObjectName("btnClearCache");
    // Clearing is left to OnClearCache, and with no handler set the button does nothing.
    connect(btnClearCache, &QPushButton::clicked, this, [this] {
        if (OnClearCache) OnClearCache();
    });
    lbImageMargin = new QLabel(gbImage);
    lbTileCacheCap = new QLabel(gbImage);
    auto* cacheRow = new QHBoxLayout;
    cacheRow->addWidget(lbCacheSize, 1);
    cacheRow->addWidget(btnClearCache);
    auto* image = new QFormLayout(gbImage);
    image->addRow(lbImageMargin, spImageMargin);
    image->addRow(lbTileCacheCap, spTileCacheCap);
    image->addRow(cacheRow);

    gbDrawing = new QGroupBox(this);
    ckDxfLabels = new QCheckBox(gbDrawing);
    ckDxfLabels->setObjectName("ckDxfLabels");
    ckDxf2DContours = new QCheckBox(gbDrawing);
    ckDxf2DContours->setObjectName("ckDxf2DContours");
    // Both lengths run from 0 up to fMax with two decimals, and 0 is their minimum.
    const auto length = [this](const char* szName, double fMax) {
        auto* spin = new QDoubleSpinBox(gbDrawing);
        spin->setObjectName(szName);
        spin->setRange(0.0, fMax);
        spin->setDecimals(2);
        return spin;
    };
    spLabelHeight = length("spLabelHeight", 1000.0);
    spLabelSpacing = length("spLabelSpacing", 100000.0);
    lbLabelHeight = new QLabel(gbDrawing);
    lbLabelSpacing = new QLabel(gbDrawing);
    auto* drawing = new QFormLayout(gbDrawing);
    drawing->addRow(ckDxfLabels);
    drawing->addRow(ckDxf2DContours);
    drawing->addRow(lbLabelHeight, spLabelHeight);
    drawing->addRow(lbLabelSpacing, spLabelSpacing);

    btnOk = new QPushButton(this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName("btnCancel");
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Ok is enabled only while the coordinate system chooser holds a choice. The check runs on
    // each ChoiceChanged.
    connect(OutputCrs, &TOutputCrsChooser::ChoiceChanged, this, [this] { btnOk->setEnabled(OutputCrs->Choice().has_value()); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    // Two columns: the program's own settings and its services on the left, what the images
    // and the exports are made with on the right.
    auto* top = new QHBoxLayout;
    top->addWidget(gbGeneral, 1);
    top->addWidget(gbCoordinates, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(gbKey);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(OutputCrs, 1);
    right->addWidget(gbDrawing);
    right->addWidget(gbImage);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(columns, 1);
    column->addLayout(buttons);
    // Comes last because it sets texts on every widget made above.
    RetranslateUi();
}

void TFormZorvikOptions::FillLists()
{
    // Cleared first, so calling FillLists again does not repeat the entries. The unit systems
    // carry 1 and 2 as item data.
    cbUMSystem->clear();
    cbUMSystem->addItem(Msg(1200), 1);
    cbUMSystem->addItem(Msg(1201), 2);
    HemisphereUTM->clear();
    HemisphereUTM->addItem(Msg(1210));
    HemisphereUTM->addItem(Msg(1211));
}

void TFormZorvikOptions::SetServices(TServicesInUse services)
{
    // Keeps the server names for later redraws, then redraws the table at once.
    FServices = std::move(services);
    UpdateServices();
}

bool TFormZorvikOptions::KeyMatters() const
{
    // The position lookup does not count, because its row never shows the key.
    return ckStaticMapImages->isChecked() || ckKeyedGeocoder->isChecked() || ckKeyedElevation->isChecked();
}

void TFormZorvikOptions::SetCacheSize(std::int64_t dBytes)
{
    // Kept so RetranslateUi can write the label again in the new language.
    FCacheBytes = dBytes;
    constexpr double kMB = 1024.0 * 1024.0;
    // Divides the bytes by 1024 squared and keeps one decimal, so 5,242,880 bytes give "5.0 MB".
    // With nothing cached, the Clear button is disabled.
    lbCacheSize->setText(tr("The cache holds %1 MB").arg(static_cast<double>(dBytes) / kMB, 0, 'f', 1));
    btnClearCache->setEnabled(dBytes > 0);
}

void TFormZorvikOptions::UpdateServices()
{
    const auto server = [](const std::string& s) { return QString::fromStdString(s); };
    const QString sNoKey = tr("no key");
    const QString sYourKey = tr("your key");
    // Each row shows the server in use for one purpose and whether it needs the key. The image row
    // names the static map when ckStaticMapImages is checked and the tile server otherwise.
    // Address search and elevations switch between the open and the keyed servers in the same way.
    const auto row = [&](int r, const QString& sUsed, bool bKey) {
        lbServiceUsed[r]->setText(sUsed);
        // The text is also the tooltip, so a server name cut off by the column width can still be
        // read.
        lbServiceUsed[r]->setToolTip(sUsed);
        lbServiceKey[r]->setText(bKey ? sYourKey : sNoKey);
    };
    row(kServiceTiles, tr("Map tiles: %1").arg(server(FServices.sTiles)), false);
    const bool bStatic = ckStaticMapImages->isChecked();
    row(kServiceImage,
        bStatic ? tr("Static map: %1").arg(server(FServices.sStaticMap)) : tr("Map tiles: %1").arg(server(FServices.sTiles)),
        bStatic);
    const bool bKeyedGeocoder = ckKeyedGeocoder->isChecked();
    row(kServiceGeocoder,
        bKeyedGeocoder ? tr("Keyed geocoder: %1").arg(server(FServices.sKeyedGeocoder))
                       : tr("Open search: %1").arg(server(FServices.sOpenGeocoder)),
        bKeyedGeocoder);
    const bool bKeyedElevation = ckKeyedElevation->isChecked();
    row(kServiceElevation,
        bKeyedElevation ? tr("Keyed service: %1").arg(server(FServices.sKeyedElevation))
                        : tr("Open API: %1, dataset %2").arg(server(FServices.sOpenElevation), ElevationDataset->text()),
        bKeyedElevation);
    // Map tiles, DEM sources and the start-up position never use the key.
    row(kServiceDem, server(FServices.sDemSources), false);
    row(kServicePosition, ckPositionLookup->isChecked() ? tr("IP lookup: %1").arg(server(FServices.sPositionLookup)) : tr("off"),
        false);
    // The key only matters while a service that needs it is chosen.
    const bool bKey = KeyMatters();
    GoogleKey->setEnabled(bKey);
    lbKey->setEnabled(bKey);
    // The dataset only applies to the open elevation API, so it is greyed out while the keyed
    // service is chosen.
    ElevationDataset->setEnabled(!bKeyedElevation);
    lbDataset->setEnabled(!bKeyedElevation);
}

// Both buttons pass their stored address to OpenWebPage with the opener given at construction.
void TFormZorvikOptions::btnGetGoogleKeyClick() { OpenWebPage(FOpener, FGetKeyUrl); }
void TFormZorvikOptions::btnVideoGoogleKeyClick() { OpenWebPage(FOpener, FKeyHowToUrl); }

void TFormZorvikOptions::changeEvent(QEvent* event)
{
    // Qt sends this when the application's translators change. The base class still gets the event
    // afterwards.
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QDialog::changeEvent(event);
}

void TFormZorvikOptions::RetranslateUi()
{
    setWindowTitle(tr("Options"));
    gbGeneral->setTitle(tr("General"));
    lbSystem->setText(tr("System"));
    lbLanguages->setText(tr("Languages"));
    ckPositionLookup->setText(tr("Find my position online at start-up"));
    // The entries carry no data, so an index alone says which language is meant, and reordering
    // this list changes that meaning.
    const QString names[] = {tr("English"), tr("Spanish"), tr("French"), tr("German"), tr("Italian"), tr("Dutch"), tr("Czech")};
    for (int i = 0; i < 7; ++i) cbLanguages->setItemText(i, names[i]);
    gbCoordinates->setTitle(tr("Coordinate system"));
    lbProjection->setText(tr("UTM projection"));
    ckUTMAuto->setText(tr("Automatic"));
    lbZone->setText(tr("Zone"));
    lbHemisphere->setText(tr("Hemisphere"));
    gbKey->setTitle(tr("Services"));
    lbServiceHeader[0]->setText(tr("Service"));
    lbServiceHeader[1]->setText(tr("In use"));
    lbServiceHeader[2]->setText(tr("Key"));
    lbServiceName[kServiceTiles]->setText(tr("Map"));
    lbServiceName[kServiceImage]->setText(tr("Image"));
    lbServiceName[kServiceGeocoder]->setText(tr("Address search"));
    lbServiceName[kServiceElevation]->setText(tr("Elevation service"));
    lbServiceName[kServiceDem]->setText(tr("DEM sources"));
    lbServiceName[kServicePosition]->setText(tr("Position at start-up"));
    ckStaticMapImages->setText(tr("Images from the static map service (needs the key)"));
    ckKeyedGeocoder->setText(tr("Address search with the key's geocoder"));
    ckKeyedElevation->setText(tr("Elevations from the keyed service (needs the key)"));
    lbDataset->setText(tr("Elevation dataset"));
    lbKey->setText(tr("Google Key "));
    gbImage->setTitle(tr("Image and tile cache"));
    lbImageMargin->setText(tr("Margin around the zone"));
    lbTileCacheCap->setText(tr("Tile cache size limit"));
    btnClearCache->setText(tr("Clear cache"));
    // The cache line and the services table are built from translated pieces, so they are rebuilt
    // here rather than just relabelled.
    SetCacheSize(FCacheBytes);
    UpdateServices();
    gbDrawing->setTitle(tr("Drawing (DXF)"));
    ckDxfLabels->setText(tr("Elevation labels on the index contours"));
    ckDxf2DContours->setText(tr("Contours also as 2D polylines at their elevation"));
    lbLabelHeight->setText(tr("Label height"));
    lbLabelSpacing->setText(tr("Label spacing"));
    // Shown while the spin box sits at 0, its minimum.
    spLabelHeight->setSpecialValueText(tr("automatic"));
    spLabelSpacing->setSpecialValueText(tr("automatic"));
    btnGetGoogleKey->setText(tr("Get Google API Key"));
    btnVideoGoogleKey->setText(tr("How to get Google Maps Api Key"));
    btnOk->setText(tr("Ok"));
    btnCancel->setText(tr("Cancel"));
}

} // namespace varnolt
