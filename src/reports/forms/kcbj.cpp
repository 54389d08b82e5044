/*
 * Runs the reminder window with two pages, goods at their stock alarm and customers' receivables,
 * and a floating customer picker for the second. Each page has a search that points a dataset of
 * F_DataModule at the current connection and opens it under its grid. The picker writes a name
 * into tKhName and a code into curKhSn, and btnSearch2Click() combines the two into its filter.
 * FormActivate() loads the first page and the customer list, pageChanged() requeries on a switch
 * of page, and FormClose() closes the three datasets.
 */
#include "reports/forms/kcbj.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/floatpanel.h"
#include "core/forms/gridformat.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/settings.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/gridfilter.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/kit.h"
#include "reports/stockqueries.h"
#include "platform/format/u16.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

ui::FormInstance<TF_Kcbj> F_Kcbj;

namespace {

// Two patterns split by the semicolon, for positive and negative amounts, so that the minus stands
// before the currency sign: -1234.5 reads -￥1,234.50.
const QString kOwedFormat = QStringLiteral("￥,0.00;-￥,0.00");

// The grid shows a dataset it is given and does not create: all three belong to F_DataModule,
// which is why FormClose() has to close them.
grid::DBGrid* newGrid(QWidget* parent, const QString& name, db::Query* q)
{
    auto* g = new grid::DBGrid(parent);
    g->setObjectName(name);
    g->setQuery(q);
    g->setFooterVisible(true);
    return g;
}

}  // namespace

