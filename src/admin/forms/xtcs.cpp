/*
 * Builds a three-tab window once, in the constructor, and then moves values between its controls
 * and one admin::XtcsValues record. FormActivate loads the record through readAll, which keeps it
 * in read_ and passes it to showValues; shownValues goes the other way, starting from a copy of
 * read_ and overwriting what has a control. Building, showing and collecting walk the same
 * admin::systemSettings() table, and controls_ links a column name to its widget. Confirming runs
 * save, then reloads the settings cache, then closes; a save that is not done leaves the window
 * open with what was typed.
 */
#include "admin/forms/xtcs.h"

#include "admin/forms/sendmail.h"
#include "admin/mailconfig.h"
#include "core/forms/uifont.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/app/command.h"
#include "platform/app/messages.h"
#include "platform/ui/kit.h"
#include "platform/win/programdir.h"
#include "platform/win/registry.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace jxc {

using admin::SettingKind;
using admin::SettingPlace;
using admin::SettingSpec;

namespace {

// Counted in QString units of the plain text, which is how limitNote measures the note.
constexpr int kNoteLength = admin::kCompanyNoteKept;
// The check boxes fill these columns downwards, while the value cells run across theirs, so the
// two grids work out their positions differently.
constexpr int kCheckColumns = 3;
constexpr int kValueColumns = 2;

// The limit holds for setText as well as for typing: a longer value is cut as soon as showValues
// puts it in, and shownValues then returns the cut text.
QLineEdit* lineEdit(QWidget* owner, int maxLength)
{
    auto* e = new QLineEdit(owner);
    e->setMaxLength(maxLength);
    return e;
}

// The row has no parent here. The caller has to add it to another layout, which then owns it.
QHBoxLayout* tightRow()
{
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    return h;
}

}  // namespace

TF_Xtcs::TF_Xtcs()
{
    setObjectName(QStringLiteral("F_Xtcs"));
    setWindowTitle(QStringLiteral("系统设置"));
    auto* lay = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    // The page pointers are kept because FormActivate and btnDefaultClick select a tab by its page
    // and not by its index, so the tabs can be reordered without touching those methods.
    PageControl1->addTab(TabSheet1 = buildCompanyPage(), QStringLiteral("公司信息"));
    PageControl1->addTab(TabSheet2 = buildSettingsPage(), QStringLiteral("系统参数"));
    PageControl1->addTab(TabSheet3 = buildOtherPage(), QStringLiteral("其他参数"));
    lay->addWidget(PageControl1, 1);

    auto* row = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btnDefault = row->add(QStringLiteral("恢复默认系统设置"), this, &TF_Xtcs::btnDefaultClick);
    row->stretch();
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &TF_Xtcs::btnOKClick);
    btnCancel = row->add(QStringLiteral("取消(Esc)"), this, &TF_Xtcs::btnCancelClick);
    row->minimumButtonWidth(90);
    lay->addLayout(row);

    keys().defaultAction([this] { btnOKClick(); }).escape([this] { btnCancelClick(); });
}

QWidget* TF_Xtcs::buildCompanyPage()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* fields = new ui::FieldGrid(page);
    tname = fields->field(QStringLiteral("公司全名："), lineEdit(page, admin::kCompanyNameKept));
    tname->setMinimumWidth(420);
    tjc = fields->field(QStringLiteral("公司简名："), lineEdit(page, admin::kCompanyShortNameKept));
    ttele = fields->field(QStringLiteral("联系电话："), lineEdit(page, 32));
    tlxr = fields->field(QStringLiteral("联系人："), lineEdit(page, 32));
    taddress = fields->field(QStringLiteral("联系地址："), lineEdit(page, 100));
    tnote = fields->field(QStringLiteral("备        注："), new QTextEdit(page));
    // The note box is several lines high, so its caption is moved from the middle to the top, with
    // a small margin to line up with the first line of text.
    if (QLabel* l = fields->captionOf(tnote)) {
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setContentsMargins(0, 5, 0, 0);
    }
    // Tab moves on to the next control instead of putting a tab character into the note.
    tnote->setTabChangesFocus(true);
    tnote->setAcceptRichText(true);
    tnote->setFixedHeight(120);
    // QTextEdit has no maximum length of its own, so the limit is applied after a change has been
    // made.
    ui::wire(tnote, &QTextEdit::textChanged, this, &TF_Xtcs::limitNote);
    v->addLayout(fields);
    v->addStretch(1);
    return page;
}

