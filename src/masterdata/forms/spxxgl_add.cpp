/*
 * Runs the window that enters new goods, from opening to save. FormActivate sets product_ to the
 * draft code, loads the class tree and lists, empties the form through setValue and may then fill
 * it from a copied item. Extra units, barcodes and kit parts are database rows shown through the
 * data module's shared queries, so changes to them are followed by a re-read. Dialogs open by
 * class name through runDialog and trade values in shared variables such as dlgFlag, curGoodsSn
 * and dlgValue. saveValue stores the collected draft, then either returns the new code to the
 * calling document or prepares the form for another item.
 */
#include "masterdata/forms/spxxgl_add.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/forms/floatpanel.h"
#include "core/forms/gridformat.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/pycomm.h"
#include "core/settings.h"
#include "core/windowregistry.h"
#include "masterdata/bom.h"
#include "masterdata/extraunits.h"
#include "masterdata/forms/classtree.h"
#include "masterdata/forms/dictcallers.h"
#include "masterdata/forms/goodsdicts.h"
#include "masterdata/forms/spxxgl_dw.h"
#include "masterdata/forms/spxxgl_pic.h"
#include "masterdata/forms/spxxgl_sele.h"
#include "masterdata/goodsclass.h"
#include "masterdata/goodspicture.h"
#include "platform/app/command.h"
#include "platform/app/messages.h"
#include "platform/grid/currencyedit.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/kit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace jxc {

namespace {

const QString kNeedClassRows = QStringLiteral("请添加商品类别！");
// Index i in this array and in kLevelColumns belongs to the price g_sj(i+1): the captions go
// beside the form's edits, the column titles into the extra-unit grid. Keep both in the same
// order.
const QString kLevelCaptions[5] = {QStringLiteral("一级批发价："), QStringLiteral("二级批发价："),
                                   QStringLiteral("三级批发价："), QStringLiteral("四级批发价："),
                                   QStringLiteral("五级批发价：")};
const QString kLevelColumns[5] = {QStringLiteral("一级价格"), QStringLiteral("二级价格"), QStringLiteral("三级价格"),
                                  QStringLiteral("四级价格"), QStringLiteral("五级价格")};

// A control with a small button beside it, as one field.
QWidget* withButton(QWidget* parent, QWidget* control, QPushButton* button)
{
    // The layout makes both widgets children of the holder. To hide such a field, hide the
    // returned holder; hiding the inner control alone would leave its button standing.
    auto* holder = new QWidget(parent);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(control, 1);
    // The skins pad push buttons; the small "…" button keeps its text only without padding.
    button->setFixedWidth(32);
    // A button that already has a style sheet keeps it. The class button's red sheet carries its
    // own zero padding and would lose its colour if it were replaced here.
    if (button->styleSheet().isEmpty()) button->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    row->addWidget(button);
    return holder;
}

}  // namespace

// These callers are documents waiting for one item. For them saveValue puts the new code into
// curGoodsSn and closes the window; for other callers it stays open for the next item.
bool TF_Spxxgl_Add::isDocumentCaller(const QString& key)
{
    static const QStringList keys = {QStringLiteral("cgjh"), QStringLiteral("cgjh_wsh"), QStringLiteral("xs"),
                                     QStringLiteral("sh"), QStringLiteral("scrk"), QStringLiteral("scrk_wsh")};
    return keys.contains(key);
}

// The shelf case leaves the switch and is served by the return at the end, so the function has a
// result on every path.
QString listClassName(masterdata::Dictionary d)
{
    switch (d) {
    case masterdata::Dictionary::Color: return QStringLiteral("TF_Color");
    case masterdata::Dictionary::Unit: return QStringLiteral("TF_Dwgl");
    case masterdata::Dictionary::Shelf: break;
    }
    return QStringLiteral("TF_HJxx");
}

// Delegates the building to the other constructor and then sets the object name. The other
// constructor leaves that name unset, so a window built with its own key and title has to name
// itself.
TF_Spxxgl_Add::TF_Spxxgl_Add() : TF_Spxxgl_Add(QStringLiteral("spxxgl_add"), QStringLiteral("增加商品"))
{
    setObjectName(QStringLiteral("F_Spxxgl_Add"));
}

TF_Spxxgl_Add::TF_Spxxgl_Add(const QString& callerKey, const QString& title) : callerKey_(callerKey)
{
    setWindowTitle(title);
    // Qt holds back the resize event of a hidden window until it is shown. That matters because
    // resizeEvent calls placePanels, which uses gc_name, groupPl and the two floating panels, none
    // of them built yet at this point.
    resize(960, 690);
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->addTab(buildFirstTab(), QStringLiteral("商品基本信息"));
    cxPageControl1->addTab(buildSecondTab(), QStringLiteral("辅助单位/一品多码"));
    top->addWidget(cxPageControl1, 1);
    top->addWidget(photoBox_ = buildPhoto());
    lay->addLayout(top, 1);
    chkTssp = new QCheckBox(QStringLiteral("该商品由其他配料组成"), this);
    chkTssp->setObjectName(QStringLiteral("chkTssp"));
    lay->addWidget(chkTssp);
    // The kit's parts take the room the fields leave over.
    lay->addWidget(groupPl = buildBomGroup(), 10);
    // Shown only for a kit: hidden from the start, so that the window is not first laid out (and
    // grown) with it and then left that tall.
    groupPl->hide();
    auto* row = new ui::ButtonRow(this);
    btnSave = row->add(QStringLiteral("保存(F5)"), this, &TF_Spxxgl_Add::saveValue);
    btnExit = row->add(QStringLiteral("退出(Esc)"), this, [this] { closeForm(); });
    row->minimumButtonWidth(96);
    lay->addLayout(row);
    buildPanels();

    ui::wire(chkTssp, &QCheckBox::toggled, this, &TF_Spxxgl_Add::chkTsspClick);
    // While the goods panel is open, the default action and Esc work on the panel. Without this
    // test Esc would close the whole window, and the default action would save the item while a
    // part is still being picked.
    keys()
        .defaultAction([this] {
            if (goodsPanel->isVisible()) btnGoodsOKClick();
            else saveValue();
        })
        .escape([this] {
            if (goodsPanel->isVisible()) btnGoodsExitClick();
            else closeForm();
        })
        .enterMovesFocus();
    // callerKey_ links three places: the boxes are registered under it here, fillLists fills them
    // under it, and openList puts it into dlgCaller before a dictionary opens. A different key in
    // one of them would break the link between this window's boxes and the dictionary.
    registerDictionaryCombo(callerKey_, masterdata::Dictionary::Unit, ComDw);
    registerDictionaryCombo(callerKey_, masterdata::Dictionary::Color, comColor);
    registerDictionaryCombo(callerKey_, masterdata::Dictionary::Shelf, comHjxx);
}

