/*
 * Records receivables, payables, collections and payments as pending rows of jxc_ysyfk_dj and
 * moves them into and out of the partner ledger jxc_ysyfk. Two static tables expand into four
 * AccountConfig objects; each AccountService refers to one, so shared methods serve all kinds
 * through its column names, texts and payment flag. Modify, audit, cancel and remove run through
 * guarded, which re-reads the row inside a transaction before writing; auditAll makes the same
 * check per row in one shared transaction. Auditing goes from markAudited to postLedger, and
 * cancel later finds those ledger rows by number, type and partner.
 */
#include "finance/accounts.h"

#include "core/dbo.h"
#include "core/displayformat.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/textsafe.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"
#include "platform/format/datetime.h"
#include "platform/format/formatfloat.h"
#include "platform/format/numtext.h"
#include "posting/balances.h"
#include "posting/decimals.h"
#include "posting/rounding.h"
#include "platform/format/u16.h"

#include <cmath>
#include <optional>

namespace jxc::finance {

namespace {

// A registration's note is stored as every other typed note is: sanitised, trimmed.
QString storedNote(const QString& typed) { return safeSqlText(typed.trimmed()); }

// What one side of the partner ledger gives its two kinds: the partner table and the texts named
// after the partner, and the round-off rows a collection or payment books.
struct SideRow {
    posting::Side side;
    const char16_t* code;       // "kh": the ledger's k_type and the partner table's column prefix
    const char16_t* table;      // "jxc_khxx"
    const char16_t* partner;    // "客户"
    const char16_t* balance;    // "应收金额："
    const char16_t* roundPrefix;  // "YS": the round-off row's number and k_djlx
    const char16_t* roundKind;  // "应收款": the round-off row books on the side's own account
    const char16_t* roundNote;  // "收款单抹零登记："
    const char16_t* roundFlag;  // "xs": the stock-ledger row that shows the amount forgiven
};

// What one kind gives of its own; its captions, questions, refusal and log texts are made from
// its noun ("应收款": "增加应收款", "您确定要审核该应收款信息吗！", "应收款不能为0！" ...).
struct KindRow {
    AccountKind kind;
    posting::Side side;
    const char16_t* cls;         // "Yskdj": TF_Yskdj and its dialog TF_Yskdj_Sele
    const char16_t* noun;        // "应收款"
    const char16_t* prefix;      // "YS"
    bool payment;
    int auditRight;
    int openRight;
    const char16_t* rightText;   // "应收登记！"
    const char16_t* amount;      // "应收金额": the grid column, and with "：" the dialog's label
    const char16_t* deleteNoun;  // the delete question's noun where it is not the kind's own
    const char16_t* draftNoun;   // the add and modify logs' noun where it is not the kind's own
    const char16_t* singleTemplate;
    const char16_t* listTemplate;
    const char16_t* listDataset;
};

// The order matters: sideRow takes index 0 for Customer and index 1 for anything else, without
// looking at the side field of the row it returns.
const SideRow kSides[] = {
    {posting::Side::Customer, u"kh", u"jxc_khxx", u"客户", u"应收金额：", u"YS", u"应收款", u"收款单抹零登记：", u"xs"},
    {posting::Side::Supplier, u"ghs", u"jxc_ghsxx", u"供货商", u"应付金额：", u"YF", u"应付款", u"付款单抹零登记：", u"cj"},
};

// Rows in the order of AccountKind.
const KindRow kKinds[] = {
    {AccountKind::Receivable, posting::Side::Customer, u"Yskdj", u"应收款", u"YS", false, 7, 1, u"应收登记！",
     u"应收金额", nullptr, nullptr, u"ysyfysk.fr3", u"yskdjb.fr3", u"yskdj"},
    {AccountKind::Payable, posting::Side::Supplier, u"Yfkdj", u"应付款", u"YF", false, 9, 4, u"应付登记！",
     u"应付金额", nullptr, u"未审核应付款", u"ysyfyfk.fr3", u"yfkdjb.fr3", u"yfkdj"},
    {AccountKind::Collection, posting::Side::Customer, u"Ysksk", u"收款", u"SK", true, 8, 2, u"收款登记！",
     u"收款金额", u"应收款", nullptr, u"ysyfskd.fr3", u"skdjb.fr3", u"frxDBDataset1"},
    {AccountKind::Payment, posting::Side::Supplier, u"Yfkfk", u"付款", u"FK", true, 10, 5, u"付款登记！",
     u"付款金额", nullptr, nullptr, u"ysyffkd.fr3", u"fkdjb.fr3", u"frxDBDataset1"},
};

const SideRow& sideRow(posting::Side side) { return kSides[side == posting::Side::Customer ? 0 : 1]; }

// Expands one compact KindRow and its SideRow into the full set of texts and column names. For
// Collection the noun "收款" gives the caption "收款登记" and the refusal "收款不能为0！", while the customer
// side's code "kh" gives the columns kh_sn and kh_name. A changed noun therefore changes
// questions, log texts and, through djtxt and fkfs, values stored in new rows.
AccountConfig configOf(const KindRow& k)
{
    const SideRow& sd = sideRow(k.side);
    const QString noun = s(k.noun);
    const QString partner = s(sd.partner);
    const QString code = s(sd.code);
    const QString roundKind = s(sd.roundKind);
    AccountConfig c{};
    c.kind = k.kind;
    c.side = k.side;
    c.sideCode = code;
    c.partnerTable = s(sd.table);
    c.partnerSn = code + QStringLiteral("_sn");
    c.partnerName = code + QStringLiteral("_name");
    c.partnerJm = code + QStringLiteral("_jm");
    c.partnerForbid = code + QStringLiteral("_forbid");
    c.partnerLabel = partner + QStringLiteral("名称：");
    c.groupCaption = partner + QStringLiteral("信息");
    c.balanceLabel = s(sd.balance);
    c.partnerColumnCaption = partner + QStringLiteral("名称");
    c.noPartner = QStringLiteral("请选择") + partner + QStringLiteral("！");
    c.roundPrefix = s(sd.roundPrefix);
    // Built from the side's noun and not the kind's: a collection's round-off is booked as
    // "增加应收款(抹零)", a change to the receivable, although the collection itself is booked as "收款".
    c.roundDjtxt = QStringLiteral("增加") + roundKind + QStringLiteral("(抹零)");
    c.roundFkfs = roundKind;
    c.roundNote = s(sd.roundNote);
    c.roundFlag = s(sd.roundFlag);

    c.windowClass = QStringLiteral("TF_") + s(k.cls);
    c.dialogClass = c.windowClass + QStringLiteral("_Sele");
    c.caption = noun + QStringLiteral("登记");
    c.addCaption = QStringLiteral("增加") + noun;
    c.modiCaption = QStringLiteral("修改") + noun;
    c.prefix = s(k.prefix);
    // A registration books "增加应收款" on the account it names; a collection or payment is booked
    // as itself and names no account.
    c.djtxt = k.payment ? noun : c.addCaption;
    // Left empty for a collection or payment; modify writes the same empty k_fkfs again for these
    // kinds, so both paths store alike.
    c.fkfs = k.payment ? QString() : noun;
    c.payment = k.payment;
    c.auditRight = k.auditRight;
    c.openRight = k.openRight;
    c.rightText = s(k.rightText);
    c.amountLabel = s(k.amount) + QStringLiteral("：");
    c.amountCaption = s(k.amount);
    c.zeroAmount = noun + QStringLiteral("不能为0！");
    c.auditQuestion = QStringLiteral("您确定要审核该%1信息吗！").arg(noun);
    c.cancelQuestion = QStringLiteral("您确定要取消审核该%1信息吗！").arg(noun);
    // Collection supplies its own noun here, so its delete question speaks of "应收款"; the other
    // three kinds have nullptr and fall back to their noun.
    c.deleteQuestion = QStringLiteral("您确定要删除该%1信息吗！").arg(k.deleteNoun ? s(k.deleteNoun) : noun);
    // Applies to the add and modify logs alone. Payable logs a draft as "增加未审核应付款" but its audit
    // as "审核应付款", because logAudit and logCancel below keep the plain noun.
    const QString draftNoun = k.draftNoun ? s(k.draftNoun) : noun;
    const QString whom = QStringLiteral("，") + partner + QStringLiteral("：");
    c.logAdd = QStringLiteral("增加") + draftNoun + whom;
    c.logModify = QStringLiteral("修改") + draftNoun + whom;
    c.logAudit = QStringLiteral("审核") + noun + whom;
    c.logCancel = QStringLiteral("取消审核") + noun + whom;
    c.singleTemplate = s(k.singleTemplate);
    c.listTemplate = s(k.listTemplate);
    c.listDataset = s(k.listDataset);
    return c;
}

// Built once at program start and kept until exit, which lets AccountService hold a plain
// reference to an entry. The entries are listed by hand, so a further AccountKind needs a row in
// kKinds and an entry here. Static objects in other source files must not read this table in their
// constructors, as it may not be filled yet.
const AccountConfig kConfigs[] = {configOf(kKinds[0]), configOf(kKinds[1]), configOf(kKinds[2]), configOf(kKinds[3])};

QString today() { return fmt::dateText(fmt::today()); }

// Amounts are stored at 8 decimals; a zero amount is one that rounds to zero there.
bool isZero(double v) { return posting::same8(v, 0.0); }

// Rounding comes before formatting so that binary noise does not reach a log text: 0.1 + 0.2 is
// brought back to 0.3 first.
QString amountText(double v) { return fmt::floatToText(posting::keep8(v)); }

}  // namespace

// Indexes by the enum's numeric value without a range check, so kConfigs, kKinds and AccountKind
// must keep one common order.
const AccountConfig& accountConfig(AccountKind kind) { return kConfigs[static_cast<int>(kind)]; }

// Accepts the window class or its "_Sele" dialog class and returns the same entry for both. The
// pointer refers to the static table, so the caller must not delete it.
const AccountConfig* accountConfigFor(const QString& className)
{
    for (const AccountConfig& c : kConfigs)
        if (c.windowClass == className || c.dialogClass == className) return &c;
    return nullptr;
}

AccountService::AccountService(AccountKind kind) : cfg_(accountConfig(kind)) {}

// Loads one registration with its partner's name. The left join keeps a row whose partner code is
// absent from the partner table, so it can still be found and acted on. Columns are fetched by
// position, hence the select list and the indexes below must change together. An unknown id gives
// a default Registration with found still false, which refusal turns into NotFound.
Registration AccountService::read(qint64 id) const
{
    Registration r;
    db::Statement st(currentDb(),
                     QStringLiteral("select a.id,a.gl_djh,a.k_rq,a.k_ghskh,a.k_note,a.k_yfje,a.k_sfje,a.k_mlje,a.k_qcje,"
                                    "a.k_yhje,a.k_flag,a.k_fkfs,a.k_djtxt,a.k_djlx,a.k_type,a.a_name,a.u_sn,a.gl_djh2,"
                                    "a.k_check,b.%1 from jxc_ysyfk_dj a left join %2 b on b.%3=a.k_ghskh where a.id=?")
                         .arg(cfg_.partnerName, cfg_.partnerTable, cfg_.partnerSn));
    st.bind(1, id);
    if (!st.next()) return r;
    r.found = true;
    r.id = st.integer(0);
    r.number = st.text(1);
    r.date = st.text(2);
    r.partner = st.text(3);
    r.note = st.text(4);
    r.due = st.real(5);
    r.paid = st.real(6);
    r.roundOff = st.real(7);
    r.opening = st.real(8);
    r.discount = st.real(9);
    r.flag = static_cast<int>(st.integer(10));
    r.fkfs = st.text(11);
    r.djtxt = st.text(12);
    r.djlx = st.text(13);
    r.type = st.text(14);
    r.maker = st.text(15);
    r.handler = st.text(16);
    r.number2 = st.text(17);
    // A NULL k_check counts as pending, the same as 0.
    r.audited = !st.isNull(18) && st.integer(18) != 0;
    r.partnerName = st.text(19);
    return r;
}

QString AccountService::partnerName(const QString& partner) const
{
    // Table and column names cannot be bound as SQL parameters, so they are put into the text from
    // the fixed configuration; the partner code itself is bound.
    return db::scalarText(currentDb(),
                          QStringLiteral("select %1 from %2 where %3=?").arg(cfg_.partnerName, cfg_.partnerTable, cfg_.partnerSn),
                          {partner});
}

QString AccountService::balanceLabel(const QString& partner) const
{
    // The latest row is the one with the greatest date, and among rows of the same date the one
    // with the highest id, so a posting added later on that day decides the label.
    db::Statement st(currentDb(), QStringLiteral("select k_ljje from jxc_ysyfk where k_ghskh=? and k_type=? "
                                                 "order by k_rq desc,id desc limit 1"));
    st.bind(1, partner).bind(2, cfg_.sideCode);
    if (!st.next()) return {};
    return moneyText(posting::roundTo(st.real(0), 2));
}

// Has to be paired with listParams: the placeholders stand in the order prefix, start, end and,
// when onePartner is set, partner. The flag must be true exactly when the partner given to
// listParams is not empty, or the counts differ. Unlike read, this is an inner join, so a
// registration whose partner code is not in the partner table does not appear in the list.
QString AccountService::listSql(bool onePartner) const
{
    QString sql = QStringLiteral("select a.*,c.%1 from jxc_ysyfk_dj a,%2 c where a.k_ghskh=c.%3 and a.k_djlx=? "
                                 "and a.k_rq>=? and a.k_rq<=? ")
                      .arg(cfg_.partnerName, cfg_.partnerTable, cfg_.partnerSn);
    if (onePartner) sql += QStringLiteral("and a.k_ghskh=? ");
    return sql + QStringLiteral("order by a.id desc");
}

QVariantList AccountService::listParams(const QString& d1, const QString& d2, const QString& partner) const
{
    // The whole end day, also rows stamped with a time after 23:59:00.
    QVariantList p{cfg_.prefix, d1, d2 + QStringLiteral(" 23:59:59")};
    if (!partner.isEmpty()) p << partner;
    return p;
}

// Checks the input, confirms the partner inside the transaction, draws the number and inserts one
// pending row plus a log entry. The ledger is left alone until the audit. The zero test works on
// the rounded value, so 0.000000001 is refused, whereas a negative amount passes.
cmd::Outcome AccountService::add(const RegistrationInput& in, qint64* id, QString* number)
{
    if (in.partner.isEmpty()) return cmd::Outcome::refused(cfg_.noPartner);
    if (isZero(in.amount)) return cmd::Outcome::refused(cfg_.zeroAmount);
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    // Separates a code that does not exist from a partner whose stored name is empty; the returned
    // text alone could not tell them apart.
    bool known = false;
    const QString name = db::scalarText(
        c, QStringLiteral("select %1 from %2 where %3=?").arg(cfg_.partnerName, cfg_.partnerTable, cfg_.partnerSn),
        {in.partner}, &known);
    if (!known) return cmd::Outcome::refused(cfg_.noPartner);
    // Drawn now, over the ledger and the registrations, so another workstation's save in between
    // and numbers only the ledger holds (round-off rows) are not drawn again.
    const QString no = getDocNo(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), cfg_.prefix, in.date);
    // The amount goes into exactly one of the two columns and the other gets 0. This lets
    // postLedger use a single formula, balance + due - paid, for all four kinds. A round-off given
    // with a receivable or payable is dropped here.
    const double due = cfg_.payment ? 0.0 : posting::keep8(in.amount);
    const double paid = cfg_.payment ? posting::keep8(in.amount) : 0.0;
    const double round = cfg_.payment ? posting::keep8(in.roundOff) : 0.0;
    c.exec(QStringLiteral("insert into jxc_ysyfk_dj (gl_djh,k_rq,k_ghskh,k_type,k_djlx,k_djtxt,k_fkfs,k_yfje,k_sfje,"
                          "k_yhje,k_qcje,k_ljje,k_mlje,k_flag,k_note,k_check,k_checker,k_chkrq,a_name,u_sn,gl_djh2) "
                          "values (?,?,?,?,?,?,?,?,?,0,0,0,?,?,?,?,'','',?,'','')"),
           {no, in.date, in.partner, cfg_.sideCode, cfg_.prefix, cfg_.djtxt, cfg_.fkfs, due, paid, round,
            cfg_.payment ? -1 : 1, storedNote(in.note), false, adminName});
    // Read straight after the insert, before log runs further statements on the same connection.
    const qint64 newId = c.lastInsertId();
    log(c, cfg_.logAdd, name, in.amount);
    tx.commit();
    // The caller's variables are filled after the commit, so an exception on the way leaves them
    // as they were.
    if (id) *id = newId;
    if (number) *number = no;
    return cmd::Outcome::done();
}

