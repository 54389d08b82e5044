/*
 * Lets the operator choose one kit and a number of sets. A kept form is built once by the
 * constructor; FormActivate resets it and loads the kits, and from then on a change of the focused
 * row runs cxGridViewClick, which copies the kit into the labels and loads its components. The
 * result lives in the labels and the number edit rather than in the queries, so it can still be
 * read after FormClose has closed those. Confirming is reported through dlgFlag2.
 */
#include "docframe/forms/spxs_clsele.h"

#include "core/dbo.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "platform/app/messages.h"
#include "platform/db/query.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

namespace {

// One instance serves every opening, so whatever a visit changes in the widgets has to be put back
// in FormActivate.
ui::FormInstance<TF_Spxs_Clsele> F_Spxs_Clsele;

}  // namespace

TF_Spxs_Clsele* kitPicker() { return F_Spxs_Clsele.peek(); }

void registerKitPicker() { registerFormInstance(QStringLiteral("TF_Spxs_Clsele"), F_Spxs_Clsele); }

// Only builds and wires the widgets. The grids are bound to queries that are still closed; the
// data, number formats and the choice of price column wait for FormActivate, because they can
// differ between openings.
TF_Spxs_Clsele::TF_Spxs_Clsele()
{
    setWindowTitle(QStringLiteral("商品套料选择"));
    resize(820, 600);
    Q_Goods3 = new db::Query(&currentDb(), QStringLiteral("Q_Goods3"), this);
    Q_Plxx = new db::Query(&currentDb(), QStringLiteral("Q_Plxx"), this);
    auto* lay = new QVBoxLayout(this);

    auto* search = new QHBoxLayout;
    auto* keyLabel = new QLabel(QStringLiteral("输入商品编号或名称查询："), this);
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setToolTip(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    keyLabel->setBuddy(tkey);
    search->addWidget(keyLabel);
    search->addWidget(tkey, 1);
    lay->addLayout(search);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->setChildrenCollapsible(false);
    auto* top = new QWidget(split);
    auto* topLay = new QVBoxLayout(top);
    topLay->setContentsMargins(0, 0, 0, 0);
    auto* hints = new QHBoxLayout;
    hints->addWidget(new QLabel(QStringLiteral("单击商品即可选中"), top));
    hints->addStretch(1);
    hints->addWidget(new QLabel(QStringLiteral("双击确定选择"), top));
    topLay->addLayout(hints);
    cxGridView = new grid::DBGrid(top);
    cxGridView->setObjectName(QStringLiteral("cxGridView"));
    cxGridView->setQuery(Q_Goods3);
    cxGridView->setFooterVisible(true);
    // The footer reads as one phrase across two columns: the caption stands under the code and the
    // count under the name.
    cxGridView->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100)->setSummary(grid::SummaryKind::Text, QStringLiteral("记录数："));
    cxGridView->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180)->setSummary(grid::SummaryKind::Count, QStringLiteral("0"));
    cxGridView->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGridView->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGridView->addColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 60);
    // Both the price and the cost column are created here; FormActivate shows one of them
    // according to dlgFlag.
    for (const auto& [field, caption] : {std::pair{"g_sj", "预设售价"}, std::pair{"g_pjjj", "成本价"}, std::pair{"kc_sl", "库存数"}})
        cxGridView->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 80)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    topLay->addWidget(cxGridView, 1);

    auto* chosen = new QHBoxLayout;
    chosen->addWidget(new QLabel(QStringLiteral("商品名称："), top));
    gname = new QLabel(top);
    gname->setObjectName(QStringLiteral("gname"));
    chosen->addWidget(gname, 2);
    chosen->addWidget(new QLabel(QStringLiteral("商品编号："), top));
    gsn = new QLabel(top);
    gsn->setObjectName(QStringLiteral("gsn"));
    chosen->addWidget(gsn, 1);
    auto* setsLabel = new QLabel(QStringLiteral("出库套数："), top);
    chosen->addWidget(setsLabel);
    tsl = new grid::CurrencyEdit(top);
    tsl->setObjectName(QStringLiteral("tsl"));
    tsl->setMaximumWidth(110);
    setsLabel->setBuddy(tsl);
    chosen->addWidget(tsl);
    topLay->addLayout(chosen);
    split->addWidget(top);

    auto* bottom = new QWidget(split);
    auto* bottomLay = new QVBoxLayout(bottom);
    bottomLay->setContentsMargins(0, 4, 0, 0);
    auto* caption = new QLabel(QStringLiteral("商品配料信息："), bottom);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    bottomLay->addWidget(caption);
    cxGrid1View = new grid::DBGrid(bottom);
    cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
    cxGrid1View->setQuery(Q_Plxx);
    cxGrid1View->setFooterVisible(true);
    cxGrid1View->addColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 100)->setSummary(grid::SummaryKind::Text, QStringLiteral("记录数："));
    cxGrid1View->addColumn(QStringLiteral("g_name"), QStringLiteral("配料名称"), 180)->setSummary(grid::SummaryKind::Count, QStringLiteral("0"));
    cxGrid1View->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid1View->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    // These fields are summed in the footer, and FormActivate formats the cells and the sums
    // separately.
    for (const auto& [field, caption2] : {std::pair{"pl_sl", "数量"}, std::pair{"g_kc", "当前库存"}}) {
        grid::Column* c = cxGrid1View->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption2), 90);
        c->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        c->setSummary(grid::SummaryKind::Sum);
    }
    bottomLay->addWidget(cxGrid1View, 1);
    split->addWidget(bottom);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    lay->addWidget(split, 1);

    auto* row = new ui::ButtonRow(this);
    btnOK = row->add(QStringLiteral("确定(F5)"), this, &TF_Spxs_Clsele::btnOKClick);
    btnCancel = row->add(QStringLiteral("取消(Esc)"), this, &TF_Spxs_Clsele::btnCancelClick);
    lay->addLayout(row);

    ui::wire(tkey, &QLineEdit::textChanged, this, &TF_Spxs_Clsele::tkeyChange);
    // Follows the focused row rather than the mouse, so moving with the arrow keys loads the
    // components too.
    ui::wire(cxGridView, &grid::DBGrid::focusedRowChanged, this, &TF_Spxs_Clsele::cxGridViewClick);
    ui::wire(cxGridView, &grid::DBGrid::cellDoubleClicked, this, &TF_Spxs_Clsele::btnOKClick);
    keys().defaultAction([this] { btnOKClick(); }).escape([this] { btnCancelClick(); });
    // From the search box the arrow keys go down into the kits.
    keys().when(QKeyCombination(Qt::Key_Down), [this] {
        // With no kit listed the key is not taken, and the focus stays in the search box.
        if (!tkey->hasFocus() || cxGridView->rowCount() == 0) return false;
        cxGridView->view()->setFocus();
        return true;
    });
    // Enter in the search box or on a kit moves on to the number of sets.
    keys().when(QKeyCombination(Qt::Key_Return), [this] {
        // The focus sits on a child inside the grid, not on the grid itself, hence the ancestor
        // test. Elsewhere, for example in the number of sets, Enter is not taken here.
        if (!tkey->hasFocus() && !cxGridView->isAncestorOf(focusWidget())) return false;
        tsl->setFocus();
        tsl->selectAll();
        return true;
    });
}

