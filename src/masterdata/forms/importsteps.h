#pragma once
// What every workbook import window is built of: its steps as pages of a stacked widget, each a
// captioned box over a row of buttons; the link to the model workbook beside the program; and the
// question for the workbook to read.

#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class QObject;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace jxc::ui {
class ButtonRow;
}

namespace jxc::grid {
class DBGrid;
}

namespace jxc {

struct ImportStep {
    QWidget* page = nullptr;
    QGroupBox* box = nullptr;        // null for a step without a caption
    QVBoxLayout* content = nullptr;  // the controls above the buttons (in the box, when there is one)
    ui::ButtonRow* buttons = nullptr;
};

// Adds the next step to `pages`: a box captioned `caption` that takes the page's height, over a
// row of buttons. An empty caption gives a page without a box.
ImportStep addImportStep(QStackedWidget* pages, const QString& caption);

// Makes `label`, whose rich text holds an <a> to the model workbook, open `path()` when its
// link is clicked, or reached by Tab and pressed.
void makeTemplateLink(QLabel* label, QObject* owner, std::function<QString()> path);

// 模板文件/<file> beside the program.
QString importTemplatePath(const QString& file);

// Asks for the workbook to read (.xlsx or .xls); empty when the operator cancelled.
QString askImportWorkbook();

// The steps the goods and the partner imports share: the mapping of the workbook's columns to
// fields ("gridFields" in `fieldsBox`) and the list of named rows to tick ("gridData"). The
// windows keep their grids and say what comes next; the work rows are the operator's.

// The mapping and the list closed and the operator's work rows deleted: a fresh start.
void closeImportWork();
// After the workbook's header was read: the box counts its `columnCount` columns, the mapping
// offers the captions of the fields of `catalogueSql` and shows the operator's `mappingSql` rows.
void showImportMapping(QGroupBox* fieldsBox, grid::DBGrid* gridFields, int columnCount, const QString& catalogueSql,
                       const QString& mappingSql);
// A tick or a field chosen on `row` of the mapping (fields of `table`): written, and the grid read
// again on the same row. True when the row was ticked.
bool editImportMapping(grid::DBGrid* gridFields, int row, const QString& field, const QString& table);
// Puts the current cell of the mapping on the field of `row`.
void setImportFieldCell(grid::DBGrid* gridFields, int row);
// The named rows just listed, shown to be ticked.
void showImportRows(grid::DBGrid* gridData);
// "全选": every listed row ticked or unticked.
void selectAllImportRows(bool selected);

}  // namespace jxc
