/*
 * Lets a clerk list, enter, change, audit and print money registrations of customers or suppliers,
 * with captions, fields and templates taken from the configuration of the window's kind. A search
 * fills the grid's query; the row commands then work from the focused row's id, and those that
 * change data run the search again. The dialog and the list share state through the list's dlgFlag
 * and savedId: the list sets the mode before showing the dialog, and a successful add overwrites
 * both. Because the same objects are shown repeatedly, constructors only build widgets, while
 * FormActivate fills in values and opens data.
 */
#include "finance/forms/accountlist.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/windowregistry.h"
#include "core/forms/datepreset.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/rights.h"
#include "core/settings.h"
#include "masterdata/forms/partnerfilter.h"
#include "platform/app/messages.h"
#include "platform/db/query.h"
#include "platform/format/datetime.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/kit.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc::finance {

namespace {

// The same text form serves the query parameters, the number request, the saved date and the
// printed period.
QString dayText(const QDateEdit* d) { return fmt::dateText(d->date()); }

}  // namespace

// ---- dialog -------------------------------------------------------------------------------------

AccountDialog::AccountDialog(AccountListWindow* list) : list_(list)
{
    const AccountConfig& cfg = list_->service().config();
    auto* lay = new QVBoxLayout(this);
    auto* group = new QGroupBox(cfg.groupCaption, this);
    auto* g = new QGridLayout(group);
    g->addWidget(new QLabel(cfg.partnerLabel, group), 0, 0);
    partnerName = new QLabel(group);
    partnerName->setObjectName(cfg.partnerName);
    partnerName->setMinimumWidth(200);
    g->addWidget(partnerName, 0, 1);
    g->addWidget(new QLabel(cfg.balanceLabel, group), 1, 0);
    balance = new QLabel(group);
    // The object name follows the side, not the kind, so both customer kinds share one name and
    // both supplier kinds the other.
    balance->setObjectName(cfg.side == posting::Side::Customer ? QStringLiteral("kh_ye") : QStringLiteral("yfye"));
    g->addWidget(balance, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("单据编号："), group), 2, 0);
    gldjh = new QLabel(group);
    gldjh->setObjectName(QStringLiteral("gldjh"));
    g->addWidget(gldjh, 2, 1);
    auto* dateLabel = new QLabel(QStringLiteral("开单日期："), group);
    g->addWidget(dateLabel, 3, 0);
    dateCg = new QDateEdit(group);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    dateLabel->setBuddy(dateCg);
    g->addWidget(dateCg, 3, 1);
    lay->addWidget(group);

    auto* form = new QGridLayout;
    auto* amountLabel = new QLabel(cfg.amountLabel, this);
    form->addWidget(amountLabel, 0, 0);
    tgsj = new grid::CurrencyEdit(this);
    tgsj->setObjectName(QStringLiteral("tgsj"));
    amountLabel->setBuddy(tgsj);
    form->addWidget(tgsj, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("元"), this), 0, 2);
    int row = 1;
    // The round-off field exists only for configurations with payment set. Elsewhere tmlje stays
    // null, which is why each later use tests it first.
    if (cfg.payment) {
        auto* roundLabel = new QLabel(QStringLiteral("抹零金额："), this);
        form->addWidget(roundLabel, row, 0);
        tmlje = new grid::CurrencyEdit(this);
        tmlje->setObjectName(QStringLiteral("tmlje"));
        roundLabel->setBuddy(tmlje);
        form->addWidget(tmlje, row, 1);
        form->addWidget(new QLabel(QStringLiteral("元"), this), row, 2);
        ++row;
    }
    auto* noteLabel = new QLabel(QStringLiteral("备注："), this);
    form->addWidget(noteLabel, row, 0);
    tnote = new QLineEdit(this);
    tnote->setObjectName(QStringLiteral("tnote"));
    tnote->setMaxLength(200);
    noteLabel->setBuddy(tnote);
    form->addWidget(tnote, row, 1, 1, 2);
    lay->addLayout(form);

    auto* buttons = new ui::ButtonRow(this);
    // The button and the key binding below call the same method, so saving takes one path however
    // it is started.
    btnOK = buttons->add(QStringLiteral("确定(F5)"), this, &AccountDialog::btnOKClick);
    btnCancel = buttons->add(QStringLiteral("退出(Esc)"), this, &AccountDialog::btnCancelClick);
    lay->addLayout(buttons);
    keys().defaultAction([this] { btnOKClick(); });
    keys().escape([this] { btnCancelClick(); });
    keys().enterMovesFocus();
    // The number follows the date only while adding: a modify keeps the registration's number.
    ui::wire(dateCg, &QDateEdit::dateChanged, this, &AccountDialog::dateCgChange);
}

