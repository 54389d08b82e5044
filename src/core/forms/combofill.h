#pragma once
// Pick lists filled from a table: the shown texts, optionally with a key behind each item.

#include <QMetaType>
#include <QString>

class QComboBox;

namespace jxc {

// The key carried by a combo-box item beside its shown text.
struct TMyObject {
    QString comboS;
};

// The shown column of every row of `table` in `orderBy` order, trimmed. With `addEmpty` "1" an
// empty item comes first, then `extraItem` when it is not empty, then the rows.
void fillComboBox(QComboBox* box, const QString& table, const QString& column, const QString& orderBy,
                  const QString& addEmpty, const QString& extraItem);
// The same, except that `extraItem` comes before the empty item.
void fillCxComboBox(QComboBox* box, const QString& table, const QString& column, const QString& orderBy,
                    const QString& addEmpty, const QString& extraItem);
// Every row keyed by `keyColumn`; a non-empty `caption` comes first with the key "-1".
void fillKeyComboBox(QComboBox* box, const QString& table, const QString& column, const QString& keyColumn,
                     const QString& orderBy, const QString& caption);
// The rows that `whereClause` ("where ...") selects, keyed; a non-empty `caption` comes last with
// the key "-1", but only when the where clause is not empty either.
void fillKeyComboBoxWhere(QComboBox* box, const QString& table, const QString& column, const QString& keyColumn,
                          const QString& orderBy, const QString& whereClause, const QString& caption);
// The key of the item at `index`; "" for an item without one.
QString getComboKey(const QComboBox* box, int index);
// The settlement methods: "按实付款结算" (key "1") and, for kind "cg", "余款记入应付帐" or, for
// kind "xs", "余款记入应收帐" (key "2").
void fillJsfsComboBox(QComboBox* box, const QString& kind);

}  // namespace jxc

Q_DECLARE_METATYPE(jxc::TMyObject)
