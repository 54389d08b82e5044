// Registrations, collections and payments: the postings of an audit, the cancel that takes exactly
// its own rows back, the refusals, "审核全部", numbering, the single print's figures, the delete's
// reversal on a named document and the balance recompute.

#include "financefixture.h"

#include "core/numbering.h"
#include "platform/db/query.h"
#include "platform/format/numtext.h"

using namespace jxc;
using finance::AccountKind;
using finance::AccountService;

namespace jxc::test {
namespace {

class Accounts : public FinanceTest {};

// Registrations dated 07-05 (80) and 07-25 (40), then one dated between them (15): each audit
// re-chains the later rows; cancelling the middle one takes its row out and re-chains again.
TEST_F(Accounts, RegistrationsChainByDateAndCancelRechains)
{
    AccountService ys(AccountKind::Receivable);
    addAudited(ys, QStringLiteral("2024-07-05"), 80);
    addAudited(ys, QStringLiteral("2024-07-25"), 40);
    const qint64 mid = addAudited(ys, QStringLiteral("2024-07-12"), 15);
    EXPECT_EQ(balances(QStringLiteral("kh")), QStringLiteral("80,95,135"));  // 80; 80+15; 95+40
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 135);
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("审核应收款，客户：客户甲，金额：15"));
    EXPECT_EQ(rows(QStringLiteral("select k_checker,k_chkrq from jxc_ysyfk_dj where id=?"), {mid}),
              QStringLiteral("admin:2024-03-05"));
    EXPECT_NE(count(QStringLiteral("select count(*) from jxc_ysyfk_dj where id=? and k_check<>0"), {mid}), 0);

    ASSERT_EQ(ys.cancel(mid, {}).status, cmd::Status::Question);
    ASSERT_TRUE(ys.cancel(mid, yes(ys.config().cancelQuestion)).isDone());
    EXPECT_EQ(balances(QStringLiteral("kh")), QStringLiteral("80,120"));
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 120);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj where id=? and k_check<>0"), {mid}), 0);
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("取消审核应收款，客户：客户甲，金额：15"));
    // A negative registration lowers the balance.
    addAudited(ys, QStringLiteral("2024-07-30"), -20.5);
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 99.5);
}

struct RoundOffCase {
    AccountKind registration;
    AccountKind payment;
    const char* side;
    const char* roundPrefix;
    const char* flag;
    double profit;  // gl_lr of the stock-ledger row
    const char* logAudit;
};

class RoundOff : public FinanceTest, public ::testing::WithParamInterface<RoundOffCase> {};

// Owing 58.60, paying 58 with 0.60 forgiven: the payment row, the round-off row that brings the
// balance to 0 and the row on the discount goods; the cancel takes all three back.
TEST_P(RoundOff, SettlesToZeroAndCancelRestores)
{
    const RoundOffCase& k = GetParam();
    const QString side = QString::fromLatin1(k.side);
    AccountService reg(k.registration), pay(k.payment);
    addAudited(reg, QStringLiteral("2024-07-01"), 58.60);
    const qint64 id = add(pay, QStringLiteral("2024-07-10"), 58, 0.60);
    EXPECT_EQ(rows(QStringLiteral("select k_yfje,k_sfje,k_mlje,k_flag,k_fkfs from jxc_ysyfk_dj where id=?"), {id}),
              QStringLiteral("0:58:0.6:-1:"));
    ASSERT_TRUE(pay.audit(id, {}).isDone());
    const QString no = number(id);
    const QString wn = text(QStringLiteral("select gl_djh from jxc_ysyfk where gl_djh2=?"), {no});
    EXPECT_TRUE(wn.startsWith(QString::fromLatin1(k.roundPrefix) + QStringLiteral("240710"))) << wn.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select k_sfje,k_flag,round(k_ljje,2) from jxc_ysyfk where gl_djh=?"), {no}),
              QStringLiteral("58:-1:0.6"));
    EXPECT_EQ(rows(QStringLiteral("select round(k_yfje,2),round(k_ljje,2),k_flag,k_fkfs,k_djtxt,k_note from jxc_ysyfk "
                                  "where gl_djh=?"),
                   {wn}),
              QStringLiteral("-0.6:0:1:%1:%2:%3%4")
                  .arg(pay.config().roundFkfs, pay.config().roundDjtxt, pay.config().roundNote, no));
    EXPECT_DOUBLE_EQ(master(side), 0);
    const QString roundId = text(QStringLiteral("select id from jxc_ysyfk where gl_djh=?"), {wn});
    EXPECT_EQ(rows(QStringLiteral("select gl_flag,gl_djh,round(gl_zje,2),round(gl_lr,2),gl_sl,id2,gl_djh2,ghs_sn,g_name "
                                  "from jxc_goodslist where g_sn='00000000'")),
              QStringLiteral("%1:%2:-0.6:%3:0:%4:%5:100001:优惠商品")
                  .arg(QString::fromLatin1(k.flag), wn, fmt::floatToText(k.profit), roundId, no));
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QString::fromUtf8(k.logAudit));

    ASSERT_TRUE(pay.cancel(id, yes(pay.config().cancelQuestion)).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh=? or gl_djh2=?"), {no, no}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 0);
    EXPECT_DOUBLE_EQ(master(side), 58.6);
    EXPECT_EQ(balances(side), QStringLiteral("58.6"));
}

