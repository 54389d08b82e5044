/*
 * Runs the goods maintenance window: a class tree on the left, a goods list on the right, and the
 * commands that change, import, export, print or picture the goods. Search text, class and the
 * disabled-goods switch go into the catalogue object cat_, which supplies the filter and opens the
 * shared query Q_Goods that the grid shows. The catalogue's search mode decides whether a new
 * search queries again (reopenList) or only filters the open rows (applyInPlaceFilter). Commands
 * that change goods mostly take their target from Q_Goods or the grid's selection, then reopen the
 * list on the same goods code. Other windows are opened by name and trade values through globals
 * such as dlgFlag, djCaller and curGoodsSn, which are set before the call and cleared after it.
 * FormActivate has to run before the list is used, as it builds the catalogue for the current
 * settings and opens the class query.
 */
#include "masterdata/forms/spxxgl.h"

#include "core/datamodule.h"
#include "core/forms/gridformat.h"
#include "core/forms/gridmsg.h"
#include "core/forms/searchkey.h"
#include "core/forms/uifont.h"
#include "core/forms/windowopen.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "masterdata/forms/classtree.h"
#include "masterdata/goodsclass.h"
#include "masterdata/goodsclassmove.h"
#include "masterdata/goodslabels.h"
#include "masterdata/goodspicture.h"
#include "platform/app/messages.h"
#include "platform/format/datetime.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "platform/report/report.h"
#include "platform/report/templatefile.h"
#include "platform/ui/kit.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QResizeEvent>
#include <QScreen>
#include <QSet>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

namespace {

// Stands in djCaller while the add window is open; kModiCaller does the same in dlgCaller for the
// modify window.
const QString kCaller = QStringLiteral("spxxgl");
const QString kModiCaller = QStringLiteral("spxxgl_modi");
// FormActivate loads the grid layout under this name and N_LayoutClick works on the same one; the
// two have to agree for a layout to come back.
const QString kLayoutName = QStringLiteral("spxxgl");
// Two captions for one field: this one for the mode that searches while typing, the next for the
// mode that waits for Enter. FormActivate picks between them.
const QString kKeyLabel = QStringLiteral("输入商品相关信息查询商品(F6)：");
const QString kKeyLabelEnter = QStringLiteral("输入商品相关信息,回车查询(F6)：");
const QString kChooseClass = QStringLiteral("请选择类别！");

// The windows of other modules this one opens.
const QString kModifyWindow = QStringLiteral("TF_Spxxgl_Modi");
const QString kShortCodeWindow = QStringLiteral("TF_Spxxgl_JmModi");
const QString kAddWindow = QStringLiteral("TF_Spxxgl_Add");
const QString kPictureViewer = QStringLiteral("TF_Spxxgl_Pic2");

// The list's columns: field, caption, width, shown. Columns without a caption are bound for the
// filter, the prints and the windows that read the focused row.
struct ColumnSpec {
    // Plain ASCII, since buildGrid reads it with fromLatin1; it is also the key for
    // cxGrid->column() and cxGrid->value().
    const char* field;
    const char16_t* caption;
    // In pixels; 0 is passed on as -1, so no width is set from here.
    int width;
    // Only the starting state: a stored layout and then setColumnVisibility can change it on
    // activation.
    bool shown;
};
// Columns are added in this order. buildGrid and setColumnVisibility look several of them up by
// field name and use the result straight away, so a field named there must keep its entry here;
// the selection commands likewise need id.
const ColumnSpec kColumns[] = {
    {"g_sn", u"商品编号", 90, true},       {"g_name", u"商品名称", 170, true},   {"hj_name", u"所在货架", 80, true},
    {"gc_name", u"商品类别", 90, true},    {"dw_name", u"单位", 44, true},       {"gg_name", u"产品规格", 80, true},
    {"g_bzq", u"保质期", 60, false},       {"g_tym", u"通用名", 80, false},      {"g_yjlx", u"药剂类型", 70, false},
    {"g_qc", u"商品全名", 120, false},     {"g_qgd", u"屈光度", 60, false},      {"g_sgd", u"散光度", 60, false},
    {"g_zdkc", u"最低库存", 64, true},     {"g_kc", u"当前库存", 84, true},      {"dw_name2", u"单位2", 48, true},
    {"fzkc", u"单位2库存", 72, true},      {"g_zhxs", u"转换系数", 64, true},    {"g_iszp", u"赠品", 40, true},
    {"g_jy", u"禁用", 40, true},           {"g_tjsp", u"特价商品", 60, false},   {"g_jj", u"预设进价", 76, true},
    {"g_sj", u"预设售价", 76, true},       {"g_jm", u"名称简码", 80, false},     {"g_sptm", u"商品条码", 110, true},
    {"g_clxs", u"拆零系数", 60, false},    {"g_dzll", u"打折率", 60, false},     {"g_tcje", u"提成金额", 70, false},
    {"g_sj1", u"一级价格", 70, true},      {"g_sj2", u"二级价格", 70, true},     {"g_sj3", u"三级价格", 70, true},
    {"g_sj4", u"四级价格", 70, true},      {"g_sj5", u"五级价格", 70, true},     {"g_gdcbj", u"销售成本价", 76, true},
    {"color_name", u"颜色", 60, true},     {"g_sccs", u"产品产地", 90, true},    {"g_bz", u"备注", 140, true},
    {"g_scjj", u"", 0, false},             {"g_cbj", u"", 0, false},             {"g_pjjj", u"", 0, false},
    {"gc_cid", u"", 0, false},             {"gc_sn", u"", 0, false},             {"ghs_sn", u"", 0, false},
    {"id", u"", 0, false},
};

// The yes/no columns, shown as check marks.
bool isCheckColumn(const QString& f)
{
    // A new yes/no field must be added here as well as to kColumns, or buildGrid gives it no check
    // box.
    return f == u"g_iszp" || f == u"g_jy" || f == u"g_tjsp" || f == u"g_gdcbj";
}

}  // namespace

