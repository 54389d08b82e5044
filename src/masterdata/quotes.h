#pragma once
// Customer price quotes (jxc_khbj): at most one quote per customer and goods item, kept by hand.
// One transaction per command.

#include "platform/app/command.h"

#include <QString>

namespace jxc::masterdata {

// A quote's price must be above 0, typed or imported.
inline const QString kQuotePriceRequiredText = QStringLiteral("商品价格必须大于0，重新输入！");

// A new quote of the customer for the goods item, by the logged-in operator, dated today.
cmd::Outcome addQuote(const QString& khSn, const QString& goodsSn, double price, const QString& note);
// A quote's new price and note, dated today; its customer, goods item and creator stay.
cmd::Outcome modifyQuote(qint64 id, double price, const QString& note);
cmd::Outcome deleteQuote(qint64 id, const cmd::Answers& answers);

}  // namespace jxc::masterdata
