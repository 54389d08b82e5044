#pragma once
// Registrations of receivables and payables, collections and payments (jxc_ysyfk_dj) and their
// postings into the partner ledger (jxc_ysyfk), widget-free. One registration is one row; its
// audit writes the ledger row (and for a collection or payment with a round-off a second ledger
// row and a row on the discount goods "00000000" of the stock ledger) and re-chains the partner's
// balances; its cancel removes exactly those rows again. Every command is one transaction on the
// current account set, re-reads the registration by its id inside it, and writes nothing when it
// refuses or asks.

#include "platform/app/command.h"
#include "posting/doctypes.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace jxc::db {
class Connection;
}

namespace jxc::finance {

enum class AccountKind { Receivable, Payable, Collection, Payment };

// Everything that tells the four registration lists apart.
struct AccountConfig {
    AccountKind kind;
    QString windowClass;   // TF_Yskdj ...
    QString dialogClass;   // TF_Yskdj_Sele ...
    QString caption;       // "应收款登记"
    QString addCaption;    // "增加应收款"
    QString modiCaption;   // "修改应收款"
    posting::Side side;
    QString sideCode;      // "kh" / "ghs"
    QString partnerTable;  // jxc_khxx / jxc_ghsxx
    QString partnerSn;     // kh_sn / ghs_sn
    QString partnerName;   // kh_name / ghs_name
    QString partnerJm;     // kh_jm / ghs_jm
    QString partnerForbid; // kh_forbid / ghs_forbid
    QString prefix;        // YS, YF, SK, FK (also k_djlx)
    QString djtxt;         // k_djtxt written
    QString fkfs;          // k_fkfs written
    bool payment;          // a collection or payment (amount in k_sfje, round-off in k_mlje)
    int auditRight;        // position in wlzk of audit, cancel and "审核全部"
    int openRight;         // position in wlzk that opens the window
    QString rightText;     // "应收登记！"
    QString partnerLabel;  // "客户名称："
    QString groupCaption;  // "客户信息"
    QString amountLabel;   // "应收金额：" (the dialog's amount editor)
    QString balanceLabel;  // "应收金额：" (the balance in the dialog's group)
    QString amountCaption; // grid column of the amount
    QString partnerColumnCaption;  // "客户名称"
    QString noPartner;     // "请选择客户！"
    QString zeroAmount;    // "应收款不能为0！"
    QString auditQuestion;
    QString cancelQuestion;
    QString deleteQuestion;
    QString logAdd, logModify, logAudit, logCancel;  // each followed by name + "，金额：" + amount
    QString singleTemplate, listTemplate, listDataset;
    // Round-off rows of collections and payments.
    QString roundPrefix;   // YS / YF
    QString roundDjtxt;    // "增加应收款(抹零)"
    QString roundFkfs;     // "应收款"
    QString roundNote;     // "收款单抹零登记："
    QString roundFlag;     // gl_flag of the stock-ledger row: xs / cj
};

const AccountConfig& accountConfig(AccountKind kind);
// The configuration a window or dialog class name stands for; nullptr for another name.
const AccountConfig* accountConfigFor(const QString& className);

inline const QString kAuditedNoModify = QStringLiteral("该单据已审核，不能修改！");
inline const QString kAuditedNoDelete = QStringLiteral("该单据已审核，不能删除！");
inline const QString kAuditAllQuestion =
    QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n如需审核某个单据，请按右键！");

// Outcome reasons.
enum Reason { NotFound = 1, AlreadyAudited = 2, AlreadyPending = 3 };

// What the dialog writes.
struct RegistrationInput {
    QString partner;  // the partner code (add only; a modify keeps the row's partner)
    QString date;     // yyyy-MM-dd
    double amount = 0;    // due (registrations) or paid (collections, payments)
    double roundOff = 0;  // collections and payments only
    QString note;
};

struct Registration {
    bool found = false;
    qint64 id = 0;
    QString number;
    QString date;
    QString partner;
    QString partnerName;
    QString note;
    double due = 0;
    double paid = 0;
    double roundOff = 0;
    double opening = 0;
    double discount = 0;
    int flag = 0;
    QString fkfs, djtxt, djlx, type, maker, handler, number2;
    bool audited = false;
    double amount(bool payment) const { return payment ? paid : due; }
};

class AccountService {
public:
    explicit AccountService(AccountKind kind);
    const AccountConfig& config() const { return cfg_; }

