/*
 * Runs the entry of one kind of document, with its draft lines, partner choice, barcode box and
 * saving, beside tabs for pending documents and queries. The spec says which controls exist and
 * which rights they need, while the service holds the drafts and saves them. The number in jsn
 * ties the parts together: lines_ is opened for it, scans and saves use it, and a new date can
 * replace it. Changes to the lines end in afterLinesChanged, which reloads the grid and refreshes
 * buttons and totals. build() must run before tabs are set or the window is activated;
 * FormActivate then starts a fresh document.
 */
#include "docframe/forms/docwindow.h"

#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "docframe/forms/cellwrites.h"
#include "docframe/forms/laterdate.h"
#include "docframe/forms/pendingtab.h"
#include "docframe/forms/querytab.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/rights.h"
#include "core/settings.h"
#include "platform/app/messages.h"
#include "platform/format/datetime.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc::docframe {

DocWindow::DocWindow(DocWindowSpec spec, DocumentService& service) : spec_(std::move(spec)), service_(service)
{
    lines_ = new db::Query(&currentDb(), QStringLiteral("Q_Lines"), this);
}

DocWindow::~DocWindow()
{
    if (laterDate) laterDate->release();
}

// The order matters: the partner panel is a child of the entry tab and needs it built, and the tab
// order can be set only once the header, button and bottom rows are filled.
void DocWindow::build()
{
    setWindowTitle(spec_.caption);
    resize(1020, 640);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    cxPage = new QTabWidget(this);
    cxTab1 = new QWidget;
    cxTab2 = new QWidget;
    cxTab3 = new QWidget;
    cxPage->addTab(cxTab1, spec_.tabCaptions.value(0));
    cxPage->addTab(cxTab2, spec_.tabCaptions.value(1));
    cxPage->addTab(cxTab3, spec_.tabCaptions.value(2));
    pendingLayout_ = new QVBoxLayout(cxTab2);
    queryLayout_ = new QVBoxLayout(cxTab3);
    // value(3) is empty when the list holds just three captions, and then cxTab4 stays unset; the
    // code that uses the fourth tab tests for that.
    if (!spec_.tabCaptions.value(3).isEmpty()) {
        cxTab4 = new QWidget;
        cxPage->addTab(cxTab4, spec_.tabCaptions.value(3));
        fourthLayout_ = new QVBoxLayout(cxTab4);
    }
    lay->addWidget(cxPage);
    buildEntryTab();
    buildPartnerPanel();
    bindKeys();
    // Connected after the pages are added, because QTabWidget reports a current page as soon as it
    // gets its first one, and cxPageChange needs the partner panel to exist.
    ui::wire(cxPage, &QTabWidget::currentChanged, this, &DocWindow::cxPageChange);
    setEntryTabOrder();
}

