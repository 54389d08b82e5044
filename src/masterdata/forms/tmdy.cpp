/*
 * Keeps a queue of barcode labels and prints it through a report template. Typing in the search
 * box filters the goods picker, the item picked puts its code back into that box, and
 * btnAddClick() queues code and count through masterdata::addLabel. The queue is read again after
 * each change. A count is changed by row id in the small TF_Tmdy_Modi dialog, whereas deleting
 * goes by goods code. Queue and picker stand over data module queries that are open from
 * FormActivate() to FormClose().
 */
#include "masterdata/forms/tmdy.h"

#include "core/datamodule.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "masterdata/goodslabels.h"
#include "platform/app/command.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/gridfilter.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/kit.h"

#include <QEvent>
#include <QResizeEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace jxc {

namespace {

// The part after the semicolon is for negative amounts: 1234.5 shows as ￥1,234.50 and -3 as
// -￥3.00.
const QString kMoneyFormat = QStringLiteral("￥,0.00;-￥,0.00");
const QString kLabelTemplateName = QStringLiteral("txm.fr3");

// Turns a box into a whole-number box while keeping the rest of its format. The length bounds the
// count: 3 characters allow up to 999, 4 up to 9999.
void wholeNumberBox(grid::CurrencyEdit* e, int maxLength)
{
    fmt::NumberFormat f = e->format();
    f.displayFormat = QStringLiteral("0;0");
    f.decimalPlaces = 0;
    f.maxLength = maxLength;
    e->setFormat(f);
}

// The label template over the queue's labels: previewed, or opened in the designer.
void openLabelTemplate(bool design)
{
    report::Report frxReport1;
    // Leaves before the rows are opened, so there is nothing to close on this path.
    if (!report::loadReportTemplate(frxReport1, kLabelTemplateName)) return;
    db::Query& rows = F_DataModule->Q_GoodsPrin;
    masterdata::openLabelRows(rows);
    frxReport1.setDataset(masterdata::kLabelDataset, &rows);
    if (design) frxReport1.designReport();
    else frxReport1.showReport();
    // The report holds a pointer to this query, so it is closed only after the preview or designer
    // call has returned.
    rows.close();
}

}  // namespace

// ---- TF_Tmdy ------------------------------------------------------------------------------------

