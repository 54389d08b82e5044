#include "posting/printdata.h"

#include "core/bizhelpers.h"
#include "core/datamodule.h"
#include "core/dbo.h"
#include "core/displayformat.h"
#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/settings.h"
#include "core/textsafe.h"
#include "platform/format/numtext.h"
#include "posting/balances.h"

#include <array>

namespace jxc::posting {

namespace {

struct PrintType {
    const char* code;
    const char* table;
    // The columns after "a.*"; {name} stands for the goods name expression of the type.
    const char* extra;
    bool withClass;     // joined with the goods class
    bool skipEmptySn;   // a.g_sn<>''
    const char* order;  // fixed order, or "" for the order of the cs_dysx setting
    const char* log;    // UTF-8
};

// The sales line's printed name is the goods name, the barcode note and the gift mark.
constexpr std::array<PrintType, 9> kTypes{{
    {"XS", "jxc_lsxssp",
     "(coalesce(b.g_name,'')||coalesce(a.g_tmbz,'')||coalesce(a.t_zp,'')) as g_name,b.gg_name,b.color_name,"
     "a.ls_dj*a.ls_dzl as sj,b.g_sccs,b.hj_name,b.g_bz,c.gc_name,b.g_sj5,b.dw_name2,b.g_zhxs as zhxs2,b.g_kc",
     true, false, "", "打印商品销售单"},
    {"XT", "jxc_xsthsp", "b.g_name,b.gg_name,b.color_name,b.g_sccs,b.hj_name,b.g_bz,c.gc_name,b.g_sj5", true, false,
     " order by a.id", "打印顾客退货单"},
    {"CJ", "jxc_jhsp", "b.g_name,b.gg_name,b.color_name,b.g_sccs,b.hj_name,b.g_bz,c.gc_name", true, true, "",
     "打印采购进货单"},
    {"CT", "jxc_thsp", "b.g_name,b.gg_name,b.color_name,b.g_sccs,b.hj_name,b.g_bz,c.gc_name", true, true,
     " order by a.id", "打印采购退货单"},
    {"PD", "jxc_kcpdsp", "b.g_name,b.dw_name,b.gg_name,b.color_name,b.hj_name,a.pd_sl-a.kc_sl as cysl", false, false,
     " order by a.id desc", "打印库存盘点单"},
    {"SC", "jxc_scrksp", "b.g_name,b.gg_name,b.color_name,b.g_sccs,b.hj_name,b.g_bz,c.gc_name", true, false,
     " order by a.id", "打印生产入库单"},
    {"ST", "jxc_scrksp", "b.g_name,b.gg_name,b.color_name,b.g_sccs,b.hj_name,b.g_bz,c.gc_name", true, false,
     " order by a.id", "打印生产退回单"},
    {"LY", "jxc_bmlysp", "b.g_name,b.gg_name,b.color_name,b.hj_name,b.g_bz,c.gc_name", true, false, " order by a.id",
     "打印部门领用单"},
    {"LT", "jxc_bmlysp", "b.g_name,b.gg_name,b.color_name,b.hj_name,b.g_bz,c.gc_name", true, false, " order by a.id",
     "打印部门退回单"},
}};

QString lit(const char* s)
{
    return QString::fromUtf8(s);
}

// The select of the lines without an order: "select a.*,<extra> from <table> a,jxc_goods b[,jxc_goodsclass c]
// where <extra condition>a.g_sn=b.g_sn ... and a.gl_djh=?".
QString linesSelect(const PrintType& t, const QString& extraCondition)
{
    QString sql = QStringLiteral("select a.*,") + lit(t.extra) + QStringLiteral(" from ") + lit(t.table) +
                  QStringLiteral(" a,jxc_goods b");
    if (t.withClass) {
        sql += QStringLiteral(",jxc_goodsclass c");
    }
    sql += QStringLiteral(" where ") + extraCondition + QStringLiteral("a.g_sn=b.g_sn");
    if (t.skipEmptySn) {
        sql += QStringLiteral(" and a.g_sn<>''");
    }
    if (t.withClass) {
        sql += QStringLiteral(" and b.gc_sn=c.gc_sn");
    }
    sql += QStringLiteral(" and a.gl_djh=?");
    return sql;
}

// The order of the cs_dysx setting, on the lines ("a"/"b") or on the padded rows ("x"/"y").
QString settingOrder(bool padded)
{
    if (csDysx == QLatin1String("0")) return padded ? QStringLiteral(" order by x.id") : QStringLiteral(" order by a.id");
    if (csDysx == QLatin1String("1")) return padded ? QStringLiteral(" order by y.g_sn") : QStringLiteral(" order by a.g_sn");
    if (csDysx == QLatin1String("2")) return padded ? QStringLiteral(" order by y.g_name") : QStringLiteral(" order by b.g_name");
    return {};
}

// Rows per page of the padded prints: "0" or empty (or no number) is none.
int linesPerPage(const QString& setting)
{
    bool ok = false;
    const int n = setting.trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

}  // namespace

PrintData preparePrintData(const QString& number, const QString& code)
{
    const auto* t = std::find_if(kTypes.begin(), kTypes.end(), [&code](const PrintType& x) { return code == QLatin1String(x.code); });
    db::Transaction tx(currentDb());
    PrintData out;
    if (t == kTypes.end()) {
        writeLog(QString());
        tx.commit();
        return out;
    }
    const int perPage = code == QLatin1String("XS") ? linesPerPage(csCs005) : code == QLatin1String("CJ") ? linesPerPage(csCs006) : 0;
    if (perPage > 0) {
        clearTempSpxf();
        execSql(QStringLiteral("insert into jxc_tempspxf (rid,a_name) select id,? from ") + lit(t->table) +
                    QStringLiteral(" where gl_djh=? order by id"),
                {adminName, number});
        const int count = getSqlValue(QStringLiteral("select count(*) as num from jxc_tempspxf where a_name=?"), {adminName}).toInt();
        const int blanks = perPage - count % perPage;
        if (blanks != perPage && blanks >= 1) {
            for (int i = 0; i < blanks; ++i) {
                execSql(QStringLiteral("insert into jxc_tempspxf (rid,a_name) values (0,?)"), {adminName});
            }
        }
        // A sales line with a discount rate of 0 or less prints as an empty row, like the padding.
        const QString inner = linesSelect(*t, code == QLatin1String("XS") ? QStringLiteral("a.ls_dzl>0 and ") : QString());
        out.sql = QStringLiteral("select y.* from jxc_tempspxf x left join (") + inner +
                  QStringLiteral(") y on x.rid=y.id where x.a_name=?") + settingOrder(true);
        out.params = {number, adminName};
    } else {
        out.sql = linesSelect(*t, {}) + (*t->order ? lit(t->order) : settingOrder(false));
        out.params = {number};
    }
    writeLog(lit(t->log));
    tx.commit();
    return out;
}

void openPrintData(const QString& number, const QString& code)
{
    const PrintData d = preparePrintData(number, code);
    db::Query& q = F_DataModule->Q_GoodsPrin;
    if (d.isEmpty()) {
        q.close();
        return;
    }
    openSql(q, d.sql, d.params);
}

QString PrintVariables::value(const QString& name) const
{
    for (const auto& [k, v] : values) {
        if (k == name) {
            return v;
        }
    }
    return {};
}

namespace {

// One header row's fields by name, "" when the row is missing.
class Row {
public:
    Row(const QString& sql, const db::Params& params)
    {
        q_.setConnection(&currentDb());
        q_.open(sql, params);
    }
    QString operator[](const char* field) const
    {
        return q_.isEmpty() || !q_.hasField(QLatin1String(field)) ? QString() : q_.field(QLatin1String(field)).asString();
    }

private:
    db::Query q_;
};

// The customer's balances before and after a sale or a return, from the latest balance L:
// khqk = L and ljqkje = L + Y - S while pending with the remainder on account; an audited one on
// account shows khqk = L - Y + S (the balance it started from) and ljqkje = L.
void customerBalances(PrintVariables& v, const QString& customer, const QString& status, const QString& method, double y, double s)
{
    const QString latest = getLatestBalance(customer, QStringLiteral("kh"));
    const double l = fmt::textToFloat(latest);
    QString before = latest;
    QString after = latest;
    if (status == QLatin1String("0") && method == QLatin1String("1")) {
        after = fmt::floatToText(fmt::round8(l + y - s));
    }
    if (status == QLatin1String("1") && method == QLatin1String("1")) {
        before = fmt::floatToText(fmt::round8(l - y + s));
    }
    v.values.emplace_back(QStringLiteral("khqk"), before);
    v.values.emplace_back(QStringLiteral("ljqkje"), after);
}

// The amount's text made positive: "-120" -> "120".
QString negated(const QString& amount)
{
    return amount.isEmpty() ? amount : fmt::floatToText(-fmt::textToFloat(amount));
}

}  // namespace

PrintVariables printVariables(const QString& number, const QString& key)
{
    PrintVariables v;
    static const QStringList keys{QStringLiteral("cgjh"), QStringLiteral("cgth"), QStringLiteral("spxs"), QStringLiteral("xsth"),
                                  QStringLiteral("scrk"), QStringLiteral("bmly"), QStringLiteral("kcpd")};
    if (!keys.contains(key)) {
        return v;
    }
    v.clearFirst = keys.indexOf(key) < 4;
    auto set = [&v](const char* name, const QString& value) { v.values.emplace_back(QString::fromLatin1(name), value); };
    set("comName", companyName);
    set("comTele", companyTele);
    set("comLxr", companyContact);
    set("comNote", companyNote);
    set("comAddress", companyAddress);
    // The header's number and the quantity pattern of the grids, so that every page of a print
    // shows the number (padding rows carry none) and quantities read as on screen.
    set("gldjh", number);
    fmt::NumberFormat qty;
    setQtyColumnFormat(qty);
    set("qtyFormat", qty.displayFormat);
    const db::Params no{number};
    auto supplier = [&set](const QString& sn) {
        const Row g(QStringLiteral("select * from jxc_ghsxx where ghs_sn=?"), {sn});
        set("ghsName", g["ghs_name"]);
        set("ghsLxr", g["ghs_lxr"]);
        set("ghsTele", g["ghs_tele"]);
        set("ghsAddress", g["ghs_address"]);
    };
    auto customer = [&set](const QString& sn, bool withNote) {
        const Row k(QStringLiteral("select * from jxc_khxx where kh_sn=?"), {sn});
        set("khName", k["kh_name"]);
        set("khLxr", k["kh_lxr"]);
        set("khTele", k["kh_tele"]);
        set("khAddress", k["kh_address"]);
        if (withNote) {
            set("khNote", k["kh_note"]);
        }
    };
    if (key == QLatin1String("cgjh")) {
        const Row h(QStringLiteral("select * from jxc_jhd where gl_djh=?"), no);
        set("jhDate", h["j_jhrq"]);
        set("Note", h["j_note"]);
        set("checker", h["j_checker"]);
        set("chkrq", h["j_chkrq"]);
        set("xxyh", h["j_yhje"]);
        set("xxyf", h["j_yfje"]);
        set("xxsf", h["j_sfje"]);
        set("aName", h["a_name"]);
        set("gldjh2", h["gl_djh2"]);
        set("yf", moneyToCapital(h["j_yfje"]));
        set("sf", moneyToCapital(h["j_sfje"]));
        supplier(h["ghs_sn"]);
    } else if (key == QLatin1String("cgth")) {
        const Row h(QStringLiteral("select * from jxc_thd where gl_djh=?"), no);
        set("jhDate", h["th_thrq"]);
        set("Note", h["th_note"]);
        set("checker", h["th_checker"]);
        set("chkrq", h["th_chkrq"]);
        set("yf", moneyToCapital(h["th_yfje"]));
        set("sf", moneyToCapital(h["th_sfje"]));
        supplier(h["ghs_sn"]);
    } else if (key == QLatin1String("spxs")) {
        const Row h(QStringLiteral("select * from jxc_lsxsd where gl_djh=?"), no);
        set("jhDate", h["ls_xsrq"]);
        set("Note", h["ls_note"]);
        set("xxyh", h["ls_yhje"].isEmpty() ? QStringLiteral("0") : h["ls_yhje"]);
        set("xxyf", h["ls_yfje"]);
        set("xxsf", h["ls_sfje"]);
        set("aName", h["a_name"]);
        set("checker", h["ls_checker"]);
        set("chkrq", h["ls_chkrq"]);
        set("gldjh2", h["gl_djh2"]);
        customerBalances(v, h["kh_sn"], h["ls_status"], h["ls_jsfs"], fmt::textToFloat(h["ls_yfje"]), fmt::textToFloat(h["ls_sfje"]));
        set("yf", moneyToCapital(h["ls_yfje"]));
        set("sf", moneyToCapital(h["ls_sfje"]));
        customer(h["kh_sn"], true);
    } else if (key == QLatin1String("xsth")) {
        const Row h(QStringLiteral("select * from jxc_xsthd where gl_djh=?"), no);
        set("jhDate", h["th_xsrq"]);
        set("Note", h["th_note"]);
        set("checker", h["th_checker"]);
        set("chkrq", h["th_chkrq"]);
        customerBalances(v, h["kh_sn"], h["th_status"], h["th_jsfs"], fmt::textToFloat(h["th_yfje"]), fmt::textToFloat(h["th_sfje"]));
        set("yf", moneyToCapital(negated(h["th_yfje"])));
        set("sf", moneyToCapital(negated(h["th_sfje"])));
        customer(h["kh_sn"], false);
    } else if (key == QLatin1String("scrk") || key == QLatin1String("bmly")) {
        const bool sc = key == QLatin1String("scrk");
        const Row h(sc ? QStringLiteral("select a.*,c.de_name from jxc_scrkd a,jxc_dept c where a.de_sn=c.de_sn and a.gl_djh=?")
                       : QStringLiteral("select a.*,c.de_name from jxc_bmlyd a,jxc_dept c where a.de_sn=c.de_sn and a.gl_djh=?"),
                    no);
        set("jhDate", h[sc ? "sc_rq" : "ly_rq"]);
        set("deName", h["de_name"]);
        set("checker", h[sc ? "sc_checker" : "ly_checker"]);
        set("chkrq", h[sc ? "sc_chkrq" : "ly_chkrq"]);
        set("Note", h[sc ? "sc_note" : "ly_note"]);
    } else {
        const Row h(QStringLiteral("select * from jxc_kcpd where gl_djh=?"), no);
        set("jhDate", h["pd_rq"]);
        set("Note", h["pd_note"]);
    }
    return v;
}

}  // namespace jxc::posting
