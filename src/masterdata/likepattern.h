#pragma once
// LIKE patterns built from typed text: the wildcards % and _ (and the escape sign itself) are
// escaped, so a search for "50%" finds "50%" and not "500". Use with " like ? escape '\'".

#include <QString>

namespace jxc::masterdata {

// The text with \, % and _ escaped by '\'.
QString likeEscaped(const QString& text);
// "text%" with the text escaped: a prefix search.
inline QString likePrefix(const QString& text) { return likeEscaped(text) + QLatin1Char('%'); }
// "%text%" with the text escaped: a contains search.
inline QString likeContains(const QString& text) { return QLatin1Char('%') + likeEscaped(text) + QLatin1Char('%'); }

}  // namespace jxc::masterdata
