/*
 * Builds the About box with fixed pixel positions and fills its texts in RetranslateUi, which the
 * constructor, each language change and SetMapCredit all call. The version and address labels are
 * watched by an event filter, so a left click on either opens the makers' documentation page
 * through the given opener, with quotes escaped by OpenWebPage. That address is fixed once, at
 * construction.
 */
#include "app/shell/TFormAbout.h"

#include "app/ports/IWebPageOpener.h"
#include "app/shell/AppResources.h"
#include "app/shell/ProjectLinks.h"
#include "app/shell/VersionInfo.h"
#include "core/MessageIds.h"
#include "core/MessageTable.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QTextEdit>
#include <QUrl>

namespace varnolt {
namespace {

// Client size of the box and the places of its parts, top to bottom, in pixels.
constexpr int kClientWidth = 489;
constexpr int kClientHeight = 571;
constexpr int kLogoWidth = 353;
constexpr int kLogoHeight = 81;
constexpr int kBadgeSide = 64;
// The text parts are 477 px wide, leaving 6 px margins in the 489 px client width; stacked down
// from y 6, the last label ends at 551 + 18 = 569, inside the height of 571.
constexpr int kTextWidth = 477;
constexpr int kTextHeight = 404;

// A label that shows a pointing hand, used for the two labels that react to clicks through the
// event filter.
QLabel* LinkLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

TFormAbout::TFormAbout(IWebPageOpener& opener, QWidget* parent) : TCentredDialog(parent), FOpener(opener)
{
    // Must run before the ":/icons/" pictures below are loaded, since the static library's
    // resources are not registered on their own.
    InitAppResources();
    setObjectName("FormAbout");
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString());
    setFixedSize(kClientWidth, kClientHeight);
    // Needs the application object, because the page is looked for relative to the running
    // program.
    FWebAddress = QString::fromStdString(MakersWebSiteUrl());

    imgLogo = new QLabel(this);
    imgLogo->setObjectName("imgLogo");
    imgLogo->setGeometry(6, 6, kLogoWidth, kLogoHeight);
    imgLogo->setPixmap(QIcon(QStringLiteral(":/icons/logo.svg")).pixmap(QSize(kLogoWidth, kLogoHeight)));

    // The program's icon, drawn inactive, balances the logo at the top right.
    imgBadge = new QLabel(this);
    imgBadge->setObjectName("imgBadge");
    // Right edge minus margin, side and an 8 px gap gives x = 489 - 6 - 64 - 8 = 411; centring on
    // the logo's height gives y = 6 + (81 - 64) / 2 = 14 with integer division.
    imgBadge->setGeometry(kClientWidth - 6 - kBadgeSide - 8, 6 + (kLogoHeight - kBadgeSide) / 2, kBadgeSide, kBadgeSide);
    imgBadge->setPixmap(QIcon(QStringLiteral(":/icons/varnolt.svg")).pixmap(QSize(kBadgeSide, kBadgeSide), QIcon::Disabled));
    imgBadge->setEnabled(false);

    lbVersion = LinkLabel("lbVersion", this);
    lbVersion->setGeometry(6, 94, kTextWidth, 20);
    lbVersion->installEventFilter(this);

    RichEditAbout = new QTextEdit(this);
    RichEditAbout->setObjectName("RichEditAbout");
    RichEditAbout->setGeometry(6, 118, kTextWidth, kTextHeight);
    RichEditAbout->setReadOnly(true);
    RichEditAbout->setFrameShape(QFrame::NoFrame);
    RichEditAbout->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEditAbout->setLineWrapMode(QTextEdit::WidgetWidth);

    lbWebAddress = LinkLabel("lbWebAddress", this);
    lbWebAddress->setGeometry(6, 526, kTextWidth, 18);
    // The tooltip shows the whole readable address, since the label text itself may be shortened.
    lbWebAddress->setToolTip(QUrl(FWebAddress).toDisplayString());
    lbWebAddress->installEventFilter(this);
    QPalette linkPalette = lbWebAddress->palette();
    // The link colour is copied into the text colour so the label looks like a link.
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Link));
    lbWebAddress->setPalette(linkPalette);

    Bevel = new QFrame(this);
    Bevel->setObjectName("Bevel");
    Bevel->setFrameShape(QFrame::HLine);
    Bevel->setFrameShadow(QFrame::Sunken);
    Bevel->setGeometry(6, 547, kTextWidth, 2);

    lbRights = new QLabel(this);
    lbRights->setObjectName("lbRights");
    lbRights->setGeometry(6, 551, kTextWidth, 18);
    QFont bold = lbRights->font();
    bold.setBold(true);
    lbRights->setFont(bold);

    RetranslateUi();
}

QString TFormAbout::VersionText(const std::string& sVersion, const std::string& sReleaseDate)
{
    const std::string sPattern = MessageText(msg::kVersionLine);
    // The pattern is filled in two passes, the version first and then the release date.
    return QString::fromStdString(FormatMessageText(FormatMessageText(sPattern, sVersion), sReleaseDate));
}

QStringList TFormAbout::NoticeLines()
{
    const QString blank = QStringLiteral(" ");
    return {
        blank,
        blank,
        tr("Copyright (C) the Varnolt developers."),
        tr("All Rights Reserved"),
        blank,
        tr("Varnolt and the Varnolt logo are the names and marks of the Varnolt project."),
        blank,
        tr("Portions use the FreeImage open source image library."),
        tr("See https://freeimage.sourceforge.io for details on the FreeImage project."),
        tr("FreeImage is used under the GNU license."),
        blank,
        tr("Portions use the assimp open source library."),
        tr("Open Asset Import Library (assimp), Copyright (c) the assimp team, used under the BSD license."),
        blank,
        tr("Technology of the Qt toolkit is used under licence (GNU LGPL version 3)."),
        blank,
        tr("The map page is drawn with the Leaflet library, Copyright (c) Volodymyr Agafonkin and the Leaflet "
           "contributors, used under the BSD license."),
        blank,
        tr("DXF is a registered trademark of Autodesk, Inc."),
        blank,
        tr("The terrain modeller (TIN triangulation) and the contour line modeller are Varnolt's own."),
        blank,
        tr("This software uses data of NASA's Shuttle Radar Topography Mission (SRTM)."),
    };
}

void TFormAbout::cxLabel2Click() { OpenWebPage(FOpener, FWebAddress.toStdString()); }

bool TFormAbout::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == lbVersion || watched == lbWebAddress) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        cxLabel2Click();
        // Returning true consumes the release, so the label does no further handling of it.
        return true;
    }
    return TCentredDialog::eventFilter(watched, event);
}

void TFormAbout::SetMapCredit(const QString& sCredit)
{
    FMapCredit = sCredit;
    RetranslateUi();
}

void TFormAbout::RetranslateUi()
{
    lbVersion->setText(VersionText(GetProductVersion(), GetReleaseDate()));
    QStringList lines = NoticeLines();
    // The credit goes after the notices, separated by a one-blank line like the groups above it.
    if (!FMapCredit.isEmpty()) lines << QStringLiteral(" ") << tr("Map and image tiles: %1").arg(FMapCredit);
    RichEditAbout->setPlainText(lines.join(QLatin1Char('\n')));
    const QString address = QUrl(FWebAddress).toDisplayString();
    // Elided in the middle to the label's 477 px, so both the start of the address and the page
    // name stay visible on a long path.
    lbWebAddress->setText(lbWebAddress->fontMetrics().elidedText(address, Qt::ElideMiddle, kTextWidth));
    lbRights->setText(tr("Copyright (C) the Varnolt developers. All rights reserved."));
}

} // namespace varnolt
