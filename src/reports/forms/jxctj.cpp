/*
 * Holds the two repair dialogs of the stock ledger and the steps they share. The RepairDialog
 * constructor lays out the date and the price box, the derived constructor adds its own widgets,
 * and finish() closes the layout with note, buttons and keys. On confirming, a dialog gathers its
 * inputs and passes two functions to runRepair(): the repair, and the refresh of the window
 * behind. Both dialogs set their defaults in FormActivate(), so a caller runs FormCreate() and
 * showModal() on a fresh object and reads nothing back.
 */
#include "reports/forms/jxctj.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/uifont.h"
#include "platform/app/command.h"
#include "platform/format/datetime.h"
#include "platform/app/messages.h"
#include "platform/ui/kit.h"
#include "platform/grid/dbgrid.h"
#include "reports/costsync.h"
#include "reports/forms/jxchz.h"
#include "reports/stocksummary.h"
#include "platform/format/u16.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jxc::reports {

void runRepair(ui::Form* dialog, const cmd::Command& repair,
               const std::function<void()>& after)
{
    const cmd::Outcome o = cmd::run(repair);
    if (o.status == cmd::Status::Declined) {
        dialog->closeForm();
        return;
    }
    if (!o.isDone()) return;
    // The refresh comes before the message, so the window behind already shows the new figures
    // while the message is up. A refusal returned above without a refresh, leaving the inputs for
    // another try.
    after();
    ui::showInfo(o.message);
    dialog->closeForm();
}

QWidget* costSyncNote(QWidget* parent, const QStringList& lines)
{
    auto* group = new QGroupBox(s(u"出库成本价同步说明"), parent);
    auto* lay = new QVBoxLayout(group);
    auto* text = new QLabel(lines.join(QLatin1Char('\n')), group);
    text->setWordWrap(true);
    // Read from the top like a note, not floating in the middle of a tall box.
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lay->addWidget(text, 1);
    return group;
}

// Does the upper half only: a derived constructor must still call finish(), once and as its last
// layout step, or the dialog has no note, no buttons and no keys.
RepairDialog::RepairDialog(const QString& caption, const QString& dateLabel)
{
    setWindowTitle(caption);
    layout_ = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(dateLabel, this);
    tdate1 = new QDateEdit(this);
    tdate1->setDisplayFormat(s(u"yyyy-MM-dd"));
    tdate1->setCalendarPopup(true);
    label->setBuddy(tdate1);
    row->addWidget(label);
    row->addWidget(tdate1);
    row->addStretch(1);
    layout_->addLayout(row);
    chkJg = new QCheckBox(s(u"修改原始单据的价格（销售单修改成本价）"), this);
    layout_->addWidget(chkJg);
}

void RepairDialog::finish(QWidget* extra, const QStringList& note)
{
    if (extra) layout_->addWidget(extra);
    layout_->addWidget(costSyncNote(this, note));
    auto* buttons = new ui::ButtonRow(this);
    // btnSaveClick() is pure virtual here. Wiring it is fine during construction because the call
    // happens at the click, when the derived override is in place; the key handlers below rely on
    // the same.
    btnSave = buttons->add(s(u"确定(F5)"), this, &RepairDialog::btnSaveClick);
    btnExit = buttons->add(s(u"退出(Esc)"), this, &RepairDialog::btnExitClick);
    layout_->addLayout(buttons);
    keys().defaultAction([this] { btnSaveClick(); });
    keys().escape([this] { btnExitClick(); });
    resize(480, 320);
}

TF_Jxctj_Tb::TF_Jxctj_Tb() : RepairDialog(s(u"出库成本价同步"), s(u"开始同步日期："))
{
    finish(nullptr, {s(u"1、出库成本价同步一般情况下不需要进行。"),
                     s(u"2、当先录入了销售单，后录入了日期更早的采购入库单时，销售单的成本价会不正确，"
                       u"这时可以进行同步。正常的业务顺序应是先入库，后出库。"),
                     s(u"3、同步会修改数据，并且不可恢复，同步前请先备份数据。")});
}

void TF_Jxctj_Tb::FormActivate()
{
    applyUiFontSize(this);
    const QDate today = fmt::today();
    // The first day of the previous month: 15 March goes to 1 March and then to 1 February, and a
    // day in January ends on 1 December of the year before.
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    chkJg->setChecked(false);
}

