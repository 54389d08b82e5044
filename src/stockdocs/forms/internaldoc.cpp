#include "stockdocs/forms/internaldoc.h"

#include "core/forms/gridformat.h"
<<<<<<< HEAD
#include "core/settings.h"
#include "platform/format/formatfloat.h"
#include "platform/report/report.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <utility>

namespace jxc {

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
    p.lZje = new QLabel(QStringLiteral("总金额："), owner);
    p.tsfje = new QLabel(owner);
    p.tsfje->setObjectName(QStringLiteral("tsfje"));
    p.tsfje->setMinimumWidth(100);
    p.tsfje->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = p.tsfje->font();
    bold.setBold(true);
    p.tsfje->setFont(bold);
    for (QWidget* w : std::initializer_list<QWidget*>{p.lXm, p.comXm, p.btnXm, p.lZje, p.tsfje}) row->addWidget(w);
    return p;
}

=======
#include "core/loginstate.h"
#include "platform/format/formatfloat.h"
#include "platform/report/report.h"

#include <QLabel>

namespace jxc {

>>>>>>> main
QString moneyText(double v)
{
    fmt::NumberFormat f;
    setMoneyColumnFormat(f);
    return fmt::formatFloat(f.displayFormat, v);
}

<<<<<<< HEAD
void setEntryPrintVariables(report::Report& r, const QString& number, const QString& date, const QString& department,
                            const QString& note)
=======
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
>>>>>>> main
{
    fmt::NumberFormat qty;
    setQtyColumnFormat(qty);
    const std::pair<const char*, QString> values[] = {
<<<<<<< HEAD
        {"gldjh", number},
        {"qtyFormat", qty.displayFormat},
        {"comName", companyName},
        {"comTele", companyTele},
        {"comLxr", companyContact},
        {"comNote", companyNote},
        {"comAddress", companyAddress},
        {"jhDate", date},
        {"deName", department},
        {"checker", QString()},
        {"chkrq", QString()},
        {"Note", note},
=======
        {"gldjh", number},         {"qtyFormat", qty.displayFormat}, {"comName", companyName},  {"comTele", companyTele},
        {"comLxr", companyContact}, {"comNote", companyNote},        {"comAddress", companyAddress}, {"jhDate", date},
        {"deName", department},    {"checker", QString()},           {"chkrq", QString()},       {"Note", note},
>>>>>>> main
    };
    for (const auto& [name, value] : values) r.setVariable(QString::fromLatin1(name), value);
}

}  // namespace jxc
