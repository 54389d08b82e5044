/*
 * Runs the tab of pending documents: a searched list above, the lines of the selected document
 * below, and the commands on both. build() makes the widgets from the spec, and cxPageChange()
 * then reads the rights and starts the first search. reopenList() loads the list and setShspList()
 * the lines, and the commands come back to them so that the screen follows the database. Changes
 * go through the pending service or the audit, with a ListedDocument on the stack that ties the
 * work to the row the operator saw. The shared djCaller, dlgFlag, curGoodsSn and dateDlgFlag carry
 * state to and from the dialogs.
 */
#include "docframe/forms/pendingtab.h"

#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "docframe/forms/cellwrites.h"
#include "docframe/forms/printinrow.h"
#include "core/forms/searchkey.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/windowregistry.h"
#include "docframe/forms/modidatejh.h"
#include "platform/app/messages.h"
#include "platform/db/query.h"
#include "platform/grid/dbgrid.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/keymap.h"
#include "platform/ui/kit.h"
#include "posting/auditcommand.h"
#include "posting/forms/auditflow.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc::docframe {

// Fills the texts that depend on what a partner is called: the noun "供货商" gives "供货商名称：" for the
// search field and "供货商：" for the label before the selected partner's name.
void setPartnerNoun(PendingTabSpec& s, const QString& noun)
{
    s.partnerFieldLabel = noun + QStringLiteral("名称：");
    s.partnerLabel = noun + QStringLiteral("：");
    s.filter = PartnerFilterTexts::ofNoun(noun);
}

// Spec for a tab that reviews documents without adding lines by right number. A prefix "ab" gives
// the template "abdsh.fr3" and the dataset "abdsh", so the template has to use that dataset name.
PendingTabSpec auditOnlyPendingSpec(const QString& rightColumn, int auditRight, const QString& reportPrefix,
                                    const QString& changeDateCaption)
{
    PendingTabSpec s;
    s.partnerPanel = false;
    s.rightColumn = rightColumn;
    s.auditRight = auditRight;
    // applyRights() reads 0 as "no right needed", so adding and deleting are allowed here without
    // a check, not forbidden.
    s.addRight = 0;
    s.deleteRight = 0;
    s.printTemplate = reportPrefix + QStringLiteral("dsh.fr3");
    s.printDataset = reportPrefix + QStringLiteral("dsh");
    s.changeDateCaption = changeDateCaption;
    // The order here is the order of the buttons on the tab; a command left out gets no button,
    // and its member pointer is then not set by build().
    s.buttons = {PendingCommand::View,  PendingCommand::Delete, PendingCommand::Exit,      PendingCommand::Print,
                 PendingCommand::Audit, PendingCommand::Export, PendingCommand::ChangeDate};
    return s;
}

// Columns of the lines grid, where the prefix makes the field names: "p_" gives "p_dj", "p_sl" and
// "p_zje". Price and quantity can be edited in the grid. Quantity and total are summed in the
// footer, while the price is not, since a sum of unit prices says nothing.
PendingColumns entryLineColumns(const QString& prefix)
{
    using K = PendingColumn::Kind;
    return {{QStringLiteral("gl_djh"), QStringLiteral("单据号"), 120},
            {QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90},
            {QStringLiteral("g_name"), QStringLiteral("商品名称"), 160},
            {QStringLiteral("gg_name"), QStringLiteral("规格型号"), 80},
            {QStringLiteral("color_name"), QStringLiteral("颜色"), 50},
            {QStringLiteral("dw_name"), QStringLiteral("单位"), 45},
            {prefix + QStringLiteral("dj"), QStringLiteral("单价"), 75, K::Money, false, true},
            {prefix + QStringLiteral("sl"), QStringLiteral("数量"), 65, K::Quantity, true, true},
            {prefix + QStringLiteral("zje"), QStringLiteral("总金额"), 85, K::Money, true}};
}

using posting::col;

// Makes just the two queries; the widgets come from build(), which has to run before the tab is
// searched or shown.
PendingTab::PendingTab(DocWindow& window, PendingTabSpec spec, PendingService& service, DocumentService& entry)
    : QWidget(window.cxTab2), window_(window), spec_(std::move(spec)), service_(service), entry_(entry)
{
    Q_Shdj = new db::Query(&currentDb(), QStringLiteral("Q_Shdj"), this);
    Q_Shsp = new db::Query(&currentDb(), QStringLiteral("Q_Shsp"), this);
}

// The base class deletes the children after this body has run and the tab's own members are gone,
// so a grid signal arriving then would run a handler on a tab that is half destroyed.
PendingTab::~PendingTab()
{
    // The queries go before the grids that show them: nothing of this tab may answer the grids'
    // signals while its children are being deleted.
    for (QObject* o : std::initializer_list<QObject*>{cxGrid2View, cxGrid3View})
        if (o) o->disconnect(this);
}

