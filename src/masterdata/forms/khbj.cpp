/*
 * Lists the customer quotes with a search by customer, offers a goods panel from which a new quote
 * is begun, and edits a single quote in a modal form. The two forms work together through shared
 * state: runEditor sets dlgFlag to "add" or "modi", curGoodsSn names the goods item, and for a
 * change the editor reads the current record of Q_Khbj. The editor refreshes Q_Khbj after a save,
 * so the list shows the result when it closes. FormActivate opens both queries and FormClose
 * closes them.
 */
#include "masterdata/forms/khbj.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "platform/db/likepattern.h"
#include "masterdata/quotes.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QTableView>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>

namespace jxc {

namespace {

// One name serves the check in the constructor and the call in btnImportClick, so the button is
// enabled for the very window it opens.
const QString kImportWindow = QStringLiteral("TF_Khbj_Import");

}  // namespace

TF_Khbj::TF_Khbj()
{
    setWindowTitle(QStringLiteral("客户报价"));
    resize(980, 560);
    auto* lay = new QVBoxLayout(this);
    auto* tools = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btnAdd = tools->add(QStringLiteral("增加"), this, &TF_Khbj::btnAddClick);
    btnModi = tools->add(QStringLiteral("修改"), this, &TF_Khbj::btnModiClick);
    btnDel = tools->add(QStringLiteral("删除"), this, &TF_Khbj::btnDelClick);
    btnImport = tools->add(QStringLiteral("导入"), this, &TF_Khbj::btnImportClick);
    btnExport = tools->add(QStringLiteral("导出"), this, &TF_Khbj::btnExportClick);
    btnExit = tools->add(QStringLiteral("退出"), this, [this] { closeForm(); });
    tools->minimumButtonWidth(64).stretch();
    lay->addLayout(tools);
    // The button stays visible but disabled, and its tooltip tells the operator why.
    if (!isWindowBuilt(kImportWindow)) {
        btnImport->setEnabled(false);
        btnImport->setToolTip(kWindowNotBuilt);
    }

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("报价商品："), this));
    tname1 = new QLineEdit(this);
    refuseSearchSigns(tname1);
    search->addWidget(tname1);
    btnGoods = new QPushButton(QStringLiteral("..."), this);
    btnGoods->setFixedWidth(48);
    btnGoods->setToolTip(QStringLiteral("选择商品"));
    search->addWidget(btnGoods);
    search->addSpacing(16);
    search->addWidget(new QLabel(QStringLiteral("客户名称："), this));
    tname2 = new QLineEdit(this);
    refuseSearchSigns(tname2);
    search->addWidget(tname2);
    btnSearch = new QPushButton(QStringLiteral("查询(F2)"), this);
    search->addWidget(btnSearch);
    search->addStretch(1);
    lay->addLayout(search);

    auto* body = new QHBoxLayout;
    cxGrid = new grid::DBGrid(this);
    cxGrid->setQuery(&F_DataModule->Q_Khbj);
    cxGrid->setFooterVisible(true);
    cxGrid->addColumn(QStringLiteral("id"))->setVisible(false);
    cxGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 90)->setSummary(grid::SummaryKind::Count, QStringLiteral("记录数：0"));
    cxGrid->addColumn(QStringLiteral("kh_sn"))->setVisible(false);
    cxGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    cxGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGrid->addColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 140);
    grid::Column* price = cxGrid->addColumn(QStringLiteral("kb_dj"), QStringLiteral("报价"), 80);
    setMoneyColumnFormat(price);
    price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid->addColumn(QStringLiteral("kb_note"), QStringLiteral("备注"), 120);
    cxGrid->addColumn(QStringLiteral("kb_date"), QStringLiteral("报价日期"), 90);
    cxGrid->addColumn(QStringLiteral("a_name"))->setVisible(false);
    cxGrid->setAutoColumnWidth(false);
    // With automatic widths off, the columns start at the widths given above and the last visible
    // one takes the space that is left.
    cxGrid->view()->horizontalHeader()->setStretchLastSection(true);
    body->addWidget(cxGrid, 1);

    RzPanel_Goods = new QFrame(this);
    RzPanel_Goods->setFrameShape(QFrame::StyledPanel);
    auto* gl = new QVBoxLayout(RzPanel_Goods);
    goodsGrid = new grid::DBGrid(RzPanel_Goods);
    goodsGrid->setQuery(&F_DataModule->Q_Goods1);
    goodsGrid->setAutoColumnWidth(true);
    goodsGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 80);
    goodsGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    // Hidden, yet named in the filter of tname1Change, as color_name is, so a search can match
    // text that the operator does not see in the grid.
    goodsGrid->addColumn(QStringLiteral("g_jm"))->setVisible(false);
    goodsGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 40);
    goodsGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 70);
    goodsGrid->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"))->setVisible(false);
    goodsGrid->addColumn(QStringLiteral("id"))->setVisible(false);
    setMoneyColumnFormat(goodsGrid->addColumn(QStringLiteral("g_jj"), QStringLiteral("商品进价"), 70));
    setMoneyColumnFormat(goodsGrid->addColumn(QStringLiteral("g_pjjj"), QStringLiteral("平均进价"), 70));
    setMoneyColumnFormat(goodsGrid->addColumn(QStringLiteral("g_sj"), QStringLiteral("商品售价"), 70));
    goodsGrid->setMinimumWidth(520);
    gl->addWidget(goodsGrid, 1);
    auto* grow = new ui::ButtonRow(RzPanel_Goods);
    btnGoodsOK = grow->add(QStringLiteral("确定(F5)"), this, &TF_Khbj::btnGoodsOKClick);
    btnGoodsExit = grow->add(QStringLiteral("退出(Esc)"), this, &TF_Khbj::hideGoodsPanel);
    gl->addLayout(grow);
    body->addWidget(RzPanel_Goods);
    RzPanel_Goods->hide();
    lay->addLayout(body, 1);

    ui::wire(btnGoods, &QPushButton::clicked, this, &TF_Khbj::showGoodsPanel);
    ui::wire(btnSearch, &QPushButton::clicked, this, &TF_Khbj::btnSearchClick);
    ui::wire(tname1, &QLineEdit::textChanged, this, &TF_Khbj::tname1Change);
    ui::wire(cxGrid, &grid::DBGrid::cellDoubleClicked, this, &TF_Khbj::btnModiClick);
    ui::wire(goodsGrid, &grid::DBGrid::cellDoubleClicked, this, &TF_Khbj::btnGoodsOKClick);
    // Enter acts like the double click, so an item can be picked without the mouse.
    ui::wire(goodsGrid, &grid::DBGrid::keyDown, this, [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) btnGoodsOKClick();
    });
    ui::wire(tname2, &QLineEdit::returnPressed, this, &TF_Khbj::btnSearchClick);

    // Keyboard alone: F2 searches, F5 picks from the open goods panel, Esc closes the panel first.
    keys()
        .on(Qt::Key_F2, [this] { btnSearchClick(); })
        .defaultAction([this] {
            // While the panel is hidden the key does nothing; otherwise it could start a quote for
            // a goods row that nobody sees.
            if (RzPanel_Goods->isVisible()) btnGoodsOKClick();
        })
        .escape([this] {
            if (RzPanel_Goods->isVisible()) hideGoodsPanel();
            else closeForm();
        });
}

