#pragma once
// TF_Scrk_Import "生产入库商品信息导入": the production receipt's line import on the line-import
// window, reading the purchase receipt's model workbook; created per use by the receipt window and
// freed. It takes the receipt's number and date when a workbook is read and again when it imports;
// afterwards the receipt shows its lines.

#include "stockdocs/forms/internalimport.h"
#include "stockdocs/productionimport.h"

namespace jxc {

class TF_Scrk;

class TF_Scrk_Import : public InternalLineImportForm<stockdocs::ProductionLineImport> {
    Q_OBJECT
public:
    explicit TF_Scrk_Import(TF_Scrk* window);
    QString className() const override { return QStringLiteral("TF_Scrk_Import"); }
};

}  // namespace jxc
