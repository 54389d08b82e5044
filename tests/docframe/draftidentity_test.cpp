// Two operators on one set, on every goods document kind of the shared frame: a document's lines
// and identity are never confused. "admin" works the entry tab and a pending list that may be
// stale; "other" saves, changes and deletes documents meanwhile, as a second workstation would.
// After each sequence every saved document keeps exactly its lines and amounts and audits, nothing
// is applied to another document, and the entry's own lines stay the entry's.

#include "support/posting/docfixture.h"

#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/sysupdate.h"
#include "docframe/documentservice.h"
#include "docframe/pendingservice.h"
#include "posting/auditcommand.h"
#include "purchasing/receiptpending.h"
#include "purchasing/receiptservice.h"
#include "purchasing/returnpending.h"
#include "purchasing/returnservice.h"
#include "sales/salespending.h"
#include "sales/salesreturn.h"
#include "sales/salesreturnpending.h"
#include "sales/salesservice.h"
#include "stockdocs/productionpending.h"
#include "stockdocs/productionservice.h"
#include "stockdocs/requisitionpending.h"
#include "stockdocs/requisitionservice.h"
#include "stockdocs/returnpending.h"
#include "stockdocs/returnservice.h"
#include "stockdocs/stocktakeservice.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace jxc;
using posting::col;
using posting::DocType;

