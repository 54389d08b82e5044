#pragma once
// Inside the ".xls" writer: the BIFF8 workbook stream and the compound file that carries it.
// Separate so that tests can build files the writer itself never makes (an encrypted one).

#include "platform/excel/workbookwriter.h"

#include <QByteArray>

namespace jxc::excel::detail {

// One cell of an export as written.
struct OutCell {
    enum Kind { Blank, Number, Text, Boolean } kind = Blank;
    double number = 0;  // a boolean's 1 or 0 too
    QString text;
};
OutCell outCell(const QVariant& v);

// The "Workbook" stream of a one-sheet workbook. The table must fit the format already.
QByteArray biffWorkbook(const TableData& table, const QString& sheet);

// A compound file holding one stream of that name.
QByteArray compoundFile(const QString& streamName, QByteArray stream);

// Column width in pixels to Excel's character units.
double widthChars(int pixels);

}  // namespace jxc::excel::detail
