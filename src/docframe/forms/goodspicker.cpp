/*
 * Lets the clerk pick goods from a searchable list, by all goods or by class, collects them as
 * staged lines in the database and then writes those lines into a document. run shows the window;
 * FormActivate resets it and reads the lists; the add, edit and delete commands change the staged
 * rows, and openStaged reads them back into the right-hand grid. Confirming goes through
 * confirmStagedLines, from the OK button or from the question asked on closing. The flags
 * confirmed_ and abandoned_ tell FormCloseQuery that there is nothing left to ask. The single-line
 * editors are handed their goods through the shared curGoodsSn, which is cleared again after use.
 */
#include "docframe/forms/goodspicker.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/forms/docwindow.h"
#include "docframe/goodslist.h"
#include "platform/app/messages.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "platform/ui/kit.h"
#include "posting/auditcommand.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace jxc::docframe {

// Only the class query gets its SQL here; goods1_, goods2_ and staged_ are given theirs at each
// open, because it depends on the tab, the sort order and the staged parameters of the moment.
GoodsPicker::GoodsPicker(PickerSpec spec, DocumentService& service, QString number, QString date, QString partner,
                         bool intoPending)
    : spec_(std::move(spec)),
      service_(service),
      number_(std::move(number)),
      date_(std::move(date)),
      partner_(std::move(partner)),
      intoPending_(intoPending)
{
    goods1_ = new db::Query(&currentDb(), QStringLiteral("Q_Goods1"), this);
    goods2_ = new db::Query(&currentDb(), QStringLiteral("Q_Goods2"), this);
    classes_ = new db::Query(&currentDb(), QStringLiteral("Q_GClass"), this);
    classes_->setSql(QStringLiteral("select * from jxc_goodsclass where gc_pid<>0 order by gc_key"));
    staged_ = new db::Query(&currentDb(), QStringLiteral("Q_Tempspxf"), this);
}

GoodsPicker::~GoodsPicker() = default;

// Sets up either goods list; both tabs use it, so columns, popup and double-click stay alike. The
// sort handler captures its grid because each list keeps an order of its own.
void GoodsPicker::buildGoodsGrid(grid::DBGrid* g)
{
    g->setMultiSelect(spec_.multiSelect);
    g->setAutoColumnWidth(true);
    g->setFooterVisible(true);
    // A list read on demand sorts in the database: sorting it in memory would read every row.
    if (listsOnDemand() || !spec_.localSort) g->setSortMode(grid::SortMode::Requery);
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100)->setSummary(grid::SummaryKind::Text, spec_.goodsFooter);
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160)->setSummary(grid::SummaryKind::Count, QStringLiteral("0"));
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), spec_.specCaption, 90);
    addListColumns(g);
    auto* menu = new QMenu(g);
    ui::wire(menu->addAction(spec_.goodsMenuAdd), &QAction::triggered, this, &GoodsPicker::btnSeleClick);
    if (!spec_.goodsMenuNew.isEmpty())
        ui::wire(menu->addAction(spec_.goodsMenuNew), &QAction::triggered, this, &GoodsPicker::addNewGoods);
    g->setPopupMenu(menu);
    // With csTmzdsc on, a double-click stages the focused goods at once in the default quantity;
    // otherwise it does what the add button does, which opens the editor for a single goods.
    ui::wire(g, &grid::DBGrid::cellDoubleClicked, this, [this] {
        if (isTrueFlag(csTmzdsc)) AutoSelect();
        else btnSeleClick();
    });
    ui::wire(g, &grid::DBGrid::sortChanged, this,
             [this, g](const QString& field, Qt::SortOrder order) { goodsSortChanged(g, field, order); });
}

