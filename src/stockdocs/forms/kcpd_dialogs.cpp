#include "stockdocs/forms/kcpd_dialogs.h"

#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/settings.h"
#include "docframe/forms/goodsfacts.h"
#include "docframe/forms/lineeditor.h"
#include "docframe/forms/pendingtab.h"
#include "platform/app/command.h"
#include "platform/app/messages.h"
#include "platform/db/query.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"
#include "stockdocs/forms/kcpd.h"
#include "stockdocs/stocktakeservice.h"

#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace jxc {

namespace {

docframe::PickerSpec stockTakePickerSpec()
{
    docframe::PickerSpec s = internalPickerSpec(QStringLiteral("TF_Kcpd_Add"), QStringLiteral("盘点商品添加"));
    // The price column holds the book stock, which everyone sees.
    s.showPrices = true;
    s.hints = QStringLiteral("请输入商品编号或名称查询商品,双击列表可以直接选择商品　　"
                             "可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选");
    // The staged rows hold the book stock and the count, both quantities.
    s.stagedPriceCaption = QStringLiteral("库存数量");
    // A count confirms only what was picked: nothing staged leaves the picker open.
    s.emptyConfirmStays = true;
    return s;
}

}  // namespace

TF_Kcpd_Add::TF_Kcpd_Add(TF_Kcpd& window, stockdocs::StockTakeService& service, const QString& number, const QString& date,
                         bool intoPending)
    : InternalGoodsPicker(stockTakePickerSpec(), service, number, date, intoPending, false), window_(window),
      stockTakes_(service)
{
    build();
    grid::Column* book = stagedGrid->column(QStringLiteral("ts_dj"));
    setQtyColumnFormat(book);
    // The book stock is totalled beside the count so the clerk sees the difference before confirming.
    book->setSummary(grid::SummaryKind::Sum);
    setQtySummaryFormat(book);
    stagedGrid->column(QStringLiteral("ts_sl"))->setCaption(QStringLiteral("盘点数量"));
    // A count is checked against the goods' codes on the shelf labels: the code leads, with the count of lines under it.
    stagedGrid->column(QStringLiteral("g_name"))->setSummary(grid::SummaryKind::None);
    stagedGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80)
        ->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    stagedGrid->moveColumn(QStringLiteral("g_sn"), 0);
    // Code, name, unit and the two quantities are what a count needs; they fit the narrow box whole.
    stagedGrid->column(QStringLiteral("gg_name"))->setVisible(false);
}

void TF_Kcpd_Add::FormActivate()
{
    GoodsPicker::FormActivate();
    // A count has no amount and no note: the picker's activation shows both for the other kinds.
    for (const char* hidden : {"ts_zje", "t_ph"}) stagedGrid->column(QString::fromLatin1(hidden))->setVisible(false);
}

QString TF_Kcpd_Add::goodsSql(bool, bool byClass, const QString& order) const
{
    return stockdocs::StockTakeService::goodsListSql(byClass, order);
}

cmd::Outcome TF_Kcpd_Add::stageBatch(const QStringList& goods, double)
{
    return staged(stockTakes_.stageBatch(goods, number()));
}

void TF_Kcpd_Add::openEditorAdd(const QString& goods)
{
    const cmd::Outcome refused = stockTakes_.checkSingleAdd(goods, number());
    if (refused.status == cmd::Status::Refused) {
        ui::showInfo(refused.message);
        return;
    }
    runKcpdSele(window_, QStringLiteral("kcpd_add"), goods, 0, number());
}

void TF_Kcpd_Add::openEditorModi(qint64 stagedId, const QString& goods)
{
    runKcpdSele(window_, QStringLiteral("kcpd_modi"), goods, stagedId, number());
}

void runKcpdAdd(TF_Kcpd& window, const QString& number, bool intoPending)
{
    TF_Kcpd_Add picker(window, window.stockTakes(), number, pickerDate(window, intoPending, QStringLiteral("pd_rq")),
                       intoPending);
    picker.run(window);
}

// TF_Kcpd_Sele

TF_Kcpd_Sele::TF_Kcpd_Sele(stockdocs::StockTakeService& service, qint64 rowId, QString number)
    : StockLineEditor(QStringLiteral("盘点商品设置"), docframe::kStockDocFacts),
      service_(service),
      rowId_(rowId),
      number_(std::move(number))
{
    // The name, the stock and the count stand out in red.
    gname->setProperty("alert", true);
    gkc->setProperty("alert", true);
    tsl = edit->field(QStringLiteral("盘点数量："), new grid::CurrencyEdit(this));
    tsl->setMaxLength(9);
    tsl->setProperty("alert", true);
    finishLayout();
}

void TF_Kcpd_Sele::FormActivate()
{
    applyUiFontSize(this);
    stock_ = docframe::showGoodsFacts(*this, curGoodsSn);
    setQtyEditFormat(tsl);
    // The count starts at the stock, then at what the mode's row holds.
    const docframe::EditorValues row = service_.editorValues(dlgFlag, rowId_);
    tsl->setValue(row.found ? row.qty : stock_);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Kcpd_Sele::btnOKClick()
{
    tsl->commit();
    auto e = docframe::editorLine<stockdocs::CountEdit>(rowId_);
    e.number = number_;
    e.counted = tsl->value();
    e.booked = stock_;
    const cmd::Outcome o = cmd::run([&](const cmd::Answers&) { return service_.writeCount(e); });
    if (o.status == cmd::Status::Refused) {
        if (!docframe::closeWhenListedGone(*this)) tsl->setFocus();
        return;
    }
    closeForm();
}

void runKcpdSele(TF_Kcpd& window, const QString& mode, const QString& goods, qint64 rowId, const QString& number)
{
    const docframe::EditorHandover handover(mode, goods);
    TF_Kcpd_Sele editor(window.stockTakes(), rowId, number);
    editor.FormCreate();
    editor.showModal();
}

// TF_Kcpd_Import

TF_Kcpd_Import::TF_Kcpd_Import(TF_Kcpd* window)
    : InternalLineImportForm({QStringLiteral("盘点数据导入"), QStringLiteral("库存盘点模板.xlsx")}, window,
                             window->stockTakes())
{
    setObjectName(QStringLiteral("F_Kcpd_Import"));
    gbSecond->setTitle(QStringLiteral("选择要导入的 数据"));
    // A count finds its goods by code alone: said in red under the instructions, whose caption is
    // red too.
    auto* steps = qobject_cast<QVBoxLayout*>(gbFirst->layout());
    for (QLabel* l : gbFirst->findChildren<QLabel*>()) {
        if (l->text() == QStringLiteral("操作说明：")) {
            // Styled already with the frame's look: styled again for the mark to show.
            l->setProperty("alert", true);
            l->style()->unpolish(l);
            l->style()->polish(l);
        }
        if (steps && l->text() == QStringLiteral("否则，会导致导入操作失败。")) {
            auto* note = new QLabel(QStringLiteral("注：只能导入商品编号准确的信息"), gbFirst);
            note->setObjectName(QStringLiteral("lCodeNote"));
            note->setProperty("alert", true);
            steps->insertWidget(steps->indexOf(l) + 1, note);
        }
    }
    // The line imports' columns, the unit as the count's preview names it: the price is the
    // goods' sales price, the quantity the count.
    addGoodsRowColumns({.unitField = QStringLiteral("g_dw")});
}

}  // namespace jxc
