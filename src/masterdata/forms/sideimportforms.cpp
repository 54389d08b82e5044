/*
 * Runs imports from a workbook as a form of two pages, instructions first and a preview grid
 * second. SideImportForm holds the whole flow, and the derived forms supply texts, columns, the
 * preview SQL and the import itself through virtual methods. In staged mode a file is read on the
 * first page, checked in the preview and then written; in direct mode the import button on the
 * second page reads and writes in one go, and the grid then shows the results. Activation and
 * closing both close the preview query and clear the scratch rows, and going back a page runs the
 * activation again.
 */
#include "masterdata/forms/sideimportforms.h"

#include "core/bizhelpers.h"
#include "core/datamodule.h"
#include "core/forms/uifont.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "masterdata/forms/importicons.h"
#include "masterdata/forms/importsteps.h"
#include "masterdata/goodsimport.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

using namespace masterdata;

namespace {

QString stagedSteps(const QString& what)
{
    // what replaces %1 in the first step. The steps name buttons and keys, so they must be changed
    // together with the captions and shortcuts set in the constructor.
    return QStringLiteral("1. 点击“软件提供的Excel模板”，按模板的格式填写%1，第一行的栏目名称不要修改。\n"
                          "2. 点击“打开文件(F2)”选择填好的Excel文件，软件逐行检查每条记录。\n"
                          "3. 点击“下一步(N)”查看每条记录的检查结果；绿色的记录可以导入，其他记录在"
                          "“提示信息”一栏说明原因。\n"
                          "4. 点击“导入(F5)”导入可以导入的记录。")
        .arg(what);
}

QString directSteps(const QString& what)
{
    return QStringLiteral("1. 点击“软件提供的Excel模板”，按模板的格式填写%1，第一行的栏目名称不要修改。\n"
                          "2. 点击“下一步(N)”，再点击“打开并导入(F5)”选择填好的Excel文件，"
                          "软件逐行检查并导入每条记录。\n"
                          "3. 导入后列表显示每条记录的结果；未导入的记录在“提示信息”一栏说明原因。")
        .arg(what);
}

}  // namespace

// Builds both pages for either mode. It asks mode_ and not staged(), because a virtual call made
// during base construction would not reach the derived form's override. texts has been moved from,
// so the body reads texts_.
SideImportForm::SideImportForm(Mode mode, Texts texts)
    : mode_(mode), texts_(std::move(texts)), preview_(&F_DataModule->ADOConn, QStringLiteral("Q_SideImport"))
{
    setWindowTitle(texts_.title);
    resize(680, 460);
    auto* lay = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    lay->addWidget(pages);

    const ImportStep first = addImportStep(pages, QStringLiteral("第一步：准备导入数据"));
    gbFirst = first.box;
    lInstructions = new QLabel(texts_.instructions, gbFirst);
    lInstructions->setWordWrap(true);
    lInstructions->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    first.content->addWidget(lInstructions, 1);
    lTemplate = new QLabel(QStringLiteral("<a href=\"template\" style=\"color:#4a9be8\">软件提供的Excel模板</a>"), gbFirst);
    makeTemplateLink(lTemplate, this, [this] { return templatePath(); });
    first.content->addWidget(lTemplate);
    btnOpen = first.buttons->add(QStringLiteral("打开文件(F2)"), this, &SideImportForm::btnOpenClick);
    btnNext = first.buttons->add(QStringLiteral("下一步(&N)"), this, &SideImportForm::btnNextClick);
    btnCancel = first.buttons->add(QStringLiteral("取消(Esc)"), this, [this] { closeForm(); });
    // The button exists in both modes and is merely hidden in the direct one, so btnOpen can be
    // used without a null check.
    btnOpen->setVisible(mode_ == Mode::Staged);

    const ImportStep second = addImportStep(pages, {});
    cxGrid = new grid::DBGrid(second.page);
    cxGrid->setObjectName(QStringLiteral("cxGrid"));
    // The status icon becomes the first column, since the derived constructors add theirs after
    // this one has run.
    cxGrid->addColumn(texts_.statusField, QStringLiteral("状态"), 40)
        ->setEditor(grid::EditorKind::Image)
        .setImages(sideImportIcons());
    second.content->addWidget(cxGrid, 1);
    secondRow_ = second.buttons;
    btnPrev = second.buttons->add(QStringLiteral("上一步(&P)"), this, &SideImportForm::btnPrevClick);
    btnImport = second.buttons->add(mode_ == Mode::Staged ? QStringLiteral("导入(F5)") : QStringLiteral("打开并导入(F5)"),
                                    this, &SideImportForm::btnImportClick);
    btnCancel2 = second.buttons->add(QStringLiteral("取消(Esc)"), this, [this] { closeForm(); });

    // The key works on both pages; btnImportClick itself ignores it while the first page is shown.
    keys().defaultAction([this] { btnImportClick(); }).escape([this] { closeForm(); });
    if (mode_ == Mode::Staged) keys().on(Qt::Key_F2, [this] {
            if (pages->currentIndex() == 0) btnOpenClick();
        });
    // A shortcut does not pass through the button, so the page and the enabled state are checked
    // here. Otherwise N could open the preview of a staged import before a file has been read.
    if (texts_.letterKeys) {
        keys().on(Qt::Key_N, [this] {
            if (pages->currentIndex() == 0 && btnNext->isEnabled()) btnNextClick();
        });
        keys().on(Qt::Key_P, [this] {
            if (pages->currentIndex() == 1) btnPrevClick();
        });
    }
}