TF_Kcbj::TF_Kcbj()
{
    setObjectName(s(u"F_Kcbj"));
    setWindowTitle(s(u"今日事件提醒"));
    auto* lay = new QVBoxLayout(this);
    auto* buttons = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btn_Prin = buttons->add(s(u"打印"), this, &TF_Kcbj::btn_PrinClick);
    btn_Export = buttons->add(s(u"导出"), this, &TF_Kcbj::btn_ExportClick);
    btn_Exit = buttons->add(s(u"退出"), this, [this] { closeForm(); });
    buttons->stretch();
    lay->addLayout(buttons);

    PageControl1 = new QTabWidget(this);
    // Made without a parent; addTab() below gives the page to the tab widget, which then owns it.
    TabSheet1 = new QWidget;
    auto* stock = new QVBoxLayout(TabSheet1);
    auto* bar1 = new QHBoxLayout;
    auto* keyLabel = new QLabel(s(u"输入商品相关信息进行查询："), TabSheet1);
    bar1->addWidget(keyLabel);
    tKey = new QLineEdit(TabSheet1);
    tKey->setObjectName(s(u"tKey"));
    tKey->setMinimumWidth(160);
    refuseSearchSigns(tKey);
    keyLabel->setBuddy(tKey);
    bar1->addWidget(tKey);
    btnSearch = new QPushButton(s(u"查询(F2)"), TabSheet1);
    ui::wire(btnSearch, &QPushButton::clicked, this, &TF_Kcbj::btnSearchClick);
    bar1->addWidget(btnSearch);
    bar1->addStretch(1);
    stock->addLayout(bar1);
    cxGrid1 = newGrid(TabSheet1, s(u"cxGrid1"), &F_DataModule->Q_Kcbj);
    cxGrid1->addColumn(s(u"g_sn"), s(u"商品编号"), 100)->setSummary(grid::SummaryKind::Count);
    // The count arrives as a double, so it is rounded to a whole number before it is shown: 12.0
    // becomes "记录数：12".
    cxGrid1->column(s(u"g_sn"))->setSummaryText([](double n) { return s(u"记录数：") + QString::number(qRound64(n)); });
    cxGrid1->addColumn(s(u"g_name"), s(u"商品名称"), 260);
    cxGrid1->addColumn(s(u"dw_name"), s(u"单位"), 50);
    cxGrid1->addColumn(s(u"gg_name"), s(u"规格型号"), 90);
    cxGrid1->addColumn(s(u"color_name"), s(u"颜色"), 60);
    cxGrid1->addColumn(s(u"kc"), s(u"当前库存"), 80);
    cxGrid1->addColumn(s(u"g_zdkc"), s(u"最低库存"), 80);
    // The columns share the page's width: a long goods name was cut beside an empty half of the list.
    cxGrid1->setAutoColumnWidth(true);
    cxGrid1->setAutoWidthKeepsOwnWidths(true);
    stock->addWidget(cxGrid1, 1);
    PageControl1->addTab(TabSheet1, s(u"商品库存量报警"));

    TabSheet2 = new QWidget;
    auto* owed = new QVBoxLayout(TabSheet2);
    auto* bar2 = new QHBoxLayout;
    auto* khLabel = new QLabel(s(u"客户名称："), TabSheet2);
    bar2->addWidget(khLabel);
    tKhName = new QLineEdit(TabSheet2);
    tKhName->setObjectName(s(u"tKhName"));
    tKhName->setPlaceholderText(s(u"回车键开始查询"));
    tKhName->setMinimumWidth(160);
    // Key presses in the customer box go through eventFilter() first, which opens the picker and
    // moves its row while the cursor stays in the box.
    tKhName->installEventFilter(this);
    khLabel->setBuddy(tKhName);
    bar2->addWidget(tKhName);
    btnKhSele = ui::pickButton(TabSheet2);
    ui::wire(btnKhSele, &QPushButton::clicked, this, &TF_Kcbj::btnKhSeleClick);
    bar2->addWidget(btnKhSele);
    btnSearch2 = new QPushButton(s(u"查询(F2)"), TabSheet2);
    ui::wire(btnSearch2, &QPushButton::clicked, this, &TF_Kcbj::btnSearch2Click);
    bar2->addWidget(btnSearch2);
    bar2->addStretch(1);
    owed->addLayout(bar2);
    cxGrid2 = newGrid(TabSheet2, s(u"cxGrid2"), &F_DataModule->Q_Sjtx1);
    cxGrid2->addColumn(s(u"kh_name"), s(u"客户名称"), 160)->setSummary(grid::SummaryKind::Count);
    cxGrid2->column(s(u"kh_name"))->setSummaryText([](double n) { return s(u"记录数：") + QString::number(qRound64(n)); });
    cxGrid2->addColumn(s(u"gl_djh"), s(u"单据号"), 120);
    cxGrid2->addColumn(s(u"k_rq"), s(u"开单日期"), 130);
    grid::Column* ljje = cxGrid2->addColumn(s(u"k_ljje"), s(u"欠款金额"), 100);
    ljje->setDisplayFormat(kOwedFormat);
    ljje->setTextColor(kFigureRed);
    ljje->setSummary(grid::SummaryKind::Sum, kOwedFormat);
    ljje->setSummaryColor(kFigureRed);
    cxGrid2->addColumn(s(u"k_fkfs"), s(u"收款方式"), 80);
    // "增加应收款(抹零)" whole; the note takes what the page has left.
    cxGrid2->addColumn(s(u"k_djtxt"), s(u"单据类型"), 130);
    cxGrid2->addColumn(s(u"k_note"), s(u"备注"), 150);
    cxGrid2->view()->horizontalHeader()->setStretchLastSection(true);
    owed->addWidget(cxGrid2, 1);
    PageControl1->addTab(TabSheet2, s(u"我方收款提醒"));
    lay->addWidget(PageControl1, 1);
    // Wired after both addTab() calls, because adding the first page already emits currentChanged.
    // pageChanged() would then run during construction and use RzPanel_Kh, which is created
    // further down.
    ui::wire(PageControl1, &QTabWidget::currentChanged, this, &TF_Kcbj::pageChanged);

    // The customer picker floats under the customer box.
    RzPanel_Kh = new QFrame(this);
    styleFloatPanel(RzPanel_Kh);
    auto* picker = new QVBoxLayout(RzPanel_Kh);
    cbAll = new QCheckBox(s(u"查询全部客户"), RzPanel_Kh);
    ui::wire(cbAll, &QCheckBox::clicked, this, &TF_Kcbj::cbAllClick);
    picker->addWidget(cbAll);
    // Fed by the customer list that FormActivate() opens. Typing narrows it with a grid filter,
    // without another query.
    cxGrid3 = newGrid(RzPanel_Kh, s(u"cxGrid3"), &F_DataModule->Q_Khxx);
    cxGrid3->setFooterVisible(false);
    cxGrid3->addColumn(s(u"kh_sn"), s(u"编号"), 70);
    cxGrid3->addColumn(s(u"kh_name"), s(u"客户名称"), 140);
    cxGrid3->addColumn(s(u"kh_lxr"), s(u"联系人"), 70);
    cxGrid3->addColumn(s(u"kh_tele"), s(u"联系电话"), 90);
    cxGrid3->addColumn(s(u"kh_address"), s(u"联系地址"), 140);
    ui::wire(cxGrid3, &grid::DBGrid::cellDoubleClicked, this, &TF_Kcbj::btnOkClick);
    picker->addWidget(cxGrid3, 1);
    auto* row = new ui::ButtonRow(RzPanel_Kh);
    btnOk = row->add(s(u"确定(F5)"), this, &TF_Kcbj::btnOkClick);
    btnExit = row->add(s(u"退出(Esc)"), this, &TF_Kcbj::btnExitClick);
    picker->addLayout(row);
    // Starts hidden: pickerShown() decides what Escape, F5 and the arrow keys do.
    RzPanel_Kh->hide();
    // Has to come after the last button is made, as it reaches those that exist by now. In a
    // dialog an auto-default button would otherwise answer Enter pressed in a text box.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    // Escape works in two steps: it closes the picker if that is open, and the window on the next
    // press.
    keys().escape([this] {
        if (pickerShown())
            btnExitClick();
        else
            closeForm();
    });
    keys().on(Qt::Key_F5, [this] {
        if (pickerShown()) btnOkClick();
    });
    // Both pages label their search "F2", so the key has to choose by the page on view.
    keys().on(Qt::Key_F2, [this] {
        if (receivablesPageShown())
            btnSearch2Click();
        else
            btnSearchClick();
    });
    resize(960, 600);
}

