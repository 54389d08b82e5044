// The default document templates on paper: each prints one fixed document, and its pages are
// compared with reference images and its PDF text with a reference text, both committed under
// tests/platform/golden/. A change of a template or of the engine shows up here before it shows
// up on paper; after an intended change the references are written again with
//   JXC_REGEN_GOLDEN=1 build/tests/test_platform --gtest_filter='Golden*'

#include "platform/db/query.h"
#include "platform/report/report.h"
#include "platform/report/textlayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::report;

namespace {

const char* const kRegen = "JXC_REGEN_GOLDEN=1 build/tests/test_platform --gtest_filter='Golden*'";
// Pages are compared at this resolution, in grey.
constexpr double kDpi = 40;

QString goldenDir()
{
    return QStringLiteral(JXC_TEST_SOURCE_DIR "/platform/golden");
}

QString templatePath(const QString& name)
{
    QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
    if (build.isEmpty()) {
        build = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    }
    return build + QStringLiteral("/app/report/") + name + QStringLiteral(".fr3");
}

// One document that every template can print: twelve lines, among them a goods name of 40
// characters, a specification with a multiplication sign, a line note of 40 characters and the
// discount line, with every
// column the document data sets have.
void fillDocument(db::Query& q)
{
    QStringList cols{QStringLiteral("gl_djh"), QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("gg_name"),
                     QStringLiteral("color_name"), QStringLiteral("dw_name"), QStringLiteral("t_ph")};
    const QStringList prefixes{QStringLiteral("jh_"), QStringLiteral("th_"), QStringLiteral("ls_"), QStringLiteral("sc_"),
                               QStringLiteral("ly_")};
    for (const QString& p : prefixes) {
        cols << p + QStringLiteral("sl") << p + QStringLiteral("dj") << p + QStringLiteral("zje");
    }
    cols << QStringLiteral("ls_dzl") << QStringLiteral("sj") << QStringLiteral("th_dzl") << QStringLiteral("th_zhje")
         << QStringLiteral("kc_sl") << QStringLiteral("pd_sl") << QStringLiteral("cysl");
    const QString names[] = {QStringLiteral("加厚型不锈钢十字沉头自攻螺丝钉带垫片防锈处理工业级五金配件套装组合装四十字"),
                             QStringLiteral("封箱胶带"), QStringLiteral("六角螺母"), QStringLiteral("金属水龙头"),
                             QStringLiteral("大号门铰链"), QStringLiteral("角码"), QStringLiteral("工具箱"),
                             QStringLiteral("人字梯"), QStringLiteral("月牙锁"), QStringLiteral("户外插座"),
                             QStringLiteral("日光灯管")};
    // A line note of 40 characters: its cell keeps to two lines.
    const QString longNote = QStringLiteral("送货时请先电话联系仓库王师傅并从东门进入卸货区域签收后把回单带回财务室核对后付款");
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < 11; ++i) {
        const double qty = 1 + i % 4 + (i == 3 ? 0.5 : 0), price = 12.5 + 3 * i, rate = i % 3 == 0 ? 0.9 : 1.0;
        std::vector<QVariant> r{QStringLiteral("CJ240305001"), QStringLiteral("1001%1").arg(i, 4, 10, QLatin1Char('0')), names[i],
                                i == 1 ? QStringLiteral("18mm×10m") : QStringLiteral("M%1").arg(6 + i), QStringLiteral("银色"),
                                QStringLiteral("盒"), i == 2 ? QStringLiteral("急用") : i == 5 ? longNote : QString()};
        for (int p = 0; p < 5; ++p) {
            r.insert(r.end(), {qty, price, qty * price * (p == 2 ? rate : 1.0)});
        }
        r.insert(r.end(), {rate, price * rate, rate, price * rate, qty + 1, qty, -1.0});
        rows.push_back(std::move(r));
    }
    // The discount line of the settlement: its name and amount, the rest zero.
    std::vector<QVariant> d{QStringLiteral("CJ240305001"), QStringLiteral("00000000"), QStringLiteral("优惠"), QString(),
                            QString(), QString(), QString()};
    for (int p = 0; p < 5; ++p) {
        d.insert(d.end(), {0.0, 0.0, -5.0});
    }
    d.insert(d.end(), {1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0});
    rows.push_back(std::move(d));
    q.setRows(cols, std::move(rows));
}

