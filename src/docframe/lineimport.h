#pragma once
// The frame of the document-line imports, widget-free. A workbook's first sheet is read by column
// position into the operator's scratch rows (jxc_tempspxf), each row with a verdict text and a
// status code: 0 correct, 1 importable with a warning, 2 not importable. "导入" then moves the rows
// of status 0 and 1 onto the kind's target, in sheet order, and clears the scratch rows.
//
// A kind gives its row checks (the staged row it writes and the verdict) and its transfer; the
// frame keeps the counters and the texts. A read is one transaction and an import another: a
// database error rolls either back whole and reaches the caller as db::DbError. A cell that is
// not what its column needs is a verdict of status 2, never a stop. The counters are set only when
// a read completed and are reset after an import, so "导入" without a fresh read never reports a
// result.

#include "docframe/documentservice.h"
#include "masterdata/goodsimport.h"
#include "platform/app/command.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

namespace jxc::docframe {

inline const QString kLineOkText = QStringLiteral("可顺利导入");
inline const QString kNameMismatchText = QStringLiteral("商品名称和编号不一致");
inline const QString kGoodsMissingText = QStringLiteral("商品不存在");
inline const QString kRepeatedGoodsText = QStringLiteral("重复的商品");
// A file that is not a workbook, or one without rows, is refused as the goods import refuses it
// (the sheet reader is the goods import's: masterdata::readFirstSheet).
inline const QString& kLineNoDataText = masterdata::kNoDataText;
// The quantity and price cells of a row.
inline const QString kQtyEmptyText = QStringLiteral("数量不能为空");
inline const QString kQtyNotNumberText = QStringLiteral("数量不是有效数字");
inline const QString kQtyNotPositiveText = QStringLiteral("数量不能为零或负数");
inline const QString kPriceNotNumberText = QStringLiteral("单价不是有效数字");
inline const QString kPriceNegativeText = QStringLiteral("单价不能为负数");

enum LineStatus { kLineOk = 0, kLineWarning = 1, kLineRefused = 2 };

// A row's verdict: each rule that applies overrides the one before.
struct LineVerdict {
    int code = kLineOk;
    QString text = kLineOkText;
    void set(int c, const QString& t)
    {
        code = c;
        text = t;
    }
    bool importable() const { return code != kLineRefused; }
};

struct LineImportCounts {
    int read = 0;
    int failed = 0;
    int imported() const { return read - failed; }
};

// "导入完毕\r\n\r\n共6条记录\r\n\r\n成功导入2条\r\n\r\n失败4条\r\n\r\n重复的商品不能导入！", the last
// sentence only with `repeatNote`.
QString lineImportSummary(const LineImportCounts& c, bool repeatNote = true);

// The quantity cell's verdicts, each overriding `v`: "数量不能为空", "数量不是有效数字" and
// "数量不能为零或负数" (refused).
void checkLineQty(LineVerdict& v, const QString& text, const std::optional<double>& qty);

// The sheet rows below the header row as texts; false when the file is not a readable workbook,
// with the text to show in `refusal`: masterdata::notExcelText() with the reader's reason,
// or the reader's own text for a workbook too large.
bool readLineSheet(const QString& path, std::vector<QStringList>* rows, QString* refusal = nullptr);

class LineImport {
public:
    virtual ~LineImport();

    // "打开文件": clears the operator's scratch rows and stages the workbook. Refused as
    // readLineSheet says when the file cannot be read (the earlier rows are gone then too).
    cmd::Outcome readFile(const QString& path);
    // Stages sheet rows already read, in one transaction.
    void stage(const std::vector<QStringList>& rows);

    // "导入": refused with kLineNoDataText when no read completed since the last import (or the
    // sheet had no rows); otherwise the kind's transfer and the clearing of the scratch rows in
    // one transaction, done with the closing message. The counters are reset.
    cmd::Outcome importRows();

    void reset() { counts_ = {}; }
    const LineImportCounts& counts() const { return counts_; }

    // The preview of the operator's scratch rows, in sheet order, with the catalogue's names.
    virtual QString previewSql() const;
    QVariantList previewParams() const;
    // The column of the status code.
    virtual QString statusField() const { return QStringLiteral("ts_dzl"); }

