// Maintenance on a settled set with documents in every state and two operators at work, each
// action compared before and after, row by row: a document dated in the settled period, partners
// with only pending documents, operators renamed and deleted, and the sessions of operators who
// were deleted or renamed on another workstation. After each, no row names a partner or an
// operator that does not exist, the stock and balances still follow from the documents, and a
// refusal is said in Chinese with nothing written.

#include "admin/operators.h"
#include "admin/rightpositions.h"
#include "admin/settlementyear.h"
#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/schemacatalog.h"
#include "masterdata/partnerservice.h"
#include "reliability/invariants.h"

#include <QRegularExpression>

#include <functional>

using namespace jxc;
using namespace jxc::admin;

namespace {

const QString kLi = QStringLiteral("李四");

class KeptWhole : public test::SettlementYear {
protected:
    // After the settlement at the end of 2022: the receipt of February 2023 audited by admin;
    // 李四 with a pending receipt, a pending requisition, an unsaved requisition and goods picked
    // but not yet confirmed; a customer K2 whose only business is a pending sale of admin's.
    void SetUp() override
    {
        SettlementYear::SetUp();
        ASSERT_TRUE(settle(cmd::scriptedAnswerer({true})).isDone());
        ASSERT_TRUE(addOperator({kLi, kBuiltinSn, {}, {}, 0, false}).isDone());
        addCustomer(QStringLiteral("K2"));
        as(kLi, [&] {
            writeReceipt(QStringLiteral("CJ23030110001"), QStringLiteral("2023-03-01"), {{QStringLiteral("G"), 1, 6}}, 0);
            writeRequisition(QStringLiteral("LY23030110001"), QStringLiteral("2023-03-01"), {{QStringLiteral("H"), 1, 4}});
            c().exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,ly_dj,ly_zje,a_name) values ('LY23030110002','H',1,4,4,?)"),
                     {kLi});
            c().exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_sl,ts_dj,ts_zje,ts_dzl,a_name) values ('G',7,6,42,1,?)"), {kLi});
        });
        writeSale(QStringLiteral("XS23030110001"), QStringLiteral("2023-03-01"), {{QStringLiteral("G"), 1, 9}}, -1, 1,
                  QStringLiteral("K2"));
    }
    void TearDown() override
    {
        setSessionOperator(c(), -1);
        SettlementYear::TearDown();
    }

public:
    using DocTest::addSupplier;
    using DocTest::audit;
    using DocTest::stock;
    using DocTest::writeReceipt;
    using DocTest::writeRequisition;
    using PostingTest::c;
    using PostingTest::count;
    using PostingTest::rows;
    using PostingTest::text;

    qint64 operatorId(const QString& name)
    {
        return text(QStringLiteral("select id from jxc_admin where a_name=?"), {name}).toLongLong();
    }
    // Work written by `name`, as that operator's windows write it.
    void as(const QString& name, const std::function<void()>& work)
    {
        const QString was = adminName;
        adminName = name;
        work();
        adminName = was;
    }
    // This workstation logged in as `name`.
    void loginAs(const QString& name)
    {
        adminName = name;
        setSessionOperator(c(), operatorId(name));
    }
    // Done on another workstation by admin, while this one stays logged in as it is.
    cmd::Outcome elsewhere(const std::function<cmd::Outcome()>& command)
    {
        const qint64 id = sessionOperatorId(c());
        const QString name = adminName;
        setSessionOperator(c(), -1);
        adminName = QStringLiteral("admin");
        const cmd::Outcome o = command();
        setSessionOperator(c(), id);
        adminName = name;
        return o;
    }
    // This workstation logged in as 王五, whom another deletes meanwhile.
    void loggedInAsDeletedOperator()
    {
        ASSERT_TRUE(addOperator(renamed(QStringLiteral("王五"))).isDone());
        loginAs(QStringLiteral("王五"));
        ASSERT_TRUE(elsewhere([&] { return remove(QStringLiteral("王五")); }).isDone());
    }
    OperatorInput renamed(const QString& name) { return {name, kBuiltinSn, {}, {}, 0, false}; }
    cmd::Outcome remove(const QString& name)
    {
        const qint64 id = operatorId(name);
        return cmd::run([&](const cmd::Answers& a) { return deleteOperator(id, a); }, cmd::scriptedAnswerer({true}), {});
    }

    // Every row of every table of the set.
    QString everything()
    {
        QString out;
        for (const TableDef& t : schemaCatalog())
            out += t.name + QLatin1Char('=') + rows(QStringLiteral("select * from %1 order by id").arg(t.name)) + QLatin1Char('\n');
        return out;
    }
    // Rows that name an operator or a partner the set no longer has. The operation log keeps the
    // names of what happened.
    QStringList orphans()
    {
        QStringList out;
        for (const OperatorNameColumns& t : operatorNameColumns()) {
            if (operatorRowsOf(t.table) == OperatorRows::KeptAsHistory) continue;
            for (const QString& col : t.columns) {
                const QString names = rows(QStringLiteral("select distinct %2 from %1 where coalesce(%2,'')<>'' and "
                                                          "%2 not in (select a_name from jxc_admin)")
                                               .arg(t.table, col));
                if (!names.isEmpty()) out << t.table + QLatin1Char('.') + col + QLatin1Char(':') + names;
            }
        }
        for (const char* sql : {
                 "select ghs_sn from jxc_jhd where ghs_sn not in (select ghs_sn from jxc_ghsxx)",
                 "select ghs_sn from jxc_thd where ghs_sn not in (select ghs_sn from jxc_ghsxx)",
                 "select kh_sn from jxc_lsxsd where kh_sn not in (select kh_sn from jxc_khxx)",
                 "select kh_sn from jxc_xsthd where kh_sn not in (select kh_sn from jxc_khxx)",
                 "select k_ghskh from jxc_ysyfk where k_type='ghs' and k_ghskh not in (select ghs_sn from jxc_ghsxx)",
                 "select k_ghskh from jxc_ysyfk where k_type='kh' and k_ghskh not in (select kh_sn from jxc_khxx)",
                 "select k_ghskh from jxc_ysyfk_dj where k_type='ghs' and k_ghskh not in (select ghs_sn from jxc_ghsxx)",
                 "select k_ghskh from jxc_ysyfk_dj where k_type='kh' and k_ghskh not in (select kh_sn from jxc_khxx)",
             }) {
            const QString codes = rows(QString::fromLatin1(sql));
            if (!codes.isEmpty()) out << QString::fromLatin1(sql) + QStringLiteral(": ") + codes;
        }
        return out;
    }
    qint64 rowsNaming(const QString& name)
    {
        qint64 n = 0;
        for (const OperatorNameColumns& t : operatorNameColumns())
            for (const QString& col : t.columns)
                n += count(QStringLiteral("select count(*) from %1 where %2=?").arg(t.table, col), {name});
        return n;
    }
};

