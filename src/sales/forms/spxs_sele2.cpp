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

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace jxc {

TF_Spxs_Sele2::TF_Spxs_Sele2()
{
    sale = currentSaleContext();
    rowId = currentSaleLineId(dlgFlag);
    setWindowTitle(QStringLiteral("商品信息(商品赠送)"));
    resize(620, 500);
    history_ = new db::Query(&currentDb(), QStringLiteral("Q_XsLs"), this);
    auto* lay = new QVBoxLayout(this);

    static_cast<docframe::GoodsFacts&>(*this) = docframe::addGoodsFactsBox(this, lay, docframe::kSalesFacts);

    auto* input = new QGroupBox(this);
    auto* g = new QGridLayout(input);
    auto* lQty = new QLabel(QStringLiteral("数量："), input);
    tsl = new grid::CurrencyEdit(input);
    tsl->setObjectName(QStringLiteral("tsl"));
    lNote = new QLabel(QStringLiteral("备注："), input);
    tnote = new QLineEdit(input);
    tnote->setMaxLength(64);
    lLh = new QLabel(QStringLiteral("产品料号："), input);
    tlh = new QLineEdit(input);
    tlh->setMaxLength(32);
    auto* lKhdh = new QLabel(QStringLiteral("客户订单号："), input);
    tkhdh = new QLineEdit(input);
    tkhdh->setMaxLength(32);
    g->addWidget(lQty, 0, 0);
    g->addWidget(tsl, 0, 1);
    g->addWidget(lNote, 1, 0);
    g->addWidget(tnote, 1, 1, 1, 3);
    g->addWidget(lLh, 2, 0);
    g->addWidget(tlh, 2, 1);
    g->addWidget(lKhdh, 2, 2);
    g->addWidget(tkhdh, 2, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    lQty->setBuddy(tsl);
    lNote->setBuddy(tnote);
    lLh->setBuddy(tlh);
    lKhdh->setBuddy(tkhdh);
    lay->addWidget(input);

    cxGridView = addSalesHistoryGrid(this, lay, history_);

    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &TF_Spxs_Sele2::btnOKClick);
    btnCancel = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    lay->addLayout(row);
    keys().defaultAction([this] { btnOKClick(); }).enterMovesFocus();
    closeOnEscape();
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

void TF_Spxs_Sele2::FormClose() { history_->close(); }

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
