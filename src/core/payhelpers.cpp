/*
 * Builds request text for the payment gateway and writes its work files; joinParams and
 * paramsToXml keep the order of the list and escape no names, so names must already be valid XML
 * tags.
 */
#include "core/payhelpers.h"

#include "platform/win/programdir.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

namespace jxc {

QString getNonceStr()
{
    static const QString chars = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Static, so seeding happens on the first call and later calls continue the same sequence.
    static QRandomGenerator gen = QRandomGenerator::securelySeeded();
    QString out;
    out.reserve(32);
    for (int i = 0; i < 32; ++i) out += chars.at(static_cast<int>(gen.bounded(static_cast<quint32>(chars.size()))));
    return out;
}

QString joinParams(const PayParams& params)
{
    QStringList parts;
    for (const auto& p : params) parts << p.first + QLatin1Char('=') + p.second;
    return parts.join(QLatin1Char('&'));
}

QString paramsToXml(const PayParams& params)
{
    QString xml = QStringLiteral("<xml> ");
    for (const auto& p : params) {
        QString v = p.second;
        // "a]]>b" becomes "a]]]]><![CDATA[>b": the first section ends with "]]" and the next
        // starts with ">".
        v.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
        // Both placeholders are filled in one pass, so a "%1" inside a value stays as it is.
        xml += QStringLiteral("<%1><![CDATA[%2]]></%1>").arg(p.first, v);
    }
    return xml + QStringLiteral("</xml>");
}

bool saveTmpFile(const QString& fileName, const QString& text)
{
    if (!win::isPlainFileName(fileName)) return false;
    const QString dir = win::programPath(QStringLiteral("tmp"));
    if (!win::forceDirectories(dir)) return false;
    QFile f(dir + QLatin1Char('/') + fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    return f.write(bytes) == bytes.size();
}

}  // namespace jxc
