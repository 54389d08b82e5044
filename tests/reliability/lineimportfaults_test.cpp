// The line-import transfers and the partner import runs under fault: each statement of the
// purchase line transfer (with a number redrawn and the operator's drafts moved), the quote
// transfer (quotes replaced) and a supplier and customer import run (partners, opening rows,
// types, regions, statuses) fails once in turn; the database stays exactly as it was and the
// error reaches the caller.

#include "reliability/commandfaults.h"

#include "core/loginstate.h"
#include "core/settings.h"
#include "docframe/quoteimport.h"
#include "masterdata/partnerimport.h"
#include "platform/excel/workbookwriter.h"
#include "purchasing/receiptimport.h"
#include "purchasing/receiptservice.h"
#include "support/posting/postingfixture.h"

using namespace jxc;
using namespace Qt::StringLiterals;

namespace {

class LineImportFaults : public test::PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminName = u"admin"_s;
        csCgdj = u"2"_s;
        addGoods(u"G1"_s, 0.0, 0.0, 12.0);
        addGoods(u"G2"_s, 0.0, 0.0, 3.0);
        c().exec(u"update jxc_goods set g_name=g_sn,dw_name='个'"_s);
        c().exec(u"insert into jxc_khxx (kh_sn,kh_name) values ('100002','北方公司')"_s);
        c().exec(u"insert into jxc_khbj (g_sn,kh_sn,kb_dj,kb_note,kb_date,a_name) values ('G1','100002',9,'','2023-01-01','x')"_s);
    }
    void TearDown() override
    {
        adminName.clear();
        csCgdj.clear();
        PostingTest::TearDown();
    }
    template <typename Import>
    void everyStatementFails(const Import& staged)
    {
        // Each run imports from a copy, so a failed or rolled-back run leaves the staged state as it was.
        auto runIt = [&] {
            Import copy(staged);
            const cmd::Outcome r = copy.importRows();
            ASSERT_EQ(r.status, cmd::Status::Done) << r.message.toStdString();
        };
        test::everyStatementLeavesNothing(c(), runIt);
    }
};

TEST_F(LineImportFaults, PurchaseLineTransferWithARedrawnNumber)
{
    purchasing::ReceiptService service;
    const QString no = u"CJ24030510001"_s;
    c().exec(u"insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name,jh_zsl,g_zhxs) values (?,'G2',3,1,3,'admin',1,1)"_s, {no});
    c().exec(u"insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zje,a_name,jh_zsl,g_zhxs) values (?,'G2',3,1,3,'other',1,1)"_s, {no});
    purchasing::ReceiptLineImport imp(service);
    imp.setReceipt(no, u"2024-03-05"_s);
    imp.stage({{u"G1"_s, u"G1"_s, u"5"_s, u"2"_s, u"n"_s}, {u"G9"_s, u"x"_s, u"1"_s, u"1"_s}, {u"G1"_s, u"?"_s, QString(), u"3"_s}});
    everyStatementFails(imp);
    EXPECT_EQ(text(u"select count(*) from jxc_jhsp where a_name='admin' and gl_djh<>?"_s, {no}), u"2"_s);
}

TEST_F(LineImportFaults, QuoteTransfer)
{
    docframe::QuoteImport imp;
    imp.stage({{u"北方公司"_s, u"G1"_s, u"G1"_s, u"10.5"_s}, {u"北方公司"_s, u"G2"_s, u"x"_s, u"8"_s}, {u"南方"_s, u"G1"_s, u"G1"_s, u"1"_s}});
    everyStatementFails(imp);
    EXPECT_EQ(text(u"select sum(kb_dj) from jxc_khbj"_s), u"18.5"_s);
}

TEST_F(LineImportFaults, SupplierAndCustomerImportRuns)
{
    for (const masterdata::PartnerSide side : {masterdata::PartnerSide::Supplier, masterdata::PartnerSide::Customer}) {
        const bool supplier = side == masterdata::PartnerSide::Supplier;
        excel::TableData t;
        t.headers = supplier ? QStringList{u"供货商名称"_s, u"期初应付"_s, u"供货商类型"_s, u"所属地区"_s}
                             : QStringList{u"客户名称"_s, u"期初应收"_s, u"客户类型"_s, u"所属地区"_s};
        t.rows = {{u"甲"_s, 1500, u"新类型"_s, u"华南"_s}, {u"乙"_s, u"x"_s, QVariant(), QVariant()}, {u"丙"_s, 0, u"一级"_s, u"华北"_s}};
        const QString path = dir->file(supplier ? u"s.xlsx"_s : u"k.xlsx"_s);
        excel::writeXlsx(path, t);
        masterdata::PartnerImport imp(side);
        ASSERT_TRUE(imp.readColumns(path).isDone());
        ASSERT_EQ(imp.stageRows(true), 3);
        auto runIt = [&] {
            masterdata::PartnerImport copy(imp);
            const cmd::Outcome r = copy.runImport();
            ASSERT_EQ(r.status, cmd::Status::Done) << r.message.toStdString();
        };
        test::everyStatementLeavesNothing(c(), runIt);
    }
    EXPECT_EQ(text(u"select count(*) from jxc_ysyfk where k_yfje=1500"_s), u"2"_s);
}

}  // namespace
