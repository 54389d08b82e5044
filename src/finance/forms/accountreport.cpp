/*
 * Shows what customers or suppliers owe over a period in three views, a ledger by document, a
 * summary by partner and a statement with goods lines, and lets the clerk recompute the balances.
 * One window class serves both sides; the side selects its texts, fields and templates. Each view
 * has its own query and grid, and the checked radio button decides which of them a search, print
 * or export uses. A search gathers the bar and check boxes into one input, has SQL built for the
 * current view and opens only that query. The recompute dialog reads its partner and start date
 * from the report window and reports success back through a flag.
 */
#include "finance/forms/accountreport.h"

#include "core/dbo.h"
#include "core/forms/datepreset.h"
#include "core/forms/gridformat.h"
#include "core/forms/gridmsg.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/windowregistry.h"
#include "finance/accounts.h"
#include "masterdata/forms/partnerfilter.h"
#include "platform/app/command.h"
#include "platform/app/messages.h"
#include "platform/db/query.h"
#include "platform/format/datetime.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/kit.h"
#include "posting/forms/viewdocument.h"
#include "reports/forms/jxctj.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc::finance {

namespace {

// Shared out with the other columns on a narrow screen, it still holds "2024-03-05 23:59:59".
constexpr int kStampWidth = 145;

// The side-dependent captions, layout name, template files and dataset names. textsOf fills it by
// position and nearly all members are QString, so a changed order here still compiles but puts
// texts in the wrong places.
struct Texts {
    QString cls, caption, note, zero, all, sn, name, open, due, paid, close, amount, layout, ledgerTpl, summaryTpl,
        statementTpl, ledgerDs, statementDs, partnerLabel, recompute, recomputeGroup, nameLabel;
    QStringList explanation;
};

// Builds a new set on each call, so callers that need several members keep a local copy.
Texts textsOf(posting::Side side)
{
    // The values follow the member order of Texts, ending with the lines of the explanation as a
    // nested list.
    if (side == posting::Side::Supplier)
        return {QStringLiteral("TF_Yfkgl"), QStringLiteral("应付款管理"),
                QStringLiteral("说明：期末应付为负数表示我方在该供货商那里有预存款。"),
                QStringLiteral("期末应付为零的供货商不显示"), QStringLiteral("所有供货商"), QStringLiteral("供货商编号"),
                QStringLiteral("供货商名称"), QStringLiteral("期初应付"), QStringLiteral("本期应付"), QStringLiteral("本期已付"),
                QStringLiteral("期末应付"), QStringLiteral("应付金额"), QStringLiteral("yfkgl"), QStringLiteral("yfkmxb.fr3"),
                QStringLiteral("yfkhzb.fr3"), QStringLiteral("yfkglmxb.fr3"), QStringLiteral("yfkmxb"), QStringLiteral("yfkglmxb"),
                QStringLiteral("供货商名称："), QStringLiteral("重新计算应付款"), QStringLiteral("重新计算应付款说明"),
                QStringLiteral("供货商名称："),
                {QStringLiteral("通常情况下不需要重新计算应付款，由于未知原因出现期末应付金"),
                 QStringLiteral("额与期初应付、本期应付、本期已付之间的计算值不一致时，可以"),
                 QStringLiteral("使用本功能重新计算期末应付金额。"),
                 QStringLiteral("此功能只用于期末应付金额与期初应付、本期应付、本期已付之间"),
                 QStringLiteral("的计算值不一致的情况。")}};
    // Reached for any side other than Supplier. An entry added to Texts has to be added at the
    // same position in both lists.
    return {QStringLiteral("TF_Yskgl"), QStringLiteral("应收款管理"),
            QStringLiteral("说明：期末应收为负数表示该客户在我方存有货品的预付款。"), QStringLiteral("期末应收为零的客户不显示"),
            QStringLiteral("所有客户"), QStringLiteral("客户编号"), QStringLiteral("客户名称"), QStringLiteral("期初应收"),
            QStringLiteral("本期应收"), QStringLiteral("本期已收"), QStringLiteral("期末应收"), QStringLiteral("应收金额"),
            QStringLiteral("yskgl"), QStringLiteral("yskmxb.fr3"), QStringLiteral("yshzb.fr3"), QStringLiteral("yskglmxb.fr3"),
            QStringLiteral("yskmxb"), QStringLiteral("yskglmxb"), QStringLiteral("客户名称："), QStringLiteral("重新计算应收款"),
            QStringLiteral("重新计算应收款说明"), QStringLiteral("客户名称："),
            {QStringLiteral("通常情况下不需要重新计算应收款，由于未知原因出现期末应收金"),
             QStringLiteral("额与期初应收、本期应收、本期已收之间的计算值不一致时，可以"),
             QStringLiteral("使用本功能重新计算期末应收金额。"),
             QStringLiteral("此功能只用于期末应收金额与期初应收、本期应收、本期已收之间"),
             QStringLiteral("的计算值不一致的情况。")}};
}

// Settings common to the three grids. The query is attached but not opened, and the caller adds
// the columns.
grid::DBGrid* makeGrid(QWidget* parent, db::Query* q, const QString& name)
{
    auto* g = new grid::DBGrid(parent);
    g->setObjectName(name);
    g->setQuery(q);
    g->setAutoColumnWidth(true);
    g->setFooterVisible(true);
    return g;
}

}  // namespace

