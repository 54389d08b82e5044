// Registrations, collections and payments: the postings of an audit, the cancel that takes exactly
// its own rows back, the refusals, "审核全部", numbering, the single print's figures, the delete's
// reversal on a named document and the balance recompute.

#include "financefixture.h"

#include "core/numbering.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/format/numtext.h"

#include <tuple>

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

struct ChainPointCase {
    const char* name;
    AccountKind registration;
    AccountKind audited;  // the kind of the registration audited on the busy day
    const char* side;
    double amount;
    double roundOff;
    const char* balances;
    double master;
};

void PrintTo(const ChainPointCase& k, std::ostream* os) { *os << k.name; }

class ChainPoint : public FinanceTest, public ::testing::WithParamInterface<ChainPointCase> {};

// An audit chains its rows on from the partner's last row up to its date: that row's stored
// balance is where it starts, and the rows up to it are neither read again nor rewritten (a busy
// partner's day is not re-chained whole for each registration); its own rows and the later
// dates follow. The first row of 07-05 stores 1 where the chain from 0 would give 80.
TEST_P(ChainPoint, AnAuditStartsFromTheLastRowUpToItsDate)
{
    const ChainPointCase& k = GetParam();
    const QString side = QString::fromLatin1(k.side);
    AccountService reg(k.registration), audited(k.audited);
    const qint64 first = addAudited(reg, QStringLiteral("2024-07-05"), 80);
    addAudited(reg, QStringLiteral("2024-07-25"), 40);
    c().exec(QStringLiteral("update jxc_ysyfk set k_ljje=1 where gl_djh=?"), {number(first)});
    addAudited(audited, QStringLiteral("2024-07-05"), k.amount, k.roundOff);
    EXPECT_EQ(balances(side), QString::fromLatin1(k.balances));
    EXPECT_DOUBLE_EQ(master(side), k.master);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ChainPoint,
    ::testing::Values(
        // 1; 1+20 = 21; 21+40 = 61
        ChainPointCase{"Registration", AccountKind::Receivable, AccountKind::Receivable, "kh", 20, 0, "1,21,61", 61},
        // 1; 1-20 = -19; the round-off -19-0.5 = -19.5; -19.5+40 = 20.5
        ChainPointCase{"PaymentWithRoundOff", AccountKind::Payable, AccountKind::Payment, "ghs", 20, 0.5,
                       "1,-19,-19.5,20.5", 20.5}),
    [](const auto& i) { return std::string(i.param.name); });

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

// A payment whose stored date is of another form than yyyy-MM-dd: its audit draws the round-off's
// number from that date, and is refused in Chinese naming the registration and its date; nothing
// is booked.
TEST_F(Accounts, ARoundOffOfAPaymentDatedInAnotherFormIsRefusedNamingIt)
{
    AccountService ys(AccountKind::Receivable), sk(AccountKind::Collection);
    addAudited(ys, QStringLiteral("2024-07-01"), 58.60);
    const qint64 id = add(sk, QStringLiteral("2024-07-10"), 58, 0.60);
    c().exec(QStringLiteral("update jxc_ysyfk_dj set k_rq='2024/07/10' where id=?"), {id});
    const QString no = number(id);
    try {
        sk.audit(id, {});
        ADD_FAILURE() << "audited a payment of no valid date";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("单据 %1 的日期“2024/07/10”不是有效的日期，刚才的操作没有完成。"
                                              "日期要写成“年-月-日”（yyyy-MM-dd，如 2024-01-05），请改正单据的日期后再试。")
                                   .arg(no));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh=? or gl_djh2=?"), {no, no}), 0);
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 58.6);
}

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

std::string kindText(AccountKind k)
{
    switch (k) {
    case AccountKind::Receivable: return "Receivable";
    case AccountKind::Payable: return "Payable";
    case AccountKind::Collection: return "Collection";
    case AccountKind::Payment: break;
    }
    return "Payment";
}

std::string kindName(const ::testing::TestParamInfo<AccountKind>& i) { return kindText(i.param); }

INSTANTIATE_TEST_SUITE_P(Kinds, RegistrationNotes,
                         ::testing::Values(AccountKind::Receivable, AccountKind::Payable, AccountKind::Collection,
                                           AccountKind::Payment),
                         kindName);

struct BadDate {
    const char* name;
    const char* date;
};

void PrintTo(const BadDate& d, std::ostream* os) { *os << '"' << d.date << '"'; }