void GoodsPicker::addListColumns(grid::DBGrid* g)
{
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    if (!spec_.priceField.isEmpty()) setMoneyColumnFormat(g->addColumn(spec_.priceField, spec_.priceCaption, 80));
    setQtyColumnFormat(g->addColumn(QStringLiteral("kc_sl"), spec_.stockColumnCaption, 70));
    // The loop runs over the grid's columns by field name, so a kind without a price column needs
    // no separate case.
    for (int i = 0; i < g->columnCount(); ++i) {
        grid::Column* c = g->columnAt(i);
        if (c->fieldName() == spec_.priceField || c->fieldName() == u"kc_sl") c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

void GoodsPicker::build()
{
    setWindowTitle(spec_.caption);
    resize(1180, 640);
    auto* lay = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    lSearch = new QLabel(this);
    top->addWidget(lSearch);
    tkey = new QLineEdit(this);
    tkey->setMinimumWidth(180);
    refuseSearchSigns(tkey);
    lSearch->setBuddy(tkey);
    top->addWidget(tkey);
    if (spec_.multiAdd) {
        auto* qtyLabel = new QLabel(QStringLiteral("默认添加数量："), this);
        top->addWidget(qtyLabel);
        tDefaultQty = new grid::CurrencyEdit(this);
        tDefaultQty->setMaxLength(9);
        tDefaultQty->setMaximumWidth(80);
        qtyLabel->setBuddy(tDefaultQty);
        top->addWidget(tDefaultQty);
    }
    if (!spec_.partnerCheck.isEmpty()) {
        chkPartner = new QCheckBox(spec_.partnerCheck, this);
        top->addWidget(chkPartner);
        // clicked comes only from the user, so FormActivate can untick the box without a second
        // reading of the list.
        ui::wire(chkPartner, &QCheckBox::clicked, this, &GoodsPicker::cxPageChange);
    }
    btnAdd = new QPushButton(QStringLiteral("添加新商品"), this);
    btnSele = new QPushButton(QStringLiteral("加入所选商品"), this);
    btnSele->setToolTip(spec_.addHint);
    btnAdd->setVisible(spec_.newGoods);
    top->addWidget(btnAdd);
    top->addWidget(btnSele);
    addTopButtons(top);
    top->addStretch(1);
    ui::wire(btnAdd, &QPushButton::clicked, this, &GoodsPicker::btnAddClick);
    ui::wire(btnSele, &QPushButton::clicked, this, &GoodsPicker::btnSeleClick);
    lay->addLayout(top);
    auto* hints = new QLabel(spec_.hints, this);
    hints->setWordWrap(true);
    lay->addWidget(hints);

    auto* body = new QHBoxLayout;
    auto* left = new QGroupBox(QStringLiteral("查询商品列表"), this);
    auto* leftLay = new QVBoxLayout(left);
    cxPage = new QTabWidget(left);
    goodsGrid1 = new grid::DBGrid;
    goodsGrid1->setQuery(goods1_);
    buildGoodsGrid(goodsGrid1);
    cxPage->addTab(goodsGrid1, QStringLiteral("商品清单"));
    auto* split = new QSplitter;
    if (spec_.classListCaption.isEmpty()) {
        classTree = new grid::DBTreeView(split);
    } else {
        classTabs = new QTabWidget(split);
        classTree = new grid::DBTreeView;
        classTabs->addTab(classTree, QStringLiteral("分类列表"));
        classList = new grid::DBGrid;
        classList->setQuery(classes_);
        classList->setAutoColumnWidth(true);
        classList->addColumn(QStringLiteral("gc_name"), QStringLiteral("分类名称"), 120);
        classList->addColumn(QStringLiteral("gc_sn"))->setVisible(false);
        classTabs->addTab(classList, spec_.classListCaption);
        // Clicking a class in the flat list moves classes_ to that class first, because
        // openGoodsList takes the class from the current record of classes_ and not from the grid.
        // A click outside the rows is ignored.
        ui::wire(classList, &grid::DBGrid::cellClicked, this, [this](int row, const QString&) {
            if (row < 0 || row >= classList->rowCount()) return;
            classes_->locate(QStringLiteral("gc_sn"), classList->value(row, QStringLiteral("gc_sn")));
            cxPageChange();
        });
    }
    classTree->setQuery(classes_, QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name"));
    goodsGrid2 = new grid::DBGrid(split);
    goodsGrid2->setQuery(goods2_);
    buildGoodsGrid(goodsGrid2);
    // Beside the class tree the list scrolls rather than cut every code, name and caption.
    goodsGrid2->setAutoWidthKeepsOwnWidths(true);
    split->setStretchFactor(1, 3);
    // The tree's or the class tabs' own width would take half the area from the goods.
    split->setSizes({classTabs ? 180 : 200, 540});
    cxPage->addTab(split, QStringLiteral("商品列表"));
    leftLay->addWidget(cxPage);
    body->addWidget(left, 1);
    // Connected after both tabs are in: QTabWidget also emits currentChanged when its first tab is
    // added, and at that moment goodsGrid2 does not exist yet.
    ui::wire(cxPage, &QTabWidget::currentChanged, this, &GoodsPicker::cxPageChange);
    ui::wire(classTree, &grid::DBTreeView::nodeClicked, this, &GoodsPicker::cxPageChange);
    // The arrow keys walk the classes as clicks do; a click lists its class on the release.
    ui::wire(classTree, &QTreeWidget::currentItemChanged, this, [this] {
        if (classTree->hasFocus() && QApplication::mouseButtons() == Qt::NoButton) cxPageChange();
    });

    stagedBox = new QGroupBox(QStringLiteral("所选商品"), this);
    stagedBox->setFixedWidth(spec_.stagedWidth);
    auto* rightLay = new QVBoxLayout(stagedBox);
    stagedGrid = new grid::DBGrid(stagedBox);
    stagedGrid->setQuery(staged_);
    stagedGrid->setFooterVisible(true);
    stagedGrid->setAutoColumnWidth(true);
    stagedGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 120)
        ->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    stagedGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 70);
    stagedGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40);
    setMoneyColumnFormat(stagedGrid->addColumn(QStringLiteral("ts_dj"), spec_.stagedPriceCaption, 60));
    grid::Column* qty = stagedGrid->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 50);
    setQtyColumnFormat(qty);
    qty->setSummary(grid::SummaryKind::Sum);
    setQtySummaryFormat(qty);
    if (spec_.stagedRates) {
        stagedGrid->addColumn(QStringLiteral("ts_dzl"), QStringLiteral("打折率"), 50)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid::Column* discounted = stagedGrid->addColumn(QStringLiteral("g_sj"), QStringLiteral("折后价"), 60);
        setMoneyColumnFormat(discounted);
        discounted->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    grid::Column* total = stagedGrid->addColumn(QStringLiteral("ts_zje"), QStringLiteral("总金额"), 70);
    setMoneyColumnFormat(total);
    total->setSummary(grid::SummaryKind::Sum);
    setMoneySummaryFormat(total);
    stagedGrid->addColumn(QStringLiteral("t_ph"), QStringLiteral("备注"), 60);
    for (const char* f : {"ts_dj", "ts_sl", "ts_zje"}) stagedGrid->column(QString::fromLatin1(f))->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const QString& f : editableStagedFields()) {
        grid::Column* c = stagedGrid->column(f);
        if (!c) continue;
        c->setReadOnly(false);
        // The edit is written to the staged row first, and the cell then takes what the database
        // holds, so rounding or correction on the way shows at once. Without a staged row, or when
        // changeStaged does not succeed, written stays false and the edit is rejected. The column
        // name cannot be a bound parameter, so it is put into the SQL text; it comes from
        // editableStagedFields.
        c->setValidator([this, f](QVariant& v) {
            const qint64 id = currentStagedId();
            bool written = false;
            ui::guarded([&] { written = id > 0 && changeStaged(id, f, v.toString()); });
            if (!written) return false;
            v = db::scalarText(currentDb(), QStringLiteral("select %1 from jxc_tempspxf where id=?").arg(f), {id});
            return true;
        });
    }
    ui::wire(stagedGrid, &grid::DBGrid::valueEdited, this, [this] {
        const qint64 id = currentStagedId();
        // The reload waits for the next turn of the event loop, so the query is not reopened while
        // the grid is still reporting the edit. The id is taken beforehand, since reopening the
        // query loses the current row and locate needs it to return there.
        QTimer::singleShot(0, this, [this, id] {
            ui::guarded([&] {
                openStaged();
                stagedGrid->locate(QStringLiteral("id"), id);
            });
        });
    });
    if (spec_.stagedMenu) {
        auto* stagedMenu = new QMenu(stagedGrid);
        ui::wire(stagedMenu->addAction(QStringLiteral("修改(&X)")), &QAction::triggered, this, &GoodsPicker::btnModiClick);
        ui::wire(stagedMenu->addAction(QStringLiteral("删除(&Y)")), &QAction::triggered, this, &GoodsPicker::btnDelClick);
        if (spec_.stagedDeleteAll)
            ui::wire(stagedMenu->addAction(QStringLiteral("删除全部(&Z)")), &QAction::triggered, this, &GoodsPicker::btnDelAllClick);
        stagedGrid->setPopupMenu(stagedMenu);
    }
    ui::wire(stagedGrid, &grid::DBGrid::cellDoubleClicked, this, &GoodsPicker::btnModiClick);
    rightLay->addWidget(stagedGrid, 1);
    auto* buttons = new ui::ButtonRow(stagedBox);
    btnModi = buttons->add(QStringLiteral("修改(F9)"), this, &GoodsPicker::btnModiClick);
    btnDel = buttons->add(QStringLiteral("删除(Del)"), this, &GoodsPicker::btnDelClick);
    btnOK = buttons->add(QStringLiteral("确定(F5)"), this, &GoodsPicker::btnOKClick);
    btnCancel = buttons->add(QStringLiteral("取消(Esc)"), this, &GoodsPicker::btnCancelClick);
    rightLay->addLayout(buttons);
    body->addWidget(stagedBox);
    lay->addLayout(body, 1);
    // Qt makes the push buttons of a dialog auto-default, which lets Enter press one of them; here
    // Enter belongs to the search box and the lists. This must follow the creation of the buttons,
    // as findChildren sees only those that exist.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    // textEdited is not sent for the clear() in FormActivate. While csHcj is on, typing alone does
    // not search and Enter does it; a kind with localLists filters at each keystroke regardless.
    ui::wire(tkey, &QLineEdit::textEdited, this, [this] {
        if (spec_.localLists || !isTrueFlag(csHcj)) hcjSx();
    });
    keys().on(Qt::Key_F5, [this] { btnOKClick(); })
        .escape([this] { btnCancelClick(); })
        .on(Qt::Key_F9, [this] { btnModiClick(); });
    if (spec_.f8Adds) keys().on(Qt::Key_F8, [this] { btnSeleClick(); });
    keys().when(QKeyCombination(Qt::Key_Delete), [this] {
        // Del deletes a staged row unless a text is being edited.
        if (qobject_cast<QLineEdit*>(QApplication::focusWidget())) return false;
        btnDelClick();
        return true;
    });
    // The context-menu key opens the popup of the list that has the focus, at its current row: the
    // gift picker's goods are added from there or by the button, Enter there adding nothing.
    keys().when(QKeyCombination(Qt::Key_Menu), [this] {
        QWidget* f = QApplication::focusWidget();
        for (grid::DBGrid* g : {goodsGrid1, goodsGrid2, stagedGrid}) {
            // The focus sits on a widget inside the grid, so the grid is found as an ancestor of
            // the focus widget.
            if (!f || !g->isAncestorOf(f)) continue;
            if (!g->popupMenu()) return false;
            QTableView* v = g->view();
            const QRect r = v->visualRect(v->currentIndex());
            // Without a visible current row the rectangle is invalid, and the menu opens near the
            // top left corner of the list instead.
            g->popupMenu()->popup(v->viewport()->mapToGlobal(r.isValid() ? r.bottomLeft() : QPoint(8, 8)));
            return true;
        }
        return false;
    });
    // Moves the focus into the shown list and makes sure a row is focused there, so that the next
    // Enter has a goods to add.
    const auto intoList = [this] {
        grid::DBGrid* g = shownGoodsGrid();
        g->view()->setFocus();
        if (g->rowCount() > 0 && g->focusedRow() < 0) g->setFocusedRow(0);
        return true;
    };
    // Enter in the search box searches first if typing has not already done so, then moves into
    // the list; with enterStaysInSearch it searches and the focus stays. Enter inside a goods list
    // adds the goods, except in that same mode, where it is swallowed. Anywhere else it returns
    // false and the key is left unhandled.
    keys().when(QKeyCombination(Qt::Key_Return), [this, intoList] {
        QWidget* f = QApplication::focusWidget();
        if (f == tkey) {
            if (spec_.enterStaysInSearch) {
                hcjSx();
                return true;
            }
            if (isTrueFlag(csHcj)) hcjSx();
            return intoList();
        }
        if (f && (goodsGrid1->isAncestorOf(f) || goodsGrid2->isAncestorOf(f))) {
            if (!spec_.enterStaysInSearch) btnSeleClick();
            return true;
        }
        return false;
    });
    if (spec_.enterStaysInSearch) {
        // Enter keeps to the search box there, so the arrows choose the goods F8 takes without
        // leaving it.
        for (const int step : {1, -1}) {
            keys().when(QKeyCombination(step > 0 ? Qt::Key_Down : Qt::Key_Up), [this, step] {
                if (QApplication::focusWidget() != tkey) return false;
                grid::DBGrid* g = shownGoodsGrid();
                // The clamp keeps the row inside the list: in a list of 5 rows, Down on row 4
                // gives 5 and stays at 4, and Up with no focused row gives -2 and lands on 0.
                if (g->rowCount() > 0) g->setFocusedRow(std::clamp(g->focusedRow() + step, 0, g->rowCount() - 1));
                return true;
            });
        }
    } else {
        // The arrow down from the search box goes into the list as Enter does.
        keys().when(QKeyCombination(Qt::Key_Down), [this, intoList] { return QApplication::focusWidget() == tkey && intoList(); });
    }
}

