#pragma once
// One sales line as the line editors confirm it, widget-free: the prices an editor proposes (the
// customer's level, its quote, a unit's own price, the six price levels of the level picker), the
// goods' sales history, and the two writes: the ordinary line (price, discount rate, quantity,
// unit, costs) and the gift line (price 0, cost at the document's date), each checked in the
// order the clerk sees the messages and written where its mode says: a staged row of a picker, a
// draft line of the entry, or a line of a pending sale.
//
// Each write is one transaction; a refusal or a No writes nothing. A pending sale's line is
// written only while the sale is pending, and the sale's amounts follow.

#include "platform/app/command.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>

namespace jxc::sales {

inline const QString kGiftMark = QStringLiteral("(赠品)");
inline const QString kRateWrongText = QStringLiteral("打折率错误，重新输入！");
inline const QString kQtyWrongText = QStringLiteral("数量不能为0或负数，重新输入！");
inline const QString kBelowAverageQuestion = QStringLiteral("打折后售价小于进价，继续销售吗?");
inline const QString kBelowCostQuestion = QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?");
inline const QString kGiftStockQuestion = QStringLiteral("库存数量小于赠送数量，赠送后将产生负库存，继续赠送吗?");

// "商品的最低折扣为：“0.8”，…打折率不能低于最低折扣！": the editor's stop below the lowest rate.
QString minimumRateStop(const QString& minimum);

// Where an editor writes (the mode the caller opened it in).
namespace mode {
inline const QString kStagedAdd = QStringLiteral("spxs_add");    // a new staged row of the picker
inline const QString kStaged = QStringLiteral("spxs_modi");      // a staged row
inline const QString kEntry = QStringLiteral("spxs");            // a draft line of the entry
inline const QString kEntryNew = QStringLiteral("spxs_new");     // a new draft line of the entry
inline const QString kPending = QStringLiteral("spxs_modish");   // a line of a pending sale
}  // namespace mode

// The sale a line belongs to: the caller key ("xs" the entry, "sh" a pending sale), its number,
// its date ("yyyy-MM-dd", the cost date) and its customer (the prices and the history).
struct SaleContext {
    QString caller;
    QString number;
    QString date;
    QString customer;
    bool pending() const { return caller == QLatin1String("sh"); }
};

// The price the editor proposes for the goods: the retail price, or for a level customer the
// level's price even when it is 0; in the add modes the customer's price (quote or level, by the
// price setting) instead, where there is one.
double proposedPrice(const QString& customer, const QString& goods, bool addMode);
// The price of the goods in a unit for the customer's level (the retail column for retail): the
// goods' own for the base unit (or an empty unit), the unit's row for another.
double unitPrice(const QString& customer, const QString& goods, const QString& unit, bool baseUnit);
// The six prices g_sj, g_sj1 … g_sj5 of the goods (0 for a goods that does not exist).
std::array<double, 6> levelPrices(const QString& goods);

// The editor's history: the newest audited sales lines of the goods (of the customer when
// `byCustomer`), `limit` rows, newest document first; columns ls_xsrq, the line's columns and
// kh_name.
QString historySql(bool byCustomer, int limit);
// The gift editor's history: the ten newest sales lines of the goods, pending sales too (of the
// customer when `byCustomer`), newest line first; columns ls_xsrq and the line's columns. Its
// parameters are historyParams'.
QString giftHistorySql(bool byCustomer);
QVariantList historyParams(const QString& goods, const QString& customer, bool byCustomer);
// Whether the history is the customer's alone (cs_activate neither "0" nor "False").
bool historyByCustomer();

// What the line editor confirms.
struct SaleLine {
    QString mode;       // mode::k…
    QString goods;
    qint64 id = 0;      // the row edited (kStaged, kEntry, kPending)
    SaleContext sale;   // number: may be redrawn for kEntryNew
    double price = 0;   // per line unit, as typed
    double rate = 1;    // discount rate
    double qty = 0;     // in the line unit
    double total = 0;   // as shown (the amount written)
    double cost = 0;    // the cost field: per base unit
    QString unit;
    QString note;
    QString partNo;
    QString orderNo;
};

// The editor's OK: refuses a rate or quantity not above 0, goods deleted meanwhile, a unit whose
// factor is not above 0 (kZeroFactorText) and a rate below the lowest rate; the
// stock of quantity × unit factor (refused, or asked with negative stock allowed); asks when the
// discounted price is below the average cost or below the cost field (each × the unit factor);
// then writes. A total typed with price 0 gives the price total / quantity at rate 1. The gift
// mark is cleared. Another operator's entry line or staged row is left alone.
cmd::Outcome writeSaleLine(SaleLine& line, const cmd::Answers& answers);

// What the gift editor confirms.
struct GiftLine {
    QString mode;
    QString goods;
    qint64 id = 0;
    SaleContext sale;
    double qty = 0;
    QString note;
    QString partNo;
    QString orderNo;
};

// The gift editor's OK: refuses a quantity not above 0; asks when it is above the stock whatever
// the negative-stock setting; writes a gift line in the base unit at price 0, rate 1, with the
// cost of the sale's date (also as the line's own cost ls_cbj2 / ts_cbj2).
cmd::Outcome writeGiftLine(GiftLine& line, const cmd::Answers& answers);

}  // namespace jxc::sales
