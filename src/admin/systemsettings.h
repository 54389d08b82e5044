#pragma once
// The system settings of an account set as one table, and the three commands of the settings
// window: read the company row, the settings row and the mail row; save them (the checks first,
// then one transaction); put the factory settings back.
//
// The table is the one place that knows a setting: its column, the caption of its control, the
// kind of control, its items, digits and factory value, and how it is written. The window builds
// its controls from it; read and save walk it. Saving replaces the settings row, so a column of
// jxc_xtcs that the table does not name is empty afterwards. The columns the window never shows
// (the cost method, the payment values, the schema key) are written back as they are stored at
// the moment of the save.

#include "core/dbo.h"
#include "platform/app/command.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace jxc::admin {

enum class SettingKind {
    Flag,    // a check box (bit column)
    Radio,   // one of a pair of radio buttons (bit column); `partner` names the other
    Index,   // the item index of a fixed drop-down list (int column)
    Number,  // an integer box of `width` digits (int column)
    Rate,    // a decimal box with `width` decimals (numeric column)
    Text,    // a text edit of at most `width` characters, trimmed when written
};

// Where the window puts a setting's control.
enum class SettingPlace {
    Checks,  // the grid of check boxes on page 系统参数
    Values,  // a row of its own among the value rows (caption, control, tail)
    Inline,  // in the row of the setting before it (a number that belongs to a check box)
    Hidden,  // never shown: read, and written back as stored
};

struct SettingSpec {
    QString column;
    SettingKind kind;
    SettingPlace place;
    QString caption;       // the check box's text, or the label before the control
    QString tail;          // the label after the control ("位小数，单价位数不变")
    QStringList items;     // Index
    int width = 0;         // Number: digits; Rate: decimals; Text: characters
    QVariant factory;      // the factory row's value
    QString partner;       // Radio: the other button of the pair
    QString zeroUnless;    // written 0 unless this flag is ticked
    bool clamp08 = false;  // bounded to 0..8 (decimal places)
    bool noNegative = false;  // a negative value is written 0
    bool zeroWhenFifo = false;  // written 0 while the stored cost method is first in first out
    QString hint;          // a tooltip beside the control
};

// The settings of the window, in the order of their page.
const std::vector<SettingSpec>& systemSettings();
const SettingSpec* findSetting(const QString& column);

// A setting's value: bool (Flag, Radio), int (Index, Number), double (Rate), QString (Text).
using SettingValues = std::map<QString, QVariant>;

struct CompanyInfo {
    QString name, shortName, tele, contact, address, note;
};
// How many characters of each company value a save keeps (telephone and contact are kept whole);
// the windows' boxes take no more, so nothing typed is lost unseen.
inline constexpr int kCompanyNameKept = 64;
inline constexpr int kCompanyShortNameKept = 16;
inline constexpr int kCompanyAddressKept = 128;
inline constexpr int kCompanyNoteKept = 200;

enum MailType { MailNone = 0, MailOwn = 1, MailPublic = 2 };

struct MailSettings {
    int type = MailNone;
    QString email, smtp, password;
    std::array<bool, 4> attach{};  // e_fj1..e_fj4: sales summary, outbound, inbound, stock
};

struct XtcsValues {
    CompanyInfo company;
    SettingValues settings;
    MailSettings mail;
};

// The three rows as stored (a missing setting takes its factory value).
XtcsValues readXtcs(db::Connection& c = currentDb());

// The factory value of every setting of the table.
SettingValues factorySettings();

// The mail checks of the save that need no database: address, then (own mailbox only) server and
// password. The refusal text, or nothing when the values pass (type 无 always passes).
std::optional<QString> checkMail(const MailSettings& mail);

// Saves the window's values: the checks in order (a refusal writes nothing), then in one
// transaction the company row (sanitised and cut), the settings row replaced (decimals bounded,
// dependent values zeroed), the mail row (e_date emptied, e_send by its rule). The bounded
// decimals are handed back in `values`, for the window to show.
cmd::Outcome saveXtcs(XtcsValues& values, db::Connection& c = currentDb());

// The guide's company page: full name, short name, telephone and address written into the company
// row with the sanitising and the lengths of the settings window; one transaction. Nothing when
// the row already holds them; a change is refused without the settings window's right.
cmd::Outcome saveGuideCompany(const CompanyInfo& company, db::Connection& c = currentDb());

// Whether the daily mail is configured: what the save writes to e_send.
bool mailWanted(const MailSettings& mail);

inline const QString kRestoreQuestion = QStringLiteral("您的操作要恢复系统默认设置，确认吗？");
inline const QString kRestoreDone = QStringLiteral("默认系统设置已恢复！");

// After a Yes: the settings table recreated with its factory row and its schema key lowered, so
// the upgrade checks every step again at the next login. Company and mail stay. One transaction.
cmd::Outcome restoreDefaultSettings(const cmd::Answers& answers, db::Connection& c = currentDb());

}  // namespace jxc::admin
