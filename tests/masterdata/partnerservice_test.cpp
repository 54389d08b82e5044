// The partner service: opening balances through the ledger, the delete guards, renames by code,
// defaults, short codes and the duplicate-name questions.

#include "masterdata/partnerfixture.h"

#include "masterdata/partnerdicts.h"

#include <gtest/gtest.h>

using namespace jxc;
using masterdata::PartnerInput;
using masterdata::PartnerSide;

namespace {

// Exercises the partner service against a test database: each test changes partners, types or
// regions through the service, then checks the returned status or message and the rows left in the
// tables. Suppliers and customers share the ledger and registration tables, told apart by "ghs"
// and "kh", and both sides number their codes alike. A built-in partner holds 100001 on each side,
// so the first one a test adds is 100002, a code many tests write out literally. Questions are
// answered from a list given beforehand, and the texts asked can be collected for comparison.
class PartnerServiceTest : public test::PartnerTest {
protected:
    static PartnerInput named(const QString& name, double opening = 0)
    {
        PartnerInput in;
        in.name = name;
        // Zero: the amount box was disabled (modify) or left at 0 (add).
        if (opening != 0) in.opening = opening;
        return in;
    }
    // The column is pasted into the statement, so callers may pass an expression such as
    // kt_sn||'/'||kt_name; only the code is bound.
    static QString supplierCol(const QString& col, const QString& sn)
    {
        return text(QStringLiteral("select %1 from jxc_ghsxx where ghs_sn=?").arg(col), {sn});
    }
    static QString customerCol(const QString& col, const QString& sn)
    {
        return text(QStringLiteral("select %1 from jxc_khxx where kh_sn=?").arg(col), {sn});
    }
    // The opening rows of a partner: registrations and ledger rows, with their amounts.
    static int rows(const QString& table, const QString& side, const QString& sn)
    {
        // The side must be part of the condition, because a supplier and a customer can have the
        // same code in these tables.
        return count(QStringLiteral("select count(*) from %1 where k_type=? and k_ghskh=?").arg(table), {side, sn});
    }
};

// Follows one opening payable through its life: written at 500, changed to 800 while it is the
// newest ledger row, then locked by a later payment. The same input object is reused, so each step
// changes only what it is about.
TEST_F(PartnerServiceTest, SupplierWithOpeningPayableThroughTheLedger)
{
    // The surrounding blanks are there to be trimmed; the stored name is checked without them.
    PartnerInput in = named(QStringLiteral("  华东五金 "), 500);
    in.type = QStringLiteral("A级供货商");
    in.zone = QStringLiteral("华南");
    in.note = QStringLiteral("备注").repeated(50);  // 100 characters
    QString sn;
    // An assertion rather than an expectation, since everything below looks rows up by the code
    // returned here.
    ASSERT_EQ(add(PartnerSide::Supplier, in, &sn).status, cmd::Status::Done);

    // The built-in supplier holds 100001.
    EXPECT_EQ(sn, QStringLiteral("100002"));
    EXPECT_EQ(supplierCol(QStringLiteral("ghs_name"), sn), QStringLiteral("华东五金"));
    // The short code is made of the pinyin initials: Hua Dong Wu Jin gives HDWJ.
    EXPECT_EQ(supplierCol(QStringLiteral("ghs_jm"), sn), QStringLiteral("HDWJ"));
    EXPECT_EQ(supplierCol(QStringLiteral("gt_name"), sn), QStringLiteral("A级供货商"));
    // A supplier's note is cut at 64 characters: of the 50 repeats of two characters, 32 remain.
    EXPECT_EQ(supplierCol(QStringLiteral("ghs_note"), sn), QStringLiteral("备注").repeated(32));
    // Three factory regions, so the new one is the fourth.
    EXPECT_EQ(text(QStringLiteral("select z_sn||'/'||z_jm from jxc_zone where z_name='华南'")), QStringLiteral("100004/HN"));

    EXPECT_EQ(rows(QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("ghs"), sn), 1);
    // The condition on k_check and the checker columns show that the opening registration is
    // stored already audited, by admin and on the same day. The number carries the day too:
    // 2024-03-05 appears as 240305 after the YF.
    EXPECT_EQ(row(QStringLiteral("select gl_djh,k_rq,k_djlx,k_djtxt,k_fkfs,k_yfje,k_ljje,k_sfje,k_yhje,k_qcje,k_flag,"
                                 "k_note,u_sn,a_name,k_checker,k_chkrq from jxc_ysyfk_dj where k_ghskh=? and k_check<>0"),
                  {sn}),
              QStringLiteral("YF24030510001|2024-03-05|YF|期初应付款|期初应付款|500|500|0|0|0|1|供货商的期初应付款||admin|"
                             "admin|2024-03-05"));
    EXPECT_EQ(rows(QStringLiteral("jxc_ysyfk"), QStringLiteral("ghs"), sn), 1);
    // The ledger row repeats the registration's number, which ties the two together, and its
    // running balance k_ljje equals the opening amount because it is the first row.
    EXPECT_EQ(row(QStringLiteral("select gl_djh,k_rq,k_type,k_djlx,k_djtxt,k_fkfs,k_yfje,k_ljje,k_sfje,k_yhje,k_qcje,k_flag,"
                                 "k_note,u_sn,a_name from jxc_ysyfk where k_ghskh=?"),
                  {sn}),
              QStringLiteral("YF24030510001|2024-03-05|ghs|YF|期初应付款|期初应付款|500|500|0|0|0|1|供货商的期初应付款||admin"));
    // The balance kept on the supplier itself has to agree with the ledger's last running balance.
    EXPECT_EQ(supplierCol(QStringLiteral("ghs_lwje"), sn), QStringLiteral("500"));

    // While the opening row is the newest, its amount can be changed: both rows and the balance.
    ASSERT_TRUE(masterdata::openingEditable(PartnerSide::Supplier, sn));
    // The change from 500 to 800 must update the existing rows. The counts of 1 below would become
    // 2 if a correcting row were added instead.
    in.opening = 800;
    ASSERT_EQ(modify(PartnerSide::Supplier, sn, in).status, cmd::Status::Done);
    EXPECT_EQ(rows(QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("ghs"), sn), 1);
    EXPECT_EQ(rows(QStringLiteral("jxc_ysyfk"), QStringLiteral("ghs"), sn), 1);
    EXPECT_EQ(row(QStringLiteral("select k_yfje,k_ljje from jxc_ysyfk_dj where k_ghskh=?"), {sn}), QStringLiteral("800|800"));
    EXPECT_EQ(row(QStringLiteral("select k_yfje,k_ljje from jxc_ysyfk where k_ghskh=?"), {sn}), QStringLiteral("800|800"));
    EXPECT_EQ(supplierCol(QStringLiteral("ghs_lwje"), sn), QStringLiteral("800"));

    // A payment posted after it: 800 - 300 = 500 owed; the opening amount is fixed from now on.
    currentDb().exec(QStringLiteral("insert into jxc_ysyfk (k_ghskh,k_type,k_rq,k_djtxt,k_yfje,k_sfje,k_qcje,k_ljje) "
                                    "values (?,'ghs','2024-03-06','付款',0,300,0,500)"),
                     {sn});
    // The payment was inserted directly, not through the service, so the supplier's balance has to
    // be brought in line by hand.
    currentDb().exec(QStringLiteral("update jxc_ghsxx set ghs_lwje=500 where ghs_sn=?"), {sn});
    EXPECT_FALSE(masterdata::openingEditable(PartnerSide::Supplier, sn));
    in.opening = 900;
    const cmd::Outcome locked = modify(PartnerSide::Supplier, sn, in);
    // Giving an amount that can no longer be changed refuses the whole save; it is not silently
    // dropped.
    EXPECT_EQ(locked.status, cmd::Status::Refused);
    // An unset amount means "leave the opening alone", so the rename that follows is accepted
    // although the opening is locked.
    in.opening.reset();
    in.name = QStringLiteral("华东五金总店");
    ASSERT_EQ(modify(PartnerSide::Supplier, sn, in).status, cmd::Status::Done);
    // The rename leaves the money as it was: the balance stays at 500 after the payment, and the
    // registration still shows the opening 800.
    EXPECT_EQ(supplierCol(QStringLiteral("ghs_lwje"), sn), QStringLiteral("500"));
    EXPECT_EQ(text(QStringLiteral("select k_yfje from jxc_ysyfk_dj where k_ghskh=?"), {sn}), QStringLiteral("800"));
    // The short code follows the new name on every save.
    EXPECT_EQ(supplierCol(QStringLiteral("ghs_jm"), sn), QStringLiteral("HDWJZD"));
}

// An advance from a customer is stored with its sign in the registration, the ledger and the
// balance, so -200 appears unchanged in all three.
TEST_F(PartnerServiceTest, CustomerAdvanceIsANegativeOpeningReceivable)
{
    PartnerInput in = named(QStringLiteral("李记商行"), -200);
    in.note = QStringLiteral("长").repeated(150);
    QString sn;
    ASSERT_EQ(add(PartnerSide::Customer, in, &sn).status, cmd::Status::Done);
    EXPECT_EQ(sn, QStringLiteral("100002"));
    // No type chosen: the first type, retail.
    EXPECT_EQ(customerCol(QStringLiteral("kt_sn||'/'||kt_name"), sn), QStringLiteral("1000/零售客户"));
    // The customer's note keeps all 150 characters, where a supplier's is cut at 64.
    EXPECT_EQ(customerCol(QStringLiteral("kh_note"), sn).size(), 150);
    // Same layout as on the supplier side, but with the YS prefix and the receivable texts.
    EXPECT_EQ(row(QStringLiteral("select gl_djh,k_djlx,k_djtxt,k_fkfs,k_yfje,k_ljje,k_note from jxc_ysyfk_dj "
                                 "where k_type='kh' and k_ghskh=?"),
                  {sn}),
              QStringLiteral("YS24030510001|YS|期初应收款|期初应收款|-200|-200|客户的期初应收款"));
    EXPECT_EQ(row(QStringLiteral("select gl_djh,k_yfje,k_ljje from jxc_ysyfk where k_type='kh' and k_ghskh=?"), {sn}),
              QStringLiteral("YS24030510001|-200|-200"));
    EXPECT_EQ(customerCol(QStringLiteral("kh_lwje"), sn), QStringLiteral("-200"));

    // The customer's modify never touches the balance, the ledger or the registrations.
    EXPECT_FALSE(masterdata::openingEditable(PartnerSide::Customer, sn));
    // Unlike a locked supplier opening, which is refused, an amount given for a customer is
    // ignored: the save is Done and -200 stays, while the new type is stored.
    in.opening = 999;
    in.typeSn = QStringLiteral("1002");
    in.type = QStringLiteral("二级");
    ASSERT_EQ(modify(PartnerSide::Customer, sn, in).status, cmd::Status::Done);
    EXPECT_EQ(customerCol(QStringLiteral("kh_lwje"), sn), QStringLiteral("-200"));
    EXPECT_EQ(text(QStringLiteral("select k_yfje from jxc_ysyfk where k_type='kh' and k_ghskh=?"), {sn}), QStringLiteral("-200"));
    EXPECT_EQ(customerCol(QStringLiteral("kt_sn||'/'||kt_name"), sn), QStringLiteral("1002/二级"));
}

TEST_F(PartnerServiceTest, ZeroOpeningWritesNoRegistration)
{
    QString sn;
    // The amount is not zero for named(), so it does reach the service, which has to treat
    // something this small as zero.
    ASSERT_EQ(add(PartnerSide::Supplier, named(QStringLiteral("零期初"), 0.000000001), &sn).status, cmd::Status::Done);
    // Counted over the whole table, so a row written under another code or side would be noticed
    // too.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk")), 0);
    EXPECT_EQ(supplierCol(QStringLiteral("ghs_lwje"), sn), QStringLiteral("0"));
    // No ledger row: the opening amount is entered as a registration instead.
    EXPECT_FALSE(masterdata::openingEditable(PartnerSide::Supplier, sn));
}

// Names are compared after trimming and after the apostrophe is replaced, because that is how they
// are stored. Comparing the raw input would miss the duplicate.
TEST_F(PartnerServiceTest, DuplicateNamesAreFoundInTheirStoredForm)
{
    ASSERT_EQ(add(PartnerSide::Supplier, named(QStringLiteral("O'Neil")), nullptr, {}).status, cmd::Status::Done);
    // The ASCII apostrophe is stored as the typographic ‘, so later queries for this name must use
    // that character.
    EXPECT_EQ(supplierCol(QStringLiteral("ghs_name"), QStringLiteral("100002")), QStringLiteral("O‘Neil"));

    QStringList asked;
    // The single answer false declines the question, and the texts asked are collected in the
    // list.
    const cmd::Outcome no = run([](const cmd::Answers& a) {
        return masterdata::addPartner(PartnerSide::Supplier, named(QStringLiteral(" O'Neil ")), a);
    }, {false}, &asked);
    EXPECT_EQ(no.status, cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{QStringLiteral("供货商名称已经存在，确认重复添加吗？")});
    // The built-in supplier and the first O‘Neil; the declined add wrote nothing.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ghsxx")), 2);

    QString second;
    // Duplicates are allowed once confirmed, so a name does not identify a partner; only the code
    // does.
    ASSERT_EQ(add(PartnerSide::Supplier, named(QStringLiteral("O'Neil")), &second, {true}).status, cmd::Status::Done);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ghsxx where ghs_name='O‘Neil'")), 2);

    // Modify asks only about other rows: the first keeps its own name without a question...
    asked.clear();
    // No answer is supplied, so the question raised by the second O‘Neil ends the save as
    // Declined.
    EXPECT_EQ(run([](const cmd::Answers& a) {
                  return masterdata::modifyPartner(PartnerSide::Supplier, QStringLiteral("100002"), named(QStringLiteral("O'Neil")), a);
              }, {}, &asked).status,
              cmd::Status::Declined);
    // ...but there is a second one of that name now.
    EXPECT_EQ(asked, QStringList{QStringLiteral("供货商名称已经存在，确认可以重复吗？")});
    // The built-in customer is saved under its present name with no answers at hand, and Done
    // shows that its own row is not taken for a duplicate.
    EXPECT_EQ(run([](const cmd::Answers& a) {
                  return masterdata::modifyPartner(PartnerSide::Customer, QStringLiteral("100001"), named(QStringLiteral("普通客户")), a);
              }).status,
              cmd::Status::Done);

    // A name of blanks only is empty after trimming and gets the same kind of refusal as a missing
    // one, worded for its side.
    EXPECT_EQ(add(PartnerSide::Customer, named(QStringLiteral("   "))).message, QStringLiteral("客户名称必须填写！"));
    EXPECT_EQ(add(PartnerSide::Supplier, named(QString())).message, QStringLiteral("供货商名称必须填写！"));
}

// One row of the delete table: who is deleted, what was written beforehand, and the status and
// message expected.
struct DeleteCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores only.
    const char* name;
    PartnerSide side;
    const char* sn;
    // Business written before the delete (partner 100002 exists, added with `opening`).
    double opening;
    // May be left empty when nothing but the opening amount is wanted.
    std::function<void()> business;
    cmd::Status status;
    const char* message;
};

