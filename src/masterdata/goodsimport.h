#pragma once
// The goods import of the import wizard, widget-free.
//
// The wizard's state lives in the operator's rows of two work tables: the mapping of the
// workbook's columns (jxc_importchk, one row per column) and the preview (jxc_importdata, one row
// per sheet row with a name). Every statement filters by the operator (a_name), so two operators
// import side by side. readColumns, stagePreview and runImport are each one transaction; a row
// that cannot be imported gets its reason as a status and the run goes on, while a database error
// rolls the whole run back, statuses included, and reaches the caller as db::DbError.

#include "platform/app/command.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace jxc::masterdata {

inline const QString kImportTable = QStringLiteral("jxc_goods");
inline const QString kNotExcelText = QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");
inline const QString kNoDataText = QStringLiteral("模板中没有数据，不能进行导入操作！");
inline const QString kImportedText = QStringLiteral("导入成功");
inline const QString kNoClassText = QStringLiteral("导入失败,商品类别不能为空!");
inline const QString kUnknownClassText = QStringLiteral("导入失败,商品类别不存在!");
inline const QString kCodeExistsText = QStringLiteral("导入失败,商品编号已经存在!");
inline const QString kBarcodeExistsText = QStringLiteral("导入失败,商品条码已经存在!");
inline const QString kNameExistsText = QStringLiteral("导入失败,商品名称已经存在!");
// The code shown in the preview when the file gives none.
inline const QString kNoCodeMark = QStringLiteral("------");

// Preview pictures: staged, imported, failed.
enum ImportImage { kImageStaged = 1, kImageImported = 2, kImageFailed = 3 };

// The database column a workbook caption fills for a target table ("商品名称" -> "g_name"), "" when
// the catalogue has no such caption.
QString getImportFieldId(const QString& caption, const QString& table);

// The workbook's first sheet in workbook order: its column names and cells as texts.
struct ImportSheet {
    QStringList columns;
    std::vector<QStringList> rows;
};
// kNotExcelText with the reader's reason on the next line, so that the clerk knows what to mend:
// "您没有安装Excel或导入文件不是Excel，不能进行导入操作！\r\n工作簿设置了打开密码，请在Excel中取消密码后再导入！".
QString notExcelText(const QString& reason);
// Reads the first sheet; nullopt when the file is not a readable workbook, with what the import
// shows in `refusal`: notExcelText() with the reader's reason (missing, not a workbook or damaged,
// a password, no sheet, no header row), or the reader's own text for a workbook too large to
// read (which is also what a read that runs out of memory gives).
std::optional<ImportSheet> readFirstSheet(const QString& path, QString* refusal = nullptr);

// The three counts of a run and the closing message built from them.
struct ImportCounts {
    int read = 0;
    int imported = 0;
    int cancelled = 0;
    int failed() const { return read - cancelled - imported; }
};
QString importSummary(const ImportCounts& c);

struct GoodsImportOptions {
    QString classSn;   // gc_sn of the chosen class; empty for the root: each row names its class
    QString classCid;  // gc_cid of the chosen class
    bool autoNumber = true;       // "自动编号"
    bool selectAll = true;        // "全选"
    bool uniqueName = false;      // "商品名称不允许重复"
    bool uniqueBarcode = false;   // "条码不能重复"
};

class GoodsImport {
public:
    // Reads the workbook's header and writes the operator's mapping: a column whose caption is in
    // the catalogue is mapped and ticked. Refused as readFirstSheet says when the file cannot be read;
    // done with the number of columns as its message otherwise.
    cmd::Outcome readColumns(const QString& path);
    const QString& path() const { return path_; }
    int columnCount() const { return static_cast<int>(sheet_.columns.size()); }

    // Mapping edits of the grid: unticking clears the field; a field is set only on a ticked row.
    static void setMappingSelected(qint64 mappingId, bool selected);
    static void setMappingField(qint64 mappingId, const QString& fieldId);

    // Writes the preview: one row per sheet row whose trimmed name is not empty, "[<code>]<name>".
    // Returns the number of rows.
    int stagePreview(const GoodsImportOptions& o);
    // "全选": ticks or unticks every preview row.
    static void selectAll(bool selected);
    static int previewCount();

    // The operator's list as a run finds it, in its order: each row ticked for import or not, and
    // imported by an earlier run or not. A run writes each row's status text and picture.
    struct ListedRow {
        qint64 id;
        bool selected;
        bool imported;
    };
    static std::vector<ListedRow> listedRows();
    static void setRowStatus(qint64 id, const QString& status, ImportImage image);

    // "导入". Refused with kNoDataText when the preview is empty, with the missing captions when a
    // required column is not mapped; done with the closing message otherwise. Rows an earlier run
    // on the same preview imported are passed over and not counted.
    cmd::Outcome runImport(const GoodsImportOptions& o, ImportCounts* counts = nullptr);

    // Deletes the operator's mapping and preview rows (the wizard's start and end).
    static void clearWorkRows();

private:
    QString path_;
    ImportSheet sheet_;
};

// The SQL of the grids: the operator's mapping rows with the caption of their field (i_fieldname),
// the preview rows in their order, and the catalogue of goods columns.
QString mappingSql();
QString previewSql();
QString catalogueSql();

}  // namespace jxc::masterdata