namespace {

const QString kDay = QStringLiteral("2024-03-05");
const QString kSource = QStringLiteral("LY24030110001");  // the requisition the returns return against

struct KindCase {
    const char* name;
    DocType type;
    std::function<std::unique_ptr<docframe::DocumentService>()> entry;
    std::function<std::unique_ptr<docframe::PendingService>()> pending;
    const char* partner;  // the header's partner code ("": the kind has none)
};

std::string kindName(const ::testing::TestParamInfo<KindCase>& i) { return i.param.name; }

template <class Entry, class Pending>
KindCase kindCase(const char* name, DocType type, const char* partner)
{
    return {name, type, [] { return std::unique_ptr<docframe::DocumentService>(new Entry); },
            [] { return std::unique_ptr<docframe::PendingService>(new Pending); }, partner};
}

KindCase productionCase(const char* name, DocType type, bool rework)
{
    return {name, type, [rework] { return std::unique_ptr<docframe::DocumentService>(new stockdocs::ProductionService(rework)); },
            [rework] { return std::unique_ptr<docframe::PendingService>(new stockdocs::ProductionPendingService(rework)); }, "100001"};
}

class DraftIdentityTest : public test::DocTest, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        // Stock is not what these sequences are about: an outgoing document audits on any stock.
        test::usePostingSettings({2, 2, 2, false, true});
        addGoods(QStringLiteral("G1"), 10.0, 100.0);
        addGoods(QStringLiteral("G2"), 4.0, 100.0);
        addGoods(QStringLiteral("G3"), 5.0, 100.0);
        if (type() == DocType::LT) {
            writeRequisition(kSource, QStringLiteral("2024-03-01"),
                             {{QStringLiteral("G1"), 50, 10}, {QStringLiteral("G2"), 50, 4}, {QStringLiteral("G3"), 50, 5}});
            ASSERT_TRUE(audit(kSource).isDone());
        }
        entry = GetParam().entry();
        pending = GetParam().pending();
    }

    DocType type() const { return GetParam().type; }
    const posting::DocTypeInfo& info() const { return posting::docTypeInfo(type()); }
    QString header() const { return col(info().header); }
    QString lines() const { return col(info().lines); }
    QString prefix() const { return col(info().code); }
    QString no(const QString& day, int serial) const
    {
        return prefix() + QDate::fromString(day, Qt::ISODate).toString(QStringLiteral("yyMMdd")) + QString::number(10000 + serial);
    }

    // Runs `f` as another operator.
    void as(const QString& op, const std::function<void()>& f)
    {
        const QString me = adminName;
        adminName = op;
        f();
        adminName = me;
    }

    // A saved pending document of the kind, written as the windows write it, one line per goods.
    void writeDoc(const QString& number, const QString& date, const QList<std::pair<QString, double>>& goods)
    {
        std::vector<test::DocLine> ls;
        for (const auto& [g, qty] : goods) {
            const double price = g == QLatin1String("G1") ? 10 : g == QLatin1String("G2") ? 4 : 5;
            test::DocLine l{g, qty, price};
            if (type() == DocType::LT) {
                l.source = kSource;
                l.sourceLine = getSqlValue(QStringLiteral("select id from jxc_bmlysp where gl_djh=? and g_sn=?"), {kSource, g}).toLongLong();
            }
            ls.push_back(l);
        }
        switch (type()) {
        case DocType::CJ: writeReceipt(number, date, ls); break;
        case DocType::CT: writePurchaseReturn(number, date, ls); break;
        case DocType::XS: writeSale(number, date, ls); break;
        case DocType::XT: writeSalesReturn(number, date, ls); break;
        case DocType::LY: writeRequisition(number, date, ls); break;
        case DocType::LT: writeRequisitionReturn(number, date, ls); break;
        case DocType::SC: writeProductionReceipt(number, date, ls); break;
        case DocType::ST: writeReworkReturn(number, date, ls); break;
        case DocType::PD: writeStockTake(number, date, ls); break;
        default: FAIL() << "no builder";
        }
    }
    // One draft line of the operator under `number`, as a scan or a picker writes it.
    void writeDraftLine(const QString& number, const QString& goods)
    {
        writeDoc(number, kDay, {{goods, 1}});
        c().exec(QStringLiteral("delete from %1 where gl_djh=?").arg(header()), {number});
    }
    qint64 headerId(const QString& number)
    {
        return getSqlValue(QStringLiteral("select id from %1 where gl_djh=?").arg(header()), {number}).toLongLong();
    }

    // A document as the books read it: its header's status and amounts, then each line's goods,
    // quantity, amount and operator in entry order. Equal before and after: nothing of it moved.
    QString state(const QString& number)
    {
        const posting::HeaderColumns& h = info().h;
        const posting::LineColumns& l = info().l;
        const QString amounts = *h.payable ? QStringLiteral("%1||'/'||%2").arg(col(h.payable), col(h.paid)) : QStringLiteral("''");
        QString out = rows(QStringLiteral("select %1||'/'||%2 from %3 where gl_djh=?").arg(col(h.status), amounts, header()), {number});
        const QString amount = *l.amount ? col(l.amount) : QStringLiteral("''");
        out += QLatin1Char('|') + rows(QStringLiteral("select g_sn||' '||%1||' '||%2||' '||a_name from %3 where gl_djh=? order by id")
                                           .arg(col(l.qty), amount, lines()),
                                       {number});
        return out;
    }
    QStringList draftsShown(const QString& number)
    {
        db::Query q(&c(), QStringLiteral("q"));
        q.open(entry->draftSql(), entry->draftParams(number));
        QStringList out;
        for (q.first(); !q.eof(); q.next()) out << q.field(QStringLiteral("g_sn")).asString();
        return out;
    }
    // The entry's scan of goods: the number it went under.
    QString scan(const QString& shown, const QString& goods)
    {
        QString n = shown;
        EXPECT_TRUE(entry->addLines(n, kDay, [&](const QString& used) {
                              writeDraftLine(used, goods);
                              return cmd::Outcome::done();
                          }).isDone());
        return n;
    }
    cmd::Outcome save(const QString& number, double paid = 0)
    {
        docframe::SaveInput in;
        in.number = number;
        in.paid = paid;
        in.date = kDay;
        in.partnerText = QStringLiteral("某某");
        in.partnerCode = QString::fromLatin1(GetParam().partner);
        return cmd::run([&](const cmd::Answers& a) { return entry->save(in, a); }, cmd::scriptedAnswerer({true, true}),
                        [](const QString&) {});
    }
    docframe::DocumentChange change(const QString& number, const QString& from, const QString& to, const QString& entryNumber)
    {
        // The change dialog proposes the next number of the new day from the line table.
        return {number, from, getDocNo(lines(), QStringLiteral("gl_djh"), prefix(), to), to, QString::fromLatin1(GetParam().partner),
                QStringLiteral("改"), entryNumber};
    }
    void expectAudits(const QString& number)
    {
        const QString before = state(number);
        const cmd::Outcome o = audit(number);
        ASSERT_TRUE(o.isDone()) << number.toStdString() << " " << o.message.toStdString();
        // Audited with exactly the lines it had.
        EXPECT_EQ(state(number).section(QLatin1Char('|'), 1), before.section(QLatin1Char('|'), 1));
        EXPECT_EQ(status(header(), col(info().h.status), number), QStringLiteral("1"));
    }

    // Lines under a saved header that are not its maker's: another operator's lines in a document.
    qint64 linesInAnotherDocument()
    {
        return count(QStringLiteral("select count(*) from %1 l where exists (select 1 from %2 h where h.gl_djh=l.gl_djh) and "
                                    "not exists (select 1 from %2 h where h.gl_djh=l.gl_djh and h.a_name=l.a_name)")
                         .arg(lines(), header()));
    }
    double ownAmount(const QString& number)
    {
        if (!*info().l.amount) return 0;
        return getSqlValue(QStringLiteral("select coalesce(sum(%1),0) from %2 where gl_djh=? and a_name='admin'").arg(col(info().l.amount), lines()),
                           {number})
            .toDouble();
    }
    std::unique_ptr<docframe::DocumentService> entry;
    std::unique_ptr<docframe::PendingService> pending;
};