// Each activation starts with the panel hidden, the goods read anew and the quotes searched.
void TF_Khbj::FormActivate()
{
    applyUiFontSize(this);
    RzPanel_Goods->hide();
    const db::Query& customers = F_DataModule->Q_Khxx;
    // The search starts with the customer on the current row of Q_Khxx. When that query is closed
    // or empty, the box keeps the text it has.
    if (customers.isOpen() && !customers.isEmpty()) tname2->setText(customers.field(QStringLiteral("kh_name")).asString());
    // Item 00000000 and items whose g_jy is not 0 are left out, so no quote can be begun for them
    // from the panel.
    openSql(F_DataModule->Q_Goods1,
            QStringLiteral("select * from jxc_goods where g_sn<>'00000000' and g_jy=0 order by g_sn"));
    // Comes after the customer box is filled, because the search reads its text.
    btnSearchClick();
}

void TF_Khbj::FormClose()
{
    F_DataModule->Q_Khbj.close();
    F_DataModule->Q_Goods1.close();
}

// Only the customer box counts here; the goods box tname1 filters the goods panel and has no part
// in this query. The pattern is bound as a parameter and the backslash is its escape sign.
void TF_Khbj::btnSearchClick()
{
    // Quotes of every customer whose name contains the text, and none whose goods item or
    // customer is gone.
    openSql(F_DataModule->Q_Khbj,
            QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,c.kh_name from jxc_khbj a,jxc_goods b,jxc_khxx c "
                           "where a.g_sn=b.g_sn and a.kh_sn=c.kh_sn and c.kh_name like ? escape '\\' order by a.id"),
            {db::likeContains(tname2->text().trimmed())});
}

