#include "app/mainwindow/TFormZorvikOptions.h"

#include "app/mainwindow/TOutputCrsChooser.h"

#include "app/ports/IWebPageOpener.h"
#include "core/MessageTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varnolt {

namespace {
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
    for (int i = 0; i < 7; ++i) cbLanguages->addItem(QString());
    ckPositionLookup = new QCheckBox(gbGeneral);
    ckPositionLookup->setObjectName("ckPositionLookup");
    lbSystem = new QLabel(gbGeneral);
    lbLanguages = new QLabel(gbGeneral);
    auto* general = new QFormLayout(gbGeneral);
    general->addRow(lbSystem, cbUMSystem);
    general->addRow(lbLanguages, cbLanguages);
    general->addRow(ckPositionLookup);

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

    gbKey = new QGroupBox(this);
    GoogleKey = new QLineEdit(gbKey);
    GoogleKey->setObjectName("GoogleKey");
    btnGetGoogleKey = new QPushButton(gbKey);
    btnGetGoogleKey->setObjectName("btnGetGoogleKey");
    btnVideoGoogleKey = new QPushButton(gbKey);
    btnVideoGoogleKey->setObjectName("btnVideoGoogleKey");
    ckStaticMapImages = new QCheckBox(gbKey);
    ckStaticMapImages->setObjectName("ckStaticMapImages");
    ckKeyedGeocoder = new QCheckBox(gbKey);
    ckKeyedGeocoder->setObjectName("ckKeyedGeocoder");
    auto* key = new QVBoxLayout(gbKey);
    key->addWidget(GoogleKey);
    key->addWidget(ckStaticMapImages);
    key->addWidget(ckKeyedGeocoder);
    key->addWidget(btnGetGoogleKey);
    key->addWidget(btnVideoGoogleKey);
    connect(btnGetGoogleKey, &QPushButton::clicked, this, &TFormZorvikOptions::btnGetGoogleKeyClick);
    connect(btnVideoGoogleKey, &QPushButton::clicked, this, &TFormZorvikOptions::btnVideoGoogleKeyClick);

    gbDrawing = new QGroupBox(this);
    ckDxfLabels = new QCheckBox(gbDrawing);
    ckDxfLabels->setObjectName("ckDxfLabels");
    ckDxf2DContours = new QCheckBox(gbDrawing);
    ckDxf2DContours->setObjectName("ckDxf2DContours");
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
    connect(OutputCrs, &TOutputCrsChooser::ChoiceChanged, this, [this] { btnOk->setEnabled(OutputCrs->Choice().has_value()); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    // Two columns: the program's own settings on the left, what the exports are written in
    // and with on the right.
    auto* left = new QVBoxLayout;
    left->addWidget(gbGeneral);
    left->addWidget(gbCoordinates);
    left->addWidget(gbKey);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(OutputCrs, 1);
    right->addWidget(gbDrawing);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(columns, 1);
    column->addLayout(buttons);
    RetranslateUi();
}

void TFormZorvikOptions::FillLists()
{
    cbUMSystem->clear();
    cbUMSystem->addItem(Msg(1200), 1);
    cbUMSystem->addItem(Msg(1201), 2);
    HemisphereUTM->clear();
    HemisphereUTM->addItem(Msg(1210));
    HemisphereUTM->addItem(Msg(1211));
}

void TFormZorvikOptions::btnGetGoogleKeyClick() { OpenWebPage(FOpener, FGetKeyUrl); }
void TFormZorvikOptions::btnVideoGoogleKeyClick() { OpenWebPage(FOpener, FKeyHowToUrl); }

void TFormZorvikOptions::changeEvent(QEvent* event)
{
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
    const QString names[] = {tr("English"), tr("Spanish"), tr("French"), tr("German"), tr("Italian"), tr("Dutch"), tr("Czech")};
    for (int i = 0; i < 7; ++i) cbLanguages->setItemText(i, names[i]);
    gbCoordinates->setTitle(tr("Coordinate system"));
    lbProjection->setText(tr("UTM projection"));
    ckUTMAuto->setText(tr("Automatic"));
    lbZone->setText(tr("Zone"));
    lbHemisphere->setText(tr("Hemisphere"));
    gbKey->setTitle(tr("Google Key "));
    ckStaticMapImages->setText(tr("Images from the static map service (needs the key)"));
    ckKeyedGeocoder->setText(tr("Address search with the key's geocoder"));
    gbDrawing->setTitle(tr("Drawing (DXF)"));
    ckDxfLabels->setText(tr("Elevation labels on the index contours"));
    ckDxf2DContours->setText(tr("Contours also as 2D polylines at their elevation"));
    lbLabelHeight->setText(tr("Label height"));
    lbLabelSpacing->setText(tr("Label spacing"));
    spLabelHeight->setSpecialValueText(tr("automatic"));
    spLabelSpacing->setSpecialValueText(tr("automatic"));
    btnGetGoogleKey->setText(tr("Get Google API Key"));
    btnVideoGoogleKey->setText(tr("How to get Google Maps Api Key"));
    btnOk->setText(tr("Ok"));
    btnCancel->setText(tr("Cancel"));
}

} // namespace varnolt