// The kind alone decides the widget class, and showValues and shownValues cast by kind without a
// check, so the three switches must change together. The meaning of width depends on the kind:
// digits for Number, decimals for Rate, characters for Text. The caller uses the result at once,
// so a new kind needs a case here before a visible setting may have it.
QWidget* TF_Xtcs::makeControl(const SettingSpec& s, QWidget* owner)
{
    switch (s.kind) {
    case SettingKind::Flag:
        return new QCheckBox(s.caption, owner);
    case SettingKind::Radio:
        return new QRadioButton(s.caption, owner);
    case SettingKind::Index: {
        auto* c = new QComboBox(owner);
        c->addItems(s.items);
        return c;
    }
    case SettingKind::Number: {
        auto* b = new QSpinBox(owner);
        // Width 1 gives 0 to 9. Width 2 gives 0 to 99, and so does anything larger.
        b->setRange(0, s.width >= 2 ? 99 : 9);
        b->setFixedWidth(s.width >= 2 ? 56 : 48);
        return b;
    }
    case SettingKind::Rate: {
        auto* b = new QDoubleSpinBox(owner);
        b->setDecimals(s.width);
        // The spin box rounds the ends to its decimals: with a width of 4 they stay at 9.9999,
        // with a width of 2 they become 10.00.
        b->setRange(-9.9999, 9.9999);
        b->setSingleStep(0.05);
        b->setFixedWidth(84);
        return b;
    }
    case SettingKind::Text:
        return lineEdit(owner, s.width);
    }
    return nullptr;
}

// Makes the controls in one pass over the table and pairs the radio buttons in a second, because a
// partner may stand later in the table. Check boxes are gathered first and placed afterwards,
// since the number of rows depends on how many there are.
QWidget* TF_Xtcs::buildSettingsPage()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);
    auto* checks = new QGridLayout;
    checks->setHorizontalSpacing(16);
    checks->setVerticalSpacing(4);
    auto* values = new QGridLayout;
    values->setHorizontalSpacing(24);
    values->setVerticalSpacing(4);
    std::vector<QWidget*> checkBoxes;
    int valueCount = 0;
    QHBoxLayout* valueRow = nullptr;
    std::map<QString, QRadioButton*> radios;
    for (const SettingSpec& s : admin::systemSettings()) {
        // A hidden setting gets no entry in controls_. Showing and collecting skip it, and its
        // value reaches the save through the copy of read_.
        if (s.place == SettingPlace::Hidden) continue;
        QWidget* control = makeControl(s, page);
        control->setObjectName(s.column);
        if (!s.hint.isEmpty()) control->setToolTip(s.hint);
        controls_[s.column] = control;
        if (s.place == SettingPlace::Checks) {
            checkBoxes.push_back(control);
        } else {
            // An inline setting joins the cell opened before it. If no cell is open yet, it starts
            // one, so valueRow is not null below.
            if (s.place == SettingPlace::Values || !valueRow) {
                valueRow = tightRow();
                // Cells run left to right: with two columns, the cell with index 3 goes to row 1,
                // column 1, both counted from 0.
                values->addLayout(valueRow, valueCount / kValueColumns, valueCount % kValueColumns);
                ++valueCount;
            }
            // A check box carries its caption; any other control gets a label before it.
            if (!s.caption.isEmpty() && s.kind != SettingKind::Flag) {
                auto* l = new QLabel(s.caption, page);
                l->setBuddy(control);
                valueRow->addWidget(l);
            }
            valueRow->addWidget(control);
            if (!s.tail.isEmpty()) valueRow->addWidget(new QLabel(s.tail, page));
            // A check box that opens a cell gets no stretch, so an inline control that follows
            // stays right beside it.
            if (s.place == SettingPlace::Inline || s.kind != SettingKind::Flag) valueRow->addStretch(1);
        }
        if (s.kind == SettingKind::Radio) radios[s.column] = static_cast<QRadioButton*>(control);
    }
    // Down the columns, as Tab moves through them, so the numbering pair stands together.
    const int rows = static_cast<int>((checkBoxes.size() + kCheckColumns - 1) / kCheckColumns);
    // Seven boxes in three columns give (7 + 2) / 3 = 3 rows, so the box with index 4 lands in row
    // 1, column 1. Without boxes rows is 0, but the loop does not run and nothing is divided by
    // it.
    for (int i = 0; i < static_cast<int>(checkBoxes.size()); ++i) checks->addWidget(checkBoxes[i], i % rows, i / rows);
    // Each radio pair answers one question: one of the two is on.
    for (const SettingSpec& s : admin::systemSettings()) {
        // A pair is met twice, once from either side. Handling it from the smaller column name
        // makes one group: for the columns "a" and "b", "a" makes it and "b" is skipped.
        if (s.kind != SettingKind::Radio || s.column > s.partner) continue;
        // Radio buttons with the same parent exclude one another by default. Without a group for
        // the pair, choosing an answer would switch off the buttons of the other pairs on this
        // page.
        auto* g = new QButtonGroup(page);
        g->addButton(radios.at(s.column));
        // Both halves must be visible radio settings that name each other as partner, because at
        // throws for a column missing from radios.
        g->addButton(radios.at(s.partner));
    }
    v->addLayout(checks);
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    v->addWidget(line);
    v->addLayout(values);
    v->addStretch(1);
    return page;
}

