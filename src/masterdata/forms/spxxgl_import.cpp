/*
 * Leads the user through a goods import from a workbook in four stacked panels, with the button
 * handlers moving between them. The chosen class and the check boxes are gathered by options(),
 * which both the preview and the import call. The import_ object carries the work from reading the
 * columns through staging the rows to the import itself, and the grids show the data module's
 * shared queries. The order is fixed: choose a class, read a file, stage the preview, then import.
 * Confirming the class again discards the file and starts with a new import_ object.
 */
#include "masterdata/forms/spxxgl_import.h"

#include "core/datamodule.h"
#include "core/forms/uifont.h"
#include "core/loginstate.h"
#include "masterdata/forms/importicons.h"
#include "masterdata/forms/importsteps.h"
#include "masterdata/forms/masterdatawindows.h"
#include "masterdata/forms/spxxgl.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "platform/grid/dbtreeview.h"
#include "platform/ui/kit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

using masterdata::GoodsImport;

namespace {

// The text quotes button captions and names the columns that must be mapped, so it has to change
// together with them.
const QString kUsage = QStringLiteral(
    "用本功能可以把Excel文件中的商品资料一次导入系统，适合开始使用软件时建立商品档案。\n\n"
    "1. 点击下面的“软件提供的Excel模板”，按模板的格式填写商品资料并保存。模板第一行是栏目名称，"
    "请不要修改；每行一个商品，商品名称为空的行不导入。\n"
    "2. 点击“准备开始”，选择商品所属的类别。选择“所有类别”时，每行商品按“商品类别”一栏的名称归类。\n"
    "3. 点击“打开文件”选择填好的Excel文件，核对每个栏目对应的数据库字段。商品名称、单位、"
    "商品条码、所在库位必须导入。\n"
    "4. 点击“下一步”预览商品，取消不需要导入的商品，然后点击“导入”。\n"
    "5. 每个商品的导入状态显示在列表中；填写了期初库存的商品同时记入期初库存。");

}  // namespace

