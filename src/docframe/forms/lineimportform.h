#pragma once
// The window of the document-line imports: step one with the instructions, the link to the model
// workbook and "打开文件(F2)" / "下一步(&N)" / "取消(Esc)"; step two with the legend of the status
// symbols, the preview of the operator's scratch rows (row numbers from 1, the selected one bold
// red) and "上一步(&P)" / "导入(F5)" / "取消(Esc)". F2 reads a workbook and F5 imports on either
// step; Esc closes. A kind derives, names its window, template and preview columns, and says what
// happens to its target after an import (the window then closes). The work is done by the kind's
// docframe::LineImport.

#include "docframe/lineimport.h"
#include "platform/ui/form.h"

#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace jxc::grid {
class DBGrid;
}

namespace jxc::docframe {

class DocWindow;

class LineImportForm : public ui::Form {
    Q_OBJECT
public:
    struct Texts {
        QString title;            // the caption
        QString templateFile;     // under 模板文件/ beside the program
        bool letterKeys = false;  // N shows the preview and P goes back (the sales frame's keys)
    };
    explicit LineImportForm(Texts texts);

    void FormActivate() override;
    void FormClose() override;

    void btnOpenClick();    // "打开文件(F2)"
    void btnNext3Click();   // "下一步(&N)"
    void btnPrevClick();    // "上一步(&P)"
    void btnImportClick();  // "导入(F5)"

    QString templatePath() const;

    QStackedWidget* pages = nullptr;
    QGroupBox* gbFirst = nullptr;
    QGroupBox* gbSecond = nullptr;
    QLabel* lTemplate = nullptr;
    grid::DBGrid* cxGrid = nullptr;
    QPushButton *btnOpen = nullptr, *btnNext = nullptr, *btnCancel = nullptr;
    QPushButton *btnPrev = nullptr, *btnImport = nullptr, *btnCancel2 = nullptr;

protected:
    virtual LineImport& engine() = 0;
    // The first preview column: the status symbols over the kind's status field. Called from the
    // kind's constructor, where its engine exists.
    void addStatusColumn();
    // The preview of a goods-row import (GoodsLineImport): the status column, then goods code,
    // name, unit, model, price, quantity, the kind's own `before the verdict` field (its caption
    // and width) where it has one, and the verdict.
    struct ExtraColumn {
        QString field;
        QString caption;
        int width = 0;
    };
    void addGoodsRowColumns(const std::optional<ExtraColumn>& beforeVerdict = std::nullopt);
    // The document window after a goods-row import: the number the lines went under, its lines,
    // totals and buttons.
    static void showImportedLines(DocWindow& window, const QString& number);
    // Before a workbook is read: the kind takes what its checks need (the document's number).
    virtual void beforeRead() {}
    // Before "导入" runs: the same for the transfer. False stops the import.
    virtual bool beforeImport() { return true; }
    // After an import was done and its message shown.
    virtual void afterImport() {}

private:
    void showStep(int index);
    void setLinkHovered(bool hovered);
};

}  // namespace jxc::docframe
