#pragma once

#include "core/ports/IUserPrompt.h"

#include <QPointer>
#include <QWidget>

namespace varnolt {

/// The program's message boxes: captioned "Varnolt", questions with the question icon,
/// errors with the OK button and the error icon. The texts arrive formatted and translated.
/// Each box is modal to the parent window (or application-modal without one).
class TQtUserPrompt final : public IUserPrompt {
public:
    explicit TQtUserPrompt(QWidget* parent);
    /// The window the dialogs open over from now on (the main window once it exists).
    void SetParent(QWidget* parent) { FParent = parent; }

    /// Yes and No; closing the box (Escape) answers No.
    TAnswer AskYesNo(int dMsgId, const std::string& sText) override;
    /// Yes, No and Cancel; closing the box (Escape) answers Cancel.
    TAnswer AskYesNoCancel(int dMsgId, const std::string& sText) override;
    void ShowError(int dMsgId, const std::string& sText) override;

private:
    QPointer<QWidget> FParent;
};

} // namespace varnolt
