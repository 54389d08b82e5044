#include "core/forms/login.h"

#include "core/appstate.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/artwork.h"
#include "core/forms/combofill.h"
#include "core/forms/mainform.h"
#include "core/forms/setrestore.h"
#include "core/forms/skin.h"
#include "core/forms/uifont.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/passwords.h"
#include "core/product.h"
#include "core/settings.h"
#include "core/startupdb.h"
#include "core/sysupdate.h"
#include "platform/db/dberror.h"
#include "platform/db/failure.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/kit.h"
#include "platform/win/programdir.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace jxc {

ui::FormInstance<TF_Login> F_Login;

TF_Login::TF_Login()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Image1 = new QLabel(this);
    Image1->setScaledContents(true);
    Image1->setPixmap(brandMark(96));
    Image1->setFixedSize(96, 96);
    Image2 = new QLabel(this);
    comZt = new QComboBox(this);
    comAdmin = new QComboBox(this);
    tpwd = new QLineEdit(this);
    tpwd->setEchoMode(QLineEdit::Password);
    lMsg = new QLabel(QStringLiteral("初始密码为空"), this);
    lMsg->setWordWrap(true);

    auto* fields = new ui::FieldGrid(this);
    fields->field(QStringLiteral("帐套名称："), comZt);
    fields->field(QStringLiteral("用户名称："), comAdmin);
    fields->field(QStringLiteral("用户密码："), tpwd);
    fields->note(lMsg);
    auto* buttons = new ui::ButtonRow(this);
    btnOK = buttons->add(QStringLiteral("确定(F5)"), this, &TF_Login::btnOKClick);
    btnCancel = buttons->add(QStringLiteral("取消(Esc)"), this, &TF_Login::btnCancelClick);
    auto* right = new QVBoxLayout;
    right->addWidget(Image2);
    right->addLayout(fields);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addWidget(Image1);
    top->addLayout(right);

    ui::wire(comZt, &QComboBox::currentIndexChanged, this, &TF_Login::comZtPropertiesChange);
    ui::wire(comAdmin, &QComboBox::currentIndexChanged, this, &TF_Login::comAdminPropertiesChange);
    // Enter confirms as F5 does (the password field is the last thing typed), unless the focus is
    // on 取消.
    keys().defaultAction([this] { btnOKClick(); }).defaultButton(btnOK);
    keys().escape([this] { btnCancelClick(); });
}

void TF_Login::FormActivate()
{
    ui::guarded([this] {
        applyUiFontSize(this);
        keepHintRoom();
        setWindowTitle(productTitle() + QStringLiteral(" ---- 操作员登录"));
        // The window sizes itself by its few fields: the caption must not be cut off. Window
        // managers draw captions in bold, beside an icon and three buttons.
        QFont captionFont = font();
        captionFont.setBold(true);
        setMinimumWidth(QFontMetrics(captionFont).horizontalAdvance(windowTitle()) + 160);
        btnOK->setEnabled(true);
        loginAccepted.clear();
        loggedIn = false;
        loadSetList(0);
    });
    // A box shown while the window was first laid out must not leave it at a default size.
    adjustSize();
}

void TF_Login::loadSetList(qint64 chooseId)
{
    setUnopenable.clear();
    ztListUnreadable = false;
    {
        // No set is opened while the items change; the one chosen at the end is, below.
        ztListFilling = QStringLiteral("1");
        const QSignalBlocker quiet(comZt);
        const auto filled = qScopeGuard([this] { ztListFilling = QStringLiteral("0"); });
        comZt->clear();
        listedSets.clear();
        try {
            connectZtDatabase();
            listedSets = readSetList(F_DataModule->ADOConnZT);
        } catch (const db::DbError& e) {
            closeZtDatabase();
            listedSets.clear();
            ztListUnreadable = true;
            comAdmin->clear();
            ui::showInfo(ztListUnreadableText() + QStringLiteral("\r\n") + e.message());
            // Said under the fields too, in short (the box named the file): a path could be wider
            // than any screen.
            lMsg->setText(QStringLiteral("帐套列表不能读取，无法登录！"));
            return;
        }
        closeZtDatabase();
        int chosen = listedSets.empty() ? -1 : 0;
        for (size_t i = 0; i < listedSets.size(); ++i) {
            comZt->addItem(listedSets[i].name, QVariant::fromValue(TMyObject{listedSets[i].file}));
            if (listedSets[i].id == chooseId) chosen = static_cast<int>(i);
        }
        comZt->setCurrentIndex(chosen);
    }
    setAdminValue();
}

