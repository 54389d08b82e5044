#pragma once
// Clearing the account set in use for real work: everything back to the factory state, or the
// business cleared with the master data kept. One transaction; the windows read the settings again
// after it (loadSettings), as the cleared set's settings apply from then on.

#include "platform/app/command.h"

#include <QString>

namespace jxc::admin {

enum class ClearLevel {
    WipeAll,         // every table afresh: only admin (empty password) and the factory rows remain
    KeepGoods,       // the business and the partners go; goods (stock 0), operators, settings stay
    KeepMasterData,  // the business goes; goods (stock 0), partners, operators, settings stay
};

inline const QString kClearBackupQuestion = QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？");
inline const QString kClearQuestion = QStringLiteral("是否要删除所有营业数据？");
inline const QString kClearDone = QStringLiteral("删除完成！");
inline const QString kGuideClearQuestion = QStringLiteral("您确定要进行数据清理操做吗？");
inline const QString kGuideSkipQuestion = QStringLiteral("您确定不清除任何数据，准备进行下一步吗？");

inline const QString kClearAction = QStringLiteral("清理数据");

// Why the clearing may not run now: "" when it may, else the refusal: without the right of data
// clearing, or while operators are logged in to the set on other workstations (named), whose
// documents and stock would be gone under their feet. The windows say it before their questions.
QString clearingRefusal();

// Clears at `level` once `question` is answered Yes; refused as clearingRefusal says (the other
// workstations looked at again inside the transaction). The carried rows of a settlement go with
// the ledgers, and with them the settled period's hold on audits; its statistics stay.
cmd::Outcome clearData(ClearLevel level, const QString& question, const cmd::Answers& answers);

// The copy of the set in use into the program folder before a clearing or a settlement:
// <program folder><set name><tag><yy_MM_dd_HH_mm_ss>.DAT. Done carries `doneText` + the file;
// a failed copy is refused with "备份失败！" and the file, and what was to follow must not run.
cmd::Outcome copyBeforeClearing(const QString& tag, const QString& doneText);

}  // namespace jxc::admin
