// The report templates that ship with the program: one for every designer button and every form
// printed without the cost right, each loading into a report with a data band, and none that a
// print call names but the program folder lacks.

#include "platform/report/report.h"
#include "reports/templateset.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace jxc;
using namespace Qt::StringLiterals;

namespace {

QString shippedFolder()
{
    QString build = qEnvironmentVariable("JXC_TEST_BINARY_DIR");
    if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + u"/.."_s;
    return build + u"/app/report/"_s;
}

TEST(TemplateSet, DesignerShowsEightyOneTemplatesInSevenGroups)
{
    const QList<reports::TemplateGroup>& groups = reports::designerTemplates();
    ASSERT_EQ(groups.size(), 7);
    QSet<QString> files;
    int buttons = 0;
    for (const reports::TemplateGroup& g : groups)
        for (const reports::TemplateButton& b : g.buttons) {
            ++buttons;
            files.insert(b.file);
        }
    EXPECT_EQ(buttons, 81);
    EXPECT_EQ(files.size(), 81) << "no file behind two buttons";
    EXPECT_EQ(groups.first().buttons.at(3).caption, u"次品返工单");
    EXPECT_EQ(groups.first().buttons.at(3).file, u"sctkd.fr3");
}

TEST(TemplateSet, EveryTemplateShipsAndLoads)
{
    QStringList missing, broken;
    for (const QString& name : reports::shippedTemplates()) {
        report::Report r;
        const QString path = shippedFolder() + name;
        if (!QFile::exists(path)) {
            missing << name;
            continue;
        }
        try {
            r.loadFromFile(path);
        } catch (const std::exception&) {
            broken << name;
            continue;
        }
        bool data = false;
        for (const report::Band& b : r.templ().bands) data = data || b.type == report::BandType::MasterData;
        if (!data) broken << name;
    }
    EXPECT_TRUE(missing.isEmpty()) << "missing: " << missing.join(u' ').toStdString();
    EXPECT_TRUE(broken.isEmpty()) << "not loading or without rows: " << broken.join(u' ').toStdString();
}

TEST(TemplateSet, EveryTemplateNamedInTheProgramShips)
{
    // The print calls name their templates as literals ("bmlyzhb.fr3"); each must be one of the
    // shipped set, so a new print cannot reach the user with nothing behind it. A literal that ends
    // a name put together ("bmly" + "djb.fr3") is no name of its own.
    const QStringList names = reports::shippedTemplates();
    const QSet<QString> shipped(names.begin(), names.end());
    const QRegularExpression literal(u"(\\+\\s*(?:[A-Za-z_:]+\\()?u?)?\"([A-Za-z0-9_]+\\.fr3)\""_s);
    QStringList unshipped;
    int seen = 0;
    QDirIterator it(QStringLiteral(JXC_TEST_SOURCE_DIR) + u"/../src"_s, {u"*.cpp"_s, u"*.h"_s}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = literal.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch found = m.next();
            if (!found.captured(1).isEmpty()) continue;
            const QString name = found.captured(2);
            ++seen;
            if (!shipped.contains(name) && !unshipped.contains(name)) unshipped << name;
        }
    }
    EXPECT_GT(seen, 20) << "the sources were found";
    EXPECT_TRUE(unshipped.isEmpty()) << unshipped.join(u' ').toStdString();
}

}  // namespace