// 修改 of a pending document to the entry's day, with the entry empty, then with lines, then 否.
TEST_P(DraftIdentityTest, ADateChangeIntoTheEntrysDayNeverTakesItsNumberOrItsLines)
{
    const QString a = no(QStringLiteral("2024-03-03"), 1);
    writeDoc(a, QStringLiteral("2024-03-03"), {{QStringLiteral("G1"), 2}});
    const QString aState = state(a).section(QLatin1Char('|'), 1);
    QString shown = entry->entryNumber(kDay);
    EXPECT_EQ(shown, no(kDay, 1));

    // The entry empty: the dialog proposes the entry's number, the document gets another.
    QString moved;
    ASSERT_TRUE(pending->changeDocument(change(a, QStringLiteral("2024-03-03"), kDay, shown), &moved).isDone());
    EXPECT_NE(moved, shown);
    EXPECT_EQ(entry->redrawForDate(shown, kDay), shown);
    EXPECT_TRUE(draftsShown(shown).isEmpty());
    EXPECT_EQ(state(moved).section(QLatin1Char('|'), 1), aState);

    // The entry with lines: the next document moved in goes past them.
    shown = scan(shown, QStringLiteral("G3"));
    const QString b = no(QStringLiteral("2024-03-04"), 1);
    writeDoc(b, QStringLiteral("2024-03-04"), {{QStringLiteral("G2"), 1}});
    const QString bState = state(b).section(QLatin1Char('|'), 1);
    QString movedB;
    ASSERT_TRUE(pending->changeDocument(change(b, QStringLiteral("2024-03-04"), kDay, shown), &movedB).isDone());
    EXPECT_NE(movedB, shown);
    EXPECT_EQ(entry->redrawForDate(shown, kDay), shown);
    EXPECT_EQ(draftsShown(shown), QStringList{QStringLiteral("G3")});

    // 否 on closing: only the entry's own line goes.
    ASSERT_TRUE(entry->deleteOwnDrafts(shown).isDone());
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where gl_djh=?").arg(lines()), {shown}), 0);
    EXPECT_EQ(state(moved).section(QLatin1Char('|'), 1), aState);
    EXPECT_EQ(state(movedB).section(QLatin1Char('|'), 1), bState);

    // Another workstation's 修改 knows nothing of this entry and may give a document its number:
    // the entry's next scan goes elsewhere, and the document keeps its lines.
    const QString d = no(QStringLiteral("2024-03-02"), 1);
    writeDoc(d, QStringLiteral("2024-03-02"), {{QStringLiteral("G2"), 3}});
    const QString dState = state(d).section(QLatin1Char('|'), 1);
    shown = entry->entryNumber(kDay);
    QString movedD;
    as(QStringLiteral("other"), [&] {
        docframe::DocumentChange c = change(d, QStringLiteral("2024-03-02"), kDay, {});
        c.proposed = shown;
        ASSERT_TRUE(pending->changeDocument(c, &movedD).isDone());
    });
    EXPECT_EQ(movedD, shown);
    const QString used = scan(shown, QStringLiteral("G1"));
    EXPECT_NE(used, shown);
    EXPECT_EQ(draftsShown(used), QStringList{QStringLiteral("G1")});
    EXPECT_EQ(state(movedD).section(QLatin1Char('|'), 1), dState);

    expectAudits(moved);
    expectAudits(movedB);
    expectAudits(movedD);
}

