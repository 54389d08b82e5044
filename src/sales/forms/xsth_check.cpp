#include "sales/forms/xsth_check.h"

#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/numbering.h"
#include "platform/app/messages.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/currencyedit.h"
#include "platform/ui/kit.h"
#include "posting/auditcommand.h"
#include "posting/forms/auditflow.h"
#include "sales/salesreturnpending.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc {

TF_Xsth_Check::TF_Xsth_Check()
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
    kh_name = value(QStringLiteral("客户："), 1, 2);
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
    // The settlement is fixed for a return: named, not chosen.
    g->addWidget(new QLabel(QStringLiteral("结算方式："), this), 1, 0);
    auto* lJsfs = new QLabel(QStringLiteral("余款记入应收帐款"), this);
    // The blue of the text stays readable on a dark skin too.
    lJsfs->setStyleSheet(QStringLiteral("color: #1e64dc;"));
    g->addWidget(lJsfs, 1, 1, 1, 2);
    auto* lNote = new QLabel(QStringLiteral("单据备注："), this);
    tnote = new QLineEdit(this);
    tnote->setMaxLength(200);
    lNote->setBuddy(tnote);
    g->addWidget(lNote, 2, 0);
    g->addWidget(tnote, 2, 1, 1, 2);
    g->setColumnStretch(1, 1);
    lay->addLayout(g);

    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("审核通过(F5)"), this, &TF_Xsth_Check::btnOKClick);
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

void TF_Xsth_Check::FormActivate()
{
    applyUiFontSize(this);
    btnOK->setEnabled(true);
    gl_djh->setText(document_.number);
    kh_name->setText(document_.customerName);
    sh_rq->setText(document_.date);
    a_name->setText(document_.maker);
    sh_yfje->setText(fmt::formatFloat(QStringLiteral("#,0.00;-#,0.00"), document_.payable));
    setMoneyEditFormat(tsfje);
    tsfje->setValue(document_.paid);
    tnote->setText(document_.note);
    tsfje->setFocus();
    tsfje->selectAll();
}

void TF_Xsth_Check::btnOKClick()
{
    if (!btnOK->isEnabled()) return;
    const QString n = document_.number;
    // The dialog closes whatever the audit did; an error is shown by the handler and rolled back.
    struct CloseAfter {
        TF_Xsth_Check* dlg;
        ~CloseAfter() { dlg->closeForm(); }
    } closeAfter{this};
    if (getFirstId(QStringLiteral("jxc_xsthsp"), QStringLiteral("gl_djh"), n).isEmpty()) return;
    const QString allowed = posting::checkAuditAllowed(n, document_.date);
    if (allowed != QLatin1String("ok")) {
        ui::showInfo(allowed);
        return;
    }
    tsfje->commitPendingEdit();
    btnOK->setEnabled(false);
    QApplication::processEvents();
    const sales::SalesReturnCheck in{n, tsfje->value(), tnote->text()};
    audited_ = posting::runAudit(posting::DocType::XT, n, sales::checkedSalesReturnEdit(in)).isDone();
}

}  // namespace jxc
