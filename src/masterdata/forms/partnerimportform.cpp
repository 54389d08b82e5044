/*
 * Drives a two-page import of suppliers or customers from an Excel workbook. Opening a file reads
 * its columns into import_ and shows them for mapping; the next step stages the rows and lists
 * them, and the import then runs on the staged rows. The page order matters, because each step
 * works on what the one before left in import_ and in the import queries of the shared data
 * module. Those queries are closed on activation and on closing, so one run does not carry over
 * into the next. The side given at construction selects the wording, the template and the partner
 * list that is refreshed.
 */
#include "masterdata/forms/partnerimportform.h"

#include "core/datamodule.h"
#include "core/forms/uifont.h"
#include "core/loginstate.h"
#include "masterdata/forms/importicons.h"
#include "masterdata/forms/importsteps.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/kit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

using masterdata::PartnerSide;

// One constructor serves both sides: only the object name, the title and the words from
// partnerWord() differ. import_ is set up in the initializer list because partnerWord() reads the
// side from it while the pages are being built.
PartnerImportForm::PartnerImportForm(PartnerSide side) : import_(side)
{
    const bool supplier = side == PartnerSide::Supplier;
    setObjectName(supplier ? QStringLiteral("F_Ghsgl_Import") : QStringLiteral("F_Khgl_Import"));
    setWindowTitle(supplier ? QStringLiteral("导入供货商信息") : QStringLiteral("导入客户数据"));
    resize(640, 460);
    auto* lay = new QVBoxLayout(this);
    pages = new QStackedWidget(this);
    lay->addWidget(pages);

    // Step one: the mapping.
    const ImportStep mapping = addImportStep(pages, QStringLiteral("请选择要导入的字段"));
    gbFields = mapping.box;
    QVBoxLayout* g1 = mapping.content;
    auto* top = new QHBoxLayout;
    lTitleRow = new QLabel(QStringLiteral("Excel表格的第一行为标题信息,即导入数据的项目名称"), gbFields);
    top->addWidget(lTitleRow, 1);
    lTemplate = new QLabel(QStringLiteral("<a href=\"template\" style=\"color:#2a7ae2\">软件提供的Excel模板</a>"), gbFields);
    lTemplate->setObjectName(QStringLiteral("lTemplate"));
    makeTemplateLink(lTemplate, this, [this] { return templatePath(); });
    top->addWidget(lTemplate);
    g1->addLayout(top);
    gridFields = importMappingGrid(gbFields, 240);
    // Arrows move between the cells; Tab leaves for the buttons, so the keyboard alone gets on.
    gridFields->view()->setTabKeyNavigation(false);
    gridFields->view()->horizontalHeader()->setStretchLastSection(true);
    ui::wire(gridFields, &grid::DBGrid::valueEdited, this, &PartnerImportForm::mappingEdited);
    ui::wire(gridFields, &grid::DBGrid::cellClicked, this, &PartnerImportForm::mappingClicked);
    g1->addWidget(gridFields, 1);
    btnOpen = mapping.buttons->add(QStringLiteral("打开文件"), this, &PartnerImportForm::btnOpenClick);
    btnNext = mapping.buttons->add(QStringLiteral("下一步"), this, &PartnerImportForm::btnNextClick);
    btnCancel1 = mapping.buttons->add(QStringLiteral("取消"), this, [this] { closeForm(); });

    // Step two: the named rows.
    const ImportStep rows = addImportStep(pages, QStringLiteral("选择要导入的 %1").arg(partnerWord()));
    gbData = rows.box;
    QVBoxLayout* g2 = rows.content;
    lNote = new QLabel(QStringLiteral("说明：不能导入重复的%1名称").arg(partnerWord()), gbData);
    g2->addWidget(lNote);
    gridData = new grid::DBGrid(gbData);
    gridData->setObjectName(QStringLiteral("gridData"));
    gridData->addColumn(QStringLiteral("id_sele"), QStringLiteral("导入"), 44)->setEditor(grid::EditorKind::CheckBox).setReadOnly(false);
    gridData->addColumn(QStringLiteral("id_image"), QStringLiteral(" "), 24)->setEditor(grid::EditorKind::Image).setImages(goodsImportIcons());
    gridData->addColumn(QStringLiteral("id_exceldata"), QStringLiteral("%1名称").arg(partnerWord()), 240);
    gridData->addColumn(QStringLiteral("id_status"), QStringLiteral("导入状态"), 240);
    gridData->view()->setTabKeyNavigation(false);
    // The status takes the rest of the width: no scroll bar for a few pixels.
    gridData->view()->horizontalHeader()->setStretchLastSection(true);
    g2->addWidget(gridData, 1);
    cbAll = new QCheckBox(QStringLiteral("全选"), gbData);
    // Starts ticked, and btnNextClick() passes this state on when it stages the rows.
    // FormActivate() does not reset it, so a later activation of the same window keeps the user's
    // last setting.
    cbAll->setChecked(true);
    ui::wire(cbAll, &QCheckBox::clicked, this, &PartnerImportForm::cbAllClick);
    g2->addWidget(cbAll);
    btnPrev = rows.buttons->add(QStringLiteral("上一步"), this, &PartnerImportForm::btnPrevClick);
    btnImport = rows.buttons->add(QStringLiteral("导入"), this, &PartnerImportForm::btnImportClick);
    btnCancel2 = rows.buttons->add(QStringLiteral("取消"), this, [this] { closeForm(); });

    // Escape closes the window from either page, like the two cancel buttons.
    keys().escape([this] { closeForm(); });
}

