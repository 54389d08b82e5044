// The ".xls" reader: BIFF workbooks through freexl, which already gives date cells as
// 'YYYY-MM-DD' texts.

#include "platform/excel/readers.h"

#include "platform/format/numtext.h"

#include <QFile>

#include <freexl.h>

namespace jxc::excel::detail {

namespace {

class XlsFile {
public:
    explicit XlsFile(const QString& path) : path_(path)
    {
        const int rc = freexl_open(QFile::encodeName(path).constData(), &handle_);
        if (rc != FREEXL_OK || !handle_) {
            handle_ = nullptr;
            failOpen(rc);
        }
        unsigned int protection = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
            protection == FREEXL_BIFF_OBFUSCATED) {
            failEncrypted(path);
        }
    }
    ~XlsFile()
    {
        if (handle_) freexl_close(handle_);
    }
    XlsFile(const XlsFile&) = delete;
    XlsFile& operator=(const XlsFile&) = delete;

    const void* handle() const { return handle_; }

    QStringList sheetNames() const
    {
        unsigned int count = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) failNotWorkbook(path_);
        QStringList names;
        for (unsigned short i = 0; i < count; ++i) {
            const char* name = nullptr;
            if (freexl_get_worksheet_name(handle_, i, &name) != FREEXL_OK || !name) failNotWorkbook(path_);
            names << QString::fromUtf8(name);
        }
        return names;
    }

private:
    [[noreturn]] void failOpen(int rc) const
    {
        if (rc == FREEXL_FILE_NOT_FOUND) failRead(path_, QStringLiteral("文件不存在或者不能打开！"));
        // A password-protected ".xlsx" is a compound file that holds the encrypted package in
        // place of a workbook stream.
        if (rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND && isEncryptedPackage()) failEncrypted(path_);
        failNotWorkbook(path_);
    }

    bool isEncryptedPackage() const
    {
        QFile f(path_);
        if (!f.open(QIODevice::ReadOnly)) return false;
        const QString name = QStringLiteral("EncryptedPackage");
        const QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
        // Directory entries sit in the file's sectors; names are UTF-16, little-endian.
        while (!f.atEnd()) {
            const qint64 at = f.pos();
            const QByteArray block = f.read(1 << 20);
            if (block.contains(utf16)) return true;
            if (f.atEnd()) break;
            f.seek(at + block.size() - utf16.size());
        }
        return false;
    }

    QString path_;
    const void* handle_ = nullptr;
};

QString cellText(const FreeXL_CellValue& v)
{
    switch (v.type) {
    case FREEXL_CELL_INT: return QString::number(v.value.int_value);
    case FREEXL_CELL_DOUBLE: return fmt::floatToText(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return QString::fromUtf8(v.value.text_value);
    default: return {};
    }
}

}  // namespace

QStringList xlsSheetNames(const QString& path)
{
    return XlsFile(path).sheetNames();
}

SheetData readXlsSheet(const QString& path, const QString& sheet)
{
    XlsFile xls(path);
    const qsizetype index = xls.sheetNames().indexOf(sheet);
    if (index < 0) failMissingSheet(path, sheet);
    if (freexl_select_active_worksheet(xls.handle(), static_cast<unsigned short>(index)) != FREEXL_OK) {
        failNotWorkbook(path);
    }
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(xls.handle(), &rows, &cols) != FREEXL_OK) failNotWorkbook(path);
    SheetBuilder builder(path, sheet);
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(xls.handle(), r, c, &v) != FREEXL_OK) failNotWorkbook(path);
            builder.add(static_cast<int>(r), c, cellText(v));
        }
    }
    return builder.finish();
}

}  // namespace jxc::excel::detail
