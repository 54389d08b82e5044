#include "stockdocs/forms/internaldoc.h"

#include "core/forms/gridformat.h"
#include "core/loginstate.h"
#include "platform/format/formatfloat.h"
#include "platform/report/report.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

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

ProjectAndTotal addProjectAndTotal(QWidget* owner, QHBoxLayout* row)
{
    ProjectAndTotal p;
    p.lXm = new QLabel(QStringLiteral("项目名称："), owner);
    p.comXm = new QComboBox(owner);
    p.comXm->setMinimumWidth(140);
    p.lXm->setBuddy(p.comXm);
    p.btnXm = new QToolButton(owner);
    p.btnXm->setText(QStringLiteral("…"));
    p.btnXm->setFocusPolicy(Qt::NoFocus);
    p.tsfje = makeTotalLabel(owner, &p.lZje);
    for (QWidget* w : std::initializer_list<QWidget*>{p.lXm, p.comXm, p.btnXm, p.lZje, p.tsfje}) row->addWidget(w);
    return p;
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