void PendingTab::build()
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);

    // The search and the explanation side by side, the commands below them.
    auto* top = new QHBoxLayout;
    auto* search = new QFrame(this);
    search->setFrameShape(QFrame::StyledPanel);
    auto* sl = new QVBoxLayout(search);
    sl->addWidget(new QLabel(spec_.keyLabel, search));
    auto* keyRow = new QHBoxLayout;
    tchkKey = new QLineEdit(search);
    tchkKey->setObjectName(spec_.keyFieldName);
    tchkKey->setToolTip(spec_.keyHint);
    tchkKey->setMaxLength(50);
    refuseSearchSigns(tchkKey);
    keyRow->addWidget(tchkKey, 1);
    btnSearch2 = new QPushButton(QStringLiteral("查询(F2)"), search);
    btnSearch2->setObjectName(spec_.searchButtonName);
    btnSearch2->setAutoDefault(false);
    keyRow->addWidget(btnSearch2);
    sl->addLayout(keyRow);
    auto* partnerRow = new QHBoxLayout;
    auto* partnerFieldLabel = new QLabel(spec_.partnerFieldLabel, search);
    partnerRow->addWidget(partnerFieldLabel);
    tGhsName = new QLineEdit(search);
    tGhsName->setObjectName(QStringLiteral("tGhsName"));
    tGhsName->setMaxLength(50);
    refuseSearchSigns(tGhsName);
    partnerFieldLabel->setBuddy(tGhsName);
    partnerRow->addWidget(tGhsName, 1);
    btnSearchGhs = new QToolButton(search);
    btnSearchGhs->setText(QStringLiteral("…"));
    // A click on the button leaves the focus in the partner field, so typing can go on.
    btnSearchGhs->setFocusPolicy(Qt::NoFocus);
    btnSearchGhs->setVisible(spec_.partnerPanel);
    partnerRow->addWidget(btnSearchGhs);
    sl->addLayout(partnerRow);
    // A kind without a partner search still gets the field, just hidden, because the search and
    // the page change read and clear it without asking whether it is in use.
    if (spec_.partnerFieldLabel.isEmpty()) {
        for (QWidget* w : std::initializer_list<QWidget*>{partnerFieldLabel, tGhsName, btnSearchGhs}) w->hide();
    }
    top->addWidget(search, 3);

    auto* note = new QFrame(this);
    note->setFrameShape(QFrame::StyledPanel);
    auto* nl = new QVBoxLayout(note);
    nl->setSpacing(2);
    nl->addWidget(new QLabel(QStringLiteral("说明："), note));
    for (const QString& line : spec_.explanation) {
        auto* l = new QLabel(line, note);
        l->setWordWrap(true);
        nl->addWidget(l);
    }
    nl->addStretch(1);
    top->addWidget(note, 2);
    lay->addLayout(top);

    auto* buttons = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    for (PendingCommand c : spec_.buttons) {
        // Pairs each command with its caption and the address of the member that should hold its
        // button. AuditOne has no such member, so it gives a null address and its button is
        // reached through the click alone.
        const auto [caption, member] = [&]() -> std::pair<QString, QPushButton**> {
            switch (c) {
            case PendingCommand::View: return {QStringLiteral("查看单据"), &btn_ChaKan};
            case PendingCommand::Delete: return {QStringLiteral("删除单据"), &btn_Dele};
            case PendingCommand::ChangeDate: return {spec_.changeDateCaption, &btn_Date};
            case PendingCommand::Audit: return {kAuditAllCaption, &btn_Check};
            case PendingCommand::AuditOne: return {QStringLiteral("单据审核"), nullptr};
            case PendingCommand::Print: return {QStringLiteral("打印"), &btn_Prin};
            case PendingCommand::PrintInRow: return {QStringLiteral("连续打印"), &btn_Lxdy};
            case PendingCommand::Export: return {QStringLiteral("导出"), &btn_Export};
            case PendingCommand::Exit: return {QStringLiteral("退出"), &btn_Exit};
            }
            return {};
        }();
        QPushButton* b = buttons->add(caption, this, [this, c] { runCommand(c); });
        // Members of commands that are not in the spec are left as they were, which is why
        // applyRights() tests them before use.
        if (member) *member = b;
    }
    buttons->addSpacing(16);
    auto* partnerCaption = buttons->add(new QLabel(spec_.partnerLabel, this));
    ghsname = buttons->add(new QLabel(this));
    ghsname->setObjectName(QStringLiteral("ghsname"));
    ghsname->setMinimumWidth(160);
    partnerCaption->setVisible(!spec_.partnerLabel.isEmpty());
    ghsname->setVisible(!spec_.partnerLabel.isEmpty());
    buttons->stretch();
    lay->addLayout(buttons);

    auto* split = new QSplitter(Qt::Vertical, this);
    cxGrid2View = new grid::DBGrid(split);
    cxGrid2View->setQuery(Q_Shdj);
    cxGrid2View->setFooterVisible(true);
    addListColumns(cxGrid2View);

    auto* lower = new QWidget(split);
    auto* ll = new QVBoxLayout(lower);
    ll->setContentsMargins(0, 0, 0, 0);
    auto* lineButtons = new ui::ButtonRow(lower, ui::ButtonRow::Align::Left);
    btnAdd = lineButtons->add(QStringLiteral("新增商品"), this, &PendingTab::btnAddClick);
    btnTab2Modi = lineButtons->add(QStringLiteral("修改商品"), this, &PendingTab::btnTab2ModiClick);
    btnDele = lineButtons->add(QStringLiteral("删除商品"), this, &PendingTab::btnDeleClick);
    // An empty gift caption means the kind has no gifts. The missing button is what the menu and
    // setLineButtons() later test for.
    if (!spec_.giftCaption.isEmpty()) btnZpAdd2 = lineButtons->add(spec_.giftCaption, this, &PendingTab::btnZpAdd2Click);
    lineButtons->stretch();
    ll->addLayout(lineButtons);
    cxGrid3View = new grid::DBGrid(lower);
    cxGrid3View->setQuery(Q_Shsp);
    cxGrid3View->setFooterVisible(true);
    addLineColumns(cxGrid3View);
    ll->addWidget(cxGrid3View, 1);
    split->addWidget(cxGrid2View);
    split->addWidget(lower);
    // Extra height is shared 3 to 2 between list and lines: 500 more pixels give about 300 above
    // and 200 below.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    // Made even when the spec turns the partner panel off, as the search, the page change and the
    // key handlers call it without a test. In that case no typing or button opens it.
    RzPanel_Ghs2 = new PartnerFilterPanel(this, tGhsName, PartnerFilterList::of(window_.spec().partner.table, window_.spec().partner.prefix, window_.spec().partner.where), spec_.filter, [this] { btnSearch2Click(); });

    listPopup = new QMenu(this);
    for (const PendingMenuItem& item : spec_.listPopup) {
        QAction* a = listPopup->addAction(item.caption);
        const PendingCommand c = item.command;
        ui::wire(a, &QAction::triggered, this, [this, c] { runCommand(c); });
        // Keeps the actions of known commands, so that popupAt() can set the state of the audit
        // and delete entries separately.
        switch (c) {
        case PendingCommand::AuditOne: popCheck = a; break;
        case PendingCommand::View: popView = a; break;
        case PendingCommand::Delete: popDelete = a; break;
        case PendingCommand::Export: popExport = a; break;
        case PendingCommand::Print: popPrint = a; break;
        default: break;
        }
    }
    linesPopup = new QMenu(this);
    popLineAdd = linesPopup->addAction(QStringLiteral("增加商品(&X)"));
    popLineModi = linesPopup->addAction(QStringLiteral("修改商品(&Y)"));
    popLineDel = linesPopup->addAction(QStringLiteral("删除商品(&Z)"));
    ui::wire(popLineAdd, &QAction::triggered, this, [this] { btnAddClick(); });
    ui::wire(popLineModi, &QAction::triggered, this, [this] { btnTab2ModiClick(); });
    ui::wire(popLineDel, &QAction::triggered, this, [this] { btnDeleClick(); });
    // The gift entry exists exactly when the gift button does, so popupAt() can read the button's
    // state whenever the entry is there.
    if (btnZpAdd2) {
        popLineGift = linesPopup->addAction(spec_.giftCaption);
        ui::wire(popLineGift, &QAction::triggered, this, [this] { btnZpAdd2Click(); });
    }

    ui::wire(btnSearch2, &QPushButton::clicked, this, [this] { btnSearch2Click(); });
    // textEdited comes from the operator's typing. Clearing the field or writing a chosen name
    // into it does not emit it, so the panel does not open again by itself.
    if (spec_.partnerPanel) {
        ui::wire(tGhsName, &QLineEdit::textEdited, this, [this] { RzPanel_Ghs2->fieldEdited(); });
        ui::wire(btnSearchGhs, &QToolButton::clicked, this, [this] { RzPanel_Ghs2->showAll(); });
    }
    // The lines follow the selected document, by mouse or by key.
    ui::wire(cxGrid2View, &grid::DBGrid::focusedRowChanged, this, [this] { setShspList(); });
    ui::wire(cxGrid2View, &grid::DBGrid::cellDoubleClicked, this, [this] { btn_ChaKanClick(); });
    ui::wire(cxGrid3View, &grid::DBGrid::cellDoubleClicked, this, [this] { btnTab2ModiClick(); });
    ui::wire(cxGrid2View, &grid::DBGrid::rightButtonUp, this, [this](const QPoint& p) { popupAt(cxGrid2View, listPopup, p); });
    ui::wire(cxGrid3View, &grid::DBGrid::rightButtonUp, this, [this](const QPoint& p) { popupAt(cxGrid3View, linesPopup, p); });

    // In-grid price and quantity: written through the kind while the document is pending.
    writeCellsThrough(cxGrid3View, service_.doc().lines(), [this] { return currentLineId(); },
                      [this](qint64 id, const QString& field, const QString& text) {
                          const QString number = currentNumber();
                          // Holds the number and row id of the listed document while the cell is
                          // written, so the write belongs to the document on screen.
                          const posting::ListedDocument listed(service_.doc().type->type, number, listedId(number));
                          cmd::Outcome o;
                          ui::guarded([&] { o = service_.changeLines(number, [&] { return changeCell(id, field, text); }); });
                          if (!o.isDone()) {
                              // Waits for the event loop because showOutcome() reopens the list,
                              // which would replace the rows while the grid is still closing its
                              // cell editor.
                              if (o.status == cmd::Status::Refused) QTimer::singleShot(0, this, [this, o] { showOutcome(o); });
                              return false;
                          }
                          // The reload is put off for the same reason; the line's id goes along so
                          // that the focus returns to the edited line.
                          QTimer::singleShot(0, this, [this, id] { ui::guarded([&] { afterLineChange(id); }); });
                          return true;
                      });

    setTabOrder(tchkKey, tGhsName);
    setTabOrder(tGhsName, cxGrid2View->view());
    setTabOrder(cxGrid2View->view(), cxGrid3View->view());
}