    // A trimmed cell; "" past the row's end.
    static QString cell(const QStringList& cells, int i);

protected:
    // Before the rows of a read are staged, inside its transaction.
    virtual void beforeStage() {}
    // Then, with every row of the sheet: what the row checks need, read in one go rather than a
    // statement per row (a server answers each statement with a round trip).
    virtual void readAhead(const std::vector<QStringList>& rows) { (void)rows; }
    // After the last row's stageRow, inside the read's transaction: scratch rows a kind collected
    // are written.
    virtual void afterRows() {}
    // Writes the row's scratch row and returns its verdict.
    virtual LineVerdict stageRow(const QStringList& cells) = 0;
    // Moves the importable scratch rows onto the target, inside the import's transaction.
    virtual void transfer() = 0;
    virtual QString summary(const LineImportCounts& c) const { return lineImportSummary(c); }
    // The tables a transfer fills at once, whose statistics the server's planner learns anew
    // once the import is committed; none by default, since a document's few lines change no plan.
    virtual QStringList filledTables() const { return {}; }

private:
    LineImportCounts counts_;
};

struct GoodsRow;

// The line import of a document being entered: the lines go under the document's number, drawn
// again when another operator's lines hold it (the operator's earlier drafts move along).
class DocumentLineImport : public LineImport {
public:
    // The document on screen: its number and date.
    void setDocument(const QString& number, const QString& date)
    {
        number_ = number;
        date_ = date;
    }
    // After an import, the number the lines went under.
    const QString& number() const { return number_; }
    const QString& date() const { return date_; }

protected:
    explicit DocumentLineImport(DocumentService& service) : service_(service) {}
    // The settings a read's rows are priced and totalled by, taken as it starts.
    void beforeStage() override { settings_ = EntrySettings::current(); }
    const EntrySettings& settings() const { return settings_; }
    // A line total: rounded to the total decimals with cs_zjews, else as stored.
    double total(double v) const;
    // Inside the import's transaction: `sql`, bound to the number and the operator, moves the
    // importable scratch rows onto the document's lines.
    void transferRows(const QString& sql);
    // Stages a checked row as the operator's scratch row in its base unit (factor 1), its total
    // the quantity at the price; `unitPriced` also marks it priced per unit (ts_zhdj 1).
    void stageGoodsRow(const GoodsRow& r, bool unitPriced = false);

private:
    DocumentService& service_;
    QString number_;
    QString date_;
    EntrySettings settings_;
};

// What a purchase or sales line import declares: its sheet and its tables.
struct GoodsImportKind {
    // A discount-rate column stands between price and quantity: code, name, price, rate,
    // quantity, note instead of code, name, price, quantity, note.
    bool rateColumn = false;
    // The document's line table, where the operator's drafts of the document stand.
    QString lineTable;
    // Moves the importable scratch rows onto the line table, bound to the number and the operator.
    QString transferSql;
};

// A checked goods row, before the kind writes its scratch row.
struct GoodsRow {
    QString code;      // cut to the 32 characters of its column
    QString note;      // sanitised, cut to the 64 characters of its column
    bool exists = false;
    QString unit;
    QString barcode;
    double cost = 0.0;   // the moving average
    double price = 0.0;
    double qty = 0.0;
    double rate = 1.0;   // empty, 0 or not a number is 1
    LineVerdict verdict;
};

// The goods-row import of a document being entered. Verdicts, the later overriding the earlier:
// "可顺利导入" 0; "商品名称和编号不一致" 1; "商品不存在", "数量不能为空", "数量不是有效数字",
// "数量不能为零或负数", "单价不是有效数字", "单价不能为负数" 2; and, for a row still importable,
// "重复的商品" 2 when its goods stands on an earlier importable row or on the operator's drafts
// of the document (the first row wins). An empty price is 0 and a price of 0 becomes the kind's
// price for the goods. The lines then go under the document's number, drawn again when another
// operator's lines hold it (the operator's earlier drafts move along).
class GoodsLineImport : public DocumentLineImport {
protected:
    GoodsLineImport(DocumentService& service, GoodsImportKind kind) : DocumentLineImport(service), kind_(std::move(kind)) {}

    // The price of a goods in the catalogue whose row gives 0.
    virtual double priceForZero(const QString& code) = 0;
    // Writes the row's scratch row.
    virtual void writeRow(const GoodsRow& row) = 0;

    void beforeStage() override;
    LineVerdict stageRow(const QStringList& cells) final;
    void transfer() override;

private:
    const GoodsImportKind kind_;
    QSet<QString> seen_;
};

}  // namespace jxc::docframe