QString AccountDialog::className() const { return list_->service().config().dialogClass; }

// Refills every field on each showing, since the dialog object is reused. In add mode the values
// come from the list's chosen partner and today's date; otherwise the registration is read anew by
// the focused row's id.
void AccountDialog::FormActivate()
{
    applyUiFontSize(this);
    const AccountConfig& cfg = list_->service().config();
    AccountService& s = list_->service();
    setMoneyEditFormat(tgsj);
    if (tmlje) setMoneyEditFormat(tmlje);
    // setDate below emits dateChanged when the date differs from the one left by the last use. The
    // flag makes dateCgChange ignore that, so filling the form does not request a number of its
    // own.
    filling_ = true;
    if (list_->dlgFlag == u"add") {
        setWindowTitle(cfg.addCaption);
        // The partner it saves for, by its code (not whatever row the partner list shows now).
        partnerName->setText(s.partnerName(list_->partner()));
        balance->setText(s.balanceLabel(list_->partner()));
        tnote->clear();
        tgsj->setValue(0);
        if (tmlje) tmlje->setValue(0);
        dateCg->setDate(fmt::today());
        // Asked for explicitly because the change handler is muted here, and because setDate emits
        // nothing when the kept dialog already shows today.
        gldjh->setText(getDocNo(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), cfg.prefix, fmt::dateText(fmt::today())));
    } else {
        setWindowTitle(cfg.modiCaption);
        const Registration r = s.read(list_->currentId());
        partnerName->setText(r.partnerName);
        balance->setText(s.balanceLabel(r.partner));
        gldjh->setText(r.number);
        // Only the day is kept: "2024-03-05 10:20:00" is cut to "2024-03-05", as fromString with
        // this pattern rejects trailing text.
        dateCg->setDate(QDate::fromString(r.date.left(10), QStringLiteral("yyyy-MM-dd")));
        tnote->setText(r.note);
        tgsj->setValue(r.amount(cfg.payment));
        if (tmlje) tmlje->setValue(r.roundOff);
    }
    filling_ = false;
    tgsj->setFocus();
    tgsj->selectAll();
}

// Fetches a fresh number when the clerk picks another date, since the number is requested for a
// given day. While the form is being filled, or when modifying, the label is left alone.
void AccountDialog::dateCgChange()
{
    if (filling_ || list_->dlgFlag != u"add") return;
    gldjh->setText(getDocNo(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), list_->service().config().prefix,
                            dayText(dateCg)));
}