// Gives the kept form a fresh start. The labels are emptied before the list is read and filled
// again from its first row, so an empty list leaves kitCode empty instead of returning the kit of
// the previous visit.
void TF_Spxs_Clsele::FormActivate()
{
    applyUiFontSize(this);
    gsn->clear();
    gname->clear();
    tkey->clear();
    setQtyEditFormat(tsl);
    // The length limit is added to the format that setQtyEditFormat has just set, so the order
    // matters: setting that format afterwards could drop the limit.
    fmt::NumberFormat f = tsl->format();
    f.maxLength = 9;
    tsl->setFormat(f);
    tsl->setValue(1);
    // The requisition sees what a kit costs, the sale what it sells for.
    const bool requisition = dlgFlag == u"bmly";
    cxGridView->column(QStringLiteral("g_sj"))->setVisible(!requisition);
    cxGridView->column(QStringLiteral("g_pjjj"))->setVisible(requisition);
    for (const char* money : {"g_sj", "g_pjjj"}) setMoneyColumnFormat(cxGridView->column(QString::fromLatin1(money)));
    setQtyColumnFormat(cxGridView->column(QStringLiteral("kc_sl")));
    for (const char* qty : {"pl_sl", "g_kc"}) {
        setQtyColumnFormat(cxGrid1View->column(QString::fromLatin1(qty)));
        setQtySummaryFormat(cxGrid1View->column(QString::fromLatin1(qty)));
    }
    // Set again at each activation, because the form outlives a single use and the current
    // connection may no longer be the one the constructor saw.
    Q_Goods3->setConnection(&currentDb());
    Q_Plxx->setConnection(&currentDb());
    // Without this, an empty kit list would leave the components of the last visit in the lower
    // grid.
    Q_Plxx->close();
    // Enabled kits, most sold first.
    openSql(*Q_Goods3, QStringLiteral("select a.*,a.g_kc as kc_sl from jxc_goods a where coalesce(a.g_jy,0)=0 and coalesce(a.g_tssp,0)<>0 "
                                      "order by a.g_xspl desc,a.g_sn"));
    // Clearing a search box that is already empty emits no textChanged, so the filter is reset
    // here and not left to tkeyChange.
    cxGridView->setFilter({});
    if (cxGridView->rowCount() > 0) {
        cxGridView->setFocusedRow(0);
        // Called directly, so the labels and components are filled whether or not setFocusedRow
        // reports a change of row.
        cxGridViewClick();
    }
    tkey->setFocus();
}

