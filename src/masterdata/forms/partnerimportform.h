#pragma once
// TF_Ghsgl_Import ("导入供货商信息") and TF_Khgl_Import ("导入客户数据"): the partner imports in
// two steps, the mapping of the workbook's columns and the list of named rows with the import.
// Created on demand by the supplier and customer lists, shown modally and freed. The work is done
// by masterdata::PartnerImport; the window keeps the steps. After an import the window stays on
// the list, where each row shows its result.

#include "masterdata/partnerimport.h"
#include "platform/ui/form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace jxc::grid {
class DBGrid;
}

namespace jxc {

class PartnerImportForm : public ui::Form {
    Q_OBJECT
public:
    explicit PartnerImportForm(masterdata::PartnerSide side);

    void FormActivate() override;
    void FormClose() override;

    void btnOpenClick();   // "打开文件"
    void btnNextClick();   // "下一步"
    void btnPrevClick();   // "上一步"
    void cbAllClick();     // "全选"
    void btnImportClick(); // "导入"
    QString templatePath() const;

    QStackedWidget* pages = nullptr;
    QGroupBox *gbFields = nullptr, *gbData = nullptr;
    QLabel *lTitleRow = nullptr, *lTemplate = nullptr, *lNote = nullptr;
    grid::DBGrid *gridFields = nullptr, *gridData = nullptr;
    QCheckBox* cbAll = nullptr;
    QPushButton *btnOpen = nullptr, *btnNext = nullptr, *btnCancel1 = nullptr;
    QPushButton *btnPrev = nullptr, *btnImport = nullptr, *btnCancel2 = nullptr;

private:
    QString partnerWord() const;
    void mappingEdited(int row, const QString& field);
    void mappingClicked(int row, const QString& field);
    void focusFieldCell(int row);

    masterdata::PartnerImport import_;
};

class TF_Ghsgl_Import : public PartnerImportForm {
    Q_OBJECT
public:
    TF_Ghsgl_Import() : PartnerImportForm(masterdata::PartnerSide::Supplier) {}
    QString className() const override { return QStringLiteral("TF_Ghsgl_Import"); }
};

class TF_Khgl_Import : public PartnerImportForm {
    Q_OBJECT
public:
    TF_Khgl_Import() : PartnerImportForm(masterdata::PartnerSide::Customer) {}
    QString className() const override { return QStringLiteral("TF_Khgl_Import"); }
};

}  // namespace jxc
