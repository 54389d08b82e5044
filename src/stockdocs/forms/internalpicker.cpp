/*
 * Supplies what the internal documents' goods pickers have in common. A kind first takes the
 * starting spec and adjusts it, then builds its picker on it; while the picker runs, the frame
 * asks for the list's parameters and sort order, and the kind passes its staging results through
 * staged(). Parameters and order must fit the SQL the kind provides, in which the goods go by the
 * alias a.
 */
#include "stockdocs/forms/internalpicker.h"

#include "core/settings.h"
#include "docframe/dockind.h"
#include "docframe/forms/docwindow.h"
#include "docframe/forms/pendingtab.h"
#include "docframe/goodslist.h"
#include "platform/app/messages.h"

namespace jxc {

docframe::PickerSpec internalPickerSpec(const QString& className, const QString& caption)
{
    docframe::PickerSpec s;
    s.className = className;
    s.caption = caption;
    s.closeQuestion = docframe::kUnsavedQuestion;
    docframe::stageAsPicked(s);
    s.showPrices = showCostPrice;
    s.hints = QStringLiteral("请输入商品编号或名称查询商品,查询到商品后添加到右边所选商品　　"
                             "可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选");
    s.goodsFooter = QStringLiteral("记录数：");
    // The lines are priced at cost.
    s.stagedPriceCaption = QStringLiteral("单价");
    return s;
}

InternalGoodsPicker::InternalGoodsPicker(docframe::PickerSpec spec, docframe::DocumentService& service,
                                         const QString& number, const QString& date, bool intoPending, bool costColumn)
    : GoodsPicker(std::move(spec), service, number, date, QString(), intoPending), costColumn_(costColumn)
{
}

cmd::Outcome InternalGoodsPicker::staged(const cmd::Outcome& o)
{
    if (!o.isDone()) return o;
    if (!o.message.isEmpty()) ui::showInfo(o.message);
    // The note has just been shown, so a bare done goes back; returning o would hand the same
    // message on again.
    return cmd::Outcome::done();
}

QVariantList InternalGoodsPicker::goodsParams(bool, bool byClass, const QString& classSn) const
{
    // One value for a class, none otherwise: the kind's SQL must hold one placeholder in the first
    // case and none in the second.
    return byClass ? QVariantList{classSn} : QVariantList{};
}

QString InternalGoodsPicker::goodsOrder(const QString& field, bool descending, bool) const
{
    // The lists' columns; the cost only where the kind shows it.
    static const QStringList columns{QStringLiteral("g_sn"),    QStringLiteral("g_name"),     QStringLiteral("dw_name"),
                                     QStringLiteral("gg_name"), QStringLiteral("color_name"), QStringLiteral("g_kc"),
                                     QStringLiteral("kc_sl")};
    static const QStringList withCost = columns + QStringList{QStringLiteral("g_pjjj")};
    return docframe::goodsListOrder(costColumn_ ? withCost : columns, field, descending, QStringLiteral("a."), QStringLiteral(",a.g_sn"));
}

QString pickerDate(docframe::DocWindow& window, bool intoPending, const QString& dateField)
{
    // Ten characters hold a date such as 2024-03-05, so a time after it is cut off.
    return intoPending ? window.pendingTab()->currentField(dateField).left(10) : window.dateText();
}

}  // namespace jxc