bool TF_Login::chosenSetStillListed()
{
    const int i = comZt->currentIndex();
    if (i < 0 || i >= static_cast<int>(listedSets.size())) return true;
    const ListedSet chosen = listedSets[static_cast<size_t>(i)];
    SetRefusal changed;
    {
        db::Connection list;
        list.open(win::dataPath(QStringLiteral("codeinfo.dll")));
        changed = checkSetStillListed(list, chosen);
    }
    if (!changed.refused()) return true;
    // The set in force is let go first: it may be another set's file by now.
    F_DataModule->ADOConn.close();
    ui::showInfo(changed.text);
    loadSetList(chosen.id);
    return false;
}

void TF_Login::keepHintRoom()
{
    // The hint keeps a line's room when it says nothing, so that choosing another operator moves
    // neither the password box nor the buttons from under the clerk's mouse.
    const QString said = lMsg->text();
    lMsg->setMinimumHeight(0);
    lMsg->setText(QStringLiteral("初始密码为空"));
    lMsg->setMinimumHeight(lMsg->sizeHint().height());
    lMsg->setText(said);
}

QString TF_Login::ztListUnreadableText()
{
    return QStringLiteral("帐套列表 %1 不能读取，无法登录！").arg(win::dataPath(QStringLiteral("codeinfo.dll")));
}

void TF_Login::refuseSet(const QString& text, const QString& note, bool restorable)
{
    // Named once, with nobody offered to log in; the reason, which names the set, is said again on
    // 确定.
    setUnopenable = text;
    setRestorable = restorable;
    comAdmin->clear();
    tpwd->clear();
    lMsg->setText(note);
    if (restorable) offerRestore();
    else ui::showInfo(setUnopenable);
}

void TF_Login::offerRestore()
{
    // The set is let go: the restore opens it on its own, and may make its file afresh.
    F_DataModule->ADOConn.close();
    const QString file = getComboKey(comZt, comZt->currentIndex());
    // Restored: the set is looked at and opened again, and its operators offered.
    if (offerSetRestore(comZt->currentText(), win::dataPath(file), setUnopenable, false)) setAdminValue();
}

void TF_Login::setAdminValue()
{
    setUnopenable.clear();
    setRestorable = false;
    setCheckedWhole = false;
    const QString file = getComboKey(comZt, comZt->currentIndex());
    try {
        // The set in force is let go before its file is looked at (as choosing a set always did).
        F_DataModule->ADOConn.close();
        const SetRefusal refusal = checkAccountSet(file);
        if (refusal.refused()) {
            refuseSet(refusal.text, refusal.note, refusal.restorable);
            return;
        }
        connectDatabase(file);
        const SetRefusal readOnly = checkAccountSetWritable(currentDb());
        if (readOnly.refused()) {
            F_DataModule->ADOConn.close();
            refuseSet(readOnly.text, readOnly.note, readOnly.restorable);
            return;
        }
    } catch (const db::DbError& e) {
        // A set whose database is gone or unusable (a database missing on the server).
        const SetRefusal unopened = unopenedSet(e);
        refuseSet(unopened.text, unopened.note, unopened.restorable);
        return;
    }
    try {
        // An operator whose disabled flag was never written counts as enabled.
        fillKeyComboBoxWhere(comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("a_sn"),
                             QStringLiteral("id"), QStringLiteral("where coalesce(a_jyt,0)=0"), QString());
    } catch (const db::DbError&) {
        // An older account set without the disabled flag: every operator is offered.
        fillCxComboBox(comAdmin, QStringLiteral("jxc_admin"), QStringLiteral("a_name"), QStringLiteral("id"),
                       QStringLiteral("0"), QString());
    }
    comAdmin->setCurrentIndex(comAdmin->count() > 0 ? 0 : -1);
    tpwd->clear();
    tpwd->setFocus();
}

void TF_Login::setPwd()
{
    if (!setUnopenable.isEmpty()) return;
    lMsg->clear();
    const QString stored =
        getSqlValue(QStringLiteral("select a_pwd from jxc_admin where a_name=?"), {comAdmin->currentText()});
    if (stored.isEmpty()) lMsg->setText(QStringLiteral("初始密码为空"));
}

void TF_Login::comZtPropertiesChange()
{
    // A list read a while ago may name a set deleted since, whose code and file another set may
    // have taken: it is read again before the chosen set's file is opened.
    if (ztListFilling == QLatin1String("0") && chosenSetStillListed()) setAdminValue();
}

void TF_Login::comAdminPropertiesChange() { setPwd(); }