struct Action {
    const char* name;
    std::function<void(KeptWhole&)> prepare;      // before the "before" picture; may be empty
    std::function<cmd::Outcome(KeptWhole&)> run;  // a DbError it raises is what the clerk reads
    cmd::Status status;
    const char* says;  // in the message; "" nothing in particular
    std::function<void(KeptWhole&)> check;        // what else holds after it; may be empty
};
void PrintTo(const Action& a, std::ostream* os) { *os << a.name; }

class KeptWholeActions : public KeptWhole, public ::testing::WithParamInterface<Action> {};

TEST_P(KeptWholeActions, KeepTheBooksWhole)
{
    const Action& a = GetParam();
    if (a.prepare) a.prepare(*this);
    const QString before = everything();
    ASSERT_EQ(orphans().join(QLatin1Char('\n')).toStdString(), "");

    cmd::Outcome o;
    try {
        o = a.run(*this);
    } catch (const db::DbError& e) {
        o = cmd::Outcome::refused(e.message());
    }
    setSessionOperator(c(), -1);
    EXPECT_EQ(o.status, a.status) << o.message.toStdString();
    EXPECT_TRUE(o.message.contains(QString::fromUtf8(a.says))) << o.message.toStdString();
    if (o.status == cmd::Status::Refused) {
        static const QRegularExpression han(QStringLiteral("\\p{Han}"));
        EXPECT_TRUE(han.match(o.message).hasMatch()) << o.message.toStdString();
        EXPECT_EQ(everything(), before);
    }
    if (a.check) a.check(*this);
    EXPECT_EQ(orphans().join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(test::invariantFaults(c()).join(QLatin1Char('\n')).toStdString(), "");
}

const char* const kCutoffSaid = "年终结算截止到 2022-12-31";
const char* const kOperatorGone = "已被删除，刚才的操作没有保存";

INSTANTIATE_TEST_SUITE_P(
    Actions, KeptWholeActions,
    ::testing::Values(
        // Dated in the settled period it would sort before the carried row and show 3 in stock
        // where 10 are.
        Action{"AuditDatedInTheSettledPeriod",
               [](KeptWhole& t) {
                   t.writeReceipt(QStringLiteral("CJ22122010001"), QStringLiteral("2022-12-20"), {{QStringLiteral("G"), 2, 6}}, 0);
               },
               [](KeptWhole& t) { return t.audit(QStringLiteral("CJ22122010001")); }, cmd::Status::Refused, kCutoffSaid, {}},
        Action{"AuditTheDayAfterTheCutoff",
               [](KeptWhole& t) {
                   t.writeReceipt(QStringLiteral("CJ23010110001"), QStringLiteral("2023-01-01"), {{QStringLiteral("G"), 2, 6}}, 0);
               },
               [](KeptWhole& t) { return t.audit(QStringLiteral("CJ23010110001")); }, cmd::Status::Done, "",
               [](KeptWhole& t) { EXPECT_DOUBLE_EQ(t.stock(QStringLiteral("G")), 12); }},
        Action{"CustomerWithOnlyAPendingSale", {},
               [](KeptWhole&) {
                   return cmd::run([](const cmd::Answers& a) { return masterdata::deletePartner(masterdata::PartnerSide::Customer, QStringLiteral("K2"), a); },
                                   cmd::scriptedAnswerer({true}), {});
               },
               cmd::Status::Refused, "该客户已发生过业务，不能删除！", {}},
        Action{"SupplierWithOnlyAPendingReceipt",
               [](KeptWhole& t) {
                   t.addSupplier(QStringLiteral("S2"));
                   t.writeReceipt(QStringLiteral("CJ23030210001"), QStringLiteral("2023-03-02"), {{QStringLiteral("G"), 1, 6}}, 0, 1,
                                  QStringLiteral("S2"));
               },
               [](KeptWhole&) {
                   return cmd::run([](const cmd::Answers& a) { return masterdata::deletePartner(masterdata::PartnerSide::Supplier, QStringLiteral("S2"), a); },
                                   cmd::scriptedAnswerer({true}), {});
               },
               cmd::Status::Refused, "该供货商已发生过业务，不能删除！", {}},
        // The name moves with the operator into every row that holds it: documents, lines, the
        // unsaved requisition, the pick.
        Action{"OperatorRenamed",
               [](KeptWhole& t) { EXPECT_EQ(t.rowsNaming(kLi), 6); },
               [](KeptWhole& t) { return modifyOperator(t.operatorId(kLi), t.renamed(QStringLiteral("李四四"))); }, cmd::Status::Done,
               "",
               [](KeptWhole& t) {
                   EXPECT_EQ(t.rowsNaming(kLi), 0);
                   EXPECT_EQ(t.rowsNaming(QStringLiteral("李四四")), 6);
                   EXPECT_EQ(t.rows(QStringLiteral("select a_name from jxc_bmlyd")), QStringLiteral("李四四"));
                   EXPECT_EQ(t.rows(QStringLiteral("select a_name from jxc_tempspxf")), QStringLiteral("李四四"));
               }},
        Action{"OperatorRenamedThenDeleted",
               [](KeptWhole& t) { ASSERT_TRUE(modifyOperator(t.operatorId(kLi), t.renamed(QStringLiteral("李四四"))).isDone()); },
               [](KeptWhole& t) { return t.remove(QStringLiteral("李四四")); }, cmd::Status::Refused,
               "该操作员已发生过业务，不能删除！\r\n\r\n该操作员名下有：\r\n"
               "采购进货单 CJ23030110001（待审核）\r\n选好而还没有确定的商品\r\n"
               "部门领用单 LY23030110001（待审核）\r\n未保存的部门领用单 LY23030110002",
               {}},
        Action{"OperatorWithOnlyAnUnsavedDocument",
               [](KeptWhole& t) {
                   ASSERT_TRUE(addOperator(t.renamed(QStringLiteral("王五"))).isDone());
                   t.c().exec(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,a_name) values ('LY23030110003','G',1,'王五')"));
               },
               [](KeptWhole& t) { return t.remove(QStringLiteral("王五")); }, cmd::Status::Refused, "未保存的部门领用单 LY23030110003",
               {}},
        Action{"OperatorWithOnlyPicks",
               [](KeptWhole& t) {
                   ASSERT_TRUE(addOperator(t.renamed(QStringLiteral("王五"))).isDone());
                   t.c().exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_sl,ts_dzl,a_name) values ('H',2,1,'王五')"));
               },
               [](KeptWhole& t) { return t.remove(QStringLiteral("王五")); }, cmd::Status::Refused, "选好而还没有确定的商品", {}},
        // Without business: the operator goes with the skin and work rows that were theirs; the
        // operation log keeps what they did.
        Action{"OperatorWithoutBusiness",
               [](KeptWhole& t) {
                   ASSERT_TRUE(addOperator(t.renamed(QStringLiteral("赵六"))).isDone());
                   t.c().exec(QStringLiteral("insert into jxc_skin (a_name) values ('赵六')"));
                   t.c().exec(QStringLiteral("insert into jxc_jxchz (a_name) values ('赵六')"));
                   t.c().exec(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2023-03-01 08:00:00','赵六','登录系统')"));
               },
               [](KeptWhole& t) { return t.remove(QStringLiteral("赵六")); }, cmd::Status::Done, "",
               [](KeptWhole& t) {
                   EXPECT_EQ(t.rowsNaming(QStringLiteral("赵六")), 1);
                   EXPECT_EQ(t.count(QStringLiteral("select count(*) from jxc_log where a_name='赵六'")), 1);
               }},
        // This workstation is logged in as 王五, whom another deletes: its next write is refused,
        // an audit, a new partner or a draft line alike, before anything of it is written.
        Action{"DeletedOperatorsSessionAudits",
               [](KeptWhole& t) { t.loggedInAsDeletedOperator(); },
               [](KeptWhole& t) { return t.audit(QStringLiteral("CJ23030110001")); }, cmd::Status::Refused, kOperatorGone, {}},
        Action{"DeletedOperatorsSessionAddsAPartner",
               [](KeptWhole& t) { t.loggedInAsDeletedOperator(); },
               [](KeptWhole&) {
                   masterdata::PartnerInput in;
                   in.name = QStringLiteral("新客户");
                   return cmd::run([&](const cmd::Answers& a) { return masterdata::addPartner(masterdata::PartnerSide::Customer, in, a); },
                                   cmd::scriptedAnswerer({true}), {});
               },
               cmd::Status::Refused, "请点“重新登录”", {}},
        // A pick is one statement outside any transaction, as the picking windows stage it.
        Action{"DeletedOperatorsSessionPicks",
               [](KeptWhole& t) { t.loggedInAsDeletedOperator(); },
               [](KeptWhole&) {
                   execSql(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_sl,ts_dzl,a_name) values ('G',1,1,?)"), {adminName});
                   return cmd::Outcome::done();
               },
               cmd::Status::Refused, kOperatorGone, {}},
        Action{"RenamedOperatorsSessionSaves",
               [](KeptWhole& t) {
                   t.loginAs(kLi);
                   ASSERT_TRUE(t.elsewhere([&] { return modifyOperator(t.operatorId(kLi), t.renamed(QStringLiteral("李四四"))); }).isDone());
               },
               [](KeptWhole& t) {
                   db::Transaction tx(t.c());
                   t.writeRequisition(QStringLiteral("LY23030110004"), QStringLiteral("2023-03-01"), {{QStringLiteral("H"), 1, 4}});
                   tx.commit();
                   return cmd::Outcome::done();
               },
               cmd::Status::Refused, "本工作站登录的操作员“李四”已改名为“李四四”，刚才的操作没有保存！", {}},
        // Renaming the operator this workstation is logged in as: the session's name follows and
        // it goes on writing under it.
        Action{"OwnOperatorRenamed", [](KeptWhole& t) { t.loginAs(QStringLiteral("admin")); },
               [](KeptWhole& t) {
                   const cmd::Outcome r = modifyOperator(t.operatorId(QStringLiteral("admin")), t.renamed(QStringLiteral("老板")));
                   if (!r.isDone()) return r;
                   EXPECT_EQ(adminName, QStringLiteral("老板"));
                   return t.audit(QStringLiteral("XS23030110001"));
               },
               cmd::Status::Done, "",
               [](KeptWhole& t) {
                   EXPECT_EQ(t.rows(QStringLiteral("select ls_checker from jxc_lsxsd")), QStringLiteral("老板"));
                   EXPECT_EQ(t.rowsNaming(QStringLiteral("admin")), 0);
               }}),
    [](const ::testing::TestParamInfo<Action>& i) { return std::string(i.param.name); });

// Every table that stores an operator's name is either business that refuses the delete, the
// log, or the operator's own work rows: a row of the operator's in any business table is named.
TEST_F(KeptWhole, EveryBusinessTableOfTheOperatorRefusesTheDelete)
{
    ASSERT_TRUE(addOperator(renamed(QStringLiteral("王五"))).isDone());
    for (const OperatorNameColumns& t : operatorNameColumns()) {
        if (operatorRowsOf(t.table) != OperatorRows::Business) continue;
        for (const QString& col : t.columns) {
            SCOPED_TRACE((t.table + QLatin1Char('.') + col).toStdString());
            db::Transaction tx(c());
            c().exec(QStringLiteral("insert into %1 (%2) values ('王五')").arg(t.table, col));
            const cmd::Outcome o = deleteOperator(operatorId(QStringLiteral("王五")), cmd::Answers{});
            EXPECT_EQ(o.status, cmd::Status::Refused);
            EXPECT_TRUE(o.message.startsWith(kOperatorHasBusiness)) << o.message.toStdString();
            EXPECT_FALSE(o.message.contains(QStringLiteral("其他记录"))) << o.message.toStdString();
            // tx rolls the row back
        }
    }
    EXPECT_EQ(rowsNaming(QStringLiteral("王五")), 0);
}

}  // namespace
