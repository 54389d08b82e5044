#include "core/schemacatalog.h"
#include "posting/doctypes.h"

#include <gtest/gtest.h>

namespace jxc::test {

using namespace jxc::posting;

namespace {

// The columns a row names (empty ones skipped), as "table.column".
QStringList missingColumns(const QString& table, const QStringList& columns)
{
    QStringList missing;
    const TableDef* t = findTableDef(table);
    if (!t) return {table};
    for (const QString& c : columns)
        if (!c.isEmpty() && !t->column(c)) missing << table + QLatin1Char('.') + c;
    return missing;
}

QStringList list(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names) out << QString::fromLatin1(n);
    return out;
}

QStringList split(const char* names)
{
    return QString::fromLatin1(names).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

}  // namespace

// Every table and column a kind's row names exists in the schema, so that the audit, the cancel,
// the stock test, the renumbering, the discount and the print data derived from it never name a
// column the account set lacks.
TEST(DocTypes, EveryTableAndColumnExistsInTheSchema)
{
    ASSERT_EQ(docTypes().size(), 9u);
    for (const DocTypeInfo& k : docTypes()) {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(&docTypeInfo(k.type), &k);  // rows in the order of the enum
        const HeaderColumns& h = k.h;
        EXPECT_EQ(missingColumns(QString::fromLatin1(k.header),
                                 list({h.number, h.date, h.partner, h.status, h.checker, h.checkDate, h.note, h.maker,
                                       h.payable, h.paid, h.discount, h.settlement, h.number2, h.profit})),
                  QStringList());
        const LineColumns& l = k.l;
        QStringList lines = list({l.goods, l.qty, l.totalQty, l.factor, l.price, l.amount, l.costPrice, l.cost,
                                  l.remaining, l.source, l.owner, l.booked, l.returned});
        lines << split(k.l.copied) << split(k.discount.lineColumns) << QString::fromLatin1(k.discount.giftColumn);
        EXPECT_EQ(missingColumns(QString::fromLatin1(k.lines), lines), QStringList());
        // What the ledger row keeps of a line under the line's column name.
        EXPECT_EQ(missingColumns(QStringLiteral("jxc_goodslist"), split(k.l.copied)), QStringList());
        EXPECT_EQ(split(k.discount.lineColumns).size(), split(k.discount.lineValues).size());
        // Every kind that a stock test can stop words both the question and the refusal.
        EXPECT_EQ(*k.stockQuestion == 0, *k.stockRefusal == 0);
        if (k.auditTestsStock || k.cancelTestsStock) EXPECT_NE(*k.stockQuestion, 0);
    }
}

}  // namespace jxc::test
