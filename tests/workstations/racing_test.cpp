// Two workstations (two processes, two connections) on one account set, stepped in lock-step:
// both draw the next receipt number at the same moment and get the same one (nothing is
// reserved), both save a draft under it, both audit it at the same moment. One audit wins; the
// other is told the document is already audited; the loser's draft is moved to a new number and
// nothing is posted twice. On the server run both workstations share one PostgreSQL database.

#include "reliability/invariants.h"

#include "posting/auditcommand.h"
#include "support/posting/docfixture.h"

#include <QProcess>

#include <memory>

using namespace jxc;

namespace {

class TwoWorkstations : public test::DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        addGoods(QStringLiteral("G1"));
    }

    struct Probe {
        QString op;
        double qty, price;
        std::unique_ptr<QProcess> p = std::make_unique<QProcess>();
    };

    static QString line(Probe& w)
    {
        while (!w.p->canReadLine()) {
            if (!w.p->waitForReadyRead(60000)) return QStringLiteral("(silent) ") + QString::fromUtf8(w.p->readAllStandardError());
        }
        return QString::fromUtf8(w.p->readLine()).trimmed();
    }
    // Releases both for their next step at once and returns what each said.
    static std::pair<QString, QString> step(Probe& a, Probe& b)
    {
        a.p->write("\n");
        b.p->write("\n");
        a.p->waitForBytesWritten();
        b.p->waitForBytesWritten();
        QString ra = line(a);
        return {ra, line(b)};
    }

    qint64 rows(const QString& sql, const QVariantList& params) { return count(sql, params); }
};

TEST_F(TwoWorkstations, RaceOneDocumentAndItIsPostedOnce)
{
    double expected = 0;
    for (const QString& day : {QStringLiteral("2024-03-05"), QStringLiteral("2024-03-06"), QStringLiteral("2024-03-07")}) {
        SCOPED_TRACE(day.toStdString());
        // 乙 sorts before 甲 (U+4E59 < U+7532), so 乙 keeps a shared number and 甲's draft moves.
        Probe a{QStringLiteral("甲"), 3, 4}, b{QStringLiteral("乙"), 5, 6};
        for (Probe* w : {&a, &b}) {
            w->p->start(QStringLiteral(JXC_WORKSTATION_PROBE),
                        {dir->path(), w->op, day, QStringLiteral("G1"), QString::number(w->qty), QString::number(w->price)});
            ASSERT_TRUE(w->p->waitForStarted());
        }
        ASSERT_EQ(line(a), QStringLiteral("ready"));
        ASSERT_EQ(line(b), QStringLiteral("ready"));

        const auto [drewA, drewB] = step(a, b);
        const QString number = QStringLiteral("CJ") + day.mid(2, 2) + day.mid(5, 2) + day.mid(8, 2) + QStringLiteral("10001");
        ASSERT_EQ(drewA, QStringLiteral("drew ") + number);
        ASSERT_EQ(drewB, drewA);  // the collision

        ASSERT_EQ(step(a, b), std::make_pair(QStringLiteral("wrote"), QStringLiteral("wrote")));
        EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_jhd where gl_djh=?"), {number}), 2);

        const auto [auditA, auditB] = step(a, b);
        const QString done = QStringLiteral("audit done 0");
        const QString refused = QStringLiteral("audit nothing %1").arg(posting::AlreadyAudited);
        EXPECT_TRUE((auditA == done && auditB == refused) || (auditA == refused && auditB == done))
            << auditA.toStdString() << " / " << auditB.toStdString();
        for (Probe* w : {&a, &b}) {
            ASSERT_TRUE(w->p->waitForFinished(30000));
            EXPECT_EQ(w->p->exitCode(), 0) << w->p->readAllStandardError().toStdString();
        }

        // 乙's receipt holds the number, audited, posted once: one stock row, one partner row.
        EXPECT_EQ(text(QStringLiteral("select a_name from jxc_jhd where gl_djh=? and j_status=1"), {number}), b.op);
        EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_jhd where gl_djh=?"), {number}), 1);
        EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=?"), {number}), 1);
        EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {number}), 1);
        EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh=?"), {number}), 1);
        expected += b.qty;
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), expected);

        // 甲's draft was redrawn: pending under the next number, with its own line.
        const QString moved = text(QStringLiteral("select gl_djh from jxc_jhd where a_name=? and j_status=0"), {a.op});
        EXPECT_EQ(moved, number.left(8) + QStringLiteral("10002"));
        EXPECT_EQ(real(QStringLiteral("select jh_sl from jxc_jhsp where gl_djh=? and a_name=?"), {moved, a.op}), a.qty);
        // It audits in its turn, once.
        EXPECT_EQ(audit(moved).status, cmd::Status::Done);
        EXPECT_EQ(audit(moved).reason, posting::AlreadyAudited);
        expected += a.qty;
        EXPECT_DOUBLE_EQ(stock(QStringLiteral("G1")), expected);
        EXPECT_EQ(test::invariantFaults(c()), QStringList());
    }
}

}  // namespace