// Builds the widgets once and loads no rows. The catalogue made here is a placeholder in typing
// mode; FormActivate replaces it with one that follows the setting.
TF_Spxxgl::TF_Spxxgl() : cat_(std::make_unique<masterdata::GoodsCatalog>(false))
{
    setObjectName(QStringLiteral("F_Spxxgl"));
    setWindowTitle(QStringLiteral("商品信息管理"));
    // Keeps the window inside the usable screen. With 1366 x 728 available it becomes 1240 wide
    // (1350 would fit) and 688 high (728 - 40, less than 720).
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        const QSize avail = s->availableSize();
        resize(std::min(1240, avail.width() - 16), std::min(720, avail.height() - 40));
    } else {
        resize(1100, 680);
    }
    auto* lay = new QVBoxLayout(this);
    lay->setSpacing(6);

    auto* tools = new ui::ButtonRow(this, ui::ButtonRow::Align::Left);
    btnAdd = tools->add(QStringLiteral("增加"), this, &TF_Spxxgl::btnAddClick);
    btnModi = tools->add(QStringLiteral("修改"), this, &TF_Spxxgl::btnModiClick);
    btnDel = tools->add(QStringLiteral("删除"), this, &TF_Spxxgl::btnDelClick);
    btnExport = tools->add(QStringLiteral("导出"), this, &TF_Spxxgl::btnExportClick);
    btnImport = tools->add(QStringLiteral("导入"), this, &TF_Spxxgl::btnImportClick);
    btnPrint = tools->add(QStringLiteral("打印"), this, &TF_Spxxgl::btnPrintClick);
    btnTm = tools->add(QStringLiteral("条码"), this, &TF_Spxxgl::btnTmClick);
    btnOtherImport = tools->add(QStringLiteral("其他导入操作"));
    otherImportMenu = new QMenu(this);
    N_ImportFzdw = otherImportMenu->addAction(QStringLiteral("导入辅助单位(&X)"));
    N_ImportDj = otherImportMenu->addAction(QStringLiteral("导入商品单价(&Y)"));
    N_ImportKw = otherImportMenu->addAction(QStringLiteral("导入商品库位(&Z)"));
    btnOtherImport->setMenu(otherImportMenu);
    btnExit = tools->add(QStringLiteral("退出"), this, [this] { closeForm(); });
    tools->minimumButtonWidth(64).stretch();
    lay->addLayout(tools);

    auto* search = new QHBoxLayout;
    lKey = new QLabel(kKeyLabel, this);
    search->addWidget(lKey);
    tkey = new QLineEdit(this);
    tkey->setObjectName(QStringLiteral("tkey"));
    tkey->setMinimumWidth(220);
    tkey->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    tkey->setToolTip(tkey->placeholderText());
    refuseSearchSigns(tkey);
    lKey->setBuddy(tkey);
    search->addWidget(tkey, 1);
    btnSearch = new QPushButton(QStringLiteral("查询"), this);
    search->addWidget(btnSearch);
    search->addSpacing(12);
    chkDisp = new QCheckBox(QStringLiteral("显示禁用商品"), this);
    chkPic = new QCheckBox(QStringLiteral("单击显示图片"), this);
    search->addWidget(chkDisp);
    search->addWidget(chkPic);
    search->addStretch(1);
    lay->addLayout(search);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(buildClassPanel());
    buildGrid();
    splitter->addWidget(cxGrid);
    // Extra width goes to the list when the window grows; the class panel keeps its own.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({220, 1000});
    // Keeps either pane from being dragged down to nothing.
    splitter->setChildrenCollapsible(false);
    lay->addWidget(splitter, 1);

    // Belongs to no layout, so it floats over the list; placePicture gives it its position.
    Image_Pic = new QLabel(this);
    Image_Pic->setObjectName(QStringLiteral("Image_Pic"));
    Image_Pic->setFixedSize(240, 200);
    Image_Pic->setFrameShape(QFrame::Box);
    Image_Pic->setAlignment(Qt::AlignCenter);
    // A picture seldom fills the frame exactly; without a filled background the list would show
    // through around it.
    Image_Pic->setAutoFillBackground(true);
    Image_Pic->setToolTip(QStringLiteral("单击关闭图片"));
    // A QLabel has no click signal, so eventFilter catches the mouse press.
    Image_Pic->installEventFilter(this);
    Image_Pic->hide();

    // Comes after the tree, the grid and the tool buttons, because it connects to the first two
    // and stores pointers to some of the buttons in laterWindows_.
    buildMenus();

    // textEdited reports only what the user types, so clearing the field from code starts no
    // search.
    ui::wire(tkey, &QLineEdit::textEdited, this, &TF_Spxxgl::tkeyChange);
    ui::wire(tkey, &QLineEdit::returnPressed, this, &TF_Spxxgl::tkeyEnter);
    ui::wire(btnSearch, &QPushButton::clicked, this, &TF_Spxxgl::btnSearchClick);
    // toggled also fires when code changes the box. showDisabledAfterChange relies on that, and
    // FormActivate has to block it.
    ui::wire(chkDisp, &QCheckBox::toggled, this, &TF_Spxxgl::chkDispClick);
    ui::wire(chkPic, &QCheckBox::toggled, this, &TF_Spxxgl::chkPicClick);
    // The three extra imports work on goods already there, so with an empty list the click does
    // nothing.
    ui::wire(N_ImportFzdw, &QAction::triggered, this, [this] {
        if (hasRows()) openForOneUse(QStringLiteral("TF_Spxxgl_ImportFzdw"));
    });
    ui::wire(N_ImportDj, &QAction::triggered, this, [this] {
        if (hasRows()) openForOneUse(QStringLiteral("TF_Spxxgl_ImportDj"));
    });
    ui::wire(N_ImportKw, &QAction::triggered, this, [this] {
        if (hasRows()) openForOneUse(QStringLiteral("TF_Spxxgl_ImportKw"));
    });

    // Keyboard alone: Enter on a class shows it as a click does, Enter on a goods row modifies it,
    // and the menu key (or Shift+F10) opens the tree's or the list's menu.
    const auto inTree = [this] { return focusWidget() == DBTreeView; };
    // Keyboard focus sits in the table view inside the grid, not in the DBGrid around it, so the
    // inner view is what must be compared.
    const auto inList = [this] { return focusWidget() == cxGrid->view(); };
    // Opens the menu under the current node or row and answers whether the key was used. The
    // tree's menu is brought up to date by hand here, while the goods menu does it itself through
    // aboutToShow. The item rectangles are in viewport coordinates, hence the mapping through the
    // viewport.
    const auto menuKey = [this, inTree, inList] {
        if (inTree()) {
            classMenuPopup();
            const QRect r = DBTreeView->visualItemRect(DBTreeView->currentItem());
            classMenu->popup(DBTreeView->viewport()->mapToGlobal(r.bottomLeft()));
            return true;
        }
        if (inList()) {
            const QRect r = cxGrid->view()->visualRect(cxGrid->view()->currentIndex());
            // With no current row the rectangle is invalid, and the menu opens at the list's top
            // left corner.
            goodsMenu->popup(cxGrid->view()->viewport()->mapToGlobal(r.isValid() ? r.bottomLeft() : QPoint(0, 0)));
            return true;
        }
        return false;
    };
    keys()
        .on(Qt::Key_F6,
            [this] {
                tkey->setFocus();
                tkey->selectAll();
            })
        .when(QKeyCombination(Qt::Key_Return),
              [this, inTree, inList] {
                  // Outside the tree and the list the answer is false, so Enter in a search field
                  // is not taken for a goods command.
                  if (inTree()) DBTreeViewClick();
                  else if (inList()) btnModiClick();
                  else return false;
                  return true;
              })
        .when(QKeyCombination(Qt::Key_Menu), menuKey)
        .when(QKeyCombination(Qt::ShiftModifier, Qt::Key_F10), menuKey)
        .escape([this] { closeForm(); });
}