// A free function, so that the captureless lambdas in the case table can call it.
void exec(const QString& sql) { currentDb().exec(sql); }

// Adds the case parameter to the fixture, so the helpers and the database setup of the plain tests
// are available here as well.
class DeleteTest : public PartnerServiceTest, public ::testing::WithParamInterface<DeleteCase> {};

// Runs once per case. The checks split on the expected status: after Done everything belonging to
// the partner is gone, after a refusal everything is still there.
TEST_P(DeleteTest, GuardsAndWhatGoes)
{
    const DeleteCase& t = GetParam();
    // A supplier and a customer under the same code 100002; the goods item names the supplier.
    ASSERT_EQ(add(PartnerSide::Supplier, named(QStringLiteral("华东五金"), t.side == PartnerSide::Supplier ? t.opening : 0))
                  .status,
              cmd::Status::Done);
    // When a supplier is deleted, the customer of the same code gets an opening of 300, which
    // provides a ledger row that must survive. When a customer is deleted, the supplier's opening
    // is 0 and it has no such row.
    ASSERT_EQ(add(PartnerSide::Customer, named(QStringLiteral("华东五金"), t.side == PartnerSide::Customer ? t.opening : 300))
                  .status,
              cmd::Status::Done);
    exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,ghs_sn) values ('G1','螺丝','100002')"));
    // The check is needed because calling an empty std::function throws.
    if (t.business) t.business();

    const masterdata::PartnerSideInfo& s = masterdata::partnerSideInfo(t.side);
    const QString sn = QString::fromLatin1(t.sn);
    // Counted after the business rows are written, so that a refusal is measured against the state
    // the delete actually met.
    const int ledgerBefore = rows(QStringLiteral("jxc_ysyfk"), s.side, sn);
    QStringList asked;
    // The answer true is always on offer, so a refusal cannot come from a declined question.
    const cmd::Outcome r = run([&](const cmd::Answers& a) { return masterdata::deletePartner(t.side, sn, a); }, {true}, &asked);
    EXPECT_EQ(r.status, t.status);
    EXPECT_EQ(r.message, QString::fromUtf8(t.message));
    // Table and column names depend on the side and come from its description, since names cannot
    // be bound as parameters.
    const int left = count(QStringLiteral("select count(*) from %1 where %2=?").arg(s.table, s.column("sn")), {sn});
    if (t.status == cmd::Status::Done) {
        EXPECT_EQ(asked, QStringList{s.deleteQuestion});
        EXPECT_EQ(left, 0);
        EXPECT_EQ(rows(QStringLiteral("jxc_ysyfk"), s.side, sn), 0);
        EXPECT_EQ(rows(QStringLiteral("jxc_ysyfk_dj"), s.side, sn), 0);
        // The partner of the other side under the same code keeps its opening rows.
        const QString other = t.side == PartnerSide::Supplier ? QStringLiteral("kh") : QStringLiteral("ghs");
        // 1 is the customer's opening of 300 from the setup; 0 because the supplier was then added
        // without an opening.
        EXPECT_EQ(rows(QStringLiteral("jxc_ysyfk"), other, sn), t.side == PartnerSide::Supplier ? 1 : 0);
        // Goods of a deleted supplier pass to the built-in 100001. Deleting the customer 100002
        // must not touch them, although the code is the same.
        EXPECT_EQ(text(QStringLiteral("select ghs_sn from jxc_goods where g_sn='G1'")),
                  t.side == PartnerSide::Supplier ? QStringLiteral("100001") : QStringLiteral("100002"));
    } else {
        // The guards come before the question: nobody is asked to confirm a delete that is going
        // to be refused.
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_EQ(left, 1);
        EXPECT_EQ(rows(QStringLiteral("jxc_ysyfk"), s.side, sn), ledgerBefore);
    }
}