void TF_Khbj::tname1Change()
{
    // Blanks at the ends are dropped and letters raised before the match: " ab1 " is looked for as
    // "AB1", and a hit in one of the five columns is enough.
    const QString key = tname1->text().trimmed().toUpper();
    goodsGrid->setFilter(grid::Filter::containsAny({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                                    QStringLiteral("gg_name"), QStringLiteral("color_name")},
                                                   key));
}

void TF_Khbj::showGoodsPanel()
{
    // The panel is shown first, since a hidden grid cannot take the focus. With the focus there,
    // the arrow keys and Enter work at once.
    RzPanel_Goods->show();
    goodsGrid->view()->setFocus();
}

void TF_Khbj::hideGoodsPanel() { RzPanel_Goods->hide(); }

// Adding starts with the choice of an item; the editor opens only from btnGoodsOKClick.
void TF_Khbj::btnAddClick() { showGoodsPanel(); }

// Opens the editor for "add" or "modi". The caller must have set curGoodsSn before, and for "modi"
// the query must stand on the quote to change.
void TF_Khbj::runEditor(const QString& mode)
{
    hideGoodsPanel();
    dlgFlag = mode;
    {
        // The inner block destroys the editor before dlgFlag is cleared, so the mode holds for the
        // editor's whole life.
        TF_Khbj_Sele w;
        w.FormCreate();
        w.showModal();
    }
    // Cleared so that the mode does not reach the next dialog that reads dlgFlag.
    dlgFlag.clear();
}

void TF_Khbj::btnGoodsOKClick()
{
    const int row = goodsGrid->focusedRow();
    // A filter can leave the grid without rows or without a focused one; then there is no item to
    // quote.
    if (goodsGrid->rowCount() == 0 || row < 0) return;
    curGoodsSn = goodsGrid->value(row, QStringLiteral("g_sn")).toString();
    runEditor(QStringLiteral("add"));
}

// Takes the current record of the query, where btnGoodsOKClick asks the grid for its focused row.
// The editor reads the same record again for the id, price and note, so nothing may move the query
// in between.
void TF_Khbj::btnModiClick()
{
    db::Query& q = F_DataModule->Q_Khbj;
    if (!q.isOpen() || q.isEmpty()) return;
    curGoodsSn = q.field(QStringLiteral("g_sn")).asString();
    runEditor(QStringLiteral("modi"));
}

void TF_Khbj::btnDelClick()
{
    db::Query& q = F_DataModule->Q_Khbj;
    if (!q.isOpen() || q.isEmpty()) return;
    const qint64 id = q.field(QStringLiteral("id")).asLargeInt();
    const cmd::Outcome r = cmd::run([&](const cmd::Answers& a) { return masterdata::deleteQuote(id, a); });
    // A finished deletion and one that found nothing to do both reread the list; after any other
    // outcome it stays as it is.
    if (r.isDone() || r.status == cmd::Status::Nothing) q.refresh();
}

void TF_Khbj::btnImportClick()
{
    // The search runs again with the customer text still in the box, so imported quotes of other
    // customers do not appear until that text is changed.
    if (openWindow(kImportWindow, Keep::Freed) >= 0) btnSearchClick();
}

void TF_Khbj::btnExportClick()
{
    if (!F_DataModule->Q_Khbj.isEmpty()) cxGrid->exportWithDialog();
}

// ---- quote editor ------------------------------------------------------------------------------