// The buttons and the list's menu both come through here, so a command does the same from either
// place.
void PendingTab::runCommand(PendingCommand c)
{
    switch (c) {
    case PendingCommand::View: btn_ChaKanClick(); break;
    case PendingCommand::Delete: btn_DeleClick(); break;
    case PendingCommand::ChangeDate: btn_DateClick(); break;
    case PendingCommand::Audit: btn_CheckClick(); break;
    case PendingCommand::AuditOne: btnRCheckClick(); break;
    case PendingCommand::Print: btn_PrinClick(); break;
    case PendingCommand::PrintInRow: btn_LxdyClick(); break;
    case PendingCommand::Export: btn_ExportClick(); break;
    // Leaves the whole document window, not just this tab.
    case PendingCommand::Exit: window_.closeForm(); break;
    }
}

// Sets the entries just before the menu opens, so they match the rows and rights of that moment.
void PendingTab::popupAt(grid::DBGrid* g, QMenu* m, const QPoint& global)
{
    (void)g;
    const bool rows = hasRows();
    if (m == listPopup) {
        // The general rule goes first and the stricter ones after it: audit and delete need their
        // right as well as a row, and would be overwritten the other way round.
        for (QAction* a : listPopup->actions()) a->setEnabled(rows);
        if (popCheck) popCheck->setEnabled(rows && auditAllowed_);
        if (popDelete) popDelete->setEnabled(rows && canDelete_);
    } else {
        // The lines menu copies the buttons' states, so the conditions are kept in one place,
        // setLineButtons().
        popLineAdd->setEnabled(btnAdd->isEnabled());
        popLineModi->setEnabled(btnTab2Modi->isEnabled());
        popLineDel->setEnabled(btnDele->isEnabled());
        if (popLineGift) popLineGift->setEnabled(btnZpAdd2->isEnabled());
    }
    m->popup(global);
}

