#include "masterdata/goodsimport.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/pycomm.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "masterdata/addgoods.h"
#include "masterdata/importcells.h"
#include "platform/app/progress.h"
#include "platform/db/dberror.h"
#include "platform/db/rowinsert.h"
#include "platform/db/statement.h"
#include "platform/excel/workbookreader.h"
#include "posting/rounding.h"

#include <QHash>
#include <QSet>

#include <cmath>

namespace jxc::masterdata {

using posting::keep8;

namespace {

// The columns an import cannot run without, in the order their captions are named.
const QStringList kRequiredFields{QStringLiteral("g_name"), QStringLiteral("dw_name"), QStringLiteral("g_sptm"),
                                  QStringLiteral("hj_name")};
// Columns that hold numbers: a cell that is not one fails its row.
const QStringList kNumberFields{QStringLiteral("g_jj"),  QStringLiteral("g_sj"),   QStringLiteral("g_sj1"),
                                QStringLiteral("g_sj2"), QStringLiteral("g_sj3"),  QStringLiteral("g_sj4"),
                                QStringLiteral("g_sj5"), QStringLiteral("g_kc"),   QStringLiteral("g_pjjj"),
                                QStringLiteral("g_hyj"), QStringLiteral("g_zdkc")};

// The columns the import fills: the goods row, and its opening row of the stock ledger.
const QStringList kGoodsColumns = QStringLiteral(
    "g_sn,g_name,g_jm,g_zhxs,dw_name2,g_jj,g_sj,g_zdkc,g_tjsp,g_sccs,g_bz,g_kc,g_scjj,g_cbj,g_cgpl,g_xspl,g_jy,g_sptm,"
    "g_pjjj,ghs_sn,gc_cid,gc_sn,dw_name,gg_name,color_name,g_clxs,g_tym,g_tcje,g_dzll,g_tjqx,g_dxdz,g_tj,g_hyj,g_yjlx,"
    "hj_name,g_tssp,g_jgpl,g_plpl,g_iszp,g_sj1,g_sj2,g_sj3,g_sj4,g_sj5,g_gdcbj").split(u',');
const QStringList kOpeningColumns = QStringLiteral(
    "gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gg_name,color_name,gl_dj,gl_sl,gl_sysl,gl_kc,gl_zje,gl_pjjj,"
    "gl_kczje,gl_lr,gl_dqkc,gl_sqsl,gl_sqje,a_name,ghs_sn,ghs_name,gl_note,u_name,ck_sn,ck_name,gl_fdmc,g_xlh,"
    "gl_checker,gl_chkrq,t_ph").split(u',');

// What the window shows while a long sheet is staged or imported.
const QString kStagingText = QStringLiteral("正在整理要导入的商品资料…");
const QString kImportingText = QStringLiteral("正在导入商品资料…");
const QString kRowsDoneText = QStringLiteral("已处理 %1 行");

QString quoteless(const QString& s) { return QString(s).replace(QLatin1Char('\''), QChar(0x2018)); }

QString captionOf(const QString& fieldId)
{
    const QString c = getSqlValue(
        QStringLiteral("select i_fieldname from jxc_import where i_tablename=? and i_fieldid=? order by id limit 1"),
        {kImportTable, fieldId});
    return c.isEmpty() ? fieldId : c;
}

// The mapped columns of the operator's mapping: database column -> sheet column index. Two
// workbook columns mapped to one database column: the later one counts.
QHash<QString, int> mappedColumns(const QStringList& sheetColumns)
{
    QHash<QString, int> map;
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select i_excelfield,i_fieldid,i_sele from jxc_importchk where a_name=? order by id"),
           {adminName});
    for (q.first(); !q.eof(); q.next()) {
        const QString field = q.field(QStringLiteral("i_fieldid")).asString();
        if (field.isEmpty() || q.field(QStringLiteral("i_sele")).asInteger() == 0) continue;
        const int col = sheetColumns.indexOf(q.field(QStringLiteral("i_excelfield")).asString());
        if (col >= 0) map.insert(field, col);
    }
    return map;
}

// One sheet row seen through the mapping.
class MappedRow {
public:
    MappedRow(const QHash<QString, int>& map, const QStringList& cells) : map_(map), cells_(cells) {}
    bool has(const QString& field) const { return map_.contains(field); }
    // The cell as read; "" when the column is not mapped.
    QString raw(const QString& field) const
    {
        const int col = map_.value(field, -1);
        return col >= 0 && col < cells_.size() ? cells_[col] : QString();
    }
    QString trimmed(const QString& field) const { return raw(field).trimmed(); }
    // A trimmed text or NULL when the column is not mapped.
    QVariant textOrNull(const QString& field, int maxChars = -1) const
    {
        if (!has(field)) return {};
        return maxChars > 0 ? trimmed(field).left(maxChars) : trimmed(field);
    }
    // A mapped text column as the goods window stores a typed one (name sanitiser).
    QVariant namedOrNull(const QString& field) const
    {
        if (!has(field)) return {};
        return safeNameText(trimmed(field));
    }

private:
    const QHash<QString, int>& map_;
    const QStringList& cells_;
};

// Running goods codes per class number within one run, so that a run of thousands of rows does
// not search the goods table for the largest code each time. The caller checks each candidate
// against the table (together with its row's other checks) and steps over a taken one.
class CodeSource {
public:
    bool knows(const QString& cid) const { return next_.contains(cid); }
    // The class's next code not yet handed out in this run.
    QString candidate(const QString& cid)
    {
        auto it = next_.find(cid);
        return it == next_.end() ? getNextGoodsSn(cid) : *it;
    }
    // `code` is used, or found taken: the class goes on after it.
    void pass(const QString& cid, const QString& code) { next_.insert(cid, following(code, cid)); }

private:
    static QString following(const QString& code, const QString& cid)
    {
        bool ok = false;
        const qulonglong n = code.toULongLong(&ok);
        if (!ok) return getNextGoodsSn(cid);
        return QString::number(n + 1).rightJustified(code.size(), QLatin1Char('0'));
    }
    QHash<QString, QString> next_;
};

// The units, specifications and colours a run adds to their dictionaries: each name is looked up
// once per run (the run holds the set, so what it found stays found), not once per row.
class Dictionaries {
public:
    void add(const QString& table, const QString& snColumn, const QString& nameColumn, const QString& name)
    {
        if (name.isEmpty()) return;
        QSet<QString>& known = known_[table];
        if (known.contains(name)) return;
        known.insert(name);
        if (!getSqlValue(QStringLiteral("select %1 from %2 where %1=? limit 1").arg(nameColumn, table), {name}).isEmpty())
            return;
        execSql(QStringLiteral("insert into %1 (%2,%3) values (?,?)").arg(table, snColumn, nameColumn),
                {getNextSn(table, snColumn), name});
    }

private:
    QHash<QString, QSet<QString>> known_;
};

// The codes, barcodes and names the goods table holds, folded as the database compares text
// (ASCII case ignored), read once for a run and kept up with the rows it adds: the row tests ask
// the database nothing per row, and the rows go out in multi-row inserts.
class TakenValues {
public:
    explicit TakenValues(const GoodsImportOptions& o)
    {
        db::Statement st(currentDb(), QStringLiteral("select g_sn,g_sptm,g_name from jxc_goods"));
        while (st.next()) {
            codes_.insert(folded(st.text(0)));
            if (o.uniqueBarcode) barcodes_.insert(folded(st.text(1)));
            if (o.uniqueName) names_.insert(folded(st.text(2)));
        }
    }
    bool code(const QString& v) const { return codes_.contains(folded(v)); }
    bool barcode(const QString& v) const { return !v.isEmpty() && barcodes_.contains(folded(v)); }
    bool name(const QString& v) const { return names_.contains(folded(v)); }
    void add(const QString& code, const QString& barcode, const QString& name)
    {
        codes_.insert(folded(code));
        if (!barcode.isEmpty()) barcodes_.insert(folded(barcode));
        names_.insert(folded(name));
    }

private:
    static QByteArray folded(const QString& v) { return v.toUtf8().toLower(); }
    QSet<QByteArray> codes_, barcodes_, names_;
};

}  // namespace