TF_Spxxgl::~TF_Spxxgl() = default;

// Builds the class search row and the tree, but binds no query to the tree; FormActivate does that
// once the class query is open.
QWidget* TF_Spxxgl::buildClassPanel()
{
    auto* panel = new QWidget(this);
    auto* l = new QVBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("类别名称："), panel);
    row->addWidget(label);
    tname = new QLineEdit(panel);
    tname->setObjectName(QStringLiteral("tname"));
    tname->setPlaceholderText(QStringLiteral("名称或简码"));
    refuseSearchSigns(tname);
    label->setBuddy(tname);
    row->addWidget(tname, 1);
    btnClassSearch = new QPushButton(QStringLiteral("查找"), panel);
    btnClassSearch->setMinimumWidth(48);
    row->addWidget(btnClassSearch);
    l->addLayout(row);
    DBTreeView = new grid::DBTreeView(panel);
    DBTreeView->setObjectName(QStringLiteral("DBTreeView"));
    l->addWidget(DBTreeView, 1);
    panel->setMinimumWidth(180);

    // Typing only moves the tree's selection; Enter and the button also make the list follow the
    // class.
    ui::wire(tname, &QLineEdit::textEdited, this, &TF_Spxxgl::tnameKeyTyped);
    ui::wire(tname, &QLineEdit::returnPressed, this, &TF_Spxxgl::btnClassSearchClick);
    ui::wire(btnClassSearch, &QPushButton::clicked, this, &TF_Spxxgl::btnClassSearchClick);
    ui::wire(DBTreeView, &grid::DBTreeView::nodeClicked, this, &TF_Spxxgl::DBTreeViewClick);
    return panel;
}

void TF_Spxxgl::buildGrid()
{
    cxGrid = new grid::DBGrid(this);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    // Binds the grid to the data module's shared query, so the grid's focused row and the query's
    // current row are what focusedSn and the commands depend on.
    cxGrid->setQuery(&goods());
    cxGrid->setFooterVisible(true);
    cxGrid->setMultiSelect(true);
    // A click on a header is not sorted in the grid: it arrives at sortChanged, and the catalogue
    // puts the order into a new query.
    cxGrid->setSortMode(grid::SortMode::Requery);
    cxGrid->setAutoColumnWidth(false);
    for (const ColumnSpec& s : kColumns) {
        const QString f = QString::fromLatin1(s.field);
        // The uncaptioned columns carry width 0 and get -1 instead, so no zero width is ever set.
        grid::Column* c = cxGrid->addColumn(f, QString::fromUtf16(s.caption), s.width > 0 ? s.width : -1);
        c->setVisible(s.shown);
        if (isCheckColumn(f)) c->setEditor(grid::EditorKind::CheckBox).setAlignment(Qt::AlignCenter);
    }
    cxGrid->column(QStringLiteral("g_sn"))->setSummary(grid::SummaryKind::Text, masterdata::kFooterCaption);
    cxGrid->column(QStringLiteral("g_name"))->setSummary(grid::SummaryKind::Count, QStringLiteral("0"));
    // The list may hold a part of the goods only (a filter, disabled goods shown), and reads its
    // rows as they come into sight: the footer's stock comes from the catalogue over the whole
    // filtered set, not from the rows read.
    grid::Column* stock = cxGrid->column(QStringLiteral("g_kc"));
    stock->setSummary(grid::SummaryKind::Given);
    // The footer fetches the sum through this getter when it is drawn afresh, so stockSum_ must be
    // set before refreshFooter is called.
    stock->setGivenSummary([this] { return stockSum_; });
    stock->setSummaryColor(QColor(0xe5, 0x39, 0x35));
    cxGrid->view()->horizontalHeader()->setStretchLastSection(true);

    ui::wire(cxGrid, &grid::DBGrid::cellDoubleClicked, this, &TF_Spxxgl::btnModiClick);
    ui::wire(cxGrid, &grid::DBGrid::cellClicked, this, &TF_Spxxgl::cxGridCellClick);
    ui::wire(cxGrid, &grid::DBGrid::sortChanged, this, &TF_Spxxgl::sortChanged);
}

