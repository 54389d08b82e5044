#include "stockdocs/forms/kcpd_dialogs.h"

#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/settings.h"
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
    s.goodsFooter = QStringLiteral("记录数：");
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
    : service_(service), rowId_(rowId), number_(std::move(number))
{
    setWindowTitle(QStringLiteral("盘点商品设置"));
    auto* lay = new QVBoxLayout(this);
    auto* box = new ui::FieldGrid(this);
    auto label = [this, box](const QString& caption, bool red) {
        auto* l = box->field(caption, new QLabel(this));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setMinimumWidth(220);
        if (red) l->setProperty("alert", true);
        return l;
    };
    lGsn = label(QStringLiteral("商品编号："), false);
    lGname = label(QStringLiteral("商品名称："), true);
    lGgname = label(QStringLiteral("规格型号："), false);
    lDw = label(QStringLiteral("单　　位："), false);
    lSccs = label(QStringLiteral("生产厂商："), false);
    lColor = label(QStringLiteral("颜　　色："), false);
    lKc = label(QStringLiteral("当前库存："), true);
    lBz = label(QStringLiteral("备　　注："), false);
    lColorCaption = box->captionOf(lColor);
    lay->addLayout(box);
    auto* edit = new ui::FieldGrid(this);
    tsl = edit->field(QStringLiteral("盘点数量："), new grid::CurrencyEdit(this));
    tsl->setMaxLength(9);
    tsl->setProperty("alert", true);
    lay->addLayout(edit);
    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &TF_Kcpd_Sele::btnOKClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    for (QPushButton* b : {btnOK, btnExit}) b->setAutoDefault(false);
    lay->addLayout(row);
    keys().defaultAction([this] { btnOKClick(); }).enterMovesFocus();
    closeOnEscape();
}

void TF_Kcpd_Sele::FormActivate()
{
    applyUiFontSize(this);
    db::Query& g = openSelect(QStringLiteral("select * from jxc_goods where g_sn=?"), {curGoodsSn});
    const auto f = [&](const char* name) { return g.isEmpty() ? QString() : g.field(QString::fromLatin1(name)).asString(); };
    lGsn->setText(f("g_sn"));
    lGname->setText(f("g_name"));
    lGgname->setText(f("gg_name"));
    lDw->setText(f("dw_name"));
    lSccs->setText(f("g_sccs"));
    lColor->setText(f("color_name"));
    lKc->setText(f("g_kc"));
    lBz->setText(f("g_bz"));
    stock_ = g.isEmpty() ? 0.0 : g.field(QStringLiteral("g_kc")).asFloat();
    g.close();
    setQtyEditFormat(tsl);
    // The count starts at the stock, then at what the mode's row holds.
    double start = stock_;
    if (dlgFlag != QLatin1String("kcpd_add") && rowId_ > 0) {
        const bool staged = dlgFlag == QLatin1String("kcpd_modi");
        const QString v = getSqlValue(staged ? QStringLiteral("select ts_sl from jxc_tempspxf where id=?")
                                             : QStringLiteral("select pd_sl from jxc_kcpdsp where id=?"),
                                      {rowId_});
        if (!v.isEmpty()) start = v.toDouble();
    }
    tsl->setValue(start);
    const bool colour = isTrueFlag(csYs);
    lColor->setVisible(colour);
    if (lColorCaption) lColorCaption->setVisible(colour);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Kcpd_Sele::btnOKClick()
{
    tsl->commit();
    stockdocs::CountEdit e;
    e.mode = dlgFlag;
    e.goods = curGoodsSn;
    e.id = rowId_;
    e.number = number_;
    e.counted = tsl->value();
    e.booked = stock_;
    const cmd::Outcome o = cmd::run([&](const cmd::Answers&) { return service_.writeCount(e); });
    if (o.status == cmd::Status::Refused) {
        tsl->setFocus();
        return;
    }
    closeForm();
}

void runKcpdSele(TF_Kcpd& window, const QString& mode, const QString& goods, qint64 rowId, const QString& number)
{
    dlgFlag = mode;
    curGoodsSn = goods;
    {
        TF_Kcpd_Sele editor(window.stockTakes(), rowId, number);
        editor.FormCreate();
        try {
            editor.showModal();
        } catch (...) {
            dlgFlag.clear();
            curGoodsSn.clear();
            throw;
        }
    }
    dlgFlag.clear();
    curGoodsSn.clear();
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