QString SideImportForm::templatePath() const { return importTemplatePath(texts_.templateFile); }

// Puts the form back to its start. It also serves as the way back from the second page, so
// whatever a derived form resets in its override is reset then too.
void SideImportForm::FormActivate()
{
    applyUiFontSize(this);
    // The preview is closed before the scratch rows it reads are cleared.
    previewQuery().close();
    clearTempSpxf();
    if (StagedImport* s = staged()) s->reset();
    // A staged import has nothing to preview until btnOpenClick has read a file; a direct one
    // chooses its file on the second page.
    btnNext->setEnabled(mode_ == Mode::Direct);
    pages->setCurrentIndex(0);
    (mode_ == Mode::Staged ? btnOpen : btnNext)->setFocus();
}

void SideImportForm::FormClose()
{
    previewQuery().close();
    clearTempSpxf();
}

void SideImportForm::openPreview()
{
    db::Query& q = previewQuery();
    // The operator's name is the one parameter passed, so each previewSql has to be written for
    // exactly that. It keeps the preview to the operator's own rows.
    q.open(previewSql(), {adminName});
    cxGrid->setQuery(&q);
}

void SideImportForm::btnOpenClick()
{
    StagedImport* s = staged();
    if (!s) return;
    const QString path = askImportWorkbook();
    // An empty path ends the click with nothing changed.
    if (path.isEmpty()) return;
    const cmd::Outcome read = s->stageFile(path);
    if (!read.isDone()) {
        ui::showInfo(read.message);
        return;
    }
    // Reached only after the file has been staged; a refused file shows its message and does not
    // enable the next step.
    btnNext->setEnabled(true);
    btnNext->setFocus();
}

void SideImportForm::btnNextClick()
{
    // In direct mode this runs before any file is read, so the grid has its query but no rows
    // until the import is done.
    openPreview();
    pages->setCurrentIndex(1);
    btnImport->setFocus();
}

// The call is virtual and so runs the derived activation. A staged file is dropped by it and has
// to be opened again.
void SideImportForm::btnPrevClick() { FormActivate(); }

