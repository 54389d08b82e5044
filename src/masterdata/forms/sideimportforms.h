#pragma once
// The four goods side imports: TF_Spxxgl_PlImport ("配料信息导入"), TF_Spxxgl_ImportFzdw
// ("商品辅助单位数据导入"), TF_Spxxgl_ImportDj ("商品单价信息导入") and TF_Spxxgl_ImportKw
// ("商品库位信息导入"). One family of two panels: the instructions with the template link, then
// the preview grid of the operator's status rows. The staged members read a sheet with
// "打开文件(F2)" and write it with "导入(F5)"; the direct members read and write with
// "打开并导入(F5)". Each is created on demand, shown modally and freed; its scratch rows are
// cleared when it starts and when it closes.

#include "masterdata/sideimports.h"
#include "platform/db/query.h"
#include "platform/ui/form.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace jxc::grid {
class DBGrid;
}

namespace jxc {

class SideImportForm : public ui::Form {
    Q_OBJECT
public:
    enum class Mode { Staged, Direct };
    struct Texts {
        QString title;
        QString templateFile;  // under 模板文件/ beside the program
        QString instructions;
        bool letterKeys;       // N and P run "下一步" and "上一步"
        QString statusField;   // the column of the status code
    };
    SideImportForm(Mode mode, Texts texts);

    void FormActivate() override;
    void FormClose() override;

    void btnOpenClick();    // "打开文件(F2)"
    void btnNextClick();    // "下一步(&N)"
    void btnPrevClick();    // "上一步(&P)": the activation again
    void btnImportClick();  // "导入(F5)" / "打开并导入(F5)"

    QString templatePath() const;

    QStackedWidget* pages = nullptr;
    QGroupBox* gbFirst = nullptr;
    QLabel *lInstructions = nullptr, *lTemplate = nullptr;
    grid::DBGrid* cxGrid = nullptr;
    QPushButton *btnOpen = nullptr, *btnNext = nullptr, *btnCancel = nullptr;
    QPushButton *btnPrev = nullptr, *btnImport = nullptr, *btnCancel2 = nullptr;

protected:
    virtual QString previewSql() const = 0;
    // The staged members' import; nullptr for the direct ones.
    virtual masterdata::StagedImport* staged() { return nullptr; }
    // The direct members' write of the rows read; the staged members' work after a done import.
    virtual cmd::Outcome importRows(const masterdata::SideRows&) { return cmd::Outcome::nothing(); }
    virtual void afterImport() {}
    virtual db::Query& previewQuery() { return preview_; }
    void openPreview();
    QHBoxLayout* secondRow() const { return secondRow_; }

    Mode mode_;
    Texts texts_;
    db::Query preview_;
    QHBoxLayout* secondRow_ = nullptr;
};

class TF_Spxxgl_PlImport : public SideImportForm {
    Q_OBJECT
public:
    TF_Spxxgl_PlImport();
    QString className() const override { return QStringLiteral("TF_Spxxgl_PlImport"); }
    void FormActivate() override;

protected:
    QString previewSql() const override;
    masterdata::StagedImport* staged() override { return bom_.get(); }
    void afterImport() override;
    db::Query& previewQuery() override;

private:
    void markColumn(int column);
    std::unique_ptr<masterdata::BomImport> bom_;
};

class TF_Spxxgl_ImportFzdw : public SideImportForm {
    Q_OBJECT
public:
    TF_Spxxgl_ImportFzdw();
    QString className() const override { return QStringLiteral("TF_Spxxgl_ImportFzdw"); }

protected:
    QString previewSql() const override { return units_.previewSql(); }
    masterdata::StagedImport* staged() override { return &units_; }
    void afterImport() override { closeForm(); }

private:
    masterdata::UnitImport units_;
};

class TF_Spxxgl_ImportDj : public SideImportForm {
    Q_OBJECT
public:
    TF_Spxxgl_ImportDj();
    QString className() const override { return QStringLiteral("TF_Spxxgl_ImportDj"); }
    void FormActivate() override;

    QComboBox* comDj = nullptr;

protected:
    QString previewSql() const override { return masterdata::pricePreviewSql(); }
    cmd::Outcome importRows(const masterdata::SideRows& rows) override;
    void afterImport() override;
};

class TF_Spxxgl_ImportKw : public SideImportForm {
    Q_OBJECT
public:
    TF_Spxxgl_ImportKw();
    QString className() const override { return QStringLiteral("TF_Spxxgl_ImportKw"); }

protected:
    QString previewSql() const override { return masterdata::locationPreviewSql(); }
    cmd::Outcome importRows(const masterdata::SideRows& rows) override;
    void afterImport() override;
};

}  // namespace jxc