// Decides whether a command may act on the registration; an empty optional means it may. Audit and
// cancel on a row already in the target state answer with "nothing" and a reason code, while
// modify and delete on an audited row are refused with a text for the user. The missing row is
// tested first because audited is meaningless then.
std::optional<cmd::Outcome> AccountService::refusal(const Registration& r, State wanted)
{
    if (!r.found) return cmd::Outcome::nothing(NotFound);
    switch (wanted) {
    case State::ToAudit:
        if (r.audited) return cmd::Outcome::nothing(AlreadyAudited);
        break;
    case State::ToCancel:
        if (!r.audited) return cmd::Outcome::nothing(AlreadyPending);
        break;
    case State::ToModify:
        if (r.audited) return cmd::Outcome::refused(kAuditedNoModify, AlreadyAudited);
        break;
    case State::ToDelete:
        if (r.audited) return cmd::Outcome::refused(kAuditedNoDelete, AlreadyAudited);
        break;
    }
    return std::nullopt;
}

// Common frame of the commands on one registration. A null question skips both the early state
// check and the asking. Otherwise a value from ask ends the command before a transaction is
// opened. The callback runs after the second check and should work from the Registration it is
// handed, since that is the state read inside the transaction. An exception from it bypasses the
// commit.
cmd::Outcome AccountService::guarded(qint64 id, State wanted, const QString* question, const cmd::Answers& answers,
                                     const std::function<void(db::Connection&, const Registration&)>& write)
{
    if (question) {
        // Asked only of a registration the command can still act on.
        if (auto no = refusal(read(id), wanted)) return *no;
        if (auto q = answers.ask(*question)) return *q;
    }
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    // Read again inside: another workstation may have changed, audited or deleted it since the
    // list showed it.
    const Registration r = read(id);
    if (auto no = refusal(r, wanted)) return *no;
    write(c, r);
    tx.commit();
    return cmd::Outcome::done();
}

