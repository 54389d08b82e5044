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
#include "platform/db/statement.h"
#include "posting/balances.h"
#include "posting/context.h"
#include "posting/doctypes.h"


namespace jxc::posting {

namespace {

QString lit(const char* s)
{
    return QString::fromUtf8(s);
}

// The select of the lines without an order: "select a.*,<extra> from <table> a,jxc_goods b[,jxc_goodsclass c]
// where <extra condition>a.g_sn=b.g_sn ... and a.gl_djh=?".
QString linesSelect(const DocTypeInfo& k, const QString& extraCondition)
{
    const PrintRule& t = k.print;
    QString sql = QStringLiteral("select a.*,") + lit(t.extra) + QStringLiteral(" from ") + lit(k.lines) +
                  QStringLiteral(" a,jxc_goods b");
    if (t.withClass) {
        sql += QStringLiteral(",jxc_goodsclass c");
    }
    sql += QStringLiteral(" where ") + extraCondition + QStringLiteral("a.g_sn=b.g_sn");
    if (t.skipEmptyGoods) {
        sql += QStringLiteral(" and a.g_sn<>''");
    }
    if (t.withClass) {
        sql += QStringLiteral(" and b.gc_sn=c.gc_sn");
    }
    sql += QStringLiteral(" and a.gl_djh=?");
    return sql;
}

// The order of the cs_dysx setting, on the lines ("a"/"b") or on the padded rows ("x"/"y"). The
// blank rows of the padding (no goods) come first, on the server as well, where nulls sort last.
QString settingOrder(bool padded)
{
    if (csDysx == QLatin1String("0")) return padded ? QStringLiteral(" order by x.id") : QStringLiteral(" order by a.id");
    if (csDysx == QLatin1String("1"))
        return padded ? QStringLiteral(" order by y.g_sn nulls first") : QStringLiteral(" order by a.g_sn nulls first");
    if (csDysx == QLatin1String("2"))
        return padded ? QStringLiteral(" order by y.g_name nulls first") : QStringLiteral(" order by b.g_name nulls first");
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

PrintData preparePrintData(db::Connection& c, const QString& number, const QString& code)
{
    const DocTypeInfo* t = docTypeByCode(code);
    const QString op = CommandContext::current().operatorName;
    db::Transaction tx(c);
    PrintData out;
    if (!t) {
        writeLog(c, op, QString());
        tx.commit();
        return out;
    }
    const int perPage = t->print.pagedBy == 5 ? linesPerPage(csCs005) : t->print.pagedBy == 6 ? linesPerPage(csCs006) : 0;
    if (perPage > 0) {
        c.exec(QStringLiteral("delete from jxc_tempspxf where a_name=?"), {op});
        c.exec(QStringLiteral("insert into jxc_tempspxf (rid,a_name) select id,? from ") + lit(t->lines) +
                   QStringLiteral(" where gl_djh=? order by id"),
               {op, number});
        int count = 0;
        {
            db::Statement st(c, QStringLiteral("select count(*) from jxc_tempspxf where a_name=?"));
            st.bind(1, op);
            if (st.next()) count = static_cast<int>(st.integer(0));
        }
        const int blanks = perPage - count % perPage;
        if (blanks != perPage && blanks >= 1) {
            for (int i = 0; i < blanks; ++i) {
                c.exec(QStringLiteral("insert into jxc_tempspxf (rid,a_name) values (0,?)"), {op});
            }
        }
        // A sales line with a discount rate of 0 or less prints as an empty row, like the padding.
        const QString inner = linesSelect(*t, t->type == DocType::XS ? QStringLiteral("a.ls_dzl>0 and ") : QString());
        out.sql = QStringLiteral("select y.* from jxc_tempspxf x left join (") + inner +
                  QStringLiteral(") y on x.rid=y.id where x.a_name=?") + settingOrder(true);
        out.params = {number, op};
    } else {
        out.sql = linesSelect(*t, {}) + (*t->print.order ? lit(t->print.order) : settingOrder(false));
        out.params = {number};
    }
    writeLog(c, op, lit(t->print.log));
    tx.commit();
    return out;
}

void openPrintData(const QString& number, const QString& code)
{
    const PrintData d = preparePrintData(F_DataModule->ADOConn, number, code);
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
    Row(db::Connection& c, const QString& sql, const db::Params& params)
    {
        q_.setConnection(&c);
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
void customerBalances(db::Connection& c, PrintVariables& v, const QString& customer, const QString& status,
                      const QString& method, double y, double s)
{
    const QString latest = getLatestBalance(c, customer, Side::Customer);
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

std::vector<std::pair<QString, QString>> partnerPrintValues(db::Connection& c, Side side, const QString& code, bool withNote)
{
    // Variable and column, the customer's note last.
    static const char* const supplier[][2] = {
        {"ghsName", "ghs_name"}, {"ghsLxr", "ghs_lxr"}, {"ghsTele", "ghs_tele"}, {"ghsAddress", "ghs_address"}};
    static const char* const customer[][2] = {
        {"khName", "kh_name"}, {"khLxr", "kh_lxr"}, {"khTele", "kh_tele"}, {"khAddress", "kh_address"}, {"khNote", "kh_note"}};
    const bool isCustomer = side == Side::Customer;
    const Row p(c, isCustomer ? QStringLiteral("select * from jxc_khxx where kh_sn=?") : QStringLiteral("select * from jxc_ghsxx where ghs_sn=?"),
                {code});
    const auto& fields = isCustomer ? customer : supplier;
    const size_t count = isCustomer && withNote ? 5 : 4;
    std::vector<std::pair<QString, QString>> values;
    for (size_t i = 0; i < count; ++i) values.emplace_back(QString::fromLatin1(fields[i][0]), p[fields[i][1]]);
    return values;
}

PrintVariables printVariables(db::Connection& conn, const QString& number, const QString& key)
{
    PrintVariables v;
    const DocTypeInfo* t = docTypeByPrintKey(key);
    if (!t) {
        return v;
    }
    const HeaderColumns& c = t->h;
    v.clearFirst = t->print.clearsVariables;
    auto set = [&v](const char* name, const QString& value) { v.values.emplace_back(QString::fromLatin1(name), value); };
    for (auto& value : companyPrintValues()) v.values.push_back(std::move(value));
    // The header's number and the quantity pattern of the grids, so that every page of a print
    // shows the number (padding rows carry none) and quantities read as on screen.
    set("gldjh", number);
    fmt::NumberFormat qty;
    setQtyColumnFormat(qty);
    set("qtyFormat", qty.displayFormat);
    const db::Params no{number};
    auto partner = [&v, &conn, t](const QString& sn, bool withNote) {
        for (auto& value : partnerPrintValues(conn, t->side, sn, withNote)) v.values.push_back(std::move(value));
    };
    const QString header = QString::fromLatin1(t->header);
    switch (t->type) {
    case DocType::CJ:
    case DocType::XS:
    case DocType::CT:
    case DocType::XT: {
        const bool isReturn = t->type == DocType::CT || t->type == DocType::XT;
        const bool customer = t->side == Side::Customer;
        const Row h(conn, QStringLiteral("select * from %1 where gl_djh=?").arg(header), no);
        set("jhDate", h[c.date]);
        set("Note", h[c.note]);
        set("checker", h[c.checker]);
        set("chkrq", h[c.checkDate]);
        if (!isReturn) {
            // A sale without a discount prints 0.
            set("xxyh", customer && h[c.discount].isEmpty() ? QStringLiteral("0") : h[c.discount]);
            set("xxyf", h[c.payable]);
            set("xxsf", h[c.paid]);
        }
        // The maker prints on a return as on a receipt or a sale.
        set("aName", h[c.maker]);
        if (!isReturn) set("gldjh2", h[c.number2]);
        if (customer) {
            customerBalances(conn, v, h[c.partner], h[c.status], h[c.settlement], fmt::textToFloat(h[c.payable]),
                             fmt::textToFloat(h[c.paid]));
        }
        // A customer return's amounts are stored negative and print positive.
        const bool positive = isReturn && customer;
        set("yf", moneyToCapital(positive ? negated(h[c.payable]) : h[c.payable]));
        set("sf", moneyToCapital(positive ? negated(h[c.paid]) : h[c.paid]));
        partner(h[c.partner], customer && !isReturn);
        break;
    }
    case DocType::SC:
    case DocType::ST:
    case DocType::LY:
    case DocType::LT: {
        const Row h(conn, QStringLiteral("select a.*,c.de_name from %1 a,jxc_dept c where a.%2=c.de_sn and a.gl_djh=?")
                        .arg(header, QString::fromLatin1(c.partner)),
                    no);
        set("jhDate", h[c.date]);
        set("deName", h["de_name"]);
        set("checker", h[c.checker]);
        set("chkrq", h[c.checkDate]);
        set("Note", h[c.note]);
        set("aName", h[c.maker]);
        break;
    }
    case DocType::PD: {
        const Row h(conn, QStringLiteral("select * from %1 where gl_djh=?").arg(header), no);
        set("jhDate", h[c.date]);
        set("Note", h[c.note]);
        set("aName", h[c.maker]);
        break;
    }
    }
    return v;
}

}  // namespace jxc::posting