QString getImportFieldId(const QString& caption, const QString& table)
{
    return getSqlValue(
        QStringLiteral("select i_fieldid from jxc_import where i_tablename=? and i_fieldname=? order by id limit 1"),
        {table, caption});
}

QString notExcelText(const QString& reason) { return kNotExcelText + QStringLiteral("\r\n") + reason; }

std::optional<ImportSheet> readFirstSheet(const QString& path, QString* refusal)
{
    const auto refuse = [&](const QString& text) -> std::optional<ImportSheet> {
        if (refusal) *refusal = text;
        return std::nullopt;
    };
    try {
        const QStringList sheets = excel::sheetNames(path);
        if (sheets.isEmpty()) return refuse(notExcelText(QStringLiteral("工作簿中没有工作表！")));
        excel::SheetData data = excel::readSheet(path, sheets.first());
        ImportSheet s;
        s.columns = data.columns;
        s.rows.reserve(data.rows.size());
        // Row by row, each read row let go as soon as it is copied: the sheet is never held twice.
        for (auto& r : data.rows) {
            QStringList cells;
            cells.reserve(static_cast<qsizetype>(r.size()));
            for (const QVariant& v : r) cells << v.toString();
            std::vector<QVariant>().swap(r);
            s.rows.push_back(std::move(cells));
        }
        return s;
    } catch (const excel::TooLargeError& e) {
        return refuse(e.message());
    } catch (const excel::ReadError& e) {
        return refuse(notExcelText(e.reason()));
    } catch (const db::DbError&) {
        return refuse(kNotExcelText);
    } catch (const std::bad_alloc&) {
        return refuse(excel::tooLargeText(path, QStringLiteral("读取它需要的内存超过了本机能够提供的内存！")));
    }
}

