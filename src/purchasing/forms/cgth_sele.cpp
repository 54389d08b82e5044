/*
 * Turns the receipt's line editor into the return's by changing its spec and replacing the write
 * step. Each run builds a new editor, fills in the row, supplier and pending return, and shows it
 * modally.
 */
#include "purchasing/forms/cgth_sele.h"

#include "docframe/forms/lineeditor.h"
#include "platform/app/command.h"

#include <QComboBox>
#include <QLineEdit>

namespace jxc {

namespace {

LineEditorSpec returnEditorSpec()
{
    LineEditorSpec s;
    s.className = QStringLiteral("TF_Cgth_Sele");
    s.caption = QStringLiteral("商品信息(采购退货)");
    s.priceLabel = QStringLiteral("退货单价：");
    s.totalBox = false;
    s.partNumber = false;
    s.historyPick = false;
    s.historySum = true;
    s.qtyTakesMinus = true;
    s.noteLength = 60;
    return s;
}

}  // namespace

TF_Cgth_Sele::TF_Cgth_Sele() : TF_Cgjh_Sele(returnEditorSpec()) {}

bool TF_Cgth_Sele::writeLine()
{
    // The pending number is empty except in "cgth_modish" mode, the one caller that passes it.
    auto l = docframe::editorLine<purchasing::ReturnLine>(rowId, {comDw, tnote});
    l.number = pendingNumber;
    l.price = numberIn(tgpjjj);
    l.qty = numberIn(tsl);
    // A refusal is shown; a declined shortage question keeps the editor open as well.
    return cmd::run([&](const cmd::Answers& a) { return returns_.writeEditorLine(l, a); }).isDone();
}

void runCgthSele(const QString& mode, const QString& goods, qint64 rowId, const QString& supplier, const QString& pendingNumber)
{
    TF_Cgth_Sele editor;
    // Must be set before FormCreate and live until showModal returns, because the editor reads its
    // mode and goods from these shared variables.
    const docframe::EditorHandover handover(mode, goods);
    editor.rowId = rowId;
    editor.historySupplier = supplier;
    editor.pendingNumber = pendingNumber;
    editor.FormCreate();
    editor.showModal();
}

}  // namespace jxc