void DocWindow::setEntryTabOrder()
{
    // Tab goes as the eye does: the header, every button of the line row (the kind's own ones
    // too), the grid, the bottom row (note, the kind's amounts, save, close) and the barcode box,
    // so that every control is reached and Tab comes round to the header again. A label takes no
    // focus and would cut the chain; the grid goes in whole, its box with the table it hands the
    // focus to, or the box would stay behind as a second stop leading back into the table.
    // The header takes the kind's own fields too (a requisition's project box and its button).
    QList<QWidget*> order;
    // The test is for the Tab bit and not just for some focus: the number label can be selected by
    // mouse, which gives it click focus, and it must stay out of the chain.
    for (int i = 0; i < headerRow_->count(); ++i)
        if (QWidget* w = headerRow_->itemAt(i)->widget(); w && (w->focusPolicy() & Qt::TabFocus)) order << w;
    for (QBoxLayout* row : {entryButtonRow_, bottomRow_}) {
        if (row == bottomRow_) order << cxGridView;
        for (int i = 0; i < row->count(); ++i)
            if (QWidget* w = row->itemAt(i)->widget(); w && w->focusPolicy() != Qt::NoFocus) order << w;
    }
    order << tSptm;
    // A widget without focus is left out of any tab order; the box passes its policy on to the
    // table, which gets its own back.
    const Qt::FocusPolicy boxOwn = cxGridView->focusPolicy();
    const Qt::FocusPolicy tableOwn = cxGridView->view()->focusPolicy();
    cxGridView->setFocusPolicy(Qt::TabFocus);
    // Each call links one pair, so the pairs have to run from front to back; with five widgets
    // there are four calls.
    for (int i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    cxGridView->setFocusPolicy(boxOwn);
    cxGridView->view()->setFocusPolicy(tableOwn);
}

// Builds the header, button row, grid, bottom row and floating barcode box of the first tab. The
// three rows are kept in members because setEntryTabOrder walks them later and placeBarcodePanel
// measures the button row.
void DocWindow::buildEntryTab()
{
    auto* lay = new QVBoxLayout(cxTab1);

    auto* head = new QHBoxLayout;
    headerRow_ = head;
    lTitle = new QLabel(spec_.caption, cxTab1);
    QFont big = lTitle->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    lTitle->setFont(big);
    head->addWidget(lTitle);
    head->addSpacing(24);
    head->addWidget(new QLabel(QStringLiteral("单号"), cxTab1));
    jsn = new QLabel(cxTab1);
    jsn->setObjectName(QStringLiteral("jsn"));
    jsn->setMinimumWidth(130);
    jsn->setTextInteractionFlags(Qt::TextSelectableByMouse);
    head->addWidget(jsn);
    head->addSpacing(12);
    auto* partnerLabel = new QLabel(spec_.partner.label, cxTab1);
    head->addWidget(partnerLabel);
    tPartner = new QLineEdit(cxTab1);
    tPartner->setMaxLength(32);
    tPartner->setToolTip(spec_.partner.hint);
    tPartner->setMinimumWidth(200);
    refuseSearchSigns(tPartner);
    partnerLabel->setBuddy(tPartner);
    head->addWidget(tPartner, 1);
    btnSelePartner = new QToolButton(cxTab1);
    btnSelePartner->setText(QStringLiteral("…"));
    btnSelePartner->setFocusPolicy(Qt::NoFocus);
    head->addWidget(btnSelePartner);
    // A kind without partner (the stock take) shows no partner box; its room stays empty, so the
    // number keeps beside its caption and the date box at its own width.
    if (spec_.partner.table.isEmpty()) {
        // Hidden rather than left out, so the rest of the window can use the partner box without
        // testing for null.
        for (QWidget* w : std::initializer_list<QWidget*>{partnerLabel, tPartner, btnSelePartner}) w->hide();
        head->addStretch(1);
    }
    head->addSpacing(12);
    auto* dateLabel = new QLabel(spec_.dateLabel, cxTab1);
    head->addWidget(dateLabel);
    dateCg = new QDateTimeEdit(QDateTime(fmt::today(), QTime(0, 0)), cxTab1);
    dateCg->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dateCg->setCalendarPopup(true);
    dateLabel->setBuddy(dateCg);
    head->addWidget(dateCg);
    addHeaderFields(head);
    lay->addLayout(head);

    auto* buttons = new ui::ButtonRow(cxTab1, ui::ButtonRow::Align::Left);
    entryButtonRow_ = buttons;
    btnAddOld = buttons->add(spec_.addOldCaption, this, &DocWindow::btnAddOldClick);
    if (!spec_.addNewCaption.isEmpty()) btnAddNew = buttons->add(spec_.addNewCaption, this, &DocWindow::btnAddNewClick);
    btnModi = buttons->add(QStringLiteral("修改"), this, &DocWindow::btnModiClick);
    btnDel = buttons->add(QStringLiteral("删除"), this, &DocWindow::btnDelClick);
    btnPrin = buttons->add(QStringLiteral("打印"));
    auto* prin = new QMenu(btnPrin);
    btnPrin_W = prin->addAction(QStringLiteral("打印单据(&W)"));
    btnPrin_X = prin->addAction(QStringLiteral("预览单据(&X)"));
    btnPrin->setMenu(prin);
    // The two print actions share one method; the flag is true for the preview.
    ui::wire(btnPrin_W, &QAction::triggered, this, [this] { printEntry(false); });
    ui::wire(btnPrin_X, &QAction::triggered, this, [this] { printEntry(true); });
    if (!spec_.importCaption.isEmpty()) {
        btnInOut = buttons->add(spec_.importCaption, this, &DocWindow::btnInOutClick);
        btnInOut->setToolTip(QStringLiteral("模板中标题为红色的列,要求必须输入！"));
    }
    addEntryButtons(buttons);
    buttons->stretch();
    // Runs after addEntryButtons so that the kind's own buttons are covered as well. An
    // auto-default button in a dialog would be pressed by Enter, which a scanner sends after each
    // code. The two bottom buttons are made later and set there.
    for (QPushButton* b : cxTab1->findChildren<QPushButton*>()) b->setAutoDefault(false);
    lay->addLayout(buttons);

    cxGridView = new grid::DBGrid(cxTab1);
    cxGridView->setQuery(lines_);
    cxGridView->setAutoColumnWidth(true);
    cxGridView->setFooterVisible(true);
    // The columns must exist, with their read-only state settled, before writeCellsThrough below,
    // since it passes over read-only columns and gives them no validator.
    addGridColumns();
    lay->addWidget(cxGridView, 1);
    ui::wire(cxGridView, &grid::DBGrid::cellDoubleClicked, this, [this] { btnModiClick(); });
    ui::wire(cxGridView, &grid::DBGrid::valueEdited, this, [this](int, const QString&) {
        // The grid wrote the typed cell; the amount and the totals follow once the edit is over.
        const qint64 id = currentLineId();
        // The id was taken before the delay, because reloading the lines moves the focused row;
        // afterLinesChanged uses it to find the same line again.
        QTimer::singleShot(0, this, [this, id] { ui::guarded([&] { afterLinesChanged(id); }); });
    });
    writeCellsThrough(cxGridView, service_.kind().lines(), [this] { return currentLineId(); },
                      [this](qint64 id, const QString& field, const QString& text) {
                          bool written = false;
                          // A failed write is shown and the cell keeps its value.
                          ui::guarded([&] { written = id > 0 && changeCell(id, field, text); });
                          return written;
                      });

    gridPopup = new QMenu(this);
    popAdd = gridPopup->addAction(spec_.entryPopup.value(0));
    popModi = gridPopup->addAction(spec_.entryPopup.value(1));
    popDel = gridPopup->addAction(spec_.entryPopup.value(2));
    popBarcode = gridPopup->addAction(QStringLiteral("隐藏条码输入面板(&Z)"));
    popBarcode->setVisible(spec_.barcodePanel);
    cxGridView->setPopupMenu(gridPopup);
    ui::wire(popAdd, &QAction::triggered, this, &DocWindow::btnAddOldClick);
    ui::wire(popModi, &QAction::triggered, this, &DocWindow::btnModiClick);
    ui::wire(popDel, &QAction::triggered, this, &DocWindow::btnDelClick);
    ui::wire(popBarcode, &QAction::triggered, this, &DocWindow::toggleBarcodePanel);
    // The popup's state is worked out each time it opens, as rights, lines and the barcode box can
    // have changed since the last time.
    ui::wire(gridPopup, &QMenu::aboutToShow, this, [this] {
        popAdd->setEnabled(btnAddOld->isEnabled());
        popModi->setEnabled(hasLines());
        popDel->setEnabled(hasLines());
        popBarcode->setText(RzPanel_Tm->isVisible() ? QStringLiteral("隐藏条码输入面板(&Z)") : QStringLiteral("显示条码输入面板(&Z)"));
    });

    auto* bottom = new QHBoxLayout;
    bottomRow_ = bottom;
    auto* noteLabel = new QLabel(QStringLiteral("备　　注："), cxTab1);
    bottom->addWidget(noteLabel);
    tnote = new QLineEdit(cxTab1);
    tnote->setMaxLength(200);
    noteLabel->setBuddy(tnote);
    bottom->addWidget(tnote, 2);
    addBottomFields(bottom);
    bottom->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("保存(F5)"), cxTab1);
    btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), cxTab1);
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        bottom->addWidget(b);
    }
    ui::wire(btnOK, &QPushButton::clicked, this, &DocWindow::btnOKClick);
    ui::wire(btnCancel, &QPushButton::clicked, this, &DocWindow::btnCancelClick);
    lay->addLayout(bottom);

    // The barcode box floats over the grid's lower left, where a scanner's operator looks.
    RzPanel_Tm = new QFrame(cxTab1);
    RzPanel_Tm->setObjectName(QStringLiteral("RzPanel_Tm"));
    RzPanel_Tm->setFrameShape(QFrame::StyledPanel);
    RzPanel_Tm->setAutoFillBackground(true);
    // Floating over the grid, it takes the skin's dialog colours.
    RzPanel_Tm->setProperty("floatPanel", true);
    auto* tm = new QHBoxLayout(RzPanel_Tm);
    tm->setContentsMargins(8, 6, 6, 6);
    auto* tmLabel = new QLabel(QStringLiteral("条码："), RzPanel_Tm);
    tm->addWidget(tmLabel);
    tSptm = new QLineEdit(RzPanel_Tm);
    tSptm->setObjectName(QStringLiteral("tSptm"));
    tSptm->setMinimumWidth(220);
    tmLabel->setBuddy(tSptm);
    tm->addWidget(tSptm);
    btnPanelClose = new QToolButton(RzPanel_Tm);
    btnPanelClose->setText(QStringLiteral("×"));
    btnPanelClose->setFocusPolicy(Qt::NoFocus);
    tm->addWidget(btnPanelClose);
    RzPanel_Tm->adjustSize();
    ui::wire(btnPanelClose, &QToolButton::clicked, this, [this] {
        barcodeWanted_ = false;
        RzPanel_Tm->hide();
    });

    ui::wire(btnSelePartner, &QToolButton::clicked, this, &DocWindow::btnSelePartnerClick);
    ui::wire(tPartner, &QLineEdit::textEdited, this, [this] { tPartnerKeyUp(); });
    ui::wire(dateCg, &QDateTimeEdit::dateChanged, this, &DocWindow::dateCgChange);
    // The guard calls back into this window when the calendar closes and when the date box is
    // left; the second of these also checks the document number against the date.
    laterDate = new LaterDateGuard(dateCg, [this] { dateCgCloseUp(); }, [this] { dateCgExit(); });
}