// Builds the fields, then sorts them with their captions into lists by topic. setVisible later
// shows or hides a whole topic from those lists, so a new optional field has to join the right
// one.
QWidget* TF_Spxxgl_Add::buildFirstTab()
{
    auto* page = new QWidget(this);
    auto* pl = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("商品信息"), page);
    auto* columns = new QHBoxLayout(group);
    auto* left = new ui::FieldGrid(group);
    auto* right = new ui::FieldGrid(group);
    columns->addLayout(left, 3);
    columns->addSpacing(12);
    columns->addLayout(right, 2);
    // Eleven rows of prices and stock: tight enough for the whole window, with the kit's parts
    // shown, to fit a 1024 by 768 screen.
    left->setVerticalSpacing(3);
    right->setVerticalSpacing(3);

    gc_name = new QLineEdit(group);
    gc_name->setObjectName(QStringLiteral("gc_name"));
    gc_name->setPlaceholderText(QStringLiteral("请点击红色按钮,选择商品分类!"));
    btnClass = new QPushButton(QStringLiteral("…"), group);
    btnClass->setObjectName(QStringLiteral("btnClass"));
    btnClass->setStyleSheet(QStringLiteral("QPushButton { color: #e02020; font-weight: bold; padding: 0px; }"));
    left->field(QStringLiteral("所属类别："), withButton(group, gc_name, btnClass));
    g_sn = left->field(QStringLiteral("商品编号："), new QLineEdit(group));
    // The limit also cuts text set by code. A name may have 128 characters, so a pinyin code
    // longer than 32 is shortened to its first 32 when g_nameChange writes it here.
    g_sn->setMaxLength(32);
    g_name = left->field(QStringLiteral("商品名称："), new QLineEdit(group));
    g_name->setMaxLength(128);
    gg_name = left->field(QStringLiteral("规格型号："), new QLineEdit(group));
    gg_name->setMaxLength(64);
    // Unlike colour and shelf, this box is not editable, so a unit has to be an entry of the list.
    // pasteFrom therefore looks for the copied unit with findText.
    ComDw = left->field(QStringLiteral("单        位："), new QComboBox(group));
    comColor = new QComboBox(group);
    comColor->setEditable(true);
    btnColor = new QPushButton(QStringLiteral("…"), group);
    QWidget* colorField = left->field(QStringLiteral("商品颜色："), withButton(group, comColor, btnColor));
    comHjxx = new QComboBox(group);
    comHjxx->setEditable(true);
    btnHjxx = new QPushButton(QStringLiteral("…"), group);
    QWidget* shelfField = left->field(QStringLiteral("所在货架："), withButton(group, comHjxx, btnHjxx));
    g_sccs = left->field(QStringLiteral("产品产地："), new QLineEdit(group));
    g_sccs->setMaxLength(60);
    g_bz = left->field(QStringLiteral("备        注："), new QLineEdit(group));
    g_bz->setMaxLength(200);
    g_sptm = left->field(QStringLiteral("商品条码："), new QLineEdit(group));
    g_sptm->setMaxLength(64);

    g_jj = right->field(QStringLiteral("预设进价："), new grid::CurrencyEdit(group));
    g_sj = right->field(QStringLiteral("预设售价："), new grid::CurrencyEdit(group));
    for (int i = 0; i < 5; ++i) g_sjn[i] = right->field(kLevelCaptions[i], new grid::CurrencyEdit(group));
    g_zdkc = right->field(QStringLiteral("库存下限："), new grid::CurrencyEdit(group));
    g_kc = right->field(QStringLiteral("期初库存："), new grid::CurrencyEdit(group));
    g_pjjj = right->field(QStringLiteral("商品均价："), new grid::CurrencyEdit(group));
    tcbze = right->field(QStringLiteral("成本总额："), new grid::CurrencyEdit(group));
    pl->addWidget(group);

    auto* checks = new QHBoxLayout;
    chkZp = new QCheckBox(QStringLiteral("该商品可作为赠品"), page);
    chkAlert = new QCheckBox(QStringLiteral("重名提醒"), page);
    chkGdcbj = new QCheckBox(QStringLiteral("预设进价作为销售成本价"), page);
    for (QCheckBox* c : {chkZp, chkAlert, chkGdcbj}) checks->addWidget(c);
    checks->addStretch(1);
    pl->addLayout(checks);

    auto* scan = new ui::FieldGrid(page);
    tewm = scan->field(QStringLiteral("商品二维码：(在此扫码)："), new QLineEdit(page));
    tewm->setMaxLength(200);
    tewm->setPlaceholderText(QStringLiteral("仅识别:商品名称，规格，生产厂商，电话"));
    pl->addLayout(scan);
    pl->addStretch(1);

    const std::pair<QWidget*, const char*> names[] = {
        {g_sn, "g_sn"}, {g_name, "g_name"}, {gg_name, "gg_name"}, {ComDw, "ComDw"}, {comColor, "comColor"},
        {comHjxx, "comHjxx"}, {g_sccs, "g_sccs"}, {g_bz, "g_bz"}, {g_sptm, "g_sptm"}, {g_jj, "g_jj"}, {g_sj, "g_sj"},
        {g_zdkc, "g_zdkc"}, {g_kc, "g_kc"}, {g_pjjj, "g_pjjj"}, {tcbze, "tcbze"}, {tewm, "tewm"}, {chkZp, "chkZp"},
        {chkAlert, "chkAlert"}, {chkGdcbj, "chkGdcbj"}, {btnColor, "btnColor"}, {btnHjxx, "btnHjxx"}};
    for (const auto& [w, name] : names) w->setObjectName(QString::fromLatin1(name));
    // The names run one ahead of the index: g_sjn[0] is called g_sj1. They match the column keys
    // g_sj1 to g_sj5 used in the extra-unit grid.
    for (int i = 0; i < 5; ++i) g_sjn[i]->setObjectName(QStringLiteral("g_sj%1").arg(i + 1));

    // The price edits sit in the right grid, yet both grids are asked for the caption. Null
    // results are removed further down, before the list is used.
    for (grid::CurrencyEdit* e : g_sjn) levelWidgets_ << e << left->captionOf(e) << right->captionOf(e);
    for (QWidget* e : {static_cast<QWidget*>(g_jj), static_cast<QWidget*>(g_pjjj), static_cast<QWidget*>(tcbze)})
        costWidgets_ << e << right->captionOf(e);
    saleWidgets_ << g_sj << right->captionOf(g_sj);
    // The list takes the holder made by withButton, not the combo box, so that the small button
    // disappears together with the field.
    colorWidgets_ << colorField << left->captionOf(colorField);
    shelfWidgets_ << shelfField << left->captionOf(shelfField);
    originWidgets_ << g_sccs << left->captionOf(g_sccs);
    barcodeWidgets_ << g_sptm << left->captionOf(g_sptm);
    scanWidgets_ << tewm << scan->captionOf(tewm);
    levelWidgets_.removeAll(nullptr);

    ui::wire(btnClass, &QPushButton::clicked, this, &TF_Spxxgl_Add::gc_nameClick);
    // textEdited reports typing but not setText. setGoodsSN and pasteFrom can therefore write the
    // class name without making the class panel pop up.
    ui::wire(gc_name, &QLineEdit::textEdited, this, &TF_Spxxgl_Add::gc_nameChange);
    gc_name->installEventFilter(this);
    // textChanged, in contrast, also reports text set by code. A scanned, pasted or cleared name
    // thus runs through g_nameChange just as a typed one does.
    ui::wire(g_name, &QLineEdit::textChanged, this, &TF_Spxxgl_Add::g_nameChange);
    ui::wire(tewm, &QLineEdit::returnPressed, this, &TF_Spxxgl_Add::tewmEnter);
    // Stock, average and total are wired in a circle: the first two recompute the total, the total
    // recomputes the average. arithmetic_ stops the circle after one step.
    ui::wire(g_kc, &grid::CurrencyEdit::valueChanged, this, &TF_Spxxgl_Add::stockOrAverageChange);
    ui::wire(g_pjjj, &grid::CurrencyEdit::valueChanged, this, &TF_Spxxgl_Add::stockOrAverageChange);
    ui::wire(tcbze, &grid::CurrencyEdit::valueChanged, this, &TF_Spxxgl_Add::tcbzeChange);
    // activated fires when the operator picks an entry, not when code sets the index. Filling or
    // clearing the lists therefore cannot open a dictionary by accident.
    ui::wire(ComDw, &QComboBox::activated, this, &TF_Spxxgl_Add::ComDwChange);
    ui::wire(comColor, &QComboBox::activated, this, &TF_Spxxgl_Add::comColorChange);
    ui::wire(comHjxx, &QComboBox::activated, this, &TF_Spxxgl_Add::comHjxxChange);
    ui::wire(btnColor, &QPushButton::clicked, this, &TF_Spxxgl_Add::btnColorClick);
    ui::wire(btnHjxx, &QPushButton::clicked, this, &TF_Spxxgl_Add::btnHjxxClick);
    return page;
}