// ---- recompute dialog ---------------------------------------------------------------------------

RecomputeDialog::RecomputeDialog(AccountReportWindow* report) : report_(report)
{
    const Texts t = textsOf(report_->side());
    setWindowTitle(t.recompute);
    auto* lay = new QVBoxLayout(this);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(t.nameLabel, this));
    ghsname = new QLabel(this);
    ghsname->setObjectName(QStringLiteral("ghsname"));
    row1->addWidget(ghsname, 1);
    lay->addLayout(row1);
    auto* row2 = new QHBoxLayout;
    row2->addWidget(new QLabel(QStringLiteral("开始计算日期："), this));
    ksrq = new QLabel(this);
    ksrq->setObjectName(QStringLiteral("ksrq"));
    row2->addWidget(ksrq, 1);
    lay->addLayout(row2);
    auto* group = new QGroupBox(t.recomputeGroup, this);
    group->setObjectName(QStringLiteral("RzGroupBox_Tb"));
    auto* g = new QVBoxLayout(group);
    g->addWidget(new QLabel(QStringLiteral("说明：") + t.explanation.join(QLatin1Char('\n')), group));
    lay->addWidget(group);
    auto* buttons = new ui::ButtonRow(this);
    btnSave = buttons->add(QStringLiteral("确定(F5)"), this, &RecomputeDialog::btnSaveClick);
    btnExit = buttons->add(QStringLiteral("退出(Esc)"), this, &RecomputeDialog::btnExitClick);
    lay->addLayout(buttons);
    keys().defaultAction([this] { btnSaveClick(); });
    keys().escape([this] { btnExitClick(); });
}

// Derived from the report window's class name, so the supplier dialog is "TF_Yfkgl_Js" and the
// customer one "TF_Yskgl_Js".
QString RecomputeDialog::className() const { return textsOf(report_->side()).cls + QStringLiteral("_Js"); }

void RecomputeDialog::FormActivate()
{
    applyUiFontSize(this);
    const QString name = report_->tName->text().trimmed();
    // A blank name box means the recompute covers every partner, and the label says so before the
    // clerk confirms.
    ghsname->setText(name.isEmpty() ? textsOf(report_->side()).all : name);
    ksrq->setText(fmt::dateText(report_->tdate11->date()));
}

// Runs the recompute with the partner from the report window and the start date shown in this
// dialog.
void RecomputeDialog::btnSaveClick()
{
    const QString name = report_->tName->text().trimmed();
    const QString partner = report_->partner();
    // Taken from the label, so the date the clerk has seen is the one used.
    const QString date = ksrq->text();
    const posting::Side side = report_->side();
    reports::runRepair(
        this, [&](const cmd::Answers& a) { return recomputeBalances(side, name, name.isEmpty() ? QString() : partner, date, a); },
        [this] { recomputed = true; });
}

// ---- report window ------------------------------------------------------------------------------

AccountReportWindow::AccountReportWindow(posting::Side side) : PartnerLedgerForm(side)
{
    setWindowTitle(textsOf(side).caption);
    // The three queries must exist before build(), which binds each one to its grid.
    qLedger_ = new db::Query(&currentDb(), QStringLiteral("Q_Ysk"), this);
    qSummary_ = new db::Query(&currentDb(), QStringLiteral("Q_Yskhz"), this);
    qStatement_ = new db::Query(&currentDb(), QStringLiteral("Q_GoodsList"), this);
    build();
}