class StoredDate : public FinanceTest, public ::testing::WithParamInterface<std::tuple<AccountKind, BadDate>> {};

// A registration, collection or payment (without a round-off, so its audit draws no number) stored
// with a date that no report would find: its audit is refused naming it and the date as stored;
// no ledger row, no balance, still pending. Dated yyyy-MM-dd, the same one audits: 58 due on the
// partner's balance, or 58 paid off it.
TEST_P(StoredDate, IsRefusedNamingTheRegistrationAndNothingIsBooked)
{
    const auto& [kind, bad] = GetParam();
    AccountService s(kind);
    const QString side = s.config().sideCode, date = QString::fromLatin1(bad.date);
    const qint64 id = add(s, QStringLiteral("2024-07-10"), 58);
    c().exec(QStringLiteral("update jxc_ysyfk_dj set k_rq=? where id=?"), {date, id});
    const QString no = number(id);
    const qint64 logs = count(QStringLiteral("select count(*) from jxc_log"));
    try {
        s.audit(id, {});
        ADD_FAILURE() << "audited a registration no report would find";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), notADateText(no, date));
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist")), 0);
    EXPECT_DOUBLE_EQ(master(side), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj where id=? and k_check<>0"), {id}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), logs);

    c().exec(QStringLiteral("update jxc_ysyfk_dj set k_rq='2024-07-10' where id=?"), {id});
    ASSERT_TRUE(s.audit(id, {}).isDone());
    EXPECT_EQ(rows(QStringLiteral("select k_rq from jxc_ysyfk where gl_djh=?"), {no}), QStringLiteral("2024-07-10"));
    EXPECT_DOUBLE_EQ(master(side), s.config().payment ? -58 : 58);
}

const BadDate kBadDates[] = {
    {"Slashes", "2024/07/10"},
    {"Unpadded", "2024-7-10"},
    {"DigitsOnly", "20240710"},
    {"Empty", ""},
};

INSTANTIATE_TEST_SUITE_P(Kinds, StoredDate,
                         ::testing::Combine(::testing::Values(AccountKind::Receivable, AccountKind::Payable,
                                                              AccountKind::Collection, AccountKind::Payment),
                                            ::testing::ValuesIn(kBadDates)),
                         [](const ::testing::TestParamInfo<std::tuple<AccountKind, BadDate>>& i) {
                             return kindText(std::get<0>(i.param)) + "_" + std::get<1>(i.param).name;
                         });

// A registration, collection or payment dated on or before the last settlement's cut-off: the
// settlement carried the partner's balance forward at the end of that day, so a row of that time
// would be chained before the carried one. Its audit, alone or in "审核全部", is refused naming
// the cut-off; nothing is booked. An audit made before the settlement was recorded is still
// cancelled as before.
class SettledPeriod : public FinanceTest, public ::testing::WithParamInterface<AccountKind> {};

TEST_P(SettledPeriod, AuditIsRefusedNamingTheCutoffAndCancelStillWorks)
{
    const AccountKind kind = GetParam();
    AccountService s(kind);
    const QString side = s.config().sideCode;
    const qint64 earlier = add(s, QStringLiteral("2024-07-05"), 20);
    ASSERT_TRUE(s.audit(earlier, {}).isDone());
    const qint64 id = add(s, QStringLiteral("2024-07-10"), 58);
    c().exec(QStringLiteral("insert into jxc_nj (nj_jsrq,nj_year,nj_xm,nj_ds) values ('2024-08-01','2024-07-31','采购进货单',1)"));
    c().exec(QStringLiteral("insert into jxc_goodslist (g_sn,gl_kdrq,gl_flag,gl_djh,ghs_name,gl_note) "
                            "values ('G9','2024-07-31 23:59:00','qc','','数据结算结转','数据结算结转')"));
    const QString no = number(id);
    const QString ledger = rows(QStringLiteral("select * from jxc_ysyfk order by id"));
    const double balance = master(side);
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "审核全部" : "审核");
        try {
            if (all)
                s.auditAll(QList<qint64>{id}, yes(finance::kAuditAllQuestion), nullptr);
            else
                s.audit(id, {});
            ADD_FAILURE() << "audited a registration of a settled period";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.message().contains(no) && e.message().contains(QStringLiteral("2024-07-31")) &&
                        e.message().contains(QStringLiteral("不能审核")))
                << e.message().toStdString();
        }
        EXPECT_EQ(rows(QStringLiteral("select * from jxc_ysyfk order by id")), ledger);
        EXPECT_DOUBLE_EQ(master(side), balance);
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj where id=? and k_check<>0"), {id}), 0);
    }

    ASSERT_TRUE(s.cancel(earlier, yes(s.config().cancelQuestion)).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh=?"), {number(earlier)}), 0);
    EXPECT_DOUBLE_EQ(master(side), 0);

    // Dated after the cut-off, it audits.
    c().exec(QStringLiteral("update jxc_ysyfk_dj set k_rq='2024-08-01' where id=?"), {id});
    ASSERT_TRUE(s.audit(id, {}).isDone());
    EXPECT_DOUBLE_EQ(master(side), s.config().payment ? -58 : 58);
}

