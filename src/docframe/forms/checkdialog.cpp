/*
 * Lets the operator confirm the paid amount, settlement and note of one pending document and then
 * audits it. showCheckDialog copies the current row of the pending tab into document_ before the
 * form is created and shown, and FormActivate fills the boxes from it. btnOKClick checks that the
 * document still has lines and may be audited, passes the amount through checkedPaid and hands the
 * confirmed values to audit. The result stays in audited_ for the caller to ask after the dialog
 * has closed.
 */
#include "docframe/forms/checkdialog.h"

#include "core/forms/combofill.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/numbering.h"
#include "docframe/forms/pendingtab.h"
#include "docframe/pendingservice.h"
#include "platform/app/messages.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/currencyedit.h"
#include "platform/ui/kit.h"
#include "posting/auditcommand.h"
#include "posting/forms/auditflow.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jxc::docframe {

CheckDialog::CheckDialog(const Kind& kind) : kind_(kind)
{
    setWindowTitle(QStringLiteral("单据审核确认"));
    auto* lay = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("待审核单据信息"), this);
    auto* ig = new QGridLayout(info);
    // Puts a caption at the given column and its value label one to the right, so columns 0 and 2
    // hold captions while 1 and 3 hold values and share the spare width.
    auto value = [&](const QString& caption, int row, int column) {
        ig->addWidget(new QLabel(caption, info), row, column);
        auto* v = new QLabel(info);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        ig->addWidget(v, row, column + 1);
        return v;
    };
    gl_djh = value(QStringLiteral("单据编号："), 0, 0);
    sh_rq = value(QStringLiteral("开单日期："), 0, 2);
    sh_yfje = value(kind_.payableCaption, 1, 0);
    partner_ = value(kind_.partnerCaption, 1, 2);
    a_name = value(QStringLiteral("操作员："), 2, 0);
    ig->setColumnStretch(1, 1);
    ig->setColumnStretch(3, 1);
    lay->addWidget(info);

    auto* g = new QGridLayout;
    auto* lPaid = new QLabel(kind_.paidCaption, this);
    tsfje = new grid::CurrencyEdit(this);
    lPaid->setBuddy(tsfje);
    g->addWidget(lPaid, 0, 0);
    g->addWidget(tsfje, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("元"), this), 0, 2);
    QLabel* settlementLabel = nullptr;
    // The caption is made whenever the settlement box is, so settlementLabel is not null where the
    // box becomes its buddy below.
    if (!kind_.settlements.isEmpty() || kind_.restCaptioned) {
        settlementLabel = new QLabel(QStringLiteral("结算方式："), this);
        g->addWidget(settlementLabel, 1, 0);
    }
    if (!kind_.settlements.isEmpty()) {
        comJsfs = new QComboBox(this);
        settlementLabel->setBuddy(comJsfs);
        g->addWidget(comJsfs, 1, 1, 1, 2);
    } else {
        // The settlement is fixed: named, not chosen.
        lJsfs = new QLabel(kind_.restText, this);
        lJsfs->setObjectName(QStringLiteral("lJsfs"));
        ui::markNotice(lJsfs);
        g->addWidget(lJsfs, 1, 1, 1, 2);
    }
    auto* lNote = new QLabel(QStringLiteral("单据备注："), this);
    tnote = new QLineEdit(this);
    tnote->setMaxLength(kind_.noteLength);
    lNote->setBuddy(tnote);
    g->addWidget(lNote, 2, 0);
    g->addWidget(tnote, 2, 1, 1, 2);
    g->setColumnStretch(1, 1);
    lay->addLayout(g);

    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("审核通过(F5)"), this, &CheckDialog::btnOKClick);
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

void CheckDialog::FormActivate()
{
    applyUiFontSize(this);
    btnOK->setEnabled(true);
    // The list is filled before the index is set further down, because the index is checked
    // against the number of entries: a stored settlement of 5 in a list of 3 falls back to 0.
    if (comJsfs) fillJsfsComboBox(comJsfs, kind_.settlements);
    gl_djh->setText(document_.number);
    partner_->setText(document_.partnerName);
    sh_rq->setText(document_.date);
    a_name->setText(document_.maker);
    sh_yfje->setText(moneyText(document_.payable));
    setMoneyEditFormat(tsfje);
    tsfje->setValue(document_.paid);
    tnote->setText(document_.note);
    if (comJsfs)
        comJsfs->setCurrentIndex(document_.settlement >= 0 && document_.settlement < comJsfs->count() ? document_.settlement : 0);
    tsfje->setFocus();
    tsfje->selectAll();
}

void CheckDialog::btnOKClick()
{
    if (!btnOK->isEnabled()) return;
    const QString n = document_.number;
    // The dialog closes whatever the audit did; an error is shown by the handler and rolled back.
    struct CloseAfter {
        CheckDialog* dlg;
        ~CloseAfter() { dlg->closeForm(); }
    } closeAfter{this};
    // Looks for a line carrying the document number; an empty answer means that there is nothing
    // left to audit.
    if (getFirstId(posting::col(posting::docTypeInfo(kind_.type).lines), QStringLiteral("gl_djh"), n).isEmpty()) {
        // Deleted meanwhile on another workstation: said as the audit of a listed row says it.
        ui::showInfo(posting::staleAuditText(n, posting::NoLines));
        return;
    }
    const QString allowed = posting::checkAuditAllowed(n, document_.date);
    if (allowed != QLatin1String("ok")) {
        ui::showInfo(allowed);
        return;
    }
    // F5 can come while the amount is still being typed, so the edit is committed before value()
    // is read.
    tsfje->commitPendingEdit();
    const double paid = checkedPaid(tsfje->value());
    // The checked amount goes back into the box, so the operator sees the figure that is audited.
    tsfje->setValue(paid);
    // No box, no selection (index -1) and the first entry all give settlement 0.
    const int settlement = comJsfs && comJsfs->currentIndex() > 0 ? comJsfs->currentIndex() : 0;
    // Disabled before the event loop runs: a waiting F5 or click is handled in processEvents and
    // then stops at the isEnabled test instead of starting a second audit.
    btnOK->setEnabled(false);
    QApplication::processEvents();
    audited_ = audit(n, paid, settlement, tnote->text()).isDone();
}

void showCheckDialog(CheckDialog& dlg, const PendingTab& tab)
{
    const DocKind& k = tab.service().doc();
    const posting::HeaderColumns& h = k.type->h;
    auto field = [&](const char* column) { return tab.currentField(posting::col(column)); };
    CheckDialog::Document d;
    d.number = tab.currentNumber();
    d.partnerName = tab.currentField(tab.service().kind().partnerPrefix + QStringLiteral("name"));
    // The first ten characters keep the day of a yyyy-MM-dd text and drop a time behind it.
    d.date = field(h.date).left(10);
    d.maker = field(h.maker);
    d.note = field(h.note);
    // With a header sign of -1 a stored -120 is shown as 120.
    d.payable = k.headerSign * field(h.payable).toDouble();
    d.paid = k.headerSign * field(h.paid).toDouble();
    d.settlement = field(h.settlement).toInt();
    dlg.setDocument(d);
    dlg.FormCreate();
    dlg.showModal();
}

// The settlement argument has no name because this default does not use it; a kind with a
// settlement box has to override the method for the choice to count.
cmd::Outcome CheckDialog::audit(const QString& number, double paid, int, const QString& note)
{
    return posting::runAudit(kind_.type, number, returnCheckEdit(kind_.type, {number, paid, note}));
}

}  // namespace jxc::docframe