TF_Tmdy::TF_Tmdy()
{
    setObjectName(QStringLiteral("F_Tmdy"));
    setWindowTitle(QStringLiteral("条码打印"));
    resize(860, 560);
    auto* lay = new QVBoxLayout(this);
    auto* tools = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btnModi = tools->add(QStringLiteral("修改"), this, &TF_Tmdy::btnModiClick);
    btnDel = tools->add(QStringLiteral("删除"), this, &TF_Tmdy::btnDelClick);
    btnPrint = tools->add(QStringLiteral("打印"), this, &TF_Tmdy::btnPrintClick);
    btnSetup = tools->add(QStringLiteral("条码设置"), this, &TF_Tmdy::btnSetupClick);
    btnExit = tools->add(QStringLiteral("退出"), this, [this] { closeForm(); });
    tools->minimumButtonWidth(64).stretch();
    lay->addLayout(tools);

    auto* search = new QHBoxLayout;
    auto* lFind = new QLabel(QStringLiteral("输入要添加商品的相关信息进行查找(F2)："), this);
    search->addWidget(lFind);
    tgsn = new QLineEdit(this);
    tgsn->setObjectName(QStringLiteral("tgsn"));
    tgsn->setPlaceholderText(QStringLiteral("回车键开始查询"));
    tgsn->setToolTip(tgsn->placeholderText());
    tgsn->setMinimumWidth(180);
    refuseSearchSigns(tgsn);
    lFind->setBuddy(tgsn);
    search->addWidget(tgsn, 1);
    btnFind = new QPushButton(this);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFind->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnFind->setToolTip(QStringLiteral("选择商品"));
    // A click on the button leaves the focus where it is until btnFindClick() moves it.
    btnFind->setFocusPolicy(Qt::NoFocus);
    search->addWidget(btnFind);
    search->addSpacing(12);
    auto* lCount = new QLabel(QStringLiteral("打印数量(F3)："), this);
    search->addWidget(lCount);
    tsl = new grid::CurrencyEdit(this);
    tsl->setObjectName(QStringLiteral("tsl"));
    wholeNumberBox(tsl, 3);
    tsl->setFixedWidth(64);
    lCount->setBuddy(tsl);
    search->addWidget(tsl);
    btnAdd = new QPushButton(QStringLiteral("增加(F4)"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    search->addWidget(btnAdd);
    lay->addLayout(search);

    auto* body = new QHBoxLayout;
    cxGrid = new grid::DBGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    cxGrid->setQuery(&F_DataModule->Q_Tm);
    cxGrid->setFooterVisible(true);
    cxGrid->setAutoColumnWidth(false);
    cxGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100)
        ->setSummary(grid::SummaryKind::Count, QStringLiteral("商品合计：0"));
    cxGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 220);
    cxGrid->addColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 130);
    cxGrid->addColumn(QStringLiteral("g_sj"), QStringLiteral("零售价"), 90)
        ->setDisplayFormat(kMoneyFormat)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid->addColumn(QStringLiteral("tm_sl"), QStringLiteral("数量"), 70)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid->addColumn(QStringLiteral("id"))->setVisible(false);
    cxGrid->view()->horizontalHeader()->setStretchLastSection(true);
    body->addWidget(cxGrid, 1);

    // The picker floats over the queue under the search box, so the queue keeps its width.
    RzPanel_Goods = new QFrame(this);
    RzPanel_Goods->setObjectName(QStringLiteral("RzPanel_Goods"));
    RzPanel_Goods->setFrameShape(QFrame::Box);
    auto* gl = new QVBoxLayout(RzPanel_Goods);
    gl->setContentsMargins(0, 0, 0, 0);
    goodsGrid = new grid::DBGrid(RzPanel_Goods);
    goodsGrid->setObjectName(QStringLiteral("goodsGrid"));
    goodsGrid->setQuery(&F_DataModule->Q_Goods8);
    goodsGrid->setFooterVisible(true);
    goodsGrid->setAutoColumnWidth(false);
    goodsGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90)
        ->setSummary(grid::SummaryKind::Count, QStringLiteral("商品合计:0"));
    goodsGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    goodsGrid->addColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 120);
    goodsGrid->addColumn(QStringLiteral("g_sj"), QStringLiteral("零售价"), 80)
        ->setDisplayFormat(kMoneyFormat)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Carried though hidden, because the filter in tgsnKeyUp() searches this field too.
    goodsGrid->addColumn(QStringLiteral("g_jm"))->setVisible(false);
    goodsGrid->view()->horizontalHeader()->setStretchLastSection(true);
    gl->addWidget(goodsGrid, 1);
    goodsGrid->setToolTip(QStringLiteral("双击或回车选择商品，Esc 关闭"));
    // The panel belongs to no layout; placePicker() gives it its place and size each time it is
    // shown.
    RzPanel_Goods->hide();
    lay->addLayout(body, 1);

    // textEdited reports typing only. When goodsGridDblClick() writes the code with setText(), the
    // picker therefore does not open again.
    ui::wire(tgsn, &QLineEdit::textEdited, this, &TF_Tmdy::tgsnKeyUp);
    ui::wire(tgsn, &QLineEdit::returnPressed, this, &TF_Tmdy::tgsnEnter);
    ui::wire(btnFind, &QPushButton::clicked, this, &TF_Tmdy::btnFindClick);
    ui::wire(btnAdd, &QPushButton::clicked, this, &TF_Tmdy::btnAddClick);
    ui::wire(goodsGrid, &grid::DBGrid::cellDoubleClicked, this, &TF_Tmdy::goodsGridDblClick);
    ui::wire(goodsGrid, &grid::DBGrid::keyDown, this, [this](int key) {
        // Qt reports the main Enter key and the one on the number pad as different keys.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) goodsGridDblClick();
    });
    ui::wire(cxGrid, &grid::DBGrid::cellDoubleClicked, this, &TF_Tmdy::btnModiClick);
    // Entering the queue or the count hides the picker.
    cxGrid->view()->installEventFilter(this);
    tsl->installEventFilter(this);

    keys()
        .on(Qt::Key_F2, [this] { focusSearch(); })
        .on(Qt::Key_F3,
            [this] {
                // Each F3 starts the count again at 1, selected so that typing replaces it.
                tsl->setValue(1);
                tsl->setFocus();
                tsl->selectAll();
            })
        .on(Qt::Key_F4, [this] { btnAddClick(); })
        .when(QKeyCombination(Qt::Key_Return),
              [this] {
                  // Enter in the count adds, so typing a code, a count and Enter is enough.
                  if (focusWidget() != tsl) return false;
                  btnAddClick();
                  return true;
              })
        .escape([this] {
            // Escape works in two steps: it first closes an open picker and returns to the search
            // box, and only the next press closes the window.
            if (RzPanel_Goods->isVisible()) {
                hidePicker();
                tgsn->setFocus();
            } else {
                closeForm();
            }
        });
}