const char* const kSupplierBusiness = "该供货商已发生过业务，不能删除！";
const char* const kCustomerBusiness = "该客户已发生过业务，不能删除！";

// The cases cover each kind of trace that blocks a delete, one at a time, and those that do not:
// the partner's own opening rows, and documents of the other side under the same code. For a
// built-in supplier with receipts, the message about business takes precedence over the one about
// being built in.
INSTANTIATE_TEST_SUITE_P(
    Partners, DeleteTest,
    ::testing::Values(
        DeleteCase{"SupplierReceiptPending", PartnerSide::Supplier, "100002", 500,
                   [] { exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_status) values ('CJ24030510001','100002',0)")); },
                   cmd::Status::Refused, kSupplierBusiness},
        DeleteCase{"SupplierPurchaseReturnOnly", PartnerSide::Supplier, "100002", 0,
                   [] { exec(QStringLiteral("insert into jxc_thd (gl_djh,ghs_sn,th_status) values ('CT24030510001','100002',1)")); },
                   cmd::Status::Refused, kSupplierBusiness},
        DeleteCase{"SupplierPaymentOnly", PartnerSide::Supplier, "100002", 500,
                   [] {
                       // An unaudited payment with no ledger row of its own. It blocks the delete
                       // although it sits in the same table as the opening registration, which
                       // does not.
                       exec(QStringLiteral("insert into jxc_ysyfk_dj (gl_djh,k_type,k_ghskh,k_djlx,k_djtxt,k_sfje,k_check) "
                                           "values ('FK24030510001','ghs','100002','FK','付款',100,0)"));
                   },
                   cmd::Status::Refused, kSupplierBusiness},
        DeleteCase{"SupplierOpeningOnly", PartnerSide::Supplier, "100002", 500, {}, cmd::Status::Done, ""},
        DeleteCase{"BuiltInSupplier", PartnerSide::Supplier, "100001", 0, {}, cmd::Status::Refused,
                   "该供货商为系统内置供货商，不能删除！"},
        DeleteCase{"BuiltInSupplierWithReceipts", PartnerSide::Supplier, "100001", 0,
                   [] { exec(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,j_status) values ('CJ24030510001','100001',1)")); },
                   cmd::Status::Refused, kSupplierBusiness},
        DeleteCase{"CustomerOpeningOnly", PartnerSide::Customer, "100002", 300, {}, cmd::Status::Done, ""},
        DeleteCase{"CustomerAuditedSale", PartnerSide::Customer, "100002", 0,
                   [] {
                       // Only the ledger row exists, without a sales document, so the ledger by
                       // itself has to be enough to refuse.
                       exec(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_type,k_ghskh,k_rq,k_djlx,k_djtxt,k_yfje,k_ljje) "
                                           "values ('XS24030510001','kh','100002','2024-03-05','XS','商品销售',80,80)"));
                   },
                   cmd::Status::Refused, kCustomerBusiness},
        DeleteCase{"CustomerSettlementCarry", PartnerSide::Customer, "100002", 0,
                   [] {
                       // A carried balance has neither a document number nor a document type, so a
                       // guard that looked only for those would miss it.
                       exec(QStringLiteral("insert into jxc_ysyfk (k_type,k_ghskh,k_rq,k_djtxt,k_yfje,k_ljje) "
                                           "values ('kh','100002','2023-12-31','数据结算结转',80,80)"));
                   },
                   cmd::Status::Refused, kCustomerBusiness},
        // A pending document would be left naming nobody, in no list, neither auditable nor deletable.
        DeleteCase{"CustomerOnlyPendingSales", PartnerSide::Customer, "100002", 300,
                   [] { exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ls_status) values ('XS24030510001','100002',0)")); },
                   cmd::Status::Refused, kCustomerBusiness},
        DeleteCase{"CustomerOnlyPendingReturn", PartnerSide::Customer, "100002", 0,
                   [] { exec(QStringLiteral("insert into jxc_xsthd (gl_djh,kh_sn,th_status) values ('XT24030510001','100002',0)")); },
                   cmd::Status::Refused, kCustomerBusiness},
        DeleteCase{"CustomerSalesOfTheSupplierCode", PartnerSide::Supplier, "100002", 0,
                   [] { exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ls_status) values ('XS24030510001','100002',0)")); },
                   cmd::Status::Done, ""},
        DeleteCase{"BuiltInCustomer", PartnerSide::Customer, "100001", 0, {}, cmd::Status::Refused,
                   "该客户为系统内置客户，不能删除！"}),
    [](const ::testing::TestParamInfo<DeleteCase>& i) { return std::string(i.param.name); });

