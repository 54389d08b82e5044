/*
 * Leads the user through clearing the set in use, either from a short two-page window or step by
 * step in a guide. TF_Sjql clears from its second page, or opens TF_Guide and closes itself. The
 * guide moves between five pages through showPage, which counts from 1; going forward can save the
 * company details and clear the data on the way. Both windows clear through admin::clearData under
 * cmd::run, and a finished clearing has to be followed by loadSettings, so that the program stops
 * working with the settings of the set as it was.
 */
#include "admin/forms/guide.h"

#include "admin/dataclearing.h"
#include "admin/systemsettings.h"
#include "core/dbo.h"
#include "core/forms/uifont.h"
#include "core/forms/windowopen.h"
#include "core/product.h"
#include "core/settings.h"
#include "platform/app/messages.h"
#include "platform/db/query.h"
#include "platform/ui/kit.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace jxc {

namespace {

QLabel* wrapped(const QString& text, QWidget* owner)
{
    auto* l = new QLabel(text, owner);
    l->setWordWrap(true);
    return l;
}

QLabel* pageNote(const QString& text, QWidget* owner)
{
    auto* l = new QLabel(text, owner);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

}  // namespace

// ---- TF_Sjql ------------------------------------------------------------------------------------

TF_Sjql::TF_Sjql()
{
    setWindowTitle(QStringLiteral("软件数据清理(系统初始化)"));
    auto* lay = new QVBoxLayout(this);
    panels = new QStackedWidget(this);
    lay->addWidget(panels);

    auto* first = new QWidget(panels);
    auto* f = new QVBoxLayout(first);
    auto* g1 = new QGroupBox(QStringLiteral("操作方式选择"), first);
    auto* g1l = new QVBoxLayout(g1);
    rbManual = new QRadioButton(QStringLiteral("我对软件很熟悉，直接进入数据清理界面，手动处理。"), g1);
    rbGuide = new QRadioButton(QStringLiteral("我对软件不是特别了解，打开使用向导按步骤进行。"), g1);
    g1l->addWidget(rbManual);
    g1l->addWidget(rbGuide);
    f->addWidget(g1);
    f->addWidget(wrapped(QStringLiteral("说明："), first));
    f->addWidget(wrapped(QStringLiteral("该功能用于对软件现有数据库进行清理维护。用户可以\n根据自己的实际情况，选择上面不同的操作方式。"), first));
    auto* row1 = new ui::ButtonRow(first);
    btnOK1 = row1->add(QStringLiteral("确定(F5)"), this, &TF_Sjql::btnOK1Click);
    btnExit1 = row1->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    f->addLayout(row1);
    panels->addWidget(first);

    auto* second = new QWidget(panels);
    auto* s = new QVBoxLayout(second);
    auto* g2 = new QGroupBox(QStringLiteral("操作方式选择"), second);
    auto* g2l = new QVBoxLayout(g2);
    g2l->addWidget(wrapped(QStringLiteral("提示："), g2));
    g2l->addWidget(wrapped(QStringLiteral("1：系统初始化将删除所有营业数据；"), g2));
    g2l->addWidget(wrapped(QStringLiteral("2：数据删除后将不可恢复；"), g2));
    // Radio buttons exclude one another within the same parent. Placed in g2, this pair is
    // independent of the pair in g1, so a choice on one page does not undo the one on the other.
    rbKeep = new QRadioButton(QStringLiteral("保留基本信息"), g2);
    rbAll = new QRadioButton(QStringLiteral("删除所有数据(admin密码为空)"), g2);
    g2l->addWidget(rbKeep);
    g2l->addWidget(rbAll);
    s->addWidget(g2);
    auto* row2 = new ui::ButtonRow(second);
    btnOK2 = row2->add(QStringLiteral("确定(F6)"), this, &TF_Sjql::btnOK2Click);
    btnExit2 = row2->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    s->addLayout(row2);
    panels->addWidget(second);

    keys().on(Qt::Key_F5, [this] { btnOK1Click(); }).on(Qt::Key_F6, [this] { btnOK2Click(); }).escape([this] { closeForm(); });
}

void TF_Sjql::FormActivate()
{
    applyUiFontSize(this);
    // A new activation starts over on the first page, with the guide and the level that keeps
    // basic data preselected, so wiping everything takes a deliberate choice.
    panels->setCurrentIndex(0);
    rbGuide->setChecked(true);
    rbKeep->setChecked(true);
    rbGuide->setFocus();
}

void TF_Sjql::btnOK1Click()
{
    if (rbManual->isChecked()) {
        // The manual way stays in this window and turns to its second page; nothing is cleared
        // until that page is confirmed.
        panels->setCurrentIndex(1);
        rbKeep->setFocus();
        return;
    }
    openWindowOrSay(QStringLiteral("TF_Guide"), Keep::Freed);
    closeForm();
}

void TF_Sjql::btnOK2Click()
{
    // An empty text means clearing may go ahead. Asked first, so the user is not taken through a
    // backup for a clearing that would then be refused.
    if (const QString refusal = admin::clearingRefusal(); !refusal.isEmpty()) {
        ui::showInfo(refusal);
        return;
    }
    // Answering no is accepted, and the clearing goes on without a copy. After a yes, the copy's
    // message is shown whether it worked or not, and only a finished copy lets the code continue.
    if (ui::askYesNo(admin::kClearBackupQuestion)) {
        const cmd::Outcome copy = admin::copyBeforeClearing(QString(), QStringLiteral("备份成功！备份文件保存在"));
        // Without the copy the user asked for, nothing is cleared.
        ui::showInfo(copy.message);
        if (!copy.isDone()) return;
    }
    // The level is fixed here and captured by value, so what runs is the choice as it stood when
    // the button was pressed.
    const admin::ClearLevel level = rbAll->isChecked() ? admin::ClearLevel::WipeAll : admin::ClearLevel::KeepMasterData;
    // The confirmation is part of the command: kClearQuestion goes in with the answers, and a no
    // comes back as the status Declined.
    const cmd::Outcome r = cmd::run([level](const cmd::Answers& a) { return admin::clearData(level, admin::kClearQuestion, a); });
    if (r.isDone()) {
        // The cleared set's settings apply from now on.
        loadSettings();
        ui::showInfo(r.message);
    }
    // Both a finished clearing and a declined one end the window. Other outcomes leave it open,
    // with the choices still set for another try.
    if (r.isDone() || r.status == cmd::Status::Declined) closeForm();
}

// ---- TF_Guide -----------------------------------------------------------------------------------

TF_Guide::TF_Guide()
{
    setWindowTitle(QStringLiteral("使用向导"));
    resize(720, 480);
    auto* lay = new QVBoxLayout(this);
    lblHeader = new QLabel(this);
    QFont hf = lblHeader->font();
    // A font sized in pixels reports a point size of -1, which must not be scaled. A 10-point font
    // becomes 14.
    if (hf.pointSizeF() > 0) hf.setPointSizeF(hf.pointSizeF() * 1.4);
    hf.setBold(true);
    lblHeader->setFont(hf);
    lay->addWidget(lblHeader);

    auto* middle = new QHBoxLayout;
    auto* stepBox = new QVBoxLayout;
    const QString stepTexts[] = {QStringLiteral("第一步：使用方式"), QStringLiteral("第二步：单位信息"), QStringLiteral("第三步：清理数据"),
                                 QStringLiteral("第四步：基本信息"), QStringLiteral("第五步：建立库存")};
    // One label for each page, in page order: showPage highlights by index, so label i has to
    // describe page i + 1.
    for (int i = 0; i < 5; ++i) {
        steps[i] = new QLabel(stepTexts[i], this);
        stepBox->addWidget(steps[i]);
    }
    stepBox->addStretch(1);
    middle->addLayout(stepBox);
    pages = new QStackedWidget(this);
    middle->addWidget(pages, 1);
    lay->addLayout(middle, 1);

    // Page 1: the choice of use.
    auto* p1 = new QWidget(pages);
    auto* l1 = new QVBoxLayout(p1);
    l1->addWidget(pageNote(QStringLiteral("注：第一步，选择使用方式"), p1));
    rbDemo = new QRadioButton(QStringLiteral("我要使用软件自带的数据来熟悉它的功能"), p1);
    rbReal = new QRadioButton(QStringLiteral("我要正式使用本系统，并进行系统初始化"), p1);
    l1->addWidget(rbDemo);
    l1->addWidget(rbReal);
    l1->addStretch(1);
    auto* r1 = new ui::ButtonRow(p1);
    btnPage1 = r1->add(QStringLiteral("确定"), this, &TF_Guide::btnPage1Click);
    l1->addLayout(r1);
    pages->addWidget(p1);

    // Page 2: the company.
    auto* p2 = new QWidget(pages);
    auto* l2 = new QVBoxLayout(p2);
    l2->addWidget(pageNote(QStringLiteral("注：第二步，填写用户信息(用户可以不填写)！"), p2));
    auto* fields = new ui::FieldGrid(p2);
    tname = fields->field(QStringLiteral("公司全名："), new QLineEdit(p2));
    tjc = fields->field(QStringLiteral("公司简称："), new QLineEdit(p2));
    ttele = fields->field(QStringLiteral("联系电话："), new QLineEdit(p2));
    taddress = fields->field(QStringLiteral("联系地址："), new QLineEdit(p2));
    // The lengths the company row keeps.
    tname->setMaxLength(admin::kCompanyNameKept);
    tjc->setMaxLength(admin::kCompanyShortNameKept);
    ttele->setMaxLength(64);
    taddress->setMaxLength(admin::kCompanyAddressKept);
    l2->addLayout(fields);
    l2->addStretch(1);
    auto* r2 = new ui::ButtonRow(p2);
    // Going back saves nothing and clears nothing; the text typed here stays in the fields.
    // Returning by way of page 1 reloads them, though, since btnPage1Click fills them from the
    // stored values.
    btnBack2 = r2->add(QStringLiteral("上一步"), this, [this] { showPage(1); });
    btnNext2 = r2->add(QStringLiteral("下一步"), this, &TF_Guide::btnNext2Click);
    l2->addLayout(r2);
    pages->addWidget(p2);

    // Page 3: the clearing.
    auto* p3 = new QWidget(pages);
    auto* l3 = new QVBoxLayout(p3);
    l3->addWidget(pageNote(QStringLiteral("注：第三步，清除当前数据库中的数据！"), p3));
    l3->addWidget(wrapped(QStringLiteral("提醒："), p3));
    l3->addWidget(wrapped(QStringLiteral("此操作是危险操作，将会删除数据库中您所选中项对应的数据信息。\n建议您在清理数据库之前，先"), p3));
    auto* linkRow = new QHBoxLayout;
    lblBackup = new QPushButton(QStringLiteral("对数据库进行备份"), p3);
    lblBackup->setFlat(true);
    lblBackup->setCursor(Qt::PointingHandCursor);
    // Drawn as a link in the skin's accent (the palette's link blue is lost on a dark skin), with a
    // frame only while it has the focus, so the keyboard sees where it is.
    lblBackup->setStyleSheet(QStringLiteral("QPushButton { color: palette(highlight); text-decoration: underline;"
                                            " border: 1px solid transparent; background: transparent; padding: 2px 4px; }"
                                            "QPushButton:focus { border: 1px dotted palette(highlight); }"));
    linkRow->addWidget(lblBackup);
    linkRow->addWidget(new QLabel(QStringLiteral("操作。"), p3));
    linkRow->addStretch(1);
    l3->addLayout(linkRow);
    const QString choices[] = {QStringLiteral("我要清除所有数据，然后重新录入。仅保留admin用户，且密码设置为空。"),
                               QStringLiteral("我准备保留商品基本信息(不包括库存信息)和操作员信息，其它的都清除。"),
                               QStringLiteral("我需要保留供货商、客户、操作员信息，其它的都清除。"),
                               QStringLiteral("跳出该步骤，不清除任何数据。")};
    // The order of the choices carries meaning: btnNext3Click reads index 0 as wipe all, 1 as keep
    // goods, 2 as keep master data and 3 as skip. Moving a text without changing that mapping
    // would clear the wrong data.
    for (int i = 0; i < 4; ++i) {
        rbClear[i] = new QRadioButton(choices[i], p3);
        l3->addWidget(rbClear[i]);
    }
    l3->addStretch(1);
    auto* r3 = new ui::ButtonRow(p3);
    btnBack3 = r3->add(QStringLiteral("上一步"), this, [this] { showPage(2); });
    btnNext3 = r3->add(QStringLiteral("下一步"), this, &TF_Guide::btnNext3Click);
    l3->addLayout(r3);
    pages->addWidget(p3);

    // Page 4: the master data and the settings.
    const QString setupNote = QStringLiteral("注：第四步，设置基础数据(请根据按钮上面的数字序号进行设置)！");
    auto* p4 = new QWidget(pages);
    auto* l4 = new QVBoxLayout(p4);
    l4->addWidget(pageNote(setupNote, p4));
    const std::pair<QString, QString> setups[] = {
        {QStringLiteral("（1）设置操作员"), QStringLiteral("TF_Admin")},
        {QStringLiteral("（2）设置供货商信息"), QStringLiteral("TF_Ghsgl")},
        {QStringLiteral("（3）设置客户信息"), QStringLiteral("TF_Khgl")},
        {QStringLiteral("（4）设置商品信息"), QStringLiteral("TF_Spxxgl")},
        {QStringLiteral("（5）系统参数设置"), QStringLiteral("TF_Xtcs")},
    };
    for (int i = 0; i < 5; ++i) {
        // Copied into a local and captured by value, because setups ends with the constructor
        // while the button's handler runs later.
        const QString window = setups[i].second;
        btnSetup[i] = new QPushButton(setups[i].first, p4);
        btnSetup[i]->setMinimumWidth(200);
        ui::wire(btnSetup[i], &QPushButton::clicked, this, [this, window] { openSetup(window); });
        l4->addWidget(btnSetup[i], 0, Qt::AlignLeft);
    }
    l4->addStretch(1);
    auto* r4 = new ui::ButtonRow(p4);
    btnBack4 = r4->add(QStringLiteral("上一步"), this, [this] { showPage(3); });
    // The setup windows are optional here: moving on does not check whether one was opened or
    // filled in.
    btnNext4 = r4->add(QStringLiteral("下一步"), this, [this] { showPage(5); });
    l4->addLayout(r4);
    pages->addWidget(p4);

    // Page 5: the end.
    auto* p5 = new QWidget(pages);
    auto* l5 = new QVBoxLayout(p5);
    l5->addWidget(pageNote(setupNote, p5));
    rbPurchase = new QRadioButton(QStringLiteral("我有新的采购业务，进行商品采购开单操作。"), p5);
    rbPurchase->setChecked(true);
    l5->addWidget(rbPurchase);
    l5->addStretch(1);
    auto* r5 = new ui::ButtonRow(p5);
    btnBack5 = r5->add(QStringLiteral("上一步"), this, [this] { showPage(4); });
    btnFinish = r5->add(QStringLiteral("完成"), this, [this] { closeForm(); });
    l5->addLayout(r5);
    pages->addWidget(p5);

    lblFooter = wrapped(QString(), this);
    lay->addWidget(lblFooter);
    auto* bottom = new ui::ButtonRow(this);
    btnCancel = bottom->add(QStringLiteral("取消(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(bottom);

    // One connection covers both choices: the buttons exclude each other, so picking rbDemo while
    // rbReal is ticked unticks it and emits toggled as well.
    ui::wire(rbReal, &QRadioButton::toggled, this, &TF_Guide::rbUseChange);
    ui::wire(lblBackup, &QPushButton::clicked, this, &TF_Guide::lblBackupClick);
    keys().escape([this] { closeForm(); });
}

void TF_Guide::FormActivate()
{
    applyUiFontSize(this);
    lblHeader->setText(QStringLiteral("欢迎使用") + productShortBrand + QStringLiteral("进销存管理系统"));
    lblFooter->setText(QStringLiteral("注：本向导适用于刚接触") + productShortBrand +
                       QStringLiteral("软件的用户。目的在于为用户展现软件的设置及使用顺序。"));
    rbDemo->setChecked(true);
    rbClear[0]->setChecked(true);
    // Called directly because toggled is silent if rbReal was already off, and the caption should
    // be right in that case too.
    rbUseChange();
    // Comes after the radio buttons are reset, since showPage looks at rbDemo to decide where the
    // focus goes.
    showPage(1);
}

// The reverse of showPage's numbering: stack index 0 is page 1.
int TF_Guide::page() const { return pages->currentIndex() + 1; }

// Turns to page n and marks its step in bold, with the other steps greyed. n must be from 1 to 5,
// as it indexes both the stack and the focus table: showPage(3) shows index 2 and highlights
// steps[2].
void TF_Guide::showPage(int n)
{
    pages->setCurrentIndex(n - 1);
    for (int i = 0; i < 5; ++i) {
        QFont f = steps[i]->font();
        f.setBold(i == n - 1);
        steps[i]->setFont(f);
        steps[i]->setEnabled(i == n - 1);
    }
    // Where the focus lands on each page. Page 1 uses the ticked radio button. For page 3 the
    // first choice is a placeholder, replaced below by the ticked one, so coming back with the
    // third choice set focuses rbClear[2].
    QWidget* first[] = {rbDemo->isChecked() ? static_cast<QWidget*>(rbDemo) : rbReal, tname, rbClear[0], btnSetup[0], btnFinish};
    if (n == 3) {
        for (QRadioButton* rb : rbClear)
            if (rb->isChecked()) first[2] = rb;
    }
    // Done last, because a QStackedWidget may move the focus itself when it changes page.
    first[n - 1]->setFocus();
}

// The caption tells what the button will do: with rbReal it leads on to page 2, otherwise it ends
// the guide.
void TF_Guide::rbUseChange() { btnPage1->setText(rbReal->isChecked() ? QStringLiteral("下一步") : QStringLiteral("确定")); }

void TF_Guide::btnPage1Click()
{
    // Staying with the demo data ends the guide before anything is read or changed.
    if (!rbReal->isChecked()) {
        closeForm();
        return;
    }
    // Read afresh on the way to page 2, so the fields start from the stored company and edits that
    // were not saved are replaced.
    const admin::XtcsValues v = admin::readXtcs();
    tname->setText(v.company.name);
    tjc->setText(v.company.shortName);
    ttele->setText(v.company.tele);
    taddress->setText(v.company.address);
    showPage(2);
}

void TF_Guide::btnNext2Click()
{
    if (tname->text().trimmed().isEmpty()) return;
    admin::CompanyInfo co;
    co.name = tname->text();
    co.shortName = tjc->text();
    co.tele = ttele->text();
    co.address = taddress->text();
    const cmd::Outcome r = admin::saveGuideCompany(co);
    // A refusal keeps page 2 in front with the typed values still there to correct.
    if (r.status == cmd::Status::Refused) {
        ui::showInfo(r.message);
        return;
    }
    showPage(3);
}

void TF_Guide::btnNext3Click()
{
    // Handled before the level is worked out, because skipping has no level of its own. A yes goes
    // to page 4 with the data untouched, and a no stays on page 3.
    if (rbClear[3]->isChecked()) {
        if (ui::askYesNo(admin::kGuideSkipQuestion)) showPage(4);
        return;
    }
    // Index 3 has returned above, so the last branch stands for rbClear[2]. With the third choice
    // ticked, both tests fail and the level is KeepMasterData.
    const admin::ClearLevel level = rbClear[0]->isChecked()   ? admin::ClearLevel::WipeAll
                                    : rbClear[1]->isChecked() ? admin::ClearLevel::KeepGoods
                                                              : admin::ClearLevel::KeepMasterData;
    const cmd::Outcome r =
        cmd::run([level](const cmd::Answers& a) { return admin::clearData(level, admin::kGuideClearQuestion, a); });
    // If the question was declined or the clearing did not finish, the guide stays on page 3 with
    // the same choice ticked.
    if (!r.isDone()) return;
    // Reloaded before page 4, whose buttons open windows over the cleared set.
    loadSettings();
    showPage(4);
}

// The guide is not closed and remains on page 3, so the clearing can go on after the backup.
void TF_Guide::lblBackupClick() { openWindowOrSay(QStringLiteral("TF_Backup2"), Keep::Freed); }

void TF_Guide::openSetup(const QString& className) { openWindowOrSay(className, Keep::Freed); }

}  // namespace jxc