// Needs DBTreeView, cxGrid and the import actions to exist, since it connects to them and lists
// them in laterWindows_.
void TF_Spxxgl::buildMenus()
{
    classMenu = new QMenu(this);
    N_Create = classMenu->addAction(QStringLiteral("创建类别(&W)"));
    N_Rename = classMenu->addAction(QStringLiteral("重命名(&X)"));
    N_Delete = classMenu->addAction(QStringLiteral("删除类别(&Y)"));
    classMenu->addSeparator();
    N_Move = classMenu->addAction(QStringLiteral("类别移动(&Z)"));
    ui::wire(N_Create, &QAction::triggered, this, &TF_Spxxgl::N_CreateClick);
    ui::wire(N_Rename, &QAction::triggered, this, &TF_Spxxgl::N_RenameClick);
    ui::wire(N_Delete, &QAction::triggered, this, &TF_Spxxgl::N_DeleteClick);
    ui::wire(N_Move, &QAction::triggered, this, &TF_Spxxgl::N_MoveClick);
    ui::wire(DBTreeView, &grid::DBTreeView::popupRequested, this, [this](const QPoint& at) {
        classMenuPopup();
        classMenu->popup(at);
    });

    goodsMenu = new QMenu(this);
    // Adds an entry to the goods menu and connects it in one step; handlers may be methods or
    // lambdas.
    auto item = [this](const QString& text, auto handler) {
        QAction* a = goodsMenu->addAction(text);
        ui::wire(a, &QAction::triggered, this, handler);
        return a;
    };
    N_Modi = item(QStringLiteral("修改(&M)"), &TF_Spxxgl::btnModiClick);
    N_Del = item(QStringLiteral("删除(&N)"), &TF_Spxxgl::btnDelClick);
    goodsMenu->addSeparator();
    N_Copy = item(QStringLiteral("复制(&O)"), &TF_Spxxgl::N_CopyClick);
    N_Paste = item(QStringLiteral("粘贴(&P)"), &TF_Spxxgl::N_PasteClick);
    goodsMenu->addSeparator();
    N_Class = item(QStringLiteral("修改类别(&Q)"), &TF_Spxxgl::N_ClassClick);
    N_BatchDel = item(QStringLiteral("批量删除(&R)"), [this] {
        if (hasRows()) openForOneUse(QStringLiteral("TF_Spxxgl_Dele"));
    });
    N_Zdkc = item(QStringLiteral("修改最低库存(&I)"), [this] {
        if (hasRows()) openForOneUse(QStringLiteral("TF_Spxxgl_Zdkc"));
    });
    N_Forbid = goodsMenu->addAction(QStringLiteral("禁用(&S)"));
    // Qt flips a checkable action's mark before triggered fires, so the handler receives the
    // wanted state. For goods with g_jy false the popup shows no mark, and a click then calls
    // N_ForbidClick with true.
    N_Forbid->setCheckable(true);
    ui::wire(N_Forbid, &QAction::triggered, this, &TF_Spxxgl::N_ForbidClick);
    N_BatchForbid = item(QStringLiteral("批量禁用(&T)"), &TF_Spxxgl::N_BatchForbidClick);
    N_Jm = item(QStringLiteral("修改简码(&U)"), &TF_Spxxgl::N_JmClick);
    N_ShowClass = item(QStringLiteral("显示该类别商品(&V)"), &TF_Spxxgl::N_ShowClassClick);
    goodsMenu->addSeparator();
    N_FixedCost = item(QStringLiteral("预设进价作为销售成本价(&G)"), &TF_Spxxgl::N_FixedCostClick);
    N_UnfixedCost = item(QStringLiteral("取消预设进价作为销售成本价(&H)"), &TF_Spxxgl::N_UnfixedCostClick);
    N_Pfj = item(QStringLiteral("批量定义批发价(&W)"), [this] {
        if (hasRows()) openForOneUse(QStringLiteral("TF_Spxxgl_Pfj"));
    });
    goodsMenu->addSeparator();
    N_PriceSele = item(QStringLiteral("打印被选择商品的标价签(&X)"), &TF_Spxxgl::N_PriceSeleClick);
    N_PriceAll = item(QStringLiteral("打印所有商品的标价签(&Y)"), &TF_Spxxgl::N_PriceAllClick);
    N_Print = item(QStringLiteral("打印商品信息(&Z)"), &TF_Spxxgl::btnPrintClick);
    N_Pic = item(QStringLiteral("查看图片(&D)"), &TF_Spxxgl::N_PicClick);
    goodsMenu->addSeparator();
    N_Layout = item(gridLayoutCaption(), &TF_Spxxgl::N_LayoutClick);
    // Mark and enabled states depend on the focused row, so they are worked out each time the menu
    // opens, by mouse or by key.
    ui::wire(goodsMenu, &QMenu::aboutToShow, this, &TF_Spxxgl::goodsMenuPopup);
    cxGrid->setPopupMenu(goodsMenu);

    // Pairs a control with the window it opens, so enableLaterWindows can grey it out while that
    // window is not built. A name here must match the one its handler opens.
    laterWindows_ = {
        {btnImport, QStringLiteral("TF_Spxxgl_Import")},     {btnTm, QStringLiteral("TF_Tmdy")},
        {N_ImportFzdw, QStringLiteral("TF_Spxxgl_ImportFzdw")}, {N_ImportDj, QStringLiteral("TF_Spxxgl_ImportDj")},
        {N_ImportKw, QStringLiteral("TF_Spxxgl_ImportKw")},   {N_Move, QStringLiteral("TF_Spxxgl_Move")},
        {N_Class, QStringLiteral("TF_Spxxgl_Class")},         {N_BatchDel, QStringLiteral("TF_Spxxgl_Dele")},
        {N_Zdkc, QStringLiteral("TF_Spxxgl_Zdkc")},           {N_Pfj, QStringLiteral("TF_Spxxgl_Pfj")},
    };
}

// Returns a changeable reference even from const methods, because the query belongs to the data
// module. Moving, filtering or closing it affects whatever else works on Q_Goods.
db::Query& TF_Spxxgl::goods() const { return F_DataModule->Q_Goods; }

// The test for open comes first, so emptiness is not asked of a closed query. Commands on the
// focused row call this before they read a field.
bool TF_Spxxgl::hasRows() const { return goods().isOpen() && !goods().isEmpty(); }

// Empty when the list has no row; callers use that as "no goods".
QString TF_Spxxgl::focusedSn() const
{
    return hasRows() ? goods().field(QStringLiteral("g_sn")).asString() : QString();
}

QString TF_Spxxgl::selectedClassSn() const
{
    // The code is read from the class query's current row, which must therefore stand on the node
    // selected in the tree. An empty answer means there is no class to work with.
    const db::Query& q = F_DataModule->ADOQueryGoodsClass;
    if (!q.isOpen() || q.isEmpty() || DBTreeView->isEmptyTree()) return {};
    return q.field(QStringLiteral("gc_sn")).asString();
}

