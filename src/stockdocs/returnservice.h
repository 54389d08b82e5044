#pragma once
// The requisition return being entered (LT, jxc_bmlyd/jxc_bmlysp with ly_flag -1), widget-free:
// the document frame's draft service with the return's own commands. A return line is never
// picked from the goods catalogue: it is made from one open line of an audited requisition of
// the department, keeps that line's unit, factor, barcode and cost price, and names the
// requisition and the line (gl_djh2, id2). Each command is one transaction on the current
// account set; a refusal writes nothing.
//
// What is still open on a requisition line is its quantity less what was returned and what was
// written off (ly_sl - ly_hhsl - ly_qxsl), in the line's unit, wherever a quantity is bounded or
// offered: the line editor, the multi-add, both whole returns and the open-requisition list.

#include "docframe/documentservice.h"

#include <QList>
#include <QString>

namespace jxc::stockdocs {

const docframe::DocKind& requisitionReturnKind();

inline const QString kReturnAboveOpenText = QStringLiteral("退回数量不能大于剩余数量！");
inline const QString kWriteOffQuestion = QStringLiteral(
    "您的操作将取消当前单据所有未退回的商品，\r\n\r\n将当前单据未退回的商品作为消耗品处理，\r\n\r\n无需退回，确认吗？");
inline const QString kRequisitionNotAuditedText = QStringLiteral("领用单：%1 不是已审核的领用单，不能进行此操作！");

// One requisition line as the return's dialogs read it.
struct OpenLine {
    bool found = false;   // a line of an audited requisition whose goods is not disabled
    qint64 id = 0;
    QString requisition;  // its number
    QString goods, name, spec, colour, maker, goodsNote, unit, barcode;
    double stock = 0;     // the goods item's stock
    double qty = 0, returned = 0, writtenOff = 0;
    double price = 0;     // cost per line unit
    double factor = 1;    // 0 or empty read as 1
    double open() const;  // qty - returned - writtenOff; 0 when not found
};

// What the line editor confirms.
struct ReturnLine {
    QString mode;         // "bmly" (entry line), "bmly_add" (new staged row), "bmly_modi" (staged row),
                          // "bmly_modi2" (a pending return's line)
    qint64 sourceLine = 0;  // the requisition line returned
    qint64 id = 0;        // the line or staged row edited
    QString number;       // the pending return ("bmly_modi2")
    double qty = 0;
    double price = 0;     // per line unit
    QString note;
};

// What a whole return wrote: the requisition's department and project for the entry tab.
struct WholeReturn {
    QString department;
    QString departmentName;
    QString project;
    int lines = 0;
};

class RequisitionReturnService : public docframe::DocumentService {
public:
    RequisitionReturnService();

    // The project the next save writes (the project box's text).
    void setProject(const QString& project) { project_ = project; }

    static OpenLine openLine(qint64 id);

    // The picker's lists: the open lines of the department's audited requisitions, all or of one
    // goods class (a bound value after the department), by number and goods.
    static QString openLinesSql(bool byClass);

    // The line editor's confirmation as its mode says: refuses a quantity not above 0 and one
    // above what the requisition line has open. A pending return's line is written only while
    // it is pending, its total following.
    cmd::Outcome writeEditorLine(const ReturnLine& line);

    // The picker's multi-add: each requisition line staged with its whole open quantity at its
    // price, in the order given; at most 300.
    cmd::Outcome stageLines(const QList<qint64>& lines);

    // The staged rows onto the draft (number resolved as for any line add) or onto a pending
    // return; refused, writing nothing, when the staged rows and the lines already there would
    // together return more of a requisition line than it has open.
    cmd::Outcome confirmStaged(QString& number, const QString& date) override;
    cmd::Outcome confirmStagedInto(const QString& number) override;

    // The whole open rest of the audited requisition `source` as lines of the operator's draft
    // `number` (which may be redrawn). From the open-requisition tab (`replace`) the operator's
    // drafts under the number go first and the amounts are rounded to the total decimals; from
    // the picker the draft keeps its lines and only requisition lines not on it yet are added.
    // Refused when the requisition is not audited (any more); Nothing when nothing is open.
    cmd::Outcome wholeReturn(QString& number, const QString& date, const QString& source, bool replace,
                             WholeReturn* result = nullptr);

    // "取消退回": every open line of the audited requisition `source` written off (its rest
    // consumed, no stock moves), after kWriteOffQuestion.
    static cmd::Outcome writeOff(const QString& source, const cmd::Answers& answers);

    // The total of every operator's lines under the number (the entry's total box).
    static double linesTotal(const QString& number);

protected:
    void headerExtras(const docframe::SaveInput& in, QStringList& columns, QVariantList& values) const override;

private:
    QString overrun(const QString& number, bool withStaged) const;
    QString project_;
};

}  // namespace jxc::stockdocs