TEST_F(PartnerServiceTest, DeclinedDeleteWritesNothing)
{
    ASSERT_EQ(add(PartnerSide::Customer, named(QStringLiteral("张三"), 50)).status, cmd::Status::Done);
    // Declining must leave the partner, its balance of 50 and its one ledger row as they were.
    EXPECT_EQ(remove(PartnerSide::Customer, QStringLiteral("100002"), {false}).status, cmd::Status::Declined);
    EXPECT_EQ(customerCol(QStringLiteral("kh_lwje"), QStringLiteral("100002")), QStringLiteral("50"));
    EXPECT_EQ(rows(QStringLiteral("jxc_ysyfk"), QStringLiteral("kh"), QStringLiteral("100002")), 1);
    // An unknown code is reported as Nothing, which differs from both a refusal and a declined
    // question.
    EXPECT_EQ(remove(PartnerSide::Customer, QStringLiteral("999999")).status, cmd::Status::Nothing);
}

// The last enabled supplier gone: the goods keep an empty supplier rather than a vanished one.
TEST_F(PartnerServiceTest, GoodsOfADeletedSupplierMoveToTheDefaultChosenAfterTheDelete)
{
    ASSERT_EQ(add(PartnerSide::Supplier, named(QStringLiteral("甲"))).status, cmd::Status::Done);
    // With the built-in supplier disabled and the default flag on the one being deleted, no
    // enabled supplier is left to take over the goods.
    exec(QStringLiteral("update jxc_ghsxx set ghs_forbid=1 where ghs_sn='100001'"));
    exec(QStringLiteral("update jxc_ghsxx set ghs_default=1 where ghs_sn='100002'"));
    exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,ghs_sn) values ('G1','螺丝','100002')"));
    ASSERT_EQ(remove(PartnerSide::Supplier, QStringLiteral("100002")).status, cmd::Status::Done);
    // Comparing with QString() accepts both null and empty text, as Qt treats them as equal.
    EXPECT_EQ(text(QStringLiteral("select ghs_sn from jxc_goods where g_sn='G1'")), QString());
}

