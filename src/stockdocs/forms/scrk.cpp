/*
 * Runs the production receipt and the rework return as one window. The rework flag given to the
 * constructor goes into the window's spec and its services, and later picks the caller key and the
 * print template. The frame drives the window through the overridden hooks, and the barcode box,
 * picker, line editor and import all work on the production service the window owns. Context for
 * the dialogs travels in globals: scCaller is set on activation and cleared on closing, while
 * djCaller and curGoodsSn are set around the new-goods form.
 */
#include "stockdocs/forms/scrk.h"

#include "core/datamodule.h"
#include "core/forms/gridformat.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/settings.h"
#include "docframe/forms/querytab.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/application.h"
#include "platform/ui/kit.h"
#include "posting/forms/printvars.h"
#include "posting/printdata.h"
#include "stockdocs/forms/deptpanel.h"
#include "stockdocs/forms/internaldoc.h"
#include "stockdocs/forms/scrk_import.h"
#include "stockdocs/forms/scrk_pending.h"
#include "stockdocs/forms/scrkquery.h"
#include "stockdocs/requisitionservice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jxc {

namespace {

docframe::DocWindowSpec productionWindowSpec(bool rework)
{
    docframe::DocWindowSpec s = internalWindowSpec(
        rework ? QStringLiteral("TF_Sctk") : QStringLiteral("TF_Scrk"), rework ? QStringLiteral("次品返工") : QStringLiteral("生产入库"),
        rework ? QStringList{QStringLiteral("次品返工"), QStringLiteral("待审核单据"), QStringLiteral("次品返工查询")}
               : QStringList{QStringLiteral("生产入库单"), QStringLiteral("待审核入库单"), QStringLiteral("生产入库查询")});
    s.addOldCaption = QStringLiteral("产品添加(F2)");
    // Only the receipt takes new goods, imports and scans.
    s.addNewCaption = rework ? QString() : QStringLiteral("新商品添加");
    s.importCaption = rework ? QString() : QStringLiteral("导入商品");
    s.rightColumn = QStringLiteral("cggl");
    s.addRight = rework ? 7 : 5;
    s.barcodePanel = !rework;
    s.partner = departmentPanel(QStringLiteral("生产部门："));
    s.partner.hint = QStringLiteral("不存在的地区保存后会自动加入");
    s.deleteQuestion = stockdocs::kDeleteProductQuestion;
    return s;
}

}  // namespace

// The base receives production_ before that member is constructed, since bases are initialised
// first, so the base constructor may keep the reference but must not call through it.
TF_Scrk::TF_Scrk(bool rework)
    : DocWindow(productionWindowSpec(rework), production_), production_(rework), pending_(rework), query_(rework)
{
    // build() runs in this body because virtual calls made from the base constructor would not
    // reach this class's overrides. The widgets adjusted below are touched only after it.
    build();
    // The department is chosen in its panel, never typed.
    tPartner->setReadOnly(true);
    tPartner->setMaxLength(16);
    // Tabbing skips the box, while a click still gives it the focus.
    tPartner->setFocusPolicy(Qt::ClickFocus);
    setPendingTab(new ScrkPendingTab(*this, pending_, production_));
    setQueryTab(productionQueryTabSpec(this), query_);
    tnote->setMaxLength(100);
    // F5 saves the entry's document whichever tab shows.
    pendingKeys().on(Qt::Key_F5, [this] { btnOKClick(); });
    bindInternalQueryKeys(queryTab, queryKeys(), [this] { btnOKClick(); }, [this, rework] {
        // The rework adds from any tab; the receipt's query tab queries.
        if (!rework) queryTab->btnSearchClick();
        else if (btnAddOld->isEnabled()) btnAddOldClick();
    });
    // While the department panel shows, F2 goes to its search box; otherwise it adds products on
    // the entry tab (the rework return on any tab).
    keys().on(Qt::Key_F2, [this] {
        if (partnerPanelShown()) {
            tkey->setFocus();
            return;
        }
        if (cxPage->currentWidget() == cxTab1 && btnAddOld->isEnabled()) btnAddOldClick();
    });
    if (rework) {
        pendingKeys().on(Qt::Key_F2, [this] {
            if (btnAddOld->isEnabled()) btnAddOldClick();
        });
        // The rework's entry lines have no double click and no menu.
        cxGridView->setPopupMenu(nullptr);
        // This drops every connection from the double click to this window, so it must come after
        // build(); run earlier, it would leave connections made later in place.
        QObject::disconnect(cxGridView, &grid::DBGrid::cellDoubleClicked, this, nullptr);
    }
}

QString TF_Scrk::callerKey() const { return rework() ? QStringLiteral("sctk") : QStringLiteral("scrk"); }

void TF_Scrk::FormActivate()
{
    DocWindow::FormActivate();
    // Renewed on each activation, because both kinds share the dialogs: the line editor reads it
    // to choose its title.
    scCaller = callerKey();
    // New goods come with the right to keep the goods.
    if (btnAddNew) {
        btnAddNew->setVisible(hasRight(QStringLiteral("qtcz"), 1));
        // Enabling reads the visibility just set, so the order matters. isVisible() is also false
        // while a parent is hidden, so this relies on the window already showing.
        btnAddNew->setEnabled(btnAddNew->isVisible());
    }
}

