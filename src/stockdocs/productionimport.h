#pragma once
// The production receipt's line import, widget-free: the purchase receipt's model workbook, columns
// goods code, goods name, price, quantity and line note. A price of 0 (or empty) of a goods item
// the catalogue knows becomes its average cost, its last purchase or production price (cs_cgdj
// "1") or its preset purchase price (cs_cgdj "2"). A code the catalogue does not know, an empty
// quantity ("数量不能为空"), a zero or negative one, a negative price ("单价不能为负数") and a price or
// quantity that is not a number are not imported; a name
// that differs from the catalogue's is imported with a warning. A goods item is imported once, as
// the closing message says: a row otherwise importable whose goods stands on the operator's lines
// of the receipt or on an earlier importable row is not imported ("重复的商品"). The good rows join
// the operator's drafts under the receipt's number (redrawn when another operator holds it) as
// production lines.

#include "docframe/documentservice.h"
#include "docframe/lineimport.h"

#include <QByteArray>
#include <QSet>

namespace jxc::stockdocs {

class ProductionService;

class ProductionLineImport : public docframe::DocumentLineImport {
public:
    explicit ProductionLineImport(ProductionService& service);

protected:
    void beforeStage() override;
    docframe::LineVerdict stageRow(const QStringList& cells) override;
    void transfer() override;

private:
    // The goods already on the receipt or on an importable row of this read, by code as the
    // database compares codes (ASCII letters in either case).
    QSet<QByteArray> taken_;
};

}  // namespace jxc::stockdocs
