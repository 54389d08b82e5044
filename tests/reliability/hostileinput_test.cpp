// Texts a user types or scans, at their worst: they are stored as the sanitiser shapes them, never
// break a statement, and searches find exactly the rows that hold them.

#include "reliability/invariants.h"

#include "core/bizhelpers.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/passwords.h"
#include "core/pycomm.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "masterdata/addgoods.h"
#include "masterdata/dictionaries.h"
#include "masterdata/extraunits.h"
#include "masterdata/goodsclass.h"
#include "masterdata/goodspicture.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/grid/gridfilter.h"
#include "sales/salespending.h"
#include "sales/salesservice.h"
#include "support/fixtures.h"

#include <QFileInfo>

using namespace jxc;

namespace {

struct Hostile {
    const char* name;
    QString text;
};

void PrintTo(const Hostile& h, std::ostream* os) { *os << h.name; }

QString withNul() { return QStringLiteral("a") + QChar(0) + QStringLiteral("b"); }
QString loneSurrogate() { return QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y"); }
QString invalidUtf8() { return QString::fromUtf8("\xff\xfe\xc3\x28 bad"); }

const Hostile kHostile[] = {
    {"Quotes", QStringLiteral("O'Neil \"Bob\" `x`")},
    {"Percent", QStringLiteral("100%")},
    {"Underscore", QStringLiteral("a_b")},
    {"CdataEnd", QStringLiteral("]]>&<x>")},
    {"AngleBrackets", QStringLiteral("a<b>c")},
    {"Ampersand", QStringLiteral("R&D &amp; Co")},
    {"PathSeparators", QStringLiteral("../..\\etc/passwd")},
    {"Nul", withNul()},
    {"TenThousand", QString(10000, QChar(0x87BA))},  // 螺 ten thousand times
    {"LoneSurrogate", loneSurrogate()},
    {"InvalidUtf8", invalidUtf8()},
    {"Injection", QStringLiteral("'); drop table jxc_goods; --")},
};

// What the text becomes on its way into the file: UTF-8, with what cannot be encoded replaced.
// A text as the data layer stores it: in UTF-8 (a lone surrogate replaced), without NULs.
QString stored(const QString& s) { return QString::fromUtf8(s.toUtf8()).remove(QChar(0)); }

class HostileInput : public test::DataModuleTest, public ::testing::WithParamInterface<Hostile> {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        adminName = QStringLiteral("admin");
    }
    void TearDown() override
    {
        resetSettings();
        DataModuleTest::TearDown();
    }
    const QString& text() const { return GetParam().text; }

    // The goods whose names the grid search keeps for `key`.
    QStringList search(const QString& key)
    {
        db::Query q(&currentDb(), QStringLiteral("q"));
        q.open(QStringLiteral("select g_sn,g_name from jxc_goods where g_sn like 'H%' order by g_sn"));
        q.setFilter(grid::Filter::containsAny({QStringLiteral("g_name")}, key).predicate());
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.field(QStringLiteral("g_sn")).asString();
        return out;
    }
};

TEST_P(HostileInput, IsStoredAsSanitisedAndFoundExactly)
{
    // The goods window stores names and notes through the sanitisers; the decoys differ from the
    // text only where a wildcard or a quote would blur a search.
    const QString name = safeNameText(text());
    const QString note = safeSqlText(text());
    const QString unit = safeBasicText(text());
    for (const QString& s : {name, note})
        for (QChar c : {QLatin1Char('\''), QLatin1Char('%')}) EXPECT_FALSE(s.contains(c)) << s.left(40).toStdString();
    QString decoy = name;
    for (QChar& c : decoy)
        if (!c.isLetterOrNumber()) c = QLatin1Char('x');
    if (decoy == name) decoy = name.chopped(1) + QLatin1Char('x');

    execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_bz,dw_name,g_sptm,g_jm) values (?,?,?,?,?,?)"),
            {QStringLiteral("H1"), name, note, unit, text(), getPinyinCode(name)});
    execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_bz,dw_name,g_sptm) values ('H2',?,'','','')"), {decoy});
    execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_bz,dw_name,g_sptm) values ('H3','plain','','','')"));

    db::Query q(&currentDb(), QStringLiteral("q"));
    q.open(QStringLiteral("select g_name,g_bz,dw_name,g_sptm from jxc_goods where g_sn='H1'"));
    EXPECT_EQ(q.field(QStringLiteral("g_name")).asString(), stored(name));
    EXPECT_EQ(q.field(QStringLiteral("g_bz")).asString(), stored(note));
    EXPECT_EQ(q.field(QStringLiteral("dw_name")).asString(), stored(unit));
    EXPECT_EQ(q.field(QStringLiteral("g_sptm")).asString(), stored(text()));  // a scanned barcode, bound as it came

    // Searches: the grid's search box, the exact lookups by name and by barcode.
    EXPECT_EQ(search(stored(name)), QStringList{QStringLiteral("H1")});
    EXPECT_EQ(getFirstId(QStringLiteral("jxc_goods"), QStringLiteral("g_name"), name),
              getSqlValue(QStringLiteral("select id from jxc_goods where g_sn='H1'")));
    EXPECT_TRUE(rowExists(QStringLiteral("jxc_goods"), QStringLiteral("g_sptm"), text()));
    EXPECT_FALSE(rowExists(QStringLiteral("jxc_goods"), QStringLiteral("g_sptm"), text() + QLatin1Char('x')));
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_goods where g_name like ? escape '\\'"),
                          {QStringLiteral("%") + QString(stored(name)).replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                                      .replace(QLatin1Char('_'), QStringLiteral("\\_"))
                           + QStringLiteral("%")}),
              QStringLiteral("1"));

    // Codes and numbers typed into lookups: no statement breaks, nothing is found.
    EXPECT_EQ(getKhType(text()), QStringLiteral("1000"));
    EXPECT_FALSE(isDocNoUsedByOthers(QStringLiteral("jxc_jhd"), QStringLiteral("gl_djh"), text()));
    EXPECT_EQ(getFirstId(QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn"), text()), QString());
    EXPECT_NO_THROW(getSalePrice(text(), text()));
    EXPECT_EQ(moneyToCapital(text()), QString());

    // The operation log keeps at most 200 characters of a note, never half a character.
    writeLog(text());
    const QString logged = getSqlValue(QStringLiteral("select log_note from jxc_log order by id desc limit 1"));
    EXPECT_LE(logged.size(), 200);
    EXPECT_GE(logged.size(), std::min<qsizetype>(199, stored(text()).size()));
    EXPECT_TRUE(stored(text()).startsWith(logged));

    EXPECT_EQ(test::integrityCheck(currentDb()), QStringLiteral("ok"));
    EXPECT_TRUE(currentDb().tableExists(QStringLiteral("jxc_goods")));
}

TEST_P(HostileInput, IsAPasswordLikeAnyOther)
{
    const QString operatorName = safeNameText(text()).left(32);
    execSql(QStringLiteral("insert into jxc_admin (a_name,a_pwd) values (?,?)"), {operatorName, hashPassword(text())});
    EXPECT_TRUE(operatorPasswordMatches(operatorName, text()));
    EXPECT_FALSE(operatorPasswordMatches(operatorName, text() + QLatin1Char('1')));
    EXPECT_FALSE(operatorPasswordMatches(operatorName + QLatin1Char('1'), text()));
    EXPECT_FALSE(operatorPasswordMatches(QStringLiteral("admin"), text()));
}

INSTANTIATE_TEST_SUITE_P(Texts, HostileInput, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<Hostile>& i) { return std::string(i.param.name); });

