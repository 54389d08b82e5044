#pragma once
// Suppliers and customers: every command that changes a partner, widget-free and one transaction
// each. Windows only ask and show: a command returns its question (cmd::Outcome::Question) and is
// run again with the answer, and it re-checks everything inside its transaction, so a partner
// that gained business on another workstation meanwhile is still refused.
//
// The two sides differ in their table, column prefix, ledger side, registration kind and texts;
// PartnerSide names the side and partnerSideInfo() gives the rest.

#include "platform/app/command.h"
#include "posting/doctypes.h"

#include <QString>

#include <optional>

namespace jxc::masterdata {

enum class PartnerSide { Supplier, Customer };

struct PartnerSideInfo {
    QString table;         // jxc_ghsxx, jxc_khxx
    QString prefix;        // "ghs_", "kh_"
    QString side;          // k_type of the ledger: "ghs", "kh"
    posting::Side ledger;  // the same side for the posting engine
    QString docPrefix;     // registration kind and number prefix: "YF", "YS"
    QString openingText;   // k_djtxt and k_fkfs of the opening registration
    QString openingNote;   // k_note of the opening registration
    QString nameRequired;  // the empty-name refusal
    QString existsOnAdd;   // the duplicate-name questions
    QString existsOnModify;
    QString hasBusiness;   // the delete refusals and question
    QString builtIn;
    QString deleteQuestion;
    QString column(const char* suffix) const { return prefix + QLatin1String(suffix); }
};
const PartnerSideInfo& partnerSideInfo(PartnerSide side);

// The built-in partner of both sides ("普通供货商", "普通客户").
inline const QString kBuiltInPartner = QStringLiteral("100001");
// The customer type of retail customers.
inline const QString kRetailType = QStringLiteral("1000");

// How much of a note the windows' save keeps: a supplier's first 64 characters (its note column
// was narrow once), a customer's whole note; the note box takes no more.
inline constexpr int kSupplierNoteKept = 64;

// What the add and modify windows hand in: texts as typed (the service trims and sanitises them).
struct PartnerInput {
    QString name;
    QString type;     // the shown type name: gt_name of a supplier, kt_name of a customer
    QString typeSn;   // customers: kt_sn of the chosen type ("" = the first type)
    QString zone;
    QString contact;
    QString tele;
    QString address;
    QString note;
    // How much of the note is kept: 0 for the windows' own rule (a supplier's first 64 characters,
    // a customer's whole note); an import keeps what it read.
    int noteChars = 0;
    bool isDefault = false;
    bool forbid = false;
    // Add: the opening amount (0 = none). Modify (suppliers): the amount when the window's box was
    // enabled, nothing when it was not.
    std::optional<double> opening;
    // The note of the opening registration; "" for the side's own ("供货商的期初应付款").
    QString openingNote;
};

// The stored form of a typed partner name: trimmed, through safeNameText.
QString storedPartnerName(const QString& typed);

// Whether another partner of the side (other than the row `exceptId`, 0 = none) has the name in
// its stored form.
bool partnerNameExists(PartnerSide side, const QString& typedName, qint64 exceptId = 0);

// Adds the partner with a code drawn inside the transaction, its region when it is new, and, for
// an opening amount other than 0, the audited opening registration with its ledger row copied by
// the registration's id; the balance then comes from the ledger chain. `newSn` receives the code.
cmd::Outcome addPartner(PartnerSide side, const PartnerInput& in, const cmd::Answers& answers,
                        QString* newSn = nullptr);

// Whether a supplier's opening amount may still be changed: its newest ledger row is its opening
// payable. Customers: never.
bool openingEditable(PartnerSide side, const QString& sn);

// Changes the partner's data (its code stays). Renaming renames only the partner's own stock
// ledger rows. A supplier's opening amount, when handed in and still editable, goes into both
// opening rows and the balance is re-chained; a customer's balance, ledger and registrations are
// never touched, and the built-in customer keeps its type.
cmd::Outcome modifyPartner(PartnerSide side, const QString& sn, const PartnerInput& in, const cmd::Answers& answers);

// Deletes a partner without business, with its opening rows (a customer with its own prices); a
// supplier's goods move to the default supplier chosen after the delete. Refuses a partner named
// by any document, pending ones included, or with ledger rows or
// registrations besides the opening ones, and the built-in partner.
cmd::Outcome deletePartner(PartnerSide side, const QString& sn, const cmd::Answers& answers);

// The disable flag of the row.
cmd::Outcome setPartnerForbid(PartnerSide side, qint64 id, bool forbid);

// The short code as typed into the short-code editor: trimmed, upper-cased, through safeNameText.
cmd::Outcome setPartnerShortCode(PartnerSide side, qint64 id, const QString& typed);

}  // namespace jxc::masterdata
