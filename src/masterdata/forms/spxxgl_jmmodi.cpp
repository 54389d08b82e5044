/*
 * Lets the user overwrite the short code of one goods item and then returns the goods query to
 * that item. FormActivate copies the id, name and code of the current row, and saving writes by
 * that id through cmd::run. The query is either one handed over with setGoods or the data module's
 * Q_Goods. It is not owned here and must outlive the form.
 */
#include "masterdata/forms/spxxgl_jmmodi.h"

#include "core/datamodule.h"
#include "core/forms/uifont.h"
#include "masterdata/goodsmodify.h"
#include "platform/app/command.h"
#include "platform/db/query.h"
#include "platform/ui/kit.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace jxc {

TF_Spxxgl_JmModi::TF_Spxxgl_JmModi()
{
    setObjectName(QStringLiteral("F_Spxxgl_JmModi"));
    setWindowTitle(QStringLiteral("简码修改"));
    auto* lay = new QVBoxLayout(this);
    auto* fields = new ui::FieldGrid(this);
    lName = fields->field(QStringLiteral("商品名称："), new QLabel(this));
    tjm = fields->field(QStringLiteral("简        码："), new QLineEdit(this));
    tjm->setObjectName(QStringLiteral("tjm"));
    tjm->setMaxLength(20);
    tjm->setMinimumWidth(220);
    // Keys only: a pasted text keeps its signs and is sanitised when stored.
    tjm->installEventFilter(this);
    lay->addLayout(fields);
    auto* row = new ui::ButtonRow(this);
    btnSave = row->add(QStringLiteral("保存(F5)"), this, &TF_Spxxgl_JmModi::btnSaveClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    keys().defaultAction([this] { btnSaveClick(); }).escape([this] { closeForm(); });
}

db::Query* TF_Spxxgl_JmModi::goods() const { return goods_ ? goods_ : &F_DataModule->Q_Goods; }

bool TF_Spxxgl_JmModi::eventFilter(QObject* watched, QEvent* e)
{
    // Keys without text, such as the arrows, pass through. A character that shortCodeTyped reduces
    // to nothing is swallowed by returning true, so it never reaches the box.
    if (watched == tjm && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (!t.isEmpty() && masterdata::shortCodeTyped(t).isEmpty()) return true;
    }
    return ui::Form::eventFilter(watched, e);
}

void TF_Spxxgl_JmModi::FormActivate()
{
    applyUiFontSize(this);
    // Id 0 marks that no item is loaded. It stays so when the query is closed or empty, and
    // btnSaveClick then does nothing.
    id_ = 0;
    lName->clear();
    tjm->clear();
    db::Query* q = goods();
    if (!q->isOpen() || q->isEmpty()) return;
    id_ = q->field(QStringLiteral("id")).asLargeInt();
    lName->setText(q->field(QStringLiteral("g_name")).asString());
    tjm->setText(q->field(QStringLiteral("g_jm")).asString());
    tjm->setFocus();
}

void TF_Spxxgl_JmModi::btnSaveClick()
{
    db::Query* q = goods();
    if (!q->isOpen() || id_ == 0) return;
    // Taken before the refresh, which reads the rows anew; g_sn is then used to find the same item
    // again.
    const QString sn = q->field(QStringLiteral("g_sn")).asString();
    const qint64 id = id_;
    const QString box = tjm->text();
    if (!cmd::run([id, box](const cmd::Answers&) { return masterdata::saveGoodsShortCode(id, box); }).isDone()) return;
    q->refresh();
    q->locate(QStringLiteral("g_sn"), sn);
    closeForm();
}

}  // namespace jxc
