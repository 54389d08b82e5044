#include "masterdata/forms/partnerimportform.h"

#include "core/datamodule.h"
#include "core/forms/uifont.h"
#include "core/loginstate.h"
#include "masterdata/forms/importicons.h"
#include "platform/app/messages.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/kit.h"
#include "platform/win/programdir.h"
#include "platform/win/registry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace jxc {

using masterdata::GoodsImport;
using masterdata::PartnerSide;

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
    auto* p1 = new QWidget(pages);
    auto* l1 = new QVBoxLayout(p1);
    gbFields = new QGroupBox(QStringLiteral("请选择要导入的字段"), p1);
    auto* g1 = new QVBoxLayout(gbFields);
    auto* top = new QHBoxLayout;
    lTitleRow = new QLabel(QStringLiteral("Excel表格的第一行为标题信息,即导入数据的项目名称"), gbFields);
    top->addWidget(lTitleRow, 1);
    lTemplate = new QLabel(QStringLiteral("<a href=\"template\" style=\"color:#2a7ae2\">软件提供的Excel模板</a>"), gbFields);
    lTemplate->setObjectName(QStringLiteral("lTemplate"));
    lTemplate->setTextFormat(Qt::RichText);
    lTemplate->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lTemplate->setFocusPolicy(Qt::StrongFocus);
    ui::wire(lTemplate, &QLabel::linkActivated, this, [this] { win::openPage(templatePath()); });
    top->addWidget(lTemplate);
    g1->addLayout(top);
    gridFields = importMappingGrid(gbFields, 240);
    // Arrows move between the cells; Tab leaves for the buttons, so the keyboard alone gets on.
    gridFields->view()->setTabKeyNavigation(false);
    gridFields->view()->horizontalHeader()->setStretchLastSection(true);
    ui::wire(gridFields, &grid::DBGrid::valueEdited, this, &PartnerImportForm::mappingEdited);
    ui::wire(gridFields, &grid::DBGrid::cellClicked, this, &PartnerImportForm::mappingClicked);
    g1->addWidget(gridFields, 1);
    l1->addWidget(gbFields, 1);
    auto* r1 = new ui::ButtonRow(p1);
    btnOpen = r1->add(QStringLiteral("打开文件"), this, &PartnerImportForm::btnOpenClick);
    btnNext = r1->add(QStringLiteral("下一步"), this, &PartnerImportForm::btnNextClick);
    btnCancel1 = r1->add(QStringLiteral("取消"), this, [this] { closeForm(); });
    l1->addLayout(r1);
    pages->addWidget(p1);

    // Step two: the named rows.
    auto* p2 = new QWidget(pages);
    auto* l2 = new QVBoxLayout(p2);
    gbData = new QGroupBox(QStringLiteral("选择要导入的 %1").arg(partnerWord()), p2);
    auto* g2 = new QVBoxLayout(gbData);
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
    cbAll->setChecked(true);
    ui::wire(cbAll, &QCheckBox::clicked, this, &PartnerImportForm::cbAllClick);
    g2->addWidget(cbAll);
    l2->addWidget(gbData, 1);
    auto* r2 = new ui::ButtonRow(p2);
    btnPrev = r2->add(QStringLiteral("上一步"), this, &PartnerImportForm::btnPrevClick);
    btnImport = r2->add(QStringLiteral("导入"), this, &PartnerImportForm::btnImportClick);
    btnCancel2 = r2->add(QStringLiteral("取消"), this, [this] { closeForm(); });
    l2->addLayout(r2);
    pages->addWidget(p2);

    keys().escape([this] { closeForm(); });
}

QString PartnerImportForm::partnerWord() const
{
    return import_.side() == PartnerSide::Supplier ? QStringLiteral("供货商") : QStringLiteral("客户");
}

QString PartnerImportForm::templatePath() const
{
    return win::programPath(import_.side() == PartnerSide::Supplier ? QStringLiteral("模板文件/供货商模板.xlsx")
                                                                    : QStringLiteral("模板文件/客户模板.xlsx"));
}

void PartnerImportForm::FormActivate()
{
    applyUiFontSize(this);
    F_DataModule->Q_Importchk.close();
    F_DataModule->Q_ImportData.close();
    GoodsImport::clearWorkRows();
    import_ = masterdata::PartnerImport(import_.side());
    gbFields->setTitle(QStringLiteral("请选择要导入的字段"));
    btnNext->setEnabled(false);
    pages->setCurrentIndex(0);
    btnOpen->setFocus();
}

