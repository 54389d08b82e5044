// jxc-copyset <from> <to>: copies a whole account set from one place to another (a file onto the
// database server, the server into a file). Exit status 0 when the copy is in place and checked,
// 1 when nothing was copied, 2 for a wrong command line.

#include "core/copyset.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

void print(FILE* to, const QString& text)
{
    const QByteArray b = text.toUtf8() + '\n';
    std::fwrite(b.constData(), 1, static_cast<size_t>(b.size()), to);
    std::fflush(to);
}

const char16_t* const kUsage =
    u"用法：jxc-copyset <源账套> <目标账套>\n"
    u"把一个账套整个复制到另一处：SQLite 文件复制到数据库服务器，或服务器上的账套复制到文件。\n"
    u"账套的写法：\n"
    u"  data/jxc_001.mdb                       SQLite 账套文件（作为目标时不存在则新建）\n"
    u"  server:jxc_001                         程序目录 data/server.ini 所指服务器上的同名账套\n"
    u"  postgresql://用户@主机:端口/数据库      服务器上的数据库\n"
    u"目标必须是空的或尚不存在；复制在一个事务中完成，逐表核对行数和校验和后才提交，\n"
    u"失败时目标保持原样。";

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1 && (args[0] == QLatin1String("-h") || args[0] == QLatin1String("--help"))) {
        print(stdout, QString::fromUtf16(kUsage));
        return 0;
    }
    if (args.size() != 2) {
        print(stderr, QString::fromUtf16(kUsage));
        return 2;
    }
    QString error;
    const auto from = jxc::parseSetLocation(args[0], &error);
    if (!from) {
        print(stderr, error);
        return 2;
    }
    const auto to = jxc::parseSetLocation(args[1], &error);
    if (!to) {
        print(stderr, error);
        return 2;
    }

    print(stdout, QStringLiteral("正在复制账套 %1 → %2").arg(from->display(), to->display()));
    const jxc::CopySetReport r = jxc::copyAccountSet(*from, *to);
    if (!r.ok) {
        print(stderr, QStringLiteral("复制失败：%1").arg(r.message));
        if (!r.sourceSum.isEmpty())
            print(stderr, QStringLiteral("校验和：源 %1，目标 %2").arg(QString::fromLatin1(r.sourceSum), QString::fromLatin1(r.targetSum)));
        return 1;
    }
    print(stdout, QStringLiteral("%1").arg(r.message));
    print(stdout, QStringLiteral("校验和：源 %1，目标 %2，一致").arg(QString::fromLatin1(r.sourceSum), QString::fromLatin1(r.targetSum)));
    if (!r.backupNote.isEmpty()) print(stdout, r.backupNote);
    return 0;
}