void TF_Jxctj_Tb::btnSaveClick()
{
    const QString from = fmt::dateText(tdate1->date());
    const bool lines = chkJg->isChecked();
    // The lambda refers to the locals above, which stay alive because runRepair() runs it before
    // returning and keeps no copy.
    runRepair(this, [&](const cmd::Answers& a) { return syncOutboundCosts(currentDb(), from, lines, a); }, [] {
        // The ledger detail behind the dialog shows the new costs.
        db::Query& detail = F_DataModule->Q_Jxcmx;
        // The dataset is shared with the ledger detail window. Closing and opening it runs its
        // query again; one that is closed is left closed.
        if (detail.isOpen()) {
            detail.close();
            detail.open();
        }
    });
}

TF_Jxctj_Cehd::TF_Jxctj_Cehd(TF_Jxchz* summary)
    : RepairDialog(s(u"进销存差额核对"), s(u"开始核对日期：")), summary_(summary)
{
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(s(u"lblMsg"));
    // Position 0 puts the current goods above the date row that the base constructor has already
    // added.
    layout_->insertWidget(0, lblMsg);
    auto* range = new QGroupBox(s(u"核对范围："), this);
    auto* rl = new QHBoxLayout(range);
    // Radio buttons under one parent exclude each other, so both belong to the group box, and
    // checking rCurrent in FormActivate() also clears rAll.
    rCurrent = new QRadioButton(s(u"当前选中的商品"), range);
    rAll = new QRadioButton(s(u"所有商品"), range);
    rl->addWidget(rCurrent);
    rl->addWidget(rAll);
    rl->addStretch(1);
    finish(range, {s(u"1、只核对差额金额大于1或小于-1的商品。"),
                   s(u"2、核对后如仍有差额，请在系统设置中提高金额小数位数（新单据按新的位数计算，"
                     u"历史单据不变）。"),
                   s(u"3、核对会修改数据，并且不可恢复，核对前请先备份数据。")});
}

void TF_Jxctj_Cehd::FormActivate()
{
    applyUiFontSize(this);
    const grid::DBGrid* g = summary_->cxGrid1;
    const int row = g->focusedRow();
    // Without a focused row the code and name stay empty, and the label shows its caption alone.
    const QString code = row >= 0 ? g->value(row, s(u"g_sn")).toString() : QString();
    const QString name = row >= 0 ? g->value(row, s(u"g_name")).toString() : QString();
    lblMsg->setText(s(u"当前商品：") + code + s(u"  ") + name);
    tdate1->setDate(summary_->tdate1->date());
    chkJg->setChecked(false);
    rCurrent->setChecked(true);
}

void TF_Jxctj_Cehd::btnSaveClick()
{
    // The rows as the summary shows them: the current one, or all from the first.
    const grid::DBGrid* g = summary_->cxGrid1;
    // Stays empty when "当前选中的商品" is chosen and no row is focused. Otherwise each entry pairs a
    // goods code with its difference amount, from which goodsToRepair() makes the list of codes
    // for the command.
    QList<SummaryDifference> rows;
    const auto take = [&](int r) {
        rows.append({g->value(r, s(u"g_sn")).toString(), g->value(r, s(u"ceje")).toDouble()});
    };
    if (rAll->isChecked()) {
        for (int r = 0; r < g->rowCount(); ++r) take(r);
    } else if (g->focusedRow() >= 0) {
        take(g->focusedRow());
    }
    const QStringList goods = goodsToRepair(rows);
    const QString from = fmt::dateText(tdate1->date());
    const bool lines = chkJg->isChecked();
    runRepair(this, [&](const cmd::Answers& a) { return checkDifferences(currentDb(), goods, from, lines, a); }, [&] {
        // The rebuilt summary stays on the goods the clerk was looking at.
        const QString current = g->focusedRow() >= 0 ? g->value(g->focusedRow(), s(u"g_sn")).toString() : QString();
        // The search refills the grid, and a row number may then mean other goods. The code is
        // therefore read before it and looked up after it; the first row with that code gets the
        // focus, and if the code is gone the focus stays where the search left it.
        summary_->btnSearch1Click();
        for (int r = 0; r < g->rowCount(); ++r) {
            if (g->value(r, s(u"g_sn")).toString() == current) {
                summary_->cxGrid1->setFocusedRow(r);
                break;
            }
        }
    });
}

}  // namespace jxc::reports
