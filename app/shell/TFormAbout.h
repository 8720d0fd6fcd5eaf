#pragma once

#include "app/shell/TCentredDialog.h"
#include <QStringList>

class QFrame;
class QLabel;
class QTextEdit;

namespace varnolt {

class IWebPageOpener;

/// The About box: the product logo, the version and release date, the notices about the
/// libraries and data the program uses, the makers' web address and their rights notice.
/// The version label and the address label open the makers' web site.
///
/// Shown modally by the main window: `TFormAbout box(opener, this); box.exec();`.
class TFormAbout final : public TCentredDialog {
    Q_OBJECT
public:
    TFormAbout(IWebPageOpener& opener, QWidget* parent);

    /// The version line: message 2713 of the table in the language in use, filled with the
    /// version and the date ("Version  1.2.0 ( Released on 14/03/2019 )"). An empty version
    /// leaves its place empty.
    static QString VersionText(const std::string& sVersion, const std::string& sReleaseDate);

    /// The lines of the notice text in the language in use, in their fixed order; a line
    /// holding one blank separates the groups.
    static QStringList NoticeLines();

    /// Adds the credit line of the map and image services in use after the notices (empty:
    /// none); kept through a change of language.
    void SetMapCredit(const QString& sCredit);

    /// Opens the makers' web site (the version label's and the address label's click).
    void cxLabel2Click();

    QLabel* imgLogo = nullptr;
    QLabel* imgBadge = nullptr;
    QLabel* lbVersion = nullptr;
    QTextEdit* RichEditAbout = nullptr;
    QLabel* lbWebAddress = nullptr;
    QFrame* Bevel = nullptr;
    QLabel* lbRights = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void RetranslateUi() override;

private:
    IWebPageOpener& FOpener;
    QString FWebAddress;
    QString FMapCredit;
};

} // namespace varnolt
