/*
 * Builds the settlement window and runs its commands: settle up to a day, export the list, delete
 * one of its rows. The list is the data module's shared query Q_Nzjs, opened on activation and
 * closed in FormClose. Settling and deleting go through cmd::run to the admin functions, and the
 * list is read again only when the outcome is done. The notice beside the date follows the date
 * field.
 */
#include "admin/forms/nzjs.h"

#include "admin/dataclearing.h"
#include "admin/settlement.h"
#include "core/datamodule.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "platform/app/messages.h"
#include "platform/format/datetime.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

namespace {
// Looked up through F_DataModule at each call. The constructor already binds the grid to this
// query, so the data module must exist before the window is built.
db::Query& statistics() { return F_DataModule->Q_Nzjs; }
const QColor kRed(0xd3, 0x2f, 0x2f);
}  // namespace

TF_Nzjs::TF_Nzjs()
{
    setWindowTitle(QStringLiteral("数据结算"));
    resize(760, 520);
    auto* lay = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* dateLabel = new QLabel(QStringLiteral("结算日期："), this);
    top->addWidget(dateLabel);
    tdate = new QDateEdit(this);
    tdate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    tdate->setCalendarPopup(true);
    tdate->setMinimumWidth(120);
    dateLabel->setBuddy(tdate);
    top->addWidget(tdate);
    lNotice = new QLabel(this);
    lNotice->setStyleSheet(QStringLiteral("color: %1;").arg(kRed.name()));
    top->addWidget(lNotice, 1);
    lay->addLayout(top);

    chkBackup = new QCheckBox(QStringLiteral("结算时备份数据库"), this);
    // Ticked once, at construction. FormActivate does not touch it, so a box the user clears stays
    // cleared for later activations of the same window object.
    chkBackup->setChecked(true);
    lay->addWidget(chkBackup);
    for (const QString& t : {QStringLiteral("数据结算前一定要备份数据库。结算日期(含)及之前的数据将被删除。"),
                             QStringLiteral("提示：结算时需要较长时间，请耐心等待。"),
                             QStringLiteral("注：库存盘点项的数量为盘点数量，金额为库存数量。")}) {
        auto* l = new QLabel(t, this);
        l->setWordWrap(true);
        lay->addWidget(l);
    }

    auto* row = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btnJs = row->add(QStringLiteral("确定结算"), this, &TF_Nzjs::btnJsClick);
    btnExport = row->add(QStringLiteral("导出"), this, &TF_Nzjs::btnExportClick);
    btnDel = row->add(QStringLiteral("删除"), this, &TF_Nzjs::btnDelClick);
    btnExit = row->add(QStringLiteral("退出"), this, [this] { closeForm(); });
    row->minimumButtonWidth(72).stretch();
    lay->addLayout(row);

    cxGrid = new grid::DBGrid(this);
    cxGrid->setQuery(&statistics());
    cxGrid->setFooterVisible(true);
    // The summary arrives as a double and is rounded to a whole number for the text: 12.0 shows as
    // 记录数：12.
    cxGrid->addColumn(QStringLiteral("nj_jsrq"), QStringLiteral("结算日期"), 100)
        ->setSummary(grid::SummaryKind::Count)
        .setSummaryText([](double n) { return QStringLiteral("记录数：") + QString::number(qRound64(n)); });
    cxGrid->addColumn(QStringLiteral("nj_year"), QStringLiteral("年份"), 100);
    cxGrid->addColumn(QStringLiteral("nj_xm"), QStringLiteral("结算项目"), 130);
    // The captions are Chinese and need fromUtf8, since fromLatin1 would turn each of their bytes
    // into a character of its own. The field names are plain ASCII, where both give the same
    // result.
    for (const auto& [field, caption] : {std::pair{"nj_ds", "单据数"}, std::pair{"nj_sl", "数量"}, std::pair{"nj_je", "金额"}}) {
        grid::Column* col = cxGrid->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 110);
        col->setSummary(grid::SummaryKind::Sum).setSummaryColor(kRed);
    }
    setQtyColumnFormat(cxGrid->column(QStringLiteral("nj_sl")));
    setQtySummaryFormat(cxGrid->column(QStringLiteral("nj_sl")));
    setMoneyColumnFormat(cxGrid->column(QStringLiteral("nj_je")));
    setMoneySummaryFormat(cxGrid->column(QStringLiteral("nj_je")));
    cxGrid->view()->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(cxGrid, 1);

    ui::wire(tdate, &QDateEdit::dateChanged, this, &TF_Nzjs::tdateChange);
    keys().escape([this] { closeForm(); });
}

void TF_Nzjs::FormActivate()
{
    applyUiFontSize(this);
    btnJs->setEnabled(true);
    tdate->setDate(admin::defaultSettlementDate(fmt::today()));
    // Setting the date emits dateChanged only if the value differs from the one shown. The direct
    // call works the notice out again even when the default date is already in the field.
    tdateChange();
    reload();
}

void TF_Nzjs::FormClose() { statistics().close(); }

void TF_Nzjs::reload() { admin::openSettlements(statistics()); }

void TF_Nzjs::tdateChange() { lNotice->setText(admin::settlementNotice(tdate->date())); }

void TF_Nzjs::btnJsClick()
{
    // Whatever happens, the button comes back once the run is over (an error is shown by the
    // handler's guard after this scope).
    struct Reenable {
        QPushButton* b;
        ~Reenable() { b->setEnabled(true); }
    } reenable{btnJs};
    // Disabled after the guard is in place, so the early return below also gives the button back.
    // If events are processed during the run, a second click cannot start another settlement.
    btnJs->setEnabled(false);
    // Read once before the run, so a later change in the field cannot alter the day being settled.
    const QDate date = tdate->date();
    // Left empty when the box is cleared, in which case settlePeriod receives no backup step to
    // call.
    admin::BeforeSettling copy;
    if (chkBackup->isChecked()) {
        copy = [] {
            // The success message appears as soon as the copy is made, before settlePeriod
            // returns. The outcome itself is handed back to settlePeriod, and a copy that is not
            // done shows no message here.
            const cmd::Outcome r = admin::copyBeforeClearing(QStringLiteral("(数据结算)"), QStringLiteral("备份成功！备份文件保存在："));
            if (r.isDone()) ui::showInfo(r.message);
            return r;
        };
    }
    const cmd::Outcome r = cmd::run([&](const cmd::Answers& a) { return admin::settlePeriod(date, a, copy); });
    if (!r.isDone()) return;
    reload();
    ui::showInfo(r.message);
}

void TF_Nzjs::btnExportClick() { cxGrid->exportWithDialog(); }

void TF_Nzjs::btnDelClick()
{
    // A closed or empty list, or a negative focused row, leaves nothing to delete.
    if (!statistics().isOpen() || statistics().isEmpty() || cxGrid->focusedRow() < 0) return;
    // The id is not among the grid's columns; it is read by field name from the focused row. The
    // lambda captures it by value, so the deletion stays with this row.
    const qint64 id = cxGrid->value(cxGrid->focusedRow(), QStringLiteral("id")).toLongLong();
    const cmd::Outcome r = cmd::run([id](const cmd::Answers& a) { return admin::deleteSettlementRow(id, a); });
    if (r.isDone()) reload();
}

}  // namespace jxc