// Another operator saves the number the entry shows; this clerk then edits a line of it, adds
// one, or (a sale) changes it with a discount line; then the entry scans, changes its date,
// saves and closes with 否 while still showing that number.
enum class Touch { Edit, Add, Discount };

TEST_P(DraftIdentityTest, LinesWrittenIntoASavedDocumentStayItsThroughTheEntrysCommands)
{
    QList<Touch> touches{Touch::Edit, Touch::Add};
    if (type() == DocType::XS) touches << Touch::Discount;
    for (const Touch touch : touches) {
        SCOPED_TRACE(static_cast<int>(touch));
        const QString shown = entry->entryNumber(kDay);
        as(QStringLiteral("other"), [&] { writeDoc(shown, kDay, {{QStringLiteral("G2"), 1}}); });
        switch (touch) {
        case Touch::Edit: {
            docframe::EditorRow row;
            row.target = docframe::EditorTarget::Pending;
            row.id = lineId(lines(), shown);
            row.number = shown;
            row.goods = QStringLiteral("G2");
            if (*info().l.price) {
                row.price = 4;
                row.qty = 3;
                row.amount = 12;
                row.totalQty = 3;
            } else {
                row.figures = false;
                row.columns = {{QString(), col(info().l.qty), 3}};
            }
            ASSERT_TRUE(entry->writeEditorRow(row, *pending).isDone());
            break;
        }
        case Touch::Add: {
            // 新增商品 on the pending tab: a line of this clerk's name into the saved document.
            const QString scratch = no(QStringLiteral("2024-02-01"), 9);
            ASSERT_TRUE(pending
                            ->changeLines(shown,
                                          [&] {
                                              writeDraftLine(scratch, QStringLiteral("G3"));
                                              c().exec(QStringLiteral("update %1 set gl_djh=? where gl_djh=?").arg(lines()), {shown, scratch});
                                              return cmd::Outcome::done();
                                          })
                            .isDone());
            break;
        }
        case Touch::Discount: {
            sales::SaleChange sc;
            static_cast<docframe::DocumentChange&>(sc) = {shown, kDay, shown, kDay, QStringLiteral("K1"), QString(), {}};
            sc.received = 3;  // due 4: a discount line of -1 in this clerk's name
            sc.settlement = 0;
            ASSERT_TRUE(sales::SalesPendingService().changeSale(sc).isDone());
            // The discount line is the sale's, under its maker's name.
            ASSERT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and g_sn=? and a_name='other'"),
                            {shown, posting::discountGoods()}),
                      1);
            break;
        }
        }
        const QString saved = state(shown);
        // What this clerk wrote into it is the document's, under its maker's name.
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where gl_djh=? and a_name<>'other'").arg(lines()), {shown}), 0);

        // Nothing of it is the entry's.
        EXPECT_TRUE(draftsShown(shown).isEmpty());
        EXPECT_EQ(entry->ownLineCount(shown), 0);
        // The save of the entry that shows no lines writes nothing.
        EXPECT_EQ(save(shown).message, docframe::kNoLinesText);
        // A scan goes under a number of its own; a date change and 否 leave the document alone.
        const QString used = scan(shown, QStringLiteral("G1"));
        EXPECT_NE(used, shown);
        EXPECT_EQ(draftsShown(used), QStringList{QStringLiteral("G1")});
        EXPECT_NE(entry->redrawForDate(shown, kDay), shown);
        EXPECT_EQ(entry->redrawForDate(used, kDay), used);
        ASSERT_TRUE(entry->deleteOwnDrafts(shown).isDone());
        EXPECT_EQ(state(shown), saved);
        // The entry's own line stays the entry's until its own 否.
        EXPECT_EQ(draftsShown(used), QStringList{QStringLiteral("G1")});
        ASSERT_TRUE(entry->deleteOwnDrafts(used).isDone());
        EXPECT_TRUE(draftsShown(used).isEmpty());
        EXPECT_EQ(state(shown), saved);
        expectAudits(shown);
    }
}

