#pragma once
// The goods catalogue without its widgets: what the goods list shows (its query, the in-place
// filter and the footer's stock sum), header sorting, copy and paste, and the catalogue's goods
// commands (delete, disable, fixed cost flag), each one transaction.
//
// Two search modes, chosen by the setting "search on Enter" (cs_hcj):
//  - on Enter: a search re-queries the list over all classes; a class click re-queries the
//    class; the footer sums the selected class and ignores the search;
//  - as typed: the loaded list is filtered in place on every keystroke and a class click only
//    changes the filter; the footer follows the search and the selected class.
// The footer counts enabled goods only, whatever the list shows.

#include "platform/app/command.h"
#include "platform/db/query.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace jxc::db {
class Statement;
}

namespace jxc::masterdata {

inline const QString kBuiltinGoodsSn = QStringLiteral("00000000");
inline const QString kBuiltinNoDelete = QStringLiteral("该商品为系统内置商品，不能删除！");
inline const QString kGoodsDeleteQuestion = QStringLiteral("您确定要删除该商品信息吗！");
inline const QString kBatchDisableQuestion =
    QStringLiteral("您的操作将禁用选中的所有商品，\r\n\r\n已禁用的商品将会解除禁用。\r\n\r\n确认吗？");
inline const QString kFixedCostOnQuestion = QStringLiteral("您的操作将选中的商品预设进价作为销售成本价，确定修改吗？");
inline const QString kFixedCostOffQuestion = QStringLiteral("您的操作将取消选中的商品预设进价作为销售成本价，确定修改吗？");
inline const QString kFooterCaption = QStringLiteral("商品合计:");

// "该商品已发生过业务，单据号：<number> 不能删除！"
QString goodsInUseText(const QString& number);

// The search box's text as it may be typed: ! % & ' , = ? @ [ \ ] ^ and " dropped.
QString catalogSearchText(const QString& typed);

// A query with its bound values.
struct BoundSql {
    QString sql;
    db::Params params;
};

class GoodsCatalog {
public:
    explicit GoodsCatalog(bool searchOnEnter);

    bool searchOnEnter() const { return m_enter; }

    // The search box (sanitised as typed), "显示禁用商品", the selected class's code ("" = root).
    void setSearchText(const QString& typed) { m_key = catalogSearchText(typed); }
    QString searchText() const { return m_key; }
    void setShowDisabled(bool on) { m_showDisabled = on; }
    void setSelectedClass(const QString& classSn) { m_classSn = classSn; }
    QString selectedClass() const { return m_classSn; }

    // Activation: state cleared, the list over all classes.
    void activate();
    // The list over all classes, searched by the box (upper-cased) when it holds a key.
    void selectGoods();
    // Enter in the box (and, in the as-typed mode, every change of it and the search button).
    void search();
    // A class click: the box emptied, the class and its subclasses shown.
    void filterGoods(const QString& classSn);

    // The list's query as it stands, in full, and the same list read on demand: every row's id,
    // code, class and search text (the column "g_find") at once, the rest of a row when it is
    // first read (the window opens Q_Goods so: a screenful of 50,000 goods is read, not all of
    // them). The in-place filter (none when empty) works on either.
    const BoundSql& listSql() const { return m_list; }
    db::Query::OnDemand listOnDemand() const;
    void openList(db::Query& q) const { q.openOnDemand(listOnDemand()); }
    db::Query::Predicate gridFilter() const;
    bool hasGridFilter() const { return !m_filterKey.isEmpty() || !m_filterClass.isEmpty(); }

    // The footer's stock sum, enabled goods only. Given the list opened by openList(), the search
    // as typed sums it in memory instead of asking the database on every key.
    double footerStockSum() const;
    double footerStockSum(const db::Query& list) const;

    // A header click: the list ordered by a grid column (the second unit's stock by its
    // expression). A field not among the grid's columns changes nothing. Returns whether the
    // query changed.
    bool sortBy(const QString& field, bool descending);

