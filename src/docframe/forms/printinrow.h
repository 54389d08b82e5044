#pragma once
// "连续打印": every listed document printed straight to the printer, one after the other, with the
// template loaded once, no preview, no print dialog and no format chooser. The question comes
// first; while the documents print, the window's activation does nothing (suspendActivate), and
// the flag is cleared however the run ends.

#include "posting/forms/viewdocument.h"

#include <QString>
#include <QStringList>

namespace jxc::docframe {

class DocWindow;

inline const QString kPrintInRowQuestion =
    QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？");
inline const QString kPrintInRowOnlyInDocumentsText = QStringLiteral("连续打印只能在“单据表”进行。");

// Prints `numbers` in their order by the kind's document print `row`; nothing without numbers or
// on No. Returns how many were sent to the printer.
int printInRow(DocWindow& window, const QStringList& numbers, const DocumentPreview& row);

}  // namespace jxc::docframe