void AccountService::log(db::Connection& c, const QString& what, const QString& partnerName, double amount) const
{
    writeLog(c, adminName, what + partnerName + QStringLiteral("，金额：") + amountText(amount));
}

// Zero is refused before the row is looked up, so this answer comes first even for an audited or
// missing registration. The partner in the input is ignored, and the log takes the name from the
// row that was read. Collections and payments rewrite k_sfje and k_mlje, the other kinds k_yfje,
// matching the columns add filled.
cmd::Outcome AccountService::modify(qint64 id, const RegistrationInput& in)
{
    if (isZero(in.amount)) return cmd::Outcome::refused(cfg_.zeroAmount);
    return guarded(id, State::ToModify, nullptr, {}, [&](db::Connection& c, const Registration& r) {
        if (cfg_.payment)
            c.exec(QStringLiteral("update jxc_ysyfk_dj set a_name=?,k_fkfs='',u_sn='',k_sfje=?,k_note=?,k_rq=?,k_mlje=? "
                                  "where id=?"),
                   {adminName, posting::keep8(in.amount), storedNote(in.note), in.date, posting::keep8(in.roundOff), id});
        else
            c.exec(QStringLiteral("update jxc_ysyfk_dj set a_name=?,u_sn='',k_yfje=?,k_note=?,k_rq=? where id=?"),
                   {adminName, posting::keep8(in.amount), storedNote(in.note), in.date, id});
        log(c, cfg_.logModify, r.partnerName, in.amount);
    });
}

