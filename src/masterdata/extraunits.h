#pragma once
// Extra units and extra barcodes of a goods item, as the two small dialogs save them. Four modes:
// "spxxgl_add" / "spxxgl_modi" work on the operator's draft rows of an item being added (g_sn
// "-1"), "spxxgl_add2" / "spxxgl_modi2" on the stored rows of an existing item. Each save is one
// transaction; an edit excludes its own row (by id) from the duplicate tests. In the stored modes
// the goods' second unit is derived again after a unit is saved.

#include "platform/app/command.h"

#include <QString>

#include <array>

namespace jxc::masterdata {

enum class ExtraMode { Add, Modi, Add2, Modi2 };
// "spxxgl_add" -> Add, ...; any other key is Add.
ExtraMode extraModeFromKey(const QString& key);
inline bool isDraftMode(ExtraMode m) { return m == ExtraMode::Add || m == ExtraMode::Modi; }
inline bool isEditMode(ExtraMode m) { return m == ExtraMode::Modi || m == ExtraMode::Modi2; }

inline const QString kUnitRequired = QStringLiteral("商品单位必须填写！");
inline const QString kFactorPositive = QStringLiteral("转换系数必须大于0！");
inline const QString kUnitIsBaseUnit = QStringLiteral("辅助单位不能与主单位重复！");
inline const QString kBarcodeRepeated = QStringLiteral("您添加的商品条码已经存在，不能重复添加！");
inline const QString kUnitRepeated = QStringLiteral("您添加的单位已经存在，不能重复添加！");
inline const QString kBarcodeRequired = QStringLiteral("商品条码不能为空！");
inline const QString kDeleteUnitQuestion = QStringLiteral("您确定要删除该辅助单位吗！");
inline const QString kDeleteBarcodeQuestion = QStringLiteral("您确定要删除该条码吗！");

// What the calling goods window holds: its unit box and barcode box, and the goods code (the item
// being modified; "-1" while adding).
struct GoodsContext {
    QString baseUnit;
    QString baseBarcode;
    QString goodsSn;
};

struct ExtraUnit {
    qint64 id = 0;  // the edited row (edit modes)
    QString unit;
    double factor = 1;
    QString barcode;
    double purchasePrice = 0;  // g_jj, also g_scjj, g_cbj, g_pjjj
    double salePrice = 0;      // g_sj
    std::array<double, 5> levels{};
    double retail = 0;         // g_lsj
};

// The unit prices the add mode derives from a factor: factor x the item's purchase price, sales
// price and levels; the retail price is not derived.
struct BasePrices {
    double purchasePrice = 0;
    double salePrice = 0;
    std::array<double, 5> levels{};
};
void deriveUnitPrices(ExtraUnit& u, const BasePrices& base);

cmd::Outcome saveExtraUnit(ExtraMode mode, const ExtraUnit& u, const GoodsContext& goods);
cmd::Outcome saveExtraBarcode(ExtraMode mode, qint64 id, const QString& barcode, const QString& note,
                              const GoodsContext& goods);

// Deleting one row (draft rows only the operator's); stored units derive the second unit again.
cmd::Outcome deleteExtraUnit(bool draft, qint64 id, const cmd::Answers& answers);
cmd::Outcome deleteExtraBarcode(bool draft, qint64 id, const cmd::Answers& answers);

}  // namespace jxc::masterdata