INSTANTIATE_TEST_SUITE_P(Kinds, SettledPeriod,
                         ::testing::Values(AccountKind::Receivable, AccountKind::Payable, AccountKind::Collection,
                                           AccountKind::Payment),
                         [](const ::testing::TestParamInfo<AccountKind>& i) { return kindText(i.param); });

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

// "审核全部" is one command: a registration in the list whose date no report would find refuses
// all of it, naming that registration, as any refusal of one of its audits does; nothing is
// audited. Its date written yyyy-MM-dd, the list audits whole: 10 + 11 + 12.
TEST_F(Accounts, AuditAllWithADateNoReportFindsAuditsNothing)
{
    AccountService ys(AccountKind::Receivable);
    QList<qint64> ids;
    for (int i = 0; i < 3; ++i) ids << add(ys, QStringLiteral("2024-07-0%1").arg(i + 1), 10 + i);
    c().exec(QStringLiteral("update jxc_ysyfk_dj set k_rq='2024/07/02' where id=?"), {ids[1]});
    int m = -1;
    try {
        ys.auditAll(ids, yes(finance::kAuditAllQuestion), &m);
        ADD_FAILURE() << "audited a list with a registration no report would find";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), notADateText(number(ids[1]), QStringLiteral("2024/07/02")));
    }
    EXPECT_EQ(m, 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj where k_check<>0")), 0);
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 0);

    c().exec(QStringLiteral("update jxc_ysyfk_dj set k_rq='2024-07-02' where id=?"), {ids[1]});
    ASSERT_TRUE(ys.auditAll(ids, yes(finance::kAuditAllQuestion), &m).isDone());
    EXPECT_EQ(m, 3);
    EXPECT_DOUBLE_EQ(master(QStringLiteral("kh")), 33);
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

// Every text and value of the four kinds, as the windows, questions and logs show them: the
// collection's delete question names the receivable, the payable's add and modify logs a pending
// payable.
struct ConfigCase {
    const char* name;
    AccountKind kind;
    std::vector<const char*> texts;
};

void PrintTo(const ConfigCase& k, std::ostream* os) { *os << k.name; }

QStringList configTexts(const finance::AccountConfig& c)
{
    return {c.windowClass, c.dialogClass, c.caption, c.addCaption, c.modiCaption, c.sideCode, c.partnerTable,
            c.partnerSn, c.partnerName, c.partnerJm, c.partnerForbid, c.prefix, c.djtxt,
            c.fkfs.isNull() ? QStringLiteral("(null)") : c.fkfs, c.payment ? QStringLiteral("payment") : QStringLiteral("due"),
            QString::number(c.auditRight), QString::number(c.openRight), c.rightText, c.partnerLabel, c.groupCaption,
            c.amountLabel, c.balanceLabel, c.amountCaption, c.partnerColumnCaption, c.noPartner, c.zeroAmount,
            c.auditQuestion, c.cancelQuestion, c.deleteQuestion, c.logAdd, c.logModify, c.logAudit, c.logCancel,
            c.singleTemplate, c.listTemplate, c.listDataset, c.roundPrefix, c.roundDjtxt, c.roundFkfs, c.roundNote,
            c.roundFlag};
}