// Builds the partner list that drops over the entry tab. It starts hidden, and the add and change
// buttons exist only when the spec names a window for them, so their pointers are tested before
// the keys use them.
void DocWindow::buildPartnerPanel()
{
    const PartnerSpec& p = spec_.partner;
    RzPanelPartner = new QFrame(cxTab1);
    RzPanelPartner->setObjectName(QStringLiteral("RzPanelPartner"));
    RzPanelPartner->setFrameShape(QFrame::StyledPanel);
    RzPanelPartner->setAutoFillBackground(true);
    RzPanelPartner->setProperty("floatPanel", true);
    auto* lay = new QVBoxLayout(RzPanelPartner);
    auto* top = new ui::ButtonRow(RzPanelPartner, ui::ButtonRow::Align::Left);
    auto* keyLabel = top->add(new QLabel(p.panelLabel, RzPanelPartner));
    tkey = top->add(new QLineEdit(RzPanelPartner));
    tkey->setMinimumWidth(160);
    tkey->setToolTip(p.panelHint);
    refuseSearchSigns(tkey);
    keyLabel->setBuddy(tkey);
    if (!p.addWindow.isEmpty()) btnPartnerAdd = top->add(QStringLiteral("添加(F8)"), this, &DocWindow::partnerAddClick);
    if (!p.modiWindow.isEmpty()) btnPartnerModi = top->add(QStringLiteral("修改(F9)"), this, &DocWindow::partnerModiClick);
    btnPartnerOK = top->add(QStringLiteral("确定(F5)"), this, &DocWindow::partnerOKClick);
    btnPartnerExit = top->add(QStringLiteral("退出(Esc)"), this, &DocWindow::partnerExitClick);
    comSx = top->add(new QComboBox(RzPanelPartner));
    comSx->addItems({QStringLiteral("编号顺序"), QStringLiteral("编号倒序")});
    comSx->setFocusPolicy(Qt::ClickFocus);
    comSx->setVisible(p.orderBox);
    top->stretch();
    for (QPushButton* b : RzPanelPartner->findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        // Click focus keeps these buttons out of the Tab chain; they have function keys instead.
        b->setFocusPolicy(Qt::ClickFocus);
    }
    lay->addLayout(top);
    partnerGrid = new grid::DBGrid(RzPanelPartner);
    partnerGrid->setQuery(p.query);
    partnerGrid->setFooterVisible(true);
    partnerGrid->setAutoColumnWidth(true);
    bool first = true;
    for (const PartnerSpec::Column& c : p.columns) {
        grid::Column* col = partnerGrid->addColumn(c.field, c.caption, c.width);
        col->setVisible(c.visible);
        // The record count stands under the first visible column: if the first column is hidden
        // and the second is not, the second carries it, as a footer under a hidden column would
        // not be seen.
        if (first && c.visible) {
            col->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
            first = false;
        }
    }
    lay->addWidget(partnerGrid, 1);
    RzPanelPartner->hide();
    ui::wire(tkey, &QLineEdit::textEdited, this, [this](const QString& t) { partnerFilter(t); });
    ui::wire(partnerGrid, &grid::DBGrid::cellDoubleClicked, this, [this] { partnerOKClick(); });
    // activated comes from the operator's choice and not from setCurrentIndex, which is why
    // partnerAddClick reloads the list itself after changing the order.
    ui::wire(comSx, qOverload<int>(&QComboBox::activated), this, [this] { setPartnerList(); });
}

