/*
 * Hashes operator passwords and checks typed ones against what jxc_admin stores. Hashing and
 * checking both go through passwordForm first, so the two sides compare the same text. The scheme,
 * iteration count and salt travel inside the stored text, which lets verifyPassword recompute the
 * hash from that text alone. matchOperatorPassword walks the rows of one name and swaps a matching
 * plain text for its hash; operatorPasswordMatches is that call reduced to yes or no, rewrite
 * included.
 */
#include "core/passwords.h"

#include "core/dbo.h"
#include "core/textsafe.h"
#include "platform/db/query.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace jxc {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// Applies to new hashes. A check uses the count stored with the hash, so changing this keeps
// existing ones verifiable.
constexpr int kIterations = 50000;
constexpr int kSaltBytes = 16;
// verifyPassword rejects a stored hash of any other length, so changing this makes the existing
// ones fail.
constexpr int kHashBytes = 32;

QByteArray derive(const QString& form, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, form.toUtf8(), salt, iterations,
                                              kHashBytes);
}

// Equal contents, in a time that does not depend on where they first differ.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool isHash(const QString& stored) { return stored.startsWith(kScheme + QLatin1Char('$')); }

}  // namespace

QString passwordForm(const QString& typed) { return safeNameText(typed.trimmed()); }

QString hashPassword(const QString& typed)
{
    const QString form = passwordForm(typed);
    if (form.isEmpty()) return {};
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // fillRange counts 32-bit words here, so the 16 salt bytes are 4 of them.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    return kScheme + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$') +
           QString::fromLatin1(salt.toBase64()) + QLatin1Char('$') +
           QString::fromLatin1(derive(form, salt, kIterations).toBase64());
}

bool verifyPassword(const QString& stored, const QString& typed)
{
    const QString form = passwordForm(typed);
    // An empty column matches a typed password whose form is empty, and nothing else.
    if (stored.isEmpty()) return form.isEmpty();
    if (!isHash(stored)) return stored == form;
    const QStringList parts = stored.split(QLatin1Char('$'));
    // Base64 text contains no '$', so a well-formed hash splits into exactly four parts.
    if (parts.size() != 4) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations <= 0) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || hash.size() != kHashBytes) return false;
    return sameBytes(derive(form, salt, iterations), hash);
}

bool passwordNeedsRehash(const QString& stored) { return !stored.isEmpty() && !isHash(stored); }

qint64 matchOperatorPassword(const QString& operatorName, const QString& typed)
{
    db::Query q(&currentDb(), QStringLiteral("QueryPassword"));
    q.open(QStringLiteral("select id,a_pwd from jxc_admin where a_name=? order by id"), {operatorName});
    for (; !q.eof(); q.next()) {
        const QString stored = q.field(QStringLiteral("a_pwd")).asString();
        // Several rows may share a name; the lowest id whose password fits is the one returned.
        if (!verifyPassword(stored, typed)) continue;
        const qint64 id = q.field(QStringLiteral("id")).asLargeInt();
        if (passwordNeedsRehash(stored)) {
            db::Transaction t(currentDb());
            execSql(QStringLiteral("update jxc_admin set a_pwd=? where id=?"), {hashPassword(typed), id});
            t.commit();
        }
        return id;
    }
    return -1;
}

bool operatorPasswordMatches(const QString& operatorName, const QString& typed)
{
    return matchOperatorPassword(operatorName, typed) >= 0;
}

}  // namespace jxc