QWidget* TF_Spxxgl_Add::buildSecondTab()
{
    auto* page = new QWidget(this);
    auto* pl = new QHBoxLayout(page);
    // The grid and button parameters are references to the window's own pointers, so one call
    // creates a group and also fills members such as gridDw and btnDwAdd. The wiring further down
    // needs both calls done first.
    auto group = [&](const QString& title, const QString& note, grid::DBGrid*& grid, QPushButton*& add,
                     QPushButton*& modi, QPushButton*& del) {
        auto* g = new QGroupBox(title, page);
        auto* gl = new QVBoxLayout(g);
        auto* n = new QLabel(note, g);
        n->setWordWrap(true);
        ui::markAlert(n);
        gl->addWidget(n);
        auto* row = new ui::ButtonRow(g, ui::ButtonRow::Align::Left);
        add = row->add(QStringLiteral("增加"));
        modi = row->add(QStringLiteral("修改"));
        del = row->add(QStringLiteral("删除"));
        row->stretch();
        gl->addLayout(row);
        grid = new grid::DBGrid(g);
        gl->addWidget(grid, 1);
        pl->addWidget(g, 1);
    };
    group(QStringLiteral("辅助单位设置"), QStringLiteral("单位和条码不能重复，否则保存时将自动删除。"), gridDw, btnDwAdd,
          btnDwModi, btnDwDel);
    group(QStringLiteral("一品多码设置"), QStringLiteral("条码不能重复，否则保存时将自动删除。"), gridTm, btnTmAdd,
          btnTmModi, btnTmDel);
    gridDw->setObjectName(QStringLiteral("gridDw"));
    gridTm->setObjectName(QStringLiteral("gridTm"));
    gridDw->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位名称"), 70);
    gridDw->addColumn(QStringLiteral("g_zhxs"), QStringLiteral("转换系数"), 64);
    gridDw->addColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 100);
    gridDw->addColumn(QStringLiteral("g_jj"), QStringLiteral("预设进价"), 64);
    gridDw->addColumn(QStringLiteral("g_sj"), QStringLiteral("预设售价"), 64);
    for (int i = 0; i < 5; ++i) gridDw->addColumn(QStringLiteral("g_sj%1").arg(i + 1), kLevelColumns[i], 64);
    gridDw->addColumn(QStringLiteral("g_lsj"), QStringLiteral("零售价"), 64)->setVisible(false);
    gridTm->addColumn(QStringLiteral("g_sptm"), QStringLiteral("商品条码"), 140);
    gridTm->addColumn(QStringLiteral("g_tmbz"), QStringLiteral("条码备注"), 120);
    gridTm->setAutoColumnWidth(true);
    ui::wire(btnDwAdd, &QPushButton::clicked, this, &TF_Spxxgl_Add::btnDwAddClick);
    ui::wire(btnDwModi, &QPushButton::clicked, this, &TF_Spxxgl_Add::btnDwModiClick);
    ui::wire(btnDwDel, &QPushButton::clicked, this, &TF_Spxxgl_Add::btnDwDelClick);
    ui::wire(btnTmAdd, &QPushButton::clicked, this, &TF_Spxxgl_Add::btnTmAddClick);
    ui::wire(btnTmModi, &QPushButton::clicked, this, &TF_Spxxgl_Add::btnTmModiClick);
    ui::wire(btnTmDel, &QPushButton::clicked, this, &TF_Spxxgl_Add::btnTmDelClick);
    // A double click takes the same path as the modify button. On an empty grid it does nothing,
    // because runExtraDialog returns when there is no row to edit.
    ui::wire(gridDw, &grid::DBGrid::cellDoubleClicked, this, &TF_Spxxgl_Add::btnDwModiClick);
    ui::wire(gridTm, &grid::DBGrid::cellDoubleClicked, this, &TF_Spxxgl_Add::btnTmModiClick);
    return page;
}

QGroupBox* TF_Spxxgl_Add::buildBomGroup()
{
    auto* g = new QGroupBox(QStringLiteral("配料信息"), this);
    g->setObjectName(QStringLiteral("groupPl"));
    auto* gl = new QVBoxLayout(g);
    auto* row = new ui::ButtonRow(g, ui::ButtonRow::Align::Left);
    row->add(new QLabel(QStringLiteral("商品编号："), g));
    tspbh = row->add(new QLineEdit(g));
    tspbh->setObjectName(QStringLiteral("tspbh"));
    tspbh->setMaxLength(32);
    tspbh->setFixedWidth(150);
    // The small button and the add button share one slot: both open the goods panel to pick a
    // part. The quantity comes later, in the dialog that btnGoodsOKClick opens.
    btnPick = row->add(QStringLiteral("…"), this, &TF_Spxxgl_Add::btnPlAddClick);
    btnPick->setFixedWidth(32);
    btnPick->setStyleSheet(QStringLiteral("QPushButton { padding: 0px; }"));
    btnPlAdd = row->add(QStringLiteral("添加"), this, &TF_Spxxgl_Add::btnPlAddClick);
    btnPlModi = row->add(QStringLiteral("修改"), this, &TF_Spxxgl_Add::btnPlModiClick);
    btnPlDel = row->add(QStringLiteral("删除"), this, &TF_Spxxgl_Add::btnPlDelClick);
    btnPlClear = row->add(QStringLiteral("全清"), this, &TF_Spxxgl_Add::btnPlClearClick);
    btnPlImport = row->add(QStringLiteral("导入"), this, &TF_Spxxgl_Add::btnPlImportClick);
    btnPlExport = row->add(QStringLiteral("导出"), this, &TF_Spxxgl_Add::btnPlExportClick);
    btnPlCopy = row->add(QStringLiteral("从现有成品复制"), this, &TF_Spxxgl_Add::btnPlCopyClick);
    row->stretch();
    gl->addLayout(row);
    gridPl = new grid::DBGrid(g);
    gridPl->setObjectName(QStringLiteral("gridPl"));
    // The footer reads as one line across the columns: a label under the code, the number of lines
    // under the name and the sum of the quantities under pl_sl.
    gridPl->addColumn(QStringLiteral("pl_gsn"), QStringLiteral("配料编号"), 110)
        ->setSummary(grid::SummaryKind::Text, QStringLiteral("记录数："));
    gridPl->addColumn(QStringLiteral("g_name"), QStringLiteral("配料名称"), 220)->setSummary(grid::SummaryKind::Count, QStringLiteral("0"));
    gridPl->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    gridPl->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 120);
    gridPl->addColumn(QStringLiteral("pl_sl"), QStringLiteral("数量"), 80)
        ->setSummary(grid::SummaryKind::Sum, QStringLiteral("0.00"));
    gridPl->setFooterVisible(true);
    gridPl->setMinimumHeight(72);
    gl->addWidget(gridPl, 1);
    // Since textEdited ignores setText and clear, emptying the box in setValue or FormActivate
    // does not open the goods panel.
    ui::wire(tspbh, &QLineEdit::textEdited, this, &TF_Spxxgl_Add::tspbhChange);
    ui::wire(gridPl, &grid::DBGrid::cellDoubleClicked, this, &TF_Spxxgl_Add::btnPlModiClick);
    return g;
}

QWidget* TF_Spxxgl_Add::buildPhoto()
{
    auto* box = new QWidget(this);
    box->setFixedWidth(210);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 24, 0, 0);
    l->addWidget(new QLabel(QStringLiteral("商品图片："), box));
    tpic = new QLineEdit(box);
    tpic->setObjectName(QStringLiteral("tpic"));
    tpic->setMaxLength(200);
    // The path is display only. It is filled when a picture is browsed for, after the file has
    // been checked, and a path typed by hand would skip that check.
    tpic->setReadOnly(true);
    l->addWidget(tpic);
    btnPic = new QToolButton(box);
    btnPic->setObjectName(QStringLiteral("btnPic"));
    btnPic->setText(QStringLiteral("操作"));
    // In this mode the button has two parts: the arrow opens the menu, and a click on the body
    // goes to btnPicClick, which takes a photo for the code already entered.
    btnPic->setPopupMode(QToolButton::MenuButtonPopup);
    // The skins style push buttons only: drawn by the style sheet, the tool button takes the
    // skin's text colour on the window's own background, readable in every skin.
    btnPic->setStyleSheet(QStringLiteral("QToolButton { padding: 3px 18px 3px 10px; border: 1px solid palette(mid); }"));
    auto* menu = new QMenu(btnPic);
    ui::wire(menu->addAction(QStringLiteral("拍照(&X)")), &QAction::triggered, this, &TF_Spxxgl_Add::N_ShotClick);
    ui::wire(menu->addAction(QStringLiteral("浏览(&Y)")), &QAction::triggered, this, &TF_Spxxgl_Add::N_BrowseClick);
    ui::wire(menu->addAction(QStringLiteral("清除(&Z)")), &QAction::triggered, this, &TF_Spxxgl_Add::N_ClearClick);
    btnPic->setMenu(menu);
    ui::wire(btnPic, &QToolButton::clicked, this, &TF_Spxxgl_Add::btnPicClick);
    l->addWidget(btnPic, 0, Qt::AlignLeft);
    Image_Pic = new QLabel(box);
    Image_Pic->setObjectName(QStringLiteral("Image_Pic"));
    Image_Pic->setFixedSize(200, 200);
    Image_Pic->setFrameShape(QFrame::StyledPanel);
    Image_Pic->setAlignment(Qt::AlignCenter);
    l->addWidget(Image_Pic);
    l->addStretch(1);
    return box;
}

