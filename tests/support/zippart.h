#pragma once
// Zip packages (".xlsx" workbooks) for tests: one part of a written workbook as text, and a package
// built from parts, for workbooks the writer never makes.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <utility>
#include <vector>

namespace jxc::test {

// The part as text; empty when the package or the part is missing.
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

// A package of the given parts, in their order; false when it could not be written whole.
inline bool writeZip(const QString& path, const std::vector<std::pair<const char*, QByteArray>>& parts)
{
    zipFile z = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!z) return false;
    bool ok = true;
    for (const auto& [name, data] : parts) {
        ok = ok && zipOpenNewFileInZip64(z, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(z, data.constData(), static_cast<unsigned>(data.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(z) == ZIP_OK;
    }
    return zipClose(z, nullptr) == ZIP_OK && ok;
}

}  // namespace jxc::test
