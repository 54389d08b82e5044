/*
 * Shows the suppliers or the customers in a grid and lets the operator search, edit, forbid,
 * print, export and import them. The rows come from a data module query that opens when the form
 * is activated and closes with it; both searches only change the grid's filter and do not run the
 * SQL again. The quick search looks for one key in six columns, while the detailed dialog writes
 * six criteria into the list and then calls filterData. Changes go through modal dialogs or
 * partner service commands, after which the query is refreshed. The short code and quote dialogs
 * also depend on the globals curGoodsSn and curKhSn, which have to be set or cleared around the
 * modal call.
 */
#include "masterdata/forms/partnerlist.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/combofill.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/textsafe.h"
#include "masterdata/forms/khbj.h"
#include "masterdata/forms/partnerdictforms.h"
#include "masterdata/forms/partneredit.h"
#include "platform/format/datetime.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/kit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace jxc {

using masterdata::PartnerSide;

namespace {

// The six columns of the quick search, and the detailed search's column per criterion.
QStringList quickSearchFields(const QString& p)
{
    // Both sides use the same names after the prefix, so the prefix alone picks the supplier or
    // customer columns.
    return {p + QStringLiteral("sn"), p + QStringLiteral("name"), p + QStringLiteral("jm"),
            p + QStringLiteral("lxr"), p + QStringLiteral("tele"), p + QStringLiteral("address")};
}

QStringList criteriaFields(PartnerSide side)
{
    const QString p = masterdata::partnerSideInfo(side).prefix;
    // The customers' type criterion filters the type name stored with the customer.
    const QString type = side == PartnerSide::Supplier ? QStringLiteral("gt_name") : QStringLiteral("kt_name");
    // The order is a contract with PartnerSearchForm::btnOKClick, because filterData pairs entry i
    // with criteria[i]; entry 2, for example, is the telephone in both lists. The type and region
    // columns take no side prefix.
    return {p + QStringLiteral("name"), p + QStringLiteral("lxr"), p + QStringLiteral("tele"),
            p + QStringLiteral("address"), type, QStringLiteral("z_name")};
}

// Runs a dialog created for one use.
template <class W, class... Args>
int runOnce(Args&&... args)
{
    // The dialog is freed when the function returns, also when an exception leaves it. FormCreate
    // runs after the constructor has finished, so virtual calls made from it reach W's own
    // overrides.
    auto w = std::make_unique<W>(std::forward<Args>(args)...);
    w->FormCreate();
    return w->showModal();
}

}  // namespace

