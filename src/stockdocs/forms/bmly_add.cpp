/*
 * Gives the shared goods picker what is particular to the requisition: its caption, its price
 * column and its goods list. Several goods go to the service as one batch, while a single one, new
 * or already staged, goes through the modal line editor. runBmlyAdd opens the picker on a local
 * object, so it ends with the call.
 */
#include "stockdocs/forms/bmly_add.h"

#include "core/settings.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "stockdocs/forms/bmly.h"
#include "stockdocs/requisitionservice.h"

namespace jxc {

namespace {

docframe::PickerSpec requisitionPickerSpec()
{
    docframe::PickerSpec s = internalPickerSpec(QStringLiteral("TF_Bmly_Add"), QStringLiteral("领用商品添加"));
    s.priceField = QStringLiteral("g_pjjj");
    s.priceCaption = QStringLiteral("单价");
    return s;
}

}  // namespace

TF_Bmly_Add::TF_Bmly_Add(TF_Bmly& window, stockdocs::RequisitionService& service, const QString& number, const QString& date,
                         bool intoPending)
    : InternalGoodsPicker(requisitionPickerSpec(), service, number, date, intoPending, true), window_(window),
      requisitions_(service)
{
    // Called from this constructor's body, where virtual calls already reach this class's
    // overrides and both references are set.
    build();
}

QString TF_Bmly_Add::goodsSql(bool, bool byClass, const QString& order) const
{
    return stockdocs::RequisitionService::goodsListSql(byClass, isTrueFlag(csKc), order);
}

cmd::Outcome TF_Bmly_Add::stageBatch(const QStringList& goods, double)
{
    // The quantity passed in is ignored, and the service puts its question to the user through the
    // callback.
    return staged(requisitions_.stageBatch(goods, documentDate(), [](const QString& q) { return ui::askYesNo(q); }));
}

void TF_Bmly_Add::openEditorAdd(const QString& goods)
{
    // One row: the editor tests the stock and stages it.
    runBmlySele(window_, QStringLiteral("bmly_add"), goods, 0, number(), documentDate());
}

void TF_Bmly_Add::openEditorModi(qint64 stagedId, const QString& goods)
{
    // The staged row's id travels as the editor's row id, where adding passes 0.
    runBmlySele(window_, QStringLiteral("bmly_modi"), goods, stagedId, number(), documentDate());
}

void runBmlyAdd(TF_Bmly& window, const QString& number, bool intoPending)
{
    TF_Bmly_Add picker(window, window.requisitions(), number, pickerDate(window, intoPending, QStringLiteral("ly_rq")),
                       intoPending);
    picker.run(window);
}

}  // namespace jxc
