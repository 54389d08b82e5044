// The payment exchange at its worst: whatever the operator types or scans into the request, it
// stays well-formed XML whose values and signature the gateway reads back; whatever the gateway
// sends back, reading it never crashes or hangs.

#include "reliability/faults.h"

#include "sales/payment.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace jxc;
using namespace jxc::sales;

namespace {

const QString kKey = QStringLiteral("7daa4babae15ae17eee90c9e");

const std::pair<const char*, QString> kHostile[] = {
    {"CdataEnd", QStringLiteral("A]]>B]]]]><x>&amp;")},
    {"Markup", QStringLiteral("</out_trade_no><sign>0</sign><xml>")},
    {"PathSeparators", QStringLiteral("../..\\etc/passwd")},
    {"Controls", QStringLiteral("a") + QChar(0) + QChar(0x1B) + QStringLiteral("b\tc")},
    {"LoneSurrogate", QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y")},
    {"NonCharacter", QStringLiteral("x") + QChar(0xFFFF) + QStringLiteral("y")},
    {"Emoji", QStringLiteral("付😀款")},
    {"Long", QString(5000, QChar(0x87BA))},
};

}  // namespace

TEST(PaymentHostile, EveryRequestValueReadsBackSigned)
{
    for (const auto& [name, value] : kHostile) {
        const PayParams params = micropayParams(value, QStringLiteral("755437000006"), getNonceStr(), value, value, 1.5, value);
        const QByteArray bytes = requestBytes(params, kKey);
        const auto back = parseReply(bytes);
        ASSERT_TRUE(back.has_value()) << name;
        // What XML cannot carry is gone, the rest is there as it was typed.
        const PayParams sent = xmlSafeParams(params);
        for (const auto& [field, text] : sent) EXPECT_EQ(back->value(field), text) << name << " " << field.toStdString();
        EXPECT_FALSE(back->value(QStringLiteral("auth_code")).contains(QChar(0))) << name;
        // The signature holds over what arrives.
        QMap<QString, QString> unsignedFields = *back;
        unsignedFields.remove(QStringLiteral("sign"));
        PayParams arrived;
        for (const auto& [field, text] : sent) arrived.append({field, unsignedFields.value(field)});
        EXPECT_EQ(back->value(QStringLiteral("sign")), signParams(arrived, kKey)) << name;
        // The work file's name stays a plain name in tmp/.
        const QString file = requestFileName(value);
        EXPECT_FALSE(file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\')) || file.startsWith(QLatin1Char('.'))) << name;
    }
}

TEST(PaymentHostile, RepliesOfAnyShapeAreReadOrRefused)
{
    const unsigned seed = test::runSeed();
    QRandomGenerator random(seed);
    const QByteArray pieces[] = {"<xml>", "</xml>", "<status>", "</status>", "<![CDATA[", "]]>", "<!DOCTYPE x>",
                                 "&lt;", "&x;", "<?xml version=\"1.0\"?>", "\xEF\xBB\xBF", "\xff\xfe", "0", "\n", "<a/>"};
    for (int i = 0; i < 2000; ++i) {
        QByteArray reply;
        const int n = random.bounded(1, 12);
        for (int k = 0; k < n; ++k) {
            if (random.bounded(3) == 0) reply += static_cast<char>(random.bounded(256));
            else reply += pieces[random.bounded(static_cast<int>(std::size(pieces)))];
        }
        const auto got = parseReply(reply);
        if (got) {
            EXPECT_FALSE(reply.contains("<!DOCTYPE")) << "seed " << seed << " reply " << reply.toHex().toStdString();
        }
    }
    // Deep nesting and a long reply are read without recursion or a hang.
    QByteArray deep = "<xml><status>0</status>";
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    EXPECT_FALSE(parseReply(deep).has_value());
    const QByteArray big = "<xml><err_msg>" + QByteArray(3 * 1024 * 1024, 'x') + "</err_msg></xml>";
    EXPECT_EQ(parseReply(big)->value(QStringLiteral("err_msg")).size(), 3 * 1024 * 1024);
}
