/*
 * Creates, renames, deletes and looks up rows of jxc_goodsclass, a tree whose rows name their
 * parent's gc_key in gc_pid. Each write opens a transaction, reads the rows it depends on and
 * commits last, returning Nothing or a refusal before any write. Creation takes its key from the
 * key helper, while deletion collects the keys below a class first and then removes them one by
 * one.
 */
#include "masterdata/goodsclass.h"

#include "core/dbo.h"
#include "core/numbering.h"
#include "platform/db/likepattern.h"

#include <vector>

namespace jxc::masterdata {

namespace {

// 10 itself passes; 20, 30 and so on are skipped.
bool keyIsSkipped(int key) { return key > 10 && key % 10 == 0; }

// The keys of the class and every class below it, by the parent links.
std::vector<int> subtreeKeys(int key)
{
    std::vector<int> keys{key};
    // Breadth-first: the list grows while it is walked, hence the index, since push_back may
    // invalidate iterators. If 3 has children 5 and 7, and 5 has child 9, the result is 3, 5, 7,
    // 9.
    for (size_t i = 0; i < keys.size(); ++i) {
        db::Query q(&currentDb(), {});
        q.open(QStringLiteral("select gc_key from jxc_goodsclass where gc_pid=? and gc_key<>? order by id"),
               {keys[i], keys[i]});
        for (q.first(); !q.eof(); q.next()) {
            const int child = q.field(QStringLiteral("gc_key")).asInteger();
            // Keeps the walk finite should the parent links form a loop.
            if (std::find(keys.begin(), keys.end(), child) == keys.end()) keys.push_back(child);
        }
    }
    return keys;
}

}  // namespace

int nextGoodsClassKey()
{
    // gc_cid counts too because a move renumbers gc_key but leaves gc_cid alone. With largest
    // gc_key 12 and largest gc_cid 19, 20 is skipped and the result is 21.
    const int largest = getSqlValue(QStringLiteral(
                                        "select max(k) from (select max(gc_key) as k from jxc_goodsclass "
                                        "union all select max(gc_cid) as k from jxc_goodsclass) m"))
                            .toInt();
    int key = largest + 1;
    while (keyIsSkipped(key)) ++key;
    return key;
}

cmd::Outcome createGoodsClass(int parentKey, int* newKey, const QString& name)
{
    db::Transaction tx(currentDb());
    bool found = false;
    const QString parentSn = db::scalarText(currentDb(), QStringLiteral("select gc_sn from jxc_goodsclass where gc_key=?"),
                                            {parentKey}, &found);
    if (!found) return cmd::Outcome::nothing();
    if (parentSn.size() >= kClassCodeLimit) return cmd::Outcome::refused(kClassTooDeep);

    const int key = nextGoodsClassKey();
    // Code and short code start empty; the row is then reopened by its new id for
    // initGoodsClassRow.
    execSql(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values ('',?,'',?,?,?)"),
            {name, key, parentKey, key});
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select * from jxc_goodsclass where id=?"), {currentDb().lastInsertId()});
    initGoodsClassRow(q);
    tx.commit();
    if (newKey) *newKey = key;
    return cmd::Outcome::done();
}

cmd::Outcome renameGoodsClass(int key, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return cmd::Outcome::refused(kClassNameRequired);
    db::Transaction tx(currentDb());
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select * from jxc_goodsclass where gc_key=?"), {key});
    if (q.isEmpty()) return cmd::Outcome::nothing();
    renameGoodsClassRow(q, trimmed);
    tx.commit();
    return cmd::Outcome::done();
}

cmd::Outcome deleteGoodsClass(int key, const cmd::Answers& answers)
{
    auto check = [key]() -> std::optional<cmd::Outcome> {
        db::Query q(&currentDb(), {});
        q.open(QStringLiteral("select gc_sn,gc_pid,gc_cid from jxc_goodsclass where gc_key=?"), {key});
        if (q.isEmpty()) return cmd::Outcome::nothing();
        // The default class is recognised by gc_cid, which stays put when a move changes its
        // gc_key.
        if (q.field(QStringLiteral("gc_pid")).asInteger() == 0 || key == kRootClassKey ||
            q.field(QStringLiteral("gc_cid")).asInteger() == kDefaultClassCid)
            return cmd::Outcome::nothing();
        const QString sn = q.field(QStringLiteral("gc_sn")).asString();
        // Goods are found by code prefix but subclasses by parent links, so a subclass's code must
        // begin with its parent's.
        if (!getSqlValue(QStringLiteral("select g_sn from jxc_goods where gc_sn like ? escape '\\' limit 1"),
                         {db::likePrefix(sn)})
                 .isEmpty())
            return cmd::Outcome::refused(kClassHasGoods);
        return std::nullopt;
    };
    if (auto stop = check()) return *stop;
    // Asked before the transaction opens, so none is held while the operator decides.
    if (auto q = answers.ask(kClassDeleteQuestion)) return *q;

    db::Transaction tx(currentDb());
    // Goods may have arrived from another workstation since the question.
    if (auto stop = check()) return *stop;
    for (const int k : subtreeKeys(key)) execSql(QStringLiteral("delete from jxc_goodsclass where gc_key=?"), {k});
    tx.commit();
    return cmd::Outcome::done();
}

QString findGoodsClassByTyping(const QString& text)
{
    if (text.isEmpty()) return {};
    const QString pattern = db::likePrefix(text);
    // The lowest id wins, not the closest match: typing "ab" returns "abc" if that class precedes
    // "ab".
    return getSqlValue(QStringLiteral("select gc_name from jxc_goodsclass where (gc_jm like ? escape '\\' or "
                                      "gc_name like ? escape '\\') and gc_pid<>0 order by id limit 1"),
                       {pattern, pattern});
}

}  // namespace jxc::masterdata
