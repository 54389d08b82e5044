#pragma once
// A fresh account set with a few ledger rows written directly (the report windows only read the
// ledger): goods in the class "1000" and in its subclass "1000100", suppliers, customers and
// the factory departments as counterparties.

#include "core/dbo.h"
#include "core/handover.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "platform/report/preview.h"
#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <QStringList>

namespace jxc::test {

class ReportTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        resetSettings();
        adminName = QStringLiteral("admin");
        showCostPrice = true;
        showSalePrice = true;
        db::Connection& c = currentDb();
        c.exec(QStringLiteral("insert into jxc_goodsclass (gc_name,gc_pid,gc_cid,gc_sn,gc_jm,gc_key) "
                              "values ('螺丝',2,3,'1000100','LS',3)"));
        c.exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn) values ('1000001','扳手','BS','1000')"));
        c.exec(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn) values ('1000002','螺丝钉','LSD','1000100')"));
    }
    void TearDown() override
    {
        curGhsSn.clear();
        curKhSn.clear();
        adminName.clear();
        resetSettings();
        DataModuleTest::TearDown();
    }

    struct Row {
        const char* flag;
        const char* number;
        const char* date;
        const char* goods = "1000001";  // 1000001 扳手 (class 1000), 1000002 螺丝钉 (class 1000100)
        const char* who = "100001";     // ghs_sn: a partner's or a department's bare code
        const char* note = "";          // gl_note
        const char* line = "";          // t_ph
        double price = 10;
        double qty = 1;
    };
    // Appends a ledger row; returns its id.
    static qint64 ledger(const Row& r)
    {
        const QString goods = QString::fromUtf8(r.goods);
        const QString name = goods == u"1000002" ? QStringLiteral("螺丝钉") : QStringLiteral("扳手");
        const QString jm = goods == u"1000002" ? QStringLiteral("LSD") : QStringLiteral("BS");
        currentDb().exec(
            QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,g_jm,dw_name,gg_name,color_name,"
                           "ghs_sn,ghs_name,gl_note,t_ph,gl_dj,gl_sl,gl_zje) values (?,?,?,?,?,?,'个','','',?,?,?,?,?,?,?)"),
            {QString::fromUtf8(r.flag), QString::fromUtf8(r.number), QString::fromUtf8(r.date), goods, name, jm,
             QString::fromUtf8(r.who), QStringLiteral("单位") + QString::fromUtf8(r.who), QString::fromUtf8(r.note),
             QString::fromUtf8(r.line), r.price, r.qty, r.price * r.qty});
        return getSqlValue(QStringLiteral("select max(id) from jxc_goodslist")).toLongLong();
    }

    // Copies a shipped template from the program folder the build lays out into the test's own.
    void installTemplate(const QString& name)
    {
        QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
        if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
        QDir().mkpath(dir->file(QStringLiteral("report")));
        ASSERT_TRUE(QFile::copy(build + QStringLiteral("/app/report/") + name, dir->file(QStringLiteral("report/") + name)))
            << name.toStdString();
    }
    // The next preview shown, exported as HTML into `html`.
    void readPreviewAsHtml(QString* html)
    {
        dialogs->onModal(QStringLiteral("TF_ReportPreview"), [this, html](ui::Form* p) {
            const QString path = dir->file(QStringLiteral("preview.html"));
            static_cast<report::PreviewForm*>(p)->exportTo(report::PreviewForm::Export::Html, path);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            *html = QString::fromUtf8(file.readAll());
        });
    }

    // The document numbers of a query's rows in order, joined by ' '.
    static QString numbers(db::Query& q)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.field(QStringLiteral("gl_djh")).asString();
        return out.join(QLatin1Char(' '));
    }
};

}  // namespace jxc::test