// Saves the form and closes it only on success, or when a modify was refused for a reason that
// editing here cannot cure. In all other cases the dialog stays open with the entries intact.
void AccountDialog::btnOKClick()
{
    // Confirming by key can happen while the cursor is still in an amount field, so typed text is
    // taken over before value() is read.
    tgsj->commitPendingEdit();
    if (tmlje) tmlje->commitPendingEdit();
    RegistrationInput in;
    in.partner = list_->partner();
    in.date = dayText(dateCg);
    in.amount = tgsj->value();
    // Without a round-off field the service receives zero.
    in.roundOff = tmlje ? tmlje->value() : 0.0;
    in.note = tnote->text();
    AccountService& s = list_->service();
    if (list_->dlgFlag == u"add") {
        qint64 id = 0;
        QString number;
        // The number on the label is not part of the input. add reports the id and the number
        // through its two pointers, and those are what the list gets.
        const cmd::Outcome o = cmd::run([&](const cmd::Answers&) { return s.add(in, &id, &number); });
        if (!o.isDone()) return;
        // Together these tell btn_AddClick that the add succeeded: dlgFlag no longer reads "add"
        // and savedId is above zero. On an early return neither changes, so a cancelled or refused
        // add leaves "add" and 0.
        list_->savedId = id;
        list_->dlgFlag = number;
    } else {
        const cmd::Outcome o = cmd::run([&](const cmd::Answers&) { return s.modify(list_->currentId(), in); });
        // A refusal over a zero amount can be corrected in the form, so it falls through and the
        // dialog stays open. The cases are told apart by message text, so the service must refuse
        // with exactly the configured zeroAmount string.
        if (o.status == cmd::Status::Refused && o.message != s.config().zeroAmount) {
            // Audited meanwhile: the list shows it so.
            list_->btnSearch1Click();
            closeForm();
            return;
        }
        if (!o.isDone()) return;
    }
    // The search comes before closing, so the list already holds the saved data when showModal
    // returns and btn_AddClick looks for the new row.
    list_->btnSearch1Click();
    closeForm();
}

// ---- list window --------------------------------------------------------------------------------

AccountListWindow::AccountListWindow(AccountKind kind) : PartnerLedgerForm(accountConfig(kind).side), service_(kind)
{
    // Must exist before build(), which reaches it through rows() and hands it to the grid.
    rows_ = new db::Query(&currentDb(), QStringLiteral("Q_Yskdj"), this);
    setWindowTitle(service_.config().caption);
    build();
}

AccountListWindow::~AccountListWindow() = default;

db::Query& AccountListWindow::rows() const { return *rows_; }