class AccountConfigs : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(AccountConfigs, TextsAndValues)
{
    const ConfigCase& k = GetParam();
    QStringList expected;
    for (const char* t : k.texts) expected << QString::fromUtf8(t);
    const finance::AccountConfig& c = finance::accountConfig(k.kind);
    EXPECT_EQ(c.kind, k.kind);
    EXPECT_EQ(c.side, k.kind == AccountKind::Receivable || k.kind == AccountKind::Collection ? posting::Side::Customer
                                                                                              : posting::Side::Supplier);
    EXPECT_EQ(configTexts(c).join(u'|'), expected.join(u'|'));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AccountConfigs,
    ::testing::Values(
        ConfigCase{"Receivable", AccountKind::Receivable,
                   {"TF_Yskdj", "TF_Yskdj_Sele", "应收款登记", "增加应收款", "修改应收款", "kh", "jxc_khxx", "kh_sn",
                    "kh_name", "kh_jm", "kh_forbid", "YS", "增加应收款", "应收款", "due", "7", "1", "应收登记！",
                    "客户名称：", "客户信息", "应收金额：", "应收金额：", "应收金额", "客户名称", "请选择客户！",
                    "应收款不能为0！", "您确定要审核该应收款信息吗！", "您确定要取消审核该应收款信息吗！",
                    "您确定要删除该应收款信息吗！", "增加应收款，客户：", "修改应收款，客户：", "审核应收款，客户：",
                    "取消审核应收款，客户：", "ysyfysk.fr3", "yskdjb.fr3", "yskdj", "YS", "增加应收款(抹零)", "应收款",
                    "收款单抹零登记：", "xs"}},
        ConfigCase{"Payable", AccountKind::Payable,
                   {"TF_Yfkdj", "TF_Yfkdj_Sele", "应付款登记", "增加应付款", "修改应付款", "ghs", "jxc_ghsxx", "ghs_sn",
                    "ghs_name", "ghs_jm", "ghs_forbid", "YF", "增加应付款", "应付款", "due", "9", "4", "应付登记！",
                    "供货商名称：", "供货商信息", "应付金额：", "应付金额：", "应付金额", "供货商名称", "请选择供货商！",
                    "应付款不能为0！", "您确定要审核该应付款信息吗！", "您确定要取消审核该应付款信息吗！",
                    "您确定要删除该应付款信息吗！", "增加未审核应付款，供货商：", "修改未审核应付款，供货商：",
                    "审核应付款，供货商：", "取消审核应付款，供货商：", "ysyfyfk.fr3", "yfkdjb.fr3", "yfkdj", "YF",
                    "增加应付款(抹零)", "应付款", "付款单抹零登记：", "cj"}},
        ConfigCase{"Collection", AccountKind::Collection,
                   {"TF_Ysksk", "TF_Ysksk_Sele", "收款登记", "增加收款", "修改收款", "kh", "jxc_khxx", "kh_sn",
                    "kh_name", "kh_jm", "kh_forbid", "SK", "收款", "(null)", "payment", "8", "2", "收款登记！",
                    "客户名称：", "客户信息", "收款金额：", "应收金额：", "收款金额", "客户名称", "请选择客户！",
                    "收款不能为0！", "您确定要审核该收款信息吗！", "您确定要取消审核该收款信息吗！",
                    "您确定要删除该应收款信息吗！", "增加收款，客户：", "修改收款，客户：", "审核收款，客户：",
                    "取消审核收款，客户：", "ysyfskd.fr3", "skdjb.fr3", "frxDBDataset1", "YS", "增加应收款(抹零)",
                    "应收款", "收款单抹零登记：", "xs"}},
        ConfigCase{"Payment", AccountKind::Payment,
                   {"TF_Yfkfk", "TF_Yfkfk_Sele", "付款登记", "增加付款", "修改付款", "ghs", "jxc_ghsxx", "ghs_sn",
                    "ghs_name", "ghs_jm", "ghs_forbid", "FK", "付款", "(null)", "payment", "10", "5", "付款登记！",
                    "供货商名称：", "供货商信息", "付款金额：", "应付金额：", "付款金额", "供货商名称", "请选择供货商！",
                    "付款不能为0！", "您确定要审核该付款信息吗！", "您确定要取消审核该付款信息吗！",
                    "您确定要删除该付款信息吗！", "增加付款，供货商：", "修改付款，供货商：", "审核付款，供货商：",
                    "取消审核付款，供货商：", "ysyffkd.fr3", "fkdjb.fr3", "frxDBDataset1", "YF", "增加应付款(抹零)",
                    "应付款", "付款单抹零登记：", "cj"}}),
    [](const ::testing::TestParamInfo<ConfigCase>& i) { return std::string(i.param.name); });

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
