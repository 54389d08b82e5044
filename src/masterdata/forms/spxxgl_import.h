#pragma once
// TF_Spxxgl_Import ("导入商品信息"): the goods import wizard in four panels: an introduction, the
// class, the mapping of the workbook's columns, and the preview with the import. Created on
// demand by the catalogue, shown modally and freed. The work is done by masterdata::GoodsImport;
// the window keeps the class, the options and the panels.

#include "masterdata/goodsimport.h"
#include "platform/ui/form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace jxc::grid {
class DBGrid;
class DBTreeView;
}  // namespace jxc::grid

namespace jxc {

class TF_Spxxgl_Import : public ui::Form {
    Q_OBJECT
public:
    TF_Spxxgl_Import();
    QString className() const override { return QStringLiteral("TF_Spxxgl_Import"); }

    void FormActivate() override;
    void FormClose() override;

    void btnStartClick();      // "准备开始"
    void tvClassClick();
    void btnClassNextClick();  // "下一步" of the class panel
    void btnOpenClick();       // "打开文件"
    void btnFieldNextClick();  // "下一步" of the mapping panel
    void cbAllClick();         // "全选"
    void btnImportClick();     // "导入"
    void showPanel(int index);
    // The template link: 模板文件/商品信息模板.xlsx beside the program.
    static QString templatePath();

    QStackedWidget* pages = nullptr;
    QGroupBox *gbIntro = nullptr, *gbClass = nullptr, *gbFields = nullptr, *gbData = nullptr;
    QLabel *lUsage = nullptr, *lTemplate = nullptr, *leibie = nullptr, *lCostNote = nullptr;
    grid::DBTreeView* tvClass = nullptr;
    grid::DBGrid *gridFields = nullptr, *gridData = nullptr;
    QCheckBox *cbAuto = nullptr, *cbAll = nullptr, *cbUniqueName = nullptr, *cbUniqueBarcode = nullptr;
    QPushButton *btnStart = nullptr, *btnCancel1 = nullptr;
    QPushButton *btnClassPrev = nullptr, *btnCancel2 = nullptr, *btnClassNext = nullptr;
    QPushButton *btnOpen = nullptr, *btnFieldPrev = nullptr, *btnFieldNext = nullptr, *btnCancel3 = nullptr;
    QPushButton *btnDataPrev = nullptr, *btnImport = nullptr, *btnCancel4 = nullptr;

    // The chosen class: gc_sn empty for the root (each row names its class).
    QString classSn() const { return classSn_; }
    QString classCid() const { return classCid_; }

private:
    masterdata::GoodsImportOptions options() const;
    void mappingEdited(int row, const QString& field);

    masterdata::GoodsImport import_;
    QString classSn_;
    QString classCid_;
    bool classChosen_ = false;
};

}  // namespace jxc
