/*
 * Builds two dialogs that only gather choices: the paper for a survey sheet, and the reference
 * plane for a cut and fill. The cut and fill dialog keeps the three points it is given. SetPoints
 * shows them in a table where only the heights can be edited. Points reads back what SetPoints
 * stored, with the heights as typed.
 */
#include "app/mainwindow/TFormAnalysis.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace varnolt {

namespace {

// Ok accepts and Cancel rejects, so exec() reports which one was pressed.
void AddOkCancel(QDialog& dlg, QVBoxLayout& layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout.addWidget(buttons);
}

// Heights are shown with two decimals. Points compares against this same text to tell an edited
// height from one left alone.
QString HeightText(double z) { return QString::number(z, 'f', 2); }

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
    rbThreePoints = new QRadioButton(tr("Plane through three points"), this);
    rbThreePoints->setObjectName("rbThreePoints");
    twPoints = new QTableWidget(3, 3, this);
    twPoints->setObjectName("twPoints");
    twPoints->setHorizontalHeaderLabels({tr("Easting (m)"), tr("Northing (m)"), tr("Height (m)")});
    twPoints->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    twPoints->horizontalHeader()->setMinimumSectionSize(110);
    twPoints->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    twPoints->setMinimumWidth(380);
    btnPick = new QPushButton(tr("Pick in the survey view"), this);
    btnPick->setObjectName("btnPick");
    // Picking closes the dialog as rejected with bPickRequested set, so a caller that checks only
    // the result sees a cancel.
    connect(btnPick, &QPushButton::clicked, this, [this] {
        bPickRequested = true;
        reject();
    });
    rbBestFit = new QRadioButton(tr("Best-fit plane"), this);
    rbBestFit->setObjectName("rbBestFit");
    // Checked before the toggled links exist, so no signal fires here. edHeight starts enabled
    // anyway, and the table is disabled by hand below.
    rbHeight->setChecked(true);
    connect(rbHeight, &QRadioButton::toggled, edHeight, &QLineEdit::setEnabled);
    connect(rbThreePoints, &QRadioButton::toggled, twPoints, &QWidget::setEnabled);
    twPoints->setEnabled(false);
    // Fills all nine cells with empty read-only items, so Points always finds an item in column 2.
    SetPoints({});
    layout->addWidget(rbHeight);
    layout->addWidget(edHeight);
    layout->addWidget(rbThreePoints);
    layout->addWidget(twPoints);
    layout->addWidget(btnPick);
    layout->addWidget(rbBestFit);
    AddOkCancel(*this, *layout);
}

void TFormCutFill::SetPoints(const std::vector<TPoint3D>& points)
{
    // A list of any other length is treated as none, which keeps HasPoints and the row indexing
    // below in step.
    FPoints = points.size() == 3 ? points : std::vector<TPoint3D>{};
    for (int row = 0; row < 3; ++row) {
        const bool bPoint = !FPoints.empty();
        const TPoint3D p = bPoint ? FPoints[static_cast<std::size_t>(row)] : TPoint3D{};
        const QString texts[3] = {bPoint ? QString::number(p.fX, 'f', 2) : QString(),
                                  bPoint ? QString::number(p.fY, 'f', 2) : QString(), bPoint ? HeightText(p.fZ) : QString()};
        for (int col = 0; col < 3; ++col) {
            auto* item = new QTableWidgetItem(texts[col]);
            // Only a picked point's height can be typed over.
            if (col < 2 || !bPoint) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            twPoints->setItem(row, col, item);
        }
    }
}

std::optional<std::vector<TPoint3D>> TFormCutFill::Points(QString& sBadHeight) const
{
    sBadHeight.clear();
    // Without points the result is nullopt with sBadHeight empty, which tells this case apart from
    // a bad height.
    if (!HasPoints()) return std::nullopt;
    std::vector<TPoint3D> points = FPoints;
    for (int row = 0; row < 3; ++row) {
        TPoint3D& p = points[static_cast<std::size_t>(row)];
        const QString sText = twPoints->item(row, 2)->text();
        // A height left as shown keeps the model's value in full.
        if (sText == HeightText(p.fZ)) continue;
        bool bNumber = false;
        // The copy is needed because replace changes the string in place. Text that parses to
        // infinity or not-a-number is refused, just like text that is no number.
        p.fZ = QString(sText).trimmed().replace(',', '.').toDouble(&bNumber);
        if (!bNumber || !std::isfinite(p.fZ)) {
            sBadHeight = sText;
            return std::nullopt;
        }
    }
    return points;
}

} // namespace varnolt
