#pragma once
// Operator passwords. A typed password counts in the form the operator windows store it: trimmed
// and passed through safeNameText, compared case-sensitively. The database keeps a salted
// PBKDF2-SHA256 hash of that form as the text "pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt
// and hash in base64), never the password itself. An empty password stays an empty column, so
// that "no password yet" remains visible.

#include <QString>

namespace jxc {

// The form in which a typed password is stored and compared.
QString passwordForm(const QString& typed);

// The text to store in a_pwd for a typed password: "" for an empty one, else a fresh salted hash.
QString hashPassword(const QString& typed);

// Whether `typed` matches the stored a_pwd. A stored text that is not a hash (a database from
// before hashing) is compared as the plain stored form.
bool verifyPassword(const QString& stored, const QString& typed);

// Whether a stored a_pwd is still plain text that should be replaced by its hash.
bool passwordNeedsRehash(const QString& stored);

// The id of the first jxc_admin row named `operatorName` whose password `typed` is, -1 when there
// is none. A plain stored password that matches is replaced by its hash on the way.
qint64 matchOperatorPassword(const QString& operatorName, const QString& typed);

// Whether `typed` is the password of the operator named `operatorName` in the current account
// set (false when there is no such operator).
bool operatorPasswordMatches(const QString& operatorName, const QString& typed);

}  // namespace jxc