// Ids of the selected rows, each once and in selection order, or the focused row's id when the
// selection yields none. Rows with ids 7, 0, 7, 9 give 7 and 9. Only an empty or closed list gives
// an empty result.
QList<qint64> TF_Spxxgl::selectedIds() const
{
    QList<qint64> ids;
    if (!hasRows()) return ids;
    QSet<qint64> seen;  // a selection of the whole list is 50,000 rows
    for (int row : cxGrid->selectedRows()) {
        const qint64 id = cxGrid->value(row, QStringLiteral("id")).toLongLong();
        // An id of 0 stands for no stored goods and is left out; the set keeps the duplicate test
        // fast on long selections.
        if (id != 0 && !seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    }
    if (ids.isEmpty()) ids << goods().field(QStringLiteral("id")).asLargeInt();
    return ids;
}

// ---- activation ---------------------------------------------------------------------------------

void TF_Spxxgl::FormActivate()
{
    // While this is set sortChanged returns at once, so a sort reported during the setup below
    // cannot reopen the list before the class and the columns are ready.
    activating_ = true;
    applyUiFontSize(this);
    // The search mode is a setting: it is read afresh on every activation.
    cat_ = std::make_unique<masterdata::GoodsCatalog>(isTrueFlag(csHcj));
    cat_->activate();
    // Drops the sum of an earlier activation until reopenList works out the new one.
    stockSum_ = 0;
    {
        // Without the blockers, unticking the boxes would call chkDispClick and reopen the list in
        // the middle of the setup.
        const QSignalBlocker b1(chkDisp), b2(chkPic);
        chkDisp->setChecked(false);
        chkPic->setChecked(false);
    }
    tkey->clear();
    tname->clear();
    Image_Pic->hide();
    picFileName.clear();
    // Loaded before setColumnVisibility, so settings and price rights have the last word over a
    // stored layout.
    loadGridLayout(kLayoutName, cxGrid);
    lKey->setText(cat_->searchOnEnter() ? kKeyLabelEnter : kKeyLabel);
    // Has to come before enableLaterWindows, which counts only visible entries when it decides on
    // the import button.
    N_ImportFzdw->setVisible(isTrueFlag(csFzdw));
    N_ImportKw->setVisible(isTrueFlag(csHuojia));
    cxGrid->clearFilter();
    cxGrid->clearSort();

    db::Query& classes = F_DataModule->ADOQueryGoodsClass;
    // The class query is opened before the tree is bound to it, and the first node is selected so
    // that a current class exists.
    classes.open();
    DBTreeView->setQuery(&classes, QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name"));
    DBTreeView->selectByIndex(0);
    DBTreeView->expandCurrent();

    setColumnVisibility();
    enableLaterWindows();
    // Comes last, once catalogue, class and columns are in place, so the list is queried once.
    reopenList();
    activating_ = false;
    tkey->setFocus();
}

// Undoes what FormActivate opened; the widgets stay and the window can be activated again.
void TF_Spxxgl::FormClose()
{
    Image_Pic->hide();
    F_DataModule->ADOQueryGoodsClass.close();
    F_DataModule->ADOQueryGoodsClass2.close();
    // The filter is taken off before closing, as Q_Goods is shared and the next user should not
    // start with this window's filter.
    goods().setFilter({});
    goods().close();
    F_DataModule->Q_GoodsPrin.close();
}

// Settings decide on colour, shelf, origin, second unit and graded prices; showCostPrice and
// showSalePrice decide on the preset prices.
void TF_Spxxgl::setColumnVisibility()
{
    auto show = [this](const char* field, bool on) { cxGrid->column(QString::fromLatin1(field))->setVisible(on); };
    for (const char* f : {"color_name", "hj_name", "g_sccs", "dw_name2", "fzkc", "g_zhxs", "g_jj", "g_sj", "g_gdcbj"})
        show(f, true);
    show("color_name", isFlagNotOff(csYs));
    show("hj_name", isFlagNotOff(csHuojia));
    show("g_sccs", isFlagNotOff(csChandi));
    for (const char* f : {"dw_name2", "fzkc", "g_zhxs"}) show(f, isTrueFlag(csCs003));
    for (const char* f : {"g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5"}) show(f, isTrueFlag(csCs013));
    show("g_jj", showCostPrice);
    show("g_sj", showSalePrice);
    // Needs both rights: with the cost price allowed and the sale price not, g_jj is shown while
    // g_sj and this column stay hidden.
    show("g_gdcbj", showCostPrice && showSalePrice);
    for (const char* f : {"g_jj", "g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5"})
        setMoneyColumnFormat(cxGrid->column(QString::fromLatin1(f)));
    // Formats are set on hidden columns too, so they are right if a column is shown later.
    for (const char* f : {"g_kc", "fzkc", "g_zhxs", "g_zdkc"}) setQtyColumnFormat(cxGrid->column(QString::fromLatin1(f)));
    // The footer has its own format, apart from that of the cells above it.
    setQtySummaryFormat(cxGrid->column(QStringLiteral("g_kc")));
}

void TF_Spxxgl::enableLaterWindows()
{
    // Actions and widgets both have setEnabled but share no base class that offers it, so each
    // control is cast to find out which it is.
    for (const auto& [control, window] : laterWindows_) {
        const bool built = isWindowBuilt(window);
        if (auto* a = qobject_cast<QAction*>(control)) {
            a->setEnabled(built);
            a->setToolTip(built ? QString() : kWindowNotBuilt);
        } else if (auto* w = qobject_cast<QWidget*>(control)) {
            w->setEnabled(built);
            w->setToolTip(built ? QString() : kWindowNotBuilt);
        }
    }
    // The button is of use only if some entry is both visible and enabled. With csFzdw and
    // csHuojia off, the price import alone decides.
    bool anyImport = false;
    for (QAction* a : otherImportMenu->actions()) anyImport = anyImport || (a->isVisible() && a->isEnabled());
    btnOtherImport->setEnabled(anyImport);
    btnOtherImport->setToolTip(anyImport ? QString() : kWindowNotBuilt);
}

// ---- the list -----------------------------------------------------------------------------------

void TF_Spxxgl::refreshStockSum()
{
    // Has to run after each change of query or filter, or the footer keeps the sum of the earlier
    // set.
    stockSum_ = cat_->footerStockSum(goods());
    cxGrid->refreshFooter();
}

// Queries the list again with the catalogue's present search, class, order and filter. With
// keepRow it then returns to the goods that had the focus; if they are no longer in the list,
// locate finds no match.
void TF_Spxxgl::reopenList(bool keepRow)
{
    // Read before the query is reopened, since its current row is lost then.
    const QString sn = keepRow ? focusedSn() : QString();
    // Set before openList, so the sum and the search for the row below already work on the
    // filtered set.
    goods().setFilter(cat_->gridFilter());
    cat_->openList(goods());
    refreshStockSum();
    if (!sn.isEmpty()) cxGrid->locate(QStringLiteral("g_sn"), sn);
}

// The quick way for the typing mode: the rows are not queried again, only filtered, and the footer
// is summed anew. A closed query gets no filter.
void TF_Spxxgl::applyInPlaceFilter()
{
    if (goods().isOpen()) goods().setFilter(cat_->gridFilter());
    refreshStockSum();
}

void TF_Spxxgl::tkeyChange()
{
    // In Enter mode typing changes nothing until tkeyEnter or the button calls hcjSx.
    if (!cat_->searchOnEnter()) hcjSx();
}

void TF_Spxxgl::tkeyEnter() { hcjSx(); }

void TF_Spxxgl::btnSearchClick() { hcjSx(); }

// Hands the text to the catalogue and lets it search before the list is brought up to date,
// because reopenList and applyInPlaceFilter both ask the catalogue for the resulting filter.
void TF_Spxxgl::hcjSx()
{
    cat_->setSearchText(tkey->text());
    cat_->search();
    // The grid's own filter, for instance the one N_ShowClassClick sets, would otherwise go on
    // hiding some of the goods found.
    cxGrid->clearFilter();
    if (cat_->searchOnEnter()) reopenList();
    else applyInPlaceFilter();
}

void TF_Spxxgl::chkDispClick()
{
    // The switch must reach the catalogue before selectGoods. The list is then queried again in
    // both search modes, and the focused goods are kept if still listed.
    cat_->setShowDisabled(chkDisp->isChecked());
    cat_->selectGoods();
    reopenList(true);
}

// Ticking the box calls chkDispClick through its signal, but a box already ticked sends none, so
// then the handler is called directly. Either way the list is reopened once.
void TF_Spxxgl::showDisabledAfterChange()
{
    // The changed rows stay in sight: the list shows disabled goods from now on.
    if (chkDisp->isChecked()) chkDispClick();
    else chkDisp->setChecked(true);
}

void TF_Spxxgl::sortChanged(const QString& field, Qt::SortOrder order)
{
    // Past this point an empty field means the sort was removed, and a false answer from sortBy
    // leaves the list untouched.
    if (activating_) return;
    // No sort any more: the list stays in the order it was last queried in.
    if (!field.isEmpty() && !cat_->sortBy(field, order == Qt::DescendingOrder)) return;
    reopenList(true);
}

// ---- picture ------------------------------------------------------------------------------------

void TF_Spxxgl::placePicture()
{
    // High windows get the picture near the bottom right, others a fixed spot: 1240 x 688 gives
    // (637, 398). The result is then held inside the window, so at 600 x 400 the point (382, 309)
    // becomes (360, 200). The outer max comes last, so a window smaller than the picture still
    // gives 0 and not a negative place.
    const QPoint at = height() > 650 ? QPoint(width() - 603, height() - 290) : QPoint(382, 309);
    Image_Pic->move(std::max(0, std::min(at.x(), width() - Image_Pic->width())),
                    std::max(0, std::min(at.y(), height() - Image_Pic->height())));
}

// Keeps the picture inside the window as it changes size. Qt holds back the resize made in the
// constructor until the window is shown, so Image_Pic exists by the time this runs.
void TF_Spxxgl::resizeEvent(QResizeEvent* e)
{
    ui::Form::resizeEvent(e);
    placePicture();
}

bool TF_Spxxgl::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == Image_Pic && e->type() == QEvent::MouseButtonPress) {
        // True ends the event here; otherwise the press would go on to the label and from there to
        // the form.
        Image_PicClick();
        return true;
    }
    return ui::Form::eventFilter(watched, e);
}