// Writes the ledger rows for one audit and then re-chains the balances. It takes no connection and
// fetches the current one, so the caller's transaction must be open on that same connection;
// markAudited is its caller, from audit and auditAll.
void AccountService::postLedger(const Registration& r)
{
    db::Connection& c = currentDb();
    // The new rows follow the partner's last row up to their date; the rows up to that one keep
    // their balances, so the re-chain starts there.
    const posting::ChainPoint last = posting::lastRowUpTo(c, r.partner, cfg_.side, r.date);
    // With a last balance of 100, a receivable of 30 gives 130 and a collection of 50 gives 50,
    // since one of due and paid is 0 in the rows add writes.
    const double running = posting::keep8(last.balance + r.due - r.paid);
    const QString ins = QStringLiteral(
        "insert into jxc_ysyfk (gl_djh,gl_djh2,k_rq,k_ghskh,k_type,a_name,u_sn,k_djlx,k_djtxt,k_fkfs,k_yfje,k_sfje,"
        "k_yhje,k_qcje,k_note,k_flag,k_ljje) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    c.exec(ins, {r.number, QString(), r.date, r.partner, cfg_.sideCode, r.maker, r.handler, r.djlx, r.djtxt, r.fkfs,
                 r.due, r.paid, r.discount, r.opening, r.note, r.flag, running});
    if (cfg_.payment && !isZero(r.roundOff)) {
        // The round-off's own number, drawn here so that it cannot be taken between the draw and the row,
        // from the registration's stored date (markAudited has refused one that is not a date).
        const QString wn = getDocNo(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), cfg_.roundPrefix, r.date);
        // Stored as a negative due, so the amount forgiven lowers the balance. With 100 open, 99.5
        // paid and 0.5 rounded off, the payment row leaves 0.5 and this row of -0.5 brings it to
        // 0. The insert below carries the payment row's running balance; the re-chain at the end
        // starts before both rows.
        const double due = posting::keep8(-r.roundOff);
        const QString note = cfg_.roundNote + r.number;
        // The second column, gl_djh2, holds the registration's number here and is empty in the
        // main row. Cancel depends on it to find the round-off, whose own number comes from a
        // different prefix.
        c.exec(ins, {wn, r.number, r.date, r.partner, cfg_.sideCode, r.maker, r.handler, cfg_.roundPrefix,
                     cfg_.roundDjtxt, cfg_.roundFkfs, due, 0.0, 0.0, r.opening, note, 1, running});
        // Stored as id2 in the stock-ledger row, together with the registration's number in
        // gl_djh2. Cancel matches on both, so they must stay in step with its delete.
        const qint64 roundId = c.lastInsertId();
        // Moves no stock: it only lets the sales (purchase) statistics see the amount forgiven.
        c.exec(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gl_dj,gl_sl,"
                              "gl_zje,gl_lr,a_name,ghs_sn,ghs_name,gg_name,color_name,gl_sysl,gl_fdmc,gl_dqkc,gl_note,"
                              "gl_kc,gl_pjjj,gl_kczje,gl_checker,gl_chkrq,gl_sqsl,gl_sqje,t_ph,id2,gl_djh2) "
                              "values (?,?,?,'00000000','优惠商品','YHSP','',0,0,?,?,?,?,?,'','',0,'',0,?,0,0,0,?,?,0,0,'',?,?)"),
               {cfg_.roundFlag, wn, r.date, due, cfg_.side == posting::Side::Customer ? due : 0.0, r.maker, r.partner,
                r.partnerName, note, r.maker, today(), roundId, r.number});
    }
    // Runs after the inserts so that the new rows and those dated later are all covered.
    posting::recalcBalancesAfter(c, r.partner, cfg_.side, r.date, last);
}