QString importSummary(const ImportCounts& c)
{
    return QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条\r\n\r\n取消导入%4条")
        .arg(c.read)
        .arg(c.imported)
        .arg(c.failed())
        .arg(c.cancelled);
}

cmd::Outcome GoodsImport::readColumns(const QString& path)
{
    QString refusal;
    std::optional<ImportSheet> s = readFirstSheet(path, &refusal);
    if (!s) return cmd::Outcome::refused(refusal);
    path_ = path;
    sheet_ = std::move(*s);

    db::Transaction tx(currentDb());
    execSql(QStringLiteral("delete from jxc_importchk where a_name=?"), {adminName});
    execSql(QStringLiteral("delete from jxc_importdata where a_name=?"), {adminName});
    for (const QString& column : sheet_.columns) {
        const QString id = getImportFieldId(column, kImportTable);
        execSql(QStringLiteral("insert into jxc_importchk (i_fieldid,i_excelfield,i_sele,i_image,a_name) "
                               "values (?,?,?,0,?)"),
                {id, column, !id.isEmpty(), adminName});
    }
    tx.commit();
    return cmd::Outcome::done(QString::number(sheet_.columns.size()));
}

void GoodsImport::setMappingSelected(qint64 mappingId, bool selected)
{
    if (selected) {
        execSql(QStringLiteral("update jxc_importchk set i_sele=? where id=? and a_name=?"), {true, mappingId, adminName});
    } else {
        execSql(QStringLiteral("update jxc_importchk set i_sele=?,i_fieldid='' where id=? and a_name=?"),
                {false, mappingId, adminName});
    }
}

void GoodsImport::setMappingField(qint64 mappingId, const QString& fieldId)
{
    execSql(QStringLiteral("update jxc_importchk set i_fieldid=? where id=? and a_name=? and i_sele<>0"),
            {fieldId, mappingId, adminName});
}

