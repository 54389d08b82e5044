#include "reports/forms/jxctj.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/uifont.h"
#include "platform/app/command.h"
#include "platform/format/datetime.h"
#include "platform/app/messages.h"
#include "platform/ui/kit.h"
#include "reports/costsync.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc::reports {

namespace {
QString s(const char16_t* t) { return QString::fromUtf16(t); }
}  // namespace

QWidget* costSyncNote(QWidget* parent, const QStringList& lines)
{
    auto* group = new QGroupBox(s(u"出库成本价同步说明"), parent);
    auto* lay = new QVBoxLayout(group);
    auto* text = new QLabel(lines.join(QLatin1Char('\n')), group);
    text->setWordWrap(true);
    lay->addWidget(text);
    return group;
}

TF_Jxctj_Tb::TF_Jxctj_Tb()
{
    setWindowTitle(s(u"出库成本价同步"));
    auto* lay = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(s(u"开始同步日期："), this);
    tdate1 = new QDateEdit(this);
    tdate1->setDisplayFormat(s(u"yyyy-MM-dd"));
    tdate1->setCalendarPopup(true);
    label->setBuddy(tdate1);
    row->addWidget(label);
    row->addWidget(tdate1);
    row->addStretch(1);
    lay->addLayout(row);
    chkJg = new QCheckBox(s(u"修改原始单据的价格（销售单修改成本价）"), this);
    lay->addWidget(chkJg);
    lay->addWidget(costSyncNote(this, {s(u"1、出库成本价同步一般情况下不需要进行。"),
                                       s(u"2、当先录入了销售单，后录入了日期更早的采购入库单时，销售单的成本价会不正确，"
                                         u"这时可以进行同步。正常的业务顺序应是先入库，后出库。"),
                                       s(u"3、同步会修改数据，并且不可恢复，同步前请先备份数据。")}));
    auto* buttons = new ui::ButtonRow(this);
    btnSave = buttons->add(s(u"确定(F5)"), this, &TF_Jxctj_Tb::btnSaveClick);
    btnExit = buttons->add(s(u"退出(Esc)"), this, &TF_Jxctj_Tb::btnExitClick);
    lay->addLayout(buttons);
    keys().defaultAction([this] { btnSaveClick(); });
    keys().escape([this] { btnExitClick(); });
    resize(460, 300);
}

void TF_Jxctj_Tb::FormActivate()
{
    applyUiFontSize(this);
    const QDate today = fmt::today();
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    chkJg->setChecked(false);
}

void TF_Jxctj_Tb::btnSaveClick()
{
    const QString from = fmt::dateText(tdate1->date());
    const bool lines = chkJg->isChecked();
    const cmd::Outcome o =
        cmd::run([&](const cmd::Answers& a) { return syncOutboundCosts(currentDb(), from, lines, a); });
    if (o.status == cmd::Status::Declined) {
        closeForm();
        return;
    }
    if (!o.isDone()) return;
    // The ledger detail behind the dialog shows the new costs.
    db::Query& detail = F_DataModule->Q_Jxcmx;
    if (detail.isOpen()) {
        detail.close();
        detail.open();
    }
    ui::showInfo(o.message);
    closeForm();
}

}  // namespace jxc::reports
