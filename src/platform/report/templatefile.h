#pragma once
// The templates the windows print with sit in report/ beside the program. A missing one is said
// so, instead of previewing an empty report.

#include <QString>

namespace jxc::report {

class Report;

// The text shown for a missing template: "报表模板文件不存在：report/ghsxx.fr3".
QString missingTemplateText(const QString& name);

// Loads report/<name> (name with its extension, "ghsxx.fr3") into the report. When the file is
// missing, shows missingTemplateText ("系统提示") and returns false: the caller prints nothing.
bool loadReportTemplate(Report& report, const QString& name);

}  // namespace jxc::report
