/*
 * Copies the connected account set's configuration into process-wide variables and empties them
 * again. One table pairs each settings column with the variable it fills, and both the load and
 * the reset walk that table, while the company, price-right, backup and mail values are handled by
 * name. The load runs in a fixed order, because the decimal limits and the template choice work on
 * what has just been read. A database error in the settings row or the mail step is absorbed here;
 * one from the company, decimals or backup step reaches the caller and leaves the later steps
 * undone.
 */
#include "core/settings.h"

#include "core/dbo.h"
#include "core/rights.h"
#include "platform/db/dberror.h"
#include "platform/format/datetime.h"

#include <vector>

namespace jxc {

// A variable added here needs its row in settingSlots as well, or neither loadSettings nor
// resetSettings touches it.
QString csCgdj, csXsdj, csXgdj, csKc, csYsdh, csSpbh, csHcj, csCt, csXt, csShdj, csTx, csMryt, csDjrq, csDysx,
    csCs001, csCs002, csHbfh, csCs010, csCs011, csCs013, csCs014, csCs005, csCs021, csCs006, csBcqdy, csCs016,
    csDjzddy, csTmzdsc, csBarcode, csZjews, totalDecimals, csPyjm, csPossk, csYs, csHuojia, csChandi, csXsjgts,
    csActivatets, csActivate, csEmploy, csCs023, csWxzf, csMchid, csKey, csCgje, csXsje, csFzdw, csCs003, csJhzk,
    csZdzk, csCs032, csCs026;
int moneyDecimals = 0;
int qtyDecimals = 0;
int uiFontSize = 0;

bool showCostPrice = false;
bool showSalePrice = false;

QString cgjhReport;
QString spxsReport;
QString xsthReport;

// Outside the slot table, so resetSettings has to clear each of these by name.
int backHours = 0;
QString backAuto;
QString backExit;
QString mailDue;

namespace {

// One settings value and the column it comes from. Integer values are read as integers plus
// `offset` (the font-size index becomes a point size).
struct SettingSlot {
    const char* column;
    // A row sets either text or number. The loops test text first and otherwise dereference number
    // unchecked, so a row with neither would crash.
    QString* text = nullptr;
    int* number = nullptr;
    int offset = 0;
};

// In the order the values are copied: a failure part-way leaves the later ones as they were.
const std::vector<SettingSlot>& settingSlots()
{
    static const std::vector<SettingSlot> table = {
        {"cs_cgdj", &csCgdj},        {"cs_xsdj", &csXsdj},     {"cs_xgdj", &csXgdj},
        {"cs_kc", &csKc},            {"cs_ysdh", &csYsdh},     {"cs_spbh", &csSpbh},
        {"cs_hcj", &csHcj},          {"cs_ct", &csCt},         {"cs_xt", &csXt},
        {"cs_shdj", &csShdj},        {"cs_tx", &csTx},         {"cs_mryt", &csMryt},
        {"cs_djrq", &csDjrq},        {"cs_dysx", &csDysx},     {"cs_cs001", &csCs001},
        {"cs_cs002", &csCs002},      {"cs_hbfh", &csHbfh},     {"cs_cs010", &csCs010},
        {"cs_cs011", &csCs011},      {"cs_cs013", &csCs013},   {"cs_cs014", &csCs014},
        {"cs_cs005", &csCs005},      {"cs_cs021", &csCs021},   {"cs_cs006", &csCs006},
        {"cs_bcqdy", &csBcqdy},      {"cs_cs016", &csCs016},   {"cs_djzddy", &csDjzddy},
        {"cs_tmzdsc", &csTmzdsc},    {"cs_barcode", &csBarcode}, {"cs_zjews", &csZjews},
        {"cs_jews", &totalDecimals}, {"cs_xsws", nullptr, &moneyDecimals}, {"cs_cbjs", nullptr, &qtyDecimals},
        {"cs_pyjm", &csPyjm},        {"cs_possk", &csPossk},   {"cs_ys", &csYs},
        {"cs_huojia", &csHuojia},    {"cs_chandi", &csChandi}, {"cs_xsjgts", &csXsjgts},
        {"cs_activatets", &csActivatets}, {"cs_activate", &csActivate}, {"cs_employ", &csEmploy},
        {"cs_cs031", nullptr, &uiFontSize, 8}, {"cs_cs023", &csCs023}, {"cs_wxzf", &csWxzf},
        {"cs_mchid", &csMchid},      {"cs_key", &csKey},       {"cs_cgje", &csCgje},
        {"cs_xsje", &csXsje},        {"cs_fzdw", &csFzdw},     {"cs_cs003", &csCs003},
        {"cs_jhzk", &csJhzk},        {"cs_zdzk", &csZdzk},     {"cs_cs032", &csCs032},
        {"cs_cs026", &csCs026},
    };
    return table;
}

void readCompany()
{
    db::Query q(&currentDb(), QStringLiteral("QueryCompany"));
    q.open(QStringLiteral("select * from jxc_company"));
    companyName = q.field(QStringLiteral("c_name")).asString();
    companyTele = q.field(QStringLiteral("c_tele")).asString();
    companyContact = q.field(QStringLiteral("c_lxr")).asString();
    companyAddress = q.field(QStringLiteral("c_address")).asString();
    companyShortName = q.field(QStringLiteral("c_jc")).asString();
    companyNote = q.field(QStringLiteral("c_note")).asString();
}

void readSettingsRow()
{
    db::Query q(&currentDb(), QStringLiteral("QueryXtcs"));
    q.open(QStringLiteral("select * from jxc_xtcs"));
    for (const SettingSlot& s : settingSlots()) {
        const db::Field f = q.field(QString::fromLatin1(s.column));
        // With the offset of 8, a stored cs_cs031 of 2 gives a font size of 10. The other integer
        // rows have offset 0 and keep the column's number.
        if (s.text) *s.text = f.asString();
        else *s.number = f.asInteger() + s.offset;
    }
}

bool inDecimalsRange(int n) { return n >= 0 && n <= 8; }

// Runs on whatever the settings row left behind. After a reset and a row that could not be read,
// the empty totalDecimals first becomes "2", then "0", since csZjews is empty and moneyDecimals is
// 0.
void boundDecimals()
{
    if (totalDecimals.isEmpty()) {
        totalDecimals = QStringLiteral("2");
    } else {
        bool ok = false;
        const int n = totalDecimals.trimmed().toInt(&ok);
        // Thrown before csZjews is looked at, so text that is no integer stops the load even where
        // moneyDecimals would have replaced it.
        if (!ok) throw db::DbError(QStringLiteral("'%1' 不是有效的整数").arg(totalDecimals));
        if (!inDecimalsRange(n)) totalDecimals = QStringLiteral("2");
    }
    if (!inDecimalsRange(moneyDecimals)) moneyDecimals = 2;
    if (!inDecimalsRange(qtyDecimals)) qtyDecimals = 2;
    // Must follow the bounding of moneyDecimals: with cs_xsws 12 and csZjews "0", moneyDecimals
    // becomes 2 and the totals then take "2", not "12".
    if (!isTrueFlag(csZjews)) totalDecimals = QString::number(moneyDecimals);
}

// Each load sets the templates anew, replacing a format picked since the last one. The cost right
// decides the first template, the sale right the other two.
void chooseTemplates()
{
    showCostPrice = hasRight(QStringLiteral("qtcz"), 12);
    showSalePrice = hasRight(QStringLiteral("qtcz"), 13);
    cgjhReport = showCostPrice ? QStringLiteral("cgjh.fr3") : QStringLiteral("cgjh2.fr3");
    spxsReport = showSalePrice ? QStringLiteral("spxs.fr3") : QStringLiteral("spxs4.fr3");
    xsthReport = showSalePrice ? QStringLiteral("xsth.fr3") : QStringLiteral("xsth4.fr3");
}

void readBackup()
{
    // Set before the query, so a failed read leaves both flags at "0"; backHours then keeps its
    // earlier value.
    backExit = QStringLiteral("0");
    backAuto = QStringLiteral("0");
    db::Query q(&currentDb(), QStringLiteral("QueryBackup"));
    q.open(QStringLiteral("select * from jxc_backup"));
    backHours = q.field(QStringLiteral("back_sj")).asInteger();
    backAuto = q.field(QStringLiteral("back_auto")).asString();
    backExit = q.field(QStringLiteral("back_exit")).asString();
    // Any true flag, such as "True" or "-1", becomes "1", so readers can compare with "1" alone.
    // An off or empty flag keeps its text.
    if (isTrueFlag(backAuto)) backAuto = QStringLiteral("1");
    if (isTrueFlag(backExit)) backExit = QStringLiteral("1");
}

void readMail()
{
    // Stands for the early return and for a failed query alike; only the date test below raises it
    // to "1".
    mailDue = QStringLiteral("0");
    try {
        db::Query q(&currentDb(), QStringLiteral("QueryEmail"));
        q.open(QStringLiteral("select e_send,e_date from jxc_email"));
        if (q.isEmpty() || !isTrueFlag(q.field(QStringLiteral("e_send")).asString())) return;
        // Compared as text, which follows the calendar only while both sides share one
        // fixed-width, year-first form. A date equal to today's is not due, and an empty one sorts
        // first and is.
        if (q.field(QStringLiteral("e_date")).asString() < fmt::dateText(fmt::today())) mailDue = QStringLiteral("1");
    } catch (const db::DbError&) {
        // Without readable mail settings no mail is due.
    }
}

}  // namespace

bool isTrueFlag(const QString& flag)
{
    return !(flag.isEmpty() || flag == QLatin1String("0") || flag == QLatin1String("False"));
}

bool isFlagNotOff(const QString& flag) { return !(flag == QLatin1String("0") || flag == QLatin1String("False")); }

void loadSettings()
{
    readCompany();
    try {
        readSettingsRow();
    } catch (const db::DbError&) {
        // An unreadable settings row keeps the values of the last load.
    }
    // Outside the try above, so its error for a malformed cs_jews is not swallowed with the row's.
    boundDecimals();
    chooseTemplates();
    readBackup();
    readMail();
}

void resetSettings()
{
    // The offset is not applied here, so uiFontSize becomes 0, not 8, until the next load.
    for (const SettingSlot& s : settingSlots()) {
        if (s.text) s.text->clear();
        else *s.number = 0;
    }
    companyName.clear();
    companyTele.clear();
    companyContact.clear();
    companyAddress.clear();
    companyShortName.clear();
    companyNote.clear();
    showCostPrice = showSalePrice = false;
    cgjhReport.clear();
    spxsReport.clear();
    xsthReport.clear();
    backHours = 0;
    backAuto.clear();
    backExit.clear();
    mailDue.clear();
}

}  // namespace jxc
