#pragma once
// Bill-of-materials lines (jxc_plxx): a product, its components and the quantity of each per
// product. A product that is still being added is "-1", and its lines are the operator's own:
// another operator's draft lines are neither seen nor touched. Each command is one transaction.

#include "platform/app/command.h"
#include "platform/db/connection.h"

#include <QString>

namespace jxc::masterdata {

inline const QString kBomQtyPositive = QStringLiteral("配料数量必须大于0，重新输入！");
inline const QString kBomIsProduct = QStringLiteral("该配料信息不能加入！");
inline const QString kBomListed = QStringLiteral("配料信息已存在，不能加入！");
inline const QString kBomDeleteQuestion = QStringLiteral("您确定要删除当前选中的配料吗！");
inline const QString kBomClearQuestion = QStringLiteral("您的操作将删除当前产品的全部配料，确认吗？");

// Adds `component` to `product` with `qty`. Refused: quantity not above 0, the product itself, a
// component already listed.
cmd::Outcome addBomLine(const QString& product, const QString& component, double qty, const QString& note = {});
// Sets the quantity of line `id`.
cmd::Outcome setBomLineQty(qint64 id, double qty);
// Deletes line `id` after the question.
cmd::Outcome deleteBomLine(qint64 id, const cmd::Answers& answers);
// Deletes every line of `product` after the question.
cmd::Outcome clearBomLines(const QString& product, const cmd::Answers& answers);
// Copies the components of the kit `fromProduct` that `product` does not list yet, in line order.
// Done carries the number of lines copied.
cmd::Outcome copyKitComponents(const QString& fromProduct, const QString& product);

// The WHERE part (and its values) that selects the lines of `product`: the operator's own for a
// draft. Columns unqualified; `alias` prefixes them ("a." for a join).
QString bomLinesWhere(const QString& product, db::Params& params, const QString& alias = {});

}  // namespace jxc::masterdata