bool TF_Tmdy::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && (watched == cxGrid->view() || watched == tsl)) hidePicker();
    return ui::Form::eventFilter(watched, e);
}

void TF_Tmdy::FormActivate()
{
    applyUiFontSize(this);
    tgsn->clear();
    tsl->setValue(1);
    hidePicker();
    // Removes a filter left by an earlier search, so the picker starts with the full list.
    goodsGrid->clearFilter();
    reopenQueue();
    F_DataModule->Q_Goods8.open();
    tgsn->setFocus();
}

void TF_Tmdy::FormClose()
{
    F_DataModule->Q_Tm.close();
    F_DataModule->Q_Goods8.close();
}

// Guards the actions that need a current row: change, delete and print.
bool TF_Tmdy::queueHasRows() const
{
    const db::Query& q = F_DataModule->Q_Tm;
    return q.isOpen() && !q.isEmpty();
}

void TF_Tmdy::reopenQueue(const QString& locateSn)
{
    db::Query& q = F_DataModule->Q_Tm;
    // Serves both the first activation, when the query is closed, and the reading after a change,
    // when it is open.
    if (q.isOpen()) q.refresh();
    else q.open();
    // An empty code means no row to go back to, as after a deletion.
    if (!locateSn.isEmpty()) cxGrid->locate(QStringLiteral("g_sn"), locateSn);
}

void TF_Tmdy::focusSearch()
{
    tgsn->clear();
    tgsn->setFocus();
}

// ---- search and picker --------------------------------------------------------------------------

void TF_Tmdy::placePicker()
{
    // Places the picker two pixels below the search box and keeps it inside the window. In a
    // window of 860 by 560, with a box 24 high and 220 wide at 300, 50, it starts at 300, 76; the
    // width is the smaller of 560 and 860 - 300 - 8 = 552, and the height the smaller of 320 and
    // 476. The minimums of 200 and 120 are applied last, so they win in a very small window.
    const QPoint at = tgsn->mapTo(this, QPoint(0, tgsn->height() + 2));
    const int w = std::min(std::max(560, tgsn->width()), width() - at.x() - 8);
    const int h = std::min(320, height() - at.y() - 8);
    RzPanel_Goods->setGeometry(at.x(), at.y(), std::max(w, 200), std::max(h, 120));
}

void TF_Tmdy::resizeEvent(QResizeEvent* e)
{
    ui::Form::resizeEvent(e);
    // The place is worked out from the search box, so a picker on view has to follow when the
    // layout moves that box.
    if (RzPanel_Goods->isVisible()) placePicker();
}

void TF_Tmdy::showPicker()
{
    placePicker();
    RzPanel_Goods->show();
    // Lifts the panel above the queue grid, which covers the same area.
    RzPanel_Goods->raise();
}

void TF_Tmdy::hidePicker() { RzPanel_Goods->hide(); }

void TF_Tmdy::tgsnKeyUp()
{
    showPicker();
    // An item stays in the list when at least one of the four fields contains the text; spaces
    // around the text do not count.
    goodsGrid->setFilter(grid::Filter::containsAny(
        {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("g_sptm")},
        tgsn->text().trimmed()));
}

void TF_Tmdy::tgsnEnter()
{
    // A scanned barcode or a typed code that leaves one goods item takes it at once; several
    // leave the choice in the picker.
    if (tgsn->text().trimmed().isEmpty()) {
        btnFindClick();
        return;
    }
    // Filters again, because the text may have been set by code, which raises no textEdited, and
    // the picker would then still show an older result.
    tgsnKeyUp();
    if (goodsGrid->rowCount() == 1) {
        // Makes the single hit the current row first, since goodsGridDblClick() reads the code
        // from the query's current row.
        goodsGrid->view()->selectRow(0);
        goodsGridDblClick();
    } else if (goodsGrid->rowCount() > 1) {
        // With the focus in the list, the arrow keys and Enter finish the choice. When nothing
        // matches, the focus stays in the search box for another try.
        goodsGrid->view()->setFocus();
        goodsGrid->view()->selectRow(0);
    }
}

void TF_Tmdy::btnFindClick()
{
    // Only an empty search box opens the full list; with text in it, the list follows the typing.
    if (!tgsn->text().trimmed().isEmpty()) return;
    goodsGrid->clearFilter();
    showPicker();
    goodsGrid->view()->setFocus();
}

void TF_Tmdy::goodsGridDblClick()
{
    const db::Query& q = F_DataModule->Q_Goods8;
    if (!q.isOpen() || goodsGrid->rowCount() == 0) return;
    // The code replaces the search text, because btnAddClick() takes the item from this box.
    tgsn->setText(q.field(QStringLiteral("g_sn")).asString());
    hidePicker();
    // The count comes next: Enter there adds the label.
    tsl->setFocus();
    tsl->selectAll();
}