void TF_Spxs_Clsele::FormClose()
{
    Q_Goods3->close();
    Q_Plxx->close();
}

// Loads the components of the focused kit. Without a focused row it returns early, leaving the
// labels and components as they were.
void TF_Spxs_Clsele::cxGridViewClick()
{
    const int row = cxGridView->focusedRow();
    if (row < 0 || cxGridView->rowCount() == 0) return;
    const QString kit = cxGridView->value(row, QStringLiteral("g_sn")).toString();
    gsn->setText(kit);
    gname->setText(cxGridView->value(row, QStringLiteral("g_name")).toString());
    // The component's name, unit and stock come from its own goods row; the inner join drops a
    // component whose code has no such row. The quantity is shown as stored, not multiplied by the
    // sets: 2 stays 2 when 3 sets are entered.
    openSql(*Q_Plxx, QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name,b.g_kc from jxc_plxx a join jxc_goods b on a.pl_gsn=b.g_sn "
                                    "where a.g_sn=? order by a.id"),
            {kit});
}

// Narrows the kits already read; the query is not run again. Blanks alone count as no key and list
// everything. The short code g_jm can be searched without a column of its own, because the
// statement selects the whole goods row.
void TF_Spxs_Clsele::tkeyChange()
{
    const QString key = tkey->text().trimmed();
    cxGridView->setFilter(key.isEmpty() ? grid::Filter{}
                                        : grid::Filter::containsAny({QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"),
                                                                     QStringLiteral("gg_name")},
                                                                    key));
}

// Serves the button, the default key and a double click on a kit.
void TF_Spxs_Clsele::btnOKClick()
{
    // Confirming can happen while the number is still being typed, so the entry is committed
    // before its value is tested and later read by sets().
    tsl->commitPendingEdit();
    // Written as a negated comparison so that a value that is not a number is refused along with 0
    // and negatives; 0.5 passes. The form stays open with the focus on the entry.
    if (!(tsl->value() > 0)) {
        ui::showInfo(kKitSetsText);
        tsl->setFocus();
        return;
    }
    // Set only after the check has passed. btnCancelClick does not write it, so the caller should
    // clear it before opening the form.
    dlgFlag2 = QStringLiteral("ok");
    closeForm();
}

// The results are read straight from the widgets and hold until the next FormActivate resets them.
QString TF_Spxs_Clsele::kitCode() const { return gsn->text(); }
QString TF_Spxs_Clsele::kitName() const { return gname->text(); }
double TF_Spxs_Clsele::sets() const { return tsl->value(); }

}  // namespace jxc
