// The floating partner list below a partner box: what it lists, how typing narrows it, what a
// choice hands back. The report windows list departments beside the partners under "d" + code.

#include "masterdata/partnerfixture.h"

#include "masterdata/forms/partnerfilter.h"
#include "platform/grid/dbgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

using namespace jxc;
using namespace Qt::StringLiterals;
using masterdata::PartnerSide;

namespace {

// Two suppliers beside the factory one, and a host window with the field the panel works on. What
// a choice hands back is seen in `chosen`, and each query the panel asks for raises `queries`.
class PartnerFilterTest : public test::PartnerTest {
protected:
    void SetUp() override
    {
        PartnerTest::SetUp();
        for (const auto& [name, contact] : {std::pair{u"华东五金"_s, u"王"_s}, std::pair{u"华南电子"_s, u"李"_s}}) {
            masterdata::PartnerInput in;
            in.name = name;
            in.contact = contact;
            in.type = QStringLiteral("A级供货商");
            ASSERT_EQ(add(PartnerSide::Supplier, in).status, cmd::Status::Done);
        }
        // Fixes the short code that the typing test looks for in small letters.
        currentDb().exec(QStringLiteral("update jxc_ghsxx set ghs_jm='HNDZ' where ghs_name='华南电子'"));
        host.resize(900, 600);
        field = new QLineEdit(&host);
        host.show();
    }

    PartnerFilterPanel* reportPanel()
    {
        // A null ghs_forbid counts as 0, so only suppliers expressly disabled drop out.
        PartnerFilterList l = PartnerFilterList::of(u"jxc_ghsxx"_s, u"ghs_"_s, u"coalesce(ghs_forbid,0)=0"_s);
        l.departments = true;
        // These are the fields typing searches; the contact is left out, which is why "王" finds
        // nothing.
        l.filterFields = {u"name"_s, u"jm"_s, u"sn"_s};
        l.current = &chosen;
        PartnerFilterTexts texts;
        texts.nameCaption = u"供货商名称"_s;
        return new PartnerFilterPanel(&host, field, l, texts, [this] { ++queries; });
    }
    // Values of one column in the grid's row order. The parameter hides the line edit of the same
    // name.
    QStringList shown(PartnerFilterPanel* p, const QString& field) const
    {
        QStringList r;
        for (int i = 0; i < p->grid->rowCount(); ++i) r << p->grid->value(i, field).toString();
        return r;
    }

    QWidget host;
    QLineEdit* field = nullptr;
    QString chosen = u"100001"_s;
    int queries = 0;
};

TEST_F(PartnerFilterTest, ReportListHoldsPartnersAndDepartmentsByCode)
{
    // Disabled before reload(), so that the list is read with the change in place.
    currentDb().exec(QStringLiteral("update jxc_ghsxx set ghs_forbid=1 where ghs_name='华东五金'"));
    PartnerFilterPanel* p = reportPanel();
    p->reload();
    p->showAll();
    const QStringList codes = shown(p, u"ghs_sn"_s);
    // Departments keep their letter: joined as text, never added as numbers.
    EXPECT_TRUE(codes.contains(u"d100002"_s)) << codes.join(u' ').toStdString();
    EXPECT_EQ(shown(p, u"ghs_name"_s).filter(u"华东五金"_s).size(), 0) << "a disabled supplier is not listed";
    // Codes compare as text, where digits come before letters, so the departments with their "d"
    // follow the partners.
    QStringList sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(codes, sorted);
    EXPECT_EQ(codes.filter(QRegularExpression(u"^d"_s)).size(), 5);
    EXPECT_FALSE(p->chkAll->isVisibleTo(p)) << "no 'all' texts: no check boxes";
}

TEST_F(PartnerFilterTest, TypingFiltersOnNameShortCodeAndCodeOnly)
{
    PartnerFilterPanel* p = reportPanel();
    p->reload();
    struct Case {
        QString typed;
        QStringList names;
    };
    const Case cases[] = {
        {u"电子"_s, {u"华南电子"_s}},
        {u"hndz"_s, {u"华南电子"_s}},  // the short code, without regard to case
        {u"生产"_s, {u"生产部"_s}},
        {u"王"_s, {}},                   // the contact is not searched
    };
    // setText() does not emit textEdited, so fieldEdited() is called by hand. Each case must
    // search the full list again: after "电子" has left one supplier, "生产" still has to find its
    // department. The panel stays open even when nothing matches.
    for (const Case& c : cases) {
        field->setText(c.typed);
        p->fieldEdited();
        EXPECT_TRUE(p->shown());
        EXPECT_EQ(shown(p, u"ghs_name"_s), c.names) << c.typed.toStdString();
    }
}

TEST_F(PartnerFilterTest, TakingARowSetsCodeAndNameThenQueries)
{
    PartnerFilterPanel* p = reportPanel();
    p->reload();
    field->setText(u"设备"_s);
    p->fieldEdited();
    // Takes the row that typing left: the code with its "d" goes to `chosen`, the name to the
    // field, and the panel closes after one query.
    p->ok();
    EXPECT_EQ(chosen, u"d100003"_s);
    EXPECT_EQ(field->text(), u"设备部"_s);
    EXPECT_FALSE(p->shown());
    EXPECT_EQ(queries, 1);

    field->setText(u"华南"_s);
    p->fieldEdited();
    // The list is narrowed to another supplier by now, yet leaving must neither take that row nor
    // query.
    p->exit();  // leaving changes nothing
    EXPECT_EQ(chosen, u"d100003"_s);
    EXPECT_EQ(queries, 1);
}

TEST_F(PartnerFilterTest, DocumentTabListTakesNamesAndNoFilterTexts)
{
    PartnerFilterTexts texts{u"全部供货商"_s, u"当前供货商"_s, u"查询全部供货商"_s, u"查询当前列表中的供货商"_s,
                             u"供货商名称"_s};
    // Without further settings the list has no departments, and the empty condition leaves
    // disabled suppliers in.
    auto* p = new PartnerFilterPanel(&host, field, PartnerFilterList::of(u"jxc_ghsxx"_s, u"ghs_"_s, {}), texts,
                                     [this] { ++queries; });
    p->showAll();
    EXPECT_TRUE(p->chkAll->isVisibleTo(p));
    EXPECT_FALSE(shown(p, u"ghs_sn"_s).join(u' ').contains(u'd')) << "no departments here";
    // The check box writes its own text into the field and queries at once.
    p->chkAll->click();
    EXPECT_EQ(field->text(), u"全部供货商"_s);
    EXPECT_EQ(queries, 1);
    // The "all" text is no search term: no supplier is called that, yet the grid must keep every
    // one of them, as the count from the table confirms.
    field->setText(u"全部供货商"_s);
    p->fieldEdited();
    EXPECT_EQ(p->grid->rowCount(), shown(p, u"ghs_sn"_s).size());
    EXPECT_EQ(p->grid->rowCount(), test::PartnerTest::count(u"select count(*) from jxc_ghsxx"_s));
}

}  // namespace
