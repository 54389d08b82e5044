#pragma once
// The draft document of a document window, widget-free: a document being entered is only its
// lines, written at once under a proposed number and the operator's name; the header appears
// when it is saved. Every command here runs in one transaction on the current account set and
// leaves nothing half-done when a statement fails.
//
// An operator's draft is their lines under a number that no saved header holds; lines under a
// saved header are that document's, whoever entered or edited them, and no command here reads,
// moves or deletes them. Numbers are proposals nobody reserves. Wherever a number is drawn again
// because a saved header or another operator's lines hold it (before a line add, for a new date,
// at the save), the operator's own drafts move to the new number with it, so they never land in
// another document nor drop out of view; an entry without drafts saves nothing.
//
// A kind's window service derives from DocumentService and fills the save's hooks (its header
// columns, its balancing); the frame's skeleton does the rest.

#include "docframe/dockind.h"
#include "docframe/documentcopy.h"
#include "platform/app/command.h"

#include <QString>
#include <QVariantList>

#include <functional>

namespace jxc::docframe {

// The settings a command reads, taken once at its start.
struct EntrySettings {
    int moneyDecimals = 2;
    int totalDecimals = 2;
    bool ownTotals = false;    // totals rounded to their own decimals (cs_zjews)
    bool extraUnits = false;   // extra units and barcodes (cs_fzdw)
    bool raiseOnRescan = false;  // a repeated scan raises the line (cs_barcode)
    QString priceRule;         // default purchase price: "1" last, "2" preset, else average (cs_cgdj)
    bool auditOnSave = false;  // saving audits at once (cs_shdj, in-place test)
    // The decimals of a line's amount: the total decimals with cs_zjews, else the price decimals.
    int amountDecimals() const { return ownTotals ? totalDecimals : moneyDecimals; }
    // An amount as a line or a total keeps it: rounded to the total decimals with cs_zjews, else
    // kept at 8 decimals (2.345 with 2 total decimals: 2.35, without cs_zjews 2.345).
    double amount(double v) const;
    static EntrySettings current();
};

// A typed cell or box as a number: not a number counts as empty (nullopt-like: ok = false).
double typedNumber(const QString& text, bool* ok);

// The values the entry tab hands to the save.
struct SaveInput {
    QString number;        // the proposed number on screen
    QString date;          // "yyyy-MM-dd"
    QString partnerText;   // as shown in the partner box
    QString partnerCode;   // the chosen partner's code
    QString note;          // as typed
    double paid = 0;       // paid now (kinds with amounts)
    int settlement = 0;    // the settlement index, where the kind has one
    QString number2;       // the partner's own number, where the kind has one
};

class PendingService;

// A kind's descriptor with what every kind gives alike: its entry in the catalogue of document
// kinds, the caller keys of its entry and pending tabs, the save's two questions (the audit's
// names the query tab where an audit is cancelled) and the log of a pending save.
DocKind documentKind(posting::DocType type, const QString& entryKey, const QString& pendingKey, const QString& queryTab,
                     const QString& pendingLog);

// Where a line editor's confirm writes, by the ending of its mode: "_add" a new staged row of the
// picker, "_modi" a staged row, "_modi2" or "_modish" a line of a saved pending document (it
// stays that document's line, under the operator who entered it), "_new" a new line of the operator's on the entry tab, anything
// else the operator's own line on the entry tab.
enum class EditorTarget { NewStaged, Staged, Pending, Entry, NewEntry };
EditorTarget editorTarget(const QString& mode);

// One value of a line editor beyond the goods line's figures, under its name on the staged row
// and on the line ("": that row has no such column, and it is not written there).
struct EditorColumn {
    QString staged;
    QString line;
    QVariant value;
};

// What a line editor writes, alike on every kind; the line's columns are the kind's from the
// catalogue of document kinds.
struct EditorRow {
    EditorTarget target = EditorTarget::Entry;
    qint64 id = 0;     // the staged row or the line changed
    QString number;    // the pending document's number; a new entry line's, which receives the number used
    QString goods;     // a new row's goods
    // The goods line's figures (price, quantity, amount, base quantity, factor, note, unit,
    // barcode); a kind whose editor changes its own columns only (a stock take's count) leaves
    // them out.
    bool figures = true;
    double price = 0;
    double qty = 0;
    double amount = 0;
    double totalQty = 0;
    double factor = 1;
    QString note;
    QString unit;
    QString barcode;
    // The kind's values beyond the figures, on every target.
    QList<EditorColumn> columns;
    // What a new staged row or a new entry line is made with beyond those.
    QList<EditorColumn> newColumns;
    QString date;      // a new entry line's document date (the number drawn for it)
};

// What a line editor shows of the row its mode changes: the figures from the kind's catalogue
// columns (the staged row's own on a staged mode) and the kind's own values where it has them
// (EditorPlaces). A mode that makes a new row reads nothing (found stays false).
struct EditorValues {
    bool found = false;
    double price = 0;
    double qty = 0;
    double amount = 0;
    QString note;
    QString unit;
    double rate = 1;  // a row without a rate is undiscounted
    QString partNo;
    QString orderNo;
    double ownCost = 0;
    qint64 source = 0;
};

// What a goods line editor confirms, alike on every kind; a kind with more to confirm adds it.
struct EditorInput {
    QString mode;      // where it writes, by the mode's ending (editorTarget)
    QString goods;
    qint64 id = 0;     // the line or staged row edited
    QString number;    // the pending document the line is on; a new entry line's (may be redrawn)
    QString date;      // the document's date
    double price = 0;  // per line unit
    double qty = 0;    // in the line unit
    QString unit;
    QString note;
};

inline const QString kZeroFactorText = QStringLiteral("单位换算系数不能为0，重新选择单位！");

// The checks a goods line editor's confirm starts with, in the order the clerk meets them: a
// quantity not above 0 (refused with `qtyText`), goods deleted meanwhile, a unit whose factor is
// not above 0 (it would book no stock). `factor` (1 without extra units) and `barcode` receive
// the unit's.
cmd::Outcome editorStart(const QString& goods, double qty, const QString& unit, const QString& qtyText, double* factor,
                         QString* barcode);
// The goods of a picker's multi-add that may be staged. Goods with less than one in stock make one
// answer for the whole action: without negative stock (cs_kc) they are left out and `refusal`
// receives `refusalText`; with it `ask(question)` is asked once and a No leaves them out.
QStringList admitByStock(const QStringList& goods, const QString& question, const QString& refusalText,
                         const std::function<bool(const QString&)>& ask, QString* refusal);

// editorStart on what the editor confirmed; when it passes, the row's target, keys, date, goods,
// unit and quantities (the base quantity by the unit's factor) are the confirmation's. The kind
// gives the price, the amount, the note and its own columns.
cmd::Outcome editorRowStart(const EditorInput& in, const QString& qtyText, EditorRow* row);

class DocumentService {
public:
    explicit DocumentService(const DocKind& kind);
    virtual ~DocumentService();
    DocumentService(const DocumentService&) = delete;
    DocumentService& operator=(const DocumentService&) = delete;

