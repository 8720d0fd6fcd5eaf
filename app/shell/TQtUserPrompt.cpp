/*
 * Shows the IUserPrompt questions and errors as modal QMessageBox runs through RunBox, then maps
 * the pressed button to a TAnswer; the message identifier is not used.
 */
#include "app/shell/TQtUserPrompt.h"

#include <QMessageBox>

namespace varnolt {
namespace {

QMessageBox::StandardButton RunBox(QWidget* parent, QMessageBox::Icon icon, const std::string& sText,
                                   QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escapeButton)
{
    QMessageBox box(icon, QStringLiteral("Varnolt"), QString::fromStdString(sText), buttons, parent);
    // Plain text, so characters such as "<" in file names show as typed instead of being read as
    // markup.
    box.setTextFormat(Qt::PlainText);
    box.setEscapeButton(escapeButton);
    const auto clicked = box.exec();
    // exec answers the pressed button; closing the box counts as the escape button.
    return clicked == -1 ? escapeButton : static_cast<QMessageBox::StandardButton>(clicked);
}

// Any button other than Yes or No, including the escape button Cancel and the Ok of an error box,
// counts as Cancel.
TAnswer ToAnswer(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes: return TAnswer::Yes;
    case QMessageBox::No: return TAnswer::No;
    default: return TAnswer::Cancel;
    }
}

} // namespace

TQtUserPrompt::TQtUserPrompt(QWidget* parent) : FParent(parent) {}

TAnswer TQtUserPrompt::AskYesNo(int, const std::string& sText)
{
    return ToAnswer(RunBox(FParent, QMessageBox::Question, sText, QMessageBox::Yes | QMessageBox::No, QMessageBox::No));
}

TAnswer TQtUserPrompt::AskYesNoCancel(int, const std::string& sText)
{
    return ToAnswer(RunBox(FParent, QMessageBox::Question, sText, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                           QMessageBox::Cancel));
}

void TQtUserPrompt::ShowError(int, const std::string& sText)
{
    // The answer of the OK-only box is discarded.
    RunBox(FParent, QMessageBox::Critical, sText, QMessageBox::Ok, QMessageBox::Ok);
}

} // namespace varnolt