QWidget* TF_Xtcs::buildOtherPage()
{
    auto* page = new QWidget(this);
    auto* v = new QVBoxLayout(page);

    gbPay = new QGroupBox(QStringLiteral("微信支付宝参数"), page);
    v->addWidget(gbPay);
    gbPay->hide();

    gbMail = new QGroupBox(QStringLiteral("邮件自动发送    只有系统管理员可以使用"), page);
    auto* mv = new QVBoxLayout(gbMail);
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    int r = 0;
    // Puts the caption in the current row r without moving on. The line that adds the field does
    // r++, so the caption must be placed before its field.
    auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, gbMail);
        l->setBuddy(buddy);
        fields->addWidget(l, r, 0, Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    comEmailType = new QComboBox(gbMail);
    comEmailType->addItems({QStringLiteral("无"), QStringLiteral("我有邮箱授权密码"), QStringLiteral("使用公共邮箱发送")});
    label(QStringLiteral("邮箱类型："), comEmailType);
    fields->addWidget(comEmailType, r++, 1);
    tEmail = lineEdit(gbMail, 64);
    tEmail->setMinimumWidth(300);
    label(QStringLiteral("邮箱完整地址："), tEmail);
    fields->addWidget(tEmail, r++, 1);
    tSmtp = lineEdit(gbMail, 64);
    lSmtp_ = label(QStringLiteral("SMTP邮件服务器："), tSmtp);
    auto* smtpRow = tightRow();
    smtpRow->addWidget(tSmtp, 1);
    btnPreset = new QToolButton(gbMail);
    btnPreset->setText(QStringLiteral("..."));
    btnPreset->setToolTip(QStringLiteral("常用邮箱的SMTP邮件服务器"));
    btnPreset->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(btnPreset);
    for (int i = 0; i < admin::kPresetCount; ++i) {
        // The index i ties the caption to the host that presetClick looks up later. The object
        // names count from 1, so index 0 is "preset1".
        QAction* a = menu->addAction(admin::presetSmtpCaption(i));
        a->setObjectName(QStringLiteral("preset%1").arg(i + 1));
        ui::wire(a, &QAction::triggered, this, [this, i] { presetClick(i); });
    }
    btnPreset->setMenu(menu);
    smtpRow->addWidget(btnPreset);
    fields->addLayout(smtpRow, r++, 1);
    tSqpwd = lineEdit(gbMail, 32);
    tSqpwd->setEchoMode(QLineEdit::Password);
    lSqpwd_ = label(QStringLiteral("邮箱授权密码："), tSqpwd);
    fields->addWidget(tSqpwd, r++, 1);
    fields->setColumnStretch(2, 1);
    mv->addLayout(fields);

    auto* send = tightRow();
    send->addWidget(new QLabel(QStringLiteral("自动发送数据方式："), gbMail));
    send->addWidget(new QLabel(QStringLiteral("每天第一次登录系统后发送前一天"), gbMail));
    // The position in this list is the index into mail.attach for both showing and collecting, so
    // reordering the captions alone would change which report a stored tick stands for.
    const QString names[4] = {QStringLiteral("商品销售汇总表"), QStringLiteral("出库统计表"), QStringLiteral("入库统计表"),
                              QStringLiteral("商品库存")};
    for (int i = 0; i < 4; ++i) {
        chkFj[i] = new QCheckBox(names[i], gbMail);
        chkFj[i]->setObjectName(QStringLiteral("e_fj%1").arg(i + 1));
        send->addWidget(chkFj[i]);
    }
    send->addWidget(new QLabel(QStringLiteral("的数据到指定的邮箱。"), gbMail));
    send->addStretch(1);
    mv->addLayout(send);

    auto* bottom = tightRow();
    lHelp = new QLabel(QStringLiteral("<a href=\"readme3.htm\" style=\"color:#4a9be8\">如何申请邮箱授权密码</a>"), gbMail);
    lHelp->setTextFormat(Qt::RichText);
    lHelp->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lHelp->setFocusPolicy(Qt::StrongFocus);
    ui::wire(lHelp, &QLabel::linkActivated, this, &TF_Xtcs::linkHelpClick);
    bottom->addWidget(lHelp);
    bottom->addStretch(1);
    btnTest = new QPushButton(QStringLiteral("发送测试邮件(仅测试,不含附件)"), gbMail);
    ui::wire(btnTest, &QPushButton::clicked, this, &TF_Xtcs::btnTestClick);
    bottom->addWidget(btnTest);
    mv->addLayout(bottom);

    v->addWidget(gbMail);
    v->addStretch(1);
    // Connected last on purpose. Filling the empty combo box above changes its index from -1 to 0,
    // and a slot connected by then would reach for the server and password fields before they
    // exist.
    ui::wire(comEmailType, &QComboBox::currentIndexChanged, this, &TF_Xtcs::comEmailTypeChange);
    return page;
}