// Several keys have two meanings, depending on whether the partner panel is open: F5 and Esc then
// confirm or close the panel instead of saving or leaving the window. The panel is asked at each
// key press, not when the keys are bound.
void DocWindow::bindKeys()
{
    auto panel = [this] { return partnerPanelShown(); };
    // With the panel open F9 changes the partner and does not fall through to adding goods, even
    // where the kind has no change button.
    keys().on(Qt::Key_F9, [this, panel] {
        if (panel()) {
            if (btnPartnerModi) partnerModiClick();
        } else if (btnAddNew && btnAddNew->isVisible() && btnAddNew->isEnabled()) {
            btnAddNewClick();
        }
    });
    keys().on(Qt::Key_F8, [this, panel] {
        if (panel() && btnPartnerAdd) partnerAddClick();
    });
    keys().defaultAction([this, panel] {
        if (panel()) partnerOKClick();
        else btnOKClick();
    });
    // F2 works on the entry tab alone, since the other tabs have keys of their own and an added
    // line would not be seen there.
    keys().on(Qt::Key_F2, [this] {
        if (cxPage->currentWidget() == cxTab1 && btnAddOld->isEnabled()) btnAddOldClick();
    });
    keys().escape([this, panel] {
        if (panel()) partnerExitClick();
        else btnCancelClick();
    });
    // A scan's Enter adds the line and never presses a button; Enter in the partner box with its
    // panel open takes the row.
    keys().when(QKeyCombination(Qt::Key_Return), [this, panel] {
        QWidget* f = QApplication::focusWidget();
        if (f == tSptm) {
            tSptmKeyDown();
            return true;
        }
        if ((f == tPartner || f == tkey) && panel()) {
            partnerOKClick();
            return true;
        }
        // Enter on a line opens its editor in every document window, as a double click does; in a
        // cell being typed into it ends the typing.
        if (f == cxGridView->view() && hasLines()) {
            btnModiClick();
            return true;
        }
        return false;
    });
    // Up and Down in the partner box move the panel's row.
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Down}) {
        keys().when(QKeyCombination(k), [this, panel, k] {
            QWidget* f = QApplication::focusWidget();
            if (!panel() || (f != tPartner && f != tkey)) return false;
            const int n = partnerGrid->rowCount();
            if (n == 0) return true;
            // The row stops at both ends: with 3 rows, Down on row 2 gives 3 and is held at 2, and
            // Up with no row focused (-1) gives -2 and lands on 0. An empty list uses up the key
            // without moving.
            const int row = std::clamp(partnerGrid->focusedRow() + (k == Qt::Key_Down ? 1 : -1), 0, n - 1);
            partnerGrid->setFocusedRow(row);
            return true;
        });
    }
    // The context-menu key opens the grid's popup where the current row is.
    keys().when(QKeyCombination(Qt::Key_Menu), [this] {
        QWidget* f = QApplication::focusWidget();
        if (!f || !cxGridView->isAncestorOf(f)) return false;
        QTableView* v = cxGridView->view();
        const QRect r = v->visualRect(v->currentIndex());
        // Without a current cell the rectangle is invalid, and the menu opens near the top left of
        // the grid instead.
        gridPopup->popup(v->viewport()->mapToGlobal(r.isValid() ? r.bottomLeft() : QPoint(8, 8)));
        return true;
    });
}

// The label itself stores the number; there is no second copy to keep in step. Changing it does
// not reload the grid, so whoever calls setNumber has to reopen the lines as well.
QString DocWindow::number() const { return jsn->text(); }

QString DocWindow::dateText() const { return fmt::dateText(dateCg->date()); }

void DocWindow::setNumber(const QString& n) { jsn->setText(n); }

bool DocWindow::partnerPanelShown() const { return RzPanelPartner->isVisible(); }

// Must run before resetForNewDocument decides on the barcode box and the focus, because both go by
// whether btnAddOld is enabled.
void DocWindow::applyRights()
{
    const QString& col = spec_.rightColumn;
    const bool add = hasRight(col, spec_.addRight);
    btnAddOld->setEnabled(add);
    if (btnInOut) btnInOut->setEnabled(add);
    popBarcode->setEnabled(add);
    if (btnAddNew) {
        // Adding new goods takes all the rights listed, so one that is missing disables the
        // button; an empty list leaves it enabled.
        bool all = true;
        for (int pos : spec_.addNewRights) all = all && hasRight(col, pos);
        btnAddNew->setEnabled(all);
    }
    // A query right of 0 means that none is needed. The tab is hidden and not removed, so the page
    // indexes used in cxPageChange stay the same.
    cxPage->setTabVisible(2, spec_.queryRight == 0 || hasRight(col, spec_.queryRight));
}

void DocWindow::FormActivate()
{
    // While this flag is "1" an activation changes nothing, not even the font or the save button.
    if (suspendActivate == QLatin1String("1")) return;
    applyUiFontSize(this);
    btnOK->setEnabled(true);
    // Works once: the flag goes back to "0" here, so this activation keeps the entry and the next
    // one starts a new document.
    if (keepOnActivate == QLatin1String("1")) {
        keepOnActivate = QStringLiteral("0");
        return;
    }
    resetForNewDocument();
}

