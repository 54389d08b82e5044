#pragma once
// The Excel connection of the imports: a workbook whose sheets read as tables named "<sheet>$",
// the first row holding the column names and every cell read as the text a user sees.
// How a workbook is read follows its content (see workbookreader.h); isXls() tells which provider
// the extension names: ".xls" (compared in lower case) the old binary format, anything else ".xlsx".

#include "platform/db/query.h"

#include <QString>
#include <QStringList>

namespace jxc::excel {

class ExcelConnection {
public:
    // Targets a workbook; the connection stays closed until it is first used.
    void setPath(const QString& path);
    const QString& path() const { return path_; }
    // True when the extension is ".xls" in any case.
    bool isXls() const;
    bool isOpen() const { return open_; }
    void open();
    void close();

    // The sheets as table names, each ending in "$".
    QStringList tableNames();
    // Reads "select * from [<name>$]" (or just the table name) into the query: column names from
    // the first row, all values as text; "... where 1>2" gives the columns without rows.
    // Throws db::DbError with a Chinese message on bad input.
    void openSheet(db::Query& q, const QString& sqlOrTable);

private:
    QString path_;
    bool open_ = false;
    QStringList sheets_;
};

// The table name inside "select * from [Sheet1$]"; the text itself when it is already a name.
QString sheetTableFromSql(const QString& sqlOrTable);

}  // namespace jxc::excel