void TF_Spxxgl::Image_PicClick() { Image_Pic->hide(); }

// Ticking the box shows nothing by itself: the picture appears on the next click in the list.
void TF_Spxxgl::chkPicClick() { Image_Pic->hide(); }

void TF_Spxxgl::cxGridCellClick()
{
    if (!chkPic->isChecked() || !hasRows()) return;
    // Takes the code from the query's current row, so the click must already have moved the focus
    // there.
    const QString path = masterdata::goodsPicturePath(focusedSn());
    QPixmap pic;
    // Goods without a readable picture hide the frame, so that the picture of the goods clicked
    // before does not stay beside them.
    if (path.isEmpty() || !QFile::exists(path) || !pic.load(path)) {
        Image_Pic->hide();
        return;
    }
    // Four pixels less each way leave room for the frame: within 236 x 196 a picture of 800 x 600
    // becomes 236 x 177.
    Image_Pic->setPixmap(pic.scaled(Image_Pic->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    placePicture();
    Image_Pic->show();
    // Puts the label above the splitter, which would otherwise be able to cover it.
    Image_Pic->raise();
}

// ---- class panel --------------------------------------------------------------------------------

void TF_Spxxgl::DBTreeViewClick()
{
    // Shows the goods of the current class. btnClassSearchClick, N_DeleteClick and N_MoveClick
    // call this too, after they have changed the tree's selection.
    if (DBTreeView->isEmptyTree()) return;
    {
        const QSignalBlocker b(tkey);
        tkey->clear();
    }
    // As in hcjSx, the grid's own filter must go first, or it would cut down the goods of the new
    // class.
    cxGrid->clearFilter();
    cat_->filterGoods(selectedClassSn());
    if (cat_->searchOnEnter()) reopenList();
    else applyInPlaceFilter();
}

void TF_Spxxgl::tnameKeyTyped()
{
    const QString text = tname->text().trimmed();
    if (text.isEmpty()) return;
    const QString found = masterdata::findGoodsClassByTyping(text);
    // Without a match the selection stays where it is, so a half-typed name does not make the tree
    // jump.
    if (!found.isEmpty() && DBTreeView->selectByText(found)) DBTreeView->expandCurrent();
}

void TF_Spxxgl::btnClassSearchClick()
{
    const QString text = tname->text().trimmed();
    const QString found = text.isEmpty() ? QString() : masterdata::findGoodsClassByTyping(text);
    // Unlike typing, an explicit search without text or without a match goes back to the first
    // node, and the list follows it.
    if (found.isEmpty() || !DBTreeView->selectByText(found)) DBTreeView->selectByIndex(0);
    DBTreeView->expandCurrent();
    // The list follows the class found, as a click on it would.
    DBTreeViewClick();
}

void TF_Spxxgl::classMenuPopup()
{
    // An empty tree counts as root below, which disables every entry that would need a real class.
    const bool any = !DBTreeView->isEmptyTree() && DBTreeView->currentItem();
    const bool root = !any || DBTreeView->currentIsRoot();
    const db::Query& q = F_DataModule->ADOQueryGoodsClass;
    // 0 stands for no class row; Delete then depends on the root test.
    const int cid = any && q.isOpen() && !q.isEmpty() ? q.field(QStringLiteral("gc_cid")).asInteger() : 0;
    N_Create->setEnabled(any);
    N_Rename->setEnabled(!root);
    N_Delete->setEnabled(!root && cid != masterdata::kDefaultClassCid);
    // enableLaterWindows sets this entry too, but knows nothing of the root; since this runs
    // before each popup, the stricter answer holds.
    N_Move->setEnabled(!root && isWindowBuilt(QStringLiteral("TF_Spxxgl_Move")));
}

void TF_Spxxgl::N_CreateClick()
{
    if (DBTreeView->isEmptyTree() || !DBTreeView->currentItem()) return;
    if (!createClassUnderCurrent(DBTreeView, F_DataModule->ADOQueryGoodsClass)) return;
    // Opens the editor on the current node, so the class just created has to be the current one by
    // now.
    N_RenameClick();
}

void TF_Spxxgl::N_RenameClick()
{
    if (DBTreeView->isEmptyTree() || DBTreeView->currentIsRoot()) return;
    // Taken now because the callback runs only when the edit ends, and the user may have moved to
    // another node by then.
    const int key = DBTreeView->currentKey().toInt();
    DBTreeView->editCurrent([this, key](const QString& text) {
        ui::guarded([&] {
            // FormClose closes this query, so an edit that ends after the window was closed is
            // dropped.
            if (!F_DataModule->ADOQueryGoodsClass.isOpen()) return;
            // The node selected at this moment, perhaps not the renamed one; it is read before
            // reload rebuilds the tree and selected again afterwards.
            const QVariant current = DBTreeView->currentKey();
            // The outcome is not tested: the refresh below also brings back the stored name when
            // the rename was not carried out.
            cmd::run([&](const cmd::Answers&) { return masterdata::renameGoodsClass(key, text); });
            F_DataModule->ADOQueryGoodsClass.refresh();
            DBTreeView->reload();
            DBTreeView->selectByKey(current);
            // The list shows class names: read again where it stands.
            reopenList(true);
        });
    });
}

void TF_Spxxgl::N_DeleteClick()
{
    if (DBTreeView->isEmptyTree() || !DBTreeView->currentItem()) return;
    const int key = DBTreeView->currentKey().toInt();
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return masterdata::deleteGoodsClass(key, a); });
    // A refused or cancelled delete leaves tree and list as they are.
    if (!o.isDone()) return;
    F_DataModule->ADOQueryGoodsClass.refresh();
    // The second class query is refreshed only if some window has it open; it must not be opened
    // from here.
    if (F_DataModule->ADOQueryGoodsClass2.isOpen()) F_DataModule->ADOQueryGoodsClass2.refresh();
    DBTreeView->reload();
    // The deleted class may have been the one listed, so the list is set to the node that is
    // current now.
    DBTreeViewClick();
}