// Builds the window for one side. side_ is set before the body runs, so query() and importWindow()
// can already be used here; the rows themselves are loaded later, in FormActivate.
PartnerListForm::PartnerListForm(PartnerSide side) : side_(side)
{
    const bool supplier = side == PartnerSide::Supplier;
    const QString p = masterdata::partnerSideInfo(side).prefix;
    setWindowTitle(supplier ? QStringLiteral("供货商信息") : QStringLiteral("客户信息"));
    resize(1000, 600);
    auto* lay = new QVBoxLayout(this);

    auto* tools = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btnAdd = tools->add(QStringLiteral("增加"), this, &PartnerListForm::btnAddClick);
    btnModi = tools->add(QStringLiteral("修改"), this, &PartnerListForm::btnModiClick);
    btnDel = tools->add(QStringLiteral("删除"), this, &PartnerListForm::btnDelClick);
    // Stays nullptr for suppliers, so code that touches this button from outside must check it
    // first.
    if (!supplier) btnKhbj = tools->add(QStringLiteral("报价"), this, &PartnerListForm::btnKhbjClick);
    btnFind = tools->add(QStringLiteral("查找"), this, &PartnerListForm::btnFindClick);
    // The two sides differ here only in the order of the print and import buttons.
    if (supplier) {
        btnPrint = tools->add(QStringLiteral("打印"), this, &PartnerListForm::btnPrintClick);
        btnImport = tools->add(QStringLiteral("导入"), this, &PartnerListForm::btnImportClick);
    } else {
        btnImport = tools->add(QStringLiteral("导入"), this, &PartnerListForm::btnImportClick);
        btnPrint = tools->add(QStringLiteral("打印"), this, &PartnerListForm::btnPrintClick);
    }
    btnExport = tools->add(QStringLiteral("导出"), this, &PartnerListForm::btnExportClick);
    btnExit = tools->add(QStringLiteral("退出"), this, [this] { closeForm(); });
    tools->minimumButtonWidth(64).stretch();
    lay->addLayout(tools);

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(supplier ? QStringLiteral("请输入供货商的相关信息进行查询：")
                                          : QStringLiteral("请输入客户的相关信息进行查询："),
                                 this));
    tkey = new QLineEdit(this);
    tkey->setMinimumWidth(200);
    refuseSearchSigns(tkey);
    search->addWidget(tkey);
    btnSearch = new QPushButton(QStringLiteral("查询(F2)"), this);
    ui::wire(btnSearch, &QPushButton::clicked, this, &PartnerListForm::searchKeys);
    search->addWidget(btnSearch);
    lNote = new QLabel(supplier ? QStringLiteral("(被“禁用”的供货商，做采购操作时将不再显示)")
                                : QStringLiteral("(被“禁用”的客户，做销售操作时将不再显示)"),
                       this);
    ui::markNotice(lNote);
    search->addWidget(lNote);
    search->addStretch(1);
    lay->addLayout(search);

    cxGrid = new grid::DBGrid(this);
    // The grid works on the data module's query, which this form opens and closes but does not
    // own.
    cxGrid->setQuery(&query());
    cxGrid->setFooterVisible(true);
    cxGrid->addColumn(QStringLiteral("id"))->setVisible(false);
    // The footer is read across two columns: the label stands under the number and the row count
    // under the name, so twelve rows give "记录数" followed by 12.
    cxGrid->addColumn(p + QStringLiteral("sn"), QStringLiteral("编号"), 64)->setSummary(grid::SummaryKind::Text, QStringLiteral("记录数"));
    cxGrid->addColumn(p + QStringLiteral("name"), supplier ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), 180)
        ->setSummary(grid::SummaryKind::Count);
    cxGrid->addColumn(p + QStringLiteral("lxr"), QStringLiteral("联系人"), 70);
    cxGrid->addColumn(p + QStringLiteral("tele"), QStringLiteral("联系电话"), 110);
    if (supplier) cxGrid->addColumn(QStringLiteral("gt_name"), QStringLiteral("供货商类型"), 90);
    else cxGrid->addColumn(QStringLiteral("ktname"), QStringLiteral("客户类型"), 80);
    cxGrid->addColumn(QStringLiteral("z_name"), QStringLiteral("所属地区"), 80);
    // The format has one section for positive and one for negative amounts: 1234.5 is shown as
    // ￥1,234.50 and -1234.5 as -￥1,234.50.
    cxGrid->addColumn(p + QStringLiteral("lwje"), supplier ? QStringLiteral("我方应付金额") : QStringLiteral("我方应收金额"), 110)
        ->setDisplayFormat(QStringLiteral("￥,0.00;-￥,0.00"))
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid->addColumn(p + QStringLiteral("address"), QStringLiteral("联系地址"), 200);
    cxGrid->addColumn(p + QStringLiteral("default"), supplier ? QStringLiteral("默认供货商") : QStringLiteral("默认客户"), 80)
        ->setEditor(grid::EditorKind::CheckBox);
    cxGrid->addColumn(p + QStringLiteral("forbid"), QStringLiteral("禁用"), 50)->setEditor(grid::EditorKind::CheckBox);
    cxGrid->addColumn(p + QStringLiteral("jm"), supplier ? QStringLiteral("简码") : QStringLiteral("简码 "), 80);
    cxGrid->addColumn(p + QStringLiteral("note"), QStringLiteral("备注"), 120);
    cxGrid->addColumn(p + QStringLiteral("pl"))->setVisible(false);
    if (!supplier) {
        cxGrid->addColumn(QStringLiteral("kt_sn"))->setVisible(false);
        cxGrid->addColumn(QStringLiteral("kt_name"))->setVisible(false);
    }
    // Each column at its own width, the note taking what is left.
    cxGrid->setAutoColumnWidth(false);
    // Qt stretches the last visible section, so the hidden columns added after the note do not
    // take the space. A new visible column placed after the note would become the stretched one.
    cxGrid->view()->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(cxGrid, 1);

    PopupMenu1 = new QMenu(this);
    // Fits handlers without parameters, which lets the menu entries share the methods of the
    // buttons.
    auto item = [this](const QString& text, void (PartnerListForm::*handler)()) {
        QAction* a = PopupMenu1->addAction(text);
        ui::wire(a, &QAction::triggered, this, handler);
        return a;
    };
    mAdd = item(QStringLiteral("增加(&S)"), &PartnerListForm::btnAddClick);
    mModi = item(QStringLiteral("修改(&T)"), &PartnerListForm::btnModiClick);
    mDel = item(QStringLiteral("删除(&U)"), &PartnerListForm::btnDelClick);
    // Wired by hand instead of through item, because its handler needs the new check state that
    // triggered passes on.
    mForbid = PopupMenu1->addAction(QStringLiteral("禁用(&V)"));
    mForbid->setCheckable(true);
    ui::wire(mForbid, &QAction::triggered, this, &PartnerListForm::btnForbidClick);
    PopupMenu1->addSeparator();
    mJm = item(QStringLiteral("修改简码(&W)"), &PartnerListForm::btnJmClick);
    PopupMenu1->addSeparator();
    mFind = item(QStringLiteral("查找(&X)"), &PartnerListForm::btnFindClick);
    mAll = item(QStringLiteral("全部(&Y)"), &PartnerListForm::btnAllClick);
    mPrint = item(QStringLiteral("打印(&Z)"), &PartnerListForm::btnPrintClick);
    // The check mark of the forbid entry belongs to the current row, so it is brought up to date
    // each time the menu is about to open.
    ui::wire(PopupMenu1, &QMenu::aboutToShow, this, &PartnerListForm::popupMenuPopup);
    cxGrid->setPopupMenu(PopupMenu1);
    ui::wire(cxGrid, &grid::DBGrid::cellDoubleClicked, this, &PartnerListForm::btnModiClick);

    // The button stays visible but disabled, with a tooltip giving the reason, when the import
    // window cannot be opened by its name.
    if (!isWindowBuilt(importWindow())) {
        btnImport->setEnabled(false);
        btnImport->setToolTip(kWindowNotBuilt);
    }

    keys().on(Qt::Key_F2, [this] { searchKeys(); }).escape([this] { closeForm(); });
}

