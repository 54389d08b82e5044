#pragma once
// The requisition's line import, widget-free: columns goods code, goods name, quantity and line
// note; each row staged at the goods item's cost as of the requisition's date. A code the
// catalogue does not know, an empty or non-numeric quantity or one not above 0 are not imported;
// a name that differs from the catalogue's is imported with a warning. The good rows join the
// operator's drafts under the requisition's number (redrawn when another operator holds it).

#include "docframe/documentservice.h"
#include "docframe/lineimport.h"

namespace jxc::stockdocs {

class RequisitionService;

inline const QString kImportQtyEmptyText = QStringLiteral("数量不能为空");
inline const QString kImportQtyNotNumberText = QStringLiteral("数量不是有效数字");
inline const QString kImportQtyNotPositiveText = QStringLiteral("数量不能为零或负数");

class RequisitionLineImport : public docframe::LineImport {
public:
    explicit RequisitionLineImport(RequisitionService& service) : service_(service) {}

    // The requisition on screen: its number and date.
    void setDocument(const QString& number, const QString& date)
    {
        number_ = number;
        date_ = date;
    }
    const QString& number() const { return number_; }

protected:
    void beforeStage() override;
    docframe::LineVerdict stageRow(const QStringList& cells) override;
    void transfer() override;
    QString summary(const docframe::LineImportCounts& c) const override;

private:
    RequisitionService& service_;
    QString number_;
    QString date_;
    docframe::EntrySettings settings_;
};

}  // namespace jxc::stockdocs