// Tab index 1 is the class tab. openGoodsList tests the same index to choose its query, so the two
// must agree or searches would fill one list and act on the other.
grid::DBGrid* GoodsPicker::shownGoodsGrid() const { return cxPage->currentIndex() == 1 ? goodsGrid2 : goodsGrid1; }

// A kind may lay 添加新商品 out apart from 加入所选商品 (the purchase picker puts it on the line
// under the search): Tab takes the two as the clerk reads them, the upper line first, then from the left.
void GoodsPicker::tabAlongTheScreen()
{
    // The positions compared below are only right once the layout has been applied, which need not
    // have happened before the window is first shown.
    if (layout()) layout()->activate();
    const QRect add(btnAdd->mapTo(this, QPoint(0, 0)), btnAdd->size());
    const QRect sele(btnSele->mapTo(this, QPoint(0, 0)), btnSele->size());
    // The buttons share a line when their vertical spans overlap, even if not aligned exactly:
    // spans 10 to 33 and 12 to 35 overlap, so the left edges decide; 10 to 33 and 40 to 63 do not,
    // so the upper one comes first.
    const bool oneLine = add.top() <= sele.bottom() && sele.top() <= add.bottom();
    const bool addFirst = oneLine ? add.left() < sele.left() : add.top() < sele.top();
    if (addFirst) setTabOrder(btnAdd, btnSele);
    else setTabOrder(btnSele, btnAdd);
}