TF_Ghsgl::TF_Ghsgl() : PartnerListForm(PartnerSide::Supplier) {}
TF_Khgl::TF_Khgl() : PartnerListForm(PartnerSide::Customer) {}

db::Query& PartnerListForm::query() const
{
    // Everything in this form reaches its rows through this method, so the side is decided in one
    // place. The const method still returns a modifiable query, since the query is not part of the
    // form's own state.
    return side_ == PartnerSide::Supplier ? F_DataModule->Q_Ghsxx : F_DataModule->Q_Khxx;
}

QString PartnerListForm::listSql() const
{
    if (side_ == PartnerSide::Supplier) return QStringLiteral("select * from jxc_ghsxx order by id");
    // Each customer with the current name of its type.
    return QStringLiteral("select a.*,b.kt_name as ktname from jxc_khxx a,jxc_khtype b where a.kt_sn=b.kt_sn order by a.id");
}

QString PartnerListForm::importWindow() const
{
    // The same name serves isWindowBuilt in the constructor and openWindow in btnImportClick, so
    // it must be the exact name under which the window is known there.
    return side_ == PartnerSide::Supplier ? QStringLiteral("TF_Ghsgl_Import") : QStringLiteral("TF_Khgl_Import");
}

void PartnerListForm::FormActivate()
{
    applyUiFontSize(this);
    // Reads the whole table again without a condition; narrowing the rows is left to the grid's
    // filter.
    openSql(query(), listSql());
}

void PartnerListForm::FormClose() { query().close(); }

// Guards the handlers that work on the current row. It is false both for a closed query and for an
// empty result, and it must come before current() and currentId(), which make no such check
// themselves.
bool PartnerListForm::hasRows() const { return query().isOpen() && !query().isEmpty(); }

QString PartnerListForm::current(const char* suffix) const
{
    // The suffix is completed with the side's prefix, so a caller writes current("name") for a
    // supplier and a customer alike.
    return query().field(masterdata::partnerSideInfo(side_).column(suffix)).asString();
}

qint64 PartnerListForm::currentId() const { return query().field(QStringLiteral("id")).asLargeInt(); }

void PartnerListForm::searchKeys()
{
    // The key is trimmed first, so a text of blanks counts as no key, and then passed through
    // safeSqlText before it goes into the filter.
    const QString key = safeSqlText(tkey->text().trimmed());
    cxGrid->setFilter(grid::Filter::containsAny(quickSearchFields(masterdata::partnerSideInfo(side_).prefix), key));
}

void PartnerListForm::btnAllClick()
{
    // Shows the full list by running the quick search with an empty key. The stored criteria are
    // left alone; the next detailed search overwrites all six of them.
    tkey->clear();
    searchKeys();
}

