#pragma once
// A text that comes from outside the program (a server's reply, the message in it) as a window or a
// box shows it. Such a text is a few hundred characters on a line or two; a runaway one (megabytes
// on one line, or thousands of short lines) would hold the program for as long as a box or an edit
// laid it out, or make a box taller than the screen with its button out of reach, so only its
// beginning is shown, with a note of how much there was.

#include <QString>

namespace jxc::fmt {

// What a message box shows of a server's own words, and what an edit shows of a whole reply.
constexpr qsizetype kShownInBox = 500;
constexpr qsizetype kShownInEdit = 16 * 1024;
// The lines of a server's words a box shows: with the box's own sentences it stays well inside the
// smallest screen the program runs on.
constexpr qsizetype kShownLinesInBox = 10;

// `text` as it stands when it has at most `limit` characters (and, with `maxLines` > 0, at most
// that many lines); otherwise its beginning followed by "……（<what>共 N 个字符，只显示前 limit 个）",
// or, when the lines are what is too many, "……（<what>共 N 行，只显示前 maxLines 行）". A line
// ends at a line feed, a carriage return (a CR LF is one end), or a line or paragraph separator.
// `cutAtBytes` > 0: the text is what was kept of something longer, cut at that many bytes, and the
// note says so instead of giving a count that would not be the true one.
QString shownPart(const QString& text, qsizetype limit, const QString& what = {}, qint64 cutAtBytes = 0,
                  qsizetype maxLines = 0);

// A server's words as a message box shows them: at most kShownInBox characters in at most
// kShownLinesInBox lines.
inline QString shownInBox(const QString& text, const QString& what = {})
{
    return shownPart(text, kShownInBox, what, 0, kShownLinesInBox);
}

}  // namespace jxc::fmt
