#pragma once
// "便签记录": the notepad, one rich-text note per account set, written when the window closes.

#include "platform/ui/form.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTextEdit;
class QToolButton;

namespace jxc {

class TF_Bqjl : public ui::Form {
    Q_OBJECT
public:
    QString className() const override { return QStringLiteral("TF_Bqjl"); }
    TF_Bqjl();

    void FormActivate() override;
    void FormClose() override;
    void btnTimeClick();
    void btnFindClick();
    void cxFontNameChange();
    void cxFontSizeChange();
    void cxColorChange();
    void btnBoldClick();
    void btnItalicClick();
    void btnUnderlineClick();

    QTextEdit* RichEdit1;
    QToolButton* btnTime;
    QComboBox* cxFontName;
    QSpinBox* cxFontSize;
    QComboBox* cxColor;
    QToolButton *btnBold, *btnItalic, *btnUnderline;
    QLineEdit* tfind;
    QPushButton* btnFind;

private:
    // The toolbar follows the format at the cursor without applying it back.
    void showCursorFormat();
};

}  // namespace jxc
