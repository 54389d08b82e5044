/*
 * Loads a named template from the report folder into a report and tells the user when it is
 * missing; a damaged file's db::DbError passes through to the caller.
 */
#include "platform/report/templatefile.h"

#include "platform/app/messages.h"
#include "platform/report/report.h"
#include "platform/win/programdir.h"

namespace jxc::report {

QString missingTemplateText(const QString& name) { return QStringLiteral("报表模板文件不存在：report/") + name; }

bool loadReportTemplate(Report& report, const QString& name)
{
    if (report.loadFromFile(win::programPath(QStringLiteral("report/") + name))) return true;
    ui::showInfo(missingTemplateText(name));
    return false;
}

}  // namespace jxc::report