// Creates the widgets once and attaches the query to the grid without opening it; the first data
// arrives with FormActivate.
void AccountListWindow::build()
{
    const AccountConfig& cfg = service_.config();
    auto* lay = new QVBoxLayout(this);
    auto* buttons = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btn_Add = buttons->add(QStringLiteral("增加"), this, &AccountListWindow::btn_AddClick);
    btn_Modi = buttons->add(QStringLiteral("修改"), this, &AccountListWindow::btn_ModiClick);
    btn_Dele = buttons->add(QStringLiteral("删除"), this, &AccountListWindow::btn_DeleClick);
    btn_Check = buttons->add(QStringLiteral("审核全部"), this, &AccountListWindow::btn_CheckClick);
    btn_ChaKan = buttons->add(QStringLiteral("查看单据"), this, &AccountListWindow::btn_ChaKanClick);
    btn_Export = buttons->add(QStringLiteral("导出"), this, &AccountListWindow::btn_ExportClick);
    btn_Prin = buttons->add(QStringLiteral("打印"), this, &AccountListWindow::btn_PrinClick);
    btn_Exit = buttons->add(QStringLiteral("退出"), this, &AccountListWindow::btn_ExitClick);
    buttons->stretch();
    lay->addLayout(buttons);

    addPartnerBar(lay, cfg.partnerLabel, 160, true);

    cxGrid1 = new grid::DBGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    db::Query& q = rows();
    cxGrid1->setQuery(&q);
    cxGrid1->setAutoColumnWidth(true);
    cxGrid1->setFooterVisible(true);
    cxGrid1->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据编号"), 130)
        ->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    cxGrid1->addColumn(QStringLiteral("k_rq"), QStringLiteral("开单日期"), 100);
    cxGrid1->addColumn(cfg.partnerName, cfg.partnerColumnCaption, 180);
    // Payment kinds show k_sfje and the others k_yfje. FormActivate makes the same choice to find
    // this column again, so the two must be changed together.
    const QString amountField = cfg.payment ? QStringLiteral("k_sfje") : QStringLiteral("k_yfje");
    // Amounts stand right, as in every other list, so their decimals line up.
    cxGrid1->addColumn(amountField, cfg.amountCaption, 100)->setSummary(grid::SummaryKind::Sum).setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (cfg.payment) cxGrid1->addColumn(QStringLiteral("k_mlje"), QStringLiteral("抹零金额"), 90)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid1->addColumn(QStringLiteral("k_check"), QStringLiteral("审核"), 50)->setEditor(grid::EditorKind::CheckBox);
    cxGrid1->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 80);
    cxGrid1->addColumn(QStringLiteral("k_note"), QStringLiteral("备注"), 160);
    lay->addWidget(cxGrid1, 1);

    barPopupMenu = new QMenu(this);
    btnRAdd = barPopupMenu->addAction(QStringLiteral("增加(&W)"));
    btnRModi = barPopupMenu->addAction(QStringLiteral("修改(&X)"));
    btnRDele = barPopupMenu->addAction(QStringLiteral("删除(&Y)"));
    btnRCheck = barPopupMenu->addAction(QStringLiteral("审核(&Z)"));
    ui::wire(btnRAdd, &QAction::triggered, this, &AccountListWindow::btn_AddClick);
    ui::wire(btnRModi, &QAction::triggered, this, &AccountListWindow::btn_ModiClick);
    ui::wire(btnRDele, &QAction::triggered, this, &AccountListWindow::btn_DeleClick);
    // The menu entry toggles the audit of one row, whereas the button "审核全部" audits the whole
    // list; hence the separate handler.
    ui::wire(btnRCheck, &QAction::triggered, this, &AccountListWindow::btnRCheckClick);
    ui::wire(cxGrid1, &grid::DBGrid::rightButtonUp, this, &AccountListWindow::popupMenu);
    ui::wire(cxGrid1, &grid::DBGrid::cellDoubleClicked, this, &AccountListWindow::btn_ModiClick);
    // By keyboard: Enter modifies the row, the menu key opens the row's menu.
    ui::wire(cxGrid1, &grid::DBGrid::keyDown, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) btn_ModiClick();
        // There is no mouse position with the keyboard, so the menu opens at a fixed point just
        // inside the grid's top left corner.
        if (key == Qt::Key_Menu) popupMenu(cxGrid1->view()->viewport()->mapToGlobal(QPoint(8, 8)));
    });
    // An autoDefault button in a dialog is pressed by Enter, which would compete with the grid's
    // own Enter handling. The loop runs after the buttons above are created, because findChildren
    // sees only those that exist.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    listPartners(cfg.partnerColumnCaption);
    resize(1000, 600);
}

// Brings the kept window back to a fresh state. resetQuery has to precede the search, which reads
// the dates and the partner name from the bar.
void AccountListWindow::FormActivate()
{
    applyUiFontSize(this);
    resetQuery();
    btnSearch1Click();
    // The button's enabled state doubles as the stored answer to the rights check: the audit
    // handlers and the row menu read it instead of asking hasRight again.
    btn_Check->setEnabled(hasRight(QStringLiteral("wlzk"), service_.config().auditRight));
    const QString amountField = service_.config().payment ? QStringLiteral("k_sfje") : QStringLiteral("k_yfje");
    setMoneyColumnFormat(cxGrid1->column(amountField));
    setMoneySummaryFormat(cxGrid1->column(amountField));
    if (service_.config().payment) setMoneyColumnFormat(cxGrid1->column(QStringLiteral("k_mlje")));
    // Nothing can be registered before a partner is picked: the clerk starts typing the name.
    tName->setFocus();
}

// Releases the result set while the window itself stays alive; the next FormActivate opens it
// again.
void AccountListWindow::FormClose()
{
    picker->hide();
    rows().close();
}

