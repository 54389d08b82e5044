/*
 * Imports suppliers or customers from a workbook in three steps that must run in order.
 * readColumns loads the sheet and stores one mapping row per column, stageRows lists the rows that
 * have a name, and runImport turns the ticked ones into partners through addPartner. The sheet
 * itself stays in memory, while the mapping and the list sit in work tables under the operator's
 * name, where they can change between steps. listed_ ties the two together: its k-th entry is the
 * sheet row behind the k-th listed table row.
 */
#include "masterdata/partnerimport.h"

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/textsafe.h"
#include "masterdata/importcells.h"
#include "platform/db/query.h"

#include <QHash>

namespace jxc::masterdata {

namespace {

// The wording that differs between the sides: three row failures and the note put on an opening
// entry.
struct SideTexts {
    QString nameEmpty;
    QString exists;
    QString notNumber;
    QString openingNote;
};

const SideTexts& sideTexts(PartnerSide side)
{
    static const SideTexts supplier{QStringLiteral("导入失败,供货商名称不能为空!"), QStringLiteral("导入失败,供货商已经存在!"),
                                    QStringLiteral("导入失败,期初应付不是数字!"), QStringLiteral("导入时应付款")};
    static const SideTexts customer{QStringLiteral("导入失败,客户名称不能为空!"), QStringLiteral("导入失败,客户已经存在!"),
                                    QStringLiteral("导入失败,期初应收不是数字!"), QStringLiteral("导入时应收款")};
    return side == PartnerSide::Supplier ? supplier : customer;
}

// The note box of the add windows holds 200 characters; a workbook's note keeps as many.
constexpr int kImportNoteChars = 200;

// An unmapped column (-1) or a row shorter than the header reads as an empty cell, so callers need
// no bounds check.
QString cellAt(const QStringList& cells, int col) { return col >= 0 && col < cells.size() ? cells[col] : QString(); }

}  // namespace

QString PartnerImport::table() const { return partnerSideInfo(side_).table; }

cmd::Outcome PartnerImport::readColumns(const QString& path)
{
    QString refusal;
    // The old sheet, list and mapping stay in place when the file cannot be read; they are
    // replaced only after this succeeds.
    std::optional<ImportSheet> s = readFirstSheet(path, &refusal);
    if (!s) return cmd::Outcome::refused(refusal);
    sheet_ = std::move(*s);
    // The indexes point into the previous sheet and would pick wrong rows in the new one.
    listed_.clear();
    db::Transaction tx(currentDb());
    execSql(QStringLiteral("delete from jxc_importchk where a_name=?"), {adminName});
    execSql(QStringLiteral("delete from jxc_importdata where a_name=?"), {adminName});
    // Columns without a known field get a row too, with an empty i_fieldid. mappedColumns finds a
    // column's position by counting these rows, so skipping one would shift every column after it.
    for (const QString& column : sheet_.columns) {
        const QString id = getImportFieldId(column.trimmed(), table());
        execSql(QStringLiteral("insert into jxc_importchk (i_fieldid,i_excelfield,i_sele,i_image,a_name) values (?,?,?,0,?)"),
                {id, column.left(64), !id.isEmpty(), adminName});
    }
    tx.commit();
    return cmd::Outcome::done(QString::number(sheet_.columns.size()));
}

QHash<QString, int> PartnerImport::mappedColumns() const
{
    QHash<QString, int> map;
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select i_fieldid from jxc_importchk where a_name=? order by id"), {adminName});
    int col = 0;
    // col advances on unmapped rows as well. With stored fields "", "ghs_name", "" the result is
    // ghs_name -> 1. The size check drops rows beyond the sheet now in memory.
    for (q.first(); !q.eof(); q.next(), ++col) {
        const QString field = q.field(QStringLiteral("i_fieldid")).asString();
        if (!field.isEmpty() && col < sheet_.columns.size()) map.insert(field, col);
    }
    return map;
}

int PartnerImport::stageRows(bool selectAll)
{
    const int nameCol = mappedColumns().value(partnerSideInfo(side_).column("name"), -1);
    listed_.clear();
    db::Transaction tx(currentDb());
    execSql(QStringLiteral("delete from jxc_importdata where a_name=?"), {adminName});
    if (nameCol >= 0) {
        for (int r = 0; r < static_cast<int>(sheet_.rows.size()); ++r) {
            // Not trimmed here: a cell of blanks alone is listed, and runImport then marks it as
            // having an empty name.
            const QString name = cellAt(sheet_.rows[r], nameCol);
            if (name.isEmpty()) continue;
            execSql(QStringLiteral("insert into jxc_importdata (id_exceldata,id_status,id_sele,id_image,a_name) "
                                   "values (?,'',?,?,?)"),
                    {name.left(128), selectAll, kImageStaged, adminName});
            // Pushed in the same order as the inserts, which runImport relies on. If sheet rows 0,
            // 2 and 3 have names, listed_ is {0, 2, 3}.
            listed_.push_back(r);
        }
    }
    tx.commit();
    return static_cast<int>(listed_.size());
}

cmd::Outcome PartnerImport::runImport(ImportCounts* countsOut)
{
    if (GoodsImport::previewCount() == 0) return cmd::Outcome::refused(kNoDataText);
    const SideTexts& texts = sideTexts(side_);
    const bool supplier = side_ == PartnerSide::Supplier;
    // Read again rather than kept from stageRows, so mapping changes made since then take effect.
    const QHash<QString, int> map = mappedColumns();
    auto col = [&](const char* field) { return map.value(QLatin1String(field), -1); };
    const int nameCol = col(supplier ? "ghs_name" : "kh_name");
    const int contactCol = col(supplier ? "ghs_lxr" : "kh_lxr");
    const int teleCol = col(supplier ? "ghs_tele" : "kh_tele");
    const int amountCol = col(supplier ? "ghs_lwje" : "kh_lwje");
    const int addressCol = col(supplier ? "ghs_address" : "kh_address");
    const int noteCol = col(supplier ? "ghs_note" : "kh_note");
    const int typeCol = col(supplier ? "gt_name" : "kt_name");
    const int zoneCol = col("z_name");

    db::Transaction tx(currentDb());
    const std::vector<GoodsImport::ListedRow> listed = GoodsImport::listedRows();
    // Fetched once for the whole run; it is the fallback type name for customers.
    const QString retailName =
        getSqlValue(QStringLiteral("select kt_name from jxc_khtype where kt_sn=? order by id limit 1"), {kRetailType});

    ImportCounts counts;
    // Starts from the whole sheet, rows without a name included, and loses one for each row
    // imported earlier: 10 sheet rows with 3 already imported count as 7 read.
    counts.read = static_cast<int>(sheet_.rows.size());
    // Pairs table rows with sheet rows by position. The second bound stops the loop if the table
    // lists more rows than this object staged.
    for (size_t k = 0; k < listed.size() && k < listed_.size(); ++k) {
        const GoodsImport::ListedRow& row = listed[k];
        if (row.imported) {
            --counts.read;
            continue;
        }
        if (!row.selected) {
            ++counts.cancelled;
            continue;
        }
        const QStringList& cells = sheet_.rows[static_cast<size_t>(listed_[k])];
        // Trims before cutting, so leading blanks do not use up the allowed length.
        auto text = [&](int c, int maxChars) { return cellAt(cells, c).trimmed().left(maxChars); };
        const QString name = text(nameCol, 128);
        if (name.isEmpty()) {
            GoodsImport::setRowStatus(row.id, texts.nameEmpty, kImageFailed);
            continue;
        }
        // Partners added earlier in this loop are found too, so of two sheet rows with the same
        // name the second one fails.
        if (partnerNameExists(side_, name)) {
            GoodsImport::setRowStatus(row.id, texts.exists, kImageFailed);
            continue;
        }
        // An unmapped or blank amount comes back as 0, which means no opening entry; only
        // unreadable text fails the row.
        const std::optional<double> amount = cellNumber(cellAt(cells, amountCol).trimmed());
        if (!amount) {
            GoodsImport::setRowStatus(row.id, texts.notNumber, kImageFailed);
            continue;
        }

        PartnerInput in;
        in.name = name;
        in.contact = text(contactCol, 16);
        in.tele = text(teleCol, 32);
        in.address = text(addressCol, 128);
        in.note = text(noteCol, kImportNoteChars);
        in.noteChars = kImportNoteChars;
        in.zone = text(zoneCol, 16);
        in.opening = *amount;
        in.openingNote = texts.openingNote;
        // Sanitised before the lookups, because saveSupplierType stores type names in that form;
        // raw text could miss an existing type and add it twice.
        const QString type = safeNameText(text(typeCol, 16));
        if (supplier) {
            in.type = type;
            if (!type.isEmpty() &&
                getSqlValue(QStringLiteral("select gt_name from jxc_ghstype where gt_name=? limit 1"), {type}).isEmpty())
                execSql(QStringLiteral("insert into jxc_ghstype (gt_sn,gt_name,gt_default) values (?,?,0)"),
                        {getNextSn(QStringLiteral("jxc_ghstype"), QStringLiteral("gt_sn")), type});
        } else {
            // Code and name are set as a pair: both retail, or both from the type found below.
            in.typeSn = kRetailType;
            in.type = retailName;
            const QString typeSn =
                type.isEmpty() ? QString()
                               : getSqlValue(QStringLiteral("select kt_sn from jxc_khtype where kt_name=? order by id limit 1"),
                                             {type});
            if (!typeSn.isEmpty()) {
                in.typeSn = typeSn;
                in.type = type;
            }
        }
        // The empty answers leave a question unanswered, so anything addPartner would ask comes
        // back as not done and its message becomes the row's status.
        const cmd::Outcome added = addPartner(side_, in, cmd::Answers());
        if (!added.isDone()) {
            GoodsImport::setRowStatus(row.id, added.message.left(64), kImageFailed);
            continue;
        }
        GoodsImport::setRowStatus(row.id, kImportedText, kImageImported);
        ++counts.imported;
    }
    tx.commit();
    // The partners and their opening ledger rows arrived at once: the planner learns of them now.
    if (counts.imported > 0)
        currentDb().refreshStatistics({QStringLiteral("jxc_ghsxx"), QStringLiteral("jxc_khxx"), QStringLiteral("jxc_ysyfk"),
                                       QStringLiteral("jxc_ysyfk_dj")});
    // Filled only after the commit; a refusal or an exception leaves the caller's counts alone.
    if (countsOut) *countsOut = counts;
    return cmd::Outcome::done(importSummary(counts));
}

QString PartnerImport::mappingSql() const
{
    // The outer join keeps columns without a field, which show an empty caption. The remaining ?
    // is the operator's name, to be bound by whoever opens the query.
    return QStringLiteral("select a.*,b.i_fieldname from jxc_importchk a left outer join jxc_import b on "
                          "b.i_fieldid=a.i_fieldid and b.i_tablename='%1' where a.a_name=? order by a.id")
        .arg(table());
}

QString PartnerImport::catalogueSql() const
{
    return QStringLiteral("select * from jxc_import where i_tablename='%1' order by id").arg(table());
}

}  // namespace jxc::masterdata