// Reads the role's rights into flags that the buttons, menus and commands test later. The line
// buttons are not updated here; they follow when setLineButtons() next runs.
void PendingTab::applyRights()
{
    const QString& c = spec_.rightColumn;
    // A right number of 0 means the command needs no right in this kind.
    auto allowed = [&](int right) { return right == 0 || hasRight(c, right); };
    canAdd_ = allowed(spec_.addRight);
    canDelete_ = allowed(spec_.deleteRight);
    auditAllowed_ = allowed(spec_.auditRight);
    if (btn_Dele) btn_Dele->setEnabled(canDelete_);
    // 审核数据 stays pressable: without the right it says so, as the module gates do.
    if (btn_Check) btn_Check->setEnabled(true);
}

// Brings the tab to a fresh start when its page is shown. The rights have to be read before the
// search, because the search ends in setLineButtons(), which uses the flags.
void PendingTab::cxPageChange()
{
    RzPanel_Ghs2->hide();
    tchkKey->clear();
    tGhsName->clear();
    applyRights();
    applyColumnRules();
    btnSearch2Click();
}

// Adds the tab's keys to the window's key map. The handlers given to when() return false for a key
// they do not want, so that it keeps its usual meaning.
void PendingTab::bindKeys(ui::KeyMap& keys)
{
    auto panel = [this] { return RzPanel_Ghs2->shown(); };
    keys.on(Qt::Key_F2, [this] { btnSearch2Click(); });
    // F5 confirms the partner panel while it is open and does nothing on this tab otherwise.
    keys.on(Qt::Key_F5, [this, panel] {
        if (panel()) RzPanel_Ghs2->ok();
    });
    // The first Esc closes the open panel and is used up by it; with the panel closed the key is
    // passed on.
    keys.when(QKeyCombination(Qt::Key_Escape), [this, panel] {
        if (!panel()) return false;
        RzPanel_Ghs2->exit();
        return true;
    });
    keys.when(QKeyCombination(Qt::Key_Return), [this, panel] {
        QWidget* f = QApplication::focusWidget();
        // This test comes before the general one: in the partner field Enter takes the panel's row
        // while the panel is open, and starts the search when it is not.
        if (f == tGhsName && panel()) {
            RzPanel_Ghs2->ok();
            return true;
        }
        if (f == tchkKey || f == tGhsName) {
            btnSearch2Click();
            return true;
        }
        if (f == cxGrid2View->view()) {
            btn_ChaKanClick();
            return true;
        }
        return false;
    });
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down}) {
        keys.when(QKeyCombination(k), [this, panel, k] {
            // Up and Down belong to the panel only while it is open and the partner field has the
            // focus; in the grids they move the selection as usual.
            if (!panel() || QApplication::focusWidget() != tGhsName) return false;
            RzPanel_Ghs2->moveRow(k == Qt::Key_Down ? 1 : -1);
            return true;
        });
    }
    keys.when(QKeyCombination(Qt::Key_Menu), [this] {
        QWidget* f = QApplication::focusWidget();
        // The focus may sit on a widget inside a grid, such as its view, so the grid is found by
        // ancestry and not by comparing pointers.
        for (auto [g, m] : {std::pair{cxGrid2View, listPopup}, std::pair{cxGrid3View, linesPopup}}) {
            if (!f || !g->isAncestorOf(f)) continue;
            QTableView* v = g->view();
            const QRect r = v->visualRect(v->currentIndex());
            // The menu opens under the current cell, or near the view's top left corner when there
            // is no current cell to measure.
            popupAt(g, m, v->viewport()->mapToGlobal(r.isValid() ? r.bottomLeft() : QPoint(8, 8)));
            return true;
        }
        return false;
    });
}