// Reopens the list for the period and, if the name box is not blank, for one partner. It is also
// the refresh after commands, so it keeps the clerk on the same registration where that is still
// listed.
void AccountListWindow::btnSearch1Click()
{
    picker->hide();
    // Must be read before the query is reopened, since the row position belongs to the old result.
    // With id 57 focused, the new result is searched for 57, whatever row it now has.
    const qint64 keep = currentId();
    const bool one = !tName->text().trimmed().isEmpty();
    db::Query& q = rows();
    // The window outlives a single use, so the connection given in the constructor need not be the
    // current one any more.
    q.setConnection(&currentDb());
    // One flag selects both the SQL and the partner argument, which keeps the statement and its
    // parameters matched.
    openSql(q, service_.listSql(one), service_.listParams(dayText(tdate11), dayText(tdate12), one ? partner() : QString()));
    if (keep > 0) cxGrid1->locate(QStringLiteral("id"), keep);
}

// An empty list, no focused row and an id that is not a number all give 0, so callers treat
// anything not above zero as "no row".
qint64 AccountListWindow::currentId() const
{
    const int row = cxGrid1->focusedRow();
    if (cxGrid1->rowCount() == 0 || row < 0) return 0;
    return cxGrid1->value(row, QStringLiteral("id")).toLongLong();
}

// Adds a registration for the partner chosen in the bar. After showModal, a dlgFlag still reading
// "add" means nothing was saved, and then neither the locating nor the automatic audit runs.
void AccountListWindow::btn_AddClick()
{
    if (partner().isEmpty()) {
        ui::showInfo(service_.config().noPartner);
        return;
    }
    dlgFlag = QStringLiteral("add");
    // Cleared so that the id of an earlier add cannot be taken for this one's.
    savedId = 0;
    if (!dialog) dialog = new AccountDialog(this);
    dialog->showModal();
    // The new registration becomes the current row, so that "修改" or the row menu that follows
    // acts on it and not on the row that was current before.
    if (dlgFlag != u"add" && savedId > 0) cxGrid1->locate(QStringLiteral("id"), savedId);
    // With csShdj switched on, a new registration is audited at once. The saved id is passed
    // rather than the focused row's, so the right one is audited even if its date lies outside the
    // listed period.
    if (dlgFlag != u"add" && savedId > 0 && isTrueFlag(csShdj)) checkDJ(savedId);
    dlgFlag.clear();
}

void AccountListWindow::btn_ModiClick()
{
    const qint64 id = currentId();
    if (id <= 0) return;
    // The audit state is read through the service, because the grid's check mark may be older than
    // an audit made elsewhere. An audit that happens while the dialog is open is handled in
    // btnOKClick.
    if (service_.read(id).audited) {
        ui::showInfo(kAuditedNoModify);
        return;
    }
    dlgFlag = QStringLiteral("modi");
    if (!dialog) dialog = new AccountDialog(this);
    dialog->showModal();
    dlgFlag.clear();
}

void AccountListWindow::btn_DeleClick()
{
    const qint64 id = currentId();
    if (id <= 0) return;
    cmd::run([&](const cmd::Answers& a) { return service_.remove(id, a); });
    // Refreshes whatever the outcome, so a refused delete also brings the row's present state into
    // view. After a successful one the old id no longer matches a row.
    btnSearch1Click();
}

// Takes the id as an argument because its caller means a particular registration, not whatever row
// has the focus.
void AccountListWindow::checkDJ(qint64 id)
{
    cmd::run([&](const cmd::Answers& a) { return service_.audit(id, a); });
    btnSearch1Click();
}

void AccountListWindow::unCheck()
{
    const qint64 id = currentId();
    if (id <= 0) return;
    cmd::run([&](const cmd::Answers& a) { return service_.cancel(id, a); });
    btnSearch1Click();
}

// Toggles the focused row: an audited registration is cancelled, another is audited. The direction
// follows the state just read, not the menu caption, which was set when the menu opened.
void AccountListWindow::btnRCheckClick()
{
    const qint64 id = currentId();
    if (id <= 0 || !btn_Check->isEnabled()) return;
    if (service_.read(id).audited) {
        unCheck();
        return;
    }
    cmd::run([&](const cmd::Answers& a) { return service_.audit(id, a, true); });
    btnSearch1Click();
}

