/*
 * Builds the lock window and releases it only for the logged-in operator's password. Each
 * activation locks it afresh and empties the entry. The button, Enter in the password field and
 * the default key action all lead to btnOKClick, which either sets unlocked_ and accepts or asks
 * for the password again.
 */
#include "core/forms/xtsd.h"

#include "core/loginstate.h"
#include "core/forms/uifont.h"
#include "core/passwords.h"
#include "core/product.h"
#include "platform/ui/kit.h"
#include "platform/ui/dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TF_Xtsd::TF_Xtsd()
{
    setObjectName(QStringLiteral("F_Xtsd"));
    // Without a frame there is no title bar, hence no close box to click; staying on top keeps
    // ordinary windows from covering the lock.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(420, 250);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("lockFrame"));
    // These rules select by object name, so renaming lockFrame or lockTitle in the code alone
    // would lose their styling.
    frame->setStyleSheet(QStringLiteral(
        "#lockFrame{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #24476b,stop:1 #16304a);"
        "border:1px solid #0d1f30;border-radius:6px;}"
        "#lockFrame QLabel{color:#eaf2fb;background:transparent;}"
        "#lockTitle{font-size:15pt;font-weight:bold;}"));
    lay->addWidget(frame);
    auto* g = new ui::FieldGrid(frame);
    frame->setLayout(g);
    g->setContentsMargins(36, 26, 36, 26);
    g->setVerticalSpacing(14);
    auto* title = g->span(new QLabel(QStringLiteral("系统已锁定"), frame));
    title->setObjectName(QStringLiteral("lockTitle"));
    title->setAlignment(Qt::AlignCenter);
    lAdmin = g->field(QStringLiteral("操作员："), new QLabel(frame));
    lAdmin->setObjectName(QStringLiteral("lAdmin"));
    tpwd = g->field(QStringLiteral("密　码："), new QLineEdit(frame));
    tpwd->setObjectName(QStringLiteral("tpwd"));
    tpwd->setEchoMode(QLineEdit::Password);
    tpwd->setMinimumHeight(28);
    btnOK = g->span(new QPushButton(QStringLiteral("解    锁(F5)"), frame));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setMinimumHeight(30);
    ui::wire(btnOK, &QPushButton::clicked, this, &TF_Xtsd::btnOKClick);
    ui::wire(tpwd, &QLineEdit::returnPressed, this, &TF_Xtsd::btnOKClick);
    keys().defaultAction([this] { btnOKClick(); }).defaultButton(btnOK);
    keys().swallow(Qt::Key_Escape);  // the lock does not give way to Esc
}

void TF_Xtsd::FormActivate()
{
    applyUiFontSize(this);
    // Reset on each activation: a true left from the last unlock would let FormCloseQuery agree to
    // a close without a password.
    unlocked_ = false;
    // Filled here rather than in the constructor, so the label follows adminName after a change of
    // operator.
    lAdmin->setText(adminName);
    tpwd->clear();
    tpwd->setFocus();
}

void TF_Xtsd::btnOKClick()
{
    // Compared as the login compares: the same form the operator windows store, case-sensitive.
    if (operatorPasswordMatches(adminName, tpwd->text())) {
        // Set before accept(), because FormCloseQuery answers with this flag.
        unlocked_ = true;
        accept();
        return;
    }
    ui::showInfo(QStringLiteral("用户密码错误，请重新输入！"));
    tpwd->clear();
    tpwd->setFocus();
}

}  // namespace jxc
