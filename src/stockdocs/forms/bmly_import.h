#pragma once
// TF_Bmly_Import "部门领用单数据导入": the requisition's line import on the line-import window,
// created per use by the requisition window and freed. It takes the requisition's number and date
// when a workbook is read and again when it imports; afterwards the requisition shows its lines.

#include "docframe/forms/lineimportform.h"
#include "stockdocs/requisitionimport.h"

namespace jxc {

class TF_Bmly;

class TF_Bmly_Import : public docframe::LineImportForm {
    Q_OBJECT
public:
    explicit TF_Bmly_Import(TF_Bmly* window);
    QString className() const override { return QStringLiteral("TF_Bmly_Import"); }

protected:
    docframe::LineImport& engine() override { return import_; }
    void beforeRead() override;
    bool beforeImport() override;
    void afterImport() override;

private:
    TF_Bmly* window_;
    stockdocs::RequisitionLineImport import_;
};

}  // namespace jxc