// Brings the picker to its starting state. The flags are reset first, as a value left from an
// earlier showing would let FormCloseQuery close over staged lines without asking.
void GoodsPicker::FormActivate()
{
    applyUiFontSize(this);
    tabAlongTheScreen();
    confirmed_ = false;
    abandoned_ = false;
    tkey->clear();
    // The focus goes to the search box before the tree is reloaded, so the setCurrentItem below
    // finds the tree without focus and its handler does not read the goods list.
    tkey->setFocus();
    if (!spec_.searchLabel.isEmpty()) lSearch->setText(spec_.searchLabel);
    else lSearch->setText(isTrueFlag(csHcj) ? QStringLiteral("输入商品编号或名称,回车查询：") : QStringLiteral("输入商品编号或名称查询商品："));
    if (chkPartner) chkPartner->setChecked(false);
    btnAdd->setEnabled(spec_.canAddNewGoods);
    classTree->reload();
    // Starting on the first class without subclasses gives the class tab a current class before it
    // is first opened.
    if (QTreeWidgetItem* leaf = classTree->firstChildlessNode()) classTree->setCurrentItem(leaf);
    cxPage->setCurrentIndex(0);
    // setCurrentIndex sends no signal when the first tab is already current, so the list is read
    // explicitly here.
    cxPageChange();
    // The staged rows are cleared before they are read, so picking starts from an empty list.
    clearTempSpxf();
    openStaged();
    for (grid::DBGrid* g : {goodsGrid1, goodsGrid2}) {
        g->column(QStringLiteral("color_name"))->setVisible(isFlagNotOff(csYs));
        if (!spec_.priceField.isEmpty()) g->column(spec_.priceField)->setVisible(spec_.showPrices);
    }
    for (const char* f : {"ts_dj", "ts_zje"}) stagedGrid->column(QString::fromLatin1(f))->setVisible(spec_.showPrices);
    stagedGrid->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
    if (tDefaultQty) {
        setQtyEditFormat(tDefaultQty);
        tDefaultQty->setValue(1);
    }
}

