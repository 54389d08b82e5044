#pragma once
// The saved documents that wait for their audit, widget-free: their list with its search, the
// lines under a number, and the commands that change a pending document: lines added, changed or
// deleted (the header's amounts follow), the whole document deleted, its date, partner and note
// changed (with a new number for a new date).
//
// Every command is one transaction that first re-reads the header: once another workstation has
// audited the document, nothing is written and the command is refused with
// kAuditedElsewhereText, so an audited document's books never lose their lines or their number.
// Under a posting::ListedDocument scope (the pending tab opens one for each command) the header
// must also still be the row the list showed: a document deleted, re-dated or replaced by another
// under its number is refused with posting::listedDocumentGoneText, and no other is touched.
// The header's amounts follow the lines the same way for every kind (updateHeaderAmounts).

#include "docframe/documentservice.h"
#include "posting/auditcommand.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace jxc::docframe {

inline const QString kAuditedElsewhereText = QStringLiteral("该单据已审核，不能修改或删除！");
inline const QString kAuditAllQuestion =
    QStringLiteral("您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）");
inline const QString kAuditOneQuestion = QStringLiteral("您的操作将审核当前选中的单据，确认吗？");
inline const QString kDeletePendingQuestion = QStringLiteral("您确定要删除“待审核”单据吗！");

// The paid amount as a confirmed audit stores it: rounded to the total decimals with cs_zjews.
double checkedPaid(double paid);
// The note as a confirmed audit stores it: sanitised and cut to 200 characters.
QString checkedNote(const QString& note);

// What a return's confirmation dialog hands to the audit: the paid amount as the operator reads
// it (positive), the note as typed.
struct ReturnCheck {
    QString number;
    double paid = 0;
    QString note;
};

// The header edit of a return's confirmed audit, whose rest always goes to the partner's
// account: run inside the audit's transaction right after the header is marked audited, it
// stores minus the checked paid amount and the checked note; the payable stays as saved.
posting::HeaderEdit returnCheckEdit(posting::DocType type, const ReturnCheck& in);

// The pending side of a kind (D10).
struct PendingKind {
    const DocKind* doc = nullptr;
    QString partnerTable;    // "jxc_ghsxx"
    QString partnerPrefix;   // "ghs_": <prefix>sn, name, jm
    QStringList allPartnersTexts;  // "全部供货商", "当前供货商": no partner filter
    QString deleteLog;       // "删除采购进货单：" + number
    QString lastLineLog;     // "因删除单据的所有商品而删除采购进货单：" + number; "": no log
    // The setting under which a header settled to the payable ("1") keeps its paid amount when
    // its lines change, because paid defaults to zero there (cs_cgje); nullptr: paid follows.
    const QString* paidKeptSetting = nullptr;
};

// The pending side of an entry kind with a partner filter panel: its texts for every partner
// ("全部供货商", "当前供货商") from the partner's noun, and the deletion logged by the document's
// name ("采购进货单": "删除采购进货单：", and the same after its last line went).
PendingKind entryPendingKind(const DocKind& doc, const QString& partnerTable, const QString& partnerPrefix,
                             const QString& partnerNoun, const QString& documentName, const QString* paidKeptSetting);

// What the change dialog hands back.
struct DocumentChange {
    QString number;       // the document's number now
    QString oldDate;      // "yyyy-MM-dd", as the document has it
    QString proposed;     // the dialog's number for the chosen date
    QString date;         // the chosen date
    QString partnerCode;  // the chosen partner's code
    QString note;         // as typed
    // The number the entry tab shows: a new number is never that one, so the entry's next line
    // does not land in this document.
    QString entryNumber;
};

class PendingService {
public:
    explicit PendingService(const PendingKind& kind);
    virtual ~PendingService();
    PendingService(const PendingService&) = delete;
    PendingService& operator=(const PendingService&) = delete;

    const PendingKind& kind() const { return kind_; }
    const DocKind& doc() const { return *kind_.doc; }

    // The pending list: every operator's pending headers with the partner's name and the unpaid
    // rest (wfje), where the partner's name, short code or code contains `partner` and the number
    // or the note contains `key`, by number. Typed texts are bound.
    virtual QString listSql() const;
    virtual QVariantList listParams(const QString& partner, const QString& key) const;
    // The lines under a number (every operator's) with their goods' fields, in entry order.
    virtual QString linesSql() const;

    // Whether a pending header holds the number (the listed row, under a ListedDocument scope).
    bool isPending(const QString& number) const;
    // Why a command on the pending document under `number` cannot run now ("": it can): audited
    // meanwhile (kAuditedElsewhereText), or gone or no longer the listed row.
    QString refusalFor(const QString& number) const;

    // Deletes the pending document with all its lines and logs it.
    cmd::Outcome deleteDocument(const QString& number);
    // Deletes one line; the header's amounts follow, or, with the last goods line gone, the header
    // goes (with a discount line left alone) and the deletion is logged (Done with reason
    // kHeaderDeleted).
    cmd::Outcome deleteLine(const QString& number, qint64 lineId);
    static constexpr int kHeaderDeleted = 1;
    // Runs `write` (a change of the document's lines) and then the header's amounts, in one
    // transaction, only while the document is pending. An outcome of `write` other than Done rolls
    // back.
    cmd::Outcome changeLines(const QString& number, const std::function<cmd::Outcome()>& write);
    // The date, partner and note. Only a new date gives a new number: the dialog's proposal, or
    // the next free one of that date when lines or a header hold it or the entry shows it. `newNumber` receives the
    // number the document has afterwards.
    cmd::Outcome changeDocument(const DocumentChange& change, QString* newNumber = nullptr);
    // The number changeDocument gives the document as the tables stand: its own while the date
    // stays; else `proposed` when it is of the new date and free, or the next free one of that date,
    // never the entry's. The change dialog shows it, so the number saved is the number shown.
    QString numberForChange(const DocumentChange& change) const;

    // Recomputes the header's amounts from its lines (inside the caller's transaction): the
    // payable from the lines (without the discount goods where the kind leaves them out), the
    // paid amount from all lines, both with the kind's header sign and rounded to the total
    // decimals with cs_zjews; a header settled to the payable ("1") under paidKeptSetting keeps
    // its paid amount.
    virtual void updateHeaderAmounts(const QString& number);

private:
    PendingKind kind_;
};

// The number after the highest serial of `prefix` and `date` among both the headers and the
// lines of a kind: free in both tables.
QString nextFreeNumber(const DocKind& kind, const QString& date);
// Why a command on the pending document of `doc` under `number` cannot run now ("": it can),
// as PendingService::refusalFor says it.
QString pendingRefusal(const DocKind& doc, const QString& number);
// The number after `number` on its day: "CJ24030510007" gives "CJ24030510008".
QString numberAfter(const QString& number);

}  // namespace jxc::docframe