    const DocKind& kind() const { return kind_; }

    // The number proposed for a date: the next after the saved headers of that day.
    QString proposeNumber(const QString& date) const;
    // The number an entry opens with on a date: the operator's drafts of that day where there are
    // some (the highest of their numbers), else the proposal, else one free in both tables when
    // other lines hold the proposal.
    QString entryNumber(const QString& date) const;
    // Whether the operator's lines may go under the number: no saved header holds it and no other
    // operator's lines do.
    bool isDraftNumber(const QString& number) const;

    // The condition on lines (`alias` "b." or "") that picks the operator's drafts under a number,
    // bound by draftParams.
    QString draftWhere(const QString& alias = {}) const;
    // The entry grid's query: the operator's drafts under the number with their goods' fields, in
    // entry order. Lines of other operators, and lines under a saved header, are never shown.
    virtual QString draftSql() const;
    QVariantList draftParams(const QString& number) const;

    // Runs `write` with the number the lines go under, in one transaction: when a saved header or
    // another operator's lines hold `number`, a number free in both tables replaces it (and the
    // operator's earlier drafts move along). `number` receives the number used. An outcome of
    // `write` other than Done rolls back.
    cmd::Outcome addLines(QString& number, const QString& date, const std::function<cmd::Outcome(const QString&)>& write);

    // Runs `write` with the number a copy of a whole document starts under, in one transaction: the
    // entry's number while nothing is under it, else a number free in both tables; the operator's
    // drafts are never moved or joined. `number` receives the number used. An outcome of `write`
    // other than Done rolls back.
    cmd::Outcome startCopy(QString& number, const QString& date, const std::function<cmd::Outcome(const QString&)>& write);

    // A whole audited document copied into a return of its own (a return taking over its receipt
    // or sale), the lines in one transaction as startCopy writes them: `headerSql` reads the source's
    // partner code and name, note and paid amount, in that order (the source number bound; no row
    // when it is missing or not audited: nothing is copied); `linesSql` copies its lines (bound:
    // the entry's number, the operator, the source number). What the copy is due is what the copied
    // lines add up to.
    cmd::Outcome copyWholeDocument(const QString& headerSql, const QString& linesSql, const QString& source,
                                   QString& number, const QString& date, DocumentCopy* out);

    // The number for a date: the entry's own while it is a draft number of that day, else drawn
    // again (the operator's drafts move to it); returns it.
    QString redrawForDate(const QString& number, const QString& date);

    // Deletes one draft line of the operator by its id.
    cmd::Outcome deleteLine(qint64 id);
    // Deletes every line of the goods that the operator holds under the number.
    cmd::Outcome deleteOwnLinesOfGoods(const QString& number, const QString& goods);
    // Deletes the operator's drafts under the number (closing without saving).
    cmd::Outcome deleteOwnDrafts(const QString& number);

    int ownLineCount(const QString& number) const;
    // The entry payable: the operator's lines under the number (without the discount goods
    // where the kind says so), rounded to the total decimals with cs_zjews.
    double entryTotal(const QString& number) const;
    double entryTotal(const QString& number, const EntrySettings& s) const;

