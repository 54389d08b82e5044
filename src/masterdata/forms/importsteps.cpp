/*
 * Builds the pages of an import window and runs the two grids that imports share, the column
 * mapping and the list of rows. Both grids show queries of F_DataModule opened for adminName,
 * while GoodsImport writes the work rows. After a write the query is refreshed, so the grid shows
 * what was stored. showImportMapping has to give the mapping grid its query before
 * editImportMapping can refresh it.
 */
#include "masterdata/forms/importsteps.h"

#include "core/datamodule.h"
#include "core/loginstate.h"
#include "masterdata/goodsimport.h"
#include "platform/grid/dbgrid.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/kit.h"
#include "platform/win/programdir.h"
#include "platform/win/registry.h"

#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace jxc {

ImportStep addImportStep(QStackedWidget* pages, const QString& caption)
{
    ImportStep step;
    step.page = new QWidget(pages);
    auto* layout = new QVBoxLayout(step.page);
    // Without a caption box stays null, so a caller that uses it must check; content is set in
    // both cases.
    if (caption.isEmpty()) {
        step.content = new QVBoxLayout;
        layout->addLayout(step.content, 1);
    } else {
        step.box = new QGroupBox(caption, step.page);
        step.content = new QVBoxLayout(step.box);
        layout->addWidget(step.box, 1);
    }
    step.buttons = new ui::ButtonRow(step.page);
    layout->addLayout(step.buttons);
    pages->addWidget(step.page);
    return step;
}

void makeTemplateLink(QLabel* label, QObject* owner, std::function<QString()> path)
{
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setFocusPolicy(Qt::StrongFocus);
    // path is kept and called at each click, so the link opens what it returns then and not what
    // it would return now.
    ui::wire(label, &QLabel::linkActivated, owner, [path = std::move(path)] { win::openPage(path()); });
}

QString importTemplatePath(const QString& file) { return win::programPath(QStringLiteral("模板文件/") + file); }

QString askImportWorkbook()
{
    return ui::dialogs().openFileName(QStringLiteral("打开"), QStringLiteral("(*.xlsx)|*.xlsx|(*.xls)|*.xls"), {});
}

void closeImportWork()
{
    // Both queries are closed before the work rows are deleted, so no open result outlives the
    // rows it was read from.
    F_DataModule->Q_Importchk.close();
    F_DataModule->Q_ImportData.close();
    masterdata::GoodsImport::clearWorkRows();
}

void showImportMapping(QGroupBox* fieldsBox, grid::DBGrid* gridFields, int columnCount, const QString& catalogueSql,
                       const QString& mappingSql)
{
    fieldsBox->setTitle(QStringLiteral("请选择要导入的字段（共%1个字段）").arg(columnCount));
    db::Query& catalogue = F_DataModule->Q_Import;
    catalogue.open(catalogueSql);
    QStringList captions;
    for (int r = 0; r < catalogue.recordCount(); ++r) captions << catalogue.text(r, catalogue.fieldIndex(QStringLiteral("i_fieldname")));
    gridFields->column(QStringLiteral("i_fieldname"))->setComboItems(captions);
    db::Query& mapping = F_DataModule->Q_Importchk;
    mapping.setUpdateTable(QStringLiteral("jxc_importchk"));
    mapping.open(mappingSql, {adminName});
    gridFields->setQuery(&mapping);
}

bool editImportMapping(grid::DBGrid* gridFields, int row, const QString& field, const QString& table)
{
    using masterdata::GoodsImport;
    const qint64 id = gridFields->value(row, QStringLiteral("id")).toLongLong();
    // Stays false when a tick is taken away or a field is chosen, so a true result means that a
    // tick was just set.
    bool ticked = false;
    if (field == u"i_sele") {
        ticked = gridFields->value(row, QStringLiteral("i_sele")).toInt() != 0;
        GoodsImport::setMappingSelected(id, ticked);
    } else if (field == u"i_fieldname") {
        const QString caption = gridFields->value(row, QStringLiteral("i_fieldname")).toString();
        GoodsImport::setMappingField(id, masterdata::getImportFieldId(caption, table));
    } else {
        return false;
    }
    gridFields->query()->refresh();
    // The refresh may bring fewer rows: with row 4 and 3 rows left, min(4, 2) puts the focus on
    // row 2.
    gridFields->setFocusedRow(std::min(row, gridFields->rowCount() - 1));
    return ticked;
}

void setImportFieldCell(grid::DBGrid* gridFields, int row)
{
    // The position is looked up among the shown fields, so it stays right when columns before it
    // are hidden or moved.
    const int col = gridFields->shownFields().indexOf(QStringLiteral("i_fieldname"));
    gridFields->view()->setCurrentIndex(gridFields->view()->model()->index(row, col));
}

void showImportRows(grid::DBGrid* gridData)
{
    db::Query& data = F_DataModule->Q_ImportData;
    data.setUpdateTable(QStringLiteral("jxc_importdata"));
    data.open(masterdata::previewSql(), {adminName});
    gridData->setQuery(&data);
}

void selectAllImportRows(bool selected)
{
    masterdata::GoodsImport::selectAll(selected);
    // The ticks are stored even while the list is closed; only an open list has to be read again.
    if (F_DataModule->Q_ImportData.isOpen()) F_DataModule->Q_ImportData.refresh();
}

}  // namespace jxc
