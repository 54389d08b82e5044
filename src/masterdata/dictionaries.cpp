/*
 * Adds, deletes and lists the entries of three name tables with one set of functions.
 * dictionarySpec supplies the table, columns, order and messages, and findLayout says whether and
 * how a caller's combo shows that dictionary. Table and column names are put into the SQL text
 * because placeholders cannot stand for identifiers; codes and names are bound as values.
 */
#include "masterdata/dictionaries.h"

#include "core/dbo.h"
#include "core/numbering.h"
#include "core/textsafe.h"
#include "masterdata/addgoods.h"

namespace jxc::masterdata {

namespace {

// The key alone does not identify a layout: "spxxgl_add" has one row for each dictionary. Key and
// dictionary together do.
struct CallerLayout {
    QString key;
    Dictionary dictionary;
    QString extraItem;  // "" = none
};

// Every caller a dictionary refills, with the layout of its combo.
const std::vector<CallerLayout>& callerLayouts()
{
    // Built on the first call and never changed, so the pointers findLayout returns stay valid.
    static const std::vector<CallerLayout> all = {
        {QStringLiteral("spxxgl_add"), Dictionary::Color, {}},
        {QStringLiteral("spxxgl_modi"), Dictionary::Color, {}},
        {QStringLiteral("cgjh_goods_add"), Dictionary::Color, kAddColorItem},
        {QStringLiteral("spxxgl_add"), Dictionary::Unit, kAddUnitItem},
        {QStringLiteral("spxxgl_modi"), Dictionary::Unit, kAddUnitItem},
        {QStringLiteral("cgjh_goods_add"), Dictionary::Unit, kAddUnitItem},
        {QStringLiteral("spxxgl_dw"), Dictionary::Unit, kAddUnitItem},
        {QStringLiteral("spxxgl_add"), Dictionary::Shelf, {}},
        {QStringLiteral("spxxgl_modi"), Dictionary::Shelf, {}},
        {QStringLiteral("cgjh_goods_add"), Dictionary::Shelf, kAddShelfItem},
    };
    return all;
}

// Returns nullptr when the pair is not listed: "spxxgl_dw" is found for Unit but not for Color.
const CallerLayout* findLayout(Dictionary d, const QString& key)
{
    for (const CallerLayout& l : callerLayouts())
        if (l.dictionary == d && l.key == key) return &l;
    return nullptr;
}

}  // namespace

const DictionarySpec& dictionarySpec(Dictionary d)
{
    static const DictionarySpec color{QStringLiteral("jxc_color"), QStringLiteral("color_sn"), QStringLiteral("color_name"),
                                      QStringLiteral("id desc"), 16, QStringLiteral("颜色名称必须填写！"),
                                      QStringLiteral("您确定要删除该颜色信息吗！")};
    static const DictionarySpec unit{QStringLiteral("jxc_dw"), QStringLiteral("dw_sn"), QStringLiteral("dw_name"),
                                     QStringLiteral("id desc"), 32, QStringLiteral("单位名称必须填写！"),
                                     QStringLiteral("您确定要删除该单位信息吗！")};
    // Shelves are listed from the lowest id up, while colours and units start at the highest id.
    static const DictionarySpec shelf{QStringLiteral("jxc_hjxx"), QStringLiteral("hj_sn"), QStringLiteral("hj_name"),
                                      QStringLiteral("id"), 16, QStringLiteral("货架名称必须填写！"),
                                      QStringLiteral("您确定要删除该货架信息吗！")};
    // Shelf leaves the switch for the final return, so the function has a result on every path.
    switch (d) {
    case Dictionary::Color: return color;
    case Dictionary::Unit: return unit;
    case Dictionary::Shelf: break;
    }
    return shelf;
}

cmd::Outcome addDictionaryEntry(Dictionary d, const QString& name)
{
    const DictionarySpec& s = dictionarySpec(d);
    const QString trimmed = name.trimmed();
    // Tested after trimming, so a name of blanks is refused before a code is drawn.
    if (trimmed.isEmpty()) return cmd::Outcome::refused(s.nameRequired);
    db::Transaction tx(currentDb());
    const QString code = getNextSn(s.table, s.codeColumn);
    execSql(QStringLiteral("insert into %1 (%2,%3) values (?,?)").arg(s.table, s.codeColumn, s.nameColumn),
            {code, safeSqlText(trimmed)});
    tx.commit();
    return cmd::Outcome::done(code);
}

cmd::Outcome deleteDictionaryEntry(Dictionary d, const QString& code, const cmd::Answers& answers)
{
    const DictionarySpec& s = dictionarySpec(d);
    // Both parts are needed: a colour or unit may carry the same code and is not protected. The
    // refusal comes before the question, so the operator is not asked in vain.
    if (d == Dictionary::Shelf && code == kDefaultShelfSn) return cmd::Outcome::refused(kDefaultShelfRefused);
    if (auto q = answers.ask(s.deleteQuestion)) return *q;
    db::Transaction tx(currentDb());
    if (execSql(QStringLiteral("delete from %1 where %2=?").arg(s.table, s.codeColumn), {code}) == 0)
        return cmd::Outcome::nothing();
    tx.commit();
    return cmd::Outcome::done();
}

bool servesCaller(Dictionary d, const QString& callerKey) { return findLayout(d, callerKey) != nullptr; }

// A caller without a layout still gets the names, just no extra item. For "cgjh_goods_add" and
// Shelf the list is kAddShelfItem followed by the shelf names; with an empty table it is
// kAddShelfItem alone.
QStringList callerComboItems(Dictionary d, const QString& callerKey)
{
    const DictionarySpec& s = dictionarySpec(d);
    QStringList items;
    if (const CallerLayout* l = findLayout(d, callerKey); l && !l->extraItem.isEmpty()) items << l->extraItem;
    db::Query q(&currentDb(), {});
    q.open(QStringLiteral("select %1 from %2 order by %3").arg(s.nameColumn, s.table, s.order));
    for (q.first(); !q.eof(); q.next()) items << q.field(0).asString();
    return items;
}

}  // namespace jxc::masterdata