// A kind whose lists are keyed by g_sn reads its goods in portions from the database. Both
// searching and sorting then have to be done there, since a filter in memory would see only the
// rows read so far.
bool GoodsPicker::listsOnDemand() const { return spec_.keyField == u"g_sn"; }

// Opens the query of the shown tab with that tab's own sort order. On the class tab the class is
// the current record of classes_; cls is empty on the first tab or when there are no classes. In
// on-demand mode the search text becomes part of the query.
void GoodsPicker::openGoodsList()
{
    const bool byPartner = chkPartner && chkPartner->isChecked();
    const bool byClass = cxPage->currentIndex() == 1;
    const QString cls = byClass && classes_->isOpen() && !classes_->isEmpty() ? classes_->field(QStringLiteral("gc_sn")).asString()
                                                                                : QString();
    db::Query* q = byClass ? goods2_ : goods1_;
    const QString sql = goodsSql(byPartner, byClass, byClass ? order2_ : order1_);
    const QVariantList params = goodsParams(byPartner, byClass, cls);
    if (listsOnDemand()) q->openOnDemand(goodsListOnDemand(sql, params, tkey->text().trimmed()));
    else q->open(sql, params);
}

// Rereads the list after a change of tab, class, partner box or order. On demand, hcjSx opens the
// query itself, so opening it here as well would run it twice; otherwise the whole list is opened
// first and hcjSx then puts the search filter back on it.
void GoodsPicker::cxPageChange()
{
    if (listsOnDemand()) {
        hcjSx();
        return;
    }
    openGoodsList();
    hcjSx();
}