QString AccountReportWindow::className() const { return textsOf(side()).cls; }

// Gives 0 for the ledger, 1 for the summary and 2 for the statement. The numbers are also page
// indexes of the stacked widget, so they depend on the order in which build() adds the grids.
int AccountReportWindow::view() const { return rHzb->isChecked() ? 1 : rMxb->isChecked() ? 2 : 0; }

void AccountReportWindow::build()
{
    const Texts t = textsOf(side());
    auto* lay = new QVBoxLayout(this);
    auto* buttons = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btn_ChaKan = buttons->add(QStringLiteral("查看单据"), this, &AccountReportWindow::btn_ChaKanClick);
    btn_Cxjs = buttons->add(QStringLiteral("重新计算"), this, &AccountReportWindow::btn_CxjsClick);
    btn_Export = buttons->add(QStringLiteral("导出"), this, &AccountReportWindow::btn_ExportClick);
    btn_Prin = buttons->add(QStringLiteral("打印"), this, &AccountReportWindow::btn_PrinClick);
    btn_Exit = buttons->add(QStringLiteral("退出"), this, &AccountReportWindow::btn_ExitClick);
    auto* note = new QLabel(t.note, this);
    note->setWordWrap(true);
    buttons->addWidget(note, 1);
    lay->addLayout(buttons);

    addPartnerBar(lay, t.partnerLabel, 140, false);

    auto* opts = new QHBoxLayout;
    rDjb = new QRadioButton(QStringLiteral("单据表"), this);
    rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
    rMxb = new QRadioButton(QStringLiteral("明细表"), this);
    // Checked before the signals are wired: viewChanged uses the stacked widget and check boxes,
    // which are created further down.
    rDjb->setChecked(true);
    for (QRadioButton* r : {rDjb, rHzb, rMxb}) {
        opts->addWidget(r);
        ui::wire(r, &QRadioButton::toggled, this, [this](bool on) {
            // Switching views toggles two buttons, one off and one on. Reacting only to the one
            // going on gives a single search per switch.
            if (on) viewChanged();
        });
    }
    opts->addSpacing(16);
    chkZero = new QCheckBox(t.zero, this);
    chkAll = new QCheckBox(t.all, this);
    opts->addWidget(chkZero);
    opts->addWidget(chkAll);
    opts->addStretch(1);
    for (QCheckBox* c : {chkZero, chkAll})
        ui::wire(c, &QCheckBox::clicked, this, [this] { btnSearch1Click(); });
    lay->addLayout(opts);

    views = new QStackedWidget(this);
    cxGrid1 = makeGrid(views, qLedger_, QStringLiteral("cxGrid1"));
    cxGrid1->addColumn(QStringLiteral("k_ghskh"), t.sn, 80)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    // The partner name column has a different field name on each side, here and in the other two
    // grids.
    cxGrid1->addColumn(customers() ? QStringLiteral("kh_name") : QStringLiteral("ghs_name"), t.name, 140);
    cxGrid1->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120);
    // A date may carry its time (a stamped sale, the statement's closing row at 23:59): room for
    // "2024-03-05 23:59:59".
    cxGrid1->addColumn(QStringLiteral("k_rq"), QStringLiteral("开单日期"), kStampWidth);
    cxGrid1->addColumn(QStringLiteral("k_djtxt"), QStringLiteral("单据类型"), 100);
    for (auto [f, cap] : {std::pair{QStringLiteral("k_qcje"), t.open}, std::pair{QStringLiteral("k_yfje"), t.due},
                          std::pair{QStringLiteral("k_sfje"), t.paid}, std::pair{QStringLiteral("k_ljje"), t.close}}) {
        grid::Column* col = cxGrid1->addColumn(f, cap, 90);
        // The closing balance gets no footer total; only opening, due and paid are summed in the
        // ledger.
        if (f != u"k_ljje") col->setSummary(grid::SummaryKind::Sum);
    }
    cxGrid1->addColumn(QStringLiteral("k_note"), QStringLiteral("备注"), 140);
    cxGrid2 = makeGrid(views, qSummary_, QStringLiteral("cxGrid2"));
    cxGrid2->addColumn(QStringLiteral("k_ghskh"), t.sn, 90)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    cxGrid2->addColumn(customers() ? QStringLiteral("kh_name") : QStringLiteral("ghs_name"), t.name, 180);
    for (auto [f, cap] : {std::pair{QStringLiteral("qcje"), t.open}, std::pair{QStringLiteral("yfje"), t.due},
                          std::pair{QStringLiteral("sfje"), t.paid}, std::pair{QStringLiteral("wfje"), t.close}}) {
        grid::Column* col = cxGrid2->addColumn(f, cap, 100);
        // The reverse of the ledger: here the closing balance is summed and the opening one is
        // not, so the two loops cannot simply be merged.
        if (f != u"qcje") col->setSummary(grid::SummaryKind::Sum);
    }
    cxGrid3 = makeGrid(views, qStatement_, QStringLiteral("cxGrid3"));
    cxGrid3->addColumn(QStringLiteral("k_ghskh"), t.sn, 80)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    cxGrid3->addColumn(customers() ? QStringLiteral("kh_name") : QStringLiteral("ghs_name"), t.name, 120);
    cxGrid3->addColumn(QStringLiteral("k_rq"), QStringLiteral("开单日期"), kStampWidth);
    cxGrid3->addColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120);
    cxGrid3->addColumn(QStringLiteral("djlx"), QStringLiteral("单据类型"), 80);
    cxGrid3->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90);
    cxGrid3->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120);
    cxGrid3->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80);
    cxGrid3->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid3->addColumn(QStringLiteral("gl_dj"), QStringLiteral("单价"), 70);
    // Hidden for suppliers rather than left out, because the alignment loop below looks this
    // column up on both sides.
    cxGrid3->addColumn(QStringLiteral("gl_dzl"), QStringLiteral("打折率"), 60)->setVisible(customers());
    cxGrid3->addColumn(QStringLiteral("gl_sl"), QStringLiteral("数量"), 80)->setSummary(grid::SummaryKind::Sum);
    cxGrid3->addColumn(QStringLiteral("gl_zje"), t.amount, 90);
    cxGrid3->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 70);
    cxGrid3->addColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 90);
    // Fifteen columns do not fit a small screen: shared out, the document numbers and the
    // quantity total were cut off. Each keeps its own width there and the view scrolls.
    cxGrid3->setAutoWidthKeepsOwnWidths(true);
    // Amounts and quantities stand right, as in every other list, so their decimals line up.
    for (auto [g, fields] : {std::pair{cxGrid1, QStringList{QStringLiteral("k_qcje"), QStringLiteral("k_yfje"), QStringLiteral("k_sfje"), QStringLiteral("k_ljje")}},
                             std::pair{cxGrid2, QStringList{QStringLiteral("qcje"), QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje")}},
                             std::pair{cxGrid3, QStringList{QStringLiteral("gl_dj"), QStringLiteral("gl_dzl"), QStringLiteral("gl_sl"), QStringLiteral("gl_zje")}}}) {
        // Looks up columns by field name, so each name listed here must match one added above.
        for (const QString& f : fields) g->column(f)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // The order of these three calls fixes the page numbers 0, 1 and 2 that view() returns.
    views->addWidget(cxGrid1);
    views->addWidget(cxGrid2);
    views->addWidget(cxGrid3);
    lay->addWidget(views, 1);

    // The layout menu belongs to the ledger grid alone; its command ends in btnRDybjClick.
    const GridLayoutMenu layoutMenu = makeGridLayoutMenu(this, cxGrid1, [this] { btnRDybjClick(); });
    barPopupMenu = layoutMenu.menu;
    btnRDybj = layoutMenu.command;
    // Opening a document by double-click or Enter is offered on the ledger grid only, matching the
    // view check in btn_ChaKanClick.
    ui::wire(cxGrid1, &grid::DBGrid::cellDoubleClicked, this, &AccountReportWindow::btn_ChaKanClick);
    ui::wire(cxGrid1, &grid::DBGrid::keyDown, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) btn_ChaKanClick();
    });
    // Keeps Enter from pressing a button in place of the grid's handler above; it runs once the
    // buttons have been created.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    listPartners(t.name);
    resize(1100, 640);
}

