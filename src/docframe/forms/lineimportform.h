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

class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace jxc::grid {
class DBGrid;
}

namespace jxc::docframe {

class DocWindow;

// The preview columns of a goods-row import beyond code, name, model, quantity and verdict.
struct GoodsRowPreview {
    bool price = true;   // "单价" before the quantity
    bool note = false;   // the line note "备注" after it
    QString unitField = QStringLiteral("dw_name");
};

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
    // The preview of a goods-row import: the status column, then goods code, name, unit, model,
    // price, quantity, note and the verdict, as `preview` says.
    void addGoodsRowColumns(const GoodsRowPreview& preview = {});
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

// A line import onto the entry of a document window: the kind's engine takes the window's number
// and date before a workbook is read and again before "导入" (without a window nothing is
// imported); after an import the window shows the lines under the number they went to, with its
// totals and buttons.
class DocumentLineImportForm : public LineImportForm {
    Q_OBJECT
public:
    // `window`: the document window, or nullptr where the kind finds it each time (document()).
    DocumentLineImportForm(Texts texts, DocWindow* window);

protected:
    // The window whose entry takes the lines; nullptr while there is none.
    virtual DocWindow* document() const { return window_; }
    // The engine takes the document (and what else its checks need).
    virtual void takeDocument(const QString& number, const QString& date) = 0;
    // After an import, the number the lines went under.
    virtual QString importedNumber() const = 0;

    void beforeRead() final;
    bool beforeImport() final;
    void afterImport() final;

private:
    DocWindow* window_;
};

}  // namespace jxc::docframe