// Both panels are plain child frames outside the window's layout. placePanels has to position
// them, and they have to be raised when shown or the fields could cover them.
void TF_Spxxgl_Add::buildPanels()
{
    classPanel = new QFrame(this);
    classPanel->setObjectName(QStringLiteral("classPanel"));
    // Floating over the window, it takes the skin's dialog colours (the platform's light frame
    // stood out in a dark skin).
    styleFloatPanel(classPanel);
    auto* cl = new QVBoxLayout(classPanel);
    tvClass = new grid::DBTreeView(classPanel);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    cl->addWidget(tvClass, 1);
    auto* crow = new ui::ButtonRow(classPanel);
    btnClassOp = crow->add(QStringLiteral("操作"));
    btnClassOK = crow->add(QStringLiteral("确认"), this, &TF_Spxxgl_Add::btnClassOKClick);
    btnClassExit = crow->add(QStringLiteral("退出"), this, [this] { classPanel->hide(); });
    cl->addLayout(crow);
    classMenu = new QMenu(this);
    N_Create = classMenu->addAction(QStringLiteral("创建类别(&X)"));
    N_Rename = classMenu->addAction(QStringLiteral("重命名(&Y)"));
    N_Delete = classMenu->addAction(QStringLiteral("删除类别(&Z)"));
    ui::wire(N_Create, &QAction::triggered, this, &TF_Spxxgl_Add::N_CreateClick);
    ui::wire(N_Rename, &QAction::triggered, this, &TF_Spxxgl_Add::N_RenameClick);
    ui::wire(N_Delete, &QAction::triggered, this, &TF_Spxxgl_Add::N_DeleteClick);
    // The button and the right click on the tree share this one menu, so setTreeButton enables the
    // same entries for both.
    btnClassOp->setMenu(classMenu);
    ui::wire(tvClass, &grid::DBTreeView::nodeClicked, this, &TF_Spxxgl_Add::tvClassClick);
    ui::wire(tvClass, &grid::DBTreeView::nodeDoubleClicked, this, &TF_Spxxgl_Add::btnClassOKClick);
    // The entries are brought up to date before the menu appears, so that they fit the node that
    // is current at the time of the click.
    ui::wire(tvClass, &grid::DBTreeView::popupRequested, this, [this](const QPoint& at) {
        setTreeButton();
        classMenu->popup(at);
    });
    ui::wire(tvClass, &QTreeWidget::currentItemChanged, this, &TF_Spxxgl_Add::setTreeButton);
    classPanel->hide();

    goodsPanel = new QFrame(this);
    goodsPanel->setObjectName(QStringLiteral("goodsPanel"));
    // Floating over the window, it takes the skin's dialog colours (the platform's light frame
    // stood out in a dark skin).
    styleFloatPanel(goodsPanel);
    auto* gl = new QVBoxLayout(goodsPanel);
    gridGoods = new grid::DBGrid(goodsPanel);
    gridGoods->setObjectName(QStringLiteral("gridGoods"));
    gridGoods->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100);
    gridGoods->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 200);
    gridGoods->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    gridGoods->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 120);
    gl->addWidget(gridGoods, 1);
    auto* grow = new ui::ButtonRow(goodsPanel);
    btnGoodsOK = grow->add(QStringLiteral("确定(F5)"), this, &TF_Spxxgl_Add::btnGoodsOKClick);
    btnGoodsExit = grow->add(QStringLiteral("退出(Esc)"), this, &TF_Spxxgl_Add::btnGoodsExitClick);
    gl->addLayout(grow);
    ui::wire(gridGoods, &grid::DBGrid::cellDoubleClicked, this, &TF_Spxxgl_Add::btnGoodsOKClick);
    goodsPanel->hide();
}

void TF_Spxxgl_Add::placePanels()
{
    // The class panel drops down under the class field; the goods panel rises over the bill of
    // materials.
    const QPoint under = gc_name->mapTo(this, QPoint(0, gc_name->height()));
    // The panel gets 380 pixels or what is left below the field less a margin of 8. With a window
    // 690 high and the field ending at 120, 562 are left and it gets 380; in a window 400 high it
    // gets 272.
    classPanel->setGeometry(under.x(), under.y(), 360, std::min(380, height() - under.y() - 8));
    const int h = std::min(360, height() - 40);
    // The bottom edge lines up with that of the parts group, but the top stays at least 8 pixels
    // inside the window. A group at y 400 with height 230 and h 360 gives 630 - 360 = 270; a group
    // at 100 with height 200 would give -60, so 8 is used.
    goodsPanel->setGeometry(groupPl->x() + 20, std::max(8, groupPl->y() + groupPl->height() - h), 560, h);
}

void TF_Spxxgl_Add::resizeEvent(QResizeEvent* e)
{
    ui::Form::resizeEvent(e);
    // The layout does not know the floating panels, so they have to follow a change of size by
    // hand.
    placePanels();
}

bool TF_Spxxgl_Add::FormKeyDown(QKeyEvent* e)
{
    // While the scan box has the focus, a scanner's Enter (and any key) belongs to it.
    if (focusWidget() == tewm) return false;
    return ui::Form::FormKeyDown(e);
}

// Order matters here: the shared variables are read before they are overwritten, the tree is
// loaded before a class is selected in it, and setValue empties the form before pasteFrom fills
// it.
void TF_Spxxgl_Add::FormActivate()
{
    applyUiFontSize(this);
    // dlgFlag2 arrives with the id of an item to copy and is overwritten with the draft code a few
    // lines further down, so the id has to be saved first.
    const QString copyId = dlgFlag2;
    curGoodsSn.clear();
    cxPageControl1->setCurrentIndex(0);
    product_ = dlgFlag2 = masterdata::kDraftGoodsSn;
    tspbh->clear();
    classPanel->hide();
    goodsPanel->hide();
    dlgCaller = callerKey_;
    // setValue does not touch this box. A tick therefore stays through several saves in a row and
    // is removed when the window is activated again.
    chkZp->setChecked(false);
    // Goods need a class. Without one the method stops here, before the lists are filled and the
    // draft rows are cleared and opened.
    if (!openClassTree()) {
        ui::showInfo(kNeedClassRows);
        return;
    }
    fillLists(true);
    const db::Query& classes = F_DataModule->Q_GoodsClass;
    // With two or more classes the second row is selected, otherwise the first. setGoodsSN refuses
    // the root node, so starting on the root would leave nothing to confirm.
    tvClass->selectByIndex(classes.recordCount() >= 2 ? 1 : 0);
    setValue();
    applyFormats();

    // Copying needs four things together: an id was passed, it is a number, the caller is the
    // goods window, and this window accepts a paste.
    bool isId = false;
    copyId.toInt(&isId);
    if (!copyId.isEmpty() && djCaller == u"spxxgl" && isId && takesPaste_) pasteFrom(copyId);
    // Neither setValue nor this method clears classSn_, so a class from a paste or from earlier
    // use of the same instance still counts. The cursor then goes straight to the name.
    if (classSn_.isEmpty()) gc_name->setFocus();
    else g_name->setFocus();
}