// Turns the stored criteria into a grid filter. The criteria list must hold at least six entries,
// since the loop below indexes it by the position in criteriaFields.
void PartnerListForm::filterData()
{
    bool any = false;
    for (const QString& c : criteria) any = any || !c.isEmpty();
    // Without any criterion the detailed search means the whole list, so the quick search key is
    // cleared as well.
    if (!any) {
        btnAllClick();
        return;
    }
    grid::Filter f(false);
    const QStringList fields = criteriaFields(side_);
    // Empty criteria add no condition. With only the telephone "138" and a region filled in, the
    // filter gets two conditions, from entries 2 and 5, and the other four columns are not looked
    // at.
    for (int i = 0; i < fields.size(); ++i)
        if (!criteria[i].isEmpty()) f.add(fields[i], grid::FilterOp::Contains, criteria[i]);
    cxGrid->setFilter(f);
}

void PartnerListForm::btnFindClick()
{
    // The dialog gets the list itself, because it writes the criteria into it and calls filterData
    // before it closes.
    if (side_ == PartnerSide::Supplier) runOnce<TF_Ghsgl_Search>(this);
    else runOnce<TF_Khgl_Search>(this);
}

void PartnerListForm::btnAddClick()
{
    if (side_ == PartnerSide::Supplier) runOnce<TF_Ghsgl_Add>();
    else runOnce<TF_Khgl_Add>();
    // The dialog's result is not looked at, so the list is refreshed after a cancelled entry too.
    query().refresh();
}

void PartnerListForm::btnModiClick()
{
    if (!hasRows()) return;
    if (side_ == PartnerSide::Supplier) runOnce<TF_Ghsgl_Modi>();
    else runOnce<TF_Khgl_Modi>();
    query().refresh();
}

void PartnerListForm::btnDelClick()
{
    if (!hasRows()) return;
    // The number is copied before the command starts, so the deletion does not depend on which row
    // is current while the command runs.
    const QString sn = current("sn");
    const cmd::Outcome r = cmd::run([&](const cmd::Answers& a) { return masterdata::deletePartner(side_, sn, a); });
    // The list is read again when the deletion was done and also when there was nothing to do;
    // after other outcomes it stays as it is.
    if (r.isDone() || r.status == cmd::Status::Nothing) query().refresh();
}

void PartnerListForm::popupMenuPopup()
{
    // setChecked emits toggled but not triggered, so showing the state does not run
    // btnForbidClick. Without rows the mark keeps its last state, and the handler then returns
    // early.
    if (hasRows()) mForbid->setChecked(query().field(masterdata::partnerSideInfo(side_).column("forbid")).asBool());
}

// pressed is the state after the click: for a row that is not forbidden the menu opens unchecked,
// the click checks it, and true is passed on to forbid the partner.
void PartnerListForm::btnForbidClick(bool pressed)
{
    if (!hasRows()) return;
    cmd::run([&](const cmd::Answers&) { return masterdata::setPartnerForbid(side_, currentId(), pressed); });
    query().refresh();
}

// Changes the short code of the current partner, with the same dialog for both sides. A non-empty
// curGoodsSn after the dialog is taken as the operator's confirmation.
void PartnerListForm::btnJmClick()
{
    if (!hasRows()) return;
    const qint64 id = currentId();
    // Must be empty before the dialog opens, or a value left from elsewhere would pass for a
    // confirmation and the command would run after a cancel.
    curGoodsSn.clear();
    {
        TF_Ghsgl_Jm jm;
        jm.FormCreate();
        jm.lName->setText(current("name"));
        jm.tjm->setText(current("jm"));
        jm.showModal();
        if (!curGoodsSn.isEmpty()) {
            // The text is taken while the dialog still exists; the block ends its life before
            // curGoodsSn is cleared for the next user.
            const QString typed = jm.tjm->text();
            cmd::run([&](const cmd::Answers&) { return masterdata::setPartnerShortCode(side_, id, typed); });
            query().refresh();
        }
    }
    curGoodsSn.clear();
}

void PartnerListForm::btnPrintClick()
{
    if (!hasRows()) return;
    const bool supplier = side_ == PartnerSide::Supplier;
    report::Report frxReport1;
    // Printing ends here if the template cannot be loaded.
    if (!report::loadReportTemplate(frxReport1, supplier ? QStringLiteral("ghsxx.fr3") : QStringLiteral("khxx.fr3"))) return;
    frxReport1.clearVariables();
    // The print date; the company header of the customer list. Values, never expressions.
    frxReport1.setVariable(QStringLiteral("Date"), fmt::dateText(fmt::today()));
    if (!supplier) {
        setCompanyVariables(frxReport1);
    }
    // The rows the operator filtered print, nothing else.
    const grid::Filter f = cxGrid->filter();
    report::Report::RowFilter rows;
    // The filter is captured by value, so the report works with a copy of its own. Without a
    // filter the function stays empty and no row restriction is handed over.
    if (!f.isEmpty()) rows = [f](const db::Query& q, int row) { return f.matchesRow(q, row, false); };
    frxReport1.setDataset(QStringLiteral("frxDBDataset1"), &query(), rows);
    frxReport1.showReport();
}