// The goods rows copy the partner's name, and a rename must find its own copies by document kind
// and code. The name alone would also hit the requisition and supplier 100003, and the code alone
// would mix the two sides.
TEST_F(PartnerServiceTest, RenameTouchesOnlyThePartnersOwnLedgerRows)
{
    ASSERT_EQ(add(PartnerSide::Supplier, named(QStringLiteral("华东五金"))).status, cmd::Status::Done);
    ASSERT_EQ(add(PartnerSide::Customer, named(QStringLiteral("华东五金"))).status, cmd::Status::Done);
    // Both are 100002; a department requisition and another supplier carry the same name too.
    for (const char* row : {"cj,100002", "qc,100002", "ct,100002", "xs,100002", "xt,100002", "ly,", "cj,100003"}) {
        // "ly," splits into the flag and an empty code, which gives the requisition row that
        // belongs to no partner.
        const QStringList f = QString::fromLatin1(row).split(QLatin1Char(','));
        currentDb().exec(QStringLiteral("insert into jxc_goodslist (gl_flag,ghs_sn,ghs_name) values (?,?,'华东五金')"),
                         {f[0], f[1]});
    }
    // Lists the rows whose name has changed, in the order they were inserted, so one string shows
    // both what was touched and what was not.
    auto renamed = [] {
        return column(QStringLiteral("select gl_flag||ghs_sn from jxc_goodslist where ghs_name<>'华东五金' order by id"));
    };
    ASSERT_EQ(modify(PartnerSide::Supplier, QStringLiteral("100002"), named(QStringLiteral("华东五金总店"))).status,
              cmd::Status::Done);
    // The supplier's rename reaches cj, qc and ct; xs and xt have the same code but belong to the
    // customer.
    EXPECT_EQ(renamed(), QStringLiteral("cj100002 qc100002 ct100002"));
    ASSERT_EQ(modify(PartnerSide::Customer, QStringLiteral("100002"), named(QStringLiteral("华东客户"))).status,
              cmd::Status::Done);
    // The list is cumulative: the supplier's three rows still differ from the first name, and the
    // customer's xs and xt have joined them.
    EXPECT_EQ(renamed(), QStringLiteral("cj100002 qc100002 ct100002 xs100002 xt100002"));
    EXPECT_EQ(text(QStringLiteral("select ghs_name from jxc_goodslist where gl_flag='xs'")), QStringLiteral("华东客户"));
}