void TF_Spxxgl::N_MoveClick()
{
    if (selectedClassSn().isEmpty()) return;
    if (!DBTreeView->currentItem()) {
        ui::showInfo(kChooseClass);
        return;
    }
    // Only an accepted move changes the classes; on any other answer tree and list stay as they
    // are.
    if (openWindowOrSay(QStringLiteral("TF_Spxxgl_Move"), Keep::Freed) != QDialog::Accepted) return;
    // Keys and codes changed under the tree: it starts again from the root.
    F_DataModule->ADOQueryGoodsClass.refresh();
    if (F_DataModule->ADOQueryGoodsClass2.isOpen()) F_DataModule->ADOQueryGoodsClass2.refresh();
    DBTreeView->reload();
    DBTreeView->selectByIndex(0);
    DBTreeView->expandCurrent();
    DBTreeViewClick();
}

// ---- goods commands -----------------------------------------------------------------------------

void TF_Spxxgl::openForOneUse(const QString& className)
{
    // Negative means the window could not be run. Any other answer reopens the list, a cancelled
    // dialog (0) included.
    if (openWindowOrSay(className, Keep::Freed) < 0) return;
    reopenList(true);
}

void TF_Spxxgl::btnAddClick()
{
    // Names this window to the add window and is cleared right after, so a later caller does not
    // find it. N_PasteClick comes through here too, with dlgFlag2 set.
    djCaller = kCaller;
    openWindowOrSay(kAddWindow, Keep::Kept);
    djCaller.clear();
    reopenList(true);
}

void TF_Spxxgl::btnModiClick()
{
    if (!hasRows()) return;
    // dlgFlag works in both directions: the focused goods code goes in and the code to show
    // afterwards is read back.
    dlgCaller = kModiCaller;
    dlgFlag = focusedSn();
    // The class tree stays on the class whose goods the list shows: moving it to another class
    // after a modify left it marking goods the list did not show.
    openWindowOrSay(kModifyWindow, Keep::Freed);
    // The modify window hands the (possibly new) code back; a changed code keeps the row by id.
    const QString sn = dlgFlag;
    reopenList(true);
    // reopenList looks for the code the list held before it was reopened. If A01 was changed to
    // A02, this second search by the returned code is the one that finds the row.
    if (!sn.isEmpty()) cxGrid->locate(QStringLiteral("g_sn"), sn);
    dlgFlag.clear();
    dlgCaller.clear();
}

void TF_Spxxgl::btnDelClick()
{
    if (!hasRows()) return;
    const QString sn = focusedSn();
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return masterdata::deleteGoods(sn, a); });
    // Nothing is let through like a success, so the list is read again in that case as well; any
    // other outcome leaves it alone.
    if (!o.isDone() && o.status != cmd::Status::Nothing) return;
    picFileName.clear();
    reopenList(true);
}

void TF_Spxxgl::N_ClassClick()
{
    if (!hasRows()) return;
    // Taken before the window opens, so the change applies to the selection the user made the
    // choice for.
    const QList<qint64> ids = selectedIds();
    // The global goes in as the number of goods, say "3", and is read back as the class code. The
    // window must therefore replace the count, and empty it when no class is chosen, which ends
    // the command.
    curGoodsSn = QString::number(ids.size());
    openWindowOrSay(QStringLiteral("TF_Spxxgl_Class"), Keep::Freed);
    const QString classSn = curGoodsSn;
    curGoodsSn.clear();
    if (classSn.isEmpty()) return;
    cmd::run([&](const cmd::Answers&) { return masterdata::reassignGoodsClass(ids, classSn); });
    reopenList(true);
}

void TF_Spxxgl::btnExportClick()
{
    if (hasRows()) cxGrid->exportWithDialog();
}

// Has no test for rows, unlike the other imports: an empty list is a proper start for importing
// goods.
void TF_Spxxgl::btnImportClick() { openForOneUse(QStringLiteral("TF_Spxxgl_Import")); }

void TF_Spxxgl::btnTmClick() { openForOneUse(QStringLiteral("TF_Tmdy")); }