INSTANTIATE_TEST_SUITE_P(
    Sides, RoundOff,
    ::testing::Values(RoundOffCase{AccountKind::Receivable, AccountKind::Collection, "kh", "YS", "xs", -0.6,
                                   "审核收款，客户：客户甲，金额：58"},
                      RoundOffCase{AccountKind::Payable, AccountKind::Payment, "ghs", "YF", "cj", 0,
                                   "审核付款，供货商：供货商甲，金额：58"}));

// A negative round-off raises the balance by its size.
TEST_F(Accounts, NegativeRoundOffRaisesTheBalance)
{
    AccountService ys(AccountKind::Receivable), sk(AccountKind::Collection);
    addAudited(ys, QStringLiteral("2024-07-01"), 100);
    addAudited(sk, QStringLiteral("2024-07-02"), 100, -0.3);
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 0.3);
}

TEST_F(Accounts, Refusals)
{
    struct Case {
        AccountKind kind;
        const char* partner;
        double amount;
        const char* message;
    };
    const Case cases[] = {
        {AccountKind::Receivable, "100001", 0, "应收款不能为0！"},
        {AccountKind::Payable, "100001", 0, "应付款不能为0！"},
        {AccountKind::Collection, "100001", 0.000000001, "收款不能为0！"},
        {AccountKind::Payment, "100001", 0, "付款不能为0！"},
        {AccountKind::Receivable, "", 10, "请选择客户！"},
        {AccountKind::Payment, "", 10, "请选择供货商！"},
        {AccountKind::Collection, "999999", 10, "请选择客户！"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message);
        AccountService s(k.kind);
        finance::RegistrationInput in;
        in.partner = QString::fromLatin1(k.partner);
        in.date = QStringLiteral("2024-07-01");
        in.amount = k.amount;
        const cmd::Outcome o = s.add(in);
        EXPECT_EQ(o.status, cmd::Status::Refused);
        EXPECT_EQ(o.message, QString::fromUtf8(k.message));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj")), 0);

    AccountService ys(AccountKind::Receivable);
    const qint64 id = addAudited(ys, QStringLiteral("2024-07-01"), 10);
    finance::RegistrationInput in;
    in.date = QStringLiteral("2024-07-02");
    in.amount = 20;
    EXPECT_EQ(ys.modify(id, in).message, finance::kAuditedNoModify);
    EXPECT_EQ(ys.remove(id, yes(ys.config().deleteQuestion)).message, finance::kAuditedNoDelete);
    EXPECT_EQ(ys.remove(id, {}).message, finance::kAuditedNoDelete);  // refused before asking
    in.amount = 0;
    EXPECT_EQ(ys.modify(id, in).message, QStringLiteral("应收款不能为0！"));
    EXPECT_EQ(rows(QStringLiteral("select k_rq,k_yfje from jxc_ysyfk_dj where id=?"), {id}), QStringLiteral("2024-07-01:10"));
    // A second audit (another workstation's, a stale list) posts nothing.
    EXPECT_EQ(ys.audit(id, {}).reason, finance::AlreadyAudited);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk")), 1);
    // Cancelling a pending one does nothing.
    const qint64 pending = add(ys, QStringLiteral("2024-07-03"), 5);
    EXPECT_EQ(ys.cancel(pending, yes(ys.config().cancelQuestion)).reason, finance::AlreadyPending);
}

// Modify keeps partner and number and takes the new values; the audit posts what is stored then.
TEST_F(Accounts, ModifyAndAuditReadTheStoredRow)
{
    AccountService sk(AccountKind::Collection);
    const qint64 id = add(sk, QStringLiteral("2024-07-10"), 30, 1);
    const QString no = number(id);
    finance::RegistrationInput in;
    in.partner = QStringLiteral("other");  // ignored by a modify
    in.date = QStringLiteral("2024-07-20");
    in.amount = 45;
    in.roundOff = 0;
    in.note = QStringLiteral("  改过  ");
    ASSERT_TRUE(sk.modify(id, in).isDone());
    EXPECT_EQ(rows(QStringLiteral("select gl_djh,k_ghskh,k_rq,k_sfje,k_mlje,k_note from jxc_ysyfk_dj where id=?"), {id}),
              QStringLiteral("%1:100001:2024-07-20:45:0:改过").arg(no));
    EXPECT_EQ(text(QStringLiteral("select log_note from jxc_log order by id desc limit 1")),
              QStringLiteral("修改收款，客户：客户甲，金额：45"));
    ASSERT_TRUE(sk.audit(id, {}).isDone());
    EXPECT_EQ(chain(QStringLiteral("kh")), QStringLiteral("%1:0:45:-45").arg(no));  // a prepayment
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 0);     // no round-off left
}