    // Copy and paste: one copy serves one paste.
    void copy(qint64 goodsId) { m_copyId = goodsId; }
    bool canPaste() const { return m_copyId != 0; }
    // The copied row's id for the add window; the copy is used up. 0 when nothing was copied.
    qint64 takePaste();

private:
    void setListSql(bool withKey, const QString& classSn);
    void composeList();
    static QString rowColumns();

    bool m_enter;
    bool m_showDisabled = false;
    QString m_key;
    QString m_classSn;
    QString m_filterKey;    // the in-place search (also the footer's search)
    QString m_filterClass;  // the in-place class filter
    BoundSql m_where;  // " from ... where ..." with its values
    bool m_listSearched = false;  // the list's query holds the search
    QString m_order;   // " order by ..."
    BoundSql m_list;
    qint64 m_copyId = 0;
};

// Deleting one goods item after the business test and the question. Its side rows (every row of
// the catalogue's goods-code columns but document lines and picked rows, which refuse it: ledger
// opening rows, bills of materials in both roles, FIFO layers, extra units and barcodes, customer
// quotes, label queue, report work rows) go with it; its picture after the commit.
cmd::Outcome deleteGoods(const QString& goodsSn, const cmd::Answers& answers);

// Which ledger rows count as business for a delete: the single delete counts rows with a document
// number, the batch delete every row but the opening rows.
enum class LedgerBusiness { RowsWithNumber, AllButOpeningRows };

// What keeps a goods item from being deleted, in the order it is looked for:
//  - Document: a line of a saved document of any kind (pending included), or a ledger row;
//  - Draft: a line of a document an operator is entering and has not saved;
//  - Carried: a stock-ledger row a settlement carried forward holding stock or value (it has no
//    document number; one at 0 quantity and 0 amount holds nothing);
//  - Picked: rows an operator picked (or staged by an import) and has not confirmed.
// A later audit, save or confirm would otherwise post, save or stage goods that no longer exist,
// and stock that documents brought would leave the books without one. Opening stock entered by
// hand holds nothing: it goes with the goods item.
struct GoodsHold {
    enum class Kind { Document, Draft, Carried, Picked };
    Kind kind = Kind::Document;
    QString number;         // Document, Draft
    QStringList operators;  // Draft, Picked
};
// The refusal: "该商品已发生过业务，单据号：<number> 不能删除！" for a document, a sentence of its
// own for the others.
QString goodsHoldText(const GoodsHold& hold);
// The first hold on the goods; none: nullopt.
std::optional<GoodsHold> goodsHold(const QString& goodsSn, LedgerBusiness ledger);
// Deletes the goods row and every side row of its code, inside the caller's transaction; the
// picture is the caller's, after the commit. Returns the goods rows deleted.
int deleteGoodsRows(const QString& goodsSn);

// goodsHold and deleteGoodsRows for many goods items in one transaction: their statements are
// prepared once and bound again for each item.
class GoodsRemoval {
public:
    explicit GoodsRemoval(LedgerBusiness ledger);
    ~GoodsRemoval();
    GoodsRemoval(const GoodsRemoval&) = delete;
    GoodsRemoval& operator=(const GoodsRemoval&) = delete;
    std::optional<GoodsHold> hold(const QString& goodsSn);
    int remove(const QString& goodsSn);

private:
    struct LineLook;
    std::vector<LineLook> lines_;
    std::unique_ptr<db::Statement> ledger_, carried_, picked_;
    std::vector<std::unique_ptr<db::Statement>> deletes_;
    std::unique_ptr<db::Statement> goods_;
};

// "禁用(&S)": disables or enables one goods item; the built-in item stays disabled.
cmd::Outcome setGoodsDisabled(qint64 id, bool disabled);
// "批量禁用(&T)": every selected row toggled, after the question.
cmd::Outcome toggleGoodsDisabled(const QList<qint64>& ids, const cmd::Answers& answers);
// The fixed cost flag on the selected rows, after the question; Done says how many were written.
cmd::Outcome setGoodsFixedCost(const QList<qint64>& ids, bool on, const cmd::Answers& answers);

}  // namespace jxc::masterdata
