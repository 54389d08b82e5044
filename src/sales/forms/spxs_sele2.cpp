/*
 * Edits one gift line of a sale: a quantity and texts, with no price entry. The constructor picks
 * up the sale and the row for the current mode, FormActivate fills the fields from the goods, the
 * stored row and the sales history, and btnOKClick gathers them into a GiftLine for the sales
 * service. dlgFlag must therefore be set before the editor is built, and curGoodsSn before it is
 * activated.
 */
#include "sales/forms/spxs_sele2.h"

#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/settings.h"
#include "docframe/forms/amountcoupling.h"
#include "docframe/forms/goodsfacts.h"
#include "docframe/forms/lineeditor.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"
#include "sales/forms/salecontext.h"
#include "sales/salesservice.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace jxc {

TF_Spxs_Sele2::TF_Spxs_Sele2() : SaleLineEditor(QStringLiteral("商品信息(商品赠送)"), 620, 500)
{
    sale = currentSaleContext();
    rowId = currentSaleLineId(dlgFlag);
    tsl = new grid::CurrencyEdit(input);
    tsl->setObjectName(QStringLiteral("tsl"));
    tnote = new QLineEdit(input);
    tnote->setMaxLength(64);
    tlh = new QLineEdit(input);
    tlh->setMaxLength(32);
    tkhdh = new QLineEdit(input);
    tkhdh->setMaxLength(32);
    place(QStringLiteral("数量："), tsl, 0, 0);
    lNote = place(QStringLiteral("备注："), tnote, 1, 0, 3);
    lLh = place(QStringLiteral("产品料号："), tlh, 2, 0);
    place(QStringLiteral("客户订单号："), tkhdh, 2, 2);
    finishLayout();
}

void TF_Spxs_Sele2::FormActivate()
{
    applyUiFontSize(this);
    docframe::showGoodsFacts(*this, curGoodsSn);
    // Defaults go in first and a stored row overwrites them below: a row with quantity 3 shows 3.
    // If the row is not found, quantity 1 and the empty note stay.
    tsl->setValue(1);
    tnote->clear();
    lLh->setVisible(isTrueFlag(csCs021));
    tlh->setVisible(isTrueFlag(csCs021));

    if (dlgFlag == sales::mode::kStagedAdd) {
        tlh->clear();
        tkhdh->clear();
    } else if (const docframe::EditorValues row = sales::SalesService().editorValues(dlgFlag, rowId); row.found) {
        tsl->setValue(row.qty);
        tnote->setText(row.note);
        tlh->setText(row.partNo);
        tkhdh->setText(row.orderNo);
    }

    // The same flag must choose both the statement and its parameters, or the two would not match.
    const bool byCustomer = sales::historyByCustomer();
    history_->open(sales::giftHistorySql(byCustomer), sales::historyParams(curGoodsSn, sale.customer, byCustomer));
    showSalesHistoryColumns(cxGridView);

    lNote->setVisible(isFlagNotOff(csPossk));
    tnote->setVisible(isFlagNotOff(csPossk));
    setQtyEditFormat(tsl);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Spxs_Sele2::btnOKClick()
{
    auto l = docframe::editorLine<sales::GiftLine>(rowId, {nullptr, tnote, tlh, tkhdh});
    l.sale = sale;
    l.qty = docframe::AmountCoupling::numberIn(tsl);
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return sales::writeGiftLine(l, a); });
    if (o.status == cmd::Status::Refused) docframe::closeWhenListedGone(*this);
    // These three outcomes return before accept(), so the caller is not told of a write. Any other
    // status accepts the dialog.
    if (o.status == cmd::Status::Refused || o.status == cmd::Status::Declined || o.status == cmd::Status::Question) return;
    accept();
}

bool runSpxsSele2(const QString& mode, const QString& goods, const sales::SaleContext& sale, qint64 rowId)
{
    return runSaleLineEditor<TF_Spxs_Sele2>(mode, goods, sale, rowId);
}

}  // namespace jxc
