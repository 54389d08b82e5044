#include "core/forms/combofill.h"

#include "core/datamodule.h"
#include "core/dbo.h"
#include "platform/db/dberror.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QVariant>

namespace jxc {

namespace {

// Table and column names come from the program, never from what was typed; anything that is not a
// plain name is refused before it reaches the SQL text.
void requireNames(std::initializer_list<QString> names)
{
    for (const QString& n : names) {
        if (!isSqlIdentifier(n)) throw db::DbError(QStringLiteral("不是有效的表名或列名: ") + n);
    }
}

void addKeyed(QComboBox* box, const QString& text, const QString& key)
{
    box->addItem(text, QVariant::fromValue(TMyObject{key}));
}

void fillPlain(QComboBox* box, const QString& table, const QString& column, const QString& orderBy,
               const QStringList& leading)
{
    requireNames({table, column});
    const QSignalBlocker quiet(box);  // no change handlers while rows are still being read
    box->clear();
    box->addItems(leading);
    db::Query& q = F_DataModule->QueryTmp;
    openSql(q, QStringLiteral("select * from ") + table + QStringLiteral(" order by ") + orderBy);
    for (; !q.eof(); q.next()) box->addItem(q.field(column).asString().trimmed());
    q.close();
    box->setCurrentIndex(-1);
}

void addKeyedRows(QComboBox* box, db::Query& q, const QString& column, const QString& keyColumn)
{
    for (; !q.eof(); q.next()) addKeyed(box, q.field(column).asString(), q.field(keyColumn).asString());
    q.close();
    box->setCurrentIndex(-1);
}

}  // namespace

void fillComboBox(QComboBox* box, const QString& table, const QString& column, const QString& orderBy,
                  const QString& addEmpty, const QString& extraItem)
{
    QStringList leading;
    if (addEmpty == QLatin1String("1")) leading << QString();
    if (!extraItem.isEmpty()) leading << extraItem;
    fillPlain(box, table, column, orderBy, leading);
}

void fillCxComboBox(QComboBox* box, const QString& table, const QString& column, const QString& orderBy,
                    const QString& addEmpty, const QString& extraItem)
{
    QStringList leading;
    if (!extraItem.isEmpty()) leading << extraItem;
    if (addEmpty == QLatin1String("1")) leading << QString();
    fillPlain(box, table, column, orderBy, leading);
}

void fillKeyComboBox(QComboBox* box, const QString& table, const QString& column, const QString& keyColumn,
                     const QString& orderBy, const QString& caption)
{
    requireNames({table, column, keyColumn});
    const QSignalBlocker quiet(box);  // no change handlers while rows are still being read
    box->clear();
    if (!caption.isEmpty()) addKeyed(box, caption, QStringLiteral("-1"));
    db::Query& q = F_DataModule->QueryTmp;
    openSql(q, QStringLiteral("select * from ") + table + QStringLiteral(" order by ") + orderBy);
    addKeyedRows(box, q, column, keyColumn);
}

void fillKeyComboBoxWhere(QComboBox* box, const QString& table, const QString& column, const QString& keyColumn,
                          const QString& orderBy, const QString& whereClause, const QString& caption)
{
    requireNames({table, column, keyColumn});
    const QSignalBlocker quiet(box);  // no change handlers while rows are still being read
    box->clear();
    db::Query& q = F_DataModule->QueryTmp;
    openSql(q, QStringLiteral("select * from ") + table + QLatin1Char(' ') + whereClause + QStringLiteral(" order by ") +
                   orderBy);
    addKeyedRows(box, q, column, keyColumn);
    if (!whereClause.isEmpty() && !caption.isEmpty()) addKeyed(box, caption, QStringLiteral("-1"));
    box->setCurrentIndex(-1);
}

QString getComboKey(const QComboBox* box, int index)
{
    if (!box || index < 0 || index >= box->count()) return {};
    return box->itemData(index).value<TMyObject>().comboS;
}

void fillJsfsComboBox(QComboBox* box, const QString& kind)
{
    const QSignalBlocker quiet(box);  // no change handlers while rows are still being read
    // Filled at each activation, after the window was first shown: its width follows the texts.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->clear();
    addKeyed(box, QStringLiteral("按实付款结算"), QStringLiteral("1"));
    if (kind == QLatin1String("cg")) addKeyed(box, QStringLiteral("余款记入应付帐"), QStringLiteral("2"));
    else if (kind == QLatin1String("xs")) addKeyed(box, QStringLiteral("余款记入应收帐"), QStringLiteral("2"));
}

}  // namespace jxc
