#include "platform/format/shownpart.h"

namespace jxc::fmt {

QString shownPart(const QString& text, qsizetype limit, const QString& what, qint64 cutAtBytes)
{
    const bool whole = text.size() <= limit;
    qsizetype cut = whole ? text.size() : limit;
    // A character outside the basic plane is not split in two.
    if (!whole && cut > 0 && text.at(cut - 1).isHighSurrogate()) --cut;
    const QString head = text.left(cut);
    if (cutAtBytes > 0) {
        const QString shown = whole ? QString() : QStringLiteral("，这里只显示前 %1 个字符").arg(cut);
        return head + QStringLiteral("……（%1超过 %2 字节，超出的部分没有收下%3）").arg(what).arg(cutAtBytes).arg(shown);
    }
    if (whole) return text;
    return head + QStringLiteral("……（%1共 %2 个字符，只显示前 %3 个）").arg(what).arg(text.size()).arg(cut);
}

}  // namespace jxc::fmt