void TF_Scrk::FormClose()
{
    DocWindow::FormClose();
    scCaller.clear();
}

void TF_Scrk::addGridColumns()
{
    addInternalLineColumns(cxGridView, QStringLiteral("sc"), QStringLiteral("数量"),
                           {QStringLiteral("id"), QStringLiteral("g_jm"), QStringLiteral("g_sccs"), QStringLiteral("g_kc"), QStringLiteral("g_bz"),
                            QStringLiteral("gl_djh"), QStringLiteral("a_name"), QStringLiteral("sc_zsl"), QStringLiteral("g_zhxs"),
                            QStringLiteral("g_sptm"), QStringLiteral("sc_flag")});
}

void TF_Scrk::addBottomFields(QHBoxLayout* row)
{
    // makeTotalLabel also fills lZje through the pointer, so it has to run before either label is
    // added to the row.
    tsfje = makeTotalLabel(cxTab1, &lZje);
    // The total shows in red.
    ui::markAlert(tsfje);
    row->addWidget(lZje);
    row->addWidget(tsfje);
}

void TF_Scrk::resetEntry()
{
    resetInternalQuery(queryTab);
    tsfje->setText(moneyText(0));
}

void TF_Scrk::applyColumnRules()
{
    applyInternalLineRules(cxGridView, QStringLiteral("sc"));
    lZje->setVisible(showCostPrice);
    tsfje->setVisible(showCostPrice);
}

// The total comes from the service by document number, not from summing the grid's rows.
void TF_Scrk::bottomTotals() { tsfje->setText(moneyText(stockdocs::ProductionService::linesTotal(number()))); }

cmd::Outcome TF_Scrk::scanBarcode(QString& number, const QString& code)
{
    // The box keeps only the code before a full-width comma.
    const QString t = stockdocs::RequisitionService::scannedCode(code);
    // An unchanged text is not set again, because setText would drop the box's selection and undo
    // history.
    if (t != tSptm->text()) tSptm->setText(t);
    cmd::Outcome o;
    ui::guarded([&] { o = production_.scan(number, dateText(), t); });
    return o;
}

void TF_Scrk::openPicker() { runScrkAdd(*this, number(), false); }

void TF_Scrk::openLineEditor()
{
    runScrkSele(*this, QStringLiteral("scrk"), currentLineGoods(), currentLineId(), number(), dateText());
}

void TF_Scrk::openNewGoods()
{
    // curGoodsSn is the return channel of the new-goods form. It is emptied first so that goods
    // left from an earlier dialog are not mistaken for a result; still empty afterwards, it means
    // nothing was created and no editor opens. The result is copied before the editor takes over,
    // and row id 0 says that the goods have no line yet.
    curGoodsSn.clear();
    djCaller = QStringLiteral("scrk");
    openWindowOrSay(QStringLiteral("TF_Spxxgl_Add"), Keep::Kept);
    djCaller.clear();
    const QString goods = curGoodsSn;
    if (!goods.isEmpty()) runScrkSele(*this, QStringLiteral("scrk_new"), goods, 0, number(), dateText());
    curGoodsSn.clear();
}

void TF_Scrk::openImport()
{
    // The dialog lives on the stack, which works because showModal returns only after it has
    // closed.
    TF_Scrk_Import dlg(this);
    dlg.FormCreate();
    dlg.showModal();
}


bool TF_Scrk::setPrinPara(report::Report& r, const QString& n)
{
    // The window's own kind picks the template here. If loading fails, no variables are set and
    // the caller gets false.
    if (!loadDocumentPrint(r, n, rework() ? QStringLiteral("ST") : QStringLiteral("SC"),
                           rework() ? QStringLiteral("sctkd.fr3") : QStringLiteral("scrkd.fr3")))
        return false;
    setOnScreenVariables(r, n, dateText(), tPartner->text().trimmed(), tnote->text());
    return true;
}

bool TF_Scrk::setPrinPara2(report::Report& r, const QString& n)
{
    // A saved document is judged by its number alone, whichever window asks: one starting with
    // "ST" gets sctkd.fr3, any other number gets scrkd.fr3.
    const bool reworkNumber = n.startsWith(QLatin1String("ST"));
    if (!loadDocumentPrint(r, n, reworkNumber ? QStringLiteral("ST") : QStringLiteral("SC"),
                           reworkNumber ? QStringLiteral("sctkd.fr3") : QStringLiteral("scrkd.fr3")))
        return false;
    setPrintVariables(r, n, QStringLiteral("scrk"));
    return true;
}

void TF_Scrk::previewSaved(const QString& n)
{
    previewPrint([&](report::Report& r) { return setPrinPara2(r, n); });
}

void TF_Scrk::printEntry(bool preview)
{
    // A document without lines prints nothing.
    if (!hasLines()) return;
    printOnScreen(keepOnActivate, preview, [&](report::Report& r) { return setPrinPara(r, number()); });
    setButtons();
}

}  // namespace jxc
