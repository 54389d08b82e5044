/*
 * Builds the help window and sends its buttons on to other windows or pages. The constructor lays
 * out a viewer in a tab control over a row of buttons; each activation sets the font size, returns
 * to the viewer's tab and loads readme.htm from the program's folder. The window keeps no data of
 * its own between clicks.
 */
#include "core/forms/rjbz.h"

#include "core/forms/about.h"
#include "core/forms/uifont.h"
#include "core/forms/mryt.h"
#include "core/forms/windowopen.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/product.h"
#include "platform/ui/kit.h"
#include "platform/win/programdir.h"
#include "platform/win/registry.h"

#include <QLabel>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace jxc {

TF_Rjbz::TF_Rjbz()
{
    setObjectName(QStringLiteral("F_Rjbz"));
    setWindowTitle(QStringLiteral("软件帮助"));
    resize(900, 640);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 10, 10, 10);
    PageControl1 = new QTabWidget(this);
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // Without this the viewer would try to load a web link itself, and QTextBrowser fetches
    // nothing from the network.
    WebBrowser1->setOpenExternalLinks(true);
    // The help pages are written for a light page: they stay readable in a dark skin.
    WebBrowser1->setStyleSheet(QStringLiteral("QTextBrowser{background:#ffffff;color:#1f2933;}"));
    PageControl1->addTab(WebBrowser1, QStringLiteral("在线帮助"));
    auto* page2 = new QLabel(QStringLiteral("软件帮助"), this);
    PageControl1->addTab(page2, QStringLiteral("软件帮助"));
    // The second tab stays in the control but out of sight, so index 0, which FormActivate
    // selects, is the only page shown.
    PageControl1->setTabVisible(1, false);
    lay->addWidget(PageControl1, 1);

    auto* row = new ui::ButtonRow(this);
    row->minimumButtonWidth(96);
    btn_Jszc = row->add(QStringLiteral("技术支持"), this, &TF_Rjbz::btn_JszcClick);
    btn_Mryt = row->add(QStringLiteral("每日一贴"), this, &TF_Rjbz::btn_MrytClick);
    btn_Guide = row->add(QStringLiteral("使用向导"), this, &TF_Rjbz::btn_GuideClick);
    btn_About = row->add(QStringLiteral("关于软件"), this, &TF_Rjbz::btn_AboutClick);
    btn_Exit1 = row->add(QStringLiteral("退出"), this, &TF_Rjbz::btn_Exit1Click);
    lay->addLayout(row);
    // The button stays enabled without its window: the hint gives the reason, and the click still
    // goes through openWindowOrSay.
    if (!isWindowBuilt(QStringLiteral("TF_Guide"))) btn_Guide->setToolTip(kWindowNotBuilt);
    closeOnEscape();
    keys().defaultButton(btn_Exit1);
}

void TF_Rjbz::FormActivate()
{
    applyUiFontSize(this);
    PageControl1->setCurrentIndex(0);
    WebBrowser1->setSource(QUrl::fromLocalFile(win::programPath(QStringLiteral("readme.htm"))));
}

void TF_Rjbz::btn_JszcClick() { win::openPage(productWebAddress); }

void TF_Rjbz::btn_MrytClick() { showTipOfTheDay(); }

void TF_Rjbz::btn_GuideClick() { openWindowOrSay(QStringLiteral("TF_Guide"), Keep::Freed); }

void TF_Rjbz::btn_AboutClick()
{
    TF_About about;
    about.showModal();
}

void TF_Rjbz::btn_Exit1Click() { closeForm(); }

}  // namespace jxc
