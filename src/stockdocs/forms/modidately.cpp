/*
 * Both change-date dialogs reuse the frame's dialog and adjust it in their constructors: the
 * requisition one relabels the partner box for departments, while the stock take one hides that
 * box and gets its values through setStockTake.
 */
#include "stockdocs/forms/modidately.h"

#include "platform/format/datetime.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace jxc {

ui::FormInstance<TF_ModiDateLy> F_ModiDateLy;
ui::FormInstance<TF_ModiDate> F_ModiDate;

TF_ModiDateLy::TF_ModiDateLy()
{
    setObjectName(QStringLiteral("TF_ModiDateLy"));
    partnerLabel->setText(QStringLiteral("部门名称："));
    tnote->setMaxLength(100);
}

TF_ModiDate::TF_ModiDate()
{
    setObjectName(QStringLiteral("TF_ModiDate"));
    partnerLabel->hide();
    comGhs->hide();
}

void TF_ModiDate::setStockTake(const QString& number, const QString& date, const QString& note)
{
    gldjh->setText(number);
    setStoredDate(date);
    tnote->setText(note);
    comGhs->clear();
}

}  // namespace jxc
