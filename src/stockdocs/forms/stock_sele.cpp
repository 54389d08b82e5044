/*
 * Builds the frame of a line editor in two steps around the boxes of a derived class. The
 * constructor places the goods' facts and creates the empty `edit` grid, the derived class fills
 * that grid, and finishLayout then adds it and the buttons below.
 */
#include "stockdocs/forms/stock_sele.h"

#include "docframe/forms/lineeditor.h"
#include "platform/ui/kit.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace jxc {

StockLineEditor::StockLineEditor(const QString& caption, const docframe::GoodsFactsStyle& facts, const QString& factsBox)
{
    setWindowTitle(caption);
    lay_ = new QVBoxLayout(this);
    if (factsBox.isEmpty()) {
        auto* info = new ui::FieldGrid(this);
        // The cast picks the GoodsFacts base of this object, so the returned set of fields is
        // assigned to it as a whole.
        static_cast<docframe::GoodsFacts&>(*this) = docframe::addGoodsFactsRows(info, this, facts);
        lay_->addLayout(info);
    } else {
        auto* box = new QGroupBox(factsBox, this);
        auto* info = new ui::FieldGrid(box);
        static_cast<docframe::GoodsFacts&>(*this) = docframe::addGoodsFactsRows(info, this, facts);
        auto* boxLay = new QVBoxLayout(box);
        boxLay->addLayout(info);
        lay_->addWidget(box);
    }
    edit = new ui::FieldGrid(this);
}

void StockLineEditor::finishLayout(const std::function<QList<QPushButton*>(ui::ButtonRow*)>& before)
{
    lay_->addLayout(edit);
    const docframe::EditorButtons b = docframe::addEditorButtons(this, lay_, [this] { btnOKClick(); }, before);
    btnOK = b.ok;
    btnExit = b.exit;
}

}  // namespace jxc
