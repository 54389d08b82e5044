#pragma once
// One part of a zip package (an ".xlsx" workbook) as text, for tests that look inside a written
// workbook; empty when the package or the part is missing.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <minizip/unzip.h>

namespace jxc::test {

inline QString zipPart(const QString& path, const char* part)
{
    unzFile z = unzOpen64(QFile::encodeName(path).constData());
    if (!z) return {};
    QByteArray data;
    if (unzLocateFile(z, part, 1) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
        char buf[4096];
        for (int n; (n = unzReadCurrentFile(z, buf, sizeof buf)) > 0;) data.append(buf, n);
        unzCloseCurrentFile(z);
    }
    unzClose(z);
    return QString::fromUtf8(data);
}

}  // namespace jxc::test