// A pending document deleted, or moved to another date, and its number taken at once by another
// save; the other workstation's list still shows it and audits, deletes, changes, adds and edits.
TEST_P(DraftIdentityTest, AStaleListActsOnTheDocumentItShowedOrOnNone)
{
    for (const bool redated : {false, true}) {
        SCOPED_TRACE(redated ? "re-dated" : "deleted");
        const QString number = no(kDay, redated ? 2 : 1);
        writeDoc(number, kDay, {{QStringLiteral("G1"), 2}});
        const qint64 listed = headerId(number);
        const qint64 listedLine = lineId(lines(), number);
        QString movedTo;
        as(QStringLiteral("other"), [&] {
            if (redated)
                ASSERT_TRUE(pending->changeDocument(change(number, kDay, QStringLiteral("2024-03-04"), {}), &movedTo).isDone());
            else
                ASSERT_TRUE(pending->deleteDocument(number).isDone());
            writeDoc(number, kDay, {{QStringLiteral("G2"), 1}});
        });
        const QString theirs = state(number);
        const QString mine = redated ? state(movedTo) : QString();
        const qint64 logs = count(QStringLiteral("select count(*) from jxc_log"));
        c().exec(QStringLiteral("insert into jxc_tempspxf (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,a_name,g_zhxs,ts_zsl,ghs_sn) "
                                "values ('G3',5,1,5,1,'admin',1,1,'')"));
        {
            const posting::ListedDocument stale(type(), number, listed);
            const QString gone = posting::listedDocumentGoneText(number);
            const cmd::Outcome audited = audit(number);
            EXPECT_EQ(audited.status, cmd::Status::Refused);
            EXPECT_EQ(audited.message, gone);
            EXPECT_EQ(pending->deleteDocument(number).message, gone);
            EXPECT_EQ(pending->changeDocument(change(number, kDay, QStringLiteral("2024-03-06"), {})).message, gone);
            EXPECT_EQ(pending->deleteLine(number, listedLine).message, gone);
            EXPECT_FALSE(entry->confirmStagedInto(number).isDone());
            docframe::EditorRow row;
            row.target = docframe::EditorTarget::Pending;
            row.id = listedLine;
            row.number = number;
            row.goods = QStringLiteral("G1");
            row.figures = *info().l.price;
            row.qty = row.totalQty = 5;
            if (!row.figures) row.columns = {{QString(), col(info().l.qty), 5}};
            EXPECT_EQ(entry->writeEditorRow(row, *pending).message, gone);
            // The in-grid change of the same line.
            EXPECT_FALSE(pending->changeLines(number, [] { return cmd::Outcome::done(); }).isDone());
        }
        c().exec(QStringLiteral("delete from jxc_tempspxf"));
        EXPECT_EQ(state(number), theirs);
        if (redated) EXPECT_EQ(state(movedTo), mine);
        // No deletion was logged by this clerk.
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_log")), logs);
        expectAudits(number);
        if (redated) expectAudits(movedTo);
    }
}

// Drafts kept by declining the save on closing come back in the entry after another operator
// saved a higher number; the entry never opens on a number a saved header holds.
TEST_P(DraftIdentityTest, KeptDraftsStayInViewAndTheEntryNeverOpensOnASavedNumber)
{
    const QString kept = entry->entryNumber(kDay);
    writeDraftLine(kept, QStringLiteral("G1"));
    // The other operator's save cannot take the number the drafts hold.
    as(QStringLiteral("other"), [&] {
        const QString theirs = entry->entryNumber(kDay);
        EXPECT_NE(theirs, kept);
        writeDoc(theirs, kDay, {{QStringLiteral("G2"), 1}});
    });
    EXPECT_EQ(entry->entryNumber(kDay), kept);
    EXPECT_EQ(draftsShown(kept), QStringList{QStringLiteral("G1")});
    // Without drafts the entry opens past every saved header and other lines.
    ASSERT_TRUE(entry->deleteOwnDrafts(kept).isDone());
    as(QStringLiteral("other"), [&] { writeDraftLine(no(kDay, 3), QStringLiteral("G3")); });
    const QString fresh = entry->entryNumber(kDay);
    EXPECT_TRUE(entry->isDraftNumber(fresh));
    EXPECT_EQ(fresh, no(kDay, 4));
}

