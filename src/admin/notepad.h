#pragma once
// The notepad's one note per account set: the first row of jxc_bqjl, its text in bq_txt as the
// notepad's rich text (the notepad is its only reader).

#include <QString>

namespace jxc::admin {

inline const QString kEmptyNote = QStringLiteral("无内容");

// The stored note; "" when there is none yet.
QString readNote();
// Stores the note in one transaction, creating the row the first time.
void saveNote(const QString& text);

}  // namespace jxc::admin