void TF_Spxxgl::btnPrintClick()
{
    if (!hasRows()) return;
    report::Report frxReport1;
    if (!report::loadReportTemplate(frxReport1, QStringLiteral("spxx.fr3"))) return;
    frxReport1.clearVariables();
    // Values, never expressions; the print date as the partner lists give it.
    frxReport1.setVariable(QStringLiteral("Date"), fmt::dateText(fmt::today()));
    frxReport1.setVariable(QStringLiteral("goodsclass"), DBTreeView->currentText());
    setCompanyVariables(frxReport1);
    // The rows the list shows print: its search and class filter, and the grid's own filter.
    const grid::Filter f = cxGrid->filter();
    report::Report::RowFilter rows;
    // The filter is copied into the function, so the report does not depend on the grid's filter
    // object. Without a filter the function stays unset and no row is held back.
    if (!f.isEmpty()) rows = [f](const db::Query& q, int row) { return f.matchesRow(q, row, false); };
    frxReport1.setDataset(QStringLiteral("frxDBDataset1"), &goods(), rows);
    frxReport1.showReport();
}

void TF_Spxxgl::N_PriceAllClick()
{
    if (!hasRows()) return;
    // The tags come from a query of their own, built from the search text, class and switch as
    // they stand in the controls; the grid's own filter plays no part.
    printPriceTags(masterdata::priceTagsSql(tkey->text(), selectedClassSn(), chkDisp->isChecked(), companyShortName));
}

void TF_Spxxgl::N_PriceSeleClick()
{
    if (!hasRows()) return;
    // Only rows the operator selected: none gives an empty sheet, not the focused row.
    QList<qint64> ids;
    for (int row : cxGrid->selectedRows()) {
        const qint64 id = cxGrid->value(row, QStringLiteral("id")).toLongLong();
        // One tag per goods, even if the selection names a row twice.
        if (id != 0 && !ids.contains(id)) ids << id;
    }
    printPriceTags(masterdata::priceTagsSql(ids, companyShortName));
}

// Shared by both tag commands, which differ only in the query they pass in. The template is loaded
// first, so a failed load costs no query.
void TF_Spxxgl::printPriceTags(const masterdata::BoundSql& sql)
{
    report::Report frxReport2;
    if (!report::loadReportTemplate(frxReport2, QStringLiteral("goodsprice.fr3"))) return;
    db::Query& rows = F_DataModule->Q_GoodsPrin;
    // Values travel as parameters beside the SQL text and are not written into it.
    rows.open(sql.sql, sql.params);
    frxReport2.setDataset(masterdata::kLabelDataset, &rows);
    frxReport2.showReport();
    // The report reads from this query, so it is closed only after showReport has returned.
    rows.close();
}

void TF_Spxxgl::goodsMenuPopup()
{
    const bool rows = hasRows();
    // Shows the focused row's present state, which the click on the entry then reverses.
    if (rows) N_Forbid->setChecked(goods().field(QStringLiteral("g_jy")).asBool());
    for (QAction* a : {N_Modi, N_Del, N_Copy, N_Forbid, N_BatchForbid, N_Jm, N_ShowClass, N_Print, N_Pic, N_PriceSele,
                       N_PriceAll})
        a->setEnabled(rows);
    N_Paste->setEnabled(cat_->canPaste());
    N_Layout->setText(gridLayoutCaption());
    enableLaterWindows();
}

void TF_Spxxgl::N_CopyClick()
{
    if (hasRows()) cat_->copy(goods().field(QStringLiteral("id")).asLargeInt());
}

void TF_Spxxgl::N_PasteClick()
{
    const qint64 id = cat_->takePaste();
    // 0 means there is nothing to paste.
    if (id == 0) return;
    // Tells the add window which goods to start from. It is cleared afterwards, or the next plain
    // add would be taken for a paste.
    dlgFlag2 = QString::number(id);
    btnAddClick();
    dlgFlag2.clear();
}

void TF_Spxxgl::N_ForbidClick(bool down)
{
    if (!hasRows()) return;
    const qint64 id = goods().field(QStringLiteral("id")).asLargeInt();
    cmd::run([&](const cmd::Answers&) { return masterdata::setGoodsDisabled(id, down); });
    // Runs whatever the outcome, so the list shows the stored state and not the one clicked.
    showDisabledAfterChange();
}

void TF_Spxxgl::N_BatchForbidClick()
{
    if (!hasRows()) return;
    const QList<qint64> ids = selectedIds();
    // Takes no wanted state, unlike the single entry: the command itself works out the new one for
    // the ids given.
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return masterdata::toggleGoodsDisabled(ids, a); });
    if (o.isDone()) showDisabledAfterChange();
}

void TF_Spxxgl::N_JmClick()
{
    if (!hasRows()) return;
    // The short-code window works on Q_Goods and puts it back on the item.
    openWindowOrSay(kShortCodeWindow, Keep::Freed);
}

void TF_Spxxgl::N_ShowClassClick()
{
    if (!hasRows()) return;
    const QString classSn = goods().field(QStringLiteral("gc_sn")).asString();
    grid::Filter f(true);
    // Contains matches the code anywhere in the field, so "01" also keeps goods of a class coded
    // "0102". Only rows of the present list are narrowed, until a search or a click on a class
    // clears the filter.
    f.add(QStringLiteral("gc_sn"), grid::FilterOp::Contains, classSn);
    cxGrid->setFilter(f);
}

void TF_Spxxgl::N_FixedCostClick()
{
    // With an empty list this gives no ids, and the command receives the empty list and decides on
    // the answer.
    const QList<qint64> ids = selectedIds();
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return masterdata::setGoodsFixedCost(ids, true, a); });
    if (!o.isDone()) return;
    reopenList(true);
    // Shown after the list was reopened, so the new values are already in sight behind the
    // message.
    ui::showInfo(o.message);
}

void TF_Spxxgl::N_UnfixedCostClick()
{
    // The counterpart of N_FixedCostClick: the same steps with false, which takes the mark off
    // again.
    const QList<qint64> ids = selectedIds();
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return masterdata::setGoodsFixedCost(ids, false, a); });
    if (!o.isDone()) return;
    reopenList(true);
    ui::showInfo(o.message);
}

void TF_Spxxgl::N_PicClick()
{
    if (!hasRows()) return;
    // The viewer takes the file name from this field or its global, built from the goods code. It
    // stays set after the viewer closes; a delete or the next activation clears it.
    picFileName = focusedSn() + QStringLiteral(".jpg");
    openWindowOrSay(kPictureViewer, Keep::Freed);
}

void TF_Spxxgl::N_LayoutClick() { gridLayoutCommand(kLayoutName, cxGrid); }

}  // namespace jxc