// Drafts of two operators on one number, as sets of the earlier program hold them: the other
// operator's two lines there, alone or saved as a document, and one line of this clerk's. Whatever
// this clerk does next (open the entry, scan, add a line, choose the date, save, or another
// workstation audits the document) puts all of the clerk's lines under one number of the clerk's
// own, with the right totals, and the other operator's lines stay where they were.
enum class Meeting { Drafts, UnderTheirDocument };
enum class Next { Open, Scan, Add, DateChange, Save, TheirAudit };

TEST_P(DraftIdentityTest, DraftsThatMeetOnANumberMoveApartEachOperatorsLinesTogether)
{
    for (const Meeting meeting : {Meeting::Drafts, Meeting::UnderTheirDocument}) {
        for (const Next next : {Next::Open, Next::Scan, Next::Add, Next::DateChange, Next::Save, Next::TheirAudit}) {
            if (next == Next::TheirAudit && meeting == Meeting::Drafts) continue;
            SCOPED_TRACE(std::to_string(static_cast<int>(meeting)) + "/" + std::to_string(static_cast<int>(next)));
            // Each round on a number of its own; what earlier rounds left stays where it is.
            const qint64 since = count(QStringLiteral("select coalesce(max(id),0) from %1").arg(lines()));
            const qint64 sinceHeader = count(QStringLiteral("select coalesce(max(id),0) from %1").arg(header()));
            const QString number = docframe::nextFreeNumber(entry->kind(), kDay);
            if (meeting == Meeting::Drafts) {
                as(QStringLiteral("other"), [&] {
                    writeDraftLine(number, QStringLiteral("G2"));
                    writeDraftLine(number, QStringLiteral("G3"));
                });
                writeDraftLine(number, QStringLiteral("G1"));
            } else {
                writeDraftLine(number, QStringLiteral("G1"));
                as(QStringLiteral("other"), [&] { writeDoc(number, kDay, {{QStringLiteral("G2"), 1}, {QStringLiteral("G3"), 1}}); });
            }
            // The other operator's part of the number: the header and their lines.
            const QString theirs = [&] {
                const QString all = state(number);
                QStringList kept;
                for (const QString& line : all.section(QLatin1Char('|'), 1).split(QLatin1Char(',')))
                    if (!line.endsWith(QLatin1String(" admin"))) kept << line;
                return all.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + kept.join(QLatin1Char(','));
            }();
            QString mine;
            double amount = 10;  // the clerk's G1 at 10
            switch (next) {
            case Next::Open:
                mine = entry->entryNumber(kDay);
                EXPECT_EQ(draftsShown(mine), QStringList{QStringLiteral("G1")});
                break;
            case Next::Scan:
                mine = scan(number, QStringLiteral("G1"));
                EXPECT_EQ(draftsShown(mine), (QStringList{QStringLiteral("G1"), QStringLiteral("G1")}));
                amount = 20;
                break;
            case Next::Add: {
                docframe::EditorRow row;
                row.target = docframe::EditorTarget::NewEntry;
                row.number = number;
                row.date = kDay;
                row.goods = QStringLiteral("G3");
                row.figures = *info().l.price;
                row.price = 5;
                row.qty = row.totalQty = 1;
                row.amount = 5;
                if (!row.figures) row.columns = {{QString(), col(info().l.qty), 1}};
                ASSERT_TRUE(entry->writeEditorRow(row, *pending).isDone());
                mine = row.number;
                EXPECT_EQ(draftsShown(mine), (QStringList{QStringLiteral("G1"), QStringLiteral("G3")}));
                amount = 15;
                break;
            }
            case Next::DateChange:
                mine = entry->redrawForDate(number, kDay);
                EXPECT_EQ(draftsShown(mine), QStringList{QStringLiteral("G1")});
                break;
            case Next::Save: {
                const cmd::Outcome o = save(number, 10);
                ASSERT_TRUE(o.isDone()) << o.message.toStdString();
                mine = getSqlValue(QStringLiteral("select gl_djh from %1 where a_name='admin' and id>?").arg(header()), {sinceHeader});
                EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where a_name='admin' and id>?").arg(header()), {sinceHeader}), 1);
                if (*info().h.payable) {
                    EXPECT_NEAR(getSqlValue(QStringLiteral("select %1 from %2 where gl_djh=?").arg(col(info().h.payable), header()), {mine})
                                    .toDouble(),
                                entry->kind().headerSign * 10.0, 1e-9);
                }
                break;
            }
            case Next::TheirAudit:
                ASSERT_TRUE(audit(number).isDone());
                EXPECT_EQ(status(header(), col(info().h.status), number), QStringLiteral("1"));
                // Posted with exactly the other operator's lines.
                EXPECT_EQ(state(number).section(QLatin1Char('|'), 1), theirs.section(QLatin1Char('|'), 1));
                mine = getSqlValue(QStringLiteral("select gl_djh from %1 where a_name='admin' and id>?").arg(lines()), {since});
                EXPECT_EQ(entry->entryNumber(kDay), mine);
                break;
            }
            EXPECT_NE(mine, number);
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where a_name='admin' and id>? and gl_djh<>?").arg(lines()), {since, mine}), 0);
            EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where a_name<>'admin' and gl_djh=?").arg(lines()), {mine}), 0);
            EXPECT_EQ(linesInAnotherDocument(), 0);
            EXPECT_NEAR(ownAmount(mine), *info().l.amount ? amount : 0.0, 1e-9);
            if (next == Next::TheirAudit) continue;
            EXPECT_EQ(state(number), theirs);
            if (meeting == Meeting::UnderTheirDocument) expectAudits(number);
            // The save audits at once where the settings say so.
            if (next == Next::Save && status(header(), col(info().h.status), mine) != QLatin1String("1"))
                expectAudits(mine);
            else if (next != Next::Save)
                ASSERT_TRUE(entry->deleteOwnDrafts(mine).isDone());
        }
    }
}