void SideImportForm::btnImportClick()
{
    if (pages->currentIndex() != 1) return;
    // The branch follows staged(), not mode_, so a form created as staged must return its import
    // object here and a direct one must return nullptr.
    if (StagedImport* s = staged()) {
        const cmd::Outcome out = s->import();
        if (!out.isDone()) {
            ui::showInfo(out.message);
            return;
        }
        // The grid is refreshed before the message, so it already shows the new state behind it.
        // afterImport comes last because it may close the form.
        previewQuery().refresh();
        ui::showInfo(out.message);
        afterImport();
        return;
    }
    const QString path = askImportWorkbook();
    if (path.isEmpty()) return;
    QString refusal;
    const std::optional<SideRows> rows = readSideRows(path, &refusal);
    // No value means the workbook was refused as a whole, and refusal then holds the text for the
    // operator. Nothing has been written at this point.
    if (!rows) {
        ui::showInfo(refusal);
        return;
    }
    const cmd::Outcome out = importRows(*rows);
    if (!out.isDone()) {
        ui::showInfo(out.message);
        return;
    }
    // Runs the preview SQL again to fetch the rows with their results. After a failed import this
    // is skipped, and the form stays open on the second page.
    openPreview();
    ui::showInfo(out.message);
    afterImport();
}

// ---- TF_Spxxgl_PlImport ----

TF_Spxxgl_PlImport::TF_Spxxgl_PlImport()
    : SideImportForm(Mode::Staged, {QStringLiteral("配料信息导入"), QStringLiteral("配料模板.xlsx"),
                                    stagedSteps(QStringLiteral("配料的商品编号和数量")), false, QStringLiteral("ts_dzl")})
{
    setObjectName(QStringLiteral("F_Spxxgl_PlImport"));
    cxGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100);
    cxGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 140);
    cxGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50);
    cxGrid->addColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 90);
    cxGrid->addColumn(QStringLiteral("ts_sl"), QStringLiteral("数量"), 70)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid->addColumn(QStringLiteral("ts_note"), QStringLiteral("提示信息"), 140);
    cxGrid->setIndicatorVisible(true);
    // The clicked field is turned into its position among the shown columns: in the order built
    // here ts_dzl is 0 and g_sn is 1. A field that is not shown gives -1, which marks no header.
    ui::wire(cxGrid, &grid::DBGrid::cellClicked, this, [this](int, const QString& field) {
        markColumn(cxGrid->shownFields().indexOf(field));
    });
}

void TF_Spxxgl_PlImport::FormActivate()
{
    // Has to come before the base activation, which calls reset on the object returned by
    // staged(). A new object each time takes the current dlgFlag2 and forgets the file staged
    // before.
    bom_ = std::make_unique<BomImport>(dlgFlag2);
    SideImportForm::FormActivate();
    markColumn(-1);
}

// bom_ is empty until the first activation, hence the check.
QString TF_Spxxgl_PlImport::previewSql() const { return bom_ ? bom_->previewSql() : QString(); }

// Uses a query of the data module instead of the form's own preview_, so the base class closes
// that shared query on activation and on closing.
db::Query& TF_Spxxgl_PlImport::previewQuery() { return F_DataModule->Q_JhImport; }

// The header of the selected column is drawn red.
void TF_Spxxgl_PlImport::markColumn(int column)
{
    const QStringList fields = cxGrid->shownFields();
    // An invalid colour takes the mark away, so at most one header is red. With -1 no index
    // matches and all headers lose their mark.
    for (int i = 0; i < fields.size(); ++i) cxGrid->setHeaderColor(fields[i], i == column ? QColor(Qt::red) : QColor());
}

void TF_Spxxgl_PlImport::afterImport()
{
    // The ingredient list behind the form is refreshed only if it is open. The form closes
    // afterwards.
    if (F_DataModule->Q_Plxx.isOpen()) F_DataModule->Q_Plxx.refresh();
    closeForm();
}

// ---- TF_Spxxgl_ImportFzdw ----