// Brings the window to an empty entry. The steps build on each other: rights before the barcode
// box, the date before the number drawn for it, the number before the lines opened for it, and the
// lines before the buttons and totals that depend on them.
void DocWindow::resetForNewDocument()
{
    keepOnActivate = QStringLiteral("0");
    scCaller.clear();
    dlgFlag2.clear();
    djCaller = service_.kind().entryKey;
    cxPage->setCurrentWidget(cxTab1);
    applyRights();
    RzPanelPartner->hide();
    btnModi->hide();
    btnDel->hide();
    btnPrin->hide();
    const PartnerSpec& p = spec_.partner;
    tPartner->setText(p.defaultName ? p.defaultName() : QString());
    // The partner's name and code are set as a pair; a code left over from the last document would
    // be saved with the new one.
    if (p.current) *p.current = p.defaultCode ? p.defaultCode() : QString();
    tPartner->setEnabled(true);
    btnSelePartner->setEnabled(true);
    tnote->clear();
    resetEntry();
    applyColumnRules();

    // The date is kept only if the kind allows it, csDjrq is "1" and the flag is not "0". A flag
    // of "0" therefore gives today once and is cleared below, so the reset after the first save
    // keeps the date the operator chose.
    if (!spec_.keepDateSetting || csDjrq != QLatin1String("1") || fromMenuFlag == QLatin1String("0")) {
        laterDate->setQuietly(fmt::today());
    }
    if (spec_.keepDateSetting && csDjrq == QLatin1String("1") && fromMenuFlag == QLatin1String("0")) fromMenuFlag.clear();
    setNumber(service_.entryNumber(dateText()));
    openGridViewData(number());
    laterDate->forget();
    updateBottomJe();
    setPartnerList();

    barcodeWanted_ = true;
    RzPanel_Tm->setVisible(spec_.barcodePanel && btnAddOld->isEnabled());
    placeBarcodePanel();
    // The focus goes to where entry starts: the barcode box if shown, else the add button for a
    // kind without partner, else the partner box.
    if (RzPanel_Tm->isVisible()) {
        RzPanel_Tm->raise();
        tSptm->clear();
        tSptm->setFocus();
    } else if (spec_.partner.table.isEmpty()) {
        btnAddOld->setFocus();
    } else {
        tPartner->setFocus();
    }
}

void DocWindow::openGridViewData(const QString& n)
{
    lines_->open(service_.draftSql(), service_.draftParams(n));
}

bool DocWindow::hasLines() const { return lines_->isOpen() && !lines_->isEmpty(); }

// Gives 0 when no row is focused or there are no lines. Callers take 0 as no line: the cell write
// refuses it and afterLinesChanged goes to the last row.
qint64 DocWindow::currentLineId() const
{
    const int row = cxGridView->focusedRow();
    if (row < 0 || !hasLines()) return 0;
    return cxGridView->value(row, QStringLiteral("id")).toLongLong();
}

QString DocWindow::currentLineGoods() const
{
    const int row = cxGridView->focusedRow();
    if (row < 0 || !hasLines()) return {};
    return cxGridView->value(row, QStringLiteral("g_sn")).toString();
}

// Whatever acts on a line is shown only while there is one. For a kind that locks its partner, the
// partner box and its button are disabled with the first line and free again once the last is
// gone.
void DocWindow::setButtons()
{
    const bool lines = hasLines();
    btnModi->setVisible(lines);
    btnDel->setVisible(lines);
    btnPrin->setVisible(lines && !isTrueFlag(csBcqdy));
    const bool partnerFree = !(spec_.partner.lockedWhileLines && lines);
    tPartner->setEnabled(partnerFree);
    btnSelePartner->setEnabled(partnerFree);
}

void DocWindow::updateBottomJe()
{
    setButtons();
    bottomTotals();
}

// The field names are made from the prefix: x_ gives x_dj, x_sl and x_zje. The same prefix must be
// given to applyGoodsColumnRules, which looks the columns up by these names.
void DocWindow::addGoodsColumns(const QString& prefix, bool typed)
{
    grid::DBGrid* g = cxGridView;
    g->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100)->setSummary(grid::SummaryKind::Text, QStringLiteral("合计："));
    g->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
    g->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    g->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    g->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    grid::Column* price = g->addColumn(prefix + QStringLiteral("dj"), QStringLiteral("单价"), 80);
    grid::Column* qty = g->addColumn(prefix + QStringLiteral("sl"), QStringLiteral("数量"), 70);
    qty->setSummary(grid::SummaryKind::Sum);
    grid::Column* amount = g->addColumn(prefix + QStringLiteral("zje"), QStringLiteral("总金额"), 90);
    amount->setSummary(grid::SummaryKind::Sum);
    for (grid::Column* c : {price, qty, amount}) c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The amount stays closed to typing even here, because it follows from the price and quantity
    // after each edit.
    if (typed) {
        price->setReadOnly(false);
        qty->setReadOnly(false);
    }
}

void DocWindow::applyGoodsColumnRules(const QString& prefix, bool amountsShown)
{
    grid::DBGrid* g = cxGridView;
    g->column(QStringLiteral("color_name"))->setVisible(isTrueFlag(csYs));
    // addGoodsColumns does not make t_ph, so a kind that uses these rules has to add that column
    // itself; the result of the lookup is used without a test for null.
    g->column(QStringLiteral("t_ph"))->setVisible(isFlagNotOff(csPossk));
    grid::Column* price = g->column(prefix + QStringLiteral("dj"));
    grid::Column* qty = g->column(prefix + QStringLiteral("sl"));
    grid::Column* amount = g->column(prefix + QStringLiteral("zje"));
    setMoneyColumnFormat(price);
    setMoneyColumnFormat(amount);
    setMoneySummaryFormat(amount);
    setQtyColumnFormat(qty);
    setQtySummaryFormat(qty);
    // Price and amount are hidden together, since either one gives the other away: an amount of 50
    // for a quantity of 4 tells the price of 12.5.
    price->setVisible(amountsShown);
    amount->setVisible(amountsShown);
}

// The common end of each change to the lines. The query is opened again rather than patched, so
// the grid shows what is stored, and the buttons and totals are worked out after that from the new
// rows.
void DocWindow::afterLinesChanged(qint64 focusId)
{
    openGridViewData(number());
    // The line is found by its id and not by row number, which can shift when lines come or go.
    // Without an id, or when the line is gone, the last row is taken.
    if (focusId > 0 && cxGridView->locate(QStringLiteral("id"), focusId)) {
    } else {
        cxGridView->focusLast();
    }
    updateBottomJe();
}