// Carries out the audit of a row already checked as pending, inside the caller's transaction. Both
// refusals are thrown instead of returned, which takes the caller past its commit. The ledger is
// posted first, then the registration is marked with auditor and day, then logged.
void AccountService::markAudited(db::Connection& c, const Registration& r)
{
    // Reports select on the stored text: a date none of them would find is refused before the
    // ledger is touched, and the whole command (a "审核全部" too) is rolled back.
    if (const QString date = storedDateRefusal(r.date, r.number); !date.isEmpty()) throw db::DbError(date);
    if (const QString settled = settledPeriodRefusal(c, r.date, r.number); !settled.isEmpty()) throw db::DbError(settled);
    postLedger(r);
    c.exec(QStringLiteral("update jxc_ysyfk_dj set k_check=?,k_checker=?,k_chkrq=? where id=?"),
           {true, adminName, today(), r.id});
    log(c, cfg_.logAudit, r.partnerName, r.amount(cfg_.payment));
}

cmd::Outcome AccountService::audit(qint64 id, const cmd::Answers& answers, bool ask)
{
    return guarded(id, State::ToAudit, ask ? &cfg_.auditQuestion : nullptr, answers,
                   [&](db::Connection& c, const Registration& r) { markAudited(c, r); });
}

// Reverses an audit by removing its rows, re-chaining from the registration's date and marking it
// pending, all in the transaction guarded opened.
cmd::Outcome AccountService::cancel(qint64 id, const cmd::Answers& answers)
{
    return guarded(id, State::ToCancel, &cfg_.cancelQuestion, answers, [&](db::Connection& c, const Registration& r) {
        // Its own ledger row only: the one of its number, type and partner (two registrations that came
        // to share a number each keep theirs; the one whose amounts match goes first).
        const qint64 own = db::scalarText(c,
                                          QStringLiteral("select id from jxc_ysyfk where k_ghskh=? and k_type=? and gl_djh=? "
                                                         "and k_djlx=? order by case when k_rq=? and round(k_yfje,8)=? "
                                                         "and round(k_sfje,8)=? then 0 else 1 end,id"),
                                          {r.partner, cfg_.sideCode, r.number, r.djlx, r.date, posting::keep8(r.due),
                                           posting::keep8(r.paid)})
                               .toLongLong();
        // No matching row yields an empty text and thus 0, so nothing is deleted and the cancel
        // still goes on to re-chain and mark the row pending.
        if (own > 0) c.exec(QStringLiteral("delete from jxc_ysyfk where id=?"), {own});
        if (cfg_.payment) {
            // Searched by gl_djh2 and the round-off prefix. The expected amount is negated as in
            // postLedger, so a round-off of 0.5 prefers the row with -0.5; if none matches, the
            // lowest id is taken.
            const qint64 round = db::scalarText(c,
                                                QStringLiteral("select id from jxc_ysyfk where k_ghskh=? and k_type=? and gl_djh2=? "
                                                               "and k_djlx=? order by case when round(k_yfje,8)=? then 0 else 1 end,id"),
                                                {r.partner, cfg_.sideCode, r.number, cfg_.roundPrefix, posting::keep8(-r.roundOff)})
                                     .toLongLong();
            if (round > 0) {
                // The stock-ledger row goes together with the ledger row it points to through id2,
                // so the statistics no longer count the amount forgiven.
                c.exec(QStringLiteral("delete from jxc_goodslist where g_sn='00000000' and gl_flag=? and id2=? and gl_djh2=?"),
                       {cfg_.roundFlag, round, r.number});
                c.exec(QStringLiteral("delete from jxc_ysyfk where id=?"), {round});
            }
        }
        // Must follow the deletes, otherwise the removed rows would still count in the new
        // balances.
        posting::recalcBalances(c, r.partner, cfg_.side, r.date);
        c.exec(QStringLiteral("update jxc_ysyfk_dj set k_check=?,k_checker='',k_chkrq='' where id=?"), {false, id});
        log(c, cfg_.logCancel, r.partnerName, r.amount(cfg_.payment));
    });
}

