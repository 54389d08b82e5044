// The settings commands on an account set: what a save writes (cuts, bounds, dependent zeros, the
// mail row), the refusals that write nothing, and the factory settings put back.

#include "admin/systemsettings.h"

#include "core/createtable.h"
#include "core/settings.h"
#include "support/posting/postingfixture.h"

#include <gtest/gtest.h>

using namespace jxc;
using admin::MailSettings;
using admin::XtcsValues;

namespace {

// Checks the commands that read, save and restore the settings of an account set, without any
// window. A test takes the valid values of typical(), changes some, saves, and reads the tables
// back by SQL. A save checks company and mail first and refuses before anything is written or
// bounded; after that it bounds the values, hands them back in the caller's set and replaces the
// stored rows. The refusal suite spoils the valid values in one way per case. The last suite
// compares the table of settings with a fresh account set and restores that state.
class SettingsSave : public test::PostingTest {
protected:
    // What the window shows for a freshly made set, with a company and a complete own mailbox.
    XtcsValues typical()
    {
        // Starting from what is stored leaves the settings a test does not touch at their present
        // values.
        XtcsValues v = admin::readXtcs();
        // The company is filled by position: name, short name, telephone, contact, address, note.
        // Another text field put between them would shift the strings without a compile error.
        v.company = {QStringLiteral("星河贸易有限公司"), QStringLiteral("星河"), QStringLiteral("021-5550123"),
                     QStringLiteral("周敏"), QStringLiteral("上海市长宁路1号"), QStringLiteral("开票请提前联系")};
        v.mail.type = admin::MailOwn;
        v.mail.email = QStringLiteral("manager@example.org");
        v.mail.smtp = QStringLiteral("smtp.example.org");
        v.mail.password = QStringLiteral("ABCDEFGHIJKLMNOP");
        return v;
    }
    // v is not const because a save puts the bounded values back into it, and tests look at v
    // afterwards.
    cmd::Outcome save(XtcsValues& v) { return admin::saveXtcs(v); }
    QString setting(const QString& column) { return text(QStringLiteral("select %1 from jxc_xtcs").arg(column)); }
    QString mail(const QString& columns) { return rows(QStringLiteral("select %1 from jxc_email").arg(columns)); }
};

TEST_F(SettingsSave, WritesCompanyCutsAndSanitised)
{
    XtcsValues v = typical();
    v.company.shortName = QStringLiteral("星河贸易华东区第一分公司零售部门总店");  // 18 characters
    ASSERT_EQ(v.company.shortName.size(), 18);
    v.company.name = QStringLiteral("  星河贸易有限公司  ");
    v.company.contact = QStringLiteral("O'Neil");
    v.company.note = QString(250, QLatin1Char('x'));
    ASSERT_TRUE(save(v).isDone());
    // The short name keeps the first 16 of its 18 characters, the name loses its outer blanks, and
    // the apostrophe of O'Neil is stored as ‘.
    EXPECT_EQ(rows(QStringLiteral("select c_name,c_jc,c_lxr,c_tele from jxc_company")),
              QStringLiteral("星河贸易有限公司:星河贸易华东区第一分公司零售部门:O‘Neil:021-5550123"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_company")), 1);
    EXPECT_EQ(text(QStringLiteral("select c_note from jxc_company")).size(), 200);
}

TEST_F(SettingsSave, BoundsDecimalsAndZeroesDependentValues)
{
    c().exec(QStringLiteral("update jxc_xtcs set cs_cs032=1, cs_wxzf=1, cs_mchid='M100', cs_employdate='2023-06-05'"));
    XtcsValues v = typical();
    v.settings[QStringLiteral("cs_xsws")] = 12;
    v.settings[QStringLiteral("cs_cbjs")] = -3;
    v.settings[QStringLiteral("cs_zjews")] = false;
    v.settings[QStringLiteral("cs_jews")] = 4;
    v.settings[QStringLiteral("cs_jhzk")] = true;
    v.settings[QStringLiteral("cs_zdzk")] = -0.2;
    v.settings[QStringLiteral("cs_kc")] = true;
    v.settings[QStringLiteral("cs_fzdw")] = false;
    v.settings[QStringLiteral("cs_cs003")] = true;
    v.settings[QStringLiteral("cs_cs015")] = true;
    v.settings[QStringLiteral("cs_cs005")] = 12;
    v.settings[QStringLiteral("cs_cs019")] = false;
    v.settings[QStringLiteral("cs_cs006")] = 9;
    v.settings[QStringLiteral("cs_hbfh")] = QStringLiteral(" $ ");
    // Read at activation, changed by another workstation before the save: the stored ones count.
    v.settings[QStringLiteral("cs_cs032")] = 0;
    // typical() has already read the updated row, so cs_cs032 and this date are set back by hand
    // to look like a window opened earlier. The stored 1 and 2023-06-05 must win over them.
    v.settings[QStringLiteral("cs_employdate")] = QString();
    ASSERT_TRUE(save(v).isDone());

    EXPECT_EQ(v.settings[QStringLiteral("cs_xsws")].toInt(), 8) << "the box shows what is stored";
    EXPECT_EQ(v.settings[QStringLiteral("cs_cbjs")].toInt(), 0);
    // Two rules meet here. Numbers are pulled into their range: 12 becomes 8, and -3 and -0.2
    // become 0. Values that hang on a flag are cleared when it is off: cs_jews loses its 4 with
    // cs_zjews, cs_cs003 its true with cs_fzdw, and cs_cs006 its 9 with cs_cs019. cs_cs005 keeps
    // 12 with cs_cs015 on.
    EXPECT_EQ(rows(QStringLiteral("select cs_xsws,cs_cbjs,cs_jews,cs_zdzk,cs_kc,cs_cs003,cs_cs005,cs_cs006,cs_hbfh "
                                  "from jxc_xtcs")),
              QStringLiteral("8:0:0:0:False:False:12:0:$"));
    EXPECT_EQ(rows(QStringLiteral("select cs_cs032,cs_wxzf,cs_mchid,cs_employdate from jxc_xtcs")),
              QStringLiteral("1:True:M100:2023-06-05"));
    // A column the window does not know is empty after the row was replaced.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xtcs where cs_cgyh is null and cs_posrq is null")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xtcs")), 1);
}

TEST_F(SettingsSave, KeptValuesFollowTheirBoxes)
{
    XtcsValues v = typical();
    v.settings[QStringLiteral("cs_zjews")] = true;
    v.settings[QStringLiteral("cs_jews")] = 4;
    v.settings[QStringLiteral("cs_jhzk")] = true;
    v.settings[QStringLiteral("cs_zdzk")] = 0.85;
    v.settings[QStringLiteral("cs_fzdw")] = true;
    v.settings[QStringLiteral("cs_cs003")] = true;
    v.settings[QStringLiteral("cs_cs019")] = true;
    v.settings[QStringLiteral("cs_cs006")] = 30;
    v.settings[QStringLiteral("cs_cs031")] = 3;
    v.settings[QStringLiteral("cs_spbh")] = false;
    v.settings[QStringLiteral("cs_pyjm")] = true;
    ASSERT_TRUE(save(v).isDone());
    // With their flags on, the dependants keep what was entered: 4, 0.85, true and 30.
    EXPECT_EQ(rows(QStringLiteral("select cs_jews,cs_zdzk,cs_cs003,cs_cs006,cs_cs031,cs_spbh,cs_pyjm,cs_kc from jxc_xtcs")),
              QStringLiteral("4:0.85:True:30:3:False:True:True"));
    // The cache reads the saved row as the rest of the program will.
    loadSettings();
    EXPECT_EQ(totalDecimals, QStringLiteral("4"));
    // The 3 saved in cs_cs031 comes out as font size 11, so the column holds a place in a list and
    // not the size itself.
    EXPECT_EQ(uiFontSize, 11);
    EXPECT_EQ(csZdzk, QStringLiteral("0.85"));
}

TEST_F(SettingsSave, EverySettingReadsBackAsSaved)
{
    // Each setting away from its factory value; read back, the window gets them all again.
    XtcsValues v = typical();
    for (const admin::SettingSpec& s : admin::systemSettings()) {
        if (s.place == admin::SettingPlace::Hidden) continue;
        // The reference points into the map, so each assignment in the switch changes v itself.
        QVariant& x = v.settings[s.column];
        switch (s.kind) {
        case admin::SettingKind::Flag:
        case admin::SettingKind::Radio:
            x = !s.factory.toBool();
            break;
        case admin::SettingKind::Index:
            // The remainder wraps the last choice round to the first: with three items a factory
            // index of 2 becomes 0, which is still a valid index.
            x = (s.factory.toInt() + 1) % int(s.items.size());
            break;
        case admin::SettingKind::Number:
            x = s.factory.toInt() + 1;
            break;
        case admin::SettingKind::Rate:
            x = 0.9;
            break;
        case admin::SettingKind::Text:
            x = QStringLiteral("€");
            break;
        }
    }
    // The pair stays a pair, and the dependants keep their values only with their flags on.
    v.settings[QStringLiteral("cs_spbh")] = false;
    v.settings[QStringLiteral("cs_pyjm")] = true;
    for (const char* on : {"cs_zjews", "cs_cs015", "cs_cs019", "cs_jhzk", "cs_fzdw"}) v.settings[QString::fromLatin1(on)] = true;
    ASSERT_TRUE(save(v).isDone());
    // v is compared as the save left it, so a value that had to be bounded is compared in its
    // bounded form.
    const XtcsValues back = admin::readXtcs();
    for (const admin::SettingSpec& s : admin::systemSettings()) {
        if (s.place == admin::SettingPlace::Hidden) continue;
        EXPECT_EQ(back.settings.at(s.column), v.settings.at(s.column)) << s.column.toStdString();
    }
}

TEST_F(SettingsSave, MailRowByItsRules)
{
    // These marks show that the row is replaced and not just updated: after the save the date is
    // empty and e_fj9 is off, though the test sets neither.
    c().exec(QStringLiteral("update jxc_email set e_date='2024-03-04', e_fj9=1, e_send=1"));
    XtcsValues v = typical();
    v.mail.email = QStringLiteral(" manager@example.org ");
    ASSERT_TRUE(save(v).isDone());
    // Complete, but no attachment ticked: nothing to send.
    EXPECT_EQ(mail(QStringLiteral("e_lx,e_email,e_smtp,e_sqpwd,e_send,e_date,e_fj9")),
              QStringLiteral("1:manager@example.org:smtp.example.org:ABCDEFGHIJKLMNOP:False::False"));

    v.mail.attach = {false, true, true, false};
    ASSERT_TRUE(save(v).isDone());
    // Address, server and password are complete and two attachments are ticked; only together do
    // they switch e_send on.
    EXPECT_EQ(mail(QStringLiteral("e_fj1,e_fj2,e_fj3,e_fj4,e_send")), QStringLiteral("False:True:True:False:True"));

    // Type 无: the attachments are not kept, nothing is sent, no check runs.
    v.mail = {};
    // The address is empty now, which the other two types would refuse. Type 0 passes, and the
    // four ticks are dropped.
    v.mail.attach = {true, true, true, true};
    ASSERT_TRUE(save(v).isDone());
    EXPECT_EQ(mail(QStringLiteral("e_lx,e_fj1,e_fj2,e_fj3,e_fj4,e_send")), QStringLiteral("0:False:False:False:False:False"));

    // The public mailbox needs only the address.
    v.mail.type = admin::MailPublic;
    // Server and password are still empty from the reset above, and the save accepts that for this
    // type.
    v.mail.email = QStringLiteral("boss@example.org");
    v.mail.attach = {true, false, false, false};
    ASSERT_TRUE(save(v).isDone());
    EXPECT_EQ(mail(QStringLiteral("e_lx,e_smtp,e_fj1,e_send")), QStringLiteral("2::True:True"));
}

// One case: change spoils a valid set, and message is the exact refusal expected. name becomes
// part of the test's name, so it must be unique and made of letters, digits or underscores.
struct Refusal {
    const char* name;
    std::function<void(XtcsValues&)> change;
    const char* message;
};

class SettingsRefusal : public SettingsSave, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SettingsRefusal, WritesNothing)
{
    c().exec(QStringLiteral("update jxc_email set e_date='2024-03-04'"));
    const QString company = rows(QStringLiteral("select * from jxc_company"));
    const QString settings = rows(QStringLiteral("select * from jxc_xtcs"));
    XtcsValues v = typical();
    // 12 is out of range and would come back as 8 if the save bounded values before its checks.
    // After a refusal it must still be 12.
    v.settings[QStringLiteral("cs_xsws")] = 12;
    GetParam().change(v);
    const cmd::Outcome r = save(v);
    EXPECT_EQ(r.status, cmd::Status::Refused);
    EXPECT_EQ(r.message, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(rows(QStringLiteral("select * from jxc_company")), company);
    EXPECT_EQ(rows(QStringLiteral("select * from jxc_xtcs")), settings);
    // A successful save empties e_date, so the date still standing shows that the mail row was not
    // rewritten.
    EXPECT_EQ(mail(QStringLiteral("e_date,e_lx")), QStringLiteral("2024-03-04:0"));
    EXPECT_EQ(v.settings[QStringLiteral("cs_xsws")].toInt(), 12) << "nothing bounded either";
}

// A case that spoils one thing ties a message to it; CompanyBeforeMail spoils two and so fixes the
// order of the checks. The public mailbox is held to a proper address although it needs no server,
// and a server name has to contain a dot.
INSTANTIATE_TEST_SUITE_P(
    Checks, SettingsRefusal,
    ::testing::Values(
        Refusal{"NoName", [](XtcsValues& v) { v.company.name = QStringLiteral("   "); }, "公司信息必须填写！"},
        Refusal{"NoShortName", [](XtcsValues& v) { v.company.shortName.clear(); }, "公司信息必须填写！"},
        // The company comes first, before any mail check.
        Refusal{"CompanyBeforeMail", [](XtcsValues& v) { v.company.name.clear(); v.mail.email.clear(); },
                "公司信息必须填写！"},
        Refusal{"NoAddress", [](XtcsValues& v) { v.mail.email = QStringLiteral("  "); }, "邮箱地址必须输入！"},
        Refusal{"NoAtSign", [](XtcsValues& v) { v.mail.email = QStringLiteral("manager.example.org"); },
                "邮箱地址不对，请重新输入！"},
        Refusal{"NoDot", [](XtcsValues& v) { v.mail.email = QStringLiteral("manager@localhost"); },
                "邮箱地址不对，请重新输入！"},
        Refusal{"PublicStillNeedsAddress",
                [](XtcsValues& v) { v.mail.type = admin::MailPublic; v.mail.email = QStringLiteral("nobody"); },
                "邮箱地址不对，请重新输入！"},
        Refusal{"NoServer", [](XtcsValues& v) { v.mail.smtp = QStringLiteral(" "); },
                "SMTP邮件服务器和邮箱授权密码必须输入！"},
        Refusal{"NoPassword", [](XtcsValues& v) { v.mail.password.clear(); }, "SMTP邮件服务器和邮箱授权密码必须输入！"},
        Refusal{"ServerWithoutDot", [](XtcsValues& v) { v.mail.smtp = QStringLiteral("mailhost"); },
                "SMTP邮件服务器不正确，请重新输入！"}),
    [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

// Gives these tests a suite name of their own; the helpers come from the base.
class SettingsDefaults : public SettingsSave {};

TEST_F(SettingsDefaults, TableMatchesTheFactoryRow)
{
    // The factory values the window knows are those the set is created with.
    const XtcsValues fresh = admin::readXtcs();
    // Hidden settings are compared too, unlike in the read-back test, so the whole table has to
    // agree with the row a new set gets.
    for (const admin::SettingSpec& s : admin::systemSettings())
        EXPECT_EQ(fresh.settings.at(s.column), s.factory) << s.column.toStdString();
    // A setting added to the table or taken from it has to change this number as well.
    EXPECT_EQ(admin::systemSettings().size(), 58u);
}

TEST_F(SettingsDefaults, RestoreKeepsCompanyAndMail)
{
    XtcsValues v = typical();
    v.mail.attach = {true, false, true, false};
    v.settings[QStringLiteral("cs_xsws")] = 4;
    v.settings[QStringLiteral("cs_tx")] = false;
    ASSERT_TRUE(save(v).isDone());
    // Set after the save, because a save empties e_date. A restore that rewrote the mail row would
    // then be noticed.
    c().exec(QStringLiteral("update jxc_email set e_date='2024-03-04'"));
    const QString company = rows(QStringLiteral("select * from jxc_company"));
    const QString mailRow = rows(QStringLiteral("select * from jxc_email"));

    QStringList asked;
    cmd::Outcome r = cmd::run([](const cmd::Answers& a) { return admin::restoreDefaultSettings(a); },
                              cmd::scriptedAnswerer({false}, &asked), {});
    EXPECT_EQ(r.status, cmd::Status::Declined);
    EXPECT_EQ(asked, QStringList{admin::kRestoreQuestion});
    // A no leaves the saved 4 in place, so the second call starts from the same state.
    EXPECT_EQ(setting(QStringLiteral("cs_xsws")), QStringLiteral("4"));

    r = cmd::run([](const cmd::Answers& a) { return admin::restoreDefaultSettings(a); }, cmd::scriptedAnswerer({true}), {});
    ASSERT_TRUE(r.isDone());
    EXPECT_EQ(r.message, QStringLiteral("默认系统设置已恢复！"));
    // The save left cs_cgyh and cs_posrq empty, since the window does not know them. The restore
    // fills them again, along with the edited cs_xsws and cs_tx.
    EXPECT_EQ(rows(QStringLiteral("select cs_xsws,cs_tx,cs_cgyh,cs_posrq,cs_employdate from jxc_xtcs")),
              QStringLiteral("2:True:0:True:1900-01-01"));
    EXPECT_EQ(rows(QStringLiteral("select * from jxc_company")), company);
    EXPECT_EQ(rows(QStringLiteral("select * from jxc_email")), mailRow);
}

}  // namespace
