/*
 * Runs two dialogs that pick a class in a tree: one moves a class to another place, the other
 * hands back the code of the class picked. In both, the tree stands over a data module query, and
 * DBTreeViewClick() reads the choice from that query's current row instead of from the node. The
 * move dialog collects a source and a target id for masterdata::moveGoodsClass, while the class
 * dialog returns its result through curGoodsSn. Each query is opened in FormActivate() and closed
 * again in FormClose().
 */
#include "masterdata/forms/spxxgl_move.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "platform/app/messages.h"
#include "platform/grid/dbtreeview.h"
#include "platform/ui/kit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

const QString kClassSql = QStringLiteral("select * from jxc_goodsclass order by gc_key");

grid::DBTreeView* classTree(QWidget* owner)
{
    auto* tree = new grid::DBTreeView(owner);
    tree->setObjectName(QStringLiteral("DBTreeView"));
    tree->setMinimumSize(300, 300);
    return tree;
}

// The tree over its query, the root selected and opened.
void openTree(grid::DBTreeView* tree, db::Query& q)
{
    // The query has to be open by now, as both FormActivate() methods see to; index 0 is the root.
    tree->setQuery(&q, QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name"));
    tree->selectByIndex(0);
    tree->expandCurrent();
}

QLabel* valueLabel(QWidget* owner, const char* name)
{
    auto* l = new QLabel(owner);
    l->setObjectName(QString::fromLatin1(name));
    ui::markAlert(l);
    l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    l->setMinimumWidth(160);
    return l;
}

}  // namespace

// ---- TF_Spxxgl_Move -----------------------------------------------------------------------------

TF_Spxxgl_Move::TF_Spxxgl_Move()
{
    setObjectName(QStringLiteral("F_Spxxgl_Move"));
    setWindowTitle(QStringLiteral("商品类别移动"));
    auto* lay = new QVBoxLayout(this);
    auto* fields = new ui::FieldGrid(this);
    lSource = fields->field(QStringLiteral("将商品类别："), valueLabel(this, "lSource"));
    comLb = fields->field(QStringLiteral("移动到下面选中类别的："), new QComboBox(this));
    comLb->setObjectName(QStringLiteral("comLb"));
    // The order of the entries matters: btnOKClick() casts the index to
    // masterdata::ClassMovePosition, so 0 means a subclass, 1 the place after and 2 the place
    // before the chosen class. Reordering the texts alone would move classes to the wrong place.
    comLb->addItems({QStringLiteral("下级类别"), QStringLiteral("同级下一行"), QStringLiteral("同级上一行")});
    leibie = fields->field(QStringLiteral("所选类别："), valueLabel(this, "leibie"));
    lay->addLayout(fields);
    DBTreeView = classTree(this);
    lay->addWidget(DBTreeView, 1);
    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定移动"), this, &TF_Spxxgl_Move::btnOKClick);
    btnCancel = row->add(QStringLiteral("取消"), this, [this] { closeForm(); });
    lay->addLayout(row);
    resize(420, 520);

    // The arrow keys choose a target as a click does.
    ui::wire(DBTreeView, &QTreeWidget::currentItemChanged, this, &TF_Spxxgl_Move::DBTreeViewClick);
    // Needed beside currentItemChanged, which stays silent when the click lands on the node that
    // is already current.
    ui::wire(DBTreeView, &grid::DBTreeView::nodeClicked, this, &TF_Spxxgl_Move::DBTreeViewClick);
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { closeForm(); });
}

void TF_Spxxgl_Move::FormActivate()
{
    applyUiFontSize(this);
    comLb->setCurrentIndex(0);
    const db::Query& src = F_DataModule->ADOQueryGoodsClass;
    const bool any = src.isOpen() && !src.isEmpty();
    // Row ids double as flags: 0 stands for no class, and btnOKClick() does nothing while either
    // id is 0.
    sourceId_ = any ? src.field(QStringLiteral("id")).asLargeInt() : 0;
    lSource->setText(any ? src.field(QStringLiteral("gc_name")).asString() : QString());
    // The tree has a query of its own, so walking through targets here does not move the
    // catalogue's ADOQueryGoodsClass off the source class.
    openSql(F_DataModule->Q_GoodsClass, kClassSql);
    targetId_ = 0;
    openTree(DBTreeView, F_DataModule->Q_GoodsClass);
    // Called directly so that the root becomes the target even if opening the tree raised no
    // change signal.
    DBTreeViewClick();
    DBTreeView->setFocus();
}