void PartnerListForm::btnExportClick()
{
    if (hasRows()) cxGrid->exportWithDialog();
}

void PartnerListForm::btnImportClick()
{
    // A negative result means there is nothing to reload, so the list is left as it stands.
    if (openWindow(importWindow(), Keep::Freed) >= 0) query().refresh();
}

void PartnerListForm::btnKhbjClick()
{
    if (!hasRows()) return;
    // Hands the customer to the quote dialog. It is set before the dialog is constructed and
    // cleared after the inner block has destroyed it, so it is valid for the dialog's whole life.
    curKhSn = current("sn");
    {
        TF_Khbj khbj;
        khbj.FormCreate();
        khbj.setWindowTitle(QStringLiteral("客户报价--") + current("name"));
        khbj.showModal();
    }
    curKhSn.clear();
}

// ---- detailed search ----------------------------------------------------------------------------

PartnerSearchForm::PartnerSearchForm(PartnerSide side, PartnerListForm* list) : side_(side), list_(list)
{
    const bool supplier = side == PartnerSide::Supplier;
    setWindowTitle(supplier ? QStringLiteral("供货商查找") : QStringLiteral("客户查找"));
    auto* lay = new QVBoxLayout(this);
    auto* fields = new ui::FieldGrid(this);
    // The limit applies to typed and pasted text alike, so a contact, for example, cannot exceed
    // 16 characters.
    auto edit = [this](int max) {
        auto* e = new QLineEdit(this);
        e->setMaxLength(max);
        e->setMinimumWidth(240);
        return e;
    };
    tname = fields->field(supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："), edit(64));
    tlxr = fields->field(QStringLiteral("联系人："), edit(16));
    ttele = fields->field(QStringLiteral("联系电话："), edit(32));
    taddress = fields->field(QStringLiteral("联系地址："), edit(64));
    comType = fields->field(supplier ? QStringLiteral("供货商类型：") : QStringLiteral("客户类型："), new QComboBox(this));
    comZone = fields->field(QStringLiteral("所属地区："), new QComboBox(this));
    lay->addLayout(fields);
    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &PartnerSearchForm::btnOKClick);
    btnCancel = row->add(QStringLiteral("取消(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { closeForm(); }).enterMovesFocus();
}

TF_Ghsgl_Search::TF_Ghsgl_Search(PartnerListForm* list) : PartnerSearchForm(PartnerSide::Supplier, list) {}
TF_Khgl_Search::TF_Khgl_Search(PartnerListForm* list) : PartnerSearchForm(PartnerSide::Customer, list) {}

void PartnerSearchForm::FormActivate()
{
    applyUiFontSize(this);
    // Every search starts from blank texts; the criteria kept in the list are not shown again.
    for (QLineEdit* e : {tname, tlxr, ttele, taddress}) e->clear();
    if (side_ == PartnerSide::Supplier)
        fillCxComboBox(comType, QStringLiteral("jxc_ghstype"), QStringLiteral("gt_name"), QStringLiteral("id"), QStringLiteral("1"), {});
    else
        fillCxComboBox(comType, QStringLiteral("jxc_khtype"), QStringLiteral("kt_name"), QStringLiteral("id"), QStringLiteral("1"), {});
    fillCxComboBox(comZone, QStringLiteral("jxc_zone"), QStringLiteral("z_name"), QStringLiteral("id"), QStringLiteral("1"), {});
    // Selects the first entry of both lists. What reaches the filter is the text of the selected
    // entry, not its id.
    comType->setCurrentIndex(0);
    comZone->setCurrentIndex(0);
    tname->setFocus();
}

void PartnerSearchForm::btnOKClick()
{
    // The order must stay that of criteriaFields; swapping two entries here would search the wrong
    // columns without any error.
    list_->criteria = {tname->text().trimmed(), tlxr->text().trimmed(), ttele->text().trimmed(),
                       taddress->text().trimmed(), comType->currentText().trimmed(), comZone->currentText().trimmed()};
    // Runs before the dialog closes, so the list behind it is already filtered when the operator
    // returns to it.
    list_->filterData();
    closeForm();
}

}  // namespace jxc
