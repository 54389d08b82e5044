#pragma once
// The colour, unit and shelf dictionaries: the names the goods editors offer in their combo
// boxes. Goods store the chosen name, not the code, so deleting an entry leaves goods unchanged.
//
// Which callers a dictionary refills is one table: each caller key names the combo layout the
// caller shows (its extra "增加新…" item first or none, the dictionary's order).

#include "platform/app/command.h"

#include <QString>
#include <QStringList>

namespace jxc::masterdata {

enum class Dictionary { Color, Unit, Shelf };

inline const QString kDefaultShelfSn = QStringLiteral("100001");
inline const QString kDefaultShelfRefused = QStringLiteral("默认货架不能删除！");

struct DictionarySpec {
    QString table;       // "jxc_color"
    QString codeColumn;  // "color_sn"
    QString nameColumn;  // "color_name"
    QString order;       // "id desc"
    int nameLength;      // the add dialog's limit
    QString nameRequired;    // "颜色名称必须填写！"
    QString deleteQuestion;  // "您确定要删除该颜色信息吗！"
};
const DictionarySpec& dictionarySpec(Dictionary d);

// Adds an entry: the trimmed name through the full sanitiser, the next code. Done carries the code.
cmd::Outcome addDictionaryEntry(Dictionary d, const QString& name);
// Deletes the entry with the code after the question (the default shelf is refused).
cmd::Outcome deleteDictionaryEntry(Dictionary d, const QString& code, const cmd::Answers& answers);

// Whether the dictionary refills the combo of the caller with this dlgCaller key.
bool servesCaller(Dictionary d, const QString& callerKey);
// The items of that caller's combo, in its layout (the extra item first where it has one).
QStringList callerComboItems(Dictionary d, const QString& callerKey);

}  // namespace jxc::masterdata