TF_Spxxgl_Import::TF_Spxxgl_Import()
{
    setObjectName(QStringLiteral("F_Spxxgl_Import"));
    setWindowTitle(QStringLiteral("导入商品信息"));
    resize(640, 480);
    auto* lay = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    lay->addWidget(pages, 1);
    lCostNote = new QLabel(QStringLiteral("预设进价 是该商品的成本价"), this);
    // Placed below the page stack rather than in a panel, so it stays visible through all four
    // steps.
    lay->addWidget(lCostNote);

    // 1. Introduction.
    const ImportStep step1 = addImportStep(pages, QStringLiteral("商品信息导入功能使用说明"));
    gbIntro = step1.box;
    QVBoxLayout* gl1 = step1.content;
    lUsage = new QLabel(kUsage, gbIntro);
    lUsage->setWordWrap(true);
    lUsage->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    gl1->addWidget(lUsage, 1);
    lTemplate = new QLabel(QStringLiteral("<a href=\"template\" style=\"color:#4a9be8\">软件提供的Excel模板</a>"), gbIntro);
    // The href is only a marker that makes the label clickable; the file itself comes from
    // templatePath().
    makeTemplateLink(lTemplate, this, [] { return templatePath(); });
    gl1->addWidget(lTemplate);
    ui::ButtonRow* r1 = step1.buttons;
    btnStart = r1->add(QStringLiteral("准备开始"), this, &TF_Spxxgl_Import::btnStartClick);
    btnCancel1 = r1->add(QStringLiteral("取消"), this, [this] { closeForm(); });

    // 2. The class.
    const ImportStep step2 = addImportStep(pages, QStringLiteral("第一步：选择导入类别"));
    gbClass = step2.box;
    QVBoxLayout* gl2 = step2.content;
    tvClass = new grid::DBTreeView(gbClass);
    tvClass->setObjectName(QStringLiteral("tvClass"));
    gl2->addWidget(tvClass, 1);
    auto* chosen = new QHBoxLayout;
    chosen->addWidget(new QLabel(QStringLiteral("所选类别："), gbClass));
    leibie = new QLabel(gbClass);
    leibie->setObjectName(QStringLiteral("leibie"));
    chosen->addWidget(leibie, 1);
    gl2->addLayout(chosen);
    gl2->addWidget(new QLabel(QStringLiteral("说明：每次只能导入一个类别的商品。"), gbClass));
    ui::ButtonRow* r2 = step2.buttons;
    btnClassPrev = r2->add(QStringLiteral("上一步"), this, [this] { showPanel(0); });
    btnCancel2 = r2->add(QStringLiteral("取消"), this, [this] { closeForm(); });
    btnClassNext = r2->add(QStringLiteral("下一步"), this, &TF_Spxxgl_Import::btnClassNextClick);
    // Both signals lead to the same handler, which reads the current node itself. Mouse clicks,
    // keyboard moves and selection by code therefore all update the choice.
    ui::wire(tvClass, &grid::DBTreeView::nodeClicked, this, &TF_Spxxgl_Import::tvClassClick);
    ui::wire(tvClass, &QTreeWidget::currentItemChanged, this, &TF_Spxxgl_Import::tvClassClick);

    // 3. The mapping.
    const ImportStep step3 = addImportStep(pages, QStringLiteral("第二步：请选择要导入的字段"));
    gbFields = step3.box;
    QVBoxLayout* gl3 = step3.content;
    gridFields = importMappingGrid(gbFields, 250);
    ui::wire(gridFields, &grid::DBGrid::valueEdited, this, &TF_Spxxgl_Import::mappingEdited);
    gl3->addWidget(gridFields, 1);
    cbAuto = new QCheckBox(QStringLiteral("自动编号"), gbFields);
    cbAuto->setChecked(true);
    gl3->addWidget(cbAuto);
    ui::ButtonRow* r3 = step3.buttons;
    btnOpen = r3->add(QStringLiteral("打开文件"), this, &TF_Spxxgl_Import::btnOpenClick);
    btnFieldPrev = r3->add(QStringLiteral("上一步"), this, [this] { showPanel(1); });
    btnFieldNext = r3->add(QStringLiteral("下一步"), this, &TF_Spxxgl_Import::btnFieldNextClick);
    btnCancel3 = r3->add(QStringLiteral("取消"), this, [this] { closeForm(); });

    // 4. The preview and the import.
    const ImportStep step4 = addImportStep(pages, QStringLiteral("选择要导入的 商品资料"));
    gbData = step4.box;
    QVBoxLayout* gl4 = step4.content;
    gridData = new grid::DBGrid(gbData);
    gridData->setObjectName(QStringLiteral("gridData"));
    // The tick column is the only one set writable here; picture, goods text and status are for
    // display.
    gridData->addColumn(QStringLiteral("id_sele"), QStringLiteral("导入"), 44)
        ->setEditor(grid::EditorKind::CheckBox)
        .setReadOnly(false);
    gridData->addColumn(QStringLiteral("id_image"), QStringLiteral(" "), 24)->setEditor(grid::EditorKind::Image).setImages(goodsImportIcons());
    gridData->addColumn(QStringLiteral("id_exceldata"), QStringLiteral("商品编号"), 300);
    gridData->addColumn(QStringLiteral("id_status"), QStringLiteral("导入状态"), 220);
    gl4->addWidget(gridData, 1);
    auto* checks = new QHBoxLayout;
    cbAll = new QCheckBox(QStringLiteral("全选"), gbData);
    cbAll->setChecked(true);
    cbUniqueName = new QCheckBox(QStringLiteral("商品名称不允许重复"), gbData);
    cbUniqueBarcode = new QCheckBox(QStringLiteral("条码不能重复"), gbData);
    checks->addWidget(cbAll);
    checks->addWidget(cbUniqueName);
    checks->addWidget(cbUniqueBarcode);
    checks->addStretch(1);
    gl4->addLayout(checks);
    // The clicked signal comes from user action only, so setting the box by code does not reselect
    // the rows.
    ui::wire(cbAll, &QCheckBox::clicked, this, &TF_Spxxgl_Import::cbAllClick);
    ui::ButtonRow* r4 = step4.buttons;
    btnDataPrev = r4->add(QStringLiteral("上一步"), this, [this] { showPanel(2); });
    btnImport = r4->add(QStringLiteral("导入"), this, &TF_Spxxgl_Import::btnImportClick);
    btnCancel4 = r4->add(QStringLiteral("取消"), this, [this] { closeForm(); });

    // The default action imports only on the preview panel (index 3) and only while the button is
    // enabled. On the other panels it does nothing.
    keys().escape([this] { closeForm(); }).defaultAction([this] {
        if (pages->currentIndex() == 3 && btnImport->isEnabled()) btnImportClick();
    });
}

