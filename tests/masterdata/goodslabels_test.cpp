// The label queue (add, accumulate, change, delete), the label rows of a print and the price-tag
// queries.

#include "masterdatafixture.h"

#include "masterdata/goodslabels.h"

using namespace jxc;
using namespace jxc::masterdata;
using namespace Qt::StringLiterals;

namespace {

// Runs the label commands and queries against the fixture's database and checks what stays in the
// queue table jxc_tm and what a print would hold. Goods rows go in by plain SQL, so a test
// controls barcode, class and disabled flag directly, while commands that ask questions run
// through runWith with prepared answers. Results are flattened into short strings or lists, which
// makes order and count part of each comparison. The derived fixture adds a second class and
// disabled goods for the price-tag queries, which find goods without any of them being queued.
class LabelTest : public test::MasterdataTest {
protected:
    // The three goods give the barcode cases the tests rely on: present, empty and shared. They
    // sit in class 1000 and are not disabled, so the expected code lists of the price-tag tests
    // depend on them too.
    void SetUp() override
    {
        MasterdataTest::SetUp();
        goods(u"20000001"_s, u"pen-01"_s, u"6901234567892"_s, 12);
        goods(u"20000002"_s, u"pen-02"_s, u""_s, 5);             // no barcode
        goods(u"20000003"_s, u"pen-03"_s, u"6901234567892"_s, 7);  // shares the barcode of 20000001
    }
    // Writes the row directly with g_jy 0, which the price-tag queries treat as enabled; -1 is the
    // disabled value used further down. Unit and specification are fixed, and the first test
    // compares against them.
    void goods(const QString& sn, const QString& name, const QString& barcode, double price)
    {
        c().exec(u"insert into jxc_goods (g_sn,g_name,g_sptm,g_sj,dw_name,gg_name,gc_sn,gc_cid,g_jy) "
                  "values (?,?,?,?,'支','0.5mm','1000',2,0)"_s,
                 {sn, name, barcode, price});
    }
    // The asked list, when given, receives the questions put. That lets a test tell a refusal made
    // before any question from an answer of no.
    cmd::Outcome add(const QString& code, int n, QList<bool> answers = {}, QStringList* asked = nullptr)
    {
        return runWith([&](const cmd::Answers& a) { return addLabel(code, n, a); }, std::move(answers), asked);
    }
    // Reads through the module's own queue query, so the order is the one that query gives. Code
    // 20000001 with count 3 becomes 20000001x3, and an empty queue becomes an empty string.
    QString queue()
    {
        QStringList rows;
        db::Query q(&c(), {});
        q.open(labelQueueSql());
        for (q.first(); !q.eof(); q.next())
            rows << q.field(u"g_sn"_s).asString() + u'x' + q.field(u"tm_sl"_s).asString();
        return rows.join(u' ');
    }
    // The labels of a print: code and barcode of each, in order.
    QStringList labels()
    {
        db::Query q(&c(), {});
        const int n = openLabelRows(q);
        QStringList rows;
        for (q.first(); !q.eof(); q.next())
            rows << q.field(u"g_sn"_s).asString() + u'/' + q.field(u"tm_code"_s).asString();
        // The number returned by openLabelRows must equal the rows actually read, so each use of
        // this helper checks the count as well.
        EXPECT_EQ(n, rows.size());
        return rows;
    }
};

TEST_F(LabelTest, AddingAQueuedCodeAsksAndAccumulates)
{
    // The code is typed with blanks around it. It must be stored trimmed, or the second add would
    // not find it queued and would ask nothing.
    ASSERT_TRUE(add(u" 20000001 "_s, 3).isDone());
    QStringList asked;
    // The answer no leaves the count at 3; the answer yes below adds to it instead of replacing
    // it, 3 + 2 = 5.
    EXPECT_EQ(add(u"20000001"_s, 2, {false}, &asked).status, cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{kLabelAccumulateQuestion});
    EXPECT_EQ(queue(), u"20000001x3");
    ASSERT_TRUE(add(u"20000001"_s, 2, {true}).isDone());
    EXPECT_EQ(queue(), u"20000001x5");

    // Five labels with the goods' own columns; the queue survives printing, and printing again
    // gives the same sheet.
    db::Query q(&c(), {});
    ASSERT_EQ(openLabelRows(q), 5);
    // The queue holds one row with count 5, and the print expands it into five rows numbered from
    // 1, so the last one has id 5.
    q.last();
    EXPECT_EQ(q.field(u"id"_s).asInteger(), 5);
    EXPECT_EQ(q.field(u"tm_code"_s).asString(), u"6901234567892");
    EXPECT_DOUBLE_EQ(q.field(u"g_sj"_s).asFloat(), 12);
    EXPECT_EQ(q.field(u"g_name"_s).asString(), u"pen-01");
    EXPECT_EQ(q.field(u"dw_name"_s).asString(), u"支");
    EXPECT_EQ(q.field(u"gg_name"_s).asString(), u"0.5mm");
    EXPECT_EQ(labels(), QStringList(5, u"20000001/6901234567892"_s));
    EXPECT_EQ(queue(), u"20000001x5");
}

TEST_F(LabelTest, RefusedAddsLeaveTheQueue)
{
    ASSERT_TRUE(add(u"20000001"_s, 1).isDone());
    // Each case has the answer yes ready, yet no question may be asked: the checks come before the
    // accumulate question. The last case shows this best, since 20000001 is already queued and
    // count 0 is still refused first.
    const struct {
        const char* code;
        int count;
        const QString& message;
    } cases[] = {{"", 1, kLabelCodeRequired},          {"   ", 1, kLabelCodeRequired},
                 {"99999999", 1, kLabelGoodsUnknown},  {"20000002", 1, kLabelNoBarcode},
                 {"20000003", 0, kLabelCountPositive}, {"20000003", -4, kLabelCountPositive},
                 {"20000001", 0, kLabelCountPositive}};
    for (const auto& k : cases) {
        QStringList asked;
        const cmd::Outcome o = add(QString::fromLatin1(k.code), k.count, {true}, &asked);
        EXPECT_EQ(o.status, cmd::Status::Refused) << k.code << " " << k.count;
        EXPECT_EQ(o.message, k.message) << k.code << " " << k.count;
        EXPECT_TRUE(asked.isEmpty()) << k.code;
    }
    // A barcode removed after queueing: the label is refused at the next add too.
    c().exec(u"update jxc_goods set g_sptm=null where g_sn='20000001'"_s);
    EXPECT_EQ(add(u"20000001"_s, 1, {true}).message, kLabelNoBarcode);
    EXPECT_EQ(queue(), u"20000001x1");
}

TEST_F(LabelTest, LabelsFollowTheQueueByCodeNotByBarcode)
{
    // The higher code is queued first and must print first. Both goods share one barcode, so
    // matching labels by barcode would mix their names and counts; the expected list has one label
    // of 20000003 and then two of 20000001.
    ASSERT_TRUE(add(u"20000003"_s, 1).isDone());
    ASSERT_TRUE(add(u"20000001"_s, 2).isDone());
    // A goods item that lost its barcode after it was queued prints nothing.
    c().exec(u"insert into jxc_tm (g_sn,tm_sl) values ('20000002',4)"_s);
    // Another operator's expanded rows are not touched by this print.
    c().exec(u"insert into jxc_txm (tm_code) values ('6901234567892')"_s);
    EXPECT_EQ(labels(), (QStringList{u"20000003/6901234567892"_s, u"20000001/6901234567892"_s,
                                     u"20000001/6901234567892"_s}));
    // Still the one row inserted above: the print neither clears this table nor leaves its own
    // three labels there.
    EXPECT_EQ(count(u"select count(*) from jxc_txm"_s), 1);
}

TEST_F(LabelTest, ChangeAndDelete)
{
    ASSERT_TRUE(add(u"20000001"_s, 3).isDone());
    ASSERT_TRUE(add(u"20000003"_s, 1).isDone());
    // Changing a count addresses the queue row by its id, while deleting further down takes the
    // goods code.
    const qint64 id = count(u"select id from jxc_tm where g_sn='20000001'"_s);
    const cmd::Outcome negative = changeLabelCount(id, -1);
    EXPECT_EQ(negative.status, cmd::Status::Refused);
    EXPECT_EQ(negative.message, kLabelCountNotNegative);
    // Count 0 keeps the row and prints no label of it.
    ASSERT_TRUE(changeLabelCount(id, 0).isDone());
    EXPECT_EQ(queue(), u"20000001x0 20000003x1");
    EXPECT_EQ(labels(), QStringList{u"20000003/6901234567892"_s});
    // An id that matches no row is reported as Nothing, which is distinct from Refused, the status
    // for a bad count.
    EXPECT_EQ(changeLabelCount(99999, 2).status, cmd::Status::Nothing);

    QStringList asked;
    EXPECT_EQ(runWith([](const cmd::Answers& a) { return deleteLabel(u"20000001"_s, a); }, {false}, &asked).status,
              cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{kLabelDeleteQuestion});
    ASSERT_TRUE(runWith([](const cmd::Answers& a) { return deleteLabel(u"20000001"_s, a); }, {true}).isDone());
    EXPECT_EQ(queue(), u"20000003x1");
}

class PriceTagTest : public LabelTest {
protected:
    void SetUp() override
    {
        LabelTest::SetUp();
        storeClass(3, 2, u"1000100"_s);
        // The goods are chosen so that the text pen hits in different ways: pencil by name, eraser
        // only by its specification pen-size, ruler by neither. Eraser and ruler are disabled, so
        // they appear only when disabled goods are asked for.
        c().exec(u"insert into jxc_goods (g_sn,g_name,gc_sn,gc_cid,g_jy,gg_name) values "
                  "('30000001','pencil','1000100',3,0,''),('30000002','eraser','1000100',3,-1,'pen-size'),"
                  "('20000009','ruler','1000',2,-1,'')"_s);
    }
    // The codes the query gives, and the company of its first row.
    QString tags(const BoundSql& b, QString* company = nullptr)
    {
        QStringList codes;
        db::Query q(&c(), {});
        q.open(b.sql, b.params);
        for (q.first(); !q.eof(); q.next()) {
            codes << q.field(u"g_sn"_s).asString();
            // A tag needs the name of its class, so the query has to bring gc_name along with the
            // goods columns.
            EXPECT_FALSE(q.field(u"gc_name"_s).asString().isEmpty());
            if (company) *company = q.field(u"company"_s).asString();
        }
        return codes.join(u' ');
    }
};

TEST_F(PriceTagTest, SearchTextIgnoresTheClassAndWithoutItTheClassIsExact)
{
    // With an empty search the class must match exactly: 1000 does not bring in 30000001 of class
    // 1000100, and an empty class lifts the limit. A search text drops the class condition but not
    // the disabled flag, so pen finds the eraser only with showDisabled true.
    const struct {
        const char* search;
        const char* classSn;
        bool showDisabled;
        const char* expected;
    } cases[] = {
        {"", "1000", false, "20000001 20000002 20000003"},                // not the subclass, not the built-in
        {"", "1000", true, "20000001 20000002 20000003 20000009"},        // disabled shown
        {"", "1000100", false, "30000001"},
        {"", "", false, "20000001 20000002 20000003 30000001"},           // the root: all classes
        {" pen ", "1000100", false, "20000001 20000002 20000003 30000001"},  // any class, by name
        {"pen", "1000", true, "20000001 20000002 20000003 30000001 30000002"},  // by specification too
        {"3000000", "1000", false, "30000001"},                           // by code
        {"%", "", true, ""},                                               // a wildcard is a sign
    };
    for (const auto& k : cases)
        EXPECT_EQ(tags(priceTagsSql(QString::fromLatin1(k.search), QString::fromLatin1(k.classSn), k.showDisabled,
                                    u"ACME"_s)),
                  QString::fromLatin1(k.expected))
            << k.search << "|" << k.classSn;
}

TEST_F(PriceTagTest, SelectedRowsCarryTheCompanyAndNoneGivesNoRow)
{
    // The ids are passed with the higher code first, but the result comes in code order, so it
    // does not follow the order of the list.
    const qint64 a = count(u"select id from jxc_goods where g_sn='30000002'"_s);
    const qint64 b = count(u"select id from jxc_goods where g_sn='20000001'"_s);
    QString company;
    // The quote in the company name must come back unchanged, so it may not end a string inside
    // the SQL.
    EXPECT_EQ(tags(priceTagsSql(QList<qint64>{a, b}, u"O'Neil 商行"_s), &company), u"20000001 30000002");
    EXPECT_EQ(company, u"O'Neil 商行");
    // An empty selection must still give a statement that runs, and it selects no row instead of
    // falling back to the whole table.
    EXPECT_EQ(tags(priceTagsSql(QList<qint64>{}, u"ACME"_s)), u"");
}

}  // namespace