int GoodsImport::stagePreview(const GoodsImportOptions& o)
{
    const QHash<QString, int> map = mappedColumns(sheet_.columns);
    db::Transaction tx(currentDb());
    execSql(QStringLiteral("delete from jxc_importdata where a_name=?"), {adminName});
    QString running = o.autoNumber ? getNextGoodsSn(o.classCid) : QString();
    int n = 0;
    progress::Step step(kStagingText, kRowsDoneText, static_cast<qint64>(sheet_.rows.size()));
    for (const QStringList& cells : sheet_.rows) {
        step.advance();
        const MappedRow row(map, cells);
        const QString name = row.trimmed(QStringLiteral("g_name"));
        if (name.isEmpty()) continue;
        QString code;
        if (o.autoNumber) {
            code = running;
            bool ok = false;
            const qulonglong v = running.toULongLong(&ok);
            if (ok) running = QString::number(v + 1).rightJustified(running.size(), QLatin1Char('0'));
        } else {
            code = row.trimmed(QStringLiteral("g_sn"));
            if (code.isEmpty()) code = kNoCodeMark;
        }
        execSql(QStringLiteral("insert into jxc_importdata (id_exceldata,id_status,id_sele,id_image,a_name) "
                               "values (?,'',?,?,?)"),
                {quoteless(QLatin1Char('[') + code + QLatin1Char(']') + name.left(64)), o.selectAll, kImageStaged,
                 adminName});
        ++n;
    }
    tx.commit();
    return n;
}

void GoodsImport::selectAll(bool selected)
{
    execSql(QStringLiteral("update jxc_importdata set id_sele=? where a_name=?"), {selected, adminName});
}

std::vector<GoodsImport::ListedRow> GoodsImport::listedRows()
{
    std::vector<ListedRow> rows;
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select id,id_sele,id_image from jxc_importdata where a_name=? order by id"), {adminName});
    for (q.first(); !q.eof(); q.next())
        rows.push_back({q.field(QStringLiteral("id")).asLargeInt(), q.field(QStringLiteral("id_sele")).asInteger() != 0,
                        q.field(QStringLiteral("id_image")).asInteger() == kImageImported});
    return rows;
}

void GoodsImport::setRowStatus(qint64 id, const QString& status, ImportImage image)
{
    execSql(QStringLiteral("update jxc_importdata set id_status=?,id_image=? where id=? and a_name=?"),
            {status, static_cast<int>(image), id, adminName});
}

int GoodsImport::previewCount()
{
    return getSqlValue(QStringLiteral("select count(*) from jxc_importdata where a_name=?"), {adminName}).toInt();
}

void GoodsImport::clearWorkRows()
{
    db::Transaction tx(currentDb());
    execSql(QStringLiteral("delete from jxc_importchk where a_name=?"), {adminName});
    execSql(QStringLiteral("delete from jxc_importdata where a_name=?"), {adminName});
    tx.commit();
}

