#pragma once
// Shared business rules of the document and master-data windows: the default partner of a new
// document, a customer's price type and default sales price, the operator's scratch rows.

#include <QString>

namespace jxc {

// The first enabled supplier marked as default, else the first enabled one (by id), else "".
QString getDefaultGhsSn();
QString getDefaultGhsName();
// The same for customers.
QString getDefaultKhSn();
QString getDefaultKhName();

// The customer's price type: its kt_sn when price levels are on (csCs013), "1000" (retail) when
// they are off or the customer or its type is missing.
QString getKhType(const QString& khSn);

// The default sales price of a goods item for a customer, rounded to moneyDecimals and written as
// a plain decimal text (12.5, 20). By csXsdj and the customer's type:
//   "1": retail -> the customer's quote kb_dj, else g_sj; level 1..5 -> g_sj1..g_sj5, else g_sj
//   "0": retail -> g_sj;                                  level 1..5 -> g_sj1..g_sj5, else g_sj
//   other: g_sj.  "Else" applies only to an empty value: a stored 0 is returned as 0.
QString getSalePrice(const QString& khSn, const QString& goodsSn);

// Adds a region typed into a partner to the regions (code from getNextSn, short code from its
// pinyin) unless one of that name exists; nothing for an empty name. One transaction.
void addZoneIfMissing(const QString& zoneName);

// Deletes the current operator's rows of the scratch table jxc_tempspxf.
void clearTempSpxf();

}  // namespace jxc
