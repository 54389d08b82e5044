/*
 * Shows the operation log for a period and a search key, and lets operators with the right clear
 * it. Activation resets the filters and runs the first query, and later queries read the same
 * fields through btnQueryClick, whether started by button, F2 or Enter in the key. The rows live
 * in the data module's shared query Q_Log, which FormClose closes.
 */
#include "admin/forms/viewlog.h"

#include "admin/logview.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/datepreset.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/rights.h"
#include "core/windowregistry.h"
#include "platform/app/messages.h"
#include "platform/format/datetime.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

namespace {
db::Query& logRows() { return F_DataModule->Q_Log; }
}  // namespace

TF_ViewLog::TF_ViewLog()
{
    setWindowTitle(QStringLiteral("查看日志"));
    resize(860, 560);
    auto* lay = new QVBoxLayout(this);

    auto* period = new QHBoxLayout;
    btnMenu = addPeriodFields(period, this, QStringLiteral("日志记录的时间段："), tdate1, tdate2, [this] { btnQueryClick(); });
    btnQuery = new QPushButton(QStringLiteral("查询(F2)"), this);
    // In a dialog, an auto-default button can be pressed by Enter. The key field already queries
    // on returnPressed, so this keeps Enter from triggering the button as well.
    btnQuery->setAutoDefault(false);
    ui::wire(btnQuery, &QPushButton::clicked, this, &TF_ViewLog::btnQueryClick);
    period->addWidget(btnQuery);
    period->addStretch(1);
    lay->addLayout(period);

    auto* search = new QHBoxLayout;
    auto* keyLabel = new QLabel(QStringLiteral("输入日志记录的相关内容进行查询："), this);
    search->addWidget(keyLabel);
    tkey = new QLineEdit(this);
    tkey->setPlaceholderText(QStringLiteral("回车键开始查询"));
    tkey->setMinimumWidth(200);
    refuseSearchSigns(tkey);
    keyLabel->setBuddy(tkey);
    search->addWidget(tkey, 1);
    auto* buttons = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btnClear = buttons->add(QStringLiteral("清空"), this, &TF_ViewLog::btnClearClick);
    // Enter in the key runs the query; no button is the default.
    btnClear->setAutoDefault(false);
    btnExit = buttons->add(QStringLiteral("退出"), this, [this] { closeForm(); });
    buttons->minimumButtonWidth(64);
    search->addLayout(buttons);
    lay->addLayout(search);

    cxGrid = new grid::DBGrid(this);
    cxGrid->setQuery(&logRows());
    cxGrid->setFooterVisible(true);
    cxGrid->addColumn(QStringLiteral("log_time"), QStringLiteral("日志日期"), 150)
        ->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    cxGrid->addColumn(QStringLiteral("a_name"), QStringLiteral("操作员"), 110);
    cxGrid->addColumn(QStringLiteral("log_note"), QStringLiteral("日志内容"), 400);
    cxGrid->view()->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(cxGrid, 1);

    ui::wire(tkey, &QLineEdit::returnPressed, this, &TF_ViewLog::btnQueryClick);
    keys().on(Qt::Key_F2, [this] { btnQueryClick(); }).escape([this] { closeForm(); });
}

void TF_ViewLog::FormActivate()
{
    applyUiFontSize(this);
    // Checked at each activation, so the button follows the rights of whoever is logged in at that
    // moment.
    btnClear->setVisible(hasRight(QStringLiteral("qtcz"), 16));
    const QDate today = fmt::today();
    // The period starts as the current month up to today: on 17 May it runs from 1 May to 17 May.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    tkey->clear();
    // Runs after the dates and the key are reset, because the query reads all three fields.
    btnQueryClick();
    tkey->setFocus();
}

void TF_ViewLog::FormClose() { logRows().close(); }

void TF_ViewLog::btnQueryClick() { admin::openLog(logRows(), tdate1->date(), tdate2->date(), tkey->text()); }

void TF_ViewLog::dispMsg(const QString& name) { ui::showInfo(refusalText(name)); }

void TF_ViewLog::btnClearClick()
{
    // Hiding the button does not guard this public method, so the right is checked again before
    // anything is cleared.
    if (!hasRight(QStringLiteral("qtcz"), 16)) {
        dispMsg(admin::kClearLogRight);
        return;
    }
    if (!logRows().isOpen() || logRows().isEmpty()) return;
    const cmd::Outcome r = cmd::run(admin::clearLog);
    // Reopened without the period or the key, newest entry first, so the list shows whatever the
    // table holds after clearing, even if the filter fields would exclude it.
    if (r.isDone()) openSql(logRows(), QStringLiteral("select * from jxc_log order by id desc"));
}

}  // namespace jxc
