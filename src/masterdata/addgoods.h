#pragma once
// Adding a goods item: the save of the add-goods window as one command.
//
// addGoods checks the draft, asks its two questions (barcode and name already stored), and then,
// in one transaction, re-tests the code (two workstations never store one code), inserts the
// goods row and its opening ledger row, adopts or drops the operator's draft bill-of-materials
// lines, extra units and extra barcodes (g_sn "-1", never another operator's) and derives the
// second unit. The picture files are written, and the camera's work file deleted, only after the
// commit, so a failed save leaves database and pictures as they were.

#include "platform/app/command.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace jxc::masterdata {

inline const QString kDraftGoodsSn = QStringLiteral("-1");
inline const QString kAddUnitItem = QStringLiteral("增加新单位...");
inline const QString kAddColorItem = QStringLiteral("增加新颜色...");
inline const QString kAddShelfItem = QStringLiteral("增加新货架...");
// The supplier of the opening row when no supplier is enabled: the built-in one.
inline const QString kBuiltinSupplier = QStringLiteral("100001");

inline const QString kNeedClass = QStringLiteral("类别名称必须填写！");
inline const QString kNeedCode = QStringLiteral("商品编号必须填写！");
inline const QString kNeedName = QStringLiteral("商品名称必须填写！");
inline const QString kBadUnit = QStringLiteral("商品单位错误，请重新填写！");
inline const QString kBadColor = QStringLiteral("商品颜色错误，请重新填写！");
inline const QString kCodeTaken = QStringLiteral("商品编号已经存在，请重新输入！");
inline const QString kBarcodeTakenQuestion = QStringLiteral("商品条码已经存在，确认输入吗？");
inline const QString kNameTakenQuestion = QStringLiteral("商品名称已经存在，确认输入吗？");
inline const QString kOpeningNote = QStringLiteral("期初数");

// The fields every goods add window holds when the operator saves; texts as typed (untrimmed).
struct GoodsFields {
    QString className;  // the class field
    QString classSn;    // gc_sn of the chosen class
    QString classCid;   // gc_cid of the chosen class
    QString code;
    QString name;
    QString spec;
    QString unit;
    QString color;
    QString shelf;
    QString origin;
    QString note;
    double purchasePrice = 0;  // g_jj
    double salePrice = 0;      // g_sj
    double minStock = 0;       // g_zdkc
    double openingStock = 0;   // g_kc
    double average = 0;        // g_pjjj as typed
    double costTotal = 0;      // g_hyj
    bool gift = false;         // g_iszp
    bool kit = false;          // g_tssp: the draft bill of materials is adopted
};

// What the add-goods window holds besides.
struct GoodsDraft : GoodsFields {
    QString barcode;
    std::array<double, 5> levels{};  // g_sj1..g_sj5
    bool alertSameName = false;
    bool fixedCost = false;    // g_gdcbj
    QString browsedPicture;    // a picture file picked by "浏览", stored as the goods picture
    bool cameraShot = false;   // the camera's work file holds a shot for this item
};

// The refusals that need no database, in the save's order; nullopt when the draft passes them.
// Every add refuses a draft without class, code or name (requiredGoodsFields, in that order); the
// add window also one whose unit or colour is its list's "增加新…" item.
std::optional<cmd::Outcome> requiredGoodsFields(const GoodsFields& d);
std::optional<cmd::Outcome> checkGoodsDraft(const GoodsDraft& d);

// Saves the draft. Done carries the new code as its message. The goods row stands even when its
// picture cannot be written; `pictureNote` (when given) then holds the note that says so, "" else.
cmd::Outcome addGoods(const GoodsDraft& d, const cmd::Answers& answers, QString* pictureNote = nullptr);

// The supplier a goods item is stored with: `sn`, or the built-in one when it is empty.
QString supplierOrBuiltin(const QString& sn);

// The columns only the add window holds: its barcode, price levels and fixed cost, and the second
// unit, which starts as the base unit with factor 1. An add without them leaves them unset (NULL).
struct GoodsRowExtras {
    QString barcode;  // trimmed
    std::array<double, 5> levels{};
    bool fixedCost = false;
};

// One goods add: the fields, and what each add window does its own way.
struct NewGoods {
    const GoodsFields& fields;
    // The typed average, when not 0, rounded to the money decimals as the window rounds it; an
    // empty average (0) stores the purchase price.
    double (*roundAverage)(double v, int decimals) = nullptr;
    bool purchaseFromAverage = false;  // a purchase price of 0 with an average stores the average
    std::optional<GoodsRowExtras> extras{};
    // The window's questions, once the code is known to be free and before the transaction; an
    // outcome ends the add.
    std::function<std::optional<cmd::Outcome>()> ask{};
    // The window's last step inside the transaction, after the opening row.
    std::function<void(const QString& code)> inTransaction{};
};

// Stores a new goods item whose fields passed its window's checks. The code is tested before the
// questions and again inside the transaction (two workstations never store one code); the
// transaction writes the goods row with the default supplier, adopts or drops the draft bill of
// materials, writes the opening row and runs the window's last step. Done carries the new code.
cmd::Outcome storeNewGoods(const NewGoods& add);

// The opening row's date: January 1 five years before the clock's year ("2019-01-01" in 2024).
QString openingRowDate();

// The texts every goods add stores, each trimmed first: name, origin and note through
// safeNameText, the specification through safeBasicText, so that what an add window writes into
// names the documents copy and reports search is the same whichever window wrote it.
struct GoodsTexts {
    QString name;
    QString spec;
    QString origin;
    QString note;
};
GoodsTexts storedGoodsTexts(const GoodsFields& d);

// Inside a goods add's transaction, the steps every add takes once its row is written: the
// operator's draft bill of materials becomes the new item's when it is a kit and is dropped
// otherwise; the item's opening row in the ledger (note kOpeningNote) on `date`, written whatever
// the supplier table holds, because the stock recompute starts from it.
void adoptDraftBom(const QString& code, bool kit);
void insertOpeningRow(const QString& date, const QString& code, const QString& name, const QString& jm,
                      const QString& unit, const QString& spec, const QString& color, double price, double stock,
                      double average, const QString& supplier);

// The second unit of a goods item: the extra unit entered first with a factor above 0, else the
// base unit with factor 1. Runs in the caller's transaction when there is one.
void syncGoodsSecondUnit(const QString& goodsSn);

// Deletes the operator's draft rows: bill-of-materials lines under "-1", extra units and extra
// barcodes. One transaction.
void clearDraftRows();

// The scan box: "x，名称，规格，厂商，电话" (exactly five parts at the full-width comma, empty parts
// kept) gives name, specification and origin ("厂商 电话"); any other count gives nothing.
struct ScannedGoods {
    QString name;
    QString spec;
    QString origin;
};
std::optional<ScannedGoods> parseScanText(const QString& text);

// The opening-stock arithmetic of the window: cost total = stock x average; an average from a
// cost total only when both are not 0 (nullopt otherwise). No rounding.
double costTotalOf(double stock, double average);
std::optional<double> averageOf(double costTotal, double stock);

}  // namespace jxc::masterdata
