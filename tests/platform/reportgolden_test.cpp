// The default templates on paper: each document template prints one fixed document, each list,
// label and query template a list made from the fields it prints; their pages are compared with
// reference images and their PDF text with a reference text, both committed under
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
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <map>
#include <memory>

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

// The references are drawn with the fonts scripts/deps installs: the templates' Arial is not
// there, so DejaVu Sans draws Latin text. A machine with a font that stands in for Arial
// (LibreOffice brings one) draws other pages; empty when the references apply here.
std::string otherLatinFont()
{
    const QString latin = QFontInfo(textFont(QStringLiteral("Arial"), 10, false, false)).family();
    return latin == QLatin1String("DejaVu Sans") ? std::string() : latin.toStdString();
}

// The prepared report `name` against its reference pages and PDF text: no text in a box too small
// for it, each page within a few pixels of its image, no page more or less, the PDF's text as
// written. With JXC_REGEN_GOLDEN set it writes the references instead.
void checkAgainstReferences(const QString& name, Report& rep)
{
    const bool regen = qEnvironmentVariableIsSet("JXC_REGEN_GOLDEN");
    ASSERT_GE(rep.pageCount(), 1);

    // No text is drawn in a box too small for it (a barcode's caption is set by the barcode).
    for (const auto& page : rep.prepared().pages) {
        for (const auto& it : page.items) {
            if (it.kind != PageItem::Kind::Text || it.text.isEmpty() || it.lines.isEmpty()) continue;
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

class GoldenTemplate : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenTemplate, PrintsAsItsReferencePages)
{
    const QString name = QString::fromLatin1(GetParam());
    if (const std::string other = otherLatinFont(); !other.empty()) {
        GTEST_SKIP() << "Latin text is drawn in " << other << " here, the references in DejaVu Sans";
    }
    db::Query q;
    fillDocument(q);
    Report rep;
    ASSERT_TRUE(rep.loadFromFile(templatePath(name)));
    setDocumentVariables(rep);
    rep.setDataset(QStringLiteral("frxDBDataset1"), &q);
    rep.prepareReport();
    checkAgainstReferences(name, rep);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenTemplate,
                         ::testing::Values("cgjh", "cgjh2", "cgth", "cgth2", "spxs", "spxs4", "xsth", "xsth4", "scrkd", "scrkd2",
                                           "sctkd", "sctkd2", "bmlyd", "bmlyd2", "bmthd", "bmthd2", "kcpdd"),
                         [](const auto& info) { return std::string(info.param); });


// The lists, the label sheet and the query reports print data sets their windows fill. Their
// reference data is made from what each template prints: every field it names gets a column,
// numbers where the template sums or formats it, words chosen by the field's name otherwise (now
// and then a name of 40 characters, a long note, an amount too wide for its cell), and rows for
// more than one page; the fields a group starts on change every nine rows.
struct PrintedField {
    QString name;
    bool number = false;
    bool grouped = false;
};

struct PrintedSet {
    QString name;
    std::vector<PrintedField> fields;
    PrintedField& field(const QString& f)
    {
        for (auto& x : fields) {
            if (x.name.compare(f, Qt::CaseInsensitive) == 0) return x;
        }
        fields.push_back({f});
        return fields.back();
    }
};

void notePrintedFields(const QString& text, bool number, bool grouped, std::map<QString, PrintedSet>& sets)
{
    static const QRegularExpression field(QStringLiteral(R"re((SUM\(\s*)?(\w+)\."([^"]+)")re"));
    for (auto m = field.globalMatch(text); m.hasNext();) {
        const auto hit = m.next();
        PrintedSet& set = sets[hit.captured(2).toLower()];
        set.name = hit.captured(2);
        PrintedField& f = set.field(hit.captured(3));
        f.number = f.number || number || !hit.captured(1).isEmpty();
        f.grouped = f.grouped || grouped;
    }
}

QVariant printedValue(const PrintedField& f, int i)
{
    const QString n = f.name.toLower();
    auto has = [&n](const char* part) { return n.contains(QLatin1String(part)); };
    if (f.number) {
        double v = ((i * 37) % 97 + 1) * 12.35 + (i % 4) * 0.25;
        if (has("sl")) v = 1 + i % 9 + (i % 4 == 3 ? 0.5 : 0);
        if (has("yk") || has("cy")) v = (i % 3) - 1;
        // Now and then an amount too wide for its cell at the column's size.
        if (i % 23 == 7 && !has("sl")) v *= 10000;
        return std::round(v * 100) / 100;
    }
    static const QStringList goods{QStringLiteral("封箱胶带"), QStringLiteral("加厚型不锈钢十字沉头自攻螺丝钉带垫片防锈处理工业级五金配件套装组合装四十字"),
                                   QStringLiteral("六角螺母"), QStringLiteral("金属水龙头"), QStringLiteral("大号门铰链"),
                                   QStringLiteral("角码"), QStringLiteral("工具箱"), QStringLiteral("人字梯"), QStringLiteral("月牙锁"),
                                   QStringLiteral("户外插座"), QStringLiteral("日光灯管"), QStringLiteral("电工胶布")};
    static const QStringList partners{QStringLiteral("宁波永固紧固件厂"),
                                      QStringLiteral("浙江省宁波市鄞州区姜山镇永固五金紧固件制造有限公司第二销售分公司东区门市部"),
                                      QStringLiteral("杭州金达建材商行"), QStringLiteral("上海恒通五金"), QStringLiteral("苏州宏达电器")};
    static const QStringList groups{QStringLiteral("五金工具"), QStringLiteral("电工电料"), QStringLiteral("水暖管件"),
                                    QStringLiteral("紧固件"), QStringLiteral("照明灯具"), QStringLiteral("劳保用品")};
    static const QStringList people{QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王建国")};
    static const QStringList departments{QStringLiteral("装配车间"), QStringLiteral("仓储部"),
                                         QStringLiteral("第二生产基地五金装配车间质量检验与包装班组")};
    if (f.grouped || has("gc_")) return groups[(i / 9) % groups.size()];
    if (has("dw_")) return i % 3 == 0 ? QStringLiteral("盒") : i % 3 == 1 ? QStringLiteral("个") : QStringLiteral("米");
    if (has("gg_")) return i % 7 == 1 ? QStringLiteral("18mm×10m") : QStringLiteral("M%1").arg(6 + i % 10);
    if (has("color")) return QStringLiteral("银色");
    if (has("hj_")) return QStringLiteral("A-%1").arg(i % 6 + 1);
    if (has("xm_")) return QStringLiteral("厂房改造");
    if (has("de_")) return departments[i % departments.size()];
    if (has("a_name") || has("checker") || has("zlr") || has("lxr")) return people[i % people.size()];
    if (has("tele")) return QStringLiteral("1380574%1").arg(i, 4, 10, QLatin1Char('0'));
    if (has("address")) return QStringLiteral("浙江省宁波市鄞州区姜山镇工业园区科技路%1号").arg(i + 1);
    if (has("note") || has("ph") || has("bz")) {
        if (i % 17 == 5) return QStringLiteral("送货时请先电话联系仓库王师傅并从东门进入卸货区域签收后把回单带回财务室核对后付款");
        return i % 5 == 2 ? QStringLiteral("急用") : QString();
    }
    if (has("ghskh")) return QStringLiteral("G%1").arg(i % 5 + 1, 3, 10, QLatin1Char('0'));
    if (has("ghs") || has("kh_") || has("company") || has("sccs")) return partners[i % partners.size()];
    if (has("name")) return goods[i % goods.size()];
    if (has("rq") || has("date")) return QStringLiteral("2024-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
    if (has("djh")) return QStringLiteral("CJ240305%1").arg(i + 1, 3, 10, QLatin1Char('0'));
    if (has("tm_") || has("sptm")) return QStringLiteral("6901234%1").arg(i + 1, 6, 10, QLatin1Char('0'));
    if (has("sn")) return QStringLiteral("1001%1").arg(i, 4, 10, QLatin1Char('0'));
    if (has("dj")) return i % 2 ? QStringLiteral("采购进货") : QStringLiteral("采购退货");
    return QStringLiteral("甲%1").arg(i % 5 + 1);
}

void setListVariables(Report& r)
{
    setDocumentVariables(r);
    const std::pair<const char*, const char*> vars[] = {
        {"date1", "2024-03-01"}, {"date2", "2024-03-31"}, {"Date", "2024-03-31"}, {"comLxr", "刘经理"},
        {"comNote", "谢谢惠顾，货物当面点清"}, {"ysyfje", "1050"}, {"title", "往来对账单"}, {"bTitle", "全部商品"},
        {"kh", "杭州金达建材商行"}, {"goodsclass", "全部类别"}};
    for (const auto& [k, v] : vars) {
        r.setVariable(QString::fromUtf8(k), QString::fromUtf8(v));
    }
}

class GoldenListTemplate : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenListTemplate, PrintsAsItsReferencePages)
{
    const QString name = QString::fromLatin1(GetParam());
    if (const std::string other = otherLatinFont(); !other.empty()) {
        GTEST_SKIP() << "Latin text is drawn in " << other << " here, the references in DejaVu Sans";
    }
    Report rep;
    ASSERT_TRUE(rep.loadFromFile(templatePath(name)));
    std::map<QString, PrintedSet> sets;
    for (const auto& b : rep.templ().bands) {
        notePrintedFields(b.condition, false, b.type == BandType::GroupHeader, sets);
        for (const auto& o : b.objects) {
            notePrintedFields(o.text, !o.format.isEmpty(), false, sets);
            notePrintedFields(o.blankIf, false, false, sets);
        }
    }
    ASSERT_FALSE(sets.empty()) << name.toStdString() << " prints no data set";
    // Rows for more than a page of the first data band: the second page shows the column
    // header again, the page sums and the totals after the last line.
    const Band* master = rep.templ().band(BandType::MasterData);
    ASSERT_NE(master, nullptr);
    const PageSetup& page = rep.templ().page;
    const int kRows = std::max(3, int(1.2 * (page.height - page.marginTop - page.marginBottom) / master->height * master->columns));
    std::vector<std::unique_ptr<db::Query>> queries;
    for (const auto& [key, set] : sets) {
        QStringList cols;
        for (const auto& f : set.fields) cols << f.name;
        std::vector<std::vector<QVariant>> rows;
        for (int i = 0; i < kRows; ++i) {
            std::vector<QVariant> row;
            for (const auto& f : set.fields) row.push_back(printedValue(f, i));
            rows.push_back(std::move(row));
        }
        queries.push_back(std::make_unique<db::Query>());
        queries.back()->setRows(cols, std::move(rows));
        rep.setDataset(set.name, queries.back().get());
    }
    setListVariables(rep);
    rep.prepareReport();
    EXPECT_GE(rep.pageCount(), 2) << name.toStdString() << ": the reference data is to fill more than a page";
    checkAgainstReferences(name, rep);
}

INSTANTIATE_TEST_SUITE_P(
    Golden, GoldenListTemplate,
    ::testing::Values(
        // lists and the label sheet
        "spxx", "ghsxx", "khxx", "goodsprice", "kcbjb", "txm",
        // queries of the documents
        "cgjhdjb", "cgjhdsh", "cgjhhzb", "cgjhmxb", "cgthdjb", "cgthdsh", "cgthhzb", "cgthmxb", "spxsdjb", "spxsdsh",
        "spxshzb", "spxsmxb", "xsthdjb", "xsthdsh", "xsthhzb", "xsthmxb", "xsmldjb", "xsmlhzb", "fhcbdjb", "fhcbhzb",
        "scrkdjb", "scrkdsh", "scrkhzb", "scrkmxb", "sctkdjb", "sctkdsh", "sctkhzb", "sctkmxb", "bmlydjb", "bmlydsh",
        "bmlyhzb", "bmlymxb", "bmlyzhb", "bmthdjb", "bmthdsh", "bmthhzb", "bmthmxb", "kcpddjb", "kcpddsh", "kcpdmxb",
        // stock and ledgers
        "kccx", "jxchzb", "jxcmxb", "rktjb", "cktjb", "thtjb", "tktjb",
        // payables, receivables and their vouchers
        "fkdjb", "skdjb", "yfkdjb", "yskdjb", "yfkhzb", "yshzb", "yfkmxb", "yskmxb", "yfkglmxb", "yskglmxb", "fhdzd",
        "shdzd", "ysyffkd", "ysyfskd", "ysyfyfk", "ysyfysk"),
    [](const auto& info) { return std::string(info.param); });

}  // namespace