// isVisibleTo() asks whether the panel is hidden with respect to this form, so the answer does not
// depend on the form itself being on screen.
bool TF_Kcbj::pickerShown() const { return RzPanel_Kh->isVisibleTo(this); }

bool TF_Kcbj::receivablesPageShown() const { return PageControl1->currentWidget() == TabSheet2; }

void TF_Kcbj::FormActivate()
{
    applyUiFontSize(this);
    tKey->clear();
    cxGrid1->column(s(u"color_name"))->setVisible(isFlagNotOff(csYs));
    {
        // Going back to the first page would otherwise run pageChanged() if the window was last
        // left on the second, and query twice. With the signal blocked, the search has to be
        // called here.
        const QSignalBlocker quiet(PageControl1);
        btnSearchClick();
        PageControl1->setCurrentWidget(TabSheet1);
    }
    // pageChanged() hides this button on the receivables page and was kept from running above, so
    // it is shown again here.
    btn_Prin->setVisible(true);
    // Without the right the receivables page has no tab. The first page is already current by now,
    // so hiding the tab does not force a change of page.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet2), hasRight(s(u"wlzk"), 3));
    db::Query& customers = F_DataModule->Q_Khxx;
    customers.setConnection(&currentDb());
    // A null kh_forbid counts as 0, so such a customer is listed. The join on kt_sn leaves out a
    // customer whose type has no row in jxc_khtype.
    openSql(customers, s(u"select a.*,b.kt_name as ktname from jxc_khxx a,jxc_khtype b where a.kt_sn=b.kt_sn "
                         "and coalesce(a.kh_forbid,0)=0 order by a.id"));
    for (const char16_t* f : {u"kc", u"g_zdkc"}) setQtyColumnFormat(cxGrid1->column(s(f)));
    // The clerk types the goods first; the first button is "打印", which a stray Space would press.
    tKey->setFocus();
}

void TF_Kcbj::FormClose()
{
    // Hidden on closing, so the next opening does not start with the picker over the page.
    RzPanel_Kh->hide();
    F_DataModule->Q_Kcbj.close();
    F_DataModule->Q_Sjtx1.close();
    F_DataModule->Q_Khxx.close();
}

void TF_Kcbj::pageChanged(int)
{
    // The picker belongs to the receivables page but is a child of the form, so it would stay over
    // the other page after a switch.
    RzPanel_Kh->hide();
    const bool owed = receivablesPageShown();
    btn_Prin->setVisible(!owed);
    if (owed) {
        // Emptied before the search, which then lists all customers whatever code curKhSn still
        // holds.
        tKhName->clear();
        btnSearch2Click();
    } else {
        btnSearchClick();
    }
    // Each page starts on its box.
    (owed ? tKhName : tKey)->setFocus();
}

void TF_Kcbj::btnSearchClick()
{
    const reports::LedgerReportSql sql = reports::stockAlarmSql(tKey->text());
    db::Query& rows = F_DataModule->Q_Kcbj;
    rows.setConnection(&currentDb());
    openSql(rows, sql.sql, sql.params);
}

void TF_Kcbj::btnSearch2Click()
{
    const QString name = tKhName->text().trimmed();
    // A name typed without picking filters on the code picked last.
    std::optional<QString> who;
    // An empty `who` means no customer filter; both a blank box and the words "全部客户" lead there.
    // With any other text the filter is the code in curKhSn, not the text itself.
    if (!name.isEmpty() && name != u"全部客户") who = curKhSn;
    const reports::LedgerReportSql sql = reports::receivableReminderSql(who);
    db::Query& rows = F_DataModule->Q_Sjtx1;
    rows.setConnection(&currentDb());
    openSql(rows, sql.sql, sql.params);
}