// Binds the tree to the shared class query. setGoodsSN and setTreeButton read the chosen class
// from that query's current row, so the two have to stay together. Returns false when there are no
// classes.
bool TF_Spxxgl_Add::openClassTree()
{
    db::Query& classes = F_DataModule->Q_GoodsClass;
    openSql(classes, QStringLiteral("select * from jxc_goodsclass order by id"));
    tvClass->setQuery(&classes, QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name"));
    return !classes.isEmpty();
}

void TF_Spxxgl_Add::fillLists(bool preselectShelf)
{
    fillDictionaryCombo(comHjxx, callerKey_, masterdata::Dictionary::Shelf);
    // Entry 0 is the one that adds a new shelf, so real shelves start at index 1 and a count of 1
    // means there is none to select.
    if (preselectShelf && comHjxx->count() > 1) comHjxx->setCurrentIndex(1);
    fillDictionaryCombo(comColor, callerKey_, masterdata::Dictionary::Color);
    fillDictionaryCombo(ComDw, callerKey_, masterdata::Dictionary::Unit);
}

void TF_Spxxgl_Add::applyFormats()
{
    cxPageControl1->setTabVisible(1, isTrueFlag(csFzdw));
    for (grid::CurrencyEdit* e : {g_jj, g_sj, g_pjjj, tcbze}) setMoneyEditFormat(e);
    for (grid::CurrencyEdit* e : g_sjn) setMoneyEditFormat(e);
    setQtyEditFormat(g_kc);
    setQtyColumnFormat(gridPl->column(QStringLiteral("pl_sl")));
    setQtySummaryFormat(gridPl->column(QStringLiteral("pl_sl")));
    setQtyColumnFormat(gridDw->column(QStringLiteral("g_zhxs")));
    for (const char* money : {"g_jj", "g_sj", "g_sj1", "g_sj2", "g_sj3", "g_sj4", "g_sj5", "g_lsj"})
        setMoneyColumnFormat(gridDw->column(QString::fromLatin1(money)));
    // Starts from the edit's present format and changes three settings, leaving the others as they
    // are. The stock minimum is a whole number of at most six characters, so 999999 is the largest
    // that fits.
    fmt::NumberFormat whole = g_zdkc->format();
    whole.decimalPlaces = 0;
    whole.displayFormat = QStringLiteral("0");
    whole.maxLength = 6;
    g_zdkc->setFormat(whole);
    // Formats and visibility may have moved the fields, so the panels are placed again afterwards.
    placePanels();
}

// After this the class query is closed although the tree may still send signals or finish an edit.
// That is why setTreeButton and the rename callback test isOpen first. Clearing dlgFlag2 keeps the
// draft code from reaching the next window that reads it.
void TF_Spxxgl_Add::FormClose()
{
    F_DataModule->Q_GoodsClass.close();
    F_DataModule->Q_Goods1.close();
    F_DataModule->Q_Plxx.close();
    dlgFlag2.clear();
}

// Empties the form for a new item, at activation and after a save that keeps the window open.
// Class and unit are left standing, so several goods of one kind can be entered in a row.
void TF_Spxxgl_Add::setValue()
{
    goodsPanelMode_ = QStringLiteral("0");
    for (QLineEdit* e : {g_sn, tewm, g_name, gg_name, g_sccs, g_bz, tspbh, g_sptm, tpic}) e->clear();
    // Without the flag, setting stock and average to 0 would recompute the total, and the total
    // would in turn recompute the average, while the fields are only half reset.
    arithmetic_ = true;
    for (grid::CurrencyEdit* e : {g_zdkc, g_jj, g_sj, g_kc, g_pjjj, tcbze}) e->setValue(0);
    for (grid::CurrencyEdit* e : g_sjn) e->setValue(0);
    arithmetic_ = false;
    comHjxx->setCurrentIndex(-1);
    comHjxx->setEditText({});
    comColor->setCurrentIndex(-1);
    comColor->setEditText({});
    chkTssp->setChecked(false);
    chkGdcbj->setChecked(false);
    // Unticking the box hides the group through chkTsspClick, but toggled is not sent when the box
    // was already off. This line covers that case.
    groupPl->hide();
    cameraPhoto_.clear();
    browsedPicture_.clear();
    Image_Pic->clear();
    setVisible();
    // Deletes the draft rows left from the item before. It has to come before the two open calls,
    // or the grids would show rows that no longer exist.
    masterdata::clearDraftRows();
    openPlxx();
    openDraftGrids();
}

// Shows or hides the fields according to settings and price rights. Having no argument, it is
// distinct from QWidget::setVisible(bool), which acts on the window itself.
void TF_Spxxgl_Add::setVisible()
{
    // Everything is shown first and then switched by topic, so that a setting changed since the
    // last call takes effect in both directions.
    for (QWidget* w : levelWidgets_ + costWidgets_ + saleWidgets_ + colorWidgets_ + shelfWidgets_ + originWidgets_)
        if (w) w->setVisible(true);
    auto show = [](const QList<QWidget*>& ws, bool on) {
        for (QWidget* w : ws)
            if (w) w->setVisible(on);
    };
    show(colorWidgets_, isFlagNotOff(csYs));
    show(shelfWidgets_, isFlagNotOff(csHuojia));
    show(originWidgets_, isFlagNotOff(csChandi));
    show(levelWidgets_, isTrueFlag(csCs013));
    show(costWidgets_, showCostPrice);
    show(saleWidgets_, showSalePrice);
    // The box relates the purchase price to the cost of a sale, so it is offered when the operator
    // may see both prices.
    chkGdcbj->setVisible(showCostPrice && showSalePrice);
    for (int i = 0; i < 5; ++i) gridDw->column(QStringLiteral("g_sj%1").arg(i + 1))->setVisible(isTrueFlag(csCs013));
    // Goods added from a receipt get no opening stock. draft() sets the value to 0 for the same
    // caller, so a figure left in the hidden field cannot get through.
    g_kc->setVisible(djCaller != u"cgjh");
}

// Called again after each change to the parts. bomLinesWhere adds its values to params while it
// builds the condition, so both must go into the same statement; the prefix ties its columns to
// jxc_plxx. A line whose goods code is missing from jxc_goods does not appear, because the join
// needs both rows.
void TF_Spxxgl_Add::openPlxx()
{
    db::Query& q = F_DataModule->Q_Plxx;
    db::Params params;
    const QString where = masterdata::bomLinesWhere(product_, params, QStringLiteral("a."));
    openSql(q,
            QStringLiteral("select a.*,b.g_name,b.dw_name,b.gg_name from jxc_plxx a,jxc_goods b where "
                           "a.pl_gsn=b.g_sn and %1 order by a.id").arg(where),
            params);
    gridPl->setQuery(&q);
}

void TF_Spxxgl_Add::openDraftGrids()
{
    // A new item has no code of its own yet, so its units and barcodes are found by operator name
    // in the draft tables. A stored item's rows are found by its code in the permanent tables.
    if (product_ == masterdata::kDraftGoodsSn) {
        openSql(F_DataModule->Q_GoodsDw, QStringLiteral("select * from jxc_goodsdwtmp where a_name=? order by id"),
                {adminName});
        openSql(F_DataModule->Q_GoodsTmp, QStringLiteral("select * from jxc_goodstmp where a_name=? order by id desc"),
                {adminName});
    } else {
        openSql(F_DataModule->Q_GoodsDw, QStringLiteral("select * from jxc_goodsdw where g_sn=? order by id"), {product_});
        openSql(F_DataModule->Q_GoodsTmp, QStringLiteral("select * from jxc_goodstm where g_sn=? order by id"), {product_});
    }
    gridDw->setQuery(&F_DataModule->Q_GoodsDw);
    gridTm->setQuery(&F_DataModule->Q_GoodsTmp);
}

// ---- class panel --------------------------------------------------------------------------------

void TF_Spxxgl_Add::showClassPanel()
{
    // The field may have moved since the panel was last placed, so its position is worked out
    // again just before it is shown.
    placePanels();
    classPanel->show();
    classPanel->raise();
    tvClass->setFocus();
    setTreeButton();
}

void TF_Spxxgl_Add::gc_nameClick()
{
    if (F_DataModule->Q_GoodsClass.isEmpty()) {
        ui::showInfo(kNeedClassRows);
        return;
    }
    showClassPanel();
}

void TF_Spxxgl_Add::gc_nameChange()
{
    if (!classPanel->isVisible()) showClassPanel();
    // showClassPanel moves the focus to the tree. It has to come back here, or the next letter
    // would go to the tree and not into the name.
    gc_name->setFocus();
    const QString found = masterdata::findGoodsClassByTyping(gc_name->text().trimmed());
    // Typing merely moves the selection in the tree. classSn_ changes when the class is confirmed
    // in setGoodsSN, which is why saveValue checks for a typed name without a class.
    if (!found.isEmpty() && tvClass->selectByText(found)) tvClass->expandCurrent();
}

void TF_Spxxgl_Add::tvClassClick()
{
    if (tvClass->isEmptyTree()) {
        ui::showInfo(kNeedClassRows);
        closeForm();
    }
}

// An empty tree counts as the root, where nothing can be created, renamed or deleted. A class with
// the default cid may be renamed but not deleted.
void TF_Spxxgl_Add::setTreeButton()
{
    const bool root = tvClass->isEmptyTree() || tvClass->currentIsRoot();
    // This can run from a tree signal after the query was closed, so the field is read only while
    // the query is open; otherwise 0 stands in.
    const int cid = F_DataModule->Q_GoodsClass.isOpen() ? F_DataModule->Q_GoodsClass.field(QStringLiteral("gc_cid")).asInteger() : 0;
    N_Create->setEnabled(!root);
    N_Rename->setEnabled(!root);
    N_Delete->setEnabled(!root && cid != masterdata::kDefaultClassCid);
}

// Takes over the class selected in the tree. On the root or without classes it returns with
// nothing changed and the panel still open.
void TF_Spxxgl_Add::setGoodsSN()
{
    db::Query& q = F_DataModule->Q_GoodsClass;
    if (tvClass->isEmptyTree() || tvClass->currentIsRoot() || q.isEmpty()) return;
    gc_name->setText(q.field(QStringLiteral("gc_name")).asString());
    classSn_ = q.field(QStringLiteral("gc_sn")).asString();
    classCid_ = q.field(QStringLiteral("gc_cid")).asString();
    // Where codes are proposed, confirming a class replaces what stands in the code field, even a
    // code typed by hand. saveValue uses this to get a fresh number for the next item.
    if (proposesCode_ && isFlagNotOff(csSpbh)) g_sn->setText(getNextGoodsSn(classCid_));
    classPanel->hide();
}

void TF_Spxxgl_Add::btnClassOKClick()
{
    setGoodsSN();
    // setGoodsSN hides the panel when it has taken a class over, so a panel that is still open
    // means the choice was refused and the focus should stay there.
    if (!classPanel->isVisible()) g_name->setFocus();
}

void TF_Spxxgl_Add::N_CreateClick()
{
    if (!createClassUnderCurrent(tvClass, F_DataModule->Q_GoodsClass)) return;
    // The new class is named by editing it in place. This relies on the tree standing on the new
    // node, because N_RenameClick edits whichever node is current.
    N_RenameClick();
}

void TF_Spxxgl_Add::N_RenameClick()
{
    if (tvClass->currentIsRoot()) return;
    // The key is kept from before the edit. A click on another node ends the edit and moves the
    // current node, and the rename must still go to the class that was edited.
    const int key = tvClass->currentKey().toInt();
    tvClass->editCurrent([this, key](const QString& text) {
        ui::guarded([&] {
            // The window may have closed the class query while the edit was open.
            if (!F_DataModule->Q_GoodsClass.isOpen()) return;
            const QVariant current = tvClass->currentKey();
            // The outcome is not tested, because the tree is read again either way: after a
            // refused rename the stored name comes back in place of the typed text.
            cmd::run([&](const cmd::Answers&) { return masterdata::renameGoodsClass(key, text); });
            F_DataModule->Q_GoodsClass.refresh();
            tvClass->reload();
            // An edit ended by a click on another class stays on the class clicked.
            tvClass->selectByKey(current.isValid() ? current : QVariant(key));
        });
    });
}

void TF_Spxxgl_Add::N_DeleteClick()
{
    const int key = tvClass->currentKey().toInt();
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return masterdata::deleteGoodsClass(key, a); });
    if (!o.isDone()) return;
    // The tree is rebuilt from the query's rows, so the query has to be refreshed first or the
    // deleted class would still be shown.
    F_DataModule->Q_GoodsClass.refresh();
    tvClass->reload();
    setTreeButton();
}