TEST_F(PartnerServiceTest, BuiltInCustomerStaysRetail)
{
    PartnerInput in = named(QStringLiteral("普通客户"));
    // Type 1003 is asked for explicitly, yet the save is Done and the built-in customer keeps
    // 1000; the request is overridden, not refused.
    in.typeSn = QStringLiteral("1003");
    in.type = QStringLiteral("三级");
    ASSERT_EQ(modify(PartnerSide::Customer, QStringLiteral("100001"), in).status, cmd::Status::Done);
    // Created with an empty type name; saving gives it the name of its type.
    EXPECT_EQ(customerCol(QStringLiteral("kt_sn||'/'||kt_name"), QStringLiteral("100001")), QStringLiteral("1000/零售客户"));
}

// Customers hold a copy of their type's name next to its code, so a rename has to be written to
// them too, but only to those with that code.
TEST_F(PartnerServiceTest, CustomerTypeRenameCarriesIntoItsCustomers)
{
    PartnerInput a = named(QStringLiteral("甲"));
    a.typeSn = QStringLiteral("1001");
    a.type = QStringLiteral("一级");
    PartnerInput b = named(QStringLiteral("乙"));
    b.typeSn = QStringLiteral("1002");
    b.type = QStringLiteral("二级");
    ASSERT_EQ(add(PartnerSide::Customer, a).status, cmd::Status::Done);
    ASSERT_EQ(add(PartnerSide::Customer, b).status, cmd::Status::Done);

    EXPECT_EQ(masterdata::renameCustomerType(QStringLiteral("1001"), QStringLiteral("  ")).message, QStringLiteral("级别名称必须填写！"));
    QString stored;
    // The new name goes through the same trimming and apostrophe replacement as partner names, and
    // the stored form is handed back to the caller.
    ASSERT_EQ(masterdata::renameCustomerType(QStringLiteral("1001"), QStringLiteral(" 批发'一级 "), &stored).status, cmd::Status::Done);
    EXPECT_EQ(stored, QStringLiteral("批发‘一级"));
    EXPECT_EQ(text(QStringLiteral("select kt_name from jxc_khtype where kt_sn='1001'")), stored);
    EXPECT_EQ(customerCol(QStringLiteral("kt_name"), QStringLiteral("100002")), stored);
    // The second customer, of type 1002, shows that the update is limited to the renamed type.
    EXPECT_EQ(customerCol(QStringLiteral("kt_name"), QStringLiteral("100003")), QStringLiteral("二级"));
}