cmd::Outcome AccountService::remove(qint64 id, const cmd::Answers& answers)
{
    return guarded(id, State::ToDelete, &cfg_.deleteQuestion, answers, [&](db::Connection& c, const Registration& r) {
        c.exec(QStringLiteral("delete from jxc_ysyfk_dj where id=?"), {id});
        // The registration was read before the delete, so its paid amount and linked number are
        // still at hand. Rows written by add have an empty gl_djh2, and modify leaves that column
        // alone, so they skip this part.
        if (cfg_.payment && !r.number2.isEmpty()) {
            if (cfg_.side == posting::Side::Customer) {
                c.exec(QStringLiteral("update jxc_lsxsd set ls_hkje=ls_hkje-? where gl_djh=?"), {r.paid, r.number2});
                // Keeps the sale's collected amount from going below zero: 80 less 100 would be
                // -20 and is set to 0.
                c.exec(QStringLiteral("update jxc_lsxsd set ls_hkje=0 where ls_hkje<0 and gl_djh=?"), {r.number2});
            } else {
                c.exec(QStringLiteral("update jxc_jhd set j_hkje=j_hkje-? where gl_djh=?"), {r.paid, r.number2});
            }
        }
    });
}

// Audits the pending rows among the ids in one transaction, so either all of them are posted or
// none. An empty list ends without a question. The counter is cleared at the start and set after
// the commit, so it reads 0 when the question is still open or a row raises an error.
cmd::Outcome AccountService::auditAll(const QList<qint64>& ids, const cmd::Answers& answers, int* audited)
{
    if (audited) *audited = 0;
    if (ids.isEmpty()) return cmd::Outcome::nothing();
    if (auto q = answers.ask(kAuditAllQuestion)) return *q;
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    int m = 0;
    for (qint64 id : ids) {
        const Registration r = read(id);
        // Missing or already audited rows are passed over without stopping the run. An id listed
        // twice is posted once, because the second read sees the mark set by the first.
        if (refusal(r, State::ToAudit)) continue;
        markAudited(c, r);
        ++m;
    }
    tx.commit();
    if (audited) *audited = m;
    // The first figure counts all ids passed in, skipped ones included: five ids with two audited
    // before give 5 and 3.
    return cmd::Outcome::done(QStringLiteral("审核完成，共 %1 个单据，\r\n\r\n审核成功 %2 个单据。").arg(ids.size()).arg(m));
}

