#include "masterdata/goodsclassmove.h"

#include "core/dbo.h"
#include "core/numbering.h"
#include "masterdata/goodsclass.h"
#include "platform/db/likepattern.h"

#include <optional>

namespace jxc::masterdata {

namespace {

// Where the source's children wait while the keys around it are renumbered; below every range.
constexpr int kParkedKey = -9999;
// Longest class code a move under another class may produce (the test counts absolute lengths,
// so it refuses some moves that would fit; it never lets a too deep one through).
constexpr int kMovedCodeLimit = 15;

struct ClassRow {
    qint64 id = 0;
    QString sn;
    QString name;
    int key = 0;
    int pid = 0;
};

std::optional<ClassRow> readClass(qint64 id)
{
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select id,gc_sn,gc_name,gc_key,gc_pid from jxc_goodsclass where id=?"), {id});
    if (q.isEmpty()) return std::nullopt;
    return ClassRow{id, q.field(QStringLiteral("gc_sn")).asString(), q.field(QStringLiteral("gc_name")).asString(),
                    q.field(QStringLiteral("gc_key")).asInteger(), q.field(QStringLiteral("gc_pid")).asInteger()};
}

// Whether `key` is `ancestor` or lies below it, by the parent links (a broken chain ends the walk).
bool isInSubtree(int key, int ancestor)
{
    for (int hops = 0; hops < 1000 && key > 0; ++hops) {
        if (key == ancestor) return true;
        bool found = false;
        const QString parent = db::scalarText(currentDb(), QStringLiteral("select gc_pid from jxc_goodsclass where gc_key=?"),
                                              {key}, &found);
        if (!found) return false;
        key = parent.toInt();
    }
    return false;
}

// The keys between the two places shift by one towards the source's old key; the source takes
// the key freed at the target's side.
struct KeyShift {
    QString range;  // condition on gc_key with the two bound keys
    bool descending = false;
    int step = 0;
    int newKey = 0;
};

KeyShift keyShift(int s, int t, ClassMovePosition position)
{
    if (position == ClassMovePosition::After) {
        if (s < t) return {QStringLiteral("gc_key>? and gc_key<=?"), false, -1, t};
        return {QStringLiteral("gc_key>? and gc_key<?"), true, +1, t + 1};
    }
    if (s < t) return {QStringLiteral("gc_key>? and gc_key<?"), false, -1, t - 1};
    return {QStringLiteral("gc_key>=? and gc_key<?"), true, +1, t};
}

// Parks the source with its children, shifts the range (each shifted class's children re-pointed
// right after it) and gives the source its new key. Returns that key.
int renumberSiblings(const ClassRow& source, const ClassRow& target, ClassMovePosition position)
{
    const int s = source.key;
    const int t = target.key;
    execSql(QStringLiteral("update jxc_goodsclass set gc_key=? where id=?"), {kParkedKey, source.id});
    execSql(QStringLiteral("update jxc_goodsclass set gc_pid=? where gc_pid=?"), {kParkedKey, s});

    const KeyShift shift = keyShift(s, t, position);
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select id,gc_key from jxc_goodsclass where %1 order by gc_key%2,gc_pid")
               .arg(shift.range, shift.descending ? QStringLiteral(" desc") : QString()),
           {std::min(s, t), std::max(s, t)});
    for (q.first(); !q.eof(); q.next()) {
        const int oldKey = q.field(QStringLiteral("gc_key")).asInteger();
        const int newKey = oldKey + shift.step;
        execSql(QStringLiteral("update jxc_goodsclass set gc_key=? where id=?"), {newKey, q.field(QStringLiteral("id")).value()});
        execSql(QStringLiteral("update jxc_goodsclass set gc_pid=? where gc_pid=?"), {newKey, oldKey});
    }
    execSql(QStringLiteral("update jxc_goodsclass set gc_key=? where id=?"), {shift.newKey, source.id});
    execSql(QStringLiteral("update jxc_goodsclass set gc_pid=? where gc_pid=?"), {shift.newKey, kParkedKey});
    return shift.newKey;
}

}  // namespace