    Registration read(qint64 id) const;
    // The partner's name ("" when the code is not in the partner table).
    QString partnerName(const QString& partner) const;
    // The dialog's balance label: the partner's latest balance to 2 places as money is shown
    // ("￥6.00"), "" without a row.
    QString balanceLabel(const QString& partner) const;

    // The list of the period (d1 .. d2 both 'yyyy-MM-dd'), optionally of one partner, newest first.
    QString listSql(bool onePartner) const;
    QVariantList listParams(const QString& d1, const QString& d2, const QString& partner) const;

    // Saves a new pending registration under a number drawn for its date at this moment; its id
    // and number come back.
    cmd::Outcome add(const RegistrationInput& in, qint64* id = nullptr, QString* number = nullptr);
    // Rewrites date, amounts and note of a pending registration; partner and number stay.
    cmd::Outcome modify(qint64 id, const RegistrationInput& in);
    // Audits a pending registration; with `ask` the audit question is asked first. Nothing (reason
    // AlreadyAudited) when it is audited already, by whoever. A stored date that no report would
    // find raises DbError with storedDateRefusal's text, and nothing is written.
    cmd::Outcome audit(qint64 id, const cmd::Answers& answers, bool ask = false);
    // Cancels the audit: removes its ledger rows (and round-off rows), re-chains, marks it pending.
    cmd::Outcome cancel(qint64 id, const cmd::Answers& answers);
    // Deletes a pending registration (no log entry); a collection (payment) takes its amount back
    // off the sale (receipt) it names in gl_djh2.
    cmd::Outcome remove(qint64 id, const cmd::Answers& answers);
    // "审核全部" over the rows of the list (`ids`, in list order): asks once, then audits every one
    // still pending, in one transaction. `audited` gets how many were audited. A row that audit()
    // raises for rolls the whole of it back.
    cmd::Outcome auditAll(const QList<qint64>& ids, const cmd::Answers& answers, int* audited);

    // The single print's figures: the balance shown ("ysyfje") and the amount in capitals ("yf").
    struct PrintFigures {
        QString balance;
        QString capitals;
    };
    PrintFigures printFigures(const QString& number) const;
    // The single print's rows of the number (registration with the partner name).
    QString printSql() const;

private:
    // What a command needs of the registration it acts on.
    enum class State { ToAudit, ToCancel, ToModify, ToDelete };
    static std::optional<cmd::Outcome> refusal(const Registration& r, State wanted);
    // A command on one registration: with a question, the state is checked and the question asked
    // first; inside one transaction the registration is read again, checked, and `write` runs.
    cmd::Outcome guarded(qint64 id, State wanted, const QString* question, const cmd::Answers& answers,
                         const std::function<void(db::Connection&, const Registration&)>& write);
    void postLedger(const Registration& r);
    void markAudited(db::Connection& c, const Registration& r);
    void log(db::Connection& c, const QString& what, const QString& partnerName, double amount) const;
    const AccountConfig& cfg_;
};

// The recompute of the partner balances of a side from `date` on: every partner (disabled ones
// too) when `nameBox` is empty, else the picked `partner`; a name typed without a pick is refused
// with the side's "请选择…" and changes nothing. Asks first; one transaction.
inline const QString kRecomputeQuestion =
    QStringLiteral("重新计算可能会修改期末应付金额，\r\n\r\n并且不可恢复。现在是否重新计算？");
cmd::Outcome recomputeBalances(posting::Side side, const QString& nameBox, const QString& partner,
                               const QString& date, const cmd::Answers& answers, int* partners = nullptr);

}  // namespace jxc::finance