// The note of every kind of registration is stored as every other typed note: the quote and the
// signs full-width, the direction controls gone, on add and on modify alike.
class RegistrationNotes : public FinanceTest, public ::testing::WithParamInterface<AccountKind> {};

TEST_P(RegistrationNotes, AreSanitisedLikeEveryOtherNote)
{
    AccountService s(GetParam());
    finance::RegistrationInput in;
    in.partner = QStringLiteral("100001");
    in.date = QStringLiteral("2024-07-10");
    in.amount = 30;
    in.note = QStringLiteral("  O'Neil \u202E50%  ");
    qint64 id = 0;
    ASSERT_TRUE(s.add(in, &id).isDone());
    EXPECT_EQ(text(QStringLiteral("select k_note from jxc_ysyfk_dj where id=?"), {id}),
              QStringLiteral("O\u2018Neil 50\uFF05"));
    in.note = QStringLiteral("a'b\u2066c");
    ASSERT_TRUE(s.modify(id, in).isDone());
    EXPECT_EQ(text(QStringLiteral("select k_note from jxc_ysyfk_dj where id=?"), {id}), QStringLiteral("a\u2018bc"));
}

std::string kindName(const ::testing::TestParamInfo<AccountKind>& i)
{
    switch (i.param) {
    case AccountKind::Receivable: return "Receivable";
    case AccountKind::Payable: return "Payable";
    case AccountKind::Collection: return "Collection";
    case AccountKind::Payment: break;
    }
    return "Payment";
}

INSTANTIATE_TEST_SUITE_P(Kinds, RegistrationNotes,
                         ::testing::Values(AccountKind::Receivable, AccountKind::Payable, AccountKind::Collection,
                                           AccountKind::Payment),
                         kindName);