void TF_Login::btnOKClick()
{
    if (ztListUnreadable) {
        ui::showInfo(ztListUnreadableText());
        return;
    }
    // Nothing is written into the set (not even a password stored anew) unless it is still the one
    // on the screen.
    if (!chosenSetStillListed()) return;
    if (!setUnopenable.isEmpty()) {
        if (setRestorable) offerRestore();
        else ui::showInfo(setUnopenable);
        return;
    }
    // A set made by an earlier release is upgraded by this login, and the upgrade rewrites tables
    // the choice of the set did not look at: the whole file is looked at first, once, before
    // anything (a password stored anew) is written.
    if (!setCheckedWhole && upgradeDue(currentDb())) {
        const SetRefusal damage = checkAccountSetWhole(currentDb());
        if (damage.refused()) {
            refuseSet(damage.text, damage.note, damage.restorable);
            return;
        }
    }
    setCheckedWhole = true;

    const QString name = comAdmin->currentText();
    const qint64 id = matchOperatorPassword(name, tpwd->text());
    if (id < 0) {
        ui::showInfo(QStringLiteral("用户密码不正确，请重新输入！"));
        tpwd->clear();
        tpwd->setFocus();
        return;
    }

    QString held;
    try {
        held = holdOperatorLogin(currentDb(), name);
    } catch (const db::DbError& e) {
        // A file removed since it was chosen refuses the hold; so does a lock file beside it that
        // may not be used, which is said as raised, a refusal like the others.
        if (!chosenSetStillListed()) return;
        ui::showInfo(e.message());
        return;
    }
    if (!held.isEmpty()) {
        ui::showInfo(held);
        return;
    }
    // From now on the set is not deleted under the login; it may have been just before.
    if (!chosenSetStillListed()) return;

    // The steps after the password: when one fails the login is not accepted, and the login in
    // force before (none at start-up) stays in force.
    const QString before[] = {loginIP, adminName, adminRole, ztDbName, ztName};
    const SessionOperator sessionBefore = sessionOperator();
    try {
        loginIP = localIPAddress();
        {
            db::Query q(&currentDb(), QStringLiteral("QueryAdmin"));
            q.open(QStringLiteral("select a_name,r_sn from jxc_admin where id=?"), {id});
            adminName = q.field(QStringLiteral("a_name")).asString();
            adminRole = q.field(QStringLiteral("r_sn")).asString();
        }
        setSessionOperator(currentDb(), id);
        ztDbName = getComboKey(comZt, comZt->currentIndex());
        ztName = comZt->currentText();
        // The log row says that the operator is in: it is written once the set is whole in the
        // current layout, never into a set the login then refuses.
        try {
            upgradeDatabase();
        } catch (const db::DbError& e) {
            // A full disk, a damaged page, a file or server that may not be written is no fault of
            // the upgrade: the data layer's sentence says it and what to do, alone.
            if (db::saysFileCause(e.message())) throw;
            throw db::DbError(QStringLiteral("帐套“%1”不能升级到本系统的版本，无法登录！\r\n\r\n%2").arg(ztName, e.message()),
                              e.fileName(), e.code(), e.sql());
        }
        writeLog(QStringLiteral("登录系统"));
        try {
            loadSettings();
        } catch (const std::exception&) {
            // The settings are loaded again when the main window becomes active.
        }
        F_Skin.get()->setAdminSkin();
    } catch (...) {
        loginIP = before[0];
        adminName = before[1];
        adminRole = before[2];
        ztDbName = before[3];
        ztName = before[4];
        restoreSessionOperator(sessionBefore);
        throw;
    }
    loginAccepted = QStringLiteral("1");
    loggedIn = true;
    if (F_MainForm) {
        F_MainForm->Timer1.setInterval(200);
        F_MainForm->Timer1.setEnabled(true);
    }
    accept();
}

void TF_Login::btnCancelClick()
{
    if (dlgFlag == QLatin1String("hb")) loginAccepted = QStringLiteral("1");
    reject();
}

void TF_Login::FormClose()
{
    if (loginAccepted != QLatin1String("1")) {
        requestProgramEnd(0);
        return;
    }
    // A cancelled re-login goes back to the account set of the login still in force: choosing a
    // set in the window already connected it.
    if (!loggedIn && !ztDbName.isEmpty()) {
        ui::guarded([] {
            if (!currentDb().isOpen() || currentDb().fileName() != win::dataPath(ztDbName)) connectDatabase(ztDbName);
            // Choosing a set reconnected, which let go of the operator in force.
            holdOperatorLogin(currentDb(), adminName);
        });
    }
}

bool TF_Login::execute()
{
    if (dlgFlag == QLatin1String("hb")) {
        TF_Login* f = F_Login.get();
        f->showModal();
        return f->loggedIn;
    }
    TF_Login f;
    f.FormCreate();
    f.showModal();
    return f.loggedIn && !programEnding();
}

}  // namespace jxc
