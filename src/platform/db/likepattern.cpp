#include "platform/db/likepattern.h"

namespace jxc::db {

QString likeEscaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == u'\\' || ch == u'%' || ch == u'_') out += u'\\';
        out += ch;
    }
    return out;
}

}  // namespace jxc::db
