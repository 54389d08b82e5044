/*
 * Lets the operator pick goods for a production document. runScrkAdd publishes the document's kind
 * in djCaller, runs the picker over it and then restores the former value. Several goods are
 * staged at once by the service, while a single row, new or already staged, goes through the line
 * editor under its own mode.
 */
#include "stockdocs/forms/scrk_add.h"

#include "core/handover.h"
#include "core/rights.h"
#include "core/settings.h"
#include "platform/ui/application.h"
#include "stockdocs/forms/scrk.h"
#include "stockdocs/productionservice.h"

namespace jxc {

namespace {

docframe::PickerSpec productionPickerSpec(bool rework, bool intoPending)
{
    docframe::PickerSpec s = internalPickerSpec(QStringLiteral("TF_Scrk_Add"), QStringLiteral("添加商品"));
    // New goods are handed back to the receipt's entry and pending tabs and the rework's entry.
    s.canAddNewGoods = hasRight(QStringLiteral("qtcz"), 1) && !(rework && intoPending);
    s.newGoods = true;
    s.priceField = QStringLiteral("g_pjjj");
    s.priceCaption = QStringLiteral("成本价");
    s.stagedPriceCaption = QStringLiteral("成本价");
    // Confirming nothing leaves the picker open for the goods still to pick.
    s.emptyConfirmStays = true;
    return s;
}

}  // namespace

TF_Scrk_Add::TF_Scrk_Add(TF_Scrk& window, const QString& number, const QString& date, bool intoPending)
    : InternalGoodsPicker(productionPickerSpec(window.rework(), intoPending), window.production(), number, date, intoPending,
                          true),
      window_(window)
{
    build();
}

QString TF_Scrk_Add::goodsSql(bool, bool byClass, const QString& order) const
{
    return stockdocs::ProductionService::goodsListSql(byClass, order);
}

// The quantity the frame passes is ignored, as the service's batch call takes only the goods.
cmd::Outcome TF_Scrk_Add::stageBatch(const QStringList& goods, double)
{
    cmd::Outcome o;
    ui::guarded([&] { o = window_.production().stageBatch(goods); });
    return o;
}

void TF_Scrk_Add::openEditorAdd(const QString& goods)
{
    runScrkSele(window_, QStringLiteral("scrk_add"), goods, 0, number(), documentDate());
}

void TF_Scrk_Add::openEditorModi(qint64 stagedId, const QString& goods)
{
    runScrkSele(window_, QStringLiteral("scrk_modi"), goods, stagedId, number(), documentDate());
}

void runScrkAdd(TF_Scrk& window, const QString& number, bool intoPending)
{
    const QString caller = djCaller;
    // The former value is kept and put back, so a caller that had set djCaller finds it unchanged.
    djCaller = intoPending ? window.production().kind().pendingKey : QStringLiteral("scrk");
    {
        // The inner block destroys the picker before djCaller is restored, so its closing code
        // still sees this document's kind.
        TF_Scrk_Add picker(window, number, pickerDate(window, intoPending, QStringLiteral("sc_rq")), intoPending);
        picker.run(window);
    }
    djCaller = caller;
}

}  // namespace jxc