// Bytes that are not UTF-8, written into the file by another program: read without a crash, and
// the search still tells the rows apart.
TEST_F(HostileInput, InvalidUtf8InTheFileIsReadAndSearched)
{
    JXC_SKIP_ON_SERVER("bytes of invalid UTF-8 written into the file (the server refuses them)");
    execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name) values ('H1','螺丝'),('H2','垫圈')"));
    const char bad[] = "\xe8\x9e\xba\xff\xfe\xc3";
    db::Statement(currentDb(), QStringLiteral("update jxc_goods set g_name=? where g_sn='H2'"), db::Statement::Quiet)
        .bind(1, QByteArray(bad, sizeof bad - 1))
        .run();
    EXPECT_EQ(search(QStringLiteral("螺丝")), QStringList{QStringLiteral("H1")});
    EXPECT_EQ(search(QStringLiteral("螺")), (QStringList{QStringLiteral("H1"), QStringLiteral("H2")}));
    EXPECT_FALSE(getSqlValue(QStringLiteral("select g_name from jxc_goods where g_sn='H2'")).isEmpty());
}

}  // namespace

// The goods commands take the same texts: a goods item whose every text field is hostile is saved,
// its extra barcode and unit too; the class search and the dictionaries take them; a hostile code
// never names a picture outside the picture folder.
TEST_P(HostileInput, GoodsTextsThroughTheGoodsCommands)
{
    moneyDecimals = 2;
    masterdata::GoodsDraft d;
    d.className = QStringLiteral("默认类别");
    d.classSn = QStringLiteral("1000");
    d.classCid = QStringLiteral("2");
    d.code = QStringLiteral("HG1");
    for (QString* field : {&d.name, &d.spec, &d.color, &d.shelf, &d.origin, &d.note, &d.barcode}) *field = text();
    d.alertSameName = true;
    masterdata::ExtraUnit unit;
    unit.unit = QStringLiteral("箱");
    // Prefixed: text columns compare without case, and that comparison ends at a NUL.
    unit.barcode = QLatin1Char('U') + text();
    unit.factor = 6;
    ASSERT_TRUE(masterdata::saveExtraUnit(masterdata::ExtraMode::Add, unit, {QStringLiteral("台"), text(), QStringLiteral("-1")})
                    .isDone());
    ASSERT_TRUE(masterdata::saveExtraBarcode(masterdata::ExtraMode::Add, 0, QLatin1Char('T') + text(), text(), {}).isDone());
    const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return masterdata::addGoods(d, a); },
                                    cmd::scriptedAnswerer({true, true}), {});
    ASSERT_TRUE(o.isDone()) << o.message.toStdString();
    db::Query q(&currentDb(), QStringLiteral("q"));
    q.open(QStringLiteral("select * from jxc_goods where g_sn='HG1'"));
    EXPECT_EQ(q.field(QStringLiteral("g_name")).asString(), stored(safeNameText(text().trimmed())));
    EXPECT_EQ(q.field(QStringLiteral("gg_name")).asString(), stored(safeBasicText(text().trimmed())));
    EXPECT_EQ(q.field(QStringLiteral("g_sptm")).asString(), stored(text().trimmed()));
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_goodsdw where g_sn='HG1'")), u"1");
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_goodstm where g_sn='HG1'")), u"1");
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_goodslist where g_sn='HG1'")), u"1");
    // A second item with the same name: the repeat is seen in its stored form and asked about.
    d.code = QStringLiteral("HG2");
    d.barcode.clear();
    QStringList asked;
    cmd::run([&](const cmd::Answers& a) { return masterdata::addGoods(d, a); }, cmd::scriptedAnswerer({false}, &asked), {});
    EXPECT_EQ(asked, QStringList{masterdata::kNameTakenQuestion});

    EXPECT_NO_THROW(masterdata::findGoodsClassByTyping(text()));
    const cmd::Outcome colour = masterdata::addDictionaryEntry(masterdata::Dictionary::Color, text());
    if (!text().trimmed().isEmpty()) {
        ASSERT_TRUE(colour.isDone());
        EXPECT_EQ(getSqlValue(QStringLiteral("select color_name from jxc_color where color_sn=?"), {colour.message}),
                  stored(safeSqlText(text().trimmed())));
    }
    const QString picture = masterdata::goodsPicturePath(text());
    EXPECT_TRUE(picture.isEmpty() || QFileInfo(picture).absolutePath() == QFileInfo(masterdata::pictureDir()).absoluteFilePath())
        << picture.left(80).toStdString();
    EXPECT_EQ(test::integrityCheck(currentDb()), QStringLiteral("ok"));
}