TF_Spxxgl_ImportFzdw::TF_Spxxgl_ImportFzdw()
    : SideImportForm(Mode::Staged, {QStringLiteral("商品辅助单位数据导入"), QStringLiteral("商品辅助单位模板.xlsx"),
                                    stagedSteps(QStringLiteral("商品编号、商品名称、辅助单位、转换系数和条码")), true,
                                    QStringLiteral("ghs_sn")})
{
    setObjectName(QStringLiteral("F_Spxxgl_ImportFzdw"));
    cxGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100);
    cxGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 160);
    cxGrid->addColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 60);
    // The captions tell what a field holds in each import: ts_sl is the conversion factor here and
    // the quantity in the ingredient import, while ghs_sn carries the status code.
    cxGrid->addColumn(QStringLiteral("ts_sl"), QStringLiteral("转换系数"), 80)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid->addColumn(QStringLiteral("ts_note"), QStringLiteral("提示信息"), 170);
}

// ---- TF_Spxxgl_ImportDj ----

TF_Spxxgl_ImportDj::TF_Spxxgl_ImportDj()
    : SideImportForm(Mode::Direct, {QStringLiteral("商品单价信息导入"), QStringLiteral("商品单价模板.xlsx"),
                                    directSteps(QStringLiteral("商品编号、商品名称和单价")), true, QStringLiteral("ghs_sn")})
{
    setObjectName(QStringLiteral("F_Spxxgl_ImportDj"));
    cxGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 110);
    cxGrid->addColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180);
    cxGrid->addColumn(QStringLiteral("ts_dj"), QStringLiteral("单价"), 80)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxGrid->addColumn(QStringLiteral("t_zp"), QStringLiteral("提示信息"), 170);
    auto* caption = new QLabel(QStringLiteral("选择导入的单价："), this);
    comDj = new QComboBox(this);
    comDj->setObjectName(QStringLiteral("comDj"));
    comDj->setMinimumWidth(120);
    caption->setBuddy(comDj);
    // The base constructor has already filled this row with its buttons, so positions 0 and 1 put
    // the caption and the list in front of them.
    secondRow()->insertWidget(0, caption);
    secondRow()->insertWidget(1, comDj);
}

void TF_Spxxgl_ImportDj::FormActivate()
{
    // The choices are built anew on each activation, so a changed csCs013 takes effect then. Going
    // back a page therefore also returns the choice to the first price.
    comDj->clear();
    comDj->addItems(priceChoices(isTrueFlag(csCs013)));
    comDj->setCurrentIndex(0);
    SideImportForm::FormActivate();
}

// The selected text itself tells importPrices which price to write, so the entries must stay as
// priceChoices delivers them.
cmd::Outcome TF_Spxxgl_ImportDj::importRows(const SideRows& rows) { return importPrices(rows, comDj->currentText()); }

void TF_Spxxgl_ImportDj::afterImport()
{
    // Unlike the other three imports this one leaves the form open, so the results stay in view
    // and another price can be imported straight away.
    if (F_DataModule->Q_Goods.isOpen()) F_DataModule->Q_Goods.refresh();
}

// ---- TF_Spxxgl_ImportKw ----

TF_Spxxgl_ImportKw::TF_Spxxgl_ImportKw()
    : SideImportForm(Mode::Direct, {QStringLiteral("商品库位信息导入"), QStringLiteral("商品库位信息模板.xlsx"),
                                    directSteps(QStringLiteral("商品编号、商品名称和库位")), true, QStringLiteral("ghs_sn")})
{
    setObjectName(QStringLiteral("F_Spxxgl_ImportKw"));
    cxGrid->addColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 120);
    // ts_note holds the location name here, so the message to the operator is read from t_zp
    // instead.
    cxGrid->addColumn(QStringLiteral("ts_note"), QStringLiteral("库位名称"), 160);
    cxGrid->addColumn(QStringLiteral("t_zp"), QStringLiteral("提示信息"), 200);
}

cmd::Outcome TF_Spxxgl_ImportKw::importRows(const SideRows& rows) { return importLocations(rows); }

void TF_Spxxgl_ImportKw::afterImport()
{
    // Refreshed only when open, so the goods list shows the new locations once this form has
    // closed.
    if (F_DataModule->Q_Goods.isOpen()) F_DataModule->Q_Goods.refresh();
    closeForm();
}

}  // namespace jxc