// "默认选择" and the default-partner flag are held by one row per table.
TEST_F(PartnerServiceTest, DefaultFlagIsExclusive)
{
    struct Table {
        const char* table;
        const char* flag;
        // Saves one new row with the default flag set, hiding from the loop that the four tables
        // are written by different calls.
        std::function<cmd::Outcome(const QString& name)> save;
    };
    const Table tables[] = {
        {"jxc_ghsxx", "ghs_default",
         [](const QString& n) {
             PartnerInput in = named(n);
             in.isDefault = true;
             return add(PartnerSide::Supplier, in);
         }},
        {"jxc_khxx", "kh_default",
         [](const QString& n) {
             PartnerInput in = named(n);
             in.isDefault = true;
             return add(PartnerSide::Customer, in);
         }},
        {"jxc_ghstype", "gt_default", [](const QString& n) { return masterdata::saveSupplierType(0, n, true); }},
        {"jxc_zone", "z_default", [](const QString& n) { return masterdata::saveZone(0, n, true); }},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.table);
        const QString name = QString::fromLatin1(t.table);
        ASSERT_EQ(t.save(QStringLiteral("first")).status, cmd::Status::Done);
        // The first row holds the flag by now, so this save has to take it away as well as set its
        // own.
        ASSERT_EQ(t.save(QStringLiteral("second")).status, cmd::Status::Done);
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2<>0").arg(name, QString::fromLatin1(t.flag))), 1);
        // Together with the count above: exactly one row is flagged, and it is the newest, so the
        // last save wins. QString::arg replaces both occurrences of %1 with the table name.
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where %2<>0 and id=(select max(id) from %1)")
                            .arg(name, QString::fromLatin1(t.flag))),
                  1);
    }
}

