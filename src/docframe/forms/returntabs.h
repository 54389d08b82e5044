#pragma once
// The pending and query tabs of the two return windows (to a supplier, from a customer). Both
// keep their documents in a th_ header with negative amounts and th_ lines, search one plain
// field for number and partner, show the same columns and print the same four lists; they differ
// in the partner side, the header's date column, the right column, the templates' names and the
// right that shows amounts, which ReturnSide holds.

#include "posting/doctypes.h"
#include "docframe/forms/pendingtab.h"
#include "docframe/forms/querytab.h"

#include <functional>

namespace jxc::docframe {

struct ReturnSide {
    posting::DocType type{};  // CT: the kind whose audit the query tab cancels
    QString partner;       // "供货商": "供货商名称", "供货商/单据号：", "供货商信息：", "供货商编号"
    QString partnerPrefix;  // "ghs_": the partner's code and name columns ghs_sn, ghs_name
    QString dateColumn;    // "th_thrq"
    QString rightColumn;   // "cggl"
    QString reportPrefix;  // "cgth": cgthdsh, cgthdjb, cgthhzb and cgthmxb
    // The pending list's amounts as the partner reads them ("应收金额", "实收金额").
    QString payableCaption;
    QString paidCaption;
    std::function<bool()> amountsShown;  // prices, amounts and the query's list prints
    bool pendingPrintNeedsAmounts = false;  // the pending list's print too
    // The entry's amount due and paid fields: their object names ("" leaves one unnamed).
    QString dueName;
    QString paidName;

    QString codeColumn() const { return partnerPrefix + QStringLiteral("sn"); }
    QString nameColumn() const { return partnerPrefix + QStringLiteral("name"); }
};

// The query tab "退货查询" of a return: its views, columns, footers and list prints, and the
// cancel of a listed return's audit; the window gives how a saved return is viewed.
QueryTabSpec returnQuerySpec(const ReturnSide& side, std::function<void(const QString&)> viewDocument);

// The pending tab of a return: a plain partner field (no filter panel), the return's columns
// without in-grid edits and the commands of both returns. The window's tab adds the audit of the
// selected return, the picker, the line editor and the preview.
class ReturnPendingTab : public PendingTab {
    Q_OBJECT
public:
    ReturnPendingTab(DocWindow& window, ReturnSide side, PendingService& service, DocumentService& entry,
                     std::function<TF_ModiDateJh*()> dateDialog = {});

protected:
    void applyColumnRules() override;
    cmd::Outcome changeCell(qint64, const QString&, const QString&) override { return cmd::Outcome::nothing(); }

    const ReturnSide& side() const { return side_; }

private:
    ReturnSide side_;
};

}  // namespace jxc::docframe
