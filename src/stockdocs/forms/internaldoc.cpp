#include "stockdocs/forms/internaldoc.h"

#include "core/forms/gridformat.h"
#include "core/loginstate.h"
#include "platform/format/formatfloat.h"
#include "docframe/forms/querytab.h"
#include "masterdata/forms/partnerfilter.h"
#include "platform/report/report.h"
#include "platform/ui/keymap.h"
#include "platform/ui/kit.h"

#include <QComboBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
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

PartnerFilterList departmentFilterList()
{
    PartnerFilterList l = PartnerFilterList::of(QStringLiteral("jxc_dept"), QStringLiteral("de_"), QString());
    l.filterFields = {QStringLiteral("name"), QStringLiteral("sn")};
    l.codeAndNameOnly = true;
    return l;
}

namespace {

PartnerFilterTexts departmentTexts()
{
    PartnerFilterTexts t;
    t.nameCaption = QStringLiteral("部门名称");
    return t;
}

}  // namespace

void useDepartmentAndKeyBoxes(docframe::QueryTabSpec& s, const QString& departmentLabel)
{
    s.partnerLabel = departmentLabel;
    s.partnerPanel = true;
    s.panelOnTyping = false;
    s.partnerList = departmentFilterList();
    s.partnerTexts = departmentTexts();
    s.partnerFieldName = QStringLiteral("tBmmc3");
    s.keyLabel = QStringLiteral("单据编号信息：");
    s.views[1].filterLabel = QStringLiteral("商品名称编号：");
    s.views[2].filterLabel = QStringLiteral("商品名称编号：");
    // The summary totals a goods item per department: its detail is that department's lines.
    s.views[1].detailGroupField = QStringLiteral("de_sn");
}

DepartmentPicker addDepartmentPicker(QWidget* host, ui::ButtonRow* row, QLineEdit* field, QList<QLineEdit*> searchBoxes,
                                     ui::KeyMap& keys, std::function<void()> search, std::function<void()> f5)
{
    DepartmentPicker p;
    p.button = row->add(ui::pickButton(host));
    PartnerFilterPanel* panel = new PartnerFilterPanel(host, field, departmentFilterList(), departmentTexts(), search);
    p.panel = panel;
    ui::wire(p.button, &QPushButton::clicked, host, [panel] { panel->showAll(); });
    // Typed text filters the query; while the panel shows it filters the panel.
    ui::wire(field, &QLineEdit::textEdited, host, [panel] {
        if (panel->shown()) panel->fieldEdited();
    });
    keys.on(Qt::Key_F5, [panel, f5] {
        if (panel->shown()) panel->ok();
        else if (f5) f5();
    });
    keys.when(QKeyCombination(Qt::Key_Escape), [panel] {
        if (!panel->shown()) return false;
        panel->exit();
        return true;
    });
    keys.when(QKeyCombination(Qt::Key_Return), [panel, field, searchBoxes, search] {
        QWidget* f = QApplication::focusWidget();
        if (f == field && panel->shown()) panel->ok();
        else if (f == field || searchBoxes.contains(qobject_cast<QLineEdit*>(f))) search();
        else return false;
        return true;
    });
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down}) {
        keys.when(QKeyCombination(k), [panel, field, k] {
            if (!panel->shown() || QApplication::focusWidget() != field) return false;
            panel->moveRow(k == Qt::Key_Down ? 1 : -1);
            return true;
        });
    }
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
