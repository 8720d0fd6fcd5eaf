#include "app/mainwindow/TFormAnalysis.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace varnolt {

namespace {

void AddOkCancel(QDialog& dlg, QVBoxLayout& layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout.addWidget(buttons);
}

} // namespace

TFormSheetPaper::TFormSheetPaper(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFormSheetPaper");
    setWindowTitle(tr("Survey sheet"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbPaperSize = new QComboBox(this);
    cbPaperSize->setObjectName("cbPaperSize");
    cbPaperSize->addItems({QStringLiteral("A4"), QStringLiteral("A3")});
    cbOrientation = new QComboBox(this);
    cbOrientation->setObjectName("cbOrientation");
    cbOrientation->addItems({tr("Landscape"), tr("Portrait")});
    form->addRow(tr("Paper"), cbPaperSize);
    form->addRow(tr("Orientation"), cbOrientation);
    layout->addLayout(form);
    AddOkCancel(*this, *layout);
}

TFormCutFill::TFormCutFill(QWidget* parent) : QDialog(parent)
{
    setObjectName("TFormCutFill");
    setWindowTitle(tr("Cut and fill"));
    auto* layout = new QVBoxLayout(this);
    rbHeight = new QRadioButton(tr("Horizontal plane at height (m)"), this);
    rbHeight->setObjectName("rbHeight");
    edHeight = new QLineEdit(this);
    edHeight->setObjectName("edHeight");
    rbBestFit = new QRadioButton(tr("Best-fit plane"), this);
    rbBestFit->setObjectName("rbBestFit");
    rbHeight->setChecked(true);
    connect(rbHeight, &QRadioButton::toggled, edHeight, &QLineEdit::setEnabled);
    layout->addWidget(rbHeight);
    layout->addWidget(edHeight);
    layout->addWidget(rbBestFit);
    AddOkCancel(*this, *layout);
}

} // namespace varnolt