    // The question the save asks before it writes anything (the audit-on-save text with it).
    QString saveQuestion(const EntrySettings& s) const;

    // Saves the draft as a pending document (and audits it with audit on save): refuses without
    // drafts or partner, asks its question, then in one transaction refuses again without drafts,
    // redraws the number when a saved header or another operator's lines hold it (moving the operator's drafts), writes the
    // header over the operator's lines under the final number, balances, logs or audits; a line
    // or total the books cannot hold (posting::unholdableNumbers) refuses it all. A stock
    // question of the audit rolls everything back and is returned; a refused audit leaves the
    // document saved and pending, and its text comes back in the Done outcome's message (as does
    // a refusal of the audit hook). `savedNumber` receives the final number.
    cmd::Outcome save(const SaveInput& in, const cmd::Answers& answers, QString* savedNumber = nullptr);

    // The picker's staged rows of the operator: the grid's query, newest first.
    static QString stagedSql();
    QVariantList stagedParams() const;
    // Whether the goods is staged by the operator already or is on the document's lines.
    bool isDuplicate(const QString& goods, const QString& number) const;
    cmd::Outcome deleteStaged(qint64 id);
    // A multi-add of a picker: refuses more than 300 rows and a quantity not above 0; goods
    // already staged or on the document make one question (`ask`, before anything is written):
    // Yes stages them too, No skips them; then the kind's own test of the rest (admitBatch) may
    // drop goods with one answer for the whole action. The rows are staged by stageRow, one
    // transaction for all. A refusal of admitBatch comes back in the Done outcome's message.
    cmd::Outcome stageBatch(const QStringList& goods, double qty, const QString& number,
                            const std::function<bool(const QString&)>& ask);
    // Moves the operator's staged rows onto the document's lines (in staging order) and clears
    // them, one transaction; the number is resolved as for any line add. A kind whose staged rows
    // map onto its lines otherwise, or are bounded by what is on the document, writes its own.
    virtual cmd::Outcome confirmStaged(QString& number, const QString& date);
    // The same onto a saved pending document: its number stays. A kind with a pending service
    // runs it through that service (the document re-checked, its header amounts following).
    virtual cmd::Outcome confirmStagedInto(const QString& number);

    // A line editor's confirm: writes `row` where its target says, in one transaction; a pending
    // document's line through `pending` (the document re-checked, its header amounts following),
    // a new entry line under the number resolved as for any line add (`row.number` receives it).
    // `fill`, run first inside that transaction, may settle the values from what it reads there or
    // refuse; anything but Done writes nothing.
    cmd::Outcome writeEditorRow(EditorRow& row, PendingService& pending, const std::function<cmd::Outcome(EditorRow&)>& fill = {});
    // What a line editor in `mode` shows of row `id`: the operator's own staged row on "_modi",
    // the kind's line on the entry and pending modes, nothing on a mode that makes a new row.
    EditorValues editorValues(const QString& mode, qint64 id) const;

protected:
    // Save hooks, run inside the save's transaction.
    // Extra header columns and their values beyond those of the catalogue.
    virtual void headerExtras(const SaveInput&, QStringList& columns, QVariantList& values) const;
    // The header's payable (before the kind's sign): the lines' total, or the paid amount where a
    // kind settled by it spreads the difference over the lines.
    virtual double headerPayable(const SaveInput&, double payable, const EntrySettings&) const;
    // After the header is written: the kind's balancing of paid against payable (settledByPaid).
    virtual void balance(const SaveInput&, const QString& number, double payable, const EntrySettings&);
    // A refusal of the kind ("": none), tested before the questions and again inside the save's
    // transaction; a refusal writes nothing.
    virtual QString refusalOfSave(const SaveInput&) const { return {}; }
    // A question of the kind asked before the save's own confirmation ("": none); a No writes
    // nothing.
    virtual QString questionBeforeSave(const SaveInput&, const EntrySettings&) const { return {}; }
    // The audit of the document just saved (audit on save), inside the save's transaction; by
    // default the engine's audit of the kind.
    virtual cmd::Outcome auditSaved(const QString& number, const cmd::Answers& answers);

    // The multi-add's hooks: the kind's test of the goods left after the duplicate question
    // (returns those to stage; may ask through `ask` or set `refusal` for one box), and the
    // staging of one row with the kind's default values, inside the action's transaction.
    virtual QStringList admitBatch(const QStringList& goods, const std::function<bool(const QString&)>& ask, QString* refusal)
    {
        (void)ask;
        (void)refusal;
        return goods;
    }
    virtual void stageRow(const QString& goods, double qty, const EntrySettings& s)
    {
        (void)goods;
        (void)qty;
        (void)s;
    }

    void moveOwnDrafts(const QString& from, const QString& to);
    QString numberForLineAdd(const QString& number, const QString& date);

    // Moves the operator's staged rows onto the document's lines and clears them (inside the
    // caller's transaction).
    void insertStaged(const QString& number);

private:
    void writeHeader(const SaveInput& in, const QString& number, double payable, const EntrySettings& s);

    DocKind kind_;
};

}  // namespace jxc::docframe