// Drafts kept on another day stay the clerk's to reach: choosing that day shows them, after
// another operator saved a number of that day, with the entry empty or holding lines of its own.
TEST_P(DraftIdentityTest, KeptDraftsOfAnotherDayAreShownWhenThatDayIsChosen)
{
    const QString earlier = QStringLiteral("2024-03-04");
    for (const bool withLines : {false, true}) {
        SCOPED_TRACE(withLines ? "entry with lines" : "entry empty");
        for (const QString& t : {header(), lines()})
            c().exec(QStringLiteral("delete from %1 where gl_djh like ?").arg(t), {prefix() + QStringLiteral("%")});
        const QString kept = no(earlier, 1);
        writeDraftLine(kept, QStringLiteral("G1"));
        as(QStringLiteral("other"), [&] {
            const QString theirs = entry->entryNumber(earlier);
            EXPECT_NE(theirs, kept);
            writeDoc(theirs, earlier, {{QStringLiteral("G2"), 1}});
        });
        QString shown = entry->entryNumber(kDay);
        QStringList expected{QStringLiteral("G1")};
        if (withLines) {
            shown = scan(shown, QStringLiteral("G3"));
            expected << QStringLiteral("G3");
        }
        const QString chosen = entry->redrawForDate(shown, earlier);
        EXPECT_EQ(chosen, kept);
        EXPECT_EQ(draftsShown(chosen), expected);
        EXPECT_EQ(entry->entryTotal(chosen), *info().l.amount ? (withLines ? 15.0 : 10.0) : 0.0);
        // And back: the day chosen again keeps them together.
        EXPECT_EQ(entry->redrawForDate(chosen, earlier), kept);
        EXPECT_EQ(entry->entryNumber(earlier), kept);
    }
}