// Expects one bound parameter, the registration number. If two registrations share that number,
// both rows are returned in id order, while printFigures uses the first of them that it finds.
QString AccountService::printSql() const
{
    return QStringLiteral("select a.*,c.%1 from jxc_ysyfk_dj a,%2 c where a.k_ghskh=c.%3 and a.gl_djh=? order by a.id")
        .arg(cfg_.partnerName, cfg_.partnerTable, cfg_.partnerSn);
}

// Returns two empty texts when the number is unknown.
AccountService::PrintFigures AccountService::printFigures(const QString& number) const
{
    PrintFigures f;
    db::Statement st(currentDb(), QStringLiteral("select k_ghskh,k_yfje,k_sfje,k_check from jxc_ysyfk_dj where gl_djh=? "
                                                 "order by id"));
    st.bind(1, number);
    if (!st.next()) return f;
    const QString partner = st.text(0);
    const double due = st.real(1);
    const double paid = st.real(2);
    const bool audited = !st.isNull(3) && st.integer(3) != 0;
    // The ledger already includes an audited registration, so its due must not be added again.
    // With a ledger balance of 100 and a receivable of 30, the pending print shows 130; after the
    // audit the ledger itself holds 130 and is shown unchanged.
    double bal = posting::getLatestBalance(currentDb(), partner, cfg_.side).toDouble();
    // A pending registration shows the balance it will make; a pending collection the balance before it.
    if (!cfg_.payment && !audited) bal += due;
    f.balance = fmt::floatToText(posting::keep8(bal));
    f.capitals = moneyToCapital(fmt::formatFloat(QStringLiteral("#.00"), cfg_.payment ? paid : due));
    return f;
}

