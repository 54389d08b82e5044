#include "core/forms/xtsd.h"

#include "core/loginstate.h"
#include "core/forms/uifont.h"
#include "core/passwords.h"
#include "core/product.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TF_Xtsd::TF_Xtsd()
{
    setObjectName(QStringLiteral("F_Xtsd"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(420, 250);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("lockFrame"));
    frame->setStyleSheet(QStringLiteral(
        "#lockFrame{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #24476b,stop:1 #16304a);"
        "border:1px solid #0d1f30;border-radius:6px;}"
        "#lockFrame QLabel{color:#eaf2fb;background:transparent;}"
        "#lockTitle{font-size:15pt;font-weight:bold;}"));
    lay->addWidget(frame);
    auto* g = new QGridLayout(frame);
    g->setContentsMargins(36, 26, 36, 26);
    g->setVerticalSpacing(14);
    auto* title = new QLabel(QStringLiteral("系统已锁定"), frame);
    title->setObjectName(QStringLiteral("lockTitle"));
    title->setAlignment(Qt::AlignCenter);
    g->addWidget(title, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("操作员："), frame), 1, 0);
    lAdmin = new QLabel(frame);
    lAdmin->setObjectName(QStringLiteral("lAdmin"));
    g->addWidget(lAdmin, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("密　码："), frame), 2, 0);
    tpwd = new QLineEdit(frame);
    tpwd->setObjectName(QStringLiteral("tpwd"));
    tpwd->setEchoMode(QLineEdit::Password);
    tpwd->setMinimumHeight(28);
    g->addWidget(tpwd, 2, 1);
    btnOK = new QPushButton(QStringLiteral("解    锁(F5)"), frame);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setMinimumHeight(30);
    g->addWidget(btnOK, 3, 0, 1, 2);
    connect(btnOK, &QPushButton::clicked, this, [this] { ui::guarded([this] { btnOKClick(); }); });
    connect(tpwd, &QLineEdit::returnPressed, this, [this] { ui::guarded([this] { btnOKClick(); }); });
}

void TF_Xtsd::FormActivate()
{
    applyUiFontSize(this);
    unlocked_ = false;
    lAdmin->setText(adminName);
    tpwd->clear();
    tpwd->setFocus();
}

bool TF_Xtsd::FormKeyDown(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5:
        ui::guarded([this] { btnOKClick(); });
        return true;
    case Qt::Key_Escape:
        return true;  // the lock does not give way to Esc
    default:
        return false;
    }
}

void TF_Xtsd::btnOKClick()
{
    // Compared as the login compares: the same form the operator windows store, case-sensitive.
    if (operatorPasswordMatches(adminName, tpwd->text())) {
        unlocked_ = true;
        accept();
        return;
    }
    ui::showInfo(QStringLiteral("用户密码错误，请重新输入！"));
    tpwd->clear();
    tpwd->setFocus();
}

}  // namespace jxc