QString classTooDeepAfterMoveText(const QString& name)
{
    return QStringLiteral("类别‘%1’ 层数移动之后超过底层，不能移动到下级类别！").arg(name);
}

cmd::Outcome moveGoodsClass(qint64 sourceId, qint64 targetId, ClassMovePosition position)
{
    db::Transaction tx(currentDb());
    const std::optional<ClassRow> source = readClass(sourceId);
    const std::optional<ClassRow> target = readClass(targetId);
    if (!source || !target || source->sn.isEmpty()) return cmd::Outcome::nothing();

    if (source->id == target->id || source->sn == target->sn) return cmd::Outcome::refused(kMoveSameClass);
    if (target->sn.isEmpty() && position != ClassMovePosition::Under) return cmd::Outcome::refused(kMoveRootSibling);
    // Beside or under one of its own descendants the class would hang from itself, cut off
    // from the root.
    if (isInSubtree(target->key, source->key)) return cmd::Outcome::refused(kMoveIntoOwnSubtree);
    if (position == ClassMovePosition::Under) {
        db::Query deep(&currentDb(), {});
        deep.open(QStringLiteral("select gc_name from jxc_goodsclass where length(gc_sn)+?>? and gc_sn like ? "
                                 "escape '\\' order by id limit 1"),
                  {int(target->sn.size()), kMovedCodeLimit, db::likePrefix(source->sn)});
        if (!deep.isEmpty())
            return cmd::Outcome::refused(classTooDeepAfterMoveText(deep.field(QStringLiteral("gc_name")).asString()));
    }

    int newKey = source->key;
    if (position == ClassMovePosition::Under) {
        execSql(QStringLiteral("update jxc_goodsclass set gc_pid=? where id=?"), {target->key, source->id});
    } else {
        if (target->pid != source->pid)
            execSql(QStringLiteral("update jxc_goodsclass set gc_pid=? where id=?"), {target->pid, source->id});
        newKey = renumberSiblings(*source, *target, position);
    }
    setClassSN(source->sn, getGoodsClassSn(QString::number(newKey)));
    tx.commit();
    return cmd::Outcome::done(kMoveDone);
}

void setClassSN(const QString& oldSn, const QString& newSn)
{
    if (oldSn.isEmpty() || oldSn == newSn) return;
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select id,gc_sn from jxc_goodsclass where gc_sn like ? escape '\\' order by id"),
           {db::likePrefix(oldSn)});
    for (q.first(); !q.eof(); q.next()) {
        const QString previous = q.field(QStringLiteral("gc_sn")).asString();
        const QString code = newSn + previous.mid(oldSn.size());
        execSql(QStringLiteral("update jxc_goodsclass set gc_sn=? where id=?"), {code, q.field(QStringLiteral("id")).value()});
        execSql(QStringLiteral("update jxc_goods set gc_sn=? where gc_sn=?"), {code, previous});
    }
}

cmd::Outcome reassignGoodsClass(const QList<qint64>& goodsIds, const QString& classSn, int* changed)
{
    if (changed) *changed = 0;
    if (classSn.isEmpty()) return cmd::Outcome::refused(kChooseGoodsClass);
    db::Transaction tx(currentDb());
    bool found = false;
    const QString cid = db::scalarText(currentDb(), QStringLiteral("select gc_cid from jxc_goodsclass where gc_sn=? order by id"),
                                       {classSn}, &found);
    // The class may have been moved or deleted on another workstation since it was chosen.
    if (!found) return cmd::Outcome::refused(kChooseGoodsClass);
    int written = 0;
    for (const qint64 id : goodsIds)
        written += execSql(QStringLiteral("update jxc_goods set gc_sn=?,gc_cid=? where id=?"), {classSn, cid, id});
    tx.commit();
    if (changed) *changed = written;
    return cmd::Outcome::done();
}

}  // namespace jxc::masterdata