QString TF_Spxxgl_Import::templatePath() { return importTemplatePath(QStringLiteral("商品信息模板.xlsx")); }

void TF_Spxxgl_Import::showPanel(int index)
{
    pages->setCurrentIndex(index);
    // One button for each panel, in panel order: index 2, the mapping, gives btnOpen. A new panel
    // needs an entry at the same position, since the index is used unchecked.
    const QList<QPushButton*> first{btnStart, btnClassNext, btnOpen, btnImport};
    // A disabled button cannot take the focus, as with btnClassNext before a class is chosen.
    if (first[index]->isEnabled()) first[index]->setFocus();
}

void TF_Spxxgl_Import::FormActivate()
{
    applyUiFontSize(this);
    // Clears work left from an earlier import before the new one begins, so old rows cannot show
    // up in this run.
    closeImportWork();
    import_ = GoodsImport();
    gbFields->setTitle(QStringLiteral("第二步：请选择要导入的字段"));
    gbData->setTitle(QStringLiteral("选择要导入的 商品资料"));
    showPanel(0);
}

void TF_Spxxgl_Import::FormClose()
{
    // Q_Import belongs to the data module and outlives this window, so it has to be closed here
    // explicitly.
    F_DataModule->Q_Import.close();
    closeImportWork();
}

void TF_Spxxgl_Import::btnStartClick()
{
    showPanel(1);
    db::Query& q = F_DataModule->Q_GoodsClass;
    // The query must be open before the tree is built from it. The tree links rows by gc_key and
    // gc_pid.
    q.open(QStringLiteral("select * from jxc_goodsclass order by gc_key"));
    tvClass->setQuery(&q, QStringLiteral("gc_key"), QStringLiteral("gc_pid"), QStringLiteral("gc_name"));
    tvClass->reload();
    // Preselects the first class without subclasses, since only such a class or the root can be
    // chosen.
    if (QTreeWidgetItem* leaf = tvClass->firstChildlessNode()) tvClass->setCurrentItem(leaf);
    // Called directly as well, because currentItemChanged does not fire when there is no such node
    // or it was already current. The Next button still has to get its state.
    tvClassClick();
    tvClass->setFocus();
}

void TF_Spxxgl_Import::tvClassClick()
{
    QTreeWidgetItem* node = tvClass->currentItem();
    // The class fields come from the query, not from the node, so this relies on the query
    // standing on the row of the current node.
    const db::Query& q = F_DataModule->Q_GoodsClass;
    // Starts from not chosen, so each path that does not accept the node leaves the Next button
    // disabled.
    classChosen_ = false;
    if (node && q.isOpen() && !q.isEmpty()) {
        const QString sn = q.field(QStringLiteral("gc_sn")).asString();
        // Accepts the root or a class that has no children and a non-empty gc_sn. A class with
        // three subclasses is refused: classChosen_ stays false while classSn_ keeps its former
        // value, so classChosen_ is the one to test.
        if (tvClass->currentIsRoot() || (node->childCount() == 0 && !sn.isEmpty())) {
            // An empty gc_sn stands for the root, where each row is assigned by the class name it
            // carries.
            classSn_ = tvClass->currentIsRoot() ? QString() : sn;
            classCid_ = q.field(QStringLiteral("gc_cid")).asString();
            leibie->setText(q.field(QStringLiteral("gc_name")).asString());
            classChosen_ = true;
        }
    }
    btnClassNext->setEnabled(classChosen_);
}