// Returns the kept window to the ledger view with cleared boxes and a reset query bar, then
// searches once.
void AccountReportWindow::FormActivate()
{
    applyUiFontSize(this);
    // If the window was last left on another view, checking rDjb fires viewChanged, which would
    // search with the old dates and name. The flag makes viewChanged and btnSearch1Click return at
    // once until everything is reset.
    resetting_ = true;
    rDjb->setChecked(true);
    views->setCurrentIndex(0);
    chkZero->setChecked(false);
    chkZero->setVisible(true);
    chkAll->setChecked(false);
    chkAll->setVisible(false);
    resetQuery();
    loadGridLayout(textsOf(side()).layout, cxGrid1);
    resetting_ = false;
    // Has to follow the clearing of resetting_, otherwise it would return without opening the
    // ledger.
    btnSearch1Click();
    for (const char* f : {"k_qcje", "k_yfje", "k_sfje", "k_ljje"}) {
        setMoneyColumnFormat(cxGrid1->column(QString::fromLatin1(f)));
        setMoneySummaryFormat(cxGrid1->column(QString::fromLatin1(f)));
    }
    // The summary and statement grids get their formats now although their queries are still
    // closed; switching views later only runs a search.
    for (const char* f : {"qcje", "yfje", "sfje", "wfje"}) {
        setMoneyColumnFormat(cxGrid2->column(QString::fromLatin1(f)));
        setMoneySummaryFormat(cxGrid2->column(QString::fromLatin1(f)));
    }
    for (const char* f : {"gl_dj", "gl_zje"}) setMoneyColumnFormat(cxGrid3->column(QString::fromLatin1(f)));
    setQtyColumnFormat(cxGrid3->column(QStringLiteral("gl_sl")));
    setQtySummaryFormat(cxGrid3->column(QStringLiteral("gl_sl")));
}

