#include "core/forms/rjbz.h"

#include "core/forms/about.h"
#include "core/forms/uifont.h"
#include "core/forms/mryt.h"
#include "core/forms/windowopen.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/settings.h"
#include "core/product.h"
#include "platform/ui/application.h"
#include "platform/win/programdir.h"
#include "platform/win/registry.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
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
    WebBrowser1->setOpenExternalLinks(true);
    PageControl1->addTab(WebBrowser1, QStringLiteral("在线帮助"));
    auto* page2 = new QLabel(QStringLiteral("软件帮助"), this);
    PageControl1->addTab(page2, QStringLiteral("软件帮助"));
    PageControl1->setTabVisible(1, false);
    lay->addWidget(PageControl1, 1);

    btn_Jszc = new QPushButton(QStringLiteral("技术支持"), this);
    btn_Mryt = new QPushButton(QStringLiteral("每日一贴"), this);
    btn_Guide = new QPushButton(QStringLiteral("使用向导"), this);
    btn_About = new QPushButton(QStringLiteral("关于软件"), this);
    btn_Exit1 = new QPushButton(QStringLiteral("退出"), this);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : {btn_Jszc, btn_Mryt, btn_Guide, btn_About, btn_Exit1}) {
        b->setMinimumWidth(96);
        row->addWidget(b);
    }
    lay->addLayout(row);
    if (!isWindowBuilt(QStringLiteral("TF_Guide"))) btn_Guide->setToolTip(kWindowNotBuilt);

    connect(btn_Jszc, &QPushButton::clicked, this, [this] { ui::guarded([this] { btn_JszcClick(); }); });
    connect(btn_Mryt, &QPushButton::clicked, this, [this] { ui::guarded([this] { btn_MrytClick(); }); });
    connect(btn_Guide, &QPushButton::clicked, this, [this] { ui::guarded([this] { btn_GuideClick(); }); });
    connect(btn_About, &QPushButton::clicked, this, [this] { ui::guarded([this] { btn_AboutClick(); }); });
    connect(btn_Exit1, &QPushButton::clicked, this, [this] { ui::guarded([this] { btn_Exit1Click(); }); });
}

void TF_Rjbz::FormActivate()
{
    applyUiFontSize(this);
    PageControl1->setCurrentIndex(0);
    WebBrowser1->setSource(QUrl::fromLocalFile(win::programPath(QStringLiteral("readme.htm"))));
}

void TF_Rjbz::btn_JszcClick() { win::shellOpen(productWebAddress); }

void TF_Rjbz::btn_MrytClick() { showTipOfTheDay(); }

void TF_Rjbz::btn_GuideClick() { openWindow(QStringLiteral("TF_Guide"), Keep::Freed); }

void TF_Rjbz::btn_AboutClick()
{
    TF_About about;
    about.showModal();
}

void TF_Rjbz::btn_Exit1Click() { closeForm(); }

bool TF_Rjbz::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        closeForm();
        return true;
    }
    return false;
}

}  // namespace jxc