void TF_Spxxgl_Move::FormClose() { F_DataModule->Q_GoodsClass.close(); }

void TF_Spxxgl_Move::DBTreeViewClick()
{
    const db::Query& q = F_DataModule->Q_GoodsClass;
    // The change signal can arrive with no current node, for instance while a tree is being
    // emptied; the earlier target then stays.
    if (!q.isOpen() || q.isEmpty() || !DBTreeView->currentItem()) return;
    targetId_ = q.field(QStringLiteral("id")).asLargeInt();
    leibie->setText(q.field(QStringLiteral("gc_name")).asString());
}

void TF_Spxxgl_Move::btnOKClick()
{
    if (sourceId_ == 0 || targetId_ == 0) return;
    const auto position = static_cast<masterdata::ClassMovePosition>(comLb->currentIndex());
    const qint64 source = sourceId_, target = targetId_;
    const cmd::Outcome o = cmd::run(
        [source, target, position](const cmd::Answers&) { return masterdata::moveGoodsClass(source, target, position); });
    // A move that was not carried out leaves the dialog open, so another target or position can be
    // chosen.
    if (!o.isDone()) return;
    ui::showInfo(o.message);
    accept();
}

// ---- TF_Spxxgl_Class ----------------------------------------------------------------------------

TF_Spxxgl_Class::TF_Spxxgl_Class()
{
    setObjectName(QStringLiteral("F_Spxxgl_Class"));
    setWindowTitle(QStringLiteral("修改商品类别"));
    auto* lay = new QVBoxLayout(this);
    auto* fields = new ui::FieldGrid(this);
    lNum = fields->field(QStringLiteral("选择商品个数："), valueLabel(this, "lNum"));
    lClass = fields->field(QStringLiteral("选择商品类别："), valueLabel(this, "lClass"));
    lay->addLayout(fields);
    DBTreeView = classTree(this);
    lay->addWidget(DBTreeView, 1);
    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &TF_Spxxgl_Class::btnOKClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, &TF_Spxxgl_Class::btnExitClick);
    lay->addLayout(row);
    resize(380, 500);

    ui::wire(DBTreeView, &QTreeWidget::currentItemChanged, this, &TF_Spxxgl_Class::DBTreeViewClick);
    ui::wire(DBTreeView, &grid::DBTreeView::nodeClicked, this, &TF_Spxxgl_Class::DBTreeViewClick);
    // Enter on a class confirms it, so the keyboard alone picks and saves.
    ui::wire(DBTreeView, &grid::DBTreeView::nodeDoubleClicked, this, &TF_Spxxgl_Class::btnOKClick);
    keys()
        .defaultAction([this] { btnOKClick(); })
        .when(QKeyCombination(Qt::Key_Return),
              [this] {
                  // False leaves Enter unhandled here when the focus is elsewhere, such as on the
                  // exit button.
                  if (focusWidget() != DBTreeView) return false;
                  btnOKClick();
                  return true;
              })
        .escape([this] { btnExitClick(); });
}

void TF_Spxxgl_Class::FormActivate()
{
    applyUiFontSize(this);
    lNum->setText(curGoodsSn);
    // The variable brings the number of goods in and takes the class code out. It is emptied once
    // shown, so a count such as "7" cannot be read as a class code when the dialog closes without
    // a choice.
    curGoodsSn.clear();
    F_DataModule->Q_GClassA.open();
    openTree(DBTreeView, F_DataModule->Q_GClassA);
    // Opening on the root chooses nothing yet.
    chosen_.clear();
    lClass->clear();
    DBTreeView->setFocus();
}

void TF_Spxxgl_Class::FormClose() { F_DataModule->Q_GClassA.close(); }

void TF_Spxxgl_Class::DBTreeViewClick()
{
    const db::Query& q = F_DataModule->Q_GClassA;
    if (!q.isOpen() || q.isEmpty() || !DBTreeView->currentItem()) return;
    lClass->setText(q.field(QStringLiteral("gc_name")).asString());
    chosen_ = q.field(QStringLiteral("gc_sn")).asString();
}

void TF_Spxxgl_Class::btnOKClick()
{
    // True until a node is clicked or reached with the keys; the dialog then stays open after the
    // message.
    if (chosen_.isEmpty()) {
        ui::showInfo(masterdata::kChooseGoodsClass);
        return;
    }
    // Set before accept(), so the code is in place when the caller goes on.
    curGoodsSn = chosen_;
    accept();
}

void TF_Spxxgl_Class::btnExitClick()
{
    curGoodsSn.clear();
    closeForm();
}

}  // namespace jxc