void AccountReportWindow::FormClose()
{
    picker->hide();
    // All three are closed, since each view visited since activation has left its own query open.
    qLedger_->close();
    qSummary_->close();
    qStatement_->close();
}

// Collects the search conditions from the widgets at the moment of the call, so the boxes must
// already be in their final state, as viewChanged ensures.
AccountReportInput AccountReportWindow::input() const
{
    AccountReportInput in;
    in.side = side();
    in.from = tdate11->date();
    in.to = tdate12->date();
    // A blank box gives an empty code, meaning no restriction to one partner, even if partner()
    // still holds an earlier pick.
    in.partner = tName->text().trimmed().isEmpty() ? QString() : partner();
    // A name typed without a pick matches nobody rather than everybody.
    if (!tName->text().trimmed().isEmpty() && partner().isEmpty()) in.partner = QStringLiteral("\x01");
    in.hideZero = chkZero->isChecked();
    // The option counts only in the summary view, so a tick can have no effect on the other two.
    in.allPartners = chkAll->isChecked() && view() == 1;
    return in;
}

// Opens the query of the current view only. The other grids keep their former rows until the clerk
// switches to them, and viewChanged then searches again with the conditions of that moment.
void AccountReportWindow::btnSearch1Click()
{
    if (resetting_) return;
    picker->hide();
    const AccountReportInput in = input();
    switch (view()) {
    case 0: {
        const AccountReportSql q = ledgerViewSql(in);
        // Bound anew on each search because the kept window may outlast the connection that was
        // current when it was built. The other two cases do the same.
        qLedger_->setConnection(&currentDb());
        openSql(*qLedger_, q.sql, q.params);
        // Puts the keyboard on the ledger, so Enter can open the focused document straight after a
        // search.
        cxGrid1->setFocus();
        break;
    }
    case 1: {
        const AccountReportSql q = summaryViewSql(in);
        qSummary_->setConnection(&currentDb());
        openSql(*qSummary_, q.sql, q.params);
        break;
    }
    // Takes view 2, the only other value view() returns.
    default: {
        const AccountReportSql q = statementViewSql(in);
        qStatement_->setConnection(&currentDb());
        openSql(*qStatement_, q.sql, q.params);
        break;
    }
    }
}

// Switches the page, adapts the options and searches. Going from summary to statement, v is 2:
// both boxes are cleared and hidden before input() reads them, so no hidden tick can affect the
// result.
void AccountReportWindow::viewChanged()
{
    if (resetting_) return;
    const int v = view();
    views->setCurrentIndex(v);
    chkZero->setChecked(false);
    chkAll->setChecked(false);
    // The zero filter is offered in ledger and summary, the all-partners option in the summary
    // only.
    chkZero->setVisible(v != 2);
    chkAll->setVisible(v == 1);
    btnSearch1Click();
}

