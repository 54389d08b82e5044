// The supplier and customer imports: the mapping by caption and by hand, the listed rows, the run
// with its verdicts, opening amounts, types and regions, two operators side by side, and hostile
// cells.

#include "partnerfixture.h"

#include "masterdata/partnerimport.h"
#include "platform/excel/workbookwriter.h"

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::masterdata;
using namespace Qt::StringLiterals;

namespace {

using Row = std::vector<QVariant>;

// Each test takes the same path: book() writes a workbook, readColumns() stores the mapping,
// stageRows() lists the rows and runImport() turns the ticked ones into partners. mapping() and
// listed() read the two working tables between the steps, for the operator in adminName.
class PartnerImportTest : public test::PartnerTest {
protected:
    QString book(const QStringList& headers, const std::vector<Row>& rows, const QString& name = u"p.xlsx"_s)
    {
        excel::TableData t;
        t.headers = headers;
        t.rows = rows;
        const QString path = dir->file(name);
        excel::writeXlsx(path, t);
        return path;
    }
    // One row for each outcome: a new type and region with an opening amount, a blank row, a name
    // that already exists, an amount of zero with a known type, and a plain row for the test to
    // untick.
    QString suppliersBook()
    {
        return book({u"供货商名称"_s, u"联系人"_s, u"期初应付"_s, u"供货商类型"_s, u"所属地区"_s, u"电话"_s},
                    {{u"甲方五金"_s, u"张三"_s, 1500, u"D级供货商"_s, u"华南"_s, u"0755-1"_s},
                     {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                     {u"普通供货商"_s, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                     {u"乙方五金"_s, QVariant(), u"0.00"_s, u"A级供货商"_s, QVariant(), QVariant()},
                     {u"丙方五金"_s, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}});
    }
    // "excel field>field|ticked" per mapping row.
    QStringList mapping(const PartnerImport& imp)
    {
        db::Query q(&c(), {});
        q.open(imp.mappingSql(), {adminName});
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(u"i_excelfield"_s).asString() + u'>' + q.field(u"i_fieldid"_s).asString() + u'|' +
                       q.field(u"i_sele"_s).asString();
        return out;
    }
    QStringList listed()
    {
        // Each row reads "name:status:image". The status is null until a run, and joining a null
        // would make the whole text null, hence the coalesce. In these tests the image is 1 for a
        // row not yet run, 2 for an imported one and 3 for a failed one. The split at blanks needs
        // names without blanks inside; skipping empty parts makes no rows an empty list.
        return column(u"select id_exceldata||':'||coalesce(id_status,'')||':'||id_image from jxc_importdata "
                      "where a_name=? order by id"_s,
                      {adminName})
            .split(u' ', Qt::SkipEmptyParts);
    }
    db::Connection& c() { return currentDb(); }
};

TEST_F(PartnerImportTest, SuppliersAreImportedWithOpeningPayableTypeAndRegion)
{
    PartnerImport imp(PartnerSide::Supplier);
    ASSERT_EQ(imp.readColumns(suppliersBook()).message, u"6"_s);
    // "电话" is no caption of the catalogue, so it stays without a field and unticked; the other
    // five map themselves.
    EXPECT_EQ(mapping(imp), (QStringList{u"供货商名称>ghs_name|True"_s, u"联系人>ghs_lxr|True"_s, u"期初应付>ghs_lwje|True"_s,
                                         u"供货商类型>gt_name|True"_s, u"所属地区>z_name|True"_s, u"电话>|False"_s}));
    // The blank row is not listed, so five sheet rows give four, though the run still counts it
    // among its five.
    ASSERT_EQ(imp.stageRows(true), 4);
    execSql(u"update jxc_importdata set id_sele=0 where id_exceldata='丙方五金'"_s);

    ImportCounts counts;
    const cmd::Outcome out = imp.runImport(&counts);
    ASSERT_TRUE(out.isDone());
    // 5 sheet rows: 2 imported, 1 not ticked, the blank row and the existing name failed.
    EXPECT_EQ(out.message, u"导入完毕\r\n\r\n共5条记录\r\n\r\n成功导入2条\r\n\r\n失败2条\r\n\r\n取消导入1条"_s);
    // The unticked row keeps its empty status and its image of 1.
    EXPECT_EQ(listed(), (QStringList{u"甲方五金:导入成功:2"_s, u"普通供货商:导入失败,供货商已经存在!:3"_s,
                                     u"乙方五金:导入成功:2"_s, u"丙方五金::1"_s}));
    // The short code is made from the pinyin initials of the name, JFWJ for 甲方五金.
    EXPECT_EQ(row(u"select ghs_sn,ghs_jm,ghs_lxr,gt_name,z_name,ghs_lwje,ghs_default,ghs_forbid from jxc_ghsxx "
                  "where ghs_name='甲方五金'"_s),
              u"100002|JFWJ|张三|D级供货商|华南|1500|False|False"_s);
    // The number contains the date of the fixed clock, 240305, so it would change with the day if
    // the clock ran.
    EXPECT_EQ(row(u"select gl_djh,k_yfje,k_note from jxc_ysyfk where k_ghskh='100002' and k_type='ghs'"_s),
              u"YF24030510001|1500|导入时应付款"_s);
    // Unlike a customer type, an unknown supplier type is added, and so is an unknown region.
    EXPECT_EQ(row(u"select gt_sn,gt_default from jxc_ghstype where gt_name='D级供货商'"_s), u"100004|False"_s);
    EXPECT_EQ(row(u"select z_sn,z_name,z_jm from jxc_zone where z_name='华南'"_s), u"100004|华南|HN"_s);
    // "0.00" is no opening amount; an existing type is not added again.
    EXPECT_EQ(count(u"select count(*) from jxc_ysyfk where k_ghskh='100003'"_s), 0);
    // Four types: the three that were there and the new D级供货商.
    EXPECT_EQ(count(u"select count(*) from jxc_ghstype"_s), 4);

    // A second run on the same list passes over what it imported.
    execSql(u"update jxc_importdata set id_sele=1"_s);
    // The two imported rows no longer count, so 5 becomes 3: 丙方五金 now goes in, while the blank row
    // and the existing name fail again.
    EXPECT_EQ(imp.runImport().message, u"导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入1条\r\n\r\n失败2条\r\n\r\n取消导入0条"_s);
    // The factory supplier and the three imported ones.
    EXPECT_EQ(count(u"select count(*) from jxc_ghsxx"_s), 4);
}

TEST_F(PartnerImportTest, RowVerdictsOfBothSides)
{
    struct Case {
        const char* name;
        PartnerSide side;
        Row row;  // name, amount, type
        const char* status;
    };
    const std::vector<Case> cases{
        {"supplier name of blanks", PartnerSide::Supplier, {u"   "_s, 1, QVariant()}, "导入失败,供货商名称不能为空!"},
        {"supplier amount not a number", PartnerSide::Supplier, {u"新甲"_s, u"12元"_s, QVariant()}, "导入失败,期初应付不是数字!"},
        {"customer exists", PartnerSide::Customer, {u"普通客户"_s, QVariant(), QVariant()}, "导入失败,客户已经存在!"},
        {"customer amount not a number", PartnerSide::Customer, {u"新乙"_s, u"abc"_s, QVariant()}, "导入失败,期初应收不是数字!"},
        {"customer name of blanks", PartnerSide::Customer, {u" "_s, QVariant(), QVariant()}, "导入失败,客户名称不能为空!"},
        {"customer imported", PartnerSide::Customer, {u"新丙"_s, 20, u"一级"_s}, "导入成功"},
    };
    // All cases run under one operator. Reading the first listed row is right only because each
    // new workbook clears the list of the case before.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const bool supplier = k.side == PartnerSide::Supplier;
        PartnerImport imp(k.side);
        const QStringList headers = supplier ? QStringList{u"供货商名称"_s, u"期初应付"_s, u"供货商类型"_s}
                                             : QStringList{u"客户名称"_s, u"期初应收"_s, u"客户类型"_s};
        ASSERT_TRUE(imp.readColumns(book(headers, {k.row})).isDone());
        ASSERT_EQ(imp.stageRows(true), 1);
        // A refused row does not fail the command: the outcome is still done, and the verdict
        // stands in the row.
        ASSERT_TRUE(imp.runImport().isDone());
        // Takes the status between the colons. A name of blanks falls away in the split at blanks,
        // leaving ":status:3", so the status is still the second part.
        EXPECT_EQ(listed().value(0).section(u':', 1, 1), QString::fromUtf8(k.status));
    }
    // The customer: the type looked up, the opening receivable with its note.
    EXPECT_EQ(row(u"select kt_sn,kt_name,kh_lwje,kh_jm from jxc_khxx where kh_name='新丙'"_s), u"1001|一级|20|XB"_s);
    // The receivable is found by its amount, 20, which no other case uses.
    EXPECT_EQ(text(u"select k_note from jxc_ysyfk_dj where k_type='kh' and k_yfje=20"_s), u"导入时应收款"_s);
}

TEST_F(PartnerImportTest, AnUnknownCustomerTypeGivesTheRetailTypeAndIsNeverAdded)
{
    PartnerImport imp(PartnerSide::Customer);
    ASSERT_TRUE(imp.readColumns(book({u"客户名称"_s, u"客户类型"_s}, {{u"甲"_s, u"VIP"_s}, {u"乙"_s, QVariant()}})).isDone());
    imp.stageRows(true);
    ASSERT_TRUE(imp.runImport().isDone());
    // The unknown "VIP" and the empty cell both end at type 1000.
    EXPECT_EQ(column(u"select kt_sn||'/'||kt_name from jxc_khxx where kh_name in ('甲','乙') order by id"_s),
              u"1000/零售客户 1000/零售客户"_s);
    EXPECT_EQ(count(u"select count(*) from jxc_khtype where kt_name='VIP'"_s), 0);
}

TEST_F(PartnerImportTest, MappingByHandAndAnUnmappedNameColumn)
{
    PartnerImport imp(PartnerSide::Customer);
    const QString path = book({u"名称"_s, u"联系人"_s}, {{u"丁"_s, u"李四"_s}});
    ASSERT_TRUE(imp.readColumns(path).isDone());
    // No name column: nothing is listed and "导入" has no data.
    EXPECT_EQ(imp.stageRows(true), 0);
    EXPECT_EQ(imp.runImport().message, kNoDataText);

    // Mapped by hand; unticking the contact drops it (its field is cleared).
    const qint64 first = count(u"select min(id) from jxc_importchk where a_name='admin'"_s);
    GoodsImport::setMappingField(first, u"kh_name"_s);
    GoodsImport::setMappingSelected(first + 1, false);
    // The field given to the first row did not stick, because that row was not ticked.
    EXPECT_EQ(mapping(imp), (QStringList{u"名称>|False"_s, u"联系人>|False"_s}));
    // Tick first, then set the field; the other way round the name stays unmapped, as just shown.
    GoodsImport::setMappingSelected(first, true);
    GoodsImport::setMappingField(first, u"kh_name"_s);
    ASSERT_EQ(imp.stageRows(true), 1);
    ASSERT_TRUE(imp.runImport().isDone());
    // The workbook holds 李四, but the unticked column is not carried over.
    EXPECT_EQ(text(u"select kh_lxr from jxc_khxx where kh_name='丁'"_s), QString());

    // A further workbook replaces the mapping of the first.
    ASSERT_TRUE(imp.readColumns(book({u"客户名称"_s}, {{u"戊"_s}}, u"q.xlsx"_s)).isDone());
    EXPECT_EQ(mapping(imp), QStringList{u"客户名称>kh_name|True"_s});
}

// Both operators work in the same tables, kept apart by a_name. The second import runs from start
// to end while the first is still staged.
TEST_F(PartnerImportTest, TwoOperatorsImportSideBySide)
{
    PartnerImport mine(PartnerSide::Supplier);
    ASSERT_TRUE(mine.readColumns(book({u"供货商名称"_s}, {{u"甲"_s}, {u"乙"_s}})).isDone());
    ASSERT_EQ(mine.stageRows(true), 2);

    // The imports go by the global operator name, so switching it is enough to act as someone
    // else.
    adminName = u"other"_s;
    PartnerImport theirs(PartnerSide::Supplier);
    // The columns stand in another order than in the first workbook, so a mapping shared between
    // operators would put the wrong cell into the name.
    ASSERT_TRUE(theirs.readColumns(book({u"联系人"_s, u"供货商名称"_s}, {{u"x"_s, u"丙"_s}}, u"o.xlsx"_s)).isDone());
    ASSERT_EQ(theirs.stageRows(true), 1);
    ASSERT_TRUE(theirs.runImport().isDone());

    adminName = u"admin"_s;
    // The other run has neither removed nor marked these rows.
    EXPECT_EQ(listed(), (QStringList{u"甲::1"_s, u"乙::1"_s}));
    ASSERT_TRUE(mine.runImport().isDone());
    // In order of creation: 丙 comes before 甲 and 乙 because the second operator ran first.
    EXPECT_EQ(column(u"select ghs_name from jxc_ghsxx order by id"_s), u"普通供货商 丙 甲 乙"_s);
    EXPECT_EQ(count(u"select count(*) from jxc_importdata where a_name='other'"_s), 1);
}

// Quotes and percent signs are stored as full-width characters, and each text is cut to the length
// of its own field: from 10000 characters the phone keeps 32, the region 16, the note 200 and the
// name 128.
TEST_F(PartnerImportTest, HostileCellsAreStoredSanitisedAndCut)
{
    const QString longText(10000, u'长');
    PartnerImport imp(PartnerSide::Supplier);
    ASSERT_TRUE(imp.readColumns(book({u"供货商名称"_s, u"联系人"_s, u"联系电话"_s, u"联系地址"_s, u"备注"_s, u"所属地区"_s},
                                     {{u"O'Neil %"_s, u"a'b"_s, longText, u"x'); drop table jxc_ghsxx; --"_s, longText,
                                       longText},
                                      {longText, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}}))
                    .isDone());
    ASSERT_EQ(imp.stageRows(true), 2);
    ASSERT_TRUE(imp.runImport().isDone());
    // Looked up by code, since the stored name differs from the one in the sheet.
    EXPECT_EQ(row(u"select ghs_name,ghs_lxr,length(ghs_tele),length(z_name) from jxc_ghsxx where ghs_sn='100002'"_s),
              u"O‘Neil ％|a‘b|32|16"_s);
    // The cell's SQL was kept as text: the table it names can still be read.
    EXPECT_FALSE(text(u"select ghs_address from jxc_ghsxx where ghs_sn='100002'"_s).contains(u'\''));
    // The note is cut where the add window's box ends, not where the window's own save cuts it.
    EXPECT_EQ(text(u"select length(ghs_note) from jxc_ghsxx where ghs_sn='100002'"_s), u"200"_s);
    EXPECT_EQ(text(u"select length(ghs_name) from jxc_ghsxx where ghs_sn='100003'"_s), u"128"_s);
}

}  // namespace
