/*
 * Supplies the building blocks of the internal stock document windows and of the small dictionary
 * windows: line columns, filter rows, department panels, key bindings and name dialogs. The
 * functions create widgets under an owner and hand back plain pointers, which the calling window
 * keeps. For a department box, addInternalSearchRow builds the row, addDepartmentPicker attaches
 * the panel and its keys, and the caller's search callback runs from button, key or pick. In a
 * dictionary window buildList must come first, because deleteFocused and currentId read the grid
 * it creates.
 */
#include "stockdocs/forms/internaldoc.h"

#include "core/forms/gridformat.h"
#include "core/datamodule.h"
#include "core/forms/datepreset.h"
#include "core/forms/searchkey.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/grid/dbgrid.h"
#include "platform/format/datetime.h"
#include "platform/format/formatfloat.h"
#include "docframe/forms/docwindow.h"
#include "platform/app/messages.h"
#include "docframe/forms/querytab.h"
#include "masterdata/forms/partnerfilter.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "posting/printdata.h"
#include "platform/ui/keymap.h"
#include "platform/ui/kit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace jxc {

docframe::DocWindowSpec internalWindowSpec(const QString& className, const QString& caption, const QStringList& tabCaptions)
{
    docframe::DocWindowSpec s;
    s.className = className;
    s.caption = caption;
    s.tabCaptions = tabCaptions;
    s.dateLabel = QStringLiteral("开单日期：");
    s.keepDateSetting = false;
    s.deleteAllOfGoods = true;
    return s;
}

// The price, quantity and cost fields are derived from the prefix: "ly" gives ly_dj, ly_sl and
// ly_zje. applyInternalLineRules derives the same names, so both must be given the same prefix for
// one grid.
void addInternalLineColumns(grid::DBGrid* g, const QString& prefix, const QString& qtyCaption, const QStringList& hidden)
{
    const QString price = prefix + QStringLiteral("_dj");
    const QString qty = prefix + QStringLiteral("_sl");
    const QString cost = prefix + QStringLiteral("_zje");
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    g->addColumn(price, QStringLiteral("单价"), 80);
    g->addColumn(qty, qtyCaption, 80)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(cost, QStringLiteral("总成本"), 90)->setSummary(grid::SummaryKind::Sum);
    g->addColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 110);
    for (const QString& f : {price, qty, cost}) g->column(f)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // These columns carry no caption because they exist to hold values for code, which can read
    // them from a row though the user does not see them.
    for (const QString& f : hidden) g->addColumn(f)->setVisible(false);
}

// Expects the columns of addInternalLineColumns to exist, since each lookup is used without a
// check. It sets visibility both ways, so running it again after a setting or right has changed
// brings the grid up to date.
void applyInternalLineRules(grid::DBGrid* g, const QString& prefix)
{
    const QString qty = prefix + QStringLiteral("_sl");
    const QString cost = prefix + QStringLiteral("_zje");
    g->column(QStringLiteral("color_name"))->setVisible(isTrueFlag(csYs));
    g->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
    for (const QString& f : {prefix + QStringLiteral("_dj"), cost}) {
        // The format is set even when the column is about to be hidden, so it is already right if
        // the column is shown later.
        setMoneyColumnFormat(g->column(f));
        g->column(f)->setVisible(showCostPrice);
    }
    setMoneySummaryFormat(g->column(cost));
    setQtyColumnFormat(g->column(qty));
    setQtySummaryFormat(g->column(qty));
}

void resetInternalQuery(docframe::QueryTab* tab)
{
    tab->resetPeriod();
    tab->tPartner->clear();
    // The first radio button stands for the document view; it is left alone when that view is
    // already chosen. The key box is not emptied here.
    if (tab->view() != docframe::QueryView::Documents) tab->radios[0]->setChecked(true);
}

// Returns the value label and hands the caption label back through the pointer. Neither is placed
// in a layout, so the caller must add both.
QLabel* makeTotalLabel(QWidget* owner, QLabel** caption)
{
    *caption = new QLabel(QStringLiteral("总金额："), owner);
    auto* total = new QLabel(owner);
    total->setObjectName(QStringLiteral("tsfje"));
    total->setMinimumWidth(100);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label's font is copied, changed and set back, which keeps its family and size.
    QFont bold = total->font();
    bold.setBold(true);
    total->setFont(bold);
    total->setText(moneyText(0));
    return total;
}

