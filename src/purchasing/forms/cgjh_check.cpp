#include "purchasing/forms/cgjh_check.h"

#include "core/forms/combofill.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/numbering.h"
#include "platform/app/messages.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/currencyedit.h"
#include "platform/ui/kit.h"
#include "posting/auditcommand.h"
#include "posting/forms/auditflow.h"
#include "purchasing/receiptpending.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TF_Cgjh_Check::TF_Cgjh_Check()
{
    setWindowTitle(QStringLiteral("单据审核确认"));
    auto* lay = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("待审核单据信息"), this);
    auto* ig = new QGridLayout(info);
    auto value = [&](const QString& caption, int row, int column) {
        ig->addWidget(new QLabel(caption, info), row, column);
        auto* v = new QLabel(info);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        ig->addWidget(v, row, column + 1);
        return v;
    };
    gl_djh = value(QStringLiteral("单据编号："), 0, 0);
    sh_rq = value(QStringLiteral("开单日期："), 0, 2);
    sh_yfje = value(QStringLiteral("应付金额："), 1, 0);
    ghs_name = value(QStringLiteral("供货商："), 1, 2);
    a_name = value(QStringLiteral("操作员："), 2, 0);
    ig->setColumnStretch(1, 1);
    ig->setColumnStretch(3, 1);
    lay->addWidget(info);

    auto* g = new QGridLayout;
    auto* lPaid = new QLabel(QStringLiteral("实付金额："), this);
    tsfje = new grid::CurrencyEdit(this);
    lPaid->setBuddy(tsfje);
    g->addWidget(lPaid, 0, 0);
    g->addWidget(tsfje, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("元"), this), 0, 2);
    auto* lJsfs = new QLabel(QStringLiteral("结算方式："), this);
    comJsfs = new QComboBox(this);
    lJsfs->setBuddy(comJsfs);
    g->addWidget(lJsfs, 1, 0);
    g->addWidget(comJsfs, 1, 1, 1, 2);
    auto* lNote = new QLabel(QStringLiteral("单据备注："), this);
    tnote = new QLineEdit(this);
    tnote->setMaxLength(250);
    lNote->setBuddy(tnote);
    g->addWidget(lNote, 2, 0);
    g->addWidget(tnote, 2, 1, 1, 2);
    g->setColumnStretch(1, 1);
    lay->addLayout(g);

    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("审核通过(F5)"), this, &TF_Cgjh_Check::btnOKClick);
    btnCancel = row->add(QStringLiteral("取消(Esc)"), this, [this] { closeForm(); });
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    lay->addLayout(row);
    resize(460, 260);

    // F5 only while the button may be pressed: a second F5 during the posting posts nothing.
    keys().defaultAction([this] {
        if (btnOK->isEnabled()) btnOKClick();
    }).enterMovesFocus();
    closeOnEscape();
}

void TF_Cgjh_Check::setReceipt(const Receipt& r) { receipt_ = r; }

void TF_Cgjh_Check::FormActivate()
{
    applyUiFontSize(this);
    btnOK->setEnabled(true);
    tnote->clear();
    fillJsfsComboBox(comJsfs, QStringLiteral("cg"));
    gl_djh->setText(receipt_.number);
    ghs_name->setText(receipt_.supplierName);
    sh_rq->setText(receipt_.date);
    a_name->setText(receipt_.maker);
    sh_yfje->setText(fmt::formatFloat(QStringLiteral("#,0.00;-#,0.00"), receipt_.payable));
    setMoneyEditFormat(tsfje);
    tsfje->setValue(receipt_.paid);
    tnote->setText(receipt_.note);
    comJsfs->setCurrentIndex(receipt_.settlement >= 0 && receipt_.settlement < comJsfs->count() ? receipt_.settlement : 0);
    tsfje->setFocus();
    tsfje->selectAll();
}

void TF_Cgjh_Check::btnOKClick()
{
    if (!btnOK->isEnabled()) return;
    const QString n = receipt_.number;
    // The dialog closes whatever the audit did; an error is shown by the handler and rolled back.
    struct CloseAfter {
        TF_Cgjh_Check* dlg;
        ~CloseAfter() { dlg->closeForm(); }
    } closeAfter{this};
    if (getFirstId(QStringLiteral("jxc_jhsp"), QStringLiteral("gl_djh"), n).isEmpty()) return;
    purchasing::CheckInput in;
    in.number = n;
    in.note = tnote->text();
    const QString allowed = posting::checkAuditAllowed(n, receipt_.date);
    if (allowed != QLatin1String("ok")) {
        ui::showInfo(allowed);
        return;
    }
    tsfje->commitPendingEdit();
    in.paid = purchasing::checkedPaid(tsfje->value());
    tsfje->setValue(in.paid);
    in.settlement = comJsfs->currentIndex() < 0 ? 0 : comJsfs->currentIndex();
    btnOK->setEnabled(false);
    QApplication::processEvents();
    audited_ = posting::runAudit(posting::DocType::CJ, n, purchasing::checkedHeaderEdit(in)).isDone();
}

}  // namespace jxc
