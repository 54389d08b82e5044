#pragma once
// TF_Bmly_Import "部门领用单数据导入": the requisition's line import on the line-import window,
// created per use by the requisition window and freed. It takes the requisition's number and date
// when a workbook is read and again when it imports; afterwards the requisition shows its lines.

#include "stockdocs/forms/internalimport.h"
#include "stockdocs/requisitionimport.h"

namespace jxc {

class TF_Bmly;

class TF_Bmly_Import : public InternalLineImportForm<stockdocs::RequisitionLineImport> {
    Q_OBJECT
public:
    explicit TF_Bmly_Import(TF_Bmly* window);
    QString className() const override { return QStringLiteral("TF_Bmly_Import"); }
};

}  // namespace jxc
