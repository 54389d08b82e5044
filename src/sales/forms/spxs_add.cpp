/*
 * Supplies the sale's side of the goods picker frame: one window for priced goods and a second,
 * derived from it, for gifts. A PickerSpec describes the window, while a SalesPickerService built
 * from the handed-over sale answers the goods queries and does the staging. The window owns that
 * service and the frame works on it by reference. Adding or changing a single row goes through a
 * line editor, which gets the service's sale. Outcomes are adjusted before the frame gets them
 * where a message has already been shown.
 */
#include "sales/forms/spxs_add.h"

#include "core/rights.h"
#include "core/settings.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "sales/forms/salecontext.h"
#include "sales/forms/spxs_sele.h"
#include "sales/forms/spxs_sele2.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace jxc {

namespace {

const QString kCloseQuestion = QStringLiteral("所选商品还未保存，是否保存？");

docframe::PickerSpec salesPickerSpec()
{
    docframe::PickerSpec s;
    s.className = QStringLiteral("TF_Spxs_Add");
    s.caption = QStringLiteral("增加商品(商品销售)");
    s.partnerCheck = QStringLiteral("只显示当前客户的商品信息");
    s.closeQuestion = kCloseQuestion;
    s.stagedWidth = 510;
    s.multiAdd = true;
    s.newGoods = hasRight(QStringLiteral("qtcz"), 1);
    s.canAddNewGoods = s.newGoods;
    s.priceField = QStringLiteral("g_sj");
    s.priceCaption = QStringLiteral("预设售价");
    s.showPrices = showSalePrice;
    s.addHint.clear();
    s.f8Adds = false;
    s.stagedPriceCaption = QStringLiteral("单价");
    s.stagedRates = true;
    return s;
}

// Starts as a copy of the sales spec, so a value changed there reaches the gift window too unless
// it is set again here. Assignments after stageAsPicked have the last word over what that call
// sets.
docframe::PickerSpec giftPickerSpec()
{
    docframe::PickerSpec s = salesPickerSpec();
    s.className = QStringLiteral("TF_Spxs_Add2");
    s.caption = QStringLiteral("增加商品(商品赠送)");
    s.partnerCheck.clear();
    docframe::stageAsPicked(s);
    s.multiSelect = false;
    s.localLists = true;
    s.searchLabel = QStringLiteral("输入商品编号或名称查询：");
    s.hints = QStringLiteral("请输入商品编号或名称查询商品,双击列表可以直接选择商品");
    s.goodsMenuAdd = QStringLiteral("选中此商品(&V)");
    s.goodsMenuNew = QStringLiteral("添加新商品(&W)");
    s.newGoodsWindow = QStringLiteral("TF_Cgjh_Goods_Add");
    s.newGoodsKeep = Keep::Freed;
    s.stagedMenu = false;
    return s;
}

}  // namespace

TF_Spxs_Add::TF_Spxs_Add() : TF_Spxs_Add(currentSaleContext()) {}

// build() runs in the public constructors and not in the protected one they share. Virtual calls
// made during construction reach only the class whose constructor body is running, so a shared
// build() would give the gift window the sales overrides.
TF_Spxs_Add::TF_Spxs_Add(const sales::SaleContext& sale)
    : TF_Spxs_Add(std::make_unique<sales::SalesPickerService>(sale, false), salesPickerSpec())
{
    build();
}

// The base is initialised before service_, so service still holds the object while the base
// arguments are read from it. The later move changes the owner but not the address. On destruction
// service_ goes first, so the base destructor must not touch the service.
TF_Spxs_Add::TF_Spxs_Add(std::unique_ptr<sales::SalesPickerService> service, docframe::PickerSpec spec)
    : GoodsPicker(std::move(spec), *service, service->sale().number, service->sale().date, service->sale().customer,
                  service->sale().pending()),
      service_(std::move(service))
{
}

TF_Spxs_Add::~TF_Spxs_Add() = default;

void TF_Spxs_Add::FormActivate()
{
    GoodsPicker::FormActivate();
    // Rate and list price need both the discount setting and the right to see sale prices. They
    // are decided on each activation, so a changed setting shows the next time the window is
    // activated.
    const bool rates = isTrueFlag(csJhzk) && showSalePrice;
    if (grid::Column* c = stagedGrid->column(QStringLiteral("ts_dzl"))) c->setVisible(rates);
    if (grid::Column* c = stagedGrid->column(QStringLiteral("g_sj"))) c->setVisible(rates);
}