// A set of the earlier program: drafts of two operators under one number, a draft under another
// operator's pending document and a line posted with another's audited one. The upgrade after the
// login separates the drafts, each operator's together, and gives posted lines their document's
// maker; the clerk's entry then shows all the clerk's drafts of the day on one number.
TEST_P(DraftIdentityTest, TheUpgradeSeparatesDraftsThatMetInAnEarlierSet)
{
    const QString shared = no(kDay, 1), pendingDoc = no(kDay, 2), audited = no(kDay, 3);
    as(QStringLiteral("other"), [&] { writeDraftLine(shared, QStringLiteral("G2")); });
    writeDraftLine(shared, QStringLiteral("G1"));
    as(QStringLiteral("other"), [&] { writeDraftLine(shared, QStringLiteral("G3")); });
    writeDraftLine(pendingDoc, QStringLiteral("G1"));
    as(QStringLiteral("other"), [&] {
        writeDoc(pendingDoc, kDay, {{QStringLiteral("G2"), 2}});
        writeDoc(audited, kDay, {{QStringLiteral("G3"), 1}});
    });
    ASSERT_TRUE(audit(audited).isDone());
    // The earlier program posted every line under the number.
    writeDraftLine(no(QStringLiteral("2024-01-01"), 1), QStringLiteral("G2"));
    c().exec(QStringLiteral("update %1 set gl_djh=? where gl_djh=?").arg(lines()), {audited, no(QStringLiteral("2024-01-01"), 1)});
    const QString sharedTheirs = rows(QStringLiteral("select g_sn||a_name from %1 where gl_djh=? and a_name='other' order by id").arg(lines()), {shared});
    const QString pendingState = state(pendingDoc).section(QLatin1Char('|'), 0, 0);
    const QString auditedLines = rows(QStringLiteral("select id||g_sn from %1 where gl_djh=? order by id").arg(lines()), {audited});

    c().exec(QStringLiteral("update jxc_xtcs set cs_employdate='2023-06-05'"));
    const std::vector<int> ran = runUpgradeSteps(c());
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(getSqlValue(QStringLiteral("select cs_employdate from jxc_xtcs")), kSchemaKey);

    // The other operator's lines and documents are where they were; the posted line stays posted.
    EXPECT_EQ(rows(QStringLiteral("select g_sn||a_name from %1 where gl_djh=? order by id").arg(lines()), {shared}), sharedTheirs);
    EXPECT_EQ(state(pendingDoc).section(QLatin1Char('|'), 0, 0), pendingState);
    EXPECT_EQ(count(QStringLiteral("select count(*) from %1 where gl_djh=? and a_name='admin'").arg(lines()), {pendingDoc}), 0);
    EXPECT_EQ(rows(QStringLiteral("select id||g_sn from %1 where gl_djh=? order by id").arg(lines()), {audited}), auditedLines);
    EXPECT_EQ(linesInAnotherDocument(), 0);
    // The clerk's two drafts each went to a number of their own that no one else holds.
    const QStringList numbers =
        rows(QStringLiteral("select distinct gl_djh from %1 where a_name='admin' and gl_djh like ? order by gl_djh").arg(lines()),
             {no(kDay, 0).left(8) + QStringLiteral("%")})
            .split(QLatin1Char(','));
    ASSERT_EQ(numbers.size(), 2);
    for (const QString& n : numbers) {
        EXPECT_TRUE(n.startsWith(no(kDay, 0).left(8)));
        EXPECT_TRUE(entry->isDraftNumber(n)) << n.toStdString();
    }
    // The entry gathers them on one.
    const QString shown = entry->entryNumber(kDay);
    EXPECT_EQ(draftsShown(shown), (QStringList{QStringLiteral("G1"), QStringLiteral("G1")}));
    // A second run changes nothing.
    const QString after = rows(QStringLiteral("select id||gl_djh||a_name from %1 order by id").arg(lines()));
    c().exec(QStringLiteral("update jxc_xtcs set cs_employdate='2023-06-05'"));
    runUpgradeSteps(c());
    EXPECT_EQ(rows(QStringLiteral("select id||gl_djh||a_name from %1 order by id").arg(lines())), after);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DraftIdentityTest,
    ::testing::Values(kindCase<purchasing::ReceiptService, purchasing::ReceiptPendingService>("Receipt", DocType::CJ, "S1"),
                      kindCase<purchasing::ReturnService, purchasing::ReturnPendingService>("PurchaseReturn", DocType::CT, "S1"),
                      kindCase<sales::SalesService, sales::SalesPendingService>("Sale", DocType::XS, "K1"),
                      kindCase<sales::SalesReturnService, sales::SalesReturnPendingService>("SalesReturn", DocType::XT, "K1"),
                      kindCase<stockdocs::RequisitionService, stockdocs::RequisitionPendingService>("Requisition", DocType::LY, "100001"),
                      kindCase<stockdocs::RequisitionReturnService, stockdocs::RequisitionReturnPendingService>("RequisitionReturn",
                                                                                                                DocType::LT, "100001"),
                      productionCase("Production", DocType::SC, false), productionCase("Rework", DocType::ST, true),
                      kindCase<stockdocs::StockTakeService, stockdocs::StockTakePendingService>("StockTake", DocType::PD, "")),
    kindName);

}  // namespace
