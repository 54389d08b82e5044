// The settings commands under fault: each statement of a save, of the factory-settings restore and
// of the daily mail's record of its day fails once in turn; the database stays exactly as it was
// and the error reaches the caller.

#include "reliability/commandfaults.h"

#include "admin/dailymail.h"
#include "admin/systemsettings.h"
#include "support/posting/postingfixture.h"

using namespace jxc;

namespace {

class SettingsFaults : public test::PostingTest {};

TEST_F(SettingsFaults, Save)
{
    admin::XtcsValues v = admin::readXtcs();
    v.company.name = QStringLiteral("星河贸易有限公司");
    v.settings[QStringLiteral("cs_xsws")] = 4;
    v.mail.type = admin::MailOwn;
    v.mail.email = QStringLiteral("manager@example.org");
    v.mail.smtp = QStringLiteral("smtp.example.org");
    v.mail.password = QStringLiteral("Pw");
    v.mail.attach = {true, false, false, true};
    test::everyStatementLeavesNothing(c(), [&] {
        admin::XtcsValues shown = v;
        ASSERT_TRUE(admin::saveXtcs(shown).isDone());
    });
    EXPECT_EQ(text(QStringLiteral("select cs_xsws from jxc_xtcs")), QStringLiteral("4"));
    EXPECT_EQ(text(QStringLiteral("select e_send from jxc_email")), QStringLiteral("True"));
}

TEST_F(SettingsFaults, RestoreDefaults)
{
    c().exec(QStringLiteral("update jxc_xtcs set cs_xsws=5"));
    test::everyStatementLeavesNothing(c(), [&] {
        const cmd::Outcome r = cmd::run([](const cmd::Answers& a) { return admin::restoreDefaultSettings(a); },
                                        cmd::scriptedAnswerer({true}), {});
        ASSERT_TRUE(r.isDone());
    });
    EXPECT_EQ(text(QStringLiteral("select cs_xsws from jxc_xtcs")), QStringLiteral("2"));
}

TEST_F(SettingsFaults, DailyMailDay)
{
    test::everyStatementLeavesNothing(c(), [&] { admin::markDailyMailDay(QDate(2024, 7, 10)); });
    EXPECT_EQ(text(QStringLiteral("select e_date from jxc_email")), QStringLiteral("2024-07-10"));
}

}  // namespace