void TF_Kcbj::btn_PrinClick()
{
    if (receivablesPageShown()) return;
    report::Report r;
    if (!report::loadReportTemplate(r, s(u"kcbjb.fr3"))) return;
    // The heading's company lines; the list itself needs no values.
    setCompanyVariables(r);
    // The template finds its rows under this name, so the name must agree with the one used in
    // kcbjb.fr3. The dataset is the one under the grid, so the print follows the last search.
    r.setDataset(s(u"Q_Kcbj"), &F_DataModule->Q_Kcbj);
    r.showReport();
}

void TF_Kcbj::btn_ExportClick()
{
    // The two pages export differently: this one asks for a path here, and an empty path means the
    // clerk cancelled; the other leaves the dialog to the grid. Neither exports an empty list.
    if (!receivablesPageShown()) {
        if (cxGrid1->rowCount() == 0) return;
        const QString path = ui::saveFileAs(QString(), s(u"Excel 97-2003 工作簿 (*.xls)"));
        if (path.isEmpty()) return;
        cxGrid1->exportToFile(path);
        return;
    }
    if (cxGrid2->rowCount() == 0) return;
    cxGrid2->exportWithDialog();
}

void TF_Kcbj::showPicker()
{
    // The panel is 560 wide at most and keeps 20 less than the form: a form of 960 gives 560, one
    // of 500 gives 480.
    placeFloatPanel(RzPanel_Kh, tKhName, std::min(560, width() - 20), 0, 180, 320);
    RzPanel_Kh->show();
}

void TF_Kcbj::btnKhSeleClick()
{
    // "查询全部客户" is an action more than a state, so it is cleared whenever the picker opens; the
    // next tick then triggers it again.
    cbAll->setChecked(false);
    showPicker();
}

void TF_Kcbj::tKhNameKeyDown()
{
    cbAll->setChecked(false);
    showPicker();
    // A customer is kept if any of the three fields matches the trimmed text, so name, kh_jm and
    // number can all be typed into the one box.
    cxGrid3->setFilter(grid::Filter::containsAny({s(u"kh_name"), s(u"kh_jm"), s(u"kh_sn")}, tKhName->text().trimmed()));
}

void TF_Kcbj::btnOkClick()
{
    if (cxGrid3->rowCount() == 0) return;
    // A freshly filtered list takes its first customer.
    const int row = std::max(0, cxGrid3->focusedRow());
    // Name and code are both set before the search, which looks at the name to see whether to
    // filter and at the code for what to filter on. A double click in the list comes this way too.
    tKhName->setText(cxGrid3->value(row, s(u"kh_name")).toString());
    curKhSn = cxGrid3->value(row, s(u"kh_sn")).toString();
    RzPanel_Kh->hide();
    btnSearch2Click();
}

void TF_Kcbj::btnExitClick() { RzPanel_Kh->hide(); }

void TF_Kcbj::cbAllClick()
{
    // Clearing the tick does nothing. Setting it drops both name and code, closes the picker and
    // lists the receivables of all customers.
    if (!cbAll->isChecked()) return;
    tKhName->clear();
    curKhSn.clear();
    RzPanel_Kh->hide();
    btnSearch2Click();
}

bool TF_Kcbj::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (o == tKhName) {
            // The list is worked from the box: arrows move its row.
            if (pickerShown() && (k == Qt::Key_Down || k == Qt::Key_Up)) {
                // The row is held within the list: with 5 rows, Down on row 4 gives 5 and is cut
                // back to 4, and from -1 both arrows land on 0. The inner max keeps the upper
                // bound at 0 for an empty list, since std::clamp needs bounds in order.
                const int row = std::clamp(cxGrid3->focusedRow() + (k == Qt::Key_Down ? 1 : -1), 0,
                                           std::max(0, cxGrid3->rowCount() - 1));
                if (cxGrid3->rowCount() > 0) cxGrid3->setFocusedRow(row);
                // The arrow is used up here, even over an empty list, so the text box does not act
                // on it as well.
                return true;
            }
            // These keys have their own meaning in the window or move the focus, so they must not
            // open the picker. Escape, for one, would otherwise bring back the panel it is meant
            // to close.
            const bool command = k == Qt::Key_Escape || k == Qt::Key_F2 || k == Qt::Key_F5 || k == Qt::Key_Tab ||
                                 k == Qt::Key_Backtab;
            if (!command) tKhNameKeyDown();
        }
    }
    // Keys that are not used up go on to the base class, so typed characters still reach the box.
    return ui::Form::eventFilter(o, e);
}

}  // namespace jxc
