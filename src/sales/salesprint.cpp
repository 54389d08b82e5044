/*
 * Builds the name and value pairs that a sale's report prints before the sale is saved. The
 * customer's contact and balance are read from the database, the other values come from the given
 * EntryPrint, and nothing is written.
 */
#include "sales/salesprint.h"

#include "core/textsafe.h"
#include "platform/db/query.h"
#include "platform/format/formatfloat.h"
#include "platform/format/numtext.h"
#include "posting/balances.h"

namespace jxc::sales {

QList<std::pair<QString, QString>> entryPrintVariables(db::Connection& c, const EntryPrint& e)
{
    db::Query k(&c, QStringLiteral("entryPrintCustomer"));
    k.open(QStringLiteral("select kh_lxr,kh_tele,kh_address,kh_note from jxc_khxx where kh_sn=?"), {e.customer});
    // An unknown customer code gives empty contact texts, so the report still gets these
    // variables.
    auto field = [&](const char* f) { return k.isEmpty() ? QString() : k.field(QString::fromLatin1(f)).asString(); };
    const double discount = e.settlement == 0 ? e.payable - e.received : 0.0;
    const double balance = fmt::textToFloat(posting::getLatestBalance(c, e.customer, posting::Side::Customer));
    // With 100 payable, 95 received and a balance of 20, settlement 0 gives a discount of 5 and 20
    // owed; settlement 1 gives no discount and 25 owed.
    const double owed = e.settlement == 1 ? balance + e.payable - e.received : balance;
    auto money = [](double v) { return fmt::floatToText(v); };
    // checker and chkrq stay empty, as an unsaved sale has no audit yet. The amounts in capitals
    // are made from figures formatted to two decimals.
    return {
        {QStringLiteral("qtyFormat"), e.qtyFormat},
        {QStringLiteral("gldjh"), e.number},
        {QStringLiteral("khName"), e.customerName},
        {QStringLiteral("khLxr"), field("kh_lxr")},
        {QStringLiteral("khTele"), field("kh_tele")},
        {QStringLiteral("khAddress"), field("kh_address")},
        {QStringLiteral("khNote"), field("kh_note")},
        {QStringLiteral("jhDate"), e.date},
        {QStringLiteral("Note"), e.note},
        {QStringLiteral("aName"), e.operatorName},
        {QStringLiteral("gldjh2"), e.number2},
        {QStringLiteral("checker"), QString()},
        {QStringLiteral("chkrq"), QString()},
        {QStringLiteral("xxyh"), money(discount)},
        {QStringLiteral("xxyf"), money(e.payable)},
        {QStringLiteral("xxsf"), money(e.received)},
        {QStringLiteral("yf"), moneyToCapital(fmt::formatFloat(QStringLiteral("#.00"), e.payable))},
        {QStringLiteral("sf"), moneyToCapital(fmt::formatFloat(QStringLiteral("#.00"), e.received))},
        {QStringLiteral("ljqkje"), money(owed)},
    };
}

}  // namespace jxc::sales