// Opens the document behind the focused ledger row. The other views return at once, although the
// button stays visible there.
void AccountReportWindow::btn_ChaKanClick()
{
    if (view() != 0) return;
    const int row = cxGrid1->focusedRow();
    if (cxGrid1->rowCount() == 0 || row < 0) return;
    // The side limits which kinds of document can be opened: sales and customer returns for
    // customers, purchase receipts and purchase returns for suppliers.
    const QList<DocumentPreview> previews = customers()
                                                ? QList<DocumentPreview>{salesPreview(), customerReturnPreview()}
                                                : QList<DocumentPreview>{purchaseReceiptPreview(), purchaseReturnPreview()};
    viewDocument(cxGrid1->value(row, QStringLiteral("gl_djh")).toString(), previews);
}

void AccountReportWindow::btn_PrinClick()
{
    const Texts t = textsOf(side());
    report::Report r;
    const int v = view();
    // An empty statement is not printed; the ledger and the summary go on to the report even
    // without rows.
    if (v == 2 && cxGrid3->rowCount() == 0) return;
    if (!report::loadReportTemplate(r, v == 0 ? t.ledgerTpl : v == 1 ? t.summaryTpl : t.statementTpl)) return;
    r.clearVariables();
    r.setVariable(QStringLiteral("date1"), fmt::dateText(tdate11->date()));
    r.setVariable(QStringLiteral("date2"), fmt::dateText(tdate12->date()));
    setCompanyVariables(r);
    // The partner variable is set for the statement alone, with the "all" text standing in for a
    // blank name.
    if (v == 2) {
        const QString name = tName->text().trimmed();
        r.setVariable(QStringLiteral("kh"), name.isEmpty() ? t.all : name);
    }
    // The dataset name must be the one the loaded template refers to. Ledger and statement names
    // vary with the side, while the summary uses the same name for both.
    if (v == 0)
        r.setDataset(t.ledgerDs, qLedger_);
    else if (v == 1)
        r.setDataset(QStringLiteral("frxDBDataset2"), qSummary_);
    else
        r.setDataset(t.statementDs, qStatement_);
    r.showReport();
}

void AccountReportWindow::btn_ExportClick()
{
    // Exports the grid of the view on screen, so its content is that view's last search.
    const grid::DBGrid* g = view() == 0 ? cxGrid1 : view() == 1 ? cxGrid2 : cxGrid3;
    const QString path = ui::saveFileAs(QString(), QStringLiteral("(*.xls)|*.xls"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty()) return;
    g->exportToFile(path);
}

// Uses a new dialog each time instead of a kept one, so the recomputed flag of an earlier run
// cannot carry over.
void AccountReportWindow::btn_CxjsClick()
{
    RecomputeDialog d(this);
    d.FormCreate();
    d.showModal();
    if (!d.recomputed) return;
    // After a successful recompute the ledger or summary on screen is queried again; the statement
    // is left as it stands.
    if (view() != 2) btnSearch1Click();
}

// Must use the same layout name and grid as loadGridLayout in FormActivate, so that the layout
// handled here is the one loaded at the next opening.
void AccountReportWindow::btnRDybjClick() { gridLayoutCommand(textsOf(side()).layout, cxGrid1); }

// ---- kept instances -----------------------------------------------------------------------------

namespace {

// One slot per side, with Customer mapped to 0 and anything else to 1, so the index does not
// depend on the enum's numeric values. The reference lets opening and registration share the slot,
// which becomes null when its window is destroyed.
QPointer<AccountReportWindow>& keptReport(posting::Side side)
{
    static QPointer<AccountReportWindow> windows[2];
    return windows[side == posting::Side::Customer ? 0 : 1];
}

}  // namespace

AccountReportWindow* accountReportWindow(posting::Side side) { return keptWindow(keptReport(side), side); }

void registerAccountReportWindows()
{
    // Registers each side under its own class name from textsOf, against the slot
    // accountReportWindow uses.
    for (posting::Side side : {posting::Side::Customer, posting::Side::Supplier})
        registerKeptWindow(textsOf(side).cls, keptReport(side), side);
}

}  // namespace jxc::finance