// The question comes before the check of the pick, so a typed name without a pick is refused after
// the user has agreed. With an empty name box the partner argument is ignored and the whole side
// is recomputed.
cmd::Outcome recomputeBalances(posting::Side side, const QString& nameBox, const QString& partner,
                               const QString& date, const cmd::Answers& answers, int* partners)
{
    const bool customer = side == posting::Side::Customer;
    if (partners) *partners = 0;
    if (auto q = answers.ask(kRecomputeQuestion)) return *q;
    if (!nameBox.trimmed().isEmpty() && partner.isEmpty())
        return cmd::Outcome::refused(customer ? QStringLiteral("请选择客户！") : QStringLiteral("请选择供货商！"));
    const QString table = customer ? QStringLiteral("jxc_khxx") : QStringLiteral("jxc_ghsxx");
    const QString sn = customer ? QStringLiteral("kh_sn") : QStringLiteral("ghs_sn");
    db::Connection& c = currentDb();
    db::Transaction tx(c);
    QStringList codes;
    {
        // The codes are collected first and the block then ends the statement, so the
        // recalculation does not write while this query is still open.
        QString sql = QStringLiteral("select %1 from %2").arg(sn, table);
        if (!nameBox.trimmed().isEmpty()) sql += QStringLiteral(" where %1=?").arg(sn);
        db::Statement st(c, sql + QStringLiteral(" order by id"));
        if (!nameBox.trimmed().isEmpty()) st.bind(1, partner);
        while (st.next()) codes << st.text(0);
    }
    // Reached when the picked code is no longer in the partner table, or when the side has no
    // partners at all.
    if (codes.isEmpty())
        return cmd::Outcome::refused(customer ? QStringLiteral("请选择客户！") : QStringLiteral("请选择供货商！"));
    // An exception for one partner leaves the loop before the commit, so partners recomputed
    // earlier in the run are not kept either.
    for (const QString& code : codes) posting::recalcBalances(c, code, side, date);
    tx.commit();
    if (partners) *partners = static_cast<int>(codes.size());
    return cmd::Outcome::done(QStringLiteral("重新计算完成！"));
}

}  // namespace jxc::finance
