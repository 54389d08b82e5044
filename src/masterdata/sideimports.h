#pragma once
// The four small imports that change what hangs off existing goods items: a product's bill of
// materials, extra units, one price column and the storage location.
//
// All four read the first sheet of a workbook (in workbook order) by column position, trimmed,
// and record a status per sheet row in the operator's scratch rows (jxc_tempspxf): code "0"
// importable ("可顺利导入"), "1" name and code disagree, "2" an error with its reason. Numbers are
// tested only in cells that are not empty; a cell that is not a number is a status, not a stop.
// Each command is one transaction: a row that cannot be imported is a status and the run goes
// on; a database error rolls the command back whole and reaches the caller as db::DbError.
//
// The bill-of-materials and extra-unit imports stage first and write on "导入(F5)"; staging only
// writes scratch rows (and a new unit name into jxc_dw), so an existing extra unit that an
// imported one replaces is removed inside the import, never while staging or when the window is
// left. The price and location imports write while they read; their status rows stay for the
// preview until the window clears them.

#include "platform/app/command.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace jxc::masterdata {

inline const QString kSideOk = QStringLiteral("0");
inline const QString kSideMismatch = QStringLiteral("1");
inline const QString kSideError = QStringLiteral("2");
inline const QString kSideOkText = QStringLiteral("可顺利导入");

// The sheet rows below the header, each cell trimmed; nullopt for a file that is not a workbook,
// with the text to show in `refusal` (see readFirstSheet).
using SideRows = std::vector<QStringList>;
std::optional<SideRows> readSideRows(const QString& path, QString* refusal = nullptr);

struct SideCounts {
    int total = 0;
    int ok = 0;
    int failed() const { return total - ok; }
};
// "导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条"
QString sideSummary(const SideCounts& c);

// A staged import: stage() records the rows, import() writes the importable ones.
class StagedImport {
public:
    virtual ~StagedImport() = default;
    // Reads and stages a workbook: refused with the not-a-workbook text, done otherwise.
    cmd::Outcome stageFile(const QString& path);
    void stage(const SideRows& rows);
    bool hasSheet() const { return staged_; }
    const SideCounts& counts() const { return counts_; }
    // Refused with "模板中没有数据，不能进行导入操作！" before a sheet was staged; done with the
    // closing message otherwise. The scratch rows are cleared and the counters reset.
    cmd::Outcome import();
    void reset();
    // The operator's staged rows for the preview grid.
    virtual QString previewSql() const = 0;

protected:
    struct Status {
        QString code = kSideOk;
        QString text = kSideOkText;
        void set(const QString& c, const QString& t)
        {
            code = c;
            text = t;
        }
    };
    virtual void stageRow(const QStringList& cells) = 0;
    virtual void writeStaged() = 0;
    // Forgets what the rows of an earlier read held (codes and barcodes seen): every read of a
    // workbook starts clean, also the second read of the same one.
    virtual void forgetRows() {}
    void countRow(const Status& s);

private:
    SideCounts counts_;
    bool staged_ = false;
};

// TF_Spxxgl_PlImport: components of `product` (A code, B quantity). The product "-1" is the
// operator's goods item being added: its lines are the operator's draft lines.
class BomImport : public StagedImport {
public:
    explicit BomImport(QString product) : product_(std::move(product)) {}
    QString previewSql() const override;

private:
    void stageRow(const QStringList& cells) override;
    void writeStaged() override;
    void forgetRows() override { seen_.clear(); }
    QString product_;
    QStringList seen_;
};

// TF_Spxxgl_ImportFzdw: extra units (A code, B name, C unit, D factor, E barcode).
class UnitImport : public StagedImport {
public:
    QString previewSql() const override;

private:
    void stageRow(const QStringList& cells) override;
    void writeStaged() override;
    void forgetRows() override
    {
        seenBarcodes_.clear();
        seenUnits_.clear();
    }
    QStringList seenBarcodes_;
    QStringList seenUnits_;
};

// TF_Spxxgl_ImportDj: the price choices ("预设售价", "预设进价", and with wholesale levels
// "一级批发价".."五级批发价") and the column of a choice ("" for none).
QStringList priceChoices(bool wholesaleLevels);
QString priceColumn(const QString& choice);
// Writes column C of each row (A code) into the chosen price; refused for an unknown choice.
cmd::Outcome importPrices(const SideRows& rows, const QString& choice, SideCounts* counts = nullptr);
QString pricePreviewSql();

// TF_Spxxgl_ImportKw: column C of each row (A code) becomes the goods' location.
cmd::Outcome importLocations(const SideRows& rows, SideCounts* counts = nullptr);
QString locationPreviewSql();

}  // namespace jxc::masterdata
