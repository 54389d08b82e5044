#include "sales/forms/spxs_sele2.h"

#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/settings.h"
#include "docframe/forms/amountcoupling.h"
#include "docframe/forms/goodsfacts.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"
#include "sales/forms/salecontext.h"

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
    tsl->setValue(1);
    tnote->clear();
    lLh->setVisible(isTrueFlag(csCs021));
    tlh->setVisible(isTrueFlag(csCs021));

    if (dlgFlag == sales::mode::kStagedAdd) {
        tlh->clear();
        tkhdh->clear();
    } else {
        const bool staged = dlgFlag == sales::mode::kStaged;
        db::Query& r = openSelect(QStringLiteral("select * from %1 where id=?").arg(staged ? QStringLiteral("jxc_tempspxf") : QStringLiteral("jxc_lsxssp")),
                                  {rowId});
        if (!r.isEmpty()) {
            tsl->setValue(r.field(staged ? QStringLiteral("ts_sl") : QStringLiteral("ls_sl")).asFloat());
            tnote->setText(r.field(staged ? QStringLiteral("ts_note") : QStringLiteral("t_ph")).asString());
            tlh->setText(r.field(QStringLiteral("t_lh")).asString());
            tkhdh->setText(r.field(QStringLiteral("t_khdh")).asString());
        }
        r.close();
    }

    // The gift history reads every sale of the goods, pending ones too.
    const bool byCustomer = sales::historyByCustomer();
    history_->open(QStringLiteral("select b.ls_xsrq,a.* from jxc_lsxssp a,jxc_lsxsd b where a.gl_djh=b.gl_djh and a.g_sn=?%1 "
                                  "order by a.id desc limit 10")
                       .arg(byCustomer ? QStringLiteral(" and b.kh_sn=?") : QString()),
                   sales::historyParams(curGoodsSn, sale.customer, byCustomer));
    showSalesHistoryColumns(cxGridView);

    lNote->setVisible(isFlagNotOff(csPossk));
    tnote->setVisible(isFlagNotOff(csPossk));
    setQtyEditFormat(tsl);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Spxs_Sele2::btnOKClick()
{
    sales::GiftLine l;
    l.mode = dlgFlag;
    l.goods = curGoodsSn;
    l.id = rowId;
    l.sale = sale;
    l.qty = docframe::AmountCoupling::numberIn(tsl);
    l.note = tnote->text();
    l.partNo = tlh->text();
    l.orderNo = tkhdh->text();
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return sales::writeGiftLine(l, a); });
    if (o.status == cmd::Status::Refused || o.status == cmd::Status::Declined || o.status == cmd::Status::Question) return;
    accept();
}

bool runSpxsSele2(const QString& mode, const QString& goods, const sales::SaleContext& sale, qint64 rowId)
{
    return runSaleLineEditor<TF_Spxs_Sele2>(mode, goods, sale, rowId);
}

}  // namespace jxc