// ---- fields -------------------------------------------------------------------------------------

void TF_Spxxgl_Add::g_nameChange()
{
    // With this setting each change of the name rewrites the code, including one typed by hand or
    // proposed from the class. An emptied name passes through here as well, so saveValue asks for
    // the next number after the form is cleared.
    if (codeFollowsName_ && isFlagNotOff(csPyjm)) g_sn->setText(getAnsiPinyinCode(g_name->text().trimmed()));
}

void TF_Spxxgl_Add::tewmEnter()
{
    const auto scanned = masterdata::parseScanText(tewm->text());
    // Text that cannot be parsed leaves the fields and the scan box as they are, so the operator
    // can see what was read.
    if (!scanned) return;
    g_name->setText(scanned->name);
    gg_name->setText(scanned->spec);
    g_sccs->setText(scanned->origin);
    tewm->clear();
}

void TF_Spxxgl_Add::stockOrAverageChange()
{
    if (arithmetic_) return;
    // Without the flag, writing the total would start tcbzeChange, which would compute the average
    // back from it and could alter the figure just typed.
    arithmetic_ = true;
    tcbze->setValue(masterdata::costTotalOf(g_kc->value(), g_pjjj->value()));
    arithmetic_ = false;
}

void TF_Spxxgl_Add::tcbzeChange()
{
    if (arithmetic_) return;
    // A typed total changes the average and leaves the stock alone. When averageOf returns no
    // value, the average keeps what it had.
    if (const auto average = masterdata::averageOf(tcbze->value(), g_kc->value())) {
        arithmetic_ = true;
        g_pjjj->setValue(*average);
        arithmetic_ = false;
    }
}

void TF_Spxxgl_Add::openList(masterdata::Dictionary d)
{
    dlgCaller = callerKey_;
    runDialog(listClassName(d));
    // Set again because a window opened from the dictionary may have put its own key there.
    dlgCaller = callerKey_;
}

// Choosing a list's first item ("增加新单位..." and the like) opens the dictionary, which fills
// the list again with the new entry chosen.
void TF_Spxxgl_Add::listChange(QComboBox* box, masterdata::Dictionary d)
{
    const QString addItem = d == masterdata::Dictionary::Unit    ? masterdata::kAddUnitItem
                            : d == masterdata::Dictionary::Color ? masterdata::kAddColorItem
                                                                 : masterdata::kAddShelfItem;
    if (box->currentText() != addItem) return;
    // The entry that adds a new value must not remain as the choice, since draft() would read its
    // text as a unit, colour or shelf. If the dictionary brings nothing, the box stays empty.
    box->setCurrentIndex(-1);
    if (box->isEditable()) box->setEditText({});
    // One entry or none means there is at most the entry for adding, so the operator is told that
    // units are missing before the dictionary opens.
    if (d == masterdata::Dictionary::Unit && box->count() <= 1) ui::showInfo(QStringLiteral("请添加商品单位！"));
    openList(d);
}

void TF_Spxxgl_Add::ComDwChange() { listChange(ComDw, masterdata::Dictionary::Unit); }
void TF_Spxxgl_Add::comColorChange() { listChange(comColor, masterdata::Dictionary::Color); }
void TF_Spxxgl_Add::comHjxxChange() { listChange(comHjxx, masterdata::Dictionary::Shelf); }

void TF_Spxxgl_Add::btnColorClick()
{
    comColor->setEditText({});
    openList(masterdata::Dictionary::Color);
}

void TF_Spxxgl_Add::btnHjxxClick()
{
    comHjxx->setEditText({});
    openList(masterdata::Dictionary::Shelf);
}

// ---- extra units and barcodes -------------------------------------------------------------------

// Opens the extra-unit or extra-barcode dialog on the rows the window edits: the operator's draft
// rows while adding ("spxxgl_add", "spxxgl_modi"), the stored item's rows while modifying
// ("spxxgl_add2", "spxxgl_modi2"); then shows the rows it left.
void TF_Spxxgl_Add::runExtraDialog(const QString& dialog, bool edit)
{
    const bool units = dialog == u"TF_Spxxgl_Dw";
    db::Query& rows = units ? F_DataModule->Q_GoodsDw : F_DataModule->Q_GoodsTmp;
    if (edit && rows.isEmpty()) return;
    // The dialog is opened by name and takes no arguments, so its input goes into static members
    // before the call. Unit and barcode come from the form as typed, because the item may not be
    // stored yet.
    const masterdata::GoodsContext goods{ComDw->currentText().trimmed(), g_sptm->text().trimmed(), product_};
    if (units) {
        TF_Spxxgl_Dw::goods = goods;
        // An extra unit also gets the item's base prices, in the order purchase price, sale price
        // and the five levels. An extra barcode has no prices.
        TF_Spxxgl_Dw::basePrices = {g_jj->value(), g_sj->value(),
                                    {g_sjn[0]->value(), g_sjn[1]->value(), g_sjn[2]->value(), g_sjn[3]->value(),
                                     g_sjn[4]->value()}};
    } else {
        TF_Spxxgl_Tm::goods = goods;
    }
    const bool stored = product_ != masterdata::kDraftGoodsSn;
    dlgFlag = QStringLiteral("spxxgl_%1%2").arg(edit ? u"modi" : u"add", stored ? u"2" : u"");
    runDialog(dialog);
    dlgFlag.clear();
    dlgCaller = callerKey_;
    // The rows are read again whether the dialog was confirmed or not, so the result does not have
    // to be examined.
    rows.refresh();
    (units ? gridDw : gridTm)->setQuery(&rows);
}

void TF_Spxxgl_Add::btnDwAddClick() { runExtraDialog(QStringLiteral("TF_Spxxgl_Dw"), false); }
void TF_Spxxgl_Add::btnDwModiClick() { runExtraDialog(QStringLiteral("TF_Spxxgl_Dw"), true); }
void TF_Spxxgl_Add::btnTmAddClick() { runExtraDialog(QStringLiteral("TF_Spxxgl_Tm"), false); }
void TF_Spxxgl_Add::btnTmModiClick() { runExtraDialog(QStringLiteral("TF_Spxxgl_Tm"), true); }

