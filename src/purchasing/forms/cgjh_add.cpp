#include "purchasing/forms/cgjh_add.h"

#include "core/rights.h"
#include "core/settings.h"
#include "platform/app/messages.h"
#include "purchasing/forms/cgjh_sele.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <utility>

namespace jxc {

namespace {

const QString kHints = QStringLiteral("请输入商品编号或名称查询商品,双击列表或按回车键可以选择商品　　"
                                      "可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选");
const QString kNewGoodsHint = QStringLiteral("如果是新的商品项目,即商品名称不在列表中,请点");

docframe::PickerSpec receiptPickerSpec()
{
    // The reference price is the one a new line gets, by the same rule (average, last or preset).
    docframe::PickerSpec s =
        purchasePickerSpec(QStringLiteral("TF_Cgjh_Add"), QStringLiteral("增加商品(采购进货)"),
                           purchasing::purchasePriceColumn(docframe::EntrySettings::current().priceRule));
    s.partnerCheck = QStringLiteral("只显示当前供货商的商品信息");
    s.multiAdd = true;
    s.canAddNewGoods = hasRight(QStringLiteral("cggl"), 18) && hasRight(QStringLiteral("cggl"), 1);
    s.hints = kHints;
    return s;
}

// The row of the form's layouts that holds `w`, and its place there.
std::pair<QBoxLayout*, int> rowOf(QWidget* form, QWidget* w)
{
    for (QBoxLayout* row : form->findChildren<QBoxLayout*>()) {
        if (const int at = row->indexOf(w); at >= 0) return {row, at};
    }
    return {nullptr, -1};
}

// Puts a label with `text` just before `w` in the row that holds it.
void labelBefore(QWidget* form, QWidget* w, const QString& text)
{
    const auto [row, at] = rowOf(form, w);
    if (!row) return;
    auto* label = new QLabel(text, w->parentWidget());
    label->setObjectName(QStringLiteral("lStep"));
    row->insertWidget(at, label);
}

}  // namespace

docframe::PickerSpec purchasePickerSpec(const QString& className, const QString& caption, const QString& priceField)
{
    docframe::PickerSpec s;
    s.className = className;
    s.caption = caption;
    s.closeQuestion = QStringLiteral("当前单据还未保存，是否保存？");
    s.stagedWidth = 457;
    s.priceField = priceField;
    s.priceCaption = QStringLiteral("参考进价");
    s.showPrices = showCostPrice;
    return s;
}

TF_Cgjh_Add::TF_Cgjh_Add(purchasing::ReceiptService& service, const QString& number, const QString& date,
                         const QString& supplier, bool intoPending)
    : GoodsPicker(receiptPickerSpec(), service, number, date, supplier, intoPending), receipts_(service)
{
    build();
    // The three steps of a pick: find the goods, add them, confirm; and what to do with goods the
    // catalogue does not have yet.
    labelBefore(this, lSearch, QStringLiteral("步骤一："));
    labelBefore(this, btnSele, QStringLiteral("步骤二："));
    // The confirmation gets a row of its own under modify and delete: the picked list's narrow
    // box has no room for the step's name beside four buttons.
    if (const auto [buttons, okAt] = rowOf(this, btnOK); buttons) {
        QBoxLayout* box = nullptr;
        int boxAt = -1;
        for (QBoxLayout* l : findChildren<QBoxLayout*>()) {
            if (const int i = l->indexOf(buttons); i >= 0) {
                box = l;
                boxAt = i;
            }
        }
        if (box) {
            buttons->removeWidget(btnOK);
            buttons->removeWidget(btnCancel);
            auto* confirm = new QHBoxLayout;
            confirm->addStretch(1);
            confirm->addWidget(btnOK);
            confirm->addWidget(btnCancel);
            box->insertLayout(boxAt + 1, confirm);
        }
    }
    labelBefore(this, btnOK, QStringLiteral("步骤三："));
    if (!btnAdd->isVisibleTo(this)) return;
    // The new-goods button and its sentence close the instruction line: in the search row they
    // would push the window wider than a 1024 screen.
    QLabel* hints = nullptr;
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == kHints) hints = l;
    const auto [column, at] = hints ? rowOf(this, hints) : std::pair<QBoxLayout*, int>{nullptr, -1};
    const auto [addRow, addAt] = rowOf(this, btnAdd);
    if (!column || !addRow) {
        labelBefore(this, btnAdd, kNewGoodsHint);
        return;
    }
    addRow->removeWidget(btnAdd);
    column->removeWidget(hints);
    auto* row = new QHBoxLayout;
    row->addWidget(hints, 1);
    row->addWidget(new QLabel(kNewGoodsHint, this));
    row->addWidget(btnAdd);
    column->insertLayout(at, row);
}

QString TF_Cgjh_Add::goodsSql(bool byPartner, bool byClass, const QString& order) const
{
    return purchasing::ReceiptService::goodsListSql(byPartner, byClass, order);
}

QVariantList TF_Cgjh_Add::goodsParams(bool byPartner, bool byClass, const QString& classSn) const
{
    return purchasing::ReceiptService::goodsListParams(byPartner, byClass, partner(), classSn);
}

QString TF_Cgjh_Add::goodsOrder(const QString& field, bool descending, bool byPartner) const
{
    return purchasing::ReceiptService::goodsListOrder(field, descending, byPartner);
}

cmd::Outcome TF_Cgjh_Add::stageBatch(const QStringList& goods, double qty)
{
    return receipts_.stageBatch(goods, qty, number(), [](const QString& q) { return ui::askYesNo(q); });
}

void TF_Cgjh_Add::openEditorAdd(const QString& goods)
{
    runCgjhSele(QStringLiteral("cgjh_add"), goods, 0, number(), documentDate(), partner());
}

void TF_Cgjh_Add::openEditorModi(qint64 stagedId, const QString& goods)
{
    runCgjhSele(QStringLiteral("cgjh_modi"), goods, stagedId, number(), documentDate(), partner());
}

bool TF_Cgjh_Add::changeStaged(qint64 id, const QString& field, const QString& value)
{
    const purchasing::CellKind kind = field == u"ts_dj" ? purchasing::CellKind::Price : purchasing::CellKind::Qty;
    return receipts_.setStagedChange(id, value, kind).isDone();
}

}  // namespace jxc
