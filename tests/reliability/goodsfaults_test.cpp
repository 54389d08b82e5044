// The goods commands under fault: each statement of an add-goods save (with its opening row,
// adopted drafts and second unit), a class creation and an extra unit of a stored item fails once
// in turn; the database stays exactly as it was, no picture is written and the error reaches the
// caller.

#include "reliability/commandfaults.h"
#include "reliability/faults.h"
#include "reliability/invariants.h"

#include "core/loginstate.h"
#include "masterdata/addgoods.h"
#include "masterdata/extraunits.h"
#include "masterdata/goodsclass.h"
#include "masterdata/goodspicture.h"
#include "support/posting/postingfixture.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace jxc;

namespace {

class GoodsFaults : public test::PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        adminName = QStringLiteral("admin");
        addGoods(QStringLiteral("C1"));
        cameraShot();
    }
    // The camera's work file, as a shot leaves it.
    static void cameraShot()
    {
        QDir().mkpath(masterdata::pictureDir());
        QImage shot(8, 8, QImage::Format_RGB32);
        shot.fill(Qt::cyan);
        ASSERT_TRUE(shot.save(masterdata::cameraWorkPath(), "JPEG"));
    }
    void TearDown() override
    {
        adminName.clear();
        PostingTest::TearDown();
    }

    void drafts()
    {
        c().exec(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,a_name) values "
                                "('-1','箱','U1',12,'admin'),('-1','盒','',6,'admin')"));
        c().exec(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,g_tmbz,a_name) values ('-1','B1','','admin'),"
                                "('-1','C1B','','bob')"));
        c().exec(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl,a_name) values ('-1','C1',2,'admin')"));
    }

    void everyStatementFails(const cmd::Command& command)
    {
        auto runIt = [&] {
            const cmd::Outcome r = cmd::run(command, cmd::scriptedAnswerer({true, true, true}), {});
            ASSERT_EQ(r.status, cmd::Status::Done) << r.message.toStdString();
        };
        // The traced run stored its picture: back to the shot before the save.
        auto backToTheShot = [] {
            QDir(masterdata::pictureDir()).remove(QStringLiteral("20000001.jpg"));
            cameraShot();
        };
        test::everyStatementLeavesNothing(c(), runIt, backToTheShot, [](const std::string& where) {
            ASSERT_TRUE(QFile::exists(masterdata::cameraWorkPath())) << where;
            ASSERT_FALSE(QFile::exists(masterdata::goodsPicturePath(QStringLiteral("20000001")))) << where;
        });
    }
};

TEST_F(GoodsFaults, AddGoodsWithOpeningRowDraftsKitAndPhoto)
{
    drafts();
    masterdata::GoodsDraft d;
    d.className = QStringLiteral("默认类别");
    d.classSn = QStringLiteral("1000");
    d.classCid = QStringLiteral("2");
    d.code = QStringLiteral("20000001");
    d.name = QStringLiteral("套装");
    d.unit = QStringLiteral("台");
    d.average = 2.5;
    d.openingStock = 10;
    d.kit = true;
    d.cameraShot = true;
    everyStatementFails([d](const cmd::Answers& a) { return masterdata::addGoods(d, a); });
    EXPECT_TRUE(QFile::exists(masterdata::goodsPicturePath(QStringLiteral("20000001"))));
    EXPECT_EQ(db::scalarText(c(), QStringLiteral("select dw_name2 from jxc_goods where g_sn='20000001'")), u"箱");
}

TEST_F(GoodsFaults, CreateClassAndStoredExtraUnit)
{
    everyStatementFails([](const cmd::Answers&) { return masterdata::createGoodsClass(2); });
    masterdata::ExtraUnit u;
    u.unit = QStringLiteral("箱");
    u.factor = 12;
    u.barcode = QStringLiteral("X1");
    everyStatementFails([u](const cmd::Answers&) {
        return masterdata::saveExtraUnit(masterdata::ExtraMode::Add2, u, {QString(), QString(), QStringLiteral("C1")});
    });
}

}  // namespace
