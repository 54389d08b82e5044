#pragma once
// An account set with one customer and one supplier (code 100001 on each side, and a second,
// disabled one, 100002), the operator "admin" and the factory settings, for the registration,
// collection and payment commands and the account reports.

#include "core/loginstate.h"
#include "core/settings.h"
#include "finance/accounts.h"
#include "support/posting/postingfixture.h"

#include <ostream>

// Readable texts in the failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace jxc::test {

class FinanceTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminName = QStringLiteral("admin");
        c().exec(QStringLiteral("delete from jxc_khxx"));
        c().exec(QStringLiteral("delete from jxc_ghsxx"));
        c().exec(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kh_lwje) values ('100001','客户甲','KHJ',0,0)"));
        c().exec(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kh_lwje) values ('100002','停用客户','TYKH',1,0)"));
        c().exec(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ghs_lwje) values ('100001','供货商甲','GHSJ',0,0)"));
        c().exec(QStringLiteral("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_forbid,ghs_lwje) values ('100002','停用供货商','TYGHS',1,0)"));
    }
    void TearDown() override
    {
        adminName.clear();
        PostingTest::TearDown();
    }

    static cmd::Answers yes(const QString& question)
    {
        cmd::Answers a;
        a.accept(question);
        return a;
    }
    // Saves a registration of the kind for partner 100001 and returns its id.
    qint64 add(finance::AccountService& s, const QString& date, double amount, double roundOff = 0,
               const QString& partner = QStringLiteral("100001"))
    {
        finance::RegistrationInput in;
        in.partner = partner;
        in.date = date;
        in.amount = amount;
        in.roundOff = roundOff;
        qint64 id = 0;
        const cmd::Outcome o = s.add(in, &id);
        EXPECT_TRUE(o.isDone()) << o.message.toStdString();
        return id;
    }
    qint64 addAudited(finance::AccountService& s, const QString& date, double amount, double roundOff = 0)
    {
        const qint64 id = add(s, date, amount, roundOff);
        EXPECT_TRUE(s.audit(id, {}).isDone());
        return id;
    }
    QString number(qint64 id) { return text(QStringLiteral("select gl_djh from jxc_ysyfk_dj where id=?"), {id}); }
    // The partner's ledger rows in chain order: number:due:paid:balance.
    QString chain(const QString& side)
    {
        return rows(QStringLiteral("select gl_djh,round(k_yfje,2),round(k_sfje,2),round(k_ljje,2) from jxc_ysyfk "
                                   "where k_type=? and k_ghskh='100001' order by k_rq,id"),
                    {side});
    }
    QString balances(const QString& side)
    {
        return rows(QStringLiteral("select round(k_ljje,2) from jxc_ysyfk where k_type=? and k_ghskh='100001' "
                                   "order by k_rq,id"),
                    {side});
    }
    double master(const QString& side)
    {
        return side == u"kh" ? real(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn='100001'"))
                             : real(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"));
    }
};

}  // namespace jxc::test
