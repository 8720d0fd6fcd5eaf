#pragma once

#include <QDialog>

namespace varnolt {

/// A window of the program's own design: it opens centred on its screen and sets its designed
/// texts again whenever the interface language changes.
class TCentredDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    /// Sets every designed text in the language in use; called on each language change.
    virtual void RetranslateUi() = 0;

    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

} // namespace varnolt
