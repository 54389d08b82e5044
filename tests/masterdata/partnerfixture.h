#pragma once
// A fresh account set (factory rows only) with the operator "admin" logged in and the clock on
// 2024-03-05, plus the few reads the partner tests make.

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "masterdata/partnerservice.h"
#include "support/fixtures.h"

namespace jxc::test {

class PartnerTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        resetSettings();
        moneyDecimals = 2;
        adminName = QStringLiteral("admin");
        adminRole = QStringLiteral("100001");
    }
    void TearDown() override
    {
        adminName.clear();
        adminRole.clear();
        resetSettings();
        DataModuleTest::TearDown();
    }

    static QString text(const QString& sql, const db::Params& params = {})
    {
        return db::scalarText(currentDb(), sql, params);
    }
    static int count(const QString& sql, const db::Params& params = {}) { return text(sql, params).toInt(); }
    // The first row's fields as the data layer renders them (500.0 as "500"), joined by '|'.
    static QString row(const QString& sql, const db::Params& params = {})
    {
        db::Query q(&currentDb(), QStringLiteral("row"));
        q.open(sql, params);
        QStringList parts;
        if (!q.isEmpty())
            for (int i = 0; i < q.fieldCount(); ++i) parts << q.field(i).asString();
        return parts.join(QLatin1Char('|'));
    }
    // The first field of every row, joined by ' '.
    static QString column(const QString& sql, const db::Params& params = {})
    {
        db::Query q(&currentDb(), QStringLiteral("column"));
        q.open(sql, params);
        QStringList parts;
        for (q.first(); !q.eof(); q.next()) parts << q.field(0).asString();
        return parts.join(QLatin1Char(' '));
    }

    // Runs a command answering its questions from `script`; the questions asked land in `asked`.
    static cmd::Outcome run(const cmd::Command& command, QList<bool> script = {}, QStringList* asked = nullptr)
    {
        return cmd::run(command, cmd::scriptedAnswerer(std::move(script), asked), {});
    }

    static cmd::Outcome add(masterdata::PartnerSide side, const masterdata::PartnerInput& in, QString* sn = nullptr,
                            QList<bool> script = {true})
    {
        return run([&](const cmd::Answers& a) { return masterdata::addPartner(side, in, a, sn); }, std::move(script));
    }
    static cmd::Outcome modify(masterdata::PartnerSide side, const QString& sn, const masterdata::PartnerInput& in,
                               QList<bool> script = {true})
    {
        return run([&](const cmd::Answers& a) { return masterdata::modifyPartner(side, sn, in, a); }, std::move(script));
    }
    static cmd::Outcome remove(masterdata::PartnerSide side, const QString& sn, QList<bool> script = {true})
    {
        return run([&](const cmd::Answers& a) { return masterdata::deletePartner(side, sn, a); }, std::move(script));
    }
};

}  // namespace jxc::test
