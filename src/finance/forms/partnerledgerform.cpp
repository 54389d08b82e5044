/*
 * Builds the query bar and floating partner list of a ledger window and resets both for a fresh
 * query. A derived window calls addPartnerBar before listPartners, which hands tName to the
 * picker, and resetQuery after both, since it uses their widgets unchecked. The query button, F2
 * and the picker's callback all end in the derived btnSearch1Click.
 */
#include "finance/forms/partnerledgerform.h"

#include "core/forms/datepreset.h"
#include "core/handover.h"
#include "masterdata/forms/partnerfilter.h"
#include "platform/format/datetime.h"
#include "platform/ui/kit.h"
#include "reports/forms/partnerbox.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc::finance {

PartnerLedgerForm::PartnerLedgerForm(posting::Side side) : ledgerSide_(side) {}

// Refers to the global itself, so clearing it in resetQuery drops the choice for other windows of
// that side too.
QString& PartnerLedgerForm::partner() const { return customers() ? curKhSn : curGhsSn; }

void PartnerLedgerForm::btnGhsSeleClick() { picker->showAll(); }

void PartnerLedgerForm::addPartnerBar(QVBoxLayout* lay, const QString& label, int boxWidth, bool stretch)
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    btnMenu1 = addPeriodFields(row, bar, QStringLiteral("查询日期："), tdate11, tdate12, [this] { btnSearch1Click(); });
    row->addSpacing(8);
    auto* who = new QLabel(label, bar);
    row->addWidget(who);
    tName = new QLineEdit(bar);
    tName->setObjectName(customers() ? QStringLiteral("tKhName1") : QStringLiteral("tkey"));
    tName->setToolTip(QStringLiteral("回车键开始查询"));
    // Only a lower bound: the box takes the row's spare width, sharing it with the empty rest when
    // `stretch` is set.
    tName->setMinimumWidth(boxWidth);
    who->setBuddy(tName);
    row->addWidget(tName, 1);
    btnGhsSele = ui::pickButton(bar);
    ui::wire(btnGhsSele, &QPushButton::clicked, this, &PartnerLedgerForm::btnGhsSeleClick);
    row->addWidget(btnGhsSele);
    btnSearch1 = new QPushButton(QStringLiteral("查询(F2)"), bar);
    ui::wire(btnSearch1, &QPushButton::clicked, this, &PartnerLedgerForm::btnSearch1Click);
    row->addWidget(btnSearch1);
    if (stretch) row->addStretch(1);
    lay->addWidget(bar);
}

void PartnerLedgerForm::listPartners(const QString& nameCaption)
{
    PartnerFilterTexts texts;
    texts.nameCaption = nameCaption;
    picker = new PartnerFilterPanel(this, tName, reports::sidePartners(customers(), &partner()), texts,
                                    [this] { btnSearch1Click(); });
    new reports::PartnerBoxKeys(tName, picker, [this] { btnSearch1Click(); }, true);
    keys().escape([this] {
        if (picker->shown())
            picker->exit();
        else
            closeForm();
    });
    // Does nothing while the list is hidden, so an unseen row is not taken.
    keys().on(Qt::Key_F5, [this] {
        if (picker->shown()) picker->ok();
    });
    keys().on(Qt::Key_F2, [this] { btnSearch1Click(); });
}

void PartnerLedgerForm::resetQuery()
{
    partner().clear();
    picker->hide();
    // Read once, so both dates agree even around midnight: on 17 May the period is 1 to 17 May, on
    // 1 May that single day.
    const QDate today = fmt::today();
    tdate11->setDate(QDate(today.year(), today.month(), 1));
    tdate12->setDate(today);
    tName->clear();
    picker->reload();
}

}  // namespace jxc::finance