void GoodsPicker::goodsSortChanged(grid::DBGrid* g, const QString& field, Qt::SortOrder order)
{
    const bool byPartner = chkPartner && chkPartner->isChecked();
    QString& o = g == goodsGrid1 ? order1_ : order2_;
    // A cleared sort field empties the stored order. The order is kept because each later opening,
    // by a search for example, builds its SQL again and would otherwise lose it.
    o = field.isEmpty() ? QString() : goodsOrder(field, order == Qt::DescendingOrder, byPartner);
    cxPageChange();
}

// Applies the search text to the shown list, by a new query when reading on demand and by a filter
// over the loaded rows otherwise.
void GoodsPicker::hcjSx()
{
    grid::DBGrid* g = shownGoodsGrid();
    if (listsOnDemand()) {
        // The goods lists are searched by the database; a first screenful is all that is read.
        openGoodsList();
    } else {
        // The match ignores letter case either way.
        g->setFilter(grid::Filter::containsAny(goodsSearchColumns(), tkey->text().trimmed().toUpper()));
    }
    // A goods found is the one F8 adds.
    if (g->rowCount() > 0 && g->focusedRow() < 0) g->setFocusedRow(0);
}

// The keys of the selected rows, or of the focused row when none is selected; empty only when
// there is neither.
QStringList GoodsPicker::selectedGoods(grid::DBGrid* g) const
{
    QStringList goods;
    for (int row : g->selectedRows()) goods << g->value(row, spec_.keyField).toString();
    if (goods.isEmpty() && g->focusedRow() >= 0) goods << g->value(g->focusedRow(), spec_.keyField).toString();
    return goods;
}

