/*
 * Declares each system setting once and derives the factory values, the reading and the saving of
 * the settings row from that one table. Small builder functions fill the table, which is built on
 * first use and then stays constant. Reading turns database fields into typed values by the kind
 * of each setting. Saving checks the input first, then, inside one transaction, merges the
 * settings that are not shown from the stored row, applies the bounds and dependencies, and
 * replaces the row. The company row and the mail row are read and saved along with it, while the
 * guide's company page writes four company values on its own.
 */
#include "admin/systemsettings.h"

#include "core/createtable.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "core/windowregistry.h"
#include "platform/db/query.h"
#include "posting/rounding.h"

namespace jxc::admin {

namespace {

using K = SettingKind;
using P = SettingPlace;

SettingSpec flag(const char* column, const QString& caption, bool factory, P place = P::Checks)
{
    SettingSpec s{QString::fromLatin1(column), K::Flag, place, caption};
    s.factory = factory;
    return s;
}

// Radio buttons come in pairs: each of the two columns has its own entry, and each entry names the
// other as partner. Both are stored as separate bits, so one of the pair has to be true in the
// factory values and the other false, as with cs_spbh and cs_pyjm.
SettingSpec radio(const char* column, const QString& caption, bool factory, const char* partner)
{
    SettingSpec s{QString::fromLatin1(column), K::Radio, P::Checks, caption};
    s.factory = factory;
    s.partner = QString::fromLatin1(partner);
    return s;
}

// The stored value is the zero-based position in items, and so is factory: for cs_cgdj a factory
// of 2 means 预设进价. Inserting or reordering items changes what rows already stored mean; a new
// choice belongs at the end.
SettingSpec list(const char* column, const QString& caption, QStringList items, int factory, const QString& tail = {})
{
    SettingSpec s{QString::fromLatin1(column), K::Index, P::Values, caption, tail, std::move(items)};
    s.factory = factory;
    return s;
}

SettingSpec number(const char* column, const QString& caption, int digits, const QString& tail, P place = P::Values)
{
    SettingSpec s{QString::fromLatin1(column), K::Number, place, caption, tail};
    s.width = digits;
    s.factory = 0;
    return s;
}

// A one-digit box can hold 9, but clamp08 bounds the value to 0..8 when it is saved. The factory
// value 0 set by number() is replaced by 2.
SettingSpec decimals(const char* column, const QString& caption)
{
    SettingSpec s = number(column, caption, 1, {});
    s.factory = 2;
    s.clamp08 = true;
    return s;
}

SettingSpec text(const char* column, const QString& caption, int width, const QString& factory, P place = P::Values)
{
    SettingSpec s{QString::fromLatin1(column), K::Text, place, caption};
    s.width = width;
    s.factory = factory;
    return s;
}

// Takes a finished spec by value and returns it changed, so it can wrap a number() or flag() call
// directly in push_back. The column named must itself be an entry of the table, because the save
// looks the flag up among the setting values.
SettingSpec zeroUnless(SettingSpec s, const char* flagColumn)
{
    s.zeroUnless = QString::fromLatin1(flagColumn);
    return s;
}

// The order of the entries matters: an Inline entry shares the row of the entry before it, so it
// has to follow directly the flag it belongs to. Columns are written by name, so the order has no
// effect on the database.
std::vector<SettingSpec> buildTable()
{
    std::vector<SettingSpec> t;
    t.push_back(flag("cs_xgdj", QStringLiteral("销售时允许修改销售单价"), true));
    // Whatever is ticked here, the flag is written as false while the stored cost method is 1
    // (先进先出法); see writtenValue.
    SettingSpec kc = flag("cs_kc", QStringLiteral("库存为零时允许采购退货、销售"), true);
    kc.zeroWhenFifo = true;
    t.push_back(kc);
    t.push_back(radio("cs_spbh", QStringLiteral("增加商品基本信息时按流水自动编号"), true, "cs_pyjm"));
    t.push_back(radio("cs_pyjm", QStringLiteral("增加商品基本信息时按拼音简码编号"), false, "cs_spbh"));
    t.push_back(flag("cs_hcj", QStringLiteral("选择商品时，按回车键开始查询"), false));
    t.push_back(flag("cs_ct", QStringLiteral("采购退货时只能退该供货商供应的商品"), false));
    t.push_back(flag("cs_xt", QStringLiteral("销售退货时只能退向该客户销售过的商品"), false));
    t.push_back(flag("cs_shdj", QStringLiteral("单据保存后直接审核(选中后审核权限将被忽略)"), false));
    t.push_back(flag("cs_tx", QStringLiteral("程序启动时弹出提醒窗口"), true));
    t.push_back(flag("cs_mryt", QStringLiteral("程序启动时显示每日一贴"), true));
    t.push_back(flag("cs_employ", QStringLiteral("采购时显示当前供货商历史信息"), false));
    t.push_back(flag("cs_activate", QStringLiteral("销售时显示当前客户历史信息"), false));
    t.push_back(flag("cs_tmzdsc", QStringLiteral("选择商品时，双击商品可以自动选择"), false));
    t.push_back(flag("cs_possk", QStringLiteral("出入库时显示商品备注信息"), true));
    t.push_back(flag("cs_ys", QStringLiteral("在商品信息中加入颜色信息"), false));
    t.push_back(flag("cs_huojia", QStringLiteral("在商品信息中加入货架信息"), false));
    t.push_back(flag("cs_chandi", QStringLiteral("在商品信息中加入产地信息"), false));
    t.push_back(decimals("cs_xsws", QStringLiteral("系统金额小数位数：")));
    t.push_back(decimals("cs_cbjs", QStringLiteral("系统数量小数位数：")));
    t.push_back(flag("cs_zjews", QStringLiteral("合计金额保留"), false, P::Values));
    // The caption is empty because the row reads across two entries: the cs_zjews check box
    // 合计金额保留, this box, then the tail. With cs_zjews unticked a typed 2 is written as 0.
    SettingSpec jews = zeroUnless(number("cs_jews", {}, 1, QStringLiteral("位小数，单价位数不变"), P::Inline), "cs_zjews");
    jews.clamp08 = true;
    t.push_back(jews);
    t.push_back(list("cs_dysx", QStringLiteral("采购单、销售单商品打印顺序"),
                     {QStringLiteral("默认顺序"), QStringLiteral("商品编号顺序"), QStringLiteral("商品名称顺序")}, 0));
    t.push_back(list("cs_djrq", QStringLiteral("采购、销售单据日期默认为"),
                     {QStringLiteral("系统日期"), QStringLiteral("上单日期")}, 0));
    t.push_back(flag("cs_cs001", QStringLiteral("客户预付款不足时给出提醒"), false));
    t.push_back(text("cs_hbfh", QStringLiteral("金额前面货币符号："), 3, QStringLiteral("￥")));
    t.push_back(flag("cs_cs013", QStringLiteral("启用商品等级批发价(1--5级)"), true));
    t.push_back(flag("cs_cs014", QStringLiteral("销售单日期记录到分秒"), false));
    t.push_back(flag("cs_bcqdy", QStringLiteral("单据保存之前不能打印"), false));
    t.push_back(flag("cs_djzddy", QStringLiteral("销售单据保存时自动打印"), false));
    t.push_back(flag("cs_cs016", QStringLiteral("采购单保存时自动打印"), false));
    t.push_back(list("cs_xsjgts", QStringLiteral("应收应付与实收实付之间的差额用"),
                     {QStringLiteral("平摊法"), QStringLiteral("优惠商品")}, 1, QStringLiteral("平衡")));
    t.push_back(list("cs_activatets", QStringLiteral("支付方式默认为"),
                     {QStringLiteral("实付结算"), QStringLiteral("余额记帐")}, 1));
    t.push_back(list("cs_cs031", QStringLiteral("界面字体大小："),
                     {QStringLiteral("8号(最佳)"), QStringLiteral("9号"), QStringLiteral("10号"),
                      QStringLiteral("11号(不推荐)"), QStringLiteral("12号(不推荐)")},
                     0));
    t.push_back(flag("cs_cs023", QStringLiteral("进销存汇总表显示差额"), false));
    t.push_back(list("cs_cgje", QStringLiteral("采购进货实付金额默认为"),
                     {QStringLiteral("应付金额"), QStringLiteral("零")}, 0));
    t.push_back(list("cs_xsje", QStringLiteral("商品销售实收金额默认为"),
                     {QStringLiteral("应收金额"), QStringLiteral("零")}, 0));
    t.push_back(flag("cs_fzdw", QStringLiteral("启用商品辅助单位、一品多码功能"), false));
    t.push_back(zeroUnless(flag("cs_cs003", QStringLiteral("商品库存中显示第一个辅助单位的数量"), false), "cs_fzdw"));
    t.push_back(list("cs_cgdj", QStringLiteral("采购进货、采购退货的单价显示为："),
                     {QStringLiteral("平均进价"), QStringLiteral("最近进价"), QStringLiteral("预设进价")}, 2));
    t.push_back(list("cs_xsdj", QStringLiteral("销售时默认销售价格显示为："),
                     {QStringLiteral("预设售价"), QStringLiteral("该客户上次售价")}, 1));
    t.push_back(flag("cs_cs015", QStringLiteral("销售单使用固定"), false, P::Values));
    t.push_back(zeroUnless(number("cs_cs005", {}, 2, QStringLiteral("行打印"), P::Inline), "cs_cs015"));
    t.push_back(flag("cs_cs019", QStringLiteral("采购单使用固定"), false, P::Values));
    t.push_back(zeroUnless(number("cs_cs006", {}, 2, QStringLiteral("行打印"), P::Inline), "cs_cs019"));
    t.push_back(flag("cs_jhzk", QStringLiteral("启用商品折扣功能"), false, P::Values));
    SettingSpec zdzk{QStringLiteral("cs_zdzk"), K::Rate, P::Inline, QStringLiteral("最低销售折扣："),
                     QStringLiteral("1为不打折,0.8为打8折")};
    // Four decimals, so a rate such as 0.8 or 0.8825 fits. The factory value is a double, the type
    // that readValue gives for a Rate.
    zdzk.width = 4;
    zdzk.factory = 0.0;
    zdzk.zeroUnless = QStringLiteral("cs_jhzk");
    zdzk.noNegative = true;
    zdzk.hint = zdzk.tail;
    t.push_back(zdzk);
    t.push_back(flag("cs_barcode", QStringLiteral("同一条码重复扫描时数量自动累加"), false));
    t.push_back(flag("cs_cs021", QStringLiteral("启用供货商、客户料号"), false));
    t.push_back(flag("cs_ysdh", QStringLiteral("采购进货或销售时有原始单号"), false));
    t.push_back(flag("cs_cs002", QStringLiteral("销售时允许修改销售成本价"), false));
    t.push_back(flag("cs_cs010", QStringLiteral("打印销售单时选择打印格式"), false));
    t.push_back(flag("cs_cs011", QStringLiteral("打印采购单时选择打印格式"), false));
    t.push_back(flag("cs_cs026", QStringLiteral("部门领用增加项目信息"), false));
    // Built as an ordinary list so that it is read and written as an index, then hidden, so a save
    // takes it from the stored row. Position 1 is the value writtenValue tests for, so the two
    // items must keep their order.
    SettingSpec cost = list("cs_cs032", QStringLiteral("软件中成本、利润计算方法采用"),
                            {QStringLiteral("加权平均法"), QStringLiteral("先进先出法")}, 0);
    cost.place = P::Hidden;
    t.push_back(cost);
    // The payment group of page 其他参数 and the schema key: never shown, kept as stored.
    t.push_back(flag("cs_wxzf", QStringLiteral("启用微信支付宝支付功能"), false, P::Hidden));
    t.push_back(text("cs_mchid", QStringLiteral("商户ID："), 64, QString(), P::Hidden));
    t.push_back(text("cs_key", QStringLiteral("商户KEY："), 64, QString(), P::Hidden));
    t.push_back(text("cs_employdate", QString(), 20, QString(), P::Hidden));
    return t;
}

// The C++ type returned for each kind is the one the factory values use as well, so a value read
// and a factory value can stand in for each other in SettingValues.
QVariant readValue(const SettingSpec& s, const db::Field& f)
{
    switch (s.kind) {
    case K::Flag:
    case K::Radio:
        return isTrueFlag(f.asString());
    case K::Index:
    case K::Number:
        return f.asInteger();
    case K::Rate:
        return f.asFloat();
    case K::Text:
        return f.asString();
    }
    // Reached only if kind holds a value outside the enumeration. With no default label in the
    // switch, compilers can point out a kind added later and not handled here.
    return {};
}

// For example -1 becomes 0, 2 stays 2 and 9 becomes 8.
int boundedDecimals(int n) { return n < 0 ? 0 : (n > 8 ? 8 : n); }

QString cut(const QString& text, int length) { return text.left(length); }

// Callers apply cut() to this result and not the other way round, so the length limit holds for
// the text that is really written, after trimming and safeNameText.
QString stored(const QString& typed) { return safeNameText(typed.trimmed()); }

// The value of `s` as the save writes it, given every value of the window.
QVariant writtenValue(const SettingSpec& s, const SettingValues& v, int storedCostMethod)
{
    // A setting missing from the map is written with its factory value instead of failing the
    // save.
    const QVariant value = v.count(s.column) ? v.at(s.column) : s.factory;
    // This test comes before the other rules, so a dependent value is zeroed whatever was typed. A
    // controlling flag that is missing from the map counts as unticked; its factory value is not
    // consulted. With cs_jhzk unticked, a cs_zdzk of 0.8 is written as 0.0.
    if (!s.zeroUnless.isEmpty() && !(v.count(s.zeroUnless) && v.at(s.zeroUnless).toBool())) {
        return s.kind == K::Flag ? QVariant(false) : (s.kind == K::Rate ? QVariant(0.0) : QVariant(0));
    }
    if (s.zeroWhenFifo && storedCostMethod == 1) return false;
    switch (s.kind) {
    case K::Flag:
    case K::Radio:
        return value.toBool();
    case K::Index:
    case K::Number:
        return s.clamp08 ? boundedDecimals(value.toInt()) : value.toInt();
    case K::Rate: {
        // The sign is tested on the result of keep8, not on the typed number. With noNegative set,
        // -0.5 is written as 0.0.
        const double d = posting::keep8(value.toDouble());
        return s.noNegative && d < 0 ? 0.0 : d;
    }
    case K::Text:
        return value.toString().trimmed();
    }
    return value;
}

}  // namespace

// The static local is built on the first call, and its initialisation is thread-safe by the
// language. The vector is const and never grows, so references and pointers to its entries stay
// valid while the program runs.
const std::vector<SettingSpec>& systemSettings()
{
    static const std::vector<SettingSpec> table = buildTable();
    return table;
}

// The match is exact and case-sensitive, and an unknown column gives nullptr, which the caller has
// to check. The pointer refers into the shared table and must not be deleted.
const SettingSpec* findSetting(const QString& column)
{
    for (const SettingSpec& s : systemSettings())
        if (s.column == column) return &s;
    return nullptr;
}

SettingValues factorySettings()
{
    SettingValues v;
    for (const SettingSpec& s : systemSettings()) v[s.column] = s.factory;
    return v;
}

// One query object is opened three times, so the fields of each row are copied out before the next
// open. Each table gives its row with the lowest id; a table without rows leaves the defaults in
// place.
XtcsValues readXtcs(db::Connection& c)
{
    XtcsValues r;
    db::Query q(&c, QStringLiteral("xtcsCompany"));
    q.open(QStringLiteral("select * from jxc_company order by id limit 1"));
    if (!q.isEmpty()) {
        r.company = {q.field(QStringLiteral("c_name")).asString(), q.field(QStringLiteral("c_jc")).asString(),
                     q.field(QStringLiteral("c_tele")).asString(), q.field(QStringLiteral("c_lxr")).asString(),
                     q.field(QStringLiteral("c_address")).asString(), q.field(QStringLiteral("c_note")).asString()};
    }
    // Factory values go in first, so the map has an entry for every setting even when jxc_xtcs is
    // empty. If there is a row, each entry is then overwritten from it.
    r.settings = factorySettings();
    q.open(QStringLiteral("select * from jxc_xtcs order by id limit 1"));
    if (!q.isEmpty()) {
        for (const SettingSpec& s : systemSettings()) r.settings[s.column] = readValue(s, q.field(s.column));
    }
    q.open(QStringLiteral("select * from jxc_email order by id limit 1"));
    if (!q.isEmpty()) {
        r.mail.type = q.field(QStringLiteral("e_lx")).asInteger();
        r.mail.email = q.field(QStringLiteral("e_email")).asString();
        r.mail.smtp = q.field(QStringLiteral("e_smtp")).asString();
        r.mail.password = q.field(QStringLiteral("e_sqpwd")).asString();
        // Array positions 0 to 3 correspond to the columns e_fj1 to e_fj4, hence the i + 1.
        for (int i = 0; i < 4; ++i)
            r.mail.attach[i] = isTrueFlag(q.field(QStringLiteral("e_fj%1").arg(i + 1)).asString());
    }
    return r;
}

std::optional<QString> checkMail(const MailSettings& mail)
{
    if (mail.type == MailNone) return std::nullopt;
    const QString address = mail.email.trimmed();
    if (address.isEmpty()) return QStringLiteral("邮箱地址必须输入！");
    if (!address.contains(QLatin1Char('@')) || !address.contains(QLatin1Char('.')))
        return QStringLiteral("邮箱地址不对，请重新输入！");
    // A public mailbox needs nothing beyond the address; the server and password checks below are
    // for the remaining type.
    if (mail.type == MailPublic) return std::nullopt;
    if (mail.smtp.trimmed().isEmpty() || mail.password.trimmed().isEmpty())
        return QStringLiteral("SMTP邮件服务器和邮箱授权密码必须输入！");
    if (!mail.smtp.trimmed().contains(QLatin1Char('.'))) return QStringLiteral("SMTP邮件服务器不正确，请重新输入！");
    return std::nullopt;
}

// Tests only that the needed values are filled in, not their form, since saveXtcs has run
// checkMail before it uses this. A complete mailbox with no attachment ticked still gives false.
bool mailWanted(const MailSettings& mail)
{
    if (mail.type == MailNone || mail.email.trimmed().isEmpty()) return false;
    if (mail.type == MailOwn && (mail.smtp.trimmed().isEmpty() || mail.password.trimmed().isEmpty())) return false;
    return mail.attach[0] || mail.attach[1] || mail.attach[2] || mail.attach[3];
}

cmd::Outcome saveGuideCompany(const CompanyInfo& co, db::Connection& c)
{
    // The values are brought into their written form first, so the comparison below is with what
    // would be stored: a name typed with extra spaces around it counts as unchanged. Their order
    // must match both the select list and the placeholders of the update.
    const db::Params typed{cut(stored(co.name), kCompanyNameKept), cut(stored(co.shortName), kCompanyShortNameKept),
                           stored(co.tele), cut(stored(co.address), kCompanyAddressKept)};
    db::Transaction tx(c);
    db::Query q(&c, QStringLiteral("guideCompany"));
    q.open(QStringLiteral("select c_name,c_jc,c_tele,c_address from jxc_company order by id limit 1"));
    bool same = !q.isEmpty();
    // Compares by position and stops at the first difference. An empty table starts with same as
    // false, so it is never taken for unchanged.
    for (int i = 0; same && i < typed.size(); ++i) same = q.field(i).asString() == typed.at(i).toString();
    // Passing the page with the company as it stands needs no right; changing it is the settings
    // window's function.
    if (same) return cmd::Outcome::nothing();
    if (const QString refusal = windowRefusal(QStringLiteral("TF_Xtcs")); !refusal.isEmpty()) return cmd::Outcome::refused(refusal);
    c.exec(QStringLiteral("update jxc_company set c_name=?,c_jc=?,c_tele=?,c_address=?"), typed);
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome saveXtcs(XtcsValues& values, db::Connection& c)
{
    const CompanyInfo& co = values.company;
    // All refusals come before the transaction and before values is changed, so a refused save
    // leaves both the database and the caller's values as they were.
    if (co.name.trimmed().isEmpty() || co.shortName.trimmed().isEmpty())
        return cmd::Outcome::refused(QStringLiteral("公司信息必须填写！"));
    if (auto refusal = checkMail(values.mail)) return cmd::Outcome::refused(*refusal);

    // The decimal boxes show what is stored.
    for (const SettingSpec& s : systemSettings()) {
        // The count test keeps operator[] from inserting an empty entry for a missing setting,
        // which would then be written as 0 instead of its factory value.
        if (s.clamp08 && values.settings.count(s.column))
            values.settings[s.column] = boundedDecimals(values.settings[s.column].toInt());
    }

    db::Transaction tx(c);
    c.exec(QStringLiteral("update jxc_company set c_name=?,c_jc=?,c_tele=?,c_lxr=?,c_address=?,c_note=?"),
           {cut(stored(co.name), kCompanyNameKept), cut(stored(co.shortName), kCompanyShortNameKept), stored(co.tele),
            stored(co.contact), cut(stored(co.address), kCompanyAddressKept), cut(stored(co.note), kCompanyNoteKept)});

    // What the window does not show is taken from the row as it is now, not as it was read: the
    // cost method may have changed meanwhile, and the schema key belongs to the upgrade.
    SettingValues all = values.settings;
    // This read has to come before the delete below, which removes the row that holds the hidden
    // values. It runs inside the same transaction as the rewrite.
    db::Query now(&c, QStringLiteral("xtcsStored"));
    now.open(QStringLiteral("select * from jxc_xtcs order by id limit 1"));
    for (const SettingSpec& s : systemSettings()) {
        // Whatever the caller passed for a hidden setting is overridden by the stored value.
        // Without a stored row the caller's value stands, and if that is missing too, writtenValue
        // falls back to the factory value.
        if (s.place == SettingPlace::Hidden && !now.isEmpty()) all[s.column] = readValue(s, now.field(s.column));
    }
    // Taken from the merged map, so it is the method stored now, not the one the window read
    // earlier. A missing entry counts as 0, 加权平均法.
    const int costMethod = all.count(QStringLiteral("cs_cs032")) ? all.at(QStringLiteral("cs_cs032")).toInt() : 0;
    now.close();

    QStringList columns;
    QStringList marks;
    db::Params params;
    for (const SettingSpec& s : systemSettings()) {
        // The three lists grow in step, so the nth column, placeholder and value belong together.
        // Column names come from the table in this program and are joined into the statement; the
        // values are bound.
        columns << s.column;
        marks << QStringLiteral("?");
        params << writtenValue(s, all, costMethod);
    }
    c.exec(QStringLiteral("delete from jxc_xtcs"));
    c.exec(QStringLiteral("insert into jxc_xtcs (%1) values (%2)").arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
           params);

    const MailSettings& m = values.mail;
    // With type MailNone the four attachment ticks are written as false even if they are still
    // set, but the address, server and password are kept, so they are there when mail is turned on
    // again.
    const bool attachments = m.type != MailNone;
    // The order follows the column list shared by the update and the insert below: four
    // attachments, e_fj9, server, password, address, type, e_date, e_send. A change to one of the
    // three places has to be made in all of them.
    db::Params mail{attachments && m.attach[0], attachments && m.attach[1], attachments && m.attach[2],
                    attachments && m.attach[3], false, m.smtp.trimmed(), m.password.trimmed(), m.email.trimmed(),
                    m.type, QString(), mailWanted(m)};
    const int changed = c.exec(QStringLiteral("update jxc_email set e_fj1=?,e_fj2=?,e_fj3=?,e_fj4=?,e_fj9=?,e_smtp=?,"
                                              "e_sqpwd=?,e_email=?,e_lx=?,e_date=?,e_send=?"),
                               mail);
    if (changed == 0) {
        // A set without its mail row gets one, rather than losing what was typed.
        c.exec(QStringLiteral("insert into jxc_email (e_fj1,e_fj2,e_fj3,e_fj4,e_fj9,e_smtp,e_sqpwd,e_email,e_lx,e_date,"
                              "e_send,e_fj5,e_fj6,e_fj7,e_fj8) values (?,?,?,?,?,?,?,?,?,?,?,0,0,0,0)"),
               mail);
    }
    tx.commit();
    return cmd::Outcome::done();
}

// The question comes before the transaction, so nothing is touched until it has been answered.
cmd::Outcome restoreDefaultSettings(const cmd::Answers& answers, db::Connection& c)
{
    if (auto q = answers.ask(kRestoreQuestion)) return *q;
    db::Transaction tx(c);
    createXtcsTable({}, c);
    // Must follow createXtcsTable, since the key has to be set in the newly created row.
    c.exec(QStringLiteral("update jxc_xtcs set cs_employdate=?"), {QStringLiteral("1900-01-01")});
    tx.commit();
    return cmd::Outcome::done(kRestoreDone);
}

}  // namespace jxc::admin
