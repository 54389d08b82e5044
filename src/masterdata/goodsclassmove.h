#pragma once
// Moving a goods class (with its subclasses and goods) under or beside another class, and putting
// goods into another class.
//
// A move is one transaction: a refusal or a database error leaves the tree and the goods as they
// were. Siblings show in ascending gc_key, so a move beside a class renumbers the keys between
// the two places by one (keys are unique over the whole tree, so the classes in that range may
// sit anywhere; their children follow their new keys). The moved class and every class below it
// get new codes under the new parent, their goods following by code; goods codes (g_sn) and the
// class numbers (gc_cid) that prefix them never change.

#include "platform/app/command.h"

#include <QList>
#include <QString>

namespace jxc::masterdata {

inline const QString kMoveSameClass = QStringLiteral("移动的类别不能与目标类别相同，请选择其他类别！");
inline const QString kMoveRootSibling = QStringLiteral("当前类别是最高级类别，不能出现同级别的类别！");
inline const QString kMoveIntoOwnSubtree = QStringLiteral("不能移动到该类别的下级类别！");
inline const QString kMoveDone = QStringLiteral("类别移动成功！");
inline const QString kChooseGoodsClass = QStringLiteral("请选择商品类别！");
// "类别‘<name>’ 层数移动之后超过底层，不能移动到下级类别！"
QString classTooDeepAfterMoveText(const QString& name);

// The positions of the move dialog's box, in its order.
enum class ClassMovePosition {
    Under = 0,   // "下级类别": the last level below the target
    After = 1,   // "同级下一行": right after the target among its siblings
    Before = 2,  // "同级上一行": right before the target
};

// Moves the class with row id `sourceId` relative to the class with row id `targetId` (the root
// "所有类别" is a valid target for Under only). Refusals, in this order: the same class; a sibling
// of the root; a target inside the source's own subtree; for Under, a class of the source's
// subtree whose code would grow past 15 characters (code length + target code length > 15).
// A source or target that no longer exists, or the root as source: Nothing.
cmd::Outcome moveGoodsClass(qint64 sourceId, qint64 targetId, ClassMovePosition position);

// Replaces the code prefix `oldSn` by `newSn` in every class whose code starts with it and in the
// goods of those classes. Runs inside the caller's transaction.
void setClassSN(const QString& oldSn, const QString& newSn);

// Puts the goods with the given row ids into the class of code `classSn` (gc_sn and gc_cid);
// their codes stay. An empty code, or one no class holds any more: refused with
// kChooseGoodsClass. `changed` receives the number of goods rows written.
cmd::Outcome reassignGoodsClass(const QList<qint64>& goodsIds, const QString& classSn, int* changed = nullptr);

}  // namespace jxc::masterdata