// 7 rows of which 3 audited: n 7, m 4. Two pending rows that came to share a number each get their
// own ledger row, and the cancel of one leaves the other's.
TEST_F(Accounts, AuditAllAuditsEachPendingRowOnce)
{
    AccountService ys(AccountKind::Receivable);
    QList<qint64> ids;
    for (int i = 0; i < 7; ++i) ids.prepend(add(ys, QStringLiteral("2024-07-%1").arg(i + 1, 2, 10, QLatin1Char('0')), 10 + i));
    for (int i : {0, 2, 4}) ASSERT_TRUE(ys.audit(ids[i], {}).isDone());
    // Another workstation's save drew the same number as the newest pending one.
    c().exec(QStringLiteral("update jxc_ysyfk_dj set gl_djh=? where id=?"), {number(ids[1]), ids[3]});
    c().exec(QStringLiteral("update jxc_ysyfk_dj set k_rq=? where id=?"), {text(QStringLiteral("select k_rq from jxc_ysyfk_dj where id=?"), {ids[1]}), ids[3]});
    int m = -1;
    EXPECT_EQ(ys.auditAll(ids, {}, &m).status, cmd::Status::Question);
    const cmd::Outcome o = ys.auditAll(ids, yes(finance::kAuditAllQuestion), &m);
    ASSERT_TRUE(o.isDone());
    EXPECT_EQ(m, 4);
    EXPECT_EQ(o.message, QStringLiteral("审核完成，共 7 个单据，\r\n\r\n审核成功 4 个单据。"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk")), 7);
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 10 + 11 + 12 + 13 + 14 + 15 + 16);
    const QString shared = number(ids[1]);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh=?"), {shared}), 2);
    ASSERT_TRUE(ys.cancel(ids[3], yes(ys.config().cancelQuestion)).isDone());
    EXPECT_EQ(rows(QStringLiteral("select k_yfje from jxc_ysyfk where gl_djh=?"), {shared}),
              text(QStringLiteral("select k_yfje from jxc_ysyfk_dj where id=?"), {ids[1]}));
    EXPECT_NE(count(QStringLiteral("select count(*) from jxc_ysyfk_dj where id=? and k_check<>0"), {ids[1]}), 0);
}

// A number that only the ledger holds (a round-off row) is not drawn again.
TEST_F(Accounts, NumbersCountTheLedgerToo)
{
    c().exec(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_ghskh,k_type,k_djlx,k_yfje,k_sfje,k_qcje,k_ljje) "
                            "values ('YS24071010001','2024-07-10','100001','kh','YS',1,0,0,1)"));
    AccountService ys(AccountKind::Receivable);
    EXPECT_EQ(number(add(ys, QStringLiteral("2024-07-10"), 5)), QStringLiteral("YS24071010002"));
    EXPECT_EQ(number(add(ys, QStringLiteral("2024-07-10"), 5)), QStringLiteral("YS24071010003"));
}

// The single print: a pending registration shows the latest balance plus its amount, an audited
// one the balance alone; a pending collection the balance before it.
TEST_F(Accounts, PrintFigures)
{
    AccountService ys(AccountKind::Receivable), sk(AccountKind::Collection);
    addAudited(ys, QStringLiteral("2024-07-01"), 150);
    const qint64 pending = add(ys, QStringLiteral("2024-07-02"), 50);
    AccountService::PrintFigures f = ys.printFigures(number(pending));
    EXPECT_EQ(f.balance, QStringLiteral("200"));
    EXPECT_EQ(f.capitals, QStringLiteral("伍拾元整"));
    ASSERT_TRUE(ys.audit(pending, {}).isDone());
    EXPECT_EQ(ys.printFigures(number(pending)).balance, QStringLiteral("200"));
    const qint64 col = add(sk, QStringLiteral("2024-07-03"), 20.5);
    f = sk.printFigures(number(col));
    EXPECT_EQ(f.balance, QStringLiteral("200"));
    EXPECT_EQ(f.capitals, QStringLiteral("贰拾元伍角"));
}

// Deleting a pending collection (payment) that names a sale (receipt) takes its amount back off
// what was collected (paid) there; collections never below 0, payments without a floor.
TEST_F(Accounts, DeleteTakesTheAmountBackOffTheNamedDocument)
{
    c().exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,ls_hkje) values ('XS24070110001',30)"));
    c().exec(QStringLiteral("insert into jxc_jhd (gl_djh,j_hkje) values ('CJ24070110001',30)"));
    AccountService sk(AccountKind::Collection), fk(AccountKind::Payment);
    const qint64 a = add(sk, QStringLiteral("2024-07-02"), 50);
    const qint64 b = add(fk, QStringLiteral("2024-07-02"), 50);
    const qint64 plain = add(sk, QStringLiteral("2024-07-02"), 10);
    c().exec(QStringLiteral("update jxc_ysyfk_dj set gl_djh2='XS24070110001' where id=?"), {a});
    c().exec(QStringLiteral("update jxc_ysyfk_dj set gl_djh2='CJ24070110001' where id=?"), {b});
    EXPECT_EQ(sk.remove(a, {}).status, cmd::Status::Question);
    ASSERT_TRUE(sk.remove(a, yes(sk.config().deleteQuestion)).isDone());
    ASSERT_TRUE(fk.remove(b, yes(fk.config().deleteQuestion)).isDone());
    ASSERT_TRUE(sk.remove(plain, yes(sk.config().deleteQuestion)).isDone());
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select ls_hkje from jxc_lsxsd")), 0);
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select j_hkje from jxc_jhd")), -20);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log where log_note like '%删除%'")), 0);
}