// ---- queue --------------------------------------------------------------------------------------

void TF_Tmdy::btnAddClick()
{
    hidePicker();
    // Turns the text being typed into the box's value before value() is read, as F4 and Enter
    // arrive while the count is still being edited.
    tsl->commit();
    const QString code = tgsn->text();
    const int count = int(tsl->value());
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return masterdata::addLabel(code, count, a); });
    // If the label was not added, code and count stay in their boxes to be corrected.
    if (!o.isDone()) return;
    // Trimmed, so spaces around the typed code do not keep the new row from being found.
    reopenQueue(code.trimmed());
    // Only the search box is emptied; the count stays for the next item.
    focusSearch();
}

void TF_Tmdy::btnModiClick()
{
    if (!queueHasRows()) return;
    const db::Query& q = F_DataModule->Q_Tm;
    // Id and code are copied before the dialog opens, and the code leads back to the row after the
    // queue is read again.
    const qint64 id = q.field(QStringLiteral("id")).asLargeInt();
    const QString sn = q.field(QStringLiteral("g_sn")).asString();
    TF_Tmdy_Modi modi;
    modi.FormCreate();
    // Comes before showModal(), since the dialog's FormActivate() puts the count handed over here
    // into its box.
    modi.setRow(id, sn, q.field(QStringLiteral("tm_sl")).asInteger());
    modi.showModal();
    // Runs after a cancelled dialog too, which only reads the queue once more.
    reopenQueue(sn);
}

void TF_Tmdy::btnDelClick()
{
    if (!queueHasRows()) return;
    const QString sn = F_DataModule->Q_Tm.field(QStringLiteral("g_sn")).asString();
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return masterdata::deleteLabel(sn, a); });
    if (!o.isDone()) return;
    // No code is passed, as the row just deleted cannot be found again.
    reopenQueue();
    focusSearch();
}

void TF_Tmdy::btnPrintClick()
{
    // An empty queue is not printed. btnSetupClick() has no such condition, so the layout can be
    // edited without labels waiting.
    if (!queueHasRows()) return;
    openLabelTemplate(false);
}

// The designer shows the queue's labels while the layout is changed.
void TF_Tmdy::btnSetupClick() { openLabelTemplate(true); }

// ---- TF_Tmdy_Modi -------------------------------------------------------------------------------

TF_Tmdy_Modi::TF_Tmdy_Modi()
{
    setObjectName(QStringLiteral("F_Tmdy_Modi"));
    setWindowTitle(QStringLiteral("条码数量"));
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("请输入所选商品要打印条码的数量"), this));
    auto* fields = new ui::FieldGrid(this);
    lgsn = fields->field(QStringLiteral("商品编号："), new QLabel(this));
    lgsn->setObjectName(QStringLiteral("lgsn"));
    tsl = fields->field(QStringLiteral("条码数量："), new grid::CurrencyEdit(this));
    tsl->setObjectName(QStringLiteral("tsl"));
    // One digit more than the count in the main window: up to 9999.
    wholeNumberBox(tsl, 4);
    tsl->setMinimumWidth(120);
    lay->addLayout(fields);
    auto* row = new ui::ButtonRow(this);
    btnSave = row->add(QStringLiteral("保存(F5)"), this, &TF_Tmdy_Modi::btnSaveClick);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    keys()
        .defaultAction([this] { btnSaveClick(); })
        .when(QKeyCombination(Qt::Key_Return),
              [this] {
                  // Enter saves only from the count box; with the focus elsewhere it is left
                  // unhandled here.
                  if (focusWidget() != tsl) return false;
                  btnSaveClick();
                  return true;
              })
        .escape([this] { closeForm(); });
}

void TF_Tmdy_Modi::setRow(qint64 id, const QString& goodsSn, int count)
{
    id_ = id;
    // Kept in a field until FormActivate() shows it, while the goods code goes straight into its
    // label.
    count_ = count;
    lgsn->setText(goodsSn);
}

void TF_Tmdy_Modi::FormActivate()
{
    applyUiFontSize(this);
    tsl->setValue(count_);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Tmdy_Modi::btnSaveClick()
{
    tsl->commit();
    const qint64 id = id_;
    const int count = int(tsl->value());
    const cmd::Outcome o = cmd::run([&](const cmd::Answers&) { return masterdata::changeLabelCount(id, count); });
    // A command that found nothing to do closes the dialog like a successful one; with any other
    // outcome it stays open.
    if (o.isDone() || o.status == cmd::Status::Nothing) accept();
}

}  // namespace jxc