bool DocWindow::partnerReadyForGoods()
{
    if (!spec_.partner.neededBeforeGoods) return true;
    // Both the code and the visible name are needed: a name typed without choosing a partner
    // leaves the code empty, and a cleared box can still have a code behind it.
    if (spec_.partner.current && !spec_.partner.current->isEmpty() && !tPartner->text().trimmed().isEmpty()) return true;
    ui::showInfo(service_.kind().partnerRefusal);
    return false;
}

void DocWindow::btnAddOldClick()
{
    // The button's state is tested here too, because the popup and F2 call this method without
    // going through the button.
    if (!btnAddOld->isEnabled() || !partnerReadyForGoods()) return;
    djCaller = service_.kind().entryKey;
    openPicker();
    afterLinesChanged();
    if (RzPanel_Tm->isVisible()) tSptm->setFocus();
}

void DocWindow::btnAddNewClick()
{
    if (!btnAddNew || !btnAddNew->isEnabled() || !partnerReadyForGoods()) return;
    openNewGoods();
    afterLinesChanged();
}

void DocWindow::btnModiClick()
{
    if (!hasLines()) return;
    // Read before the editor opens, so that the same line can be focused again after the reload.
    const qint64 id = currentLineId();
    openLineEditor();
    afterLinesChanged(id);
}

void DocWindow::btnDelClick()
{
    if (!hasLines()) return;
    // Line and goods are read before the question is asked, so the answer applies to the row the
    // operator was looking at.
    const qint64 id = currentLineId();
    const QString goods = currentLineGoods();
    if (!ui::askYesNo(spec_.deleteQuestion)) return;
    // Depending on the kind, the whole group of lines with these goods goes, or just the current
    // line.
    if (spec_.deleteAllOfGoods) service_.deleteOwnLinesOfGoods(number(), goods);
    else service_.deleteLine(id);
    afterLinesChanged();
}

void DocWindow::btnInOutClick()
{
    if (!btnInOut || !btnInOut->isEnabled()) return;
    openImport();
    afterLinesChanged();
}

// Adds the scanned goods as a line. The box is emptied and focused again at the end, so the next
// scan can follow at once.
void DocWindow::tSptmKeyDown()
{
    const QString code = tSptm->text().trimmed();
    if (code.isEmpty()) return;
    QString n = number();
    const cmd::Outcome o = scanBarcode(n, code);
    if (o.status == cmd::Status::Refused) {
        ui::showInfo(o.message);
        // The refused code is selected, so the next scan replaces it instead of being added to its
        // end.
        tSptm->selectAll();
        tSptm->setFocus();
        return;
    }
    // The scan can give the document another number. It has to be shown before afterLinesChanged,
    // which opens the lines by the number in the label.
    if (n != number()) setNumber(n);
    afterLinesChanged();
    tSptm->clear();
    tSptm->setFocus();
}

void DocWindow::toggleBarcodePanel()
{
    if (RzPanel_Tm->isVisible()) {
        barcodeWanted_ = false;
        RzPanel_Tm->hide();
        return;
    }
    // Hiding is possible at any time, but showing needs a kind with a barcode box and the right to
    // add lines.
    if (!spec_.barcodePanel || !btnAddOld->isEnabled()) return;
    barcodeWanted_ = true;
    RzPanel_Tm->show();
    RzPanel_Tm->raise();
    placeBarcodePanel();
    tSptm->setFocus();
}

// Collects the entry, saves it and starts the next document. Until the service reports the save as
// done, the boxes keep their content, so a refused or cancelled save can be corrected and tried
// again.
void DocWindow::btnOKClick()
{
    // Two guards against a second save: questions asked during the save let further keys through,
    // and FormActivate can enable the button again while saving_ is still set.
    if (!btnOK->isEnabled() || saving_) return;
    // F5 in the date box saves the date as leaving the box would leave it, with its number.
    if (dateCg->hasFocus()) dateCgExit();
    SaveInput in;
    in.number = number();
    in.date = dateText();
    in.partnerText = tPartner->text();
    in.partnerCode = spec_.partner.current ? *spec_.partner.current : QString();
    in.note = tnote->text();
    // Runs after the common fields are set, so the kind's own values are added to them and can
    // replace them.
    fillSaveInput(in);
    btnOK->setEnabled(false);
    saving_ = true;
    QString saved;
    cmd::Outcome o;
    try {
        // The save receives the operator's answers so far as an argument, and the number it was
        // stored under comes back in saved, which may differ from the one shown before.
        o = cmd::run([&](const cmd::Answers& a) { return service_.save(in, a, &saved); });
    } catch (...) {
        // Nothing of the save stayed; the operator may try again.
        saving_ = false;
        btnOK->setEnabled(true);
        throw;
    }
    saving_ = false;
    if (!o.isDone()) {
        btnOK->setEnabled(true);
        return;
    }
    if (!o.message.isEmpty()) ui::showInfo(o.message);
    // A print that fails is shown; the document is saved all the same and the entry must not stay
    // on it.
    ui::guarded([&] { afterSave(saved); });
    // The save's reset always resets, whatever a print on save left in the flag.
    keepOnActivate = QStringLiteral("0");
    // Enables the save button again, which was left disabled after a successful save, and draws
    // the next number.
    FormActivate();
}

void DocWindow::btnCancelClick() { closeForm(); }

// Without lines there is nothing to lose and the window closes unasked. Otherwise Yes saves, No
// deletes the operator's drafts of this number and Cancel keeps the window open; the answer is
// given both in canClose and as the result.
bool DocWindow::FormCloseQuery()
{
    canClose = true;
    if (!hasLines()) return true;
    const ui::Answer a = ui::askYesNoCancel(kUnsavedQuestion);
    if (a == ui::Answer::Cancel) {
        canClose = false;
        return false;
    }
    if (a == ui::Answer::Yes) {
        // The window closes whatever the save did; a declined or refused save leaves the drafts.
        ui::guarded([this] { btnOKClick(); });
    } else {
        // Closes whatever the delete did too: a session whose operator was renamed or deleted
        // elsewhere may write nothing, and is told so on its way to 重新登录.
        ui::guarded([this] { service_.deleteOwnDrafts(number()); });
    }
    return true;
}