// Looks at the grid as well as the query: a list of 10 documents whose grid filter leaves no row
// counts as having none, so no command acts on a hidden document.
bool PendingTab::hasRows() const { return Q_Shdj->isOpen() && !Q_Shdj->isEmpty() && cxGrid2View->rowCount() > 0; }

// Gives an empty string when no row is focused or the list is empty, so callers that need a
// document test hasRows() first.
QString PendingTab::currentField(const QString& field) const
{
    const int row = cxGrid2View->focusedRow();
    if (row < 0 || !hasRows()) return {};
    return cxGrid2View->value(row, field).toString();
}

QString PendingTab::currentNumber() const { return currentField(QStringLiteral("gl_djh")); }

// Finds the row id that goes with a number. The selected row is tried first, so if a number stood
// on two rows the selected one would decide; then the rows are searched from the top.
qint64 PendingTab::listedId(const QString& number) const
{
    if (!hasRows()) return -1;
    const int selected = cxGrid2View->focusedRow();
    if (selected >= 0 && cxGrid2View->value(selected, QStringLiteral("gl_djh")).toString() == number)
        return cxGrid2View->value(selected, QStringLiteral("id")).toLongLong();
    for (int r = 0; r < cxGrid2View->rowCount(); ++r)
        if (cxGrid2View->value(r, QStringLiteral("gl_djh")).toString() == number) return cxGrid2View->value(r, QStringLiteral("id")).toLongLong();
    // Not listed: no row can be the one the command was opened for.
    return -1;
}

// Cuts the stored value to its "yyyy-MM-dd" part, dropping a time that may follow it.
QString PendingTab::currentDate() const { return currentField(col(service_.doc().type->h.date)).left(10); }

bool PendingTab::hasLines() const { return Q_Shsp->isOpen() && !Q_Shsp->isEmpty(); }

// Returns 0 when there is no line; afterLineChange() locates a line only for ids above 0, so the
// value passes through harmlessly.
qint64 PendingTab::currentLineId() const
{
    const int row = cxGrid3View->focusedRow();
    if (row < 0 || !hasLines()) return 0;
    return cxGrid3View->value(row, QStringLiteral("id")).toLongLong();
}

void PendingTab::btnSearch2Click()
{
    RzPanel_Ghs2->hide();
    // A column filter left from the last list could hide the rows this search finds.
    cxGrid2View->clearFilter();
    reopenList();
    // Takes the focus only when this tab is in front, so a search that runs behind another tab
    // does not pull the cursor away.
    if (window_.cxPage->currentWidget() == window_.cxTab2) cxGrid2View->view()->setFocus();
}

// Loads the list with the texts now in the search fields and selects the given number. An empty
// number, or one the list no longer holds, selects the first row. The lines are loaded once at the
// end.
void PendingTab::reopenList(const QString& number)
{
    {
        // While the list loads, the focused row changes; without the blocker these changes would
        // call setShspList() and load lines for rows that are just passing by. The block ends
        // before the explicit call below.
        const QSignalBlocker quiet(cxGrid2View);
        Q_Shdj->setConnection(&currentDb());
        Q_Shdj->open(service_.listSql(), service_.listParams(tGhsName->text(), tchkKey->text()));
        if (number.isEmpty() || !cxGrid2View->locate(QStringLiteral("gl_djh"), number)) {
            if (cxGrid2View->rowCount() > 0) cxGrid2View->setFocusedRow(0);
        }
    }
    shownNumber_.clear();
    setShspList();
}

// Shows the lines and partner name of the selected document. With nothing selected it closes the
// lines query, so the lines of an earlier document do not stay on screen under an empty list.
void PendingTab::setShspList()
{
    ghsname->clear();
    if (!hasRows()) {
        Q_Shsp->close();
        shownNumber_.clear();
        setLineButtons();
        return;
    }
    const QString number = currentNumber();
    ghsname->setText(currentField(service_.kind().partnerPrefix + QStringLiteral("name")));
    Q_Shsp->setConnection(&currentDb());
    Q_Shsp->open(service_.linesSql(), {number});
    // Focuses a line at once, so that editing and deleting have a target without a click.
    if (cxGrid3View->rowCount() > 0 && cxGrid3View->focusedRow() < 0) cxGrid3View->setFocusedRow(0);
    shownNumber_ = number;
    setLineButtons();
}

// Adding needs a selected document and the right; changing needs a line; deleting needs a line and
// the right. A document without lines can therefore still be added to.
void PendingTab::setLineButtons()
{
    const bool rows = hasRows();
    const bool lines = rows && hasLines();
    btnAdd->setEnabled(rows && canAdd_);
    btnTab2Modi->setEnabled(lines);
    btnDele->setEnabled(lines && canDelete_);
    // Gifts go where goods may be added, once the kind's picker is there.
    if (btnZpAdd2) btnZpAdd2->setEnabled(rows && canAdd_ && giftPickerReady());
}

