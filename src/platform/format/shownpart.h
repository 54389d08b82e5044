#pragma once
// A text that comes from outside the program (a server's reply, the message in it) as a window or a
// box shows it. Such a text is a few hundred characters; a runaway one (megabytes on one line)
// would hold the program for as long as a box or an edit laid it out, so only its beginning is
// shown, with a note of how much there was.

#include <QString>

namespace jxc::fmt {

// What a message box shows of a server's own words, and what an edit shows of a whole reply.
constexpr qsizetype kShownInBox = 500;
constexpr qsizetype kShownInEdit = 16 * 1024;

// `text` as it stands when it has at most `limit` characters; otherwise its first `limit`
// characters followed by "……（<what>共 N 个字符，只显示前 limit 个）". `cutAtBytes` > 0: the text
// is what was kept of something longer, cut at that many bytes, and the note says so instead of
// giving a count that would not be the true one.
QString shownPart(const QString& text, qsizetype limit, const QString& what = {}, qint64 cutAtBytes = 0);

}  // namespace jxc::fmt
