#include "platform/format/shownpart.h"

namespace jxc::fmt {

namespace {

bool endsLine(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Where the line after `lines` whole lines starts cutting, and how many lines there are in all:
// the position of the end of line number `lines` (text.size() when there are no more).
qsizetype lineCut(const QString& text, qsizetype lines, qsizetype* total)
{
    qsizetype count = 1;
    qsizetype cut = text.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!endsLine(c)) continue;
        if (count == lines && cut == text.size()) cut = i;
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        // A break at the very end opens no line that would be shown.
        if (i + 1 < text.size()) ++count;
    }
    *total = count;
    return cut;
}

}  // namespace

QString shownPart(const QString& text, qsizetype limit, const QString& what, qint64 cutAtBytes, qsizetype maxLines)
{
    // The part within the lines allowed ends at `end`.
    qsizetype end = text.size();
    QString lineNote;
    if (maxLines > 0) {
        qsizetype lines = 0;
        const qsizetype cut = lineCut(text, maxLines, &lines);
        if (lines > maxLines) {
            end = cut;
            lineNote = QStringLiteral("……（%1共 %2 行，只显示前 %3 行）").arg(what).arg(lines).arg(maxLines);
        }
    }
    const bool whole = end <= limit;
    qsizetype cut = whole ? end : limit;
    // A character outside the basic plane is not split in two.
    if (!whole && cut > 0 && text.at(cut - 1).isHighSurrogate()) --cut;
    const QString head = text.left(cut);
    if (cutAtBytes > 0) {
        const QString shown = whole ? QString() : QStringLiteral("，这里只显示前 %1 个字符").arg(cut);
        return head + QStringLiteral("……（%1超过 %2 字节，超出的部分没有收下%3）").arg(what).arg(cutAtBytes).arg(shown);
    }
    // Cut by its characters, the note gives them, counted over the whole text.
    if (!whole) return head + QStringLiteral("……（%1共 %2 个字符，只显示前 %3 个）").arg(what).arg(text.size()).arg(cut);
    return head + lineNote;
}

}  // namespace jxc::fmt