// Reacts to a refusal and to no other status. The current number is read before the list is
// reopened, so the selection stays on the document if it is still listed.
void PendingTab::showOutcome(const cmd::Outcome& o)
{
    if (o.status != cmd::Status::Refused) return;
    if (!o.message.isEmpty()) ui::showInfo(o.message);
    // Audited or gone elsewhere: the list shows what is pending now.
    reopenList(currentNumber());
}

// The number must be read before the reload moves the selection. Reopening the list also reloads
// the lines, so the line can be located only afterwards.
void PendingTab::afterLineChange(qint64 focusId)
{
    const QString number = currentNumber();
    reopenList(number);
    if (focusId > 0) cxGrid3View->locate(QStringLiteral("id"), focusId);
}

// Shared path for adding goods and gifts; the two differ in the picker they open. The number is
// taken once at the start and used throughout, so the picker works for the document that was
// selected then.
void PendingTab::addThrough(QPushButton* button, const std::function<void(const QString&)>& open)
{
    if (!hasRows() || !button || !button->isEnabled()) return;
    const QString number = currentNumber();
    // Every line the picker confirms goes into the listed document or nowhere.
    const posting::ListedDocument listed(service_.doc().type->type, number, listedId(number));
    // Asked before the picker opens, so the operator does not choose goods for a document that can
    // no longer be changed.
    if (const QString r = service_.refusalFor(number); !r.isEmpty()) {
        showOutcome(cmd::Outcome::refused(r));
        return;
    }
    // The shared djCaller holds the pending key while the picker is open. It goes back to the
    // entry key on both ways out, or later work in the entry tab would run under the pending key.
    djCaller = service_.doc().pendingKey;
    try {
        open(number);
    } catch (...) {
        djCaller = service_.doc().entryKey;
        throw;
    }
    djCaller = service_.doc().entryKey;
    afterLineChange(0);
}

void PendingTab::btnAddClick()
{
    addThrough(btnAdd, [this](const QString& number) { openPicker(number); });
}

void PendingTab::btnZpAdd2Click()
{
    addThrough(btnZpAdd2, [this](const QString& number) { openGiftPicker(number); });
}

void PendingTab::btnTab2ModiClick()
{
    if (!hasLines() || !btnTab2Modi->isEnabled()) return;
    const QString number = currentNumber();
    // Number, line id and goods code are read before the editor opens, as the reload afterwards
    // replaces the rows they come from.
    const qint64 id = currentLineId();
    const QString goods = cxGrid3View->value(cxGrid3View->focusedRow(), QStringLiteral("g_sn")).toString();
    const posting::ListedDocument listed(service_.doc().type->type, number, listedId(number));
    if (const QString r = service_.refusalFor(number); !r.isEmpty()) {
        showOutcome(cmd::Outcome::refused(r));
        return;
    }
    djCaller = service_.doc().pendingKey;
    try {
        openLineEditor(number, id, goods);
    } catch (...) {
        djCaller = service_.doc().entryKey;
        throw;
    }
    djCaller = service_.doc().entryKey;
    // These are shared with the dialogs; emptied here, they do not carry this edit's result into
    // the next one.
    dlgFlag.clear();
    curGoodsSn.clear();
    afterLineChange(id);
}

void PendingTab::btnDeleClick()
{
    if (!hasLines() || !btnDele->isEnabled()) return;
    const QString number = currentNumber();
    const qint64 id = currentLineId();
    // Tied to the listed row before the question is asked, so the time the question stays open is
    // covered too.
    const posting::ListedDocument listed(service_.doc().type->type, number, listedId(number));
    if (!ui::askYesNo(kDeleteLineQuestion)) return;
    const cmd::Outcome o = service_.deleteLine(number, id);
    if (!o.isDone()) {
        showOutcome(o);
        return;
    }
    // Deleting a line can take the document with it. The number is then gone from the list, so the
    // list opens at its first row instead of looking for it.
    if (o.reason == PendingService::kHeaderDeleted) reopenList();
    else afterLineChange(0);
}

cmd::Outcome PendingTab::checkDj(const QString& number)
{
    return posting::runAudit(service_.doc().type->type, number);
}

// Audits every listed document after one question. Numbers, dates and ids are copied out of the
// grid first, so the loop in auditRows() does not depend on the grid while it shows messages and
// runs audits.
void PendingTab::btn_CheckClick()
{
    // The right as the role holds it now, not as it stood when the tab was shown.
    if (spec_.auditRight != 0 && !hasRight(spec_.rightColumn, spec_.auditRight)) {
        auditAllowed_ = false;
        ui::showInfo(refusalText(kAuditAllCaption + QStringLiteral("！")));
        return;
    }
    if (!hasRows()) return;
    if (!ui::askYesNo(kAuditAllQuestion)) return;
    // The rows as listed now, in list order: the list's search decides what is audited.
    QList<std::pair<QString, QString>> rows;
    const QString dateField = col(service_.doc().type->h.date);
    // Remembers which row id each number had on screen; auditedRowId() reads it during the loop,
    // and it is emptied once the run is over.
    listedIds_.clear();
    for (int r = 0; r < cxGrid2View->rowCount(); ++r) {
        const QString number = cxGrid2View->value(r, QStringLiteral("gl_djh")).toString();
        rows.append({number, cxGrid2View->value(r, dateField).toString().left(10)});
        listedIds_.insert(number, cxGrid2View->value(r, QStringLiteral("id")).toLongLong());
    }
    auditRows(rows);
    listedIds_.clear();
    reopenList();
}