// Also runs when showValues fills the note, so a loaded text is held to the same limit. The cut
// falls at the end of the note, wherever the typing took place. Setting the text again drops
// pasted formatting and the undo history as well; notes within the limit return early and keep
// both.
void TF_Xtcs::limitNote()
{
    const QString plain = tnote->toPlainText();
    if (plain.size() <= kNoteLength) return;
    // Cut what was typed beyond the length, keeping the cursor at the end.
    QSignalBlocker block(tnote);
    tnote->setPlainText(plain.left(kNoteLength));
    tnote->moveCursor(QTextCursor::End);
}

QWidget* TF_Xtcs::settingControl(const QString& column) const
{
    // Looks up with find, because operator[] would add a null entry for an unknown column and
    // cannot be used in a const method.
    const auto it = controls_.find(column);
    return it == controls_.end() ? nullptr : it->second;
}

// Fills the controls from v and leaves read_ alone, so values without a control still come from
// the last readAll. A setting missing from v leaves its control as it was.
void TF_Xtcs::showValues(const admin::XtcsValues& v)
{
    tname->setText(v.company.name);
    tjc->setText(v.company.shortName);
    ttele->setText(v.company.tele);
    tlxr->setText(v.company.contact);
    taddress->setText(v.company.address);
    tnote->setPlainText(v.company.note);
    for (const SettingSpec& s : admin::systemSettings()) {
        QWidget* w = settingControl(s.column);
        const auto it = v.settings.find(s.column);
        if (!w || it == v.settings.end()) continue;
        const QVariant& value = it->second;
        switch (s.kind) {
        case SettingKind::Flag:
        case SettingKind::Radio:
            // The button that is on in an exclusive group ignores setChecked(false); the pair
            // turns over when its other button is set to true. If both values are false, the
            // earlier choice stays.
            static_cast<QAbstractButton*>(w)->setChecked(value.toBool());
            break;
        case SettingKind::Index:
            static_cast<QComboBox*>(w)->setCurrentIndex(value.toInt());
            break;
        case SettingKind::Number:
            // The spin box clamps to its range: a stored 12 in a one-digit box shows 9, and 9 is
            // what shownValues returns.
            static_cast<QSpinBox*>(w)->setValue(value.toInt());
            break;
        case SettingKind::Rate:
            static_cast<QDoubleSpinBox*>(w)->setValue(value.toDouble());
            break;
        case SettingKind::Text:
            static_cast<QLineEdit*>(w)->setText(value.toString());
            break;
        }
    }
    tSmtp->setText(v.mail.smtp);
    tSqpwd->setText(v.mail.password);
    tEmail->setText(v.mail.email);
    // A stored type outside 0 to 2 is shown as the first entry, so a 5 comes back from shownValues
    // as 0.
    comEmailType->setCurrentIndex(v.mail.type >= 0 && v.mail.type <= 2 ? v.mail.type : 0);
    for (int i = 0; i < 4; ++i) chkFj[i]->setChecked(v.mail.attach[i]);
    // setCurrentIndex signals a change of index only, so the visible rows are brought in line here
    // even when the type stays the same.
    comEmailTypeChange();
}

