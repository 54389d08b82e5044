/*
 * Serves the sheets of one workbook as tables to a query. The first use reads the sheet names and
 * keeps them until close() or setPath(), while openSheet() goes back to the file for the cells on
 * each call. A table name is the sheet's name plus "$", added in tableNames() and taken off again
 * in openSheet().
 */
#include "platform/excel/excelconnection.h"

#include "platform/excel/readers.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace jxc::excel {

void ExcelConnection::setPath(const QString& path)
{
    close();
    path_ = path;
}

bool ExcelConnection::isXls() const { return QFileInfo(path_).suffix().toLower() == QLatin1String("xls"); }

void ExcelConnection::open()
{
    if (open_) return;
    // Set open_ only after this returns: if it throws, the connection stays closed and the next
    // use tries again.
    sheets_ = sheetNames(path_);
    open_ = true;
}

void ExcelConnection::close()
{
    open_ = false;
    sheets_.clear();
}

QStringList ExcelConnection::tableNames()
{
    open();
    QStringList names;
    for (const QString& s : sheets_) names << s + QLatin1Char('$');
    return names;
}

QString sheetTableFromSql(const QString& sqlOrTable)
{
    static const QRegularExpression re(QStringLiteral("\\[([^\\]]*)\\]"));
    const auto m = re.match(sqlOrTable);
    return m.hasMatch() ? m.captured(1) : sqlOrTable.trimmed();
}

void ExcelConnection::openSheet(db::Query& q, const QString& sqlOrTable)
{
    open();
    QString table = sheetTableFromSql(sqlOrTable);
    // Only one "$" goes, so a sheet itself named "A$" is listed as "A$$" and still found.
    if (table.endsWith(QLatin1Char('$'))) table.chop(1);
    if (!sheets_.contains(table)) {
        detail::failMissingSheet(path_, table);
    }
    SheetData data = readSheet(path_, table);
    // The imports read a sheet's column names with "... where 1>2": the header without rows.
    static const QRegularExpression headerOnly(QStringLiteral("\\bwhere\\s+1\\s*>\\s*2\\s*$"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (headerOnly.match(sqlOrTable).hasMatch()) data.rows.clear();
    q.setRows(data.columns, std::move(data.rows));
}

}  // namespace jxc::excel
