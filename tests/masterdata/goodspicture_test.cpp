// Goods pictures: conversion by source type, plain names only.

#include "masterdatafixture.h"

#include "masterdata/goodspicture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

using namespace jxc;
using namespace jxc::masterdata;

namespace {

class PictureTest : public test::MasterdataTest {
protected:
    QString source(const char* ext)
    {
        const QString path = dir->file(QStringLiteral("src.") + QString::fromLatin1(ext));
        if (QByteArray(ext) == "txt" || QByteArray(ext) == "gif") {
            // Qt reads GIF but does not write it: a 1 x 1 picture by hand.
            static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00!\xf9\x04\x01"
                                      "\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(ext) == "gif" ? QByteArray(gif, sizeof gif - 1) : QByteArray("not a picture"));
        } else {
            QImage img(16, 8, QImage::Format_RGB32);
            img.fill(Qt::green);
            const QByteArray format = QByteArray(ext) == "jpg" ? QByteArray("JPEG") : QByteArray(ext).toUpper();
            EXPECT_TRUE(img.save(path, format.constData())) << ext;
        }
        return path;
    }
};

TEST_F(PictureTest, SavePicBySourceType)
{
    const struct {
        const char* ext;
        bool written;
        QSize size;
    } cases[] = {{"png", true, {16, 8}}, {"bmp", true, {16, 8}}, {"gif", true, {1, 1}}, {"jpg", true, {16, 8}},
                 {"txt", false, {}}};
    for (const auto& k : cases) {
        if (QByteArray(k.ext) == "gif" && !QImageReader::supportedImageFormats().contains("gif")) continue;
        QDir(pictureDir()).removeRecursively();
        const QString src = source(k.ext);
        EXPECT_EQ(savePic(src, QStringLiteral("G1.jpg")), k.written) << k.ext;
        const QString target = goodsPicturePath(QStringLiteral("G1"));
        EXPECT_EQ(QFile::exists(target), k.written) << k.ext;
        if (k.written) {
            QImageReader reader(target);
            EXPECT_EQ(reader.format(), "jpeg") << k.ext;
            EXPECT_EQ(reader.size(), k.size) << k.ext;
        }
        EXPECT_FALSE(QFile::exists(pictureDir() + QStringLiteral("/jxc.bmp"))) << k.ext;
    }
}

TEST_F(PictureTest, AFailedConversionKeepsTheOldPicture)
{
    ASSERT_TRUE(savePic(source("png"), QStringLiteral("G1.jpg")));
    const QByteArray before = [&] {
        QFile f(goodsPicturePath(QStringLiteral("G1")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QFile broken(dir->file(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("garbage");
    broken.close();
    EXPECT_FALSE(savePic(broken.fileName(), QStringLiteral("G1.jpg")));
    QFile f(goodsPicturePath(QStringLiteral("G1")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(PictureTest, OnlyPlainCodesNamePictures)
{
    for (const char* code : {"../x", "a/b", "a\\b", ".", "..", "x..y", ""})
        EXPECT_TRUE(goodsPicturePath(QString::fromLatin1(code)).isEmpty()) << code;
    EXPECT_FALSE(savePic(source("png"), QStringLiteral("../x.jpg")));
    EXPECT_FALSE(QFile::exists(dir->file(QStringLiteral("x.jpg"))));
    EXPECT_EQ(goodsPicturePath(QStringLiteral("20000001")), pictureDir() + QStringLiteral("/20000001.jpg"));
}

}  // namespace