admin::XtcsValues TF_Xtcs::shownValues() const
{
    // Starting from the record as read carries over whatever has no control, such as the hidden
    // settings.
    admin::XtcsValues v = read_;
    // The order must follow the fields of the company record. The values here are all strings, so
    // two swapped ones would still compile.
    v.company = {tname->text(), tjc->text(), ttele->text(), tlxr->text(), taddress->text(), tnote->toPlainText()};
    for (const SettingSpec& s : admin::systemSettings()) {
        QWidget* w = settingControl(s.column);
        if (!w) continue;
        switch (s.kind) {
        case SettingKind::Flag:
        case SettingKind::Radio:
            v.settings[s.column] = static_cast<QAbstractButton*>(w)->isChecked();
            break;
        case SettingKind::Index:
            v.settings[s.column] = static_cast<QComboBox*>(w)->currentIndex();
            break;
        case SettingKind::Number:
            v.settings[s.column] = static_cast<QSpinBox*>(w)->value();
            break;
        case SettingKind::Rate:
            v.settings[s.column] = static_cast<QDoubleSpinBox*>(w)->value();
            break;
        case SettingKind::Text:
            v.settings[s.column] = static_cast<QLineEdit*>(w)->text();
            break;
        }
    }
    // The mail controls are read even while their group is hidden. showValues has filled them
    // before, so a user who does not see them hands the loaded mail settings back to the save.
    v.mail.type = comEmailType->currentIndex();
    v.mail.email = tEmail->text();
    v.mail.smtp = tSmtp->text();
    v.mail.password = tSqpwd->text();
    for (int i = 0; i < 4; ++i) v.mail.attach[i] = chkFj[i]->isChecked();
    return v;
}

// The one place that sets read_. Edits not yet saved are overwritten on all three tabs.
void TF_Xtcs::readAll()
{
    read_ = admin::readXtcs();
    showValues(read_);
}

void TF_Xtcs::FormActivate()
{
    applyUiFontSize(this);
    gbPay->hide();
    gbMail->setVisible(adminRole == QStringLiteral("100001"));
    // The first tab comes to the front before the focus is set, because tname lies on it and a
    // control on a hidden page cannot take the focus right away.
    PageControl1->setCurrentWidget(TabSheet1);
    readAll();
    tname->setFocus();
}

// The server and password rows disappear for the public mailbox alone; the other two types show
// them. Hiding keeps their text, so it returns when the type is switched back and is still part of
// shownValues.
void TF_Xtcs::comEmailTypeChange()
{
    const bool own = comEmailType->currentIndex() != admin::MailPublic;
    for (QWidget* w : {static_cast<QWidget*>(lSmtp_), static_cast<QWidget*>(tSmtp), static_cast<QWidget*>(btnPreset),
                       static_cast<QWidget*>(lSqpwd_), static_cast<QWidget*>(tSqpwd)})
        w->setVisible(own);
}

void TF_Xtcs::presetClick(int index) { tSmtp->setText(admin::presetSmtpHost(index)); }

void TF_Xtcs::linkHelpClick() { win::openPage(win::programPath(QStringLiteral("readme3.htm"))); }

bool TF_Xtcs::save()
{
    // saveXtcs gets this copy by reference, and the same copy is shown afterwards, so a value it
    // adjusts would appear in the controls. If the command is not done, the controls keep what was
    // typed.
    admin::XtcsValues v = shownValues();
    const cmd::Outcome r = cmd::run([&](const cmd::Answers&) { return admin::saveXtcs(v); });
    if (!r.isDone()) return false;
    showValues(v);
    return true;
}

void TF_Xtcs::btnOKClick()
{
    // F5 saves as the button does, so the new settings apply at once.
    if (!save()) return;
    // The cache is reloaded before the window closes, so whoever opened it continues with the new
    // settings.
    loadSettings();
    accept();
}

void TF_Xtcs::btnCancelClick() { closeForm(); }

// The stored values change underneath the window, so they are read again and unsaved edits on the
// other tabs are lost too. The cache is reloaded before the message appears, so the program
// already works with the defaults while the user reads it.
void TF_Xtcs::btnDefaultClick()
{
    const cmd::Outcome r = cmd::run([](const cmd::Answers& a) { return admin::restoreDefaultSettings(a); });
    if (!r.isDone()) return;
    readAll();
    PageControl1->setCurrentWidget(TabSheet2);
    loadSettings();
    ui::showInfo(r.message);
}

void TF_Xtcs::btnTestClick()
{
    // Takes the values on screen, so settings can be tried before they are saved. With no mail
    // type chosen it ends without a message.
    const admin::MailSettings m = shownValues().mail;
    if (m.type == admin::MailNone) return;
    // checkMail returns a text when it refuses and nothing when the mail may go out.
    if (auto refusal = admin::checkMail(m)) {
        ui::showInfo(*refusal);
        return;
    }
    // The mail shows its own busy cursor and progress while it waits for the server.
    TF_SendMail mail;
    const net::SmtpResult sent = mail.testmail(m);
    ui::showInfo(sent.ok ? QStringLiteral("邮件发送成功！") : admin::mailFailedText(sent.error));
}

}  // namespace jxc