// A stored item's unit goes at once and its second unit is derived again.
void TF_Spxxgl_Add::btnDwDelClick() { deleteExtraRow(true); }
void TF_Spxxgl_Add::btnTmDelClick() { deleteExtraRow(false); }

void TF_Spxxgl_Add::deleteExtraRow(bool units)
{
    db::Query& q = units ? F_DataModule->Q_GoodsDw : F_DataModule->Q_GoodsTmp;
    if (q.isEmpty()) return;
    // The id is read before the command runs, so the deletion is tied to the row that was current
    // when the button was pressed.
    const qint64 id = q.field(QStringLiteral("id")).asLargeInt();
    const bool draft = product_ == masterdata::kDraftGoodsSn;
    cmd::run([&](const cmd::Answers& a) {
        return units ? masterdata::deleteExtraUnit(draft, id, a) : masterdata::deleteExtraBarcode(draft, id, a);
    });
    q.refresh();
    (units ? gridDw : gridTm)->setQuery(&q);
}

// ---- bill of materials --------------------------------------------------------------------------

void TF_Spxxgl_Add::chkTsspClick()
{
    groupPl->setVisible(chkTssp->isChecked());
    // Without the parts the window gives their room back.
    if (groupPl->isVisible()) return;
    // The layout has to be worked out again without the group first, or minimumSizeHint would
    // still include its height and the window would stay tall.
    layout()->activate();
    // The width is kept and the height falls back to 690 unless the fields need more: a hint of
    // 610 gives 690, a hint of 720 gives 720.
    resize(width(), std::max(690, minimumSizeHint().height()));
}

void TF_Spxxgl_Add::showGoodsPanel()
{
    db::Query& q = F_DataModule->Q_Goods1;
    // Mode 1 lists kits, to copy their parts; mode 0 lists goods that can become a part.
    // btnGoodsOKClick reads the same mode to decide what a choice means, so it has to be set
    // before this call.
    const QString kits = goodsPanelMode_ == u"1" ? QStringLiteral(" and g_tssp<>0") : QString();
    openSql(q, QStringLiteral("select * from jxc_goods where g_sn<>'00000000' and g_jy=0%1 order by g_sn").arg(kits));
    gridGoods->setQuery(&q);
    placePanels();
    goodsPanel->show();
    goodsPanel->raise();
}

void TF_Spxxgl_Add::btnPlAddClick()
{
    goodsPanelMode_ = QStringLiteral("0");
    showGoodsPanel();
    // From the button the focus goes to the list. tspbhChange leaves it in the text box so that
    // typing can go on while the list narrows.
    gridGoods->view()->setFocus();
}

void TF_Spxxgl_Add::btnPlCopyClick()
{
    goodsPanelMode_ = QStringLiteral("1");
    showGoodsPanel();
    gridGoods->view()->setFocus();
}

void TF_Spxxgl_Add::tspbhChange()
{
    if (!goodsPanel->isVisible()) showGoodsPanel();
    const QString typed = tspbh->text().trimmed();
    db::Query& q = F_DataModule->Q_Goods1;
    if (typed.isEmpty()) {
        // An empty box removes the filter, and the full list comes back without a new query.
        q.setFilter({});
    } else {
        // The column positions are looked up once, because the filter runs for each loaded row.
        const int name = q.fieldIndex(QStringLiteral("g_name"));
        const int jm = q.fieldIndex(QStringLiteral("g_jm"));
        const int sn = q.fieldIndex(QStringLiteral("g_sn"));
        // The values are captured by copy, since the query keeps the filter after this method has
        // ended. A row stays when one of the three columns contains the text, ignoring case: "ab"
        // keeps the code XAB01.
        q.setFilter([typed, name, jm, sn](const db::Query& query, int raw) {
            for (int col : {name, jm, sn}) {
                if (query.rawValue(raw, col).toString().contains(typed, Qt::CaseInsensitive)) return true;
            }
            return false;
        });
    }
    gridGoods->setQuery(&q);
}

void TF_Spxxgl_Add::btnGoodsOKClick()
{
    db::Query& q = F_DataModule->Q_Goods1;
    // With nothing to choose, for instance after a filter without matches, the panel stays open so
    // the search can be changed.
    if (!q.isOpen() || q.isEmpty()) return;
    goodsPanel->hide();
    const QString chosen = q.field(QStringLiteral("g_sn")).asString();
    if (goodsPanelMode_ == u"0") {
        // A picked part is not added here. The dialog is told by dlgFlag that it is adding and by
        // curGoodsSn which item; both are cleared afterwards so that a later window does not take
        // them for its own.
        dlgFlag = QStringLiteral("add");
        curGoodsSn = chosen;
        runDialog(QStringLiteral("TF_Spxxgl_Sele"));
        dlgFlag.clear();
        curGoodsSn.clear();
    } else {
        // Copies the parts of the chosen kit to the product being edited, in one command and
        // without the part dialog.
        cmd::run([&](const cmd::Answers&) { return masterdata::copyKitComponents(chosen, product_); });
        // Back to picking parts, so that typing a code later does not list kits only.
        goodsPanelMode_ = QStringLiteral("0");
    }
    openPlxx();
}

void TF_Spxxgl_Add::btnGoodsExitClick()
{
    goodsPanelMode_ = QStringLiteral("0");
    goodsPanel->hide();
}

void TF_Spxxgl_Add::btnPlModiClick()
{
    db::Query& q = F_DataModule->Q_Plxx;
    if (q.isEmpty()) return;
    // The same dialog as for adding, told by dlgFlag to change the line whose part code stands in
    // curGoodsSn.
    dlgFlag = QStringLiteral("modi");
    curGoodsSn = q.field(QStringLiteral("pl_gsn")).asString();
    runDialog(QStringLiteral("TF_Spxxgl_Sele"));
    dlgFlag.clear();
    curGoodsSn.clear();
    openPlxx();
}

void TF_Spxxgl_Add::btnPlDelClick()
{
    db::Query& q = F_DataModule->Q_Plxx;
    if (q.isEmpty()) return;
    const qint64 id = q.field(QStringLiteral("id")).asLargeInt();
    cmd::run([&](const cmd::Answers& a) { return masterdata::deleteBomLine(id, a); });
    openPlxx();
}

void TF_Spxxgl_Add::btnPlClearClick()
{
    if (F_DataModule->Q_Plxx.isEmpty()) return;
    // Clears the lines of product_, which while adding is the draft code, so the parts of stored
    // kits are not touched.
    cmd::run([&](const cmd::Answers& a) { return masterdata::clearBomLines(product_, a); });
    openPlxx();
}

void TF_Spxxgl_Add::btnPlImportClick()
{
    // The import window comes with the goods imports; until then the button has nothing to open.
    if (runDialog(QStringLiteral("TF_Spxxgl_PlImport")) >= 0) openPlxx();
}

void TF_Spxxgl_Add::btnPlExportClick()
{
    if (F_DataModule->Q_Plxx.isEmpty()) return;
    gridPl->exportWithDialog();
}

// ---- photo --------------------------------------------------------------------------------------

