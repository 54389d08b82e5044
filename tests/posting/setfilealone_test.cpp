// A clerk copies the set's file, data/jxc.mdb, to a stick a few seconds after the last command,
// while the program is still open (or after it closed, while another workstation keeps the set
// open). The copy holds the work: the program copies its log back into the file when it is idle
// after a command and at its close.

#include "support/posting/docfixture.h"

#include "core/forms/programstart.h"
#include "platform/db/statement.h"
#include "platform/win/programdir.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace jxc::test {
namespace {

const QString kReceipt = QStringLiteral("CJ24030510001");
const QString kAudited = QStringLiteral("1:2");     // the receipt audited, its two ledger rows
const QString kNotAudited = QStringLiteral("0:0");  // the draft as it was saved

class SetFileAlone : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        JXC_SKIP_ON_SERVER("the log beside a set's file");
        addGoods(QStringLiteral("G1"));
        addGoods(QStringLiteral("G2"));
        writeReceipt(kReceipt, QStringLiteral("2024-03-05"),
                     {{QStringLiteral("G1"), 5, 4.5}, {QStringLiteral("G2"), 2, 10}});
        setFile = win::dataPath(QStringLiteral("jxc.mdb"));
        // The draft was saved long before: the file holds it already.
        ASSERT_TRUE(c().checkpoint());
    }

    // The receipt's status and its ledger rows as the set's file alone holds them.
    QString inCopy()
    {
        QTemporaryDir stick;
        auto copy = openCopyAlone(setFile, stick.path());
        return rowsText(*copy, QStringLiteral("select j_status,(select count(*) from jxc_goodslist where gl_djh=?) "
                                              "from jxc_jhd where gl_djh=?"),
                        {kReceipt, kReceipt});
    }

    QString setFile;
};

TEST_F(SetFileAlone, HoldsAnAuditOnceTheProgramHasBeenIdleAfterIt)
{
    F_DataModule->copyBack.setIdleTime(20);
    ASSERT_TRUE(audit(kReceipt).isDone());
    // The command itself does not wait for the disk: the copy comes at the idle moment after it.
    EXPECT_TRUE(F_DataModule->copyBack.pending());
    EXPECT_EQ(inCopy(), kNotAudited);
    idleFor(300);
    EXPECT_FALSE(F_DataModule->copyBack.pending());
    EXPECT_EQ(inCopy(), kAudited);
}

// Another workstation in the middle of a list when the program falls idle keeps the audit in the
// log; the copy is tried again and made once that list is read.
TEST_F(SetFileAlone, HoldsAnAuditOnceAnotherWorkstationsReadThatHeldItBackIsDone)
{
    F_DataModule->copyBack.setIdleTime(50);
    db::Connection other;
    other.open(setFile);
    db::Statement listing(other, QStringLiteral("select g_sn from jxc_goods"));
    ASSERT_TRUE(listing.next());
    ASSERT_TRUE(audit(kReceipt).isDone());
    idleFor(120);  // one or two tries, held back
    EXPECT_EQ(inCopy(), kNotAudited);
    EXPECT_TRUE(F_DataModule->copyBack.pending());
    listing.reset();
    idleFor(300);
    EXPECT_EQ(inCopy(), kAudited);
}

// The program's close copies back although another workstation keeps the set open (the engine
// itself copies back only at the close of a file's last connection), with no idle moment before.
TEST_F(SetFileAlone, HoldsAnAuditOnceTheProgramHasClosedWhileAnotherWorkstationKeepsTheSetOpen)
{
    F_DataModule->copyBack.setIdleTime(60 * 60 * 1000);
    db::Connection other;
    other.open(setFile);
    ASSERT_TRUE(audit(kReceipt).isDone());
    EXPECT_EQ(inCopy(), kNotAudited);
    endProgram();
    EXPECT_EQ(inCopy(), kAudited);
}

}  // namespace
}  // namespace jxc::test