void TF_Spxs_Add::FormClose()
{
    GoodsPicker::FormClose();
    // Lines confirmed into the entry under a redrawn number: the sales window shows it.
    if (!service_->sale().pending()) showEntryNumber(number());
}

QString TF_Spxs_Add::goodsSql(bool byPartner, bool byClass, const QString& order) const
{
    return service_->goodsListSql(byPartner, byClass, order);
}

QVariantList TF_Spxs_Add::goodsParams(bool byPartner, bool byClass, const QString& classSn) const
{
    return service_->goodsListParams(byPartner, byClass, classSn);
}

QString TF_Spxs_Add::goodsOrder(const QString& field, bool descending, bool byPartner) const
{
    return sales::SalesPickerService::goodsListOrder(field, descending, byPartner);
}

cmd::Outcome TF_Spxs_Add::stageBatch(const QStringList& goods, double qty)
{
    const cmd::Outcome o = service_->stageBatch(goods, qty, number(), [](const QString& q) { return ui::askYesNo(q); });
    // A refusal of short goods is said once; the others are staged.
    if (o.isDone() && !o.message.isEmpty()) ui::showInfo(o.message);
    // The message has been shown by now, so a plain done goes back without it and the frame cannot
    // repeat it. Other outcomes keep their text for the caller.
    return o.isDone() ? cmd::Outcome::done() : o;
}

void TF_Spxs_Add::openEditorAdd(const QString& goods)
{
    // A row not staged yet has no id, hence the 0; openEditorModi passes the real one.
    runSpxsSele(sales::mode::kStagedAdd, goods, service_->sale(), 0);
}

void TF_Spxs_Add::openEditorModi(qint64 stagedId, const QString& goods)
{
    runSpxsSele(sales::mode::kStaged, goods, service_->sale(), stagedId);
}

QStringList TF_Spxs_Add::editableStagedFields() const
{
    QStringList fields;
    if (isTrueFlag(csXgdj)) fields << QStringLiteral("ts_dj");
    fields << QStringLiteral("ts_sl") << QStringLiteral("ts_dzl");
    return fields;
}

bool TF_Spxs_Add::changeStaged(qint64 id, const QString& field, const QString& value)
{
    // Qty is the preset for ts_sl. An unknown field returns false before the service is called, so
    // it cannot be written as a quantity.
    sales::StagedCell cell = sales::StagedCell::Qty;
    if (field == u"ts_dj") cell = sales::StagedCell::Price;
    else if (field == u"ts_dzl") cell = sales::StagedCell::Rate;
    else if (field != u"ts_sl") return false;
    const cmd::Outcome o = service_->changeStaged(id, cell, value);
    if (!o.message.isEmpty()) {
        const QString text = o.message;
        // The box opens from the event loop, after this call has returned to the grid that is
        // still ending its edit. The text is copied because the outcome is gone by then, and the
        // context object drops the message if the window is destroyed first.
        QTimer::singleShot(0, this, [text] { ui::showInfo(text); });
    }
    return o.isDone();
}

TF_Spxs_Add2::TF_Spxs_Add2() : TF_Spxs_Add2(currentSaleContext()) {}

TF_Spxs_Add2::TF_Spxs_Add2(const sales::SaleContext& sale)
    : TF_Spxs_Add(std::make_unique<sales::SalesPickerService>(sale, true), giftPickerSpec())
{
    build();
}

bool TF_Spxs_Add2::admitOne(const QString& goods, double stock)
{
    const cmd::Outcome o = picker().giftAddCheck(goods, stock);
    // Only a refusal is explained; any other outcome short of done stops the add silently.
    if (o.status == cmd::Status::Refused) ui::showInfo(o.message);
    return o.isDone();
}

cmd::Outcome TF_Spxs_Add2::stageBatch(const QStringList& goods, double)
{
    // The double click stages the focused gift goods at once, one unit.
    if (goods.size() != 1) return cmd::Outcome::nothing();
    const QString g = goods.first();
    // The run shows a refusal itself.
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return picker().stageGift(g, a); });
    // Returned as nothing, a refusal cannot be shown a second time by the frame.
    return o.status == cmd::Status::Refused ? cmd::Outcome::nothing() : o;
}

void TF_Spxs_Add2::openEditorAdd(const QString& goods)
{
    runSpxsSele2(sales::mode::kStagedAdd, goods, picker().sale(), 0);
}

void TF_Spxs_Add2::openEditorModi(qint64 stagedId, const QString& goods)
{
    runSpxsSele2(sales::mode::kStaged, goods, picker().sale(), stagedId);
}

}  // namespace jxc