ProjectAndTotal addProjectAndTotal(QWidget* owner, QHBoxLayout* row)
{
    ProjectAndTotal p;
    p.lXm = new QLabel(QStringLiteral("项目名称："), owner);
    p.comXm = new QComboBox(owner);
    p.comXm->setMinimumWidth(140);
    p.lXm->setBuddy(p.comXm);
    p.btnXm = new QToolButton(owner);
    p.btnXm->setText(QStringLiteral("…"));
    // Tab reaches it from the project box: the project list is opened by keys alone.
    p.btnXm->setFocusPolicy(Qt::TabFocus);
    p.tsfje = makeTotalLabel(owner, &p.lZje);
    // The order of this list is the order on screen, from left to right.
    for (QWidget* w : std::initializer_list<QWidget*>{p.lXm, p.comXm, p.btnXm, p.lZje, p.tsfje}) row->addWidget(w);
    return p;
}

// The filter fields are named without the de_ prefix, which is given once in the line above them.
PartnerFilterList departmentFilterList()
{
    PartnerFilterList l = PartnerFilterList::of(QStringLiteral("jxc_dept"), QStringLiteral("de_"), QString());
    l.filterFields = {QStringLiteral("name"), QStringLiteral("sn")};
    l.codeAndNameOnly = true;
    return l;
}

namespace {

PartnerFilterTexts departmentTexts()
{
    PartnerFilterTexts t;
    t.nameCaption = QStringLiteral("部门名称");
    return t;
}

}  // namespace

void useDepartmentAndKeyBoxes(docframe::QueryTabSpec& s, const QString& departmentLabel)
{
    s.partnerLabel = departmentLabel;
    s.partnerPanel = true;
    // Typing in the box does not open the panel, so a part of a name can be typed as a filter; the
    // panel opens by its button.
    s.panelOnTyping = false;
    s.partnerList = departmentFilterList();
    s.partnerTexts = departmentTexts();
    s.partnerFieldName = QStringLiteral("tBmmc3");
    s.keyLabel = QStringLiteral("单据编号信息：");
    // Entries 1 and 2 are written by index, so the spec must already hold its three views when
    // this is called.
    s.views[1].filterLabel = QStringLiteral("商品名称编号：");
    s.views[2].filterLabel = QStringLiteral("商品名称编号：");
    // The summary totals a goods item per department: its detail is that department's lines.
    s.views[1].detailGroupField = QStringLiteral("de_sn");
}

// The handlers keep the tab pointer and copies of the callbacks, so the tab must live as long as
// the key map can fire. save is called without a check and must not be empty, while f2 may be.
void bindInternalQueryKeys(docframe::QueryTab* tab, ui::KeyMap& keys, std::function<void()> save, std::function<void()> f2)
{
    keys.on(Qt::Key_F5, [tab, save] {
        if (tab->panel->shown()) tab->panel->ok();
        else save();
    });
    keys.on(Qt::Key_F2, [tab, f2] {
        if (tab->panel->shown()) tab->tPartner->setFocus();
        else if (f2) f2();
        else tab->btnSearchClick();
    });
}

// The field must already be in the row, because the button is appended at the row's end and should
// stand right after it. The search callback is copied into the panel and the Enter handler, so
// what it captures must outlive both.
DepartmentPicker addDepartmentPicker(QWidget* host, ui::ButtonRow* row, QLineEdit* field, QList<QLineEdit*> searchBoxes,
                                     ui::KeyMap& keys, std::function<void()> search, std::function<void()> f5)
{
    DepartmentPicker p;
    p.button = row->add(ui::pickButton(host));
    PartnerFilterPanel* panel = new PartnerFilterPanel(host, field, departmentFilterList(), departmentTexts(), search);
    p.panel = panel;
    ui::wire(p.button, &QPushButton::clicked, host, [panel] { panel->showAll(); });
    // Typed text filters the query; while the panel shows it filters the panel.
    ui::wire(field, &QLineEdit::textEdited, host, [panel] {
        if (panel->shown()) panel->fieldEdited();
    });
    keys.on(Qt::Key_F5, [panel, f5] {
        // With the panel hidden and no f5 given, the key does nothing here.
        if (panel->shown()) panel->ok();
        else if (f5) f5();
    });
    // Answers false while the panel is hidden, so Esc is claimed only when there is a panel to
    // dismiss.
    keys.when(QKeyCombination(Qt::Key_Escape), [panel] {
        if (!panel->shown()) return false;
        panel->exit();
        return true;
    });
    keys.when(QKeyCombination(Qt::Key_Return), [panel, field, searchBoxes, search] {
        QWidget* f = QApplication::focusWidget();
        // The order of these tests matters: Enter in the department box first means taking the
        // panel's row, and means searching only once the panel is hidden. Enter in another search
        // box searches even while the panel shows.
        if (f == field && panel->shown()) panel->ok();
        else if (f == field || searchBoxes.contains(qobject_cast<QLineEdit*>(f))) search();
        else return false;
        return true;
    });
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down}) {
        keys.when(QKeyCombination(k), [panel, field, k] {
            // Both conditions are needed: with the focus elsewhere, for example in a date box, the
            // arrows keep their usual meaning there. Down moves by 1 and Up by -1.
            if (!panel->shown() || QApplication::focusWidget() != field) return false;
            panel->moveRow(k == Qt::Key_Down ? 1 : -1);
            return true;
        });
    }
    return p;
}

