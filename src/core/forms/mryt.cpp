/*
 * Picks, shows and marks the tips of the table jxc_mryt, which itself remembers the rotation: the
 * row with mr_state '1' is the tip shown last and its mr_rq the day. FormActivate works out the id
 * to start with, the two step buttons search from currentTip, and all three end in showTip, which
 * writes the mark and the text. The start-up choice is saved by btnExitClick, which Escape also
 * runs.
 */
#include "core/forms/mryt.h"

#include "core/dbo.h"
#include "core/forms/uifont.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/settings.h"
#include "platform/format/datetime.h"
#include "platform/ui/kit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace jxc {

namespace {
// An empty table gives an empty text here; hasTips and the wrap-around in the step buttons depend
// on that.
QString firstTip() { return getSqlValue(QStringLiteral("select id from jxc_mryt order by id limit 1")); }
QString lastTip() { return getSqlValue(QStringLiteral("select id from jxc_mryt order by id desc limit 1")); }
}  // namespace

bool TF_Mryt::hasTips() { return !firstTip().isEmpty(); }

void showTipOfTheDay()
{
    if (!TF_Mryt::hasTips()) return;
    TF_Mryt w;
    w.showModal();
}

TF_Mryt::TF_Mryt()
{
    setObjectName(QStringLiteral("F_Mryt"));
    setWindowTitle(QStringLiteral("每日一贴"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(18, 16, 18, 14);
    lay->setSpacing(12);
    gbTip = new QGroupBox(QStringLiteral("操作提示"), this);
    auto* gl = new QVBoxLayout(gbTip);
    gl->setContentsMargins(16, 18, 16, 16);
    lMsg = new QLabel(gbTip);
    lMsg->setObjectName(QStringLiteral("lMsg"));
    lMsg->setWordWrap(true);
    lMsg->setFixedWidth(290);
    lMsg->setMinimumHeight(90);
    lMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    gl->addWidget(lMsg);
    lay->addWidget(gbTip);
    chkDisp = new QCheckBox(QStringLiteral("启动时显示"), this);
    chkDisp->setObjectName(QStringLiteral("chkDisp"));
    auto* row = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    row->add(chkDisp);
    row->stretch();
    btnPrev = row->add(QStringLiteral("上一贴"), this, &TF_Mryt::btnPrevClick);
    btnNext = row->add(QStringLiteral("下一贴"), this, &TF_Mryt::btnNextClick);
    btnExit = row->add(QStringLiteral("退出"), this, &TF_Mryt::btnExitClick);
    lay->addLayout(row);
    keys().escape([this] { btnExitClick(); }).defaultButton(btnNext);
}

void TF_Mryt::FormActivate()
{
    applyUiFontSize(this);
    // From the id 0, 下一贴 finds the first tip and 上一贴 wraps to the last, as long as ids are above
    // 0.
    currentTip = QStringLiteral("0");
    // Any text but 0 and False ticks the box, an empty setting included.
    chkDisp->setChecked(csMryt != QStringLiteral("0") && csMryt != QStringLiteral("False"));
    lMsg->clear();
    if (!hasTips()) return;

    // No marked row, as in a fresh table, leaves id empty, and firstTip below takes over.
    db::Query& q = openSelect(QStringLiteral("select id,mr_rq from jxc_mryt where mr_state='1' order by id limit 1"));
    QString id;
    if (!q.eof()) {
        const QString last = q.field(QStringLiteral("id")).asString();
        const QString shownOn = q.field(QStringLiteral("mr_rq")).asString();
        if (fmt::parseDate(shownOn) == fmt::today()) {
            id = last;  // the same tip all day long
        } else {
            // With tips 1, 2 and 5: 2 marked yesterday gives 5 today; 5 marked yesterday finds
            // nothing above it, so id stays empty and the first tip, 1, follows.
            id = getSqlValue(QStringLiteral("select id from jxc_mryt where id>? order by id limit 1"), {last.toLongLong()});
        }
    }
    q.close();
    if (id.isEmpty()) id = firstTip();
    showTip(id);
}

void TF_Mryt::showTip(const QString& id)
{
    if (id.isEmpty()) return;
    {
        // Both updates commit together, so that the old mark is not cleared without the new one
        // being set; currentTip moves only after that.
        db::Transaction t(currentDb());
        execSql(QStringLiteral("update jxc_mryt set mr_state='0'"));
        execSql(QStringLiteral("update jxc_mryt set mr_state='1',mr_rq=? where id=?"),
                {fmt::dateText(fmt::today()), id.toLongLong()});
        t.commit();
    }
    lMsg->setText(getSqlValue(QStringLiteral("select mr_ts from jxc_mryt where id=?"), {id.toLongLong()}));
    currentTip = id;
}

void TF_Mryt::btnNextClick()
{
    QString id = getSqlValue(QStringLiteral("select id from jxc_mryt where id>? order by id limit 1"),
                             {currentTip.toLongLong()});
    if (id.isEmpty()) id = firstTip();
    showTip(id);
}

void TF_Mryt::btnPrevClick()
{
    QString id = getSqlValue(QStringLiteral("select id from jxc_mryt where id<? order by id desc limit 1"),
                             {currentTip.toLongLong()});
    if (id.isEmpty()) id = lastTip();
    showTip(id);
}

void TF_Mryt::btnExitClick()
{
    db::Transaction t(currentDb());
    execSql(QStringLiteral("update jxc_xtcs set cs_mryt=?"), {chkDisp->isChecked()});
    t.commit();
    closeForm();
}

}  // namespace jxc