TF_Khbj_Sele::TF_Khbj_Sele()
{
    setWindowTitle(QStringLiteral("客户报价设置"));
    auto* lay = new QVBoxLayout(this);
    groupGoods = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* info = new ui::FieldGrid(groupGoods);
    groupGoods->setLayout(info);
    // Each call makes a new label owned by the group box. The minimum width gives the texts room,
    // as they are still empty when the form is laid out.
    auto label = [this] {
        auto* l = new QLabel(groupGoods);
        l->setMinimumWidth(220);
        return l;
    };
    lSn = info->field(QStringLiteral("商品编号："), label());
    lName = info->field(QStringLiteral("商品名称："), label());
    lGg = info->field(QStringLiteral("规格型号："), label());
    lDw = info->field(QStringLiteral("单        位："), label());
    lSccs = info->field(QStringLiteral("生产厂商："), label());
    lColor = info->field(QStringLiteral("颜        色："), label());
    lKc = info->field(QStringLiteral("当前库存："), label());
    lBz = info->field(QStringLiteral("备        注："), label());
    lay->addWidget(groupGoods);
    auto* fields = new ui::FieldGrid(this);
    tbj = fields->field(QStringLiteral("商品价格："), new grid::CurrencyEdit(this));
    ui::markAlert(tbj);
    tbj->setStyleSheet(QStringLiteral("font-weight: bold;"));
    tnote = fields->field(QStringLiteral("备        注："), new QLineEdit(this));
    tnote->setMaxLength(32);
    lay->addLayout(fields);
    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &TF_Khbj_Sele::btnOKClick);
    btnCancel = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    lay->addLayout(row);
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { closeForm(); }).enterMovesFocus();
}

void TF_Khbj_Sele::FormActivate()
{
    applyUiFontSize(this);
    setMoneyEditFormat(tbj);
    // The money format is set first and then read back, so that only the length limit is changed
    // and the rest of the format stays.
    fmt::NumberFormat f = tbj->format();
    f.maxLength = 9;
    tbj->setFormat(f);
    // A query of its own leaves Q_Goods1 and its current row in the goods panel alone. Should
    // several rows share the number, the one with the lowest id is taken.
    db::Query goods(&currentDb(), QStringLiteral("goods"));
    goods.open(QStringLiteral("select * from jxc_goods where g_sn=? order by id limit 1"), {curGoodsSn});
    // An item that is not found gives empty texts instead of a read from an empty result.
    auto g = [&](const char* name) { return goods.isEmpty() ? QString() : goods.field(QString::fromLatin1(name)).asString(); };
    lSn->setText(g("g_sn"));
    lName->setText(g("g_name"));
    lGg->setText(g("gg_name"));
    lDw->setText(g("dw_name"));
    lSccs->setText(g("g_sccs"));
    lColor->setText(g("color_name"));
    lKc->setText(g("g_kc"));
    lBz->setText(g("g_bz"));
    // A new quote starts from the item's g_jj, or from 0 when the item is not found. For a change
    // the quoted price kb_dj replaces it below.
    tbj->setValue(goods.isEmpty() ? 0.0 : goods.field(QStringLiteral("g_jj")).asFloat());
    if (dlgFlag == QLatin1String("add")) {
        setWindowTitle(QStringLiteral("添加报价"));
        tnote->clear();
        // Zero marks a new quote: btnOKClick adds when it finds 0 and modifies otherwise.
        quoteId_ = 0;
    } else {
        // Any mode other than "add" lands here and needs a current record in Q_Khbj, which
        // btnModiClick has checked.
        setWindowTitle(QStringLiteral("修改报价"));
        const db::Query& q = F_DataModule->Q_Khbj;
        quoteId_ = q.field(QStringLiteral("id")).asLargeInt();
        tbj->setValue(q.field(QStringLiteral("kb_dj")).asFloat());
        tnote->setText(q.field(QStringLiteral("kb_note")).asString());
    }
    tbj->setFocus();
    tbj->selectAll();
}

void TF_Khbj_Sele::btnOKClick()
{
    // A price typed into the focused box counts before the box is left.
    if (tbj->text() != tbj->displayText()) Q_EMIT tbj->editingFinished();
    const double price = tbj->value();
    const QString note = tnote->text();
    const QString goods = curGoodsSn;
    const cmd::Outcome r = cmd::run([&](const cmd::Answers&) {
        // The customer and the goods item are passed only for a new quote; a change hands over
        // just the id, the price and the note.
        return quoteId_ == 0 ? masterdata::addQuote(curKhSn, goods, price, note) : masterdata::modifyQuote(quoteId_, price, note);
    });
    // A refusal keeps the editor open with its values, so they can be corrected. Every other
    // status, Nothing included, rereads the quotes and closes.
    if (r.status == cmd::Status::Refused) return;
    F_DataModule->Q_Khbj.refresh();
    accept();
}

}  // namespace jxc
