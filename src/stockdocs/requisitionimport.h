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

class RequisitionLineImport : public docframe::DocumentLineImport {
public:
    explicit RequisitionLineImport(RequisitionService& service);

protected:
    docframe::LineVerdict stageRow(const QStringList& cells) override;
    void transfer() override;
    QString summary(const docframe::LineImportCounts& c) const override { return docframe::lineImportSummary(c, false); }

private:
    RequisitionService& service_;
};

}  // namespace jxc::stockdocs