void DocWindow::FormClose()
{
    // Both queries are opened again by the next reset, through openGridViewData and
    // setPartnerList.
    lines_->close();
    if (spec_.partner.query) spec_.partner.query->close();
}

void DocWindow::dateCgChange() { laterDate->changed(); }

void DocWindow::dateCgCloseUp() { laterDate->closedUp(); }

void DocWindow::dateCgExit()
{
    // The guard goes first, because refreshNumber reads the date from the box and must see it
    // settled.
    laterDate->closedUp();
    refreshNumber();
}

void DocWindow::refreshNumber()
{
    // A number for the date shown, where the one shown is of another date or a save or change
    // elsewhere took it; a failure keeps the number as it was.
    const QString old = number();
    QString fresh;
    try {
        fresh = service_.redrawForDate(old, dateText());
    } catch (...) {
        return;
    }
    // An unchanged number needs no reload, so the focused line stays where it is when the operator
    // merely passes through the date box or comes back to the tab.
    if (fresh != old) {
        setNumber(fresh);
        openGridViewData(fresh);
        updateBottomJe();
    }
}

// Loads the partner list with the spec's condition, if it has one, and in the chosen order: index
// 1 gives "order by id desc", any other index gives "asc". A kind without a partner query does
// nothing here.
void DocWindow::setPartnerList()
{
    const PartnerSpec& p = spec_.partner;
    if (!p.query) return;
    const QString order = comSx->currentIndex() == 1 ? QStringLiteral("desc") : QStringLiteral("asc");
    p.query->setConnection(&currentDb());
    p.query->open(QStringLiteral("select * from %1%2 order by id %3")
                      .arg(p.table, p.where.isEmpty() ? QString() : QStringLiteral(" where ") + p.where, order));
    // The typed filter outlives the reload, so the list does not jump back to all partners after
    // one was added or changed.
    applyPartnerFilter();
}

void DocWindow::partnerFilter(const QString& text)
{
    partnerFilterText_ = text.trimmed();
    applyPartnerFilter();
}

void DocWindow::applyPartnerFilter()
{
    const QString& x = spec_.partner.prefix;
    // One text is looked for in five columns: name, jm, sn, tele and address, each with the
    // partner prefix. The partner table or view must therefore have them all.
    partnerGrid->setFilter(grid::Filter::containsAny(
        {x + QStringLiteral("name"), x + QStringLiteral("jm"), x + QStringLiteral("sn"), x + QStringLiteral("tele"),
         x + QStringLiteral("address")},
        partnerFilterText_));
    // A row is focused whenever there is one, because partnerOKClick takes the focused row and
    // does nothing without it.
    if (partnerGrid->rowCount() > 0 && partnerGrid->focusedRow() < 0) partnerGrid->setFocusedRow(0);
}

// Typing in the partner box opens the list and narrows it, while the focus stays in the box so
// that typing can go on.
void DocWindow::tPartnerKeyUp()
{
    if (!tPartner->isEnabled() || spec_.partner.table.isEmpty()) return;
    if (!partnerPanelShown()) {
        RzPanelPartner->show();
        // placeBarcodePanel also sets the size and place of the partner panel, so it is needed
        // each time the panel is shown.
        placeBarcodePanel();
        RzPanelPartner->raise();
    }
    partnerFilter(tPartner->text());
}

void DocWindow::btnSelePartnerClick()
{
    tkey->clear();
    // Clearing the box by code does not emit textEdited, so the filter has to be emptied
    // separately or the list would stay narrowed by the old text.
    partnerFilter(QString());
    RzPanelPartner->show();
    placeBarcodePanel();
    RzPanelPartner->raise();
    tkey->setFocus();
}

void DocWindow::partnerOKClick()
{
    const int row = partnerGrid->focusedRow();
    if (row < 0 || partnerGrid->rowCount() == 0) return;
    const QString& x = spec_.partner.prefix;
    // Setting the text by code does not call tPartnerKeyUp, so the panel is not opened again by
    // the choice just made. Name and code come from the same row and are set together.
    tPartner->setText(partnerGrid->value(row, x + QStringLiteral("name")).toString());
    if (spec_.partner.current) *spec_.partner.current = partnerGrid->value(row, x + QStringLiteral("sn")).toString();
    RzPanelPartner->hide();
    if (RzPanel_Tm->isVisible()) tSptm->setFocus();
    else tPartner->setFocus();
}

// Closes the list without choosing: the text typed so far and the partner code stay as they are.
void DocWindow::partnerExitClick()
{
    RzPanelPartner->hide();
    tPartner->setFocus();
}

void DocWindow::partnerAddClick()
{
    // The flag is set just for the opening of the add window and cleared right after, so that no
    // later window finds it.
    if (!spec_.partner.addFlag2.isEmpty()) dlgFlag2 = spec_.partner.addFlag2;
    openWindowOrSay(spec_.partner.addWindow, Keep::Freed);
    if (!spec_.partner.addFlag2.isEmpty()) dlgFlag2.clear();
    comSx->setCurrentIndex(1);  // newest first: the partner just added is on top
    setPartnerList();
    if (partnerGrid->rowCount() > 0) partnerGrid->setFocusedRow(0);
}

void DocWindow::partnerModiClick()
{
    if (partnerGrid->rowCount() == 0 || partnerGrid->focusedRow() < 0) return;
    // The id is remembered because the reload loses the focused row, and a changed name can also
    // move the partner out of the filter.
    const QVariant id = partnerGrid->value(partnerGrid->focusedRow(), QStringLiteral("id"));
    openWindowOrSay(spec_.partner.modiWindow, Keep::Freed);
    setPartnerList();
    partnerGrid->locate(QStringLiteral("id"), id);
}

// The indexes follow the order in which build() adds the pages. Coming back to the entry tab
// checks the number again, as it may have been taken while the operator was on another page.
void DocWindow::cxPageChange(int index)
{
    RzPanelPartner->hide();
    if (index == 0) refreshNumber();
    // The pending tab itself is told first, then the window's own pendingTabShown runs.
    if (index == 1 && pendingTab_) pendingTab_->cxPageChange();
    if (index == 1) pendingTabShown();
    else if (index == 2) queryTabShown();
    else if (index == 3 && cxTab4) fourthTabShown();
}