void TF_Spxxgl_Import::btnClassNextClick()
{
    if (!classChosen_) return;
    // Starts over for the confirmed class. Next on the mapping panel stays disabled until a
    // workbook has been read, because staging needs its columns. Going back from the preview does
    // not pass through here, so the file and mapping are kept then.
    closeImportWork();
    import_ = GoodsImport();
    gbFields->setTitle(QStringLiteral("第二步：请选择要导入的字段"));
    btnFieldNext->setEnabled(false);
    showPanel(2);
}

void TF_Spxxgl_Import::btnOpenClick()
{
    const QString path = askImportWorkbook();
    // An empty path means no file was picked; whatever was read before stays as it is.
    if (path.isEmpty()) return;
    const cmd::Outcome read = import_.readColumns(path);
    if (!read.isDone()) {
        ui::showInfo(read.message);
        return;
    }
    // Runs only after the columns were read, because the mapping grid needs their number.
    showImportMapping(gbFields, gridFields, import_.columnCount(), masterdata::catalogueSql(), masterdata::mappingSql());
    btnFieldNext->setEnabled(true);
    gridFields->setFocus();
}

void TF_Spxxgl_Import::mappingEdited(int row, const QString& field)
{
    // The cell is rewritten only when editImportMapping returns true for the edit.
    if (editImportMapping(gridFields, row, field, masterdata::kImportTable)) setImportFieldCell(gridFields, row);
}

// Reads the controls afresh on each call. A uniqueness box ticked on the preview panel therefore
// counts for the import, although the rows were staged before it was ticked.
masterdata::GoodsImportOptions TF_Spxxgl_Import::options() const
{
    masterdata::GoodsImportOptions o;
    o.classSn = classSn_;
    o.classCid = classCid_;
    o.autoNumber = cbAuto->isChecked();
    o.selectAll = cbAll->isChecked();
    o.uniqueName = cbUniqueName->isChecked();
    o.uniqueBarcode = cbUniqueBarcode->isChecked();
    return o;
}

void TF_Spxxgl_Import::btnFieldNextClick()
{
    // Stages the rows before the grid is shown and returns their number for the title; 120 rows
    // give "共120条记录".
    const int n = import_.stagePreview(options());
    gbData->setTitle(QStringLiteral("选择要导入的 商品资料（共%1条记录）").arg(n));
    showImportRows(gridData);
    btnImport->setEnabled(cbAll->isChecked());
    showPanel(3);
}

void TF_Spxxgl_Import::cbAllClick()
{
    selectAllImportRows(cbAll->isChecked());
    btnImport->setEnabled(cbAll->isChecked());
}

void TF_Spxxgl_Import::btnImportClick()
{
    // An outcome that is not done shows its message and leaves the preview open, without
    // refreshing either list.
    const cmd::Outcome out = import_.runImport(options());
    if (!out.isDone()) {
        ui::showInfo(out.message);
        return;
    }
    // Reads the staged rows again so that the grid shows the status the import gave each of them.
    F_DataModule->Q_ImportData.refresh();
    // The catalogue is read again as soon as the import commits, its footer's stock sum with it:
    // the statuses here stay open to be read, and the catalogue behind them must not show the
    // goods of before the import meanwhile.
    if (TF_Spxxgl* cat = catalogueWindow(); cat && F_DataModule->Q_Goods.isOpen()) cat->refreshList();
    ui::showInfo(out.message);
}

}  // namespace jxc