void PartnerImportForm::FormClose()
{
    F_DataModule->Q_Import.close();
    F_DataModule->Q_Importchk.close();
    F_DataModule->Q_ImportData.close();
    GoodsImport::clearWorkRows();
}

void PartnerImportForm::btnOpenClick()
{
    const QString path = ui::dialogs().openFileName(QStringLiteral("打开"), QStringLiteral("(*.xlsx)|*.xlsx|(*.xls)|*.xls"), {});
    if (path.isEmpty()) return;
    F_DataModule->Q_Importchk.close();
    const cmd::Outcome read = import_.readColumns(path);
    if (!read.isDone()) {
        ui::showInfo(read.message);
        return;
    }
    gbFields->setTitle(QStringLiteral("请选择要导入的字段（共%1个字段）").arg(import_.columnCount()));
    db::Query& catalogue = F_DataModule->Q_Import;
    catalogue.open(import_.catalogueSql());
    QStringList captions;
    for (int r = 0; r < catalogue.recordCount(); ++r) captions << catalogue.text(r, catalogue.fieldIndex(QStringLiteral("i_fieldname")));
    gridFields->column(QStringLiteral("i_fieldname"))->setComboItems(captions);
    db::Query& mapping = F_DataModule->Q_Importchk;
    mapping.setUpdateTable(QStringLiteral("jxc_importchk"));
    mapping.open(import_.mappingSql(), {adminName});
    gridFields->setQuery(&mapping);
    btnNext->setEnabled(true);
    gridFields->setFocus();
}

void PartnerImportForm::focusFieldCell(int row)
{
    const int col = gridFields->shownFields().indexOf(QStringLiteral("i_fieldname"));
    gridFields->view()->setCurrentIndex(gridFields->view()->model()->index(row, col));
    gridFields->view()->setFocus();
}

void PartnerImportForm::mappingClicked(int row, const QString& field)
{
    if (field != u"i_sele" && gridFields->value(row, QStringLiteral("i_sele")).toInt() != 0) focusFieldCell(row);
}

void PartnerImportForm::mappingEdited(int row, const QString& field)
{
    const qint64 id = gridFields->value(row, QStringLiteral("id")).toLongLong();
    if (field == u"i_sele") {
        const bool on = gridFields->value(row, QStringLiteral("i_sele")).toInt() != 0;
        GoodsImport::setMappingSelected(id, on);
        refreshKeeping(gridFields, row);
        if (on) focusFieldCell(row);
    } else if (field == u"i_fieldname") {
        const QString caption = gridFields->value(row, QStringLiteral("i_fieldname")).toString();
        GoodsImport::setMappingField(id, masterdata::getImportFieldId(caption, import_.table()));
        refreshKeeping(gridFields, row);
    }
}

void PartnerImportForm::refreshKeeping(grid::DBGrid* g, int row)
{
    g->query()->refresh();
    g->setFocusedRow(std::min(row, g->rowCount() - 1));
}

void PartnerImportForm::btnNextClick()
{
    const int n = import_.stageRows(cbAll->isChecked());
    gbData->setTitle(QStringLiteral("选择要导入的 %1资料（共%2条记录）").arg(partnerWord()).arg(n));
    db::Query& data = F_DataModule->Q_ImportData;
    data.setUpdateTable(QStringLiteral("jxc_importdata"));
    data.open(masterdata::previewSql(), {adminName});
    gridData->setQuery(&data);
    btnImport->setEnabled(cbAll->isChecked());
    pages->setCurrentIndex(1);
    (btnImport->isEnabled() ? btnImport : static_cast<QWidget*>(cbAll))->setFocus();
}

void PartnerImportForm::btnPrevClick()
{
    pages->setCurrentIndex(0);
    btnNext->setFocus();
}

void PartnerImportForm::cbAllClick()
{
    GoodsImport::selectAll(cbAll->isChecked());
    if (F_DataModule->Q_ImportData.isOpen()) F_DataModule->Q_ImportData.refresh();
    btnImport->setEnabled(cbAll->isChecked());
}

void PartnerImportForm::btnImportClick()
{
    const cmd::Outcome out = import_.runImport();
    if (out.isDone()) F_DataModule->Q_ImportData.refresh();
    ui::showInfo(out.message);
    db::Query& list = import_.side() == PartnerSide::Supplier ? F_DataModule->Q_Ghsxx : F_DataModule->Q_Khxx;
    if (out.isDone() && list.isOpen()) list.refresh();
}

}  // namespace jxc