// The sale takes them too: scanned into the barcode box a hostile code finds nothing and writes
// nothing, or, as a goods item's barcode, that goods; the note of a saved sale is stored as the
// sanitiser shapes it, and the pending list's search boxes find exactly that sale.
TEST_P(HostileInput, SalesTextsThroughTheSalesCommands)
{
    moneyDecimals = 2;
    csShdj = QStringLiteral("0");
    csKc = QStringLiteral("0");
    const QString date = QStringLiteral("2024-03-05");
    const QString customer = QStringLiteral("100001");
    sales::SalesService sale;
    QString no = sale.proposeNumber(date);
    const cmd::Outcome miss = sale.scan(no, date, customer, text());
    EXPECT_NE(miss.status, cmd::Status::Done);
    EXPECT_EQ(getSqlValue(QStringLiteral("select count(*) from jxc_lsxssp")), u"0");

    // Prefixed: text columns compare without case, and that comparison ends at a NUL.
    const QString code = QLatin1Char('S') + text();
    execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_sptm,g_kc,g_sj,dw_name,g_pjjj) values ('HS1','hs',?,5,3,'个',1)"),
            {code.trimmed()});
    const cmd::Outcome hit = sale.scan(no, date, customer, code);
    ASSERT_TRUE(hit.isDone()) << hit.message.toStdString();
    EXPECT_EQ(getSqlValue(QStringLiteral("select g_sn from jxc_lsxssp where gl_djh=?"), {no}), u"HS1");

    docframe::SaveInput in;
    in.number = no;
    in.date = date;
    in.partnerText = QStringLiteral("普通客户");
    in.partnerCode = customer;
    in.note = text().left(150);
    in.paid = 3;
    const cmd::Outcome saved = cmd::run([&](const cmd::Answers& a) { return sale.save(in, a); }, cmd::scriptedAnswerer({true}), {});
    ASSERT_TRUE(saved.isDone()) << saved.message.toStdString();
    const QString note = getSqlValue(QStringLiteral("select ls_note from jxc_lsxsd where gl_djh=?"), {no});
    EXPECT_EQ(note, stored(safeSqlText(in.note.trimmed())));

    sales::SalesPendingService pending;
    auto listed = [&](const QString& partner, const QString& key) {
        return getSqlValue(QStringLiteral("select count(*) from (%1) t").arg(pending.listSql()), pending.listParams(partner, key));
    };
    // A key is sanitised as the note was: the stored note is found by itself, unless the sanitiser
    // would reshape it once more (a replaced lone surrogate), which no key typed again can be.
    if (safeSqlText(note) == note) EXPECT_EQ(listed(QString(), note), u"1");
    EXPECT_EQ(listed(text(), QString()), u"0");
    EXPECT_EQ(test::integrityCheck(currentDb()), QStringLiteral("ok"));
}
