#pragma once
// LIKE patterns built from typed text: the wildcards % and _ (and the escape sign itself) are
// escaped, so a search for "A_1" finds "A_1" and not "AB1", and "50%" finds "50%" and not "500".
// Every pattern made here is bound to " like ? escape '\'", which both engines read alike
// (PostgreSQL's citext columns too): the one way a box's text reaches a LIKE.

#include <QString>

namespace jxc::db {

// The text with \, % and _ escaped by '\'.
QString likeEscaped(const QString& text);
// "text%" with the text escaped: a prefix search.
inline QString likePrefix(const QString& text) { return likeEscaped(text) + QLatin1Char('%'); }
// "%text%" with the text escaped: a contains search.
inline QString likeContains(const QString& text) { return QLatin1Char('%') + likeEscaped(text) + QLatin1Char('%'); }

}  // namespace jxc::db