// Adds the chosen goods. Two or more are staged in one batch without an editor, each list read
// fresh afterwards; a single one goes through admitOne and then the editor. The batch limit is
// tested only for kinds with multiAdd, and going over it stages nothing.
void GoodsPicker::btnSeleClick()
{
    grid::DBGrid* g = shownGoodsGrid();
    if (g->rowCount() == 0) return;
    const QStringList goods = selectedGoods(g);
    if (goods.size() > kBatchLimit && spec_.multiAdd) {
        ui::showInfo(kBatchLimitText);
        return;
    }
    if (goods.size() >= 2) {
        const cmd::Outcome o = stageBatch(goods, tDefaultQty ? tDefaultQty->value() : 1.0);
        if (o.status == cmd::Status::Refused) ui::showInfo(o.message);
        openStaged();
        curGoodsSn.clear();
        return;
    }
    if (goods.isEmpty()) return;
    curGoodsSn = goods.first();
    // The one goods is the selected row or else the focused one: its listed stock.
    int row = g->focusedRow();
    // The selected row can differ from the focused one: with row 3 selected and the focus on row
    // 7, the stock must come from row 3.
    for (int r : g->selectedRows()) {
        if (g->value(r, spec_.keyField).toString() == curGoodsSn) row = r;
    }
    const double stock = row >= 0 ? g->value(row, QStringLiteral("kc_sl")).toDouble() : 0.0;
    if (!admitOne(curGoodsSn, stock)) {
        curGoodsSn.clear();
        return;
    }
    openEditorAdd(curGoodsSn);
    // The staged list is read again whether or not the editor added a line, as its outcome is not
    // asked for here.
    openStaged();
    tkey->setFocus();
    dlgFlag.clear();
    dlgFlag2.clear();
    curGoodsSn.clear();
}

bool GoodsPicker::admitOne(const QString& goods, double)
{
    // The question appears only when the kind tests for duplicates and the goods is one already;
    // without the test, without a duplicate, or on Yes, the goods is admitted. The stock is not
    // used here.
    return !(spec_.duplicateTest && service_.isDuplicate(goods, number_) && !ui::askYesNo(kDuplicateQuestion));
}

// Stages just the focused row, whatever else is selected, without the editor and without the
// admitOne question.
void GoodsPicker::AutoSelect()
{
    grid::DBGrid* g = shownGoodsGrid();
    if (g->rowCount() == 0 || g->focusedRow() < 0) return;
    const cmd::Outcome o = stageBatch({g->value(g->focusedRow(), spec_.keyField).toString()},
                                      tDefaultQty ? tDefaultQty->value() : 1.0);
    if (o.status == cmd::Status::Refused) ui::showInfo(o.message);
    openStaged();
    curGoodsSn.clear();
}

void GoodsPicker::openStaged()
{
    staged_->open(DocumentService::stagedSql(), service_.stagedParams());
}

// Returns 0 when no staged row is focused; callers take an id of 0 or less as nothing to do.
qint64 GoodsPicker::currentStagedId() const
{
    const int row = stagedGrid->focusedRow();
    if (row < 0 || stagedGrid->rowCount() == 0) return 0;
    return stagedGrid->value(row, QStringLiteral("id")).toLongLong();
}

void GoodsPicker::btnModiClick()
{
    // The id is fetched before the editor runs, because openStaged replaces the rows and locate
    // then needs it to put the focus back on the edited line.
    const qint64 id = currentStagedId();
    if (id <= 0) return;
    curGoodsSn = stagedGrid->value(stagedGrid->focusedRow(), QStringLiteral("g_sn")).toString();
    openEditorModi(id, curGoodsSn);
    openStaged();
    stagedGrid->locate(QStringLiteral("id"), id);
    tkey->setFocus();
    dlgFlag.clear();
    curGoodsSn.clear();
}

void GoodsPicker::btnDelClick()
{
    const qint64 id = currentStagedId();
    if (id <= 0) return;
    if (!ui::askYesNo(kDeleteLineQuestion)) return;
    service_.deleteStaged(id);
    openStaged();
}

void GoodsPicker::btnDelAllClick()
{
    if (stagedGrid->rowCount() == 0) return;
    if (!ui::askYesNo(QStringLiteral("您确定要删除当前全部商品吗！"))) return;
    clearTempSpxf();
    openStaged();
}

// Confirms the staged lines and closes. The session is checked before anything is written. After a
// refusal the window closes only if confirmStagedLines gave the picks up; otherwise it stays open
// with the lines.
void GoodsPicker::btnOKClick()
{
    if (spec_.emptyConfirmStays && stagedGrid->rowCount() == 0) return;
    if (sessionEnded()) {
        closeForm();
        return;
    }
    if (!confirmStagedLines()) {
        if (abandoned_) closeForm();
        return;
    }
    openStaged();
    // Set before accept, so that a close query finds the work done and does not ask about the
    // staged rows still in the grid.
    confirmed_ = true;
    accept();
}

