/*
 * Lays out a fixed 520 by 300 frameless dialog with a picture label and a link label over it. The
 * constructor only places the labels; picture and link text are filled in at each activation.
 * Mouse releases on the picture arrive through the event filter, since QLabel has no click signal.
 */
#include "core/forms/about.h"

#include "core/forms/artwork.h"
#include "core/forms/uifont.h"
#include "core/product.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace jxc {

TF_About::TF_About()
{
    setObjectName(QStringLiteral("F_About"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(520, 300);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 520, 300);
    Image1->setScaledContents(true);
    Image1->installEventFilter(this);
    homeUrl = new QLabel(this);
    homeUrl->setObjectName(QStringLiteral("homeUrl"));
    homeUrl->setTextFormat(Qt::RichText);
    homeUrl->setOpenExternalLinks(true);
    // Created after Image1 and so stacked above it; a click here goes to this label and does not
    // reach the picture's filter.
    homeUrl->setGeometry(28, 258, 464, 24);
    homeUrl->setStyleSheet(QStringLiteral("QLabel{color:#dbe9f7;background:transparent;} a{color:#ffffff;}"));
    closeOnEscape();
}

void TF_About::FormActivate()
{
    applyUiFontSize(this);
    Image1->setPixmap(aboutPicture(size()));
    // The label renders rich text, so the address is escaped before it fills both places.
    homeUrl->setText(QStringLiteral("<a href=\"%1\" style=\"color:#ffffff\">%1</a>").arg(productWebAddress.toHtmlEscaped()));
}

void TF_About::Image1Click() { closeForm(); }

bool TF_About::eventFilter(QObject* o, QEvent* e)
{
    if (o == Image1 && e->type() == QEvent::MouseButtonRelease) {
        Image1Click();
        return true;
    }
    return ui::Form::eventFilter(o, e);
}

}  // namespace jxc