// Needs build() to have run, since the layout of the second page is made there. The tab's keys go
// into a map of their own, which FormKeyDown asks only while that page is shown.
void DocWindow::setPendingTab(PendingTab* tab)
{
    pendingTab_ = tab;
    pendingLayout_->setContentsMargins(0, 0, 0, 0);
    pendingLayout_->addWidget(tab);
    tab->bindKeys(pendingKeys_);
}

// The spec is moved into the new tab and must not be used by the caller afterwards. As with the
// pending tab, its keys are kept apart and the page has to exist.
void DocWindow::setQueryTab(QueryTabSpec spec, const QuerySource& source)
{
    queryTab = new QueryTab(this, spec_.partner, std::move(spec), source, queryKeys_);
    queryLayout_->setContentsMargins(4, 4, 4, 4);
    queryLayout_->addWidget(queryTab);
}

void DocWindow::applyColumnFormats()
{
    if (queryTab) queryTab->applyColumnFormats();
}

void DocWindow::queryTabShown()
{
    if (queryTab) queryTab->enter();
}

void DocWindow::placeBarcodePanel()
{
    // A resize can arrive before the entry tab is complete, and then there is nothing to place
    // yet.
    if (!RzPanel_Tm) return;
    RzPanel_Tm->adjustSize();
    // Right of the command buttons, where the row leaves room, the box hides no line of the grid;
    // only a row too full for it leaves it floating over the grid's lower left. The room is judged
    // with the buttons a line brings, so the box does not jump away at the first scan.
    int buttonsEnd = cxTab1->layout()->contentsMargins().left();
    for (int i = 0; i < entryButtonRow_->count(); ++i) {
        const QWidget* w = entryButtonRow_->itemAt(i)->widget();
        const bool comesWithLines = w == btnModi || w == btnDel || w == btnPrin;
        // isHidden tells whether the button itself was hidden; isVisible would be false for all of
        // them while the window or the tab is not on screen, and the row would seem empty.
        if (w && (!w->isHidden() || comesWithLines))
            buttonsEnd += std::max(w->sizeHint().width(), w->minimumWidth()) + entryButtonRow_->spacing();
    }
    const int besideButtons = cxTab1->width() - RzPanel_Tm->width() - 10;
    // With a tab 1000 wide and a box 300 wide the box would start at 690, so it goes beside the
    // buttons if they end at 677 or before; at 678 the gap is too small.
    if (besideButtons > buttonsEnd + 12) {
        const QRect row = btnAddOld->geometry();
        RzPanel_Tm->move(besideButtons, row.center().y() - RzPanel_Tm->height() / 2);
    } else {
        // In a window 640 high, with a tab of 580 and a box of 40, the limit is 480 and the box
        // goes to 388. In a taller window it keeps 150 above the bottom edge, and in a very low
        // one it stays at 90 or below.
        const int top = height() <= 650 ? std::min(388, cxTab1->height() - RzPanel_Tm->height() - 60)
                                        : cxTab1->height() - 150;
        RzPanel_Tm->move(16, std::max(90, top));
    }
    if (RzPanelPartner) {
        const int y = jsn->mapTo(cxTab1, QPoint(0, jsn->height())).y() + 6;
        const int w = std::min(cxTab1->width() - 20, 760);
        // The panel starts 80 left of the partner box but stays inside the tab: at a width of 1000
        // it is 760 wide and may start at 230 at most, so a partner box at 400 gives 320, held to
        // 230.
        const int x = std::clamp(tPartner->mapTo(cxTab1, QPoint(0, 0)).x() - 80, 10, std::max(10, cxTab1->width() - w - 10));
        RzPanelPartner->setGeometry(x, y, w, std::min(cxTab1->height() - y - 10, 300));
    }
}

bool DocWindow::FormKeyDown(QKeyEvent* e)
{
    // The lists of the pending and query tabs keep Ctrl+Tab for their cells, so the window turns
    // the page itself wherever the focus is: a clerk changes tab by keys from any list.
    // In a grid a clerk types into, Ctrl+Tab leaves the grid (the grid does it).
    const grid::DBGrid* inGrid = grid::DBGrid::gridOf(QApplication::focusWidget());
    if ((e->modifiers() & Qt::ControlModifier) && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
        !(inGrid && inGrid->hasEditableColumns())) {
        // Qt reports Shift+Tab as Key_Backtab, but both forms are accepted.
        const bool back = e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier);
        const int n = cxPage->count();
        for (int i = 1, at = cxPage->currentIndex(); i < n; ++i) {
            // Going back adds n - i so that the sum does not turn negative: from page 0 of 4 the
            // first step is (0 + 3) % 4 = 3. Hidden pages are passed over, so from page 1 of 3
            // with the query tab hidden, forward goes to 0.
            const int next = (at + (back ? n - i : i)) % n;
            if (cxPage->isTabEnabled(next) && cxPage->isTabVisible(next)) {
                cxPage->setCurrentIndex(next);
                break;
            }
        }
        return true;
    }
    // Each page's keys are asked only while it is shown, so one key can mean different things on
    // different tabs. What the page does not use goes on to the form.
    if (cxPage->currentWidget() == cxTab2 && pendingKeys_.handle(e, this)) return true;
    if (cxPage->currentWidget() == cxTab3 && queryKeys_.handle(e, this)) return true;
    if (cxTab4 && cxPage->currentWidget() == cxTab4 && fourthKeys_.handle(e, this)) return true;
    return Form::FormKeyDown(e);
}

void DocWindow::resizeEvent(QResizeEvent* e)
{
    // The base class comes first; the floating panels are then placed again, since no layout moves
    // them.
    Form::resizeEvent(e);
    placeBarcodePanel();
}

}  // namespace jxc::docframe