// A number that was not in the copied list gives -1, the same value listedId() uses for a document
// that is not listed.
qint64 PendingTab::auditedRowId(const QString& number) const
{
    return listedIds_.value(number, -1);
}

void PendingTab::auditRows(const QList<std::pair<QString, QString>>& rows)
{
    for (const auto& [number, date] : rows) {
        // The answer is the exact text "ok" or else the message to show. A refusal skips that
        // document alone: with three rows and the second refused, the first and third are still
        // audited.
        const QString allowed = posting::checkAuditAllowed(number, date);
        if (allowed != QLatin1String("ok")) {
            ui::showInfo(allowed);
            continue;
        }
        // A failure of one document is shown and rolled back whole; the others go on. Each audits
        // the row that was listed, or nothing.
        const posting::ListedDocument listed(service_.doc().type->type, number, auditedRowId(number));
        ui::guarded([&] { checkDj(number); });
    }
}

void PendingTab::auditSelected()
{
    if (!ui::askYesNo(spec_.auditOneQuestion)) return;
    checkDj(currentNumber());
}

void PendingTab::btnRCheckClick()
{
    if (!hasRows() || !auditAllowed_) return;
    const QString number = currentNumber();
    {
        // The question and the kind's dialog may stay open while other workstations work: the
        // audit takes the row that was listed, or nothing.
        const posting::ListedDocument listed(service_.doc().type->type, number, listedId(number));
        auditSelected();
    }
    // Runs after the block above, so the tie to the listed row has ended. The same number is
    // selected again if it is still pending, else the first row.
    reopenList(number);
}

void PendingTab::btn_DeleClick()
{
    if (!hasRows()) {
        Q_Shsp->close();
        return;
    }
    if (!canDelete_) return;
    const QString number = currentNumber();
    const posting::ListedDocument listed(service_.doc().type->type, number, listedId(number));
    if (ui::askYesNo(kDeletePendingQuestion)) {
        const cmd::Outcome o = service_.deleteDocument(number);
        // Shows the message directly instead of through showOutcome(), since the list is reopened
        // below in either case.
        if (o.status == cmd::Status::Refused) ui::showInfo(o.message);
    }
    // Reopened even after "no", so the operator sees what is pending now.
    reopenList();
}

void PendingTab::btn_DateClick()
{
    if (!hasRows()) return;
    QString changed;
    {
        const QString number = currentNumber();
        const posting::ListedDocument listed(service_.doc().type->type, number, listedId(number));
        changed = changeSelected(number);
    }
    // Empty means the dialog was cancelled or the change refused; after a refusal showOutcome()
    // may already have reopened the list.
    if (changed.isEmpty()) return;
    // The change may have given the document another number, so the new one is what gets selected.
    reopenList(changed);
    // The entry keeps its number while it is still a draft number of its date; else it is drawn
    // again, its drafts with it.
    window_.refreshNumber();
}

// Fills the dialog from the selected row, using the spec's partner column and condition where it
// has them. The condition includes the word "where", unlike the one kept for the filter panel.
// With the prefix "ab" the default is "where coalesce(abforbid,0)=0", which treats a null mark as
// enabled.
void PendingTab::putInChangeDialog(TF_ModiDateJh& dlg, const QString& number, const QString& date)
{
    const posting::HeaderColumns& h = service_.doc().type->h;
    const QString& prefix = service_.kind().partnerPrefix;
    const QString nameColumn = spec_.partnerNameColumn.isEmpty() ? prefix + QStringLiteral("name") : spec_.partnerNameColumn;
    const QString where =
        spec_.partnerWhere.isEmpty() ? QStringLiteral("where coalesce(%1forbid,0)=0").arg(prefix) : spec_.partnerWhere;
    dlg.setDocument(number, date, currentField(col(h.note)), service_.kind().partnerTable, nameColumn,
                    prefix + QStringLiteral("sn"), where, currentField(col(h.partner)));
}

// Runs the date dialog and applies what it returns. The result is the document's number after the
// change, or an empty string if the operator cancelled or the service refused.
QString PendingTab::changeSelected(const QString& number)
{
    const QString oldDate = currentDate();
    // A value left by an earlier use would make a cancelled dialog look like a save.
    dateDlgFlag.clear();
    TF_ModiDateJh* dlg = spec_.dateDialog ? spec_.dateDialog() : F_ModiDateJh.get();
    putInChangeDialog(*dlg, number, oldDate);
    fillChangeDialog(*dlg);
    const QString entryNumber = window_.number();
    {
        // The dialog shows the number the change gives, as this service draws it.
        struct Proposal {
            // The proposal below refers to local variables of this method, while the dialog lives
            // on. The destructor takes the proposal away when the block is left, by an exception
            // as well, so the dialog cannot call it later.
            TF_ModiDateJh* dlg;
            ~Proposal() { dlg->setNumberProposal({}); }
        } proposal{dlg};
        // Asked when the date box is left with a changed date. It passes the number, both dates
        // and the entry's own number, leaving partner and note out.
        dlg->setNumberProposal([&](const QString& date) {
            DocumentChange c;
            c.number = number;
            c.oldDate = oldDate;
            c.date = date;
            c.entryNumber = entryNumber;
            return service_.numberForChange(c);
        });
        dlg->showModal();
    }
    if (dateDlgFlag.isEmpty()) return {};
    dateDlgFlag.clear();
    DocumentChange c;
    c.number = number;
    c.oldDate = oldDate;
    // The number on the dialog goes along as a proposal; the number the document ends up with
    // comes back through the changed argument.
    c.proposed = dlg->number();
    c.date = dlg->dateText();
    c.partnerCode = dlg->partnerCode();
    c.note = dlg->note();
    c.entryNumber = entryNumber;
    QString changed;
    const cmd::Outcome o = applyChange(c, *dlg, &changed);
    if (!o.isDone()) {
        showOutcome(o);
        return {};
    }
    return changed;
}

