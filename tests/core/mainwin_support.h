#pragma once
// Shared pieces of the main window's tests: a logged-in administrator on a fresh account set,
// and stand-in module windows registered under the class names of the gate table.

#include "core/dbo.h"
#include "core/loginstate.h"
#include "core/settings.h"
#include "core/windowregistry.h"
#include "platform/ui/form.h"
#include "support/fixtures.h"

#include <QStringList>

namespace jxc::test {

// A module window that is only its class name.
class StandInWindow : public ui::Form {
public:
    explicit StandInWindow(QString name) : name_(std::move(name)) {}
    QString className() const override { return name_; }

private:
    QString name_;
};

// Registers stand-ins under the names, counting creations and releases; unregisters them after.
class StandIns {
public:
    explicit StandIns(const QStringList& names)
    {
        for (const QString& n : names) {
            names_ << n;
            registerWindow(n, {[this, n] {
                                   auto& w = windows_[n];
                                   if (!w) {
                                       w = new StandInWindow(n);
                                       ++created[n];
                                   }
                                   return static_cast<ui::Form*>(w);
                               },
                               [this, n] {
                                   delete windows_[n];
                                   windows_[n] = nullptr;
                                   ++released[n];
                               }});
        }
    }
    ~StandIns()
    {
        for (const QString& n : names_) {
            unregisterWindow(n);
            delete windows_[n];
        }
    }
    std::map<QString, int> created;
    std::map<QString, int> released;

private:
    QStringList names_;
    std::map<QString, StandInWindow*> windows_;
};

// The built-in administrator logged in to the start-up set, settings loaded.
class MainWindowTest : public DataModuleTest {
protected:
    void SetUp() override
    {
        DataModuleTest::SetUp();
        resetSettings();
        adminName = QStringLiteral("admin");
        adminRole = QStringLiteral("100001");
        ztName = QStringLiteral("默认帐套");
        ztDbName = QStringLiteral("jxc.mdb");
        loadSettings();
    }
    void TearDown() override
    {
        adminName.clear();
        adminRole.clear();
        ztName.clear();
        ztDbName.clear();
        resetSettings();
        DataModuleTest::TearDown();
    }
    // Sets the administrator role's right column to `rights` ('0'/'1' by position).
    void setRights(const QString& column, const QString& rights)
    {
        execSql(QStringLiteral("update jxc_role set ") + column + QStringLiteral("=? where r_sn='100001'"), {rights});
    }
public:
    // A right text of `length` zeros with '1' at the given positions.
    static QString rightsWith(std::initializer_list<int> positions, int length = 20)
    {
        QString r(length, QLatin1Char('0'));
        for (int p : positions) r[p - 1] = QLatin1Char('1');
        return r;
    }
};

}  // namespace jxc::test
