/*
 * Keeps the current login's operator, account set and company values, and guards the set against
 * conflicting use. A login is remembered as an operator id plus the file of its set; the write
 * guard looks that id up again before a write and compares the name with adminName. Holds on
 * operator ids serve both to refuse a second login and to name who is working in the set
 * elsewhere.
 */
#include "core/loginstate.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/statement.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace jxc {

QString adminName;
QString adminRole;
QString loginIP;
QString ztDbName;
QString ztName;
QString dlgFlag;

QString companyName;
QString companyTele;
QString companyContact;
QString companyAddress;
QString companyShortName;
QString companyNote;

std::vector<std::pair<QString, QString>> companyPrintValues()
{
    return {{QStringLiteral("comName"), companyName},
            {QStringLiteral("comTele"), companyTele},
            {QStringLiteral("comLxr"), companyContact},
            {QStringLiteral("comNote"), companyNote},
            {QStringLiteral("comAddress"), companyAddress}};
}

QString localIPAddress()
{
    const auto addresses = QNetworkInterface::allAddresses();
    for (const QHostAddress& a : addresses) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    }
    return {};
}

namespace {

// -1 means nobody is logged in. The id counts only together with sessionSet, since the same number
// may be another operator in another set.
qint64 sessionId = -1;
QString sessionSet;

}  // namespace

void setSessionOperator(const db::Connection& c, qint64 id)
{
    sessionId = id;
    sessionSet = id < 0 ? QString() : c.fileName();
}

SessionOperator sessionOperator() { return {sessionId, sessionSet}; }

void restoreSessionOperator(const SessionOperator& s)
{
    sessionId = s.id;
    sessionSet = s.set;
}

qint64 sessionOperatorId(const db::Connection& c)
{
    // A closed connection, or one open on another file, gives -1, and sessionOperatorRefusal then
    // lets the write pass.
    return sessionId >= 0 && c.isOpen() && c.fileName() == sessionSet ? sessionId : -1;
}

QString sessionOperatorRefusal(db::Connection& c)
{
    const qint64 id = sessionOperatorId(c);
    if (id < 0) return {};
    // Tells a deleted row from a renamed one, which the returned text alone could not do if the
    // stored name were empty.
    bool found = false;
    const QString name = db::scalarText(c, QStringLiteral("select a_name from jxc_admin where id=?"), {id}, &found);
    // Stored names compare as the login compared them, exactly.
    if (found && name == adminName) return {};
    const QString what = found ? QStringLiteral("已改名为“%1”").arg(name) : QStringLiteral("已被删除");
    return QStringLiteral("本工作站登录的操作员“%1”%2，刚才的操作没有保存！\r\n\r\n"
                          "请点“重新登录”，用现有的操作员重新登录后再操作。")
        .arg(adminName, what);
}

void guardSessionWrites(db::Connection& c)
{
    // The lambda keeps a reference to c, so c must outlive it. The session and adminName are read
    // at each call, not when the guard is set.
    c.setWriteGuard([&c] {
        if (const QString refusal = sessionOperatorRefusal(c); !refusal.isEmpty()) throw db::DbError(refusal);
    });
}

QString holdOperatorLogin(db::Connection& c, const QString& name)
{
    qint64 id = -1;
    {
        // The block ends the statement before tryHold runs. Should a name occur twice, the lowest
        // id is the one held.
        db::Statement st(c, QStringLiteral("select id from jxc_admin where a_name=? order by id"));
        st.bind(1, name);
        if (st.next()) id = st.integer(0);
    }
    if (id < 0 || c.tryHold(id)) return {};
    return QStringLiteral("操作员“%1”已在另一台工作站登录本帐套，同一操作员不能同时在两处登录！\r\n"
                          "请先在那里退出，或换一个操作员登录。")
        .arg(name);
}

QString setInUseText(const QStringList& operators, const QString& action)
{
    if (operators.isEmpty())
        return QStringLiteral("另一台工作站正在使用该帐套，不能%1！\r\n\r\n请等那里退出本帐套后再%1。").arg(action);
    // Two operators A and B are shown as “A”、“B”. Both arguments go in with one arg call, so a
    // "%2" inside a name stays as typed.
    return QStringLiteral("操作员%1正在另一台工作站使用该帐套，不能%2！\r\n\r\n请等他们退出本帐套后再%2。")
        .arg(QStringLiteral("“") + operators.join(QStringLiteral("”、“")) + QStringLiteral("”"), action);
}

QString setInUseElsewhere(db::Connection& c, const QString& action, bool anyConnection)
{
    const db::OtherUsers others = c.otherUsers();
    // A hold or a writer is enough to refuse; a mere connection counts only with anyConnection.
    if (others.holds.empty() && !others.writing && !(anyConnection && others.connected)) return {};
    // A login holds its operator's id (holdOperatorLogin).
    QStringList names;
    // A failed lookup must not hide that the set is in use: the names found so far are dropped and
    // setInUseText uses its wording without names.
    try {
        for (const qint64 id : others.holds) {
            db::Statement st(c, QStringLiteral("select a_name from jxc_admin where id=?"));
            st.bind(1, id);
            if (st.next()) names << st.text(0);
        }
    } catch (const db::DbError&) {
        names.clear();  // a set without its operators: who it is stays unknown
    }
    return setInUseText(names, action);
}

}  // namespace jxc