// Hands the change to the service as it stands. The dialog is not needed here because its values
// are already in the change.
cmd::Outcome PendingTab::applyChange(const DocumentChange& change, TF_ModiDateJh&, QString* changed)
{
    return service_.changeDocument(change, changed);
}

void PendingTab::btn_ChaKanClick()
{
    if (!hasRows()) return;
    preview(currentNumber());
}

void PendingTab::btn_PrinClick()
{
    if (!hasRows()) return;
    report::Report r;
    // If the template cannot be loaded nothing is printed, and the window's keepOnActivate is not
    // touched.
    if (!report::loadReportTemplate(r, spec_.printTemplate)) return;
    r.clearVariables();
    setCompanyVariables(r);
    // The rows the operator filtered in the grid print, nothing else.
    const grid::Filter f = cxGrid2View->filter();
    report::Report::RowFilter rows;
    // The report reads the query directly, which still holds the rows the grid hides, so the
    // grid's filter is copied in as a row test. Without a filter the test stays empty and the rows
    // all print.
    if (!f.isEmpty()) rows = [f](const db::Query& q, int row) { return f.matchesRow(q, row, false); };
    r.setDataset(spec_.printDataset, Q_Shdj, rows);
    // Stands at "1" while the report is open and is set back to "0" after it.
    window_.keepOnActivate = QStringLiteral("1");
    r.showReport();
    window_.keepOnActivate = QStringLiteral("0");
}

void PendingTab::btn_LxdyClick()
{
    if (!hasRows() || !spec_.printInRow) return;
    QStringList numbers;
    // Collects the numbers in the grid's present order, so the prints come out in the order the
    // operator sees.
    for (int r = 0; r < cxGrid2View->rowCount(); ++r) numbers << cxGrid2View->value(r, QStringLiteral("gl_djh")).toString();
    printInRow(window_, numbers, *spec_.printInRow);
}

void PendingTab::btn_ExportClick()
{
    if (hasRows()) cxGrid2View->exportWithDialog();
}

namespace {

// Builds one grid from its column table. The footer's record count goes under the first entry,
// found by address and not by name; that entry gets the count even if it is marked for a sum, and
// a hidden first entry leaves the grid without a count.
void addColumns(grid::DBGrid* g, const PendingColumns& columns)
{
    for (const PendingColumn& c : columns) {
        if (c.kind == PendingColumn::Kind::Hidden) {
            // A hidden field still needs its column, so that the code can read its value by row.
            g->addColumn(c.field)->setVisible(false);
            continue;
        }
        grid::Column* col = g->addColumn(c.field, c.caption, c.width);
        if (&c == &columns.first()) col->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
        else if (c.sum) col->setSummary(grid::SummaryKind::Sum);
        if (c.kind != PendingColumn::Kind::Text) col->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (c.editable) col->setReadOnly(false);
    }
    g->setAutoColumnWidth(true);
}

// Sets the number formats separately from creating the columns, so they can be applied again when
// rules change. Text and hidden columns are left as they are, and a summed column gets a matching
// footer format.
void applyFormats(grid::DBGrid* g, const PendingColumns& columns, bool moneyShown)
{
    for (const PendingColumn& c : columns) {
        grid::Column* col = g->column(c.field);
        if (c.kind == PendingColumn::Kind::Money) {
            setMoneyColumnFormat(col);
            if (c.sum) setMoneySummaryFormat(col);
            // Hides or shows the money columns together, prices as well as totals, while
            // quantities stay visible.
            col->setVisible(moneyShown);
        } else if (c.kind == PendingColumn::Kind::Quantity) {
            setQtyColumnFormat(col);
            if (c.sum) setQtySummaryFormat(col);
        }
    }
}

}  // namespace

void PendingTab::addListColumns(grid::DBGrid* g) { addColumns(g, spec_.listColumns); }

void PendingTab::addLineColumns(grid::DBGrid* g) { addColumns(g, spec_.lineColumns); }

// Uses the same column tables the grids were built from, so build() has to have added those
// columns before this looks them up by field.
void PendingTab::applyColumnFormats(bool moneyShown)
{
    applyFormats(cxGrid2View, spec_.listColumns, moneyShown);
    applyFormats(cxGrid3View, spec_.lineColumns, moneyShown);
}

}  // namespace jxc::docframe