// A sale whose outside number equals the collection's number keeps its ledger rows when the
// collection's audit is cancelled.
TEST_F(Accounts, CancelLeavesOtherDocumentsRows)
{
    AccountService sk(AccountKind::Collection);
    const qint64 id = add(sk, QStringLiteral("2024-07-02"), 10, 0.5);
    const QString no = number(id);
    c().exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_zje,gl_djh2) "
                            "values ('xs','XS24070210001','2024-07-02','1000001',12,?)"),
             {no});
    c().exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_zje,gl_djh2) "
                            "values ('xs','XS24070210002','2024-07-02','00000000',-1,?)"),
             {no});
    ASSERT_TRUE(sk.audit(id, {}).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 3);
    ASSERT_TRUE(sk.cancel(id, yes(sk.config().cancelQuestion)).isDone());
    EXPECT_EQ(rows(QStringLiteral("select gl_djh from jxc_goodslist order by id")),
              QStringLiteral("XS24070210001,XS24070210002"));
}

// The recompute: all partners of the side (disabled ones too, those without rows to 0), or the
// picked one; a typed name without a pick is refused and changes nothing.
TEST_F(Accounts, Recompute)
{
    addPartnerRow(QStringLiteral("100001"), QStringLiteral("kh"), QStringLiteral("2024-06-01"), 0, 100, 0);
    addPartnerRow(QStringLiteral("100001"), QStringLiteral("kh"), QStringLiteral("2024-07-05"), 0, 20, 0);
    addPartnerRow(QStringLiteral("100002"), QStringLiteral("kh"), QStringLiteral("2024-07-06"), 0, 0, 30);
    c().exec(QStringLiteral("update jxc_khxx set kh_lwje=999"));
    const QString date = QStringLiteral("2024-07-01");

    const cmd::Answers ok = yes(finance::kRecomputeQuestion);
    EXPECT_EQ(finance::recomputeBalances(posting::Side::Customer, {}, {}, date, {}).status, cmd::Status::Question);
    const cmd::Outcome typed = finance::recomputeBalances(posting::Side::Customer, QStringLiteral("客户"), {}, date, ok);
    EXPECT_EQ(typed.status, cmd::Status::Refused);
    EXPECT_EQ(typed.message, QStringLiteral("请选择客户！"));
    EXPECT_EQ(rows(QStringLiteral("select kh_lwje from jxc_khxx order by id")), QStringLiteral("999,999"));

    // The picked one only; the row before the date keeps its stored 0 balance as the start.
    int n = 0;
    ASSERT_TRUE(finance::recomputeBalances(posting::Side::Customer, QStringLiteral("客户甲"), QStringLiteral("100001"),
                                           date, ok, &n).isDone());
    EXPECT_EQ(n, 1);
    EXPECT_EQ(rows(QStringLiteral("select kh_lwje from jxc_khxx order by id")), QStringLiteral("20,999"));
    const cmd::Outcome all = finance::recomputeBalances(posting::Side::Customer, QStringLiteral("  "), {}, QStringLiteral("2000-01-01"), ok, &n);
    EXPECT_EQ(all.message, QStringLiteral("重新计算完成！"));
    EXPECT_EQ(n, 2);
    EXPECT_EQ(rows(QStringLiteral("select kh_lwje from jxc_khxx order by id")), QStringLiteral("120,-30"));
    c().exec(QStringLiteral("update jxc_ghsxx set ghs_lwje=5"));
    ASSERT_TRUE(finance::recomputeBalances(posting::Side::Supplier, {}, {}, date, ok).isDone());
    EXPECT_EQ(rows(QStringLiteral("select ghs_lwje from jxc_ghsxx order by id")), QStringLiteral("0,0"));
}

TEST_F(Accounts, ConfigurationByClassName)
{
    for (const char* cls : {"TF_Yskdj", "TF_Yfkdj", "TF_Ysksk", "TF_Yfkfk", "TF_Yfkfk_Sele"}) {
        const finance::AccountConfig* cfg = finance::accountConfigFor(QString::fromLatin1(cls));
        ASSERT_NE(cfg, nullptr) << cls;
        EXPECT_TRUE(QString::fromLatin1(cls).startsWith(cfg->windowClass));
    }
    EXPECT_EQ(finance::accountConfigFor(QStringLiteral("TF_Yskgl")), nullptr);
}

}  // namespace
}  // namespace jxc::test