// Widgets appear in the order they are added, so moving a block here moves it on screen. The same
// search callback serves the date presets, the department pick, Enter, the button and F2, which
// keeps these paths alike.
InternalSearchRow addInternalSearchRow(QWidget* tab, QBoxLayout* layout, const QString& keyLabel, ui::KeyMap& keys,
                                       std::function<void()> search, std::function<void()> f5)
{
    InternalSearchRow r;
    auto* row = new ui::ButtonRow(tab, ui::ButtonRow::Align::Left);
    row->add(new QLabel(QStringLiteral("开单日期："), tab));
    r.from = row->add(new QDateEdit(tab));
    row->add(new QLabel(QStringLiteral("至"), tab));
    r.to = row->add(new QDateEdit(tab));
    for (QDateEdit* d : {r.from, r.to}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    r.from->setObjectName(QStringLiteral("tdate41"));
    r.to->setObjectName(QStringLiteral("tdate42"));
    row->add(createDatePresetButton(tab, r.from, r.to, search));
    auto* label = row->add(new QLabel(keyLabel, tab));
    r.key = row->add(new QLineEdit(tab));
    r.key->setObjectName(QStringLiteral("tKey4"));
    r.key->setMinimumWidth(130);
    refuseSearchSigns(r.key);
    label->setBuddy(r.key);
    auto* deptLabel = row->add(new QLabel(QStringLiteral("领用部门："), tab));
    r.department = row->add(new QLineEdit(tab));
    r.department->setObjectName(QStringLiteral("tBmmc4"));
    r.department->setMaxLength(16);
    refuseSearchSigns(r.department);
    deptLabel->setBuddy(r.department);
    // Called after the department box is added so that its button follows it. The key box is
    // listed as a search box, which is what makes Enter there run the search; f5 can be moved
    // because nothing below uses it.
    r.picker = addDepartmentPicker(tab, row, r.department, {r.key}, keys, search, std::move(f5));
    QPushButton* go = row->add(QStringLiteral("查询(F2)"));
    go->setAutoDefault(false);
    ui::wire(go, &QPushButton::clicked, tab, [search] { search(); });
    row->stretch();
    layout->addLayout(row);
    // The F2 handler outlives this function, so it captures copies of the two pointers and not r,
    // which is a local returned by value.
    PartnerFilterPanel* panel = r.picker.panel;
    QLineEdit* department = r.department;
    keys.on(Qt::Key_F2, [panel, department, search] {
        if (panel->shown()) department->setFocus();
        else search();
    });
    return r;
}

// Fills the boxes without running a search. On the 17th the period becomes the 1st to the 17th; on
// the 1st both ends are the same day. Today is read once, so both dates come from the same day
// even around midnight.
void InternalSearchRow::reset() const
{
    const QDate today = fmt::today();
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(today);
    key->clear();
    department->clear();
    picker.panel->hide();
}

void InternalSearchRow::close() const { picker.panel->closeList(); }

void setOnScreenVariables(report::Report& r, const QString& number, const QString& date, const QString& department,
                          const QString& note)
{
    // The report gets its quantity format from the helper the grid uses, so printed quantities
    // follow the same setting as those on screen.
    fmt::NumberFormat qty;
    setQtyColumnFormat(qty);
    // The checker and check date are passed as empty text because a document still being entered
    // has not been audited. The names are what the report template looks up, so renaming one here
    // means changing the templates too.
    const std::pair<const char*, QString> values[] = {
        {"gldjh", number},         {"qtyFormat", qty.displayFormat}, {"comName", companyName},  {"comTele", companyTele},
        {"comLxr", companyContact}, {"comNote", companyNote},        {"comAddress", companyAddress}, {"jhDate", date},
        {"deName", department},    {"checker", QString()},           {"chkrq", QString()},       {"Note", note},
        {"aName", adminName},
    };
    for (const auto& [name, value] : values) r.setVariable(QString::fromLatin1(name), value);
}

// The box and both buttons are returned through the reference parameters, so the dialog's own
// members are set when this ends. save runs later, on a click or key, and may read those members,
// but what it captures must live as long as the form.
void buildNameDialog(ui::Form* f, const QString& title, const QString& caption, int maxLength, QLineEdit*& name,
                     QPushButton*& btnSave, QPushButton*& btnExit, const std::function<void()>& save)
{
    f->setWindowTitle(title);
    auto* lay = new QVBoxLayout(f);
    auto* fields = new ui::FieldGrid(f);
    name = fields->field(caption, new QLineEdit(f));
    name->setMaxLength(maxLength);
    name->setMinimumWidth(220);
    refuseSearchSigns(name);
    lay->addLayout(fields);
    auto* row = new ui::ButtonRow(f);
    btnSave = row->add(QStringLiteral("保存(F5)"), f, save);
    btnExit = row->add(QStringLiteral("退出(Esc)"), f, [f] { f->closeForm(); });
    btnSave->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    lay->addLayout(row);
    // The button and the form's default action share one callback, so the checks in save apply
    // whichever way it is started.
    f->keys().defaultAction(save);
    f->closeOnEscape();
}

// Typing in tKey triggers nothing yet; the subclass connects it. The row is already in the layout
// when it is returned, so a caller adds widgets to it but must not add the row again.
QHBoxLayout* DictionaryWindow::buildSearchRow(QBoxLayout* layout, const QString& caption)
{
    auto* row = new QHBoxLayout;
    auto* keyLabel = new QLabel(caption, this);
    row->addWidget(keyLabel);
    tKey = new QLineEdit(this);
    tKey->setMaxLength(16);
    refuseSearchSigns(tKey);
    keyLabel->setBuddy(tKey);
    // The stretch gives the box the spare width, so a button added after it keeps its natural
    // size.
    row->addWidget(tKey, 1);
    layout->addLayout(row);
    return row;
}

// The grid is bound to the query, but the query is not opened here; the window does that. It must
// return a field named id besides the code and name fields, since currentId reads it.
void DictionaryWindow::buildList(QBoxLayout* layout, db::Query* query, const QString& codeField, const QString& codeCaption,
                                 const QString& nameField, const QString& nameCaption)
{
    cxGrid = new grid::DBGrid(this);
    cxGrid->setQuery(query);
    cxGrid->setFooterVisible(true);
    cxGrid->setAutoColumnWidth(true);
    cxGrid->addColumn(codeField, codeCaption, 90)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    cxGrid->addColumn(nameField, nameCaption, 240);
    cxGrid->addColumn(QStringLiteral("id"))->setVisible(false);
    layout->addWidget(cxGrid, 1);
    auto* row = new ui::ButtonRow(this);
    btnAdd = row->add(QStringLiteral("增加"), this, [this] { btnAddClick(); });
    btnModi = row->add(QStringLiteral("修改"), this, [this] { btnModiClick(); });
    btnDel = row->add(QStringLiteral("删除"), this, [this] { btnDelClick(); });
    btnOK = row->add(QStringLiteral("确定"), this, [this] { btnOKClick(); });
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    // This looks through the whole window, so a search button created before this call is covered
    // as well; one added afterwards is not.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    layout->addLayout(row);
    ui::wire(cxGrid, &grid::DBGrid::cellDoubleClicked, this, [this] { btnOKClick(); });
}

// The steps run from cheapest to final: no row ends it silently, a refusal is shown and ends it,
// and the user is asked only about a row that may go. The refusal is looked up by code, the
// removal by id.
void DictionaryWindow::deleteFocused(const QString& codeField, const std::function<QString(const QString& code)>& refusal,
                                     const QString& question, const std::function<cmd::Outcome(qint64 id)>& remove)
{
    // Read before any dialog opens, so the removal applies to the row that was focused when the
    // button was pressed.
    const qint64 id = currentId();
    if (id == 0) return;
    const QString why = refusal(cxGrid->value(cxGrid->focusedRow(), codeField).toString());
    if (!why.isEmpty()) {
        ui::showInfo(why);
        return;
    }
    if (!ui::askYesNo(question)) return;
    cmd::run([&](const cmd::Answers&) { return remove(id); });
    // Reached whatever the outcome of the command, so the list shows the stored rows even when the
    // removal did not go through.
    cxGrid->query()->refresh();
}

qint64 DictionaryWindow::currentId() const
{
    const int row = cxGrid->focusedRow();
    // The row count is checked too, so a focused row left at 0 on an empty list still gives 0. An
    // id that is null or not a number also converts to 0, and callers treat 0 as nothing selected.
    return row < 0 || cxGrid->rowCount() == 0 ? 0 : cxGrid->value(row, QStringLiteral("id")).toLongLong();
}

}  // namespace jxc
