/*
 * Lets the operator named in adminName replace their password. Activation empties the three
 * password fields, and the button or the default key action passes their texts to
 * admin::changePassword, which decides whether the change goes through. The window makes no
 * comparison of its own, and it closes only after a successful change.
 */
#include "admin/forms/pwdmodi.h"

#include "admin/operators.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/loginstate.h"
#include "platform/app/messages.h"
#include "platform/ui/kit.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace jxc {

TF_PwdModi::TF_PwdModi()
{
    setWindowTitle(QStringLiteral("修改密码"));
    auto* lay = new QVBoxLayout(this);
    auto* fields = new ui::FieldGrid(this);
    tadmin = fields->field(QStringLiteral("操  作  员："), new QLineEdit(this));
    tadmin->setReadOnly(true);
    tadmin->setFocusPolicy(Qt::NoFocus);
    tpwd = fields->field(QStringLiteral("当前密码："), new QLineEdit(this));
    tnewpwd = fields->field(QStringLiteral("新 密  码："), new QLineEdit(this));
    tnewpwd2 = fields->field(QStringLiteral("再次输入新密码："), new QLineEdit(this));
    for (QLineEdit* e : {tpwd, tnewpwd, tnewpwd2}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(16);
        e->setMinimumWidth(200);
    }
    // Only the two new fields get this filter. The current password is typed without it, so an
    // existing password that contains such signs can still be entered.
    refuseSearchSigns(tnewpwd);
    refuseSearchSigns(tnewpwd2);
    lay->addLayout(fields);
    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("修改(F5)"), this, &TF_PwdModi::btnOKClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { closeForm(); }).enterMovesFocus();
}

void TF_PwdModi::FormActivate()
{
    applyUiFontSize(this);
    tadmin->setText(adminName);
    tpwd->clear();
    tnewpwd->clear();
    tnewpwd2->clear();
    tpwd->setFocus();
}

void TF_PwdModi::btnOKClick()
{
    const QString current = tpwd->text(), fresh = tnewpwd->text(), repeated = tnewpwd2->text();
    const cmd::Outcome r =
        cmd::run([&](const cmd::Answers&) { return admin::changePassword(adminName, current, fresh, repeated); });
    // Any other outcome leaves the window open with the typed texts in place, ready for another
    // try.
    if (!r.isDone()) return;
    ui::showInfo(r.message);
    closeForm();
}

}  // namespace jxc
