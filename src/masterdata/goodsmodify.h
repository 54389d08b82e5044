#pragma once
// Changing a stored goods item: the modify window's save with the cascade of a changed code,
// name, unit, average price, specification and colour into documents and ledger; the short-code
// editor's save; and the quick add of the gift picker. Each is one transaction; the questions are
// returned to the window before anything is written, and re-tested inside.

#include "masterdata/addgoods.h"

#include <QString>

namespace jxc::masterdata {

inline const QString kModifyCodeTaken = QStringLiteral("商品编号已存在！");
inline const QString kModifyNameTakenQuestion = QStringLiteral("商品名称已经存在，确认修改吗？");
inline const QString kBuiltinKeepsCode = QStringLiteral("该商品为系统内置商品，不能修改编号！");
inline const QString kGoodsGone = QStringLiteral("该商品信息已被删除！");
inline const QString kModifyOpeningDate = QStringLiteral("2010-01-01");

// Whether `code` names a goods item other than the row `id`.
bool codeOfAnotherGoods(const QString& code, qint64 id);

// Whether the opening stock of a goods item may still be changed: no ledger row of it carries a
// document number.
bool openingStockEditable(const QString& goodsSn);

// The modify window's fields (the add window's draft) and what it held at activation.
struct GoodsChange {
    qint64 id = 0;                // the goods row
    QString previousCode;         // the code at activation
    double averageAtOpening = 0;  // g_pjjj at activation
    bool stockBoxEnabled = true;  // the opening-stock box was enabled
    GoodsDraft draft;             // cameraShot is not read: the camera stores under the code at once
};

// Saves the change. Done carries the new code. A browsed picture that cannot be written leaves the
// change saved; `pictureNote` (when given) then holds the note that says so, "" else.
cmd::Outcome modifyGoods(const GoodsChange& change, const cmd::Answers& answers, QString* pictureNote = nullptr);

// The log line of a change: old and new code, name and specification.
QString modifyGoodsLogText(const QString& oldCode, const QString& oldName, const QString& oldSpec,
                           const QString& newCode, const QString& newName, const QString& newSpec);

// The short-code editor's box: the characters its key filter swallows are dropped.
QString shortCodeTyped(const QString& typed);
// The short code stored from the box: trimmed, a-z upper-cased, then sanitised as names are.
QString shortCodeStored(const QString& box);
// Stores the short code of the goods row `id`.
cmd::Outcome saveGoodsShortCode(qint64 id, const QString& box);

// The quick add-goods window's fields; its purchase price is also g_scjj and g_cbj.
using QuickGoodsDraft = GoodsFields;

// The quick add's average price: half away from zero on the decimal value (2.345 -> 2.35).
double roundDecimalValue(double v, int decimals);

// Saves a quick-added goods item through addGoods' own steps (storeNewGoods). Done carries the new
// code. Unlike addGoods it checks only class, code and name, asks nothing, keeps a purchase price of
// 0, rounds the average with roundDecimalValue and leaves the barcode, second unit, price levels
// and fixed cost unset.
cmd::Outcome quickAddGoods(const QuickGoodsDraft& d);

}  // namespace jxc::masterdata
