// The catalogue's tree and batch commands under fault: each statement of a class move (beside and
// under another class, with subclasses and goods following), a goods reassignment, a price level,
// a batch delete (with a picture to remove after the commit), a minimum stock and the label queue
// commands fails once in turn; the database stays exactly as it was, the picture stays, and the
// error reaches the caller.

#include "reliability/commandfaults.h"
#include "reliability/faults.h"
#include "reliability/invariants.h"

#include "core/loginstate.h"
#include "masterdata/goodsbatch.h"
#include "masterdata/goodsclassmove.h"
#include "masterdata/goodslabels.h"
#include "masterdata/goodspicture.h"
#include "support/posting/postingfixture.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace jxc;
using namespace jxc::masterdata;

namespace {

// Top classes K3..K6 ("1001".."1004") with one child each ("<code>100", key 10 + k), every class
// holding one goods item; goods C1 with a barcode; a picture of the goods of K4's child.
class CatalogFaults : public test::PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminName = QStringLiteral("admin");
        for (int k = 3; k <= 6; ++k) {
            const QString code = QString::number(1001 + k - 3);
            addClass(k, 1, code);
            addClass(10 + k, k, code + QStringLiteral("100"));
        }
        addGoods(QStringLiteral("C1"));
        c().exec(QStringLiteral("update jxc_goods set g_sptm='6901234567892',g_sj=12 where g_sn='C1'"));
        QDir().mkpath(pictureDir());
        QImage pic(8, 8, QImage::Format_RGB32);
        pic.fill(Qt::cyan);
        ASSERT_TRUE(pic.save(goodsPicturePath(goodsSn(14)), "JPEG"));
    }
    void TearDown() override
    {
        adminName.clear();
        PostingTest::TearDown();
    }
    void addClass(int key, int parent, const QString& sn)
    {
        c().exec(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values (?,?,'',?,?,?)"),
                 {sn, QStringLiteral("K%1").arg(key), key, parent, key});
        c().exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,gc_sn,gc_cid,g_sj,g_jy) values (?,?,?,?,10,0)"),
                 {goodsSn(key), QStringLiteral("G%1").arg(key), sn, key});
    }
    static QString goodsSn(int key) { return QStringLiteral("%1").arg(key, 3, 10, QLatin1Char('0')) + QStringLiteral("00001"); }
    qint64 classId(int key) { return count(QStringLiteral("select id from jxc_goodsclass where gc_key=?"), {key}); }
    qint64 goodsId(const QString& sn) { return count(QStringLiteral("select id from jxc_goods where g_sn=?"), {sn}); }

    // Every statement of the command (every question answered Yes) fails once; the picture is
    // never removed by a failed run.
    void everyStatementFails(const cmd::Command& command)
    {
        auto runIt = [&] {
            const cmd::Outcome r = cmd::run(command, cmd::scriptedAnswerer({true, true, true}), {});
            ASSERT_EQ(r.status, cmd::Status::Done) << r.message.toStdString();
        };
        const QString pic = goodsPicturePath(goodsSn(14));
        auto putPictureBack = [pic] {
            QImage p(8, 8, QImage::Format_RGB32);
            p.fill(Qt::cyan);
            p.save(pic, "JPEG");
        };
        test::everyStatementLeavesNothing(c(), runIt, putPictureBack, [pic](const std::string& where) {
            ASSERT_TRUE(QFile::exists(pic)) << where;
        });
    }
};

TEST_F(CatalogFaults, ClassMovesBesideAndUnder)
{
    // K3 after K5: K4 and K5 shift down a key with their children re-pointed, K3 parked and back.
    const qint64 k3 = classId(3), k5 = classId(5), k6 = classId(6), k4 = classId(4);
    everyStatementFails([=](const cmd::Answers&) { return moveGoodsClass(k3, k5, ClassMovePosition::After); });
    EXPECT_EQ(text(QStringLiteral("select gc_name from jxc_goodsclass where gc_key=5")), u"K3");
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodsclass where gc_pid=5")), 1);
    // K6 (now at key 6) under K4 (now at key 3): its code and its child's, with their goods.
    everyStatementFails([=](const cmd::Answers&) { return moveGoodsClass(k6, k4, ClassMovePosition::Under); });
    EXPECT_EQ(text(QStringLiteral("select gc_sn from jxc_goods where g_sn=?"), {goodsSn(16)}).size(), 10);
    EXPECT_EQ(text(QStringLiteral("select gc_sn from jxc_goodsclass where id=?"), {k6}),
              text(QStringLiteral("select gc_sn from jxc_goodsclass where id=?"), {k4}) + QStringLiteral("101"));
}

TEST_F(CatalogFaults, ReassignmentAndPriceLevel)
{
    const QList<qint64> ids{goodsId(goodsSn(3)), goodsId(goodsSn(13))};
    everyStatementFails([ids](const cmd::Answers&) { return reassignGoodsClass(ids, QStringLiteral("1004")); });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where gc_sn='1004' and gc_cid=6")), 3);
    everyStatementFails([](const cmd::Answers&) {
        return setPriceLevel(2, 0, 0.85, PriceRange::ExactClass, QStringLiteral("1004"));
    });
    EXPECT_DOUBLE_EQ(real(QStringLiteral("select g_sj3 from jxc_goods where g_sn=?"), {goodsSn(6)}), 8.5);  // 10 x 0.85
}

TEST_F(CatalogFaults, BatchDeleteAndMinimumStock)
{
    const QList<qint64> ids{goodsId(goodsSn(14)), goodsId(goodsSn(15)), goodsId(QStringLiteral("00000000"))};
    c().exec(QStringLiteral("insert into jxc_tm (g_sn,tm_sl) values (?,2)"), {goodsSn(14)});
    everyStatementFails([ids](const cmd::Answers& a) { return setMinimumStock(ids, 2.5, a); });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_zdkc=3")), 3);
    // The picture goes with a clean run only, after its commit.
    auto runIt = [&] {
        BatchDeleteResult r;
        const cmd::Outcome o = cmd::run([&](const cmd::Answers& a) { return deleteGoodsBatch(ids, a, &r); },
                                        cmd::scriptedAnswerer({true}), {});
        ASSERT_EQ(o.status, cmd::Status::Done) << o.message.toStdString();
    };
    const QString pic = goodsPicturePath(goodsSn(14));
    test::everyStatementLeavesNothing(
        c(), runIt,
        [pic] {
            QImage p(8, 8, QImage::Format_RGB32);
            p.save(pic, "JPEG");
        },
        [pic](const std::string& where) { ASSERT_TRUE(QFile::exists(pic)) << where; });
    EXPECT_FALSE(QFile::exists(pic));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn in (?,?)"), {goodsSn(14), goodsSn(15)}), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tm")), 0);
}

TEST_F(CatalogFaults, LabelQueue)
{
    everyStatementFails([](const cmd::Answers& a) { return addLabel(QStringLiteral("C1"), 3, a); });
    everyStatementFails([](const cmd::Answers& a) { return addLabel(QStringLiteral("C1"), 2, a); });
    EXPECT_EQ(count(QStringLiteral("select tm_sl from jxc_tm where g_sn='C1'")), 5);
    const qint64 row = count(QStringLiteral("select id from jxc_tm where g_sn='C1'"));
    everyStatementFails([row](const cmd::Answers&) { return changeLabelCount(row, 0); });
    everyStatementFails([](const cmd::Answers& a) { return deleteLabel(QStringLiteral("C1"), a); });
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tm")), 0);
}

}  // namespace
