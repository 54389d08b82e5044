#pragma once
// The stock take (PD, jxc_kcpd/jxc_kcpdsp), widget-free: a count of goods on a day with no
// partner. Each line holds the counted quantity beside the book stock captured when the line was
// made; the audit books the differences (posting engine). A stock take closes the books behind
// it: none is saved while a later stock take exists or while any business is dated after its day,
// and none is audited from the pending list while such business exists.
//
// Every command is one transaction on the current account set; its tests run again inside it,
// and a refusal writes nothing.

#include "docframe/documentservice.h"
#include "docframe/pendingservice.h"

#include <QString>
#include <QStringList>

namespace jxc::stockdocs {

const docframe::DocKind& stockTakeKind();
const docframe::PendingKind& stockTakePendingKind();

inline const QString kCountDuplicateText = QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
inline const QString kCountNegativeText = QStringLiteral("数量不能为负数！");

// The save's two guards for a stock take dated `date` ("yyyy-MM-dd"): "" when neither applies.
// Business on the day itself, whatever its time, is before the count; another stock take of the
// same day is allowed. `except` is a stock take left out of the first guard (its own number when
// a pending one changes its date).
QString stockTakeDateRefusal(const QString& date, const QString& except = {});
// The pending list's audit guard: "" or "在【d】日期之后已发生业务，不能盘点，该盘点单 N 已作废！\r\n\r\n".
QString getPdMsg(const QString& number, const QString& date);

// The counted and booked sums of every operator's lines under a number.
struct CountTotals {
    double counted = 0;
    double booked = 0;
};
CountTotals countTotals(const QString& number);

// What the count editor confirms.
struct CountEdit {
    QString mode;    // "kcpd" (an entry line), "kcpd_add" (a new staged row), "kcpd_modi" (a staged
                     // row), "kcpd_modi2" (a line of a pending stock take)
    QString goods;
    qint64 id = 0;   // the line or staged row edited
    QString number;  // the pending stock take ("kcpd_modi2")
    double counted = 0;
    double booked = 0;  // "kcpd_add": the stock shown
};

class StockTakeService : public docframe::DocumentService {
public:
    StockTakeService();

    // The count editor's confirmation; refuses a count below 0 (0 is a count) and a new staged
    // count of goods deleted meanwhile. An entry line or staged row changes only when it is the
    // operator's; a pending stock take's line only while it is pending, its header's sums following.
    cmd::Outcome writeCount(const CountEdit& edit);

    // The picker's multi-add: each goods item staged with counted = book = its stock now. Goods
    // staged already or on the stock take `number` are skipped; when any was, the Done outcome's
    // message is kCountDuplicateText (shown once for the command). One transaction.
    cmd::Outcome stageBatch(const QStringList& goods, const QString& number);
    // The refusal of a single add of a goods item staged already or on the stock take.
    cmd::Outcome checkSingleAdd(const QString& goods, const QString& number) const;

    // The picker's rows onto a pending stock take, while it is pending, its sums following.
    cmd::Outcome confirmStagedInto(const QString& number) override;

    // The picker's goods lists: enabled goods with their stock as kc_sl, all or of one class, by
    // sales count (or `order`, an " order by" clause the picker builds from its own columns).
    static QString goodsListSql(bool byClass, const QString& order = {});
    // The picker's staged rows: book stock ts_dj, count ts_sl.
    static QString countStagedSql();

    // The operator's lines with the goods' facts; the lines hold no unit of their own, so the
    // goods' unit is shown.
    QString draftSql() const override;

protected:
    QString refusalOfSave(const docframe::SaveInput& in) const override;
    void headerExtras(const docframe::SaveInput& in, QStringList& columns, QVariantList& values) const override;
};

class StockTakePendingService : public docframe::PendingService {
public:
    StockTakePendingService();

    // Pending stock takes whose number contains `key`, with their difference as cysl.
    QString listSql() const override;
    QVariantList listParams(const QString& partner, const QString& key) const override;
    // A stock take's lines with the difference (cysl), the goods' average now (g_pjjj) and the
    // gain or loss at it (ykje, rounded to the total decimals).
    QString linesSql() const override;
    // The header's sums follow its lines (updatePdsl).
    void updateHeaderAmounts(const QString& number) override;

    // The pending list's audit of one stock take: refused, the stock take staying pending, with
    // storedDateRefusal's text for a date no report would find, else with getPdMsg's while
    // business is dated after its day; tested again inside the transaction.
    cmd::Outcome audit(const QString& number);
    // "审核数据": each listed stock take audited in turn; the refusals' texts come back joined,
    // a blank line apart, in the Done outcome's message. With `listedIds` (one per number, the
    // header ids the list showed) each audits that row or nothing (posting::ListedDocument).
    cmd::Outcome auditAll(const QStringList& numbers, const QList<qint64>& listedIds = {});

    // The date and note of a pending stock take, under the save's two guards for the new date.
    cmd::Outcome changeDate(const docframe::DocumentChange& change, QString* newNumber = nullptr);
};

}  // namespace jxc::stockdocs