QString PartnerImportForm::partnerWord() const
{
    return import_.side() == PartnerSide::Supplier ? QStringLiteral("供货商") : QStringLiteral("客户");
}

QString PartnerImportForm::templatePath() const
{
    return importTemplatePath(import_.side() == PartnerSide::Supplier ? QStringLiteral("供货商模板.xlsx")
                                                                      : QStringLiteral("客户模板.xlsx"));
}

// Puts the window back to its starting state: the import work is closed, and a fresh import object
// for the same side replaces the old one, dropping the workbook read before. The next button stays
// disabled until a workbook has been read.
void PartnerImportForm::FormActivate()
{
    applyUiFontSize(this);
    closeImportWork();
    import_ = masterdata::PartnerImport(import_.side());
    gbFields->setTitle(QStringLiteral("请选择要导入的字段"));
    btnNext->setEnabled(false);
    pages->setCurrentIndex(0);
    btnOpen->setFocus();
}

void PartnerImportForm::FormClose()
{
    F_DataModule->Q_Import.close();
    closeImportWork();
}

void PartnerImportForm::btnOpenClick()
{
    const QString path = askImportWorkbook();
    // An empty path means no file was chosen; the mapping on screen stays as it was.
    if (path.isEmpty()) return;
    F_DataModule->Q_Importchk.close();
    const cmd::Outcome read = import_.readColumns(path);
    // On a failed read the message is shown and the mapping grid is not refilled.
    if (!read.isDone()) {
        ui::showInfo(read.message);
        return;
    }
    // The grid is filled only after readColumns() has succeeded, since the column count and both
    // SQL texts are taken from import_.
    showImportMapping(gbFields, gridFields, import_.columnCount(), import_.catalogueSql(), import_.mappingSql());
    btnNext->setEnabled(true);
    gridFields->setFocus();
}

void PartnerImportForm::focusFieldCell(int row)
{
    setImportFieldCell(gridFields, row);
    gridFields->view()->setFocus();
}

// A click anywhere in a ticked row outside the tick column leads to its field cell. Clicks in the
// tick column are left out because changing the tick reports through mappingEdited().
void PartnerImportForm::mappingClicked(int row, const QString& field)
{
    if (field != u"i_sele" && gridFields->value(row, QStringLiteral("i_sele")).toInt() != 0) focusFieldCell(row);
}

// The shared helper applies the edit, and its result decides whether the focus moves on to the
// field cell of that row.
void PartnerImportForm::mappingEdited(int row, const QString& field)
{
    if (editImportMapping(gridFields, row, field, import_.table())) focusFieldCell(row);
}

// Stages the rows anew each time the step is entered, so a mapping changed after going back takes
// effect. The count returned goes into the box title.
void PartnerImportForm::btnNextClick()
{
    const int n = import_.stageRows(cbAll->isChecked());
    gbData->setTitle(QStringLiteral("选择要导入的 %1资料（共%2条记录）").arg(partnerWord()).arg(n));
    showImportRows(gridData);
    btnImport->setEnabled(cbAll->isChecked());
    pages->setCurrentIndex(1);
    (btnImport->isEnabled() ? btnImport : static_cast<QWidget*>(cbAll))->setFocus();
}

// Only turns the page: the mapping grid keeps its edits, and the next button is still enabled from
// the file that was opened.
void PartnerImportForm::btnPrevClick()
{
    pages->setCurrentIndex(0);
    btnNext->setFocus();
}

// Applies the tick to all listed rows, then lets the import button follow the box.
void PartnerImportForm::cbAllClick()
{
    selectAllImportRows(cbAll->isChecked());
    btnImport->setEnabled(cbAll->isChecked());
}

void PartnerImportForm::btnImportClick()
{
    const cmd::Outcome out = import_.runImport();
    // The refresh comes before the message, so the grid behind it already shows each row's result.
    if (out.isDone()) F_DataModule->Q_ImportData.refresh();
    ui::showInfo(out.message);
    db::Query& list = import_.side() == PartnerSide::Supplier ? F_DataModule->Q_Ghsxx : F_DataModule->Q_Khxx;
    // The partner list is refreshed only if it is open, and a failed import leaves it alone.
    if (out.isDone() && list.isOpen()) list.refresh();
}

}  // namespace jxc
