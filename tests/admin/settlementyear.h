#pragma once
// A small year of business for the settlement runs: goods G received 8 at 6 in April 2022, 3 sold
// at 9 in November (paid in full), the supplier paid 18 in June, a receipt left pending in the
// last minute of the year, and 5 of G with 2 of H received in February 2023; a log entry on each
// side of the year's end.

#include "admin/settlement.h"
#include "finance/accounts.h"
#include "support/posting/docfixture.h"

namespace jxc::test {

inline const QDate kCutoff(2022, 12, 31);
// What the settlement at kCutoff deletes uncounted, named in its question.
inline const QStringList kPendingAtCutoff{QStringLiteral("CJ22123110001")};

class SettlementYear : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        addGoods(QStringLiteral("G"));
        addGoods(QStringLiteral("H"));
        // Goods G: 8 at 6 in April, 3 sold at 9 in November (5 left at 6), 5 at 7 in February.
        writeReceipt(QStringLiteral("CJ22040210001"), QStringLiteral("2022-04-02 09:00:00"), {{QStringLiteral("G"), 8, 6}}, 0);
        ASSERT_TRUE(audit(QStringLiteral("CJ22040210001")).isDone());
        finance::AccountService payments(finance::AccountKind::Payment);
        finance::RegistrationInput pay;
        pay.partner = QStringLiteral("S1");
        pay.date = QStringLiteral("2022-06-01");
        pay.amount = 18;
        qint64 paymentId = 0;
        ASSERT_TRUE(payments.add(pay, &paymentId).isDone());
        ASSERT_TRUE(payments.audit(paymentId, {}).isDone());
        writeSale(QStringLiteral("XS22111510001"), QStringLiteral("2022-11-15 10:00:00"), {{QStringLiteral("G"), 3, 9}});
        ASSERT_TRUE(audit(QStringLiteral("XS22111510001")).isDone());
        // Pending on the cut-off day, in its last minute: deleted, never counted.
        writeReceipt(QStringLiteral("CJ22123110001"), QStringLiteral("2022-12-31 23:59:30"), {{QStringLiteral("G"), 1, 1}}, 0);
        writeReceipt(QStringLiteral("CJ23020110001"), QStringLiteral("2023-02-01 09:00:00"),
                     {{QStringLiteral("G"), 5, 7}, {QStringLiteral("H"), 2, 4}}, 0);
        ASSERT_TRUE(audit(QStringLiteral("CJ23020110001")).isDone());
        c().exec(QStringLiteral("insert into jxc_log (log_time,a_name,log_note) values ('2022-12-31 23:59:59','admin','old'),"
                                "('2023-01-01 00:00:00','admin','new')"));
    }

    static cmd::Outcome settle(const cmd::Answerer& answer, const admin::BeforeSettling& before = {})
    {
        return cmd::run([&](const cmd::Answers& a) { return admin::settlePeriod(kCutoff, a, before); }, answer, {});
    }
    QString ledger(const QString& goods)
    {
        return rows(QStringLiteral("select gl_flag,gl_kdrq,round(gl_sl,2),round(gl_dj,2),round(gl_zje,2),round(gl_sqsl,2),"
                                   "round(gl_sqje,2),round(gl_kc,2),round(gl_kczje,2),gl_djh,ghs_name,gl_note "
                                   "from jxc_goodslist where g_sn=? order by gl_kdrq,id"),
                    {goods});
    }
    QString partnerRows(const QString& type)
    {
        return rows(QStringLiteral("select k_rq,gl_djh,round(k_qcje,2),round(k_yfje,2),round(k_sfje,2),round(k_ljje,2),k_note "
                                   "from jxc_ysyfk where k_type=? order by k_rq,id"),
                    {type});
    }
    QString statistics()
    {
        return rows(QStringLiteral("select nj_year,nj_xm,nj_ds,round(nj_sl,2),round(nj_je,2) from jxc_nj order by id"));
    }
};

}  // namespace jxc::test