void AccountListWindow::btn_CheckClick()
{
    if (!btn_Check->isEnabled() || cxGrid1->rowCount() == 0) return;
    QList<qint64> ids;
    // The ids are copied before the command starts and come from the listed rows only, so the
    // period and partner filter bounds what "all" means. Rows already audited are passed as well.
    for (int r = 0; r < cxGrid1->rowCount(); ++r) ids << cxGrid1->value(r, QStringLiteral("id")).toLongLong();
    int m = 0;
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return service_.auditAll(ids, a, &m); });
    btnSearch1Click();
    if (o.isDone()) ui::showInfo(o.message);
}

// The menu and its actions are shared by all rows, so they are set anew before each opening. For
// an audited row, modify and delete are greyed and the last entry reads "取消审核". An empty list
// opens no menu.
void AccountListWindow::popupMenu(const QPoint& at)
{
    const qint64 id = currentId();
    if (id <= 0) return;
    const bool audited = service_.read(id).audited;
    btnRModi->setEnabled(!audited);
    btnRDele->setEnabled(!audited);
    btnRCheck->setEnabled(btn_Check->isEnabled());
    btnRCheck->setText(audited ? QStringLiteral("取消审核(&Z)") : QStringLiteral("审核(&Z)"));
    barPopupMenu->popup(at);
}

void AccountListWindow::btn_ChaKanClick()
{
    const qint64 id = currentId();
    if (id <= 0) return;
    // The print works by document number, so the id is first turned into one through the service.
    prinDj(service_.read(id).number);
}

// Prints one registration through a query that belongs to the data module. The template is loaded
// first, so a failed load returns before that shared query is touched.
void AccountListWindow::prinDj(const QString& number)
{
    report::Report r;
    if (!report::loadReportTemplate(r, service_.config().singleTemplate)) return;
    db::Query& print = F_DataModule->Q_GoodsPrin;
    print.setConnection(&currentDb());
    openSql(print, service_.printSql(), {number});
    const AccountService::PrintFigures f = service_.printFigures(number);
    // Comes before the setVariable calls, which it would otherwise undo.
    r.clearVariables();
    r.setVariable(QStringLiteral("comName"), companyName);
    r.setVariable(QStringLiteral("ysyfje"), f.balance);
    r.setVariable(QStringLiteral("yf"), f.capitals);
    r.setDataset(QStringLiteral("ysyfkd"), &print);
    r.showReport();
    // Closed only after showReport returns, since the report draws its rows from this query.
    print.close();
}

void AccountListWindow::btn_PrinClick()
{
    report::Report r;
    if (!report::loadReportTemplate(r, service_.config().listTemplate)) return;
    r.clearVariables();
    r.setVariable(QStringLiteral("date1"), dayText(tdate11));
    r.setVariable(QStringLiteral("date2"), dayText(tdate12));
    setCompanyVariables(r);
    // The report gets the list's own open query, so it prints the rows of the last search without
    // running it again.
    r.setDataset(service_.config().listDataset, &rows());
    r.showReport();
}

void AccountListWindow::btn_ExportClick() { cxGrid1->exportWithDialog(); }

// ---- kept instances -----------------------------------------------------------------------------

namespace {

// Holds one slot per kind, indexed by the enum's integer value, so a further kind needs a larger
// array. It returns a reference so that opening and registration share the slot, and QPointer
// turns null by itself when the window is destroyed.
QPointer<AccountListWindow>& keptList(AccountKind kind)
{
    static QPointer<AccountListWindow> windows[4];
    return windows[static_cast<int>(kind)];
}

}  // namespace

AccountListWindow* accountListWindow(AccountKind kind) { return keptWindow(keptList(kind), kind); }

void registerAccountWindows()
{
    // Each kind has its own window class name, so all four are registered separately against the
    // slots accountListWindow uses.
    for (AccountKind kind : {AccountKind::Receivable, AccountKind::Payable, AccountKind::Collection, AccountKind::Payment})
        registerKeptWindow(accountConfig(kind).windowClass, keptList(kind), kind);
}

}  // namespace jxc::finance