// Returns true once the lines are in the document. On false, abandoned_ tells the two cases apart:
// set, the picker should close; not set, the clerk goes on with the staged lines.
bool GoodsPicker::confirmStagedLines()
{
    const cmd::Outcome o = intoPending_ ? service_.confirmStagedInto(number_) : service_.confirmStaged(number_, date_);
    if (o.status != cmd::Status::Refused) return true;
    // A refused confirmation wrote nothing and is said. A return over what is open stays open with
    // the staged lines for the clerk to correct or to delete; a pending document deleted, audited
    // or renumbered meanwhile takes nothing the clerk could correct here: the picks go and the
    // picker closes, and the list behind is read again.
    ui::showInfo(o.message);
    if (intoPending_ && posting::ListedDocument::innermostGone(currentDb())) {
        clearTempSpxf();
        abandoned_ = true;
        return false;
    }
    openStaged();
    return false;
}

bool GoodsPicker::sessionEnded()
{
    // The login's operator deleted or renamed on another workstation: nothing may be written any
    // more, the staged rows not even deleted. Said once, and the picker closes as it stands, so
    // that 重新登录 and 退出系统 can be reached.
    const QString refusal = sessionOperatorRefusal(currentDb());
    if (refusal.isEmpty()) return false;
    ui::showInfo(refusal);
    // With abandoned_ set, the closeForm in btnOKClick passes FormCloseQuery at its first test, so
    // the session is not checked twice and the message does not come back.
    abandoned_ = true;
    return true;
}

void GoodsPicker::btnCancelClick() { closeForm(); }

// Returns whether the window may close. With lines still staged, Cancel keeps it open, No discards
// them and closes, and Yes confirms them; a refused confirmation closes only when the target
// document is gone.
bool GoodsPicker::FormCloseQuery()
{
    if (confirmed_ || abandoned_ || stagedGrid->rowCount() == 0) return true;
    if (sessionEnded()) return true;
    const ui::Answer a = ui::askYesNoCancel(spec_.closeQuestion);
    if (a == ui::Answer::Cancel) return false;
    if (a == ui::Answer::Yes) {
        if (!confirmStagedLines()) return abandoned_;
    } else {
        clearTempSpxf();
    }
    return true;
}

void GoodsPicker::FormClose()
{
    for (db::Query* q : {goods1_, goods2_, classes_, staged_}) q->close();
}

void GoodsPicker::btnAddClick()
{
    if (!spec_.newGoods || !spec_.canAddNewGoods) return;
    addNewGoods();
}

void GoodsPicker::addNewGoods()
{
    // Emptied first, so that a goods number found here after the window closes can only have been
    // set while it was open.
    curGoodsSn.clear();
    openWindowOrSay(spec_.newGoodsWindow, spec_.newGoodsKeep);
    // Copied before the editor opens, since the shared curGoodsSn does not outlast an editor's
    // run.
    const QString goods = curGoodsSn;
    if (!goods.isEmpty()) {
        openEditorAdd(goods);
        openStaged();
    }
    dlgFlag.clear();
    curGoodsSn.clear();
    // The goods list is read again so that the new goods can appear in it.
    cxPageChange();
}

void GoodsPicker::run(DocWindow& window)
{
    const QString handed = number_;
    FormCreate();
    showModal();
    // The window is given the number only if it changed while the picker was open; a picker adding
    // to a pending document never passes one back.
    if (!intoPending_ && number_ != handed) window.setNumber(number_);
}

void GoodsPicker::resizeEvent(QResizeEvent* e)
{
    Form::resizeEvent(e);
    // The box may not be built yet when a resize arrives. Up to a width of 1300 it keeps the
    // kind's own width; beyond that it grows with the window, so 1500 gives 1500 / 2 - 100 = 650.
    if (stagedBox) stagedBox->setFixedWidth(width() <= 1300 ? spec_.stagedWidth : width() / 2 - 100);
}

// Changes a kind to staging goods directly from the search box. Without multiAdd there is no
// default quantity box, so batches use 1.0 and no batch limit applies; the new-goods button is
// hidden, and admitOne asks nothing. It must be applied before the spec is handed to the picker,
// which keeps its own.
void stageAsPicked(PickerSpec& s)
{
    s.multiAdd = false;
    s.canAddNewGoods = false;
    s.newGoods = false;
    s.duplicateTest = false;
    s.enterStaysInSearch = true;
}

}  // namespace jxc::docframe
