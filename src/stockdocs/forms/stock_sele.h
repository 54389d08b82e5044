#pragma once
// StockLineEditor: the frame of the internal documents' line editors (requisition, requisition
// return, production): the goods' facts one a row on top (in a box of their own where the kind
// titles one), the kind's boxes one a row below them on `edit`, and the buttons, the kind's own
// before 确定(F5) and 退出(Esc). Enter walks the boxes, F5 confirms, Esc leaves.

#include "docframe/forms/goodsfacts.h"
#include "platform/ui/form.h"

#include <QList>

#include <functional>

class QPushButton;
class QVBoxLayout;

namespace jxc::ui {
class ButtonRow;
class FieldGrid;
}  // namespace jxc::ui

namespace jxc {

class StockLineEditor : public ui::Form, public docframe::GoodsFacts {
    Q_OBJECT
public:
    virtual void btnOKClick() = 0;

    QPushButton *btnOK = nullptr, *btnExit = nullptr;

protected:
    // `factsBox`: the title of a box around the facts, "" for none.
    StockLineEditor(const QString& caption, const docframe::GoodsFactsStyle& facts, const QString& factsBox = {});
    // Lays the boxes and the buttons out once the kind has made its boxes; `before` adds the kind's
    // buttons in front of 确定(F5).
    void finishLayout(const std::function<QList<QPushButton*>(ui::ButtonRow*)>& before = {});

    ui::FieldGrid* edit = nullptr;

private:
    QVBoxLayout* lay_ = nullptr;
};

}  // namespace jxc