void setDocumentVariables(Report& r)
{
    const std::pair<const char*, const char*> vars[] = {
        {"gldjh", "CJ240305001"}, {"qtyFormat", "#0.00;-#.00"}, {"comName", "东方五金贸易有限公司"},
        {"comTele", "021-64881234"}, {"comAddress", "上海市徐汇区漕溪北路88号"},
        {"ghsName", "宁波永固紧固件厂"}, {"ghsLxr", "王建国"}, {"ghsTele", "13805741234"},
        {"ghsAddress", "浙江省宁波市鄞州区姜山镇工业园区科技路一千二百三十四号金达五金机电城东区八幢二单元三楼三零二室"},
        {"khName", "杭州金达建材商行"}, {"khLxr", "赵六"}, {"khTele", "0571-86001234"},
        {"khAddress", "浙江省杭州市拱墅区莫干山路金达大厦"}, {"deName", "装配车间"},
        {"jhDate", "2024-03-05"}, {"Note", "月底前结清"}, {"aName", "张三"}, {"checker", "李四"},
        {"chkrq", "2024-03-05"}, {"xxyf", "1050"}, {"xxsf", "1000"}, {"xxyh", "0"}, {"khqk", "50"},
        {"ljqkje", "100"}, {"yf", "壹仟零伍拾元整"}, {"sf", "壹仟元整"}};
    for (const auto& [k, v] : vars) {
        r.setVariable(QString::fromUtf8(k), QString::fromUtf8(v));
    }
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// How far two grey pages differ: the share of pixels that differ by more than a third of the
// scale. Font hinting moves edges by a pixel, never whole glyphs.
double differingShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) {
        return 1;
    }
    qint64 differ = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* pa = a.constScanLine(y);
        const uchar* pb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            differ += std::abs(int(pa[x]) - int(pb[x])) > 85;
        }
    }
    return double(differ) / (double(a.width()) * a.height());
}

class GoldenTemplate : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenTemplate, PrintsAsItsReferencePages)
{
    const QString name = QString::fromLatin1(GetParam());
    // The references are drawn with the fonts scripts/deps installs: the templates' Arial is not
    // there, so DejaVu Sans draws Latin text. A machine with a font that stands in for Arial
    // (LibreOffice brings one) draws other pages.
    const QString latin = QFontInfo(textFont(QStringLiteral("Arial"), 10, false, false)).family();
    if (latin != QLatin1String("DejaVu Sans")) {
        GTEST_SKIP() << "Latin text is drawn in " << latin.toStdString() << " here, the references in DejaVu Sans";
    }
    const bool regen = qEnvironmentVariableIsSet("JXC_REGEN_GOLDEN");
    db::Query q;
    fillDocument(q);
    Report rep;
    ASSERT_TRUE(rep.loadFromFile(templatePath(name)));
    setDocumentVariables(rep);
    rep.setDataset(QStringLiteral("frxDBDataset1"), &q);
    rep.prepareReport();
    ASSERT_GE(rep.pageCount(), 1);

    // No text is drawn in a box too small for it.
    for (const auto& page : rep.prepared().pages) {
        for (const auto& it : page.items) {
            if (it.kind != PageItem::Kind::Text || it.text.isEmpty()) continue;
            const FittedText fit = fitText(textFont(it.fontFamily, it.fontSize, it.bold, it.italic), it.text,
                                           it.rect.width() - 2 * kTextPadding);
            EXPECT_LE(fit.height, it.rect.height() + 1e-6) << it.text.toStdString();
            EXPECT_EQ(fit.lines, it.lines) << it.text.toStdString();
        }
    }

    QDir().mkpath(goldenDir());
    for (int i = 0; i < rep.pageCount(); ++i) {
        const QImage page = pageImage(rep.prepared(), i, kDpi).convertToFormat(QImage::Format_Grayscale8);
        const QString file = goldenDir() + QStringLiteral("/%1-%2.png").arg(name).arg(i + 1);
        if (regen) {
            ASSERT_TRUE(page.save(file, "PNG", 0)) << file.toStdString();
            continue;
        }
        const QImage ref(file);
        ASSERT_FALSE(ref.isNull()) << "no reference page " << file.toStdString() << "; write them with: " << kRegen;
        const double share = differingShare(page, ref.convertToFormat(QImage::Format_Grayscale8));
        EXPECT_LT(share, 0.0005) << name.toStdString() << " page " << i + 1 << " differs from its reference in "
                                << share * 100 << "% of its pixels; after an intended change: " << kRegen;
    }
    const QString extra = goldenDir() + QStringLiteral("/%1-%2.png").arg(name).arg(rep.pageCount() + 1);
    if (regen) {
        QFile::remove(extra);
    } else {
        EXPECT_FALSE(QFile::exists(extra)) << name.toStdString() << " printed fewer pages than its reference; " << kRegen;
    }

    QTemporaryDir dir;
    const QString pdf = dir.path() + QStringLiteral("/d.pdf");
    rep.exportPdf(pdf);
    // Looking at the pages: JXC_REPORT_SAMPLES=<folder> keeps each PDF there.
    if (const QString samples = qEnvironmentVariable("JXC_REPORT_SAMPLES"); !samples.isEmpty()) {
        QFile::copy(pdf, samples + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    }
    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils, installed by scripts/deps) gave no text";
    QFile ref(goldenDir() + QStringLiteral("/%1.txt").arg(name));
    if (regen) {
        ASSERT_TRUE(ref.open(QIODevice::WriteOnly));
        ref.write(text.toUtf8());
        return;
    }
    ASSERT_TRUE(ref.open(QIODevice::ReadOnly)) << "no reference text " << ref.fileName().toStdString() << "; " << kRegen;
    EXPECT_EQ(text, QString::fromUtf8(ref.readAll())) << name.toStdString() << "'s PDF text changed; after an intended change: "
                                                      << kRegen;
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenTemplate,
                         ::testing::Values("cgjh", "cgjh2", "cgth", "cgth2", "spxs", "spxs4", "xsth", "xsth4", "scrkd", "scrkd2",
                                           "sctkd", "sctkd2", "bmlyd", "bmlyd2", "bmthd", "bmthd2", "kcpdd"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
