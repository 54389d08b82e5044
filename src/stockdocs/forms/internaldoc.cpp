#include "stockdocs/forms/internaldoc.h"

#include "core/forms/gridformat.h"
#include "core/loginstate.h"
#include "platform/format/formatfloat.h"
#include "platform/report/report.h"

#include <QLabel>

namespace jxc {

QString moneyText(double v)
{
    fmt::NumberFormat f;
    setMoneyColumnFormat(f);
    return fmt::formatFloat(f.displayFormat, v);
}

QLabel* makeTotalLabel(QWidget* owner, QLabel** caption)
{
    *caption = new QLabel(QStringLiteral("总金额："), owner);
    auto* total = new QLabel(owner);
    total->setObjectName(QStringLiteral("tsfje"));
    total->setMinimumWidth(100);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = total->font();
    bold.setBold(true);
    total->setFont(bold);
    total->setText(moneyText(0));
    return total;
}

void setOnScreenVariables(report::Report& r, const QString& number, const QString& date, const QString& department,
                          const QString& note)
{
    fmt::NumberFormat qty;
    setQtyColumnFormat(qty);
    const std::pair<const char*, QString> values[] = {
        {"gldjh", number},         {"qtyFormat", qty.displayFormat}, {"comName", companyName},  {"comTele", companyTele},
        {"comLxr", companyContact}, {"comNote", companyNote},        {"comAddress", companyAddress}, {"jhDate", date},
        {"deName", department},    {"checker", QString()},           {"chkrq", QString()},       {"Note", note},
    };
    for (const auto& [name, value] : values) r.setVariable(QString::fromLatin1(name), value);
}

}  // namespace jxc