void TF_Spxxgl_Add::showPicture(const QString& file)
{
    // Cleared before the test, so a missing file leaves an empty frame and not the previous
    // picture.
    Image_Pic->clear();
    if (file.isEmpty() || !QFile::exists(file)) return;
    // Scaled to fit the 200 by 200 frame without distortion: a photo of 800 by 600 becomes 200 by
    // 150.
    Image_Pic->setPixmap(QPixmap(file).scaled(Image_Pic->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Returns the message to show, or an empty text when the code may be used. A new item needs a code
// not yet found among the goods.
QString TF_Spxxgl_Add::photoCodeRefusal(const QString& code) const
{
    return rowExists(QStringLiteral("jxc_goods"), QStringLiteral("g_sn"), code) ? masterdata::kCodeTaken : QString();
}

// Returns -1 for a window that is not registered, otherwise the dialog's result. Callers that need
// to know whether it opened test for a negative value.
int TF_Spxxgl_Add::runDialog(const QString& className)
{
    const WindowFactory* f = findWindow(className);
    if (!f) {
        // The bill-of-materials import comes with the goods imports; until then it says so.
        ui::showInfo(kWindowNotBuilt);
        return -1;
    }
    const int result = f->instance()->showModal();
    // The result is taken before the release, because the instance may be gone afterwards. Values
    // the caller needs come back in shared variables, which outlast the dialog.
    if (!keepsDialogs_) f->release();
    return result;
}

void TF_Spxxgl_Add::btnPicClick()
{
    const QString code = g_sn->text().trimmed();
    if (code.isEmpty()) {
        ui::showInfo(photoNeedsCode_);
        return;
    }
    // The shot would be stored under this code at once: never over another item's picture.
    if (const QString refusal = photoCodeRefusal(code); !refusal.isEmpty()) {
        ui::showInfo(refusal);
        return;
    }
    picFileName = code;
    // Emptied before the call, so that a dialog closed without a photo cannot pass on an old path.
    // Here an empty result also clears the frame.
    dlgValue.clear();
    runDialog(QStringLiteral("TF_Spxxgl_Pic"));
    showPicture(dlgValue);
    picFileName.clear();
    dlgValue.clear();
}

void TF_Spxxgl_Add::N_ShotClick()
{
    // This shot needs no item code: it is taken under a working name, and draft() reports it
    // through cameraShot so that the save can deal with it. The button itself stores under the
    // code at once.
    picFileName = masterdata::kCameraWorkName;
    dlgValue.clear();
    runDialog(QStringLiteral("TF_Spxxgl_Pic"));
    // Unlike in btnPicClick, leaving the dialog without a photo keeps the picture shown so far.
    if (!dlgValue.isEmpty()) {
        cameraPhoto_ = masterdata::kCameraWorkName + QStringLiteral(".jpg");
        showPicture(dlgValue);
    }
    picFileName.clear();
    dlgValue.clear();
}

void TF_Spxxgl_Add::N_BrowseClick()
{
    const QString file = ui::dialogs().openFileName(QStringLiteral("打开"), QStringLiteral("(*.bmp;*.jpg;*.png)|*.bmp;*.jpg;*.png"), {});
    if (file.isEmpty()) return;
    // A file that cannot be read or holds no picture is said now, not dropped at the save.
    if (const QString problem = masterdata::pictureSourceProblem(file, masterdata::PictureChoice::Browsing);
        !problem.isEmpty()) {
        ui::showInfo(problem);
        return;
    }
    browsedPicture_ = file;
    tpic->setText(file);
    showPicture(file);
    // The later choice counts. With the camera shot forgotten, draft() reports the browsed file
    // alone.
    cameraPhoto_.clear();
}

void TF_Spxxgl_Add::N_ClearClick()
{
    // A camera shot is a file the program made, so clearing it deletes the file after a question.
    // A browsed picture is the operator's own file and is merely forgotten.
    if (!cameraPhoto_.isEmpty()) {
        const QString work = masterdata::cameraWorkPath();
        if (QFile::exists(work) && ui::askYesNo(QStringLiteral("您确定要删除当前会员的照片吗？"))) {
            Image_Pic->clear();
            tpic->clear();
            browsedPicture_.clear();
            QFile::remove(work);
            cameraPhoto_.clear();
        }
        return;
    }
    Image_Pic->clear();
    tpic->clear();
    browsedPicture_.clear();
}

// ---- save and paste -----------------------------------------------------------------------------

void TF_Spxxgl_Add::readFields(masterdata::GoodsFields& d) const
{
    d.className = gc_name->text();
    // Class number and cid come from the confirmed class, not from the text in the field, so
    // className alone does not show that a class was chosen.
    d.classSn = classSn_;
    d.classCid = classCid_;
    d.code = g_sn->text();
    d.name = g_name->text();
    d.spec = gg_name->text();
    d.unit = ComDw->currentText();
    d.color = comColor->currentText();
    d.shelf = comHjxx->currentText();
    d.origin = g_sccs->text();
    d.note = g_bz->text();
    d.purchasePrice = g_jj->value();
    d.salePrice = g_sj->value();
    d.minStock = g_zdkc->value();
    d.openingStock = g_kc->value();
    d.average = g_pjjj->value();
    d.costTotal = tcbze->value();
    d.gift = chkZp->isChecked();
    d.kit = chkTssp->isChecked();
}

// Collects the whole form into one value that addGoods can work on without the window. readFields
// supplies the first part; the barcode, price levels, options and picture are added here.
masterdata::GoodsDraft TF_Spxxgl_Add::draft() const
{
    masterdata::GoodsDraft d;
    readFields(d);
    // Goods added from a receipt come in through the receipt, not as opening stock.
    if (djCaller == u"cgjh") d.openingStock = 0;
    d.barcode = g_sptm->text();
    for (int i = 0; i < 5; ++i) d.levels[i] = g_sjn[i]->value();
    d.alertSameName = chkAlert->isChecked();
    d.fixedCost = chkGdcbj->isChecked();
    d.browsedPicture = browsedPicture_;
    d.cameraShot = !cameraPhoto_.isEmpty();
    return d;
}

void TF_Spxxgl_Add::commitEditing()
{
    // Saving by key leaves the focus where it is, so a number still being typed may not have
    // reached value(). Committing it also lets the total and average follow before draft() reads
    // them.
    if (auto* e = qobject_cast<grid::CurrencyEdit*>(QApplication::focusWidget())) e->commit();
}

void TF_Spxxgl_Add::saveValue()
{
    commitEditing();
    // A class typed into the field but never chosen is no class.
    if (classSn_.isEmpty() && !gc_name->text().trimmed().isEmpty()) {
        ui::showInfo(masterdata::kNeedClass);
        return;
    }
    const masterdata::GoodsDraft d = draft();
    QString pictureNote;
    // The note about the picture comes back separately from the outcome. It is shown after a
    // completed save, so a problem with the picture does not look like a failure to store the
    // goods.
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return masterdata::addGoods(d, a, &pictureNote); });
    if (!o.isDone()) return;
    if (!pictureNote.isEmpty()) ui::showInfo(pictureNote);
    // The open goods list does not contain the new item yet. Closing it means the rows have to be
    // read again before they are used.
    if (F_DataModule->Q_Goods.isOpen()) F_DataModule->Q_Goods.close();
    if (isDocumentCaller(djCaller)) {
        // For a completed save the message carries the new item's code, which the calling document
        // picks up from curGoodsSn once the window has closed.
        curGoodsSn = o.message;
        accept();
        return;
    }
    setValue();
    // This has to follow setValue, which empties the code field. The tree still stands on the
    // class, so the next item starts with that class and, where codes are proposed, with a new
    // number.
    setGoodsSN();
    g_name->setFocus();
}

// Fills the form from a stored item as a starting point for a new one. Barcode, level prices,
// stock and average are not taken over and keep the empty values from setValue.
void TF_Spxxgl_Add::pasteFrom(const QString& id)
{
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select a.*,b.gc_name from jxc_goods a,jxc_goodsclass b where a.gc_sn=b.gc_sn and a.id=?"),
           {id.toLongLong()});
    // The join also needs the item's class, so goods whose class no longer exists give no row and
    // the form stays empty.
    if (q.isEmpty()) return;
    classSn_ = q.field(QStringLiteral("gc_sn")).asString();
    classCid_ = q.field(QStringLiteral("gc_cid")).asString();
    // The copy needs a code of its own, so the next number of the class is used. Setting the name
    // below may replace it with a pinyin code when g_nameChange is switched on.
    g_sn->setText(getNextGoodsSn(classCid_));
    gc_name->setText(q.field(QStringLiteral("gc_name")).asString());
    g_name->setText(q.field(QStringLiteral("g_name")).asString());
    gg_name->setText(q.field(QStringLiteral("gg_name")).asString());
    // findText gives -1 for a unit that is no longer in the list. The box then shows no unit, and
    // the operator has to choose one.
    ComDw->setCurrentIndex(ComDw->findText(q.field(QStringLiteral("dw_name")).asString()));
    comColor->setEditText(q.field(QStringLiteral("color_name")).asString());
    comHjxx->setEditText(q.field(QStringLiteral("hj_name")).asString());
    g_zdkc->setValue(q.field(QStringLiteral("g_zdkc")).asFloat());
    g_jj->setValue(q.field(QStringLiteral("g_jj")).asFloat());
    g_sj->setValue(q.field(QStringLiteral("g_sj")).asFloat());
    g_sccs->setText(q.field(QStringLiteral("g_sccs")).asString());
    g_bz->setText(q.field(QStringLiteral("g_bz")).asString());
    // The query moves to the class first, because the tree key is read from that row. With the
    // tree on the same class, the setGoodsSN call after the save keeps it for the next item.
    F_DataModule->Q_GoodsClass.locate(QStringLiteral("gc_sn"), classSn_);
    tvClass->selectByKey(F_DataModule->Q_GoodsClass.field(QStringLiteral("gc_key")).asString());
}

}  // namespace jxc
