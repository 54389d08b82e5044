#pragma once
// Building a signed request for the barcode-payment gateway: the nonce, the signature input, the
// XML body, and the work files the payment window keeps under tmp/.

#include <QList>
#include <QPair>
#include <QString>

namespace jxc {

using PayParams = QList<QPair<QString, QString>>;  // name, value in request order

// 32 characters drawn uniformly from 0-9a-zA-Z by a generator seeded once per process from the
// system's entropy source, so two calls never share a clock-derived seed.
QString getNonceStr();

// name=value of each entry in order, joined by "&": "a=1&b=x".
QString joinParams(const PayParams& params);

// "<xml> " then <name><![CDATA[value]]></name> per entry, then "</xml>". A value holding "]]>"
// is split over two CDATA sections, so it cannot end the section early.
QString paramsToXml(const PayParams& params);

// Writes tmp/<fileName> in the program folder (created when missing) as EF BB BF + UTF-8 text.
// Only a plain file name is accepted (no separators, no ".."); returns false, without writing,
// for any other name or when the file cannot be written.
bool saveTmpFile(const QString& fileName, const QString& text);

}  // namespace jxc