TEST_F(PartnerServiceTest, ShortCodeAndDisableByRow)
{
    // The short code and the disabled flag are set by row id and not by partner code, so the id is
    // looked up first.
    const qint64 id = text(QStringLiteral("select id from jxc_khxx where kh_sn='100001'")).toLongLong();
    ASSERT_EQ(masterdata::setPartnerShortCode(PartnerSide::Customer, id, QStringLiteral("  abc'12 ")).status, cmd::Status::Done);
    // Trimmed, put in capitals and with the apostrophe replaced: "  abc'12 " becomes ABC‘12.
    EXPECT_EQ(customerCol(QStringLiteral("kh_jm"), QStringLiteral("100001")), QStringLiteral("ABC‘12"));
    const qint64 sid = text(QStringLiteral("select id from jxc_ghsxx where ghs_sn='100001'")).toLongLong();
    ASSERT_EQ(masterdata::setPartnerShortCode(PartnerSide::Supplier, sid, QStringLiteral("  abc12 ")).status, cmd::Status::Done);
    EXPECT_EQ(supplierCol(QStringLiteral("ghs_jm"), QStringLiteral("100001")), QStringLiteral("ABC12"));

    ASSERT_EQ(masterdata::setPartnerForbid(PartnerSide::Supplier, sid, true).status, cmd::Status::Done);
    // Counted over all suppliers, so disabling more than the one row would show.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ghsxx where ghs_forbid<>0")), 1);
    ASSERT_EQ(masterdata::setPartnerForbid(PartnerSide::Supplier, sid, false).status, cmd::Status::Done);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ghsxx where ghs_forbid<>0")), 0);
    // An id without a row gives Nothing instead of a false Done.
    EXPECT_EQ(masterdata::setPartnerForbid(PartnerSide::Supplier, 9999, true).status, cmd::Status::Nothing);
}

// A type or region that a partner still names cannot be deleted. The test frees the type by
// renaming it, then deletes it, and does the same checks for a region that only a customer uses.
TEST_F(PartnerServiceTest, TypesAndRegionsInUseStay)
{
    PartnerInput s = named(QStringLiteral("甲"));
    s.type = QStringLiteral("B级供货商");
    ASSERT_EQ(add(PartnerSide::Supplier, s).status, cmd::Status::Done);
    PartnerInput k = named(QStringLiteral("乙"));
    k.zone = QStringLiteral("地市区域");
    ASSERT_EQ(add(PartnerSide::Customer, k).status, cmd::Status::Done);

    const qint64 typeB = text(QStringLiteral("select id from jxc_ghstype where gt_name='B级供货商'")).toLongLong();
    // The answers are taken by value so that each call can hand its own list on to run().
    auto delType = [&](QList<bool> answers) {
        return run([&](const cmd::Answers& a) { return masterdata::deleteSupplierType(typeB, a); }, std::move(answers));
    };
    EXPECT_EQ(delType({true}).message, QStringLiteral("该类型供货商在使用，不能删除！"));
    // Renamed, the type is no longer the supplier's, which keeps the old name.
    ASSERT_EQ(masterdata::saveSupplierType(typeB, QStringLiteral("B类"), false).status, cmd::Status::Done);
    // Suppliers refer to their type by name only, so unlike a customer type's rename this one does
    // not follow into them, and the renamed type counts as unused.
    EXPECT_EQ(supplierCol(QStringLiteral("gt_name"), QStringLiteral("100002")), QStringLiteral("B级供货商"));
    // The question is reached now that the type is unused, and declining it keeps the type for the
    // next call to delete.
    EXPECT_EQ(delType({false}).status, cmd::Status::Declined);
    EXPECT_EQ(delType({true}).status, cmd::Status::Done);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ghstype where id=?"), {typeB}), 0);
    // Id 0 asks for a new row, and a blank name is refused there just as it is for partners.
    EXPECT_EQ(masterdata::saveSupplierType(0, QStringLiteral(" "), false).message, QStringLiteral("供货商类型名称必须填写！"));

    // A region used only by a customer is refused with the suppliers' text.
    const qint64 zone = text(QStringLiteral("select id from jxc_zone where z_name='地市区域'")).toLongLong();
    // The answer true is supplied, so the message can only come from the guard, which must look at
    // customers as well as suppliers.
    EXPECT_EQ(run([&](const cmd::Answers& a) { return masterdata::deleteZone(zone, a); }, {true}).message,
              QStringLiteral("该地区供货商在使用，不能删除！"));
    EXPECT_EQ(masterdata::saveZone(0, QStringLiteral(""), false).message, QStringLiteral("地区名称必须填写！"));
    ASSERT_EQ(masterdata::saveZone(0, QStringLiteral("华北 "), false).status, cmd::Status::Done);
    // The trailing blank is trimmed, otherwise this lookup by name would find nothing. The code
    // follows the three factory regions, and HB comes from Hua Bei.
    EXPECT_EQ(text(QStringLiteral("select z_sn||'/'||z_jm from jxc_zone where z_name='华北'")), QStringLiteral("100004/HB"));
    // Renaming recomputes the short code.
    ASSERT_EQ(masterdata::saveZone(zone, QStringLiteral("西南"), false).status, cmd::Status::Done);
    // Xi Nan gives XN. The rename was accepted although a customer still uses the region; only
    // deleting is guarded.
    EXPECT_EQ(text(QStringLiteral("select z_jm from jxc_zone where id=?"), {zone}), QStringLiteral("XN"));
}

}  // namespace