cmd::Outcome GoodsImport::runImport(const GoodsImportOptions& o, ImportCounts* countsOut)
{
    if (previewCount() == 0) return cmd::Outcome::refused(kNoDataText);
    const QHash<QString, int> map = mappedColumns(sheet_.columns);
    QStringList missing;
    for (const QString& f : kRequiredFields)
        if (!map.contains(f)) missing << captionOf(f);
    if (!missing.isEmpty())
        return cmd::Outcome::refused(QStringLiteral("导入字段中缺少：%1，不能进行导入操作！").arg(missing.join(u'、')));

    const bool perRowClass = o.classSn.isEmpty();
    QHash<QString, QString> captions;
    for (const QString& f : kNumberFields) captions.insert(f, captionOf(f));

    db::Transaction tx(currentDb());
    QString supplier = getDefaultGhsSn();
    if (supplier.isEmpty()) supplier = kBuiltinSupplier;
    const QString supplierName =
        getSqlValue(QStringLiteral("select ghs_name from jxc_ghsxx where ghs_sn=? order by id limit 1"), {supplier});
    const QString openingDate = openingRowDate();
    const int totalPlaces = totalDecimals.toInt();

    const std::vector<ListedRow> previews = listedRows();

    ImportCounts counts;
    CodeSource codes;
    Dictionaries dictionaries;
    TakenValues taken(o);
    db::RowInsert goodsRows(currentDb(), kImportTable, kGoodsColumns);
    db::RowInsert openingRows(currentDb(), QStringLiteral("jxc_goodslist"), kOpeningColumns);
    // The status of each row goes with the next batch of writes, read by nobody meanwhile.
    db::Statement rowStatus(currentDb(), QStringLiteral("update jxc_importdata set id_status=?,id_image=? where id=? and a_name=?"));
    size_t next = 0;
    progress::Step step(kImportingText, kRowsDoneText, static_cast<qint64>(sheet_.rows.size()));
    for (const QStringList& cells : sheet_.rows) {
        step.advance();
        if (next >= previews.size()) break;
        const MappedRow row(map, cells);
        const QString trimmedName = row.trimmed(QStringLiteral("g_name"));
        if (trimmedName.isEmpty()) continue;
        const ListedRow& preview = previews[next++];
        // A second "导入" on the same preview does not import a row twice.
        if (preview.imported) continue;
        ++counts.read;
        if (!preview.selected) {
            ++counts.cancelled;
            continue;
        }
        auto setStatus = [&](const QString& status, ImportImage image) {
            rowStatus.bindAll({status, static_cast<int>(image), preview.id, adminName}).runAgain();
        };
        auto fail = [&](const QString& why) { setStatus(why, kImageFailed); };

        QString classSn = o.classSn;
        QString classCid = o.classCid;
        if (perRowClass) {
            const QString className = row.trimmed(QStringLiteral("gc_name"));
            if (className.isEmpty()) {
                fail(kNoClassText);
                continue;
            }
            db::Query cls(&currentDb(), {});
            cls.open(QStringLiteral("select gc_sn,gc_cid from jxc_goodsclass where gc_name=? order by id limit 1"),
                     {className});
            if (cls.isEmpty()) {
                fail(kUnknownClassText);
                continue;
            }
            classSn = cls.field(QStringLiteral("gc_sn")).asString();
            classCid = cls.field(QStringLiteral("gc_cid")).asString();
        }

        // The code the sheet gives, or the class's next one, which is stepped over while taken.
        QString code = o.autoNumber ? QString() : quoteless(row.trimmed(QStringLiteral("g_sn")));
        const bool ownCode = !code.isEmpty();
        if (!ownCode) {
            // The class's first code is found after the largest in the table, the rows of this
            // run written first.
            if (!codes.knows(classCid)) goodsRows.send();
            code = codes.candidate(classCid);
        }
        bool codeTaken = taken.code(code);
        for (int guard = 0; !ownCode && codeTaken && guard < 1000; ++guard) {
            codes.pass(classCid, code);
            code = codes.candidate(classCid);
            codeTaken = taken.code(code);
        }
        if (!ownCode) codes.pass(classCid, code);
        if (codeTaken) {
            fail(kCodeExistsText);
            continue;
        }
        const QString barcode = row.trimmed(QStringLiteral("g_sptm"));
        if (o.uniqueBarcode && taken.barcode(barcode)) {
            fail(kBarcodeExistsText);
            continue;
        }
        // Sanitised as a typed name is, so that what the clerk types finds what was imported.
        const QString name = safeNameText(trimmedName).left(128);
        if (o.uniqueName && taken.name(name)) {
            fail(kNameExistsText);
            continue;
        }

        QHash<QString, double> num;
        QString badNumber;
        for (const QString& f : kNumberFields) {
            const std::optional<double> v = cellNumber(row.trimmed(f));
            if (!v) {
                badNumber = f;
                break;
            }
            num.insert(f, *v);
        }
        if (!badNumber.isEmpty()) {
            fail(QStringLiteral("导入失败,%1必须为数字!").arg(captions.value(badNumber)));
            continue;
        }

        // Cost rules, on the numbers: the average from the cost total, the purchase price and the
        // average standing in for each other, the cost total from the average.
        double stock = keep8(num.value(QStringLiteral("g_kc")));
        double total = num.value(QStringLiteral("g_hyj"));
        double average = num.value(QStringLiteral("g_pjjj"));
        double purchase = num.value(QStringLiteral("g_jj"));
        if (posting::sign8(total) != 0 && posting::sign8(stock) != 0)
            average = posting::roundTo(total / stock, moneyDecimals);
        if (row.has(QStringLiteral("g_jj"))) {
            if (posting::sign8(average) == 0) average = purchase;
            if (posting::sign8(purchase) == 0) purchase = average;
        }
        if (posting::sign8(average) != 0 && posting::sign8(stock) != 0 && posting::sign8(total) == 0)
            total = stock * average;

        const QString unit = row.raw(QStringLiteral("dw_name"));
        // The specification as the goods window stores a typed one (the light sanitiser).
        const QVariant spec = row.has(QStringLiteral("gg_name"))
                                  ? QVariant(safeBasicText(row.trimmed(QStringLiteral("gg_name"))).left(64))
                                  : QVariant();
        const QVariant color = row.textOrNull(QStringLiteral("color_name"), 64);
        const QVariant minStock = row.has(QStringLiteral("g_zdkc"))
                                      ? QVariant(static_cast<qlonglong>(std::llround(num.value(QStringLiteral("g_zdkc")))))
                                      : QVariant();
        const QString jm = getAnsiPinyinCode(trimmedName).left(32);
        const QString shelf = row.raw(QStringLiteral("hj_name"));

        goodsRows.add({code, name, jm, 1, unit, keep8(purchase), keep8(num.value(QStringLiteral("g_sj"))), minStock, 0,
                       row.namedOrNull(QStringLiteral("g_sccs")), row.namedOrNull(QStringLiteral("g_bz")), stock,
                       keep8(purchase), keep8(purchase), 0, 0, 0, barcode, keep8(average), supplier, classCid.toInt(),
                       classSn, unit, spec, color, 0, QString(), QVariant(), 1, 0, 0, 0, keep8(total), 0, shelf, 0,
                       QVariant(), QVariant(), 0, keep8(num.value(QStringLiteral("g_sj1"))),
                       keep8(num.value(QStringLiteral("g_sj2"))), keep8(num.value(QStringLiteral("g_sj3"))),
                       keep8(num.value(QStringLiteral("g_sj4"))), keep8(num.value(QStringLiteral("g_sj5"))), 0});
        taken.add(code, barcode, name);

        dictionaries.add(QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"), QStringLiteral("dw_name"), unit);
        dictionaries.add(QStringLiteral("jxc_ggxh"), QStringLiteral("gg_sn"), QStringLiteral("gg_name"), spec.toString());
        dictionaries.add(QStringLiteral("jxc_color"), QStringLiteral("color_sn"), QStringLiteral("color_name"),
                         color.toString());

        // Every item gets its opening row, whatever the supplier table holds: the stock recompute
        // starts from it. It is valued at the average cost (the purchase price when there is
        // none), so that a recompute keeps the stock value the row brought in even when the
        // purchase price column was not imported.
        const double openingPrice = posting::sign8(average) != 0 ? average : purchase;
        const QString none;
        openingRows.add({QStringLiteral("qc"), none, openingDate, code, name, jm, unit, spec.toString(), color.toString(),
                         keep8(openingPrice), stock, stock, stock, posting::roundTo(openingPrice * stock, totalPlaces),
                         keep8(average), keep8(average * stock), 0, 0, 0, 0, adminName, supplier, supplierName,
                         kOpeningNote, none, none, none, none, none, none, none, none});

        setStatus(kImportedText, kImageImported);
        ++counts.imported;
    }
    goodsRows.send();
    openingRows.send();
    tx.commit();
    // Thousands of goods and opening rows at once: the planner learns of them now.
    if (counts.imported > 0) currentDb().refreshStatistics({QStringLiteral("jxc_goods"), QStringLiteral("jxc_goodslist")});
    if (countsOut) *countsOut = counts;
    return cmd::Outcome::done(importSummary(counts));
}

QString mappingSql()
{
    return QStringLiteral("select a.*,b.i_fieldname from jxc_importchk a left outer join jxc_import b on "
                          "b.i_fieldid=a.i_fieldid and b.i_tablename='jxc_goods' where a.a_name=? order by a.id");
}

QString previewSql()
{
    return QStringLiteral("select * from jxc_importdata where a_name=? order by id");
}

QString catalogueSql()
{
    return QStringLiteral("select * from jxc_import where i_tablename='jxc_goods' order by id");
}

}  // namespace jxc::masterdata
