// Goods pictures: conversion by source type, plain names only.

#include "masterdatafixture.h"

#include "support/diskfaults.h"

#include "masterdata/addgoods.h"
#include "masterdata/goodsmodify.h"
#include "masterdata/goodspicture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

using namespace jxc;
using namespace jxc::masterdata;

namespace {

// Gives the picture tests an input file of a chosen kind. Each test hands such a file to savePic
// and then looks under pictureDir() for what was stored.
class PictureTest : public test::MasterdataTest {
protected:
    QString source(const char* ext)
    {
        // The file is named by its extension alone, so a second call with the same extension
        // overwrites the first file.
        const QString path = dir->file(QStringLiteral("src.") + QString::fromLatin1(ext));
        if (QByteArray(ext) == "txt" || QByteArray(ext) == "gif") {
            // Qt reads GIF but does not write it: a 1 x 1 picture by hand.
            static const char gif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00!\xf9\x04\x01"
                                      "\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            // The GIF needs its explicit length because it holds zero bytes: QByteArray(gif) would
            // stop after the 7 bytes before the first one. The - 1 drops the terminator that the
            // string literal adds.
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
    // written is both the expected return value and whether the target must exist afterwards. For
    // txt the size is not looked at.
    const struct {
        const char* ext;
        bool written;
        QSize size;
    } cases[] = {{"png", true, {16, 8}}, {"bmp", true, {16, 8}}, {"gif", true, {1, 1}}, {"jpg", true, {16, 8}},
                 {"txt", false, {}}};
    for (const auto& k : cases) {
        if (QByteArray(k.ext) == "gif" && !QImageReader::supportedImageFormats().contains("gif")) continue;
        // Each round starts with no stored picture. Otherwise the G1.jpg of the jpg round would
        // still exist when the txt round expects none.
        QDir(pictureDir()).removeRecursively();
        const QString src = source(k.ext);
        EXPECT_EQ(savePic(src, QStringLiteral("G1.jpg")), k.written) << k.ext;
        // savePic takes the file name with its extension, goodsPicturePath the bare code; both
        // lead to G1.jpg in the picture directory.
        const QString target = goodsPicturePath(QStringLiteral("G1"));
        EXPECT_EQ(QFile::exists(target), k.written) << k.ext;
        if (k.written) {
            QImageReader reader(target);
            // The format is confirmed from the file's content, so a png merely copied to the name
            // G1.jpg would fail here.
            EXPECT_EQ(reader.format(), "jpeg") << k.ext;
            EXPECT_EQ(reader.size(), k.size) << k.ext;
        }
        EXPECT_FALSE(QFile::exists(pictureDir() + QStringLiteral("/jxc.bmp"))) << k.ext;
    }
}

TEST_F(PictureTest, AFailedConversionKeepsTheOldPicture)
{
    ASSERT_TRUE(savePic(source("png"), QStringLiteral("G1.jpg")));
    // The lambda's QFile closes when it returns, so the test holds no handle on the stored picture
    // during the second save.
    const QByteArray before = [&] {
        QFile f(goodsPicturePath(QStringLiteral("G1")));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    QFile broken(dir->file(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("garbage");
    // Closing flushes the buffered bytes to disk. savePic opens the file by name and could
    // otherwise find it empty.
    broken.close();
    EXPECT_FALSE(savePic(broken.fileName(), QStringLiteral("G1.jpg")));
    QFile f(goodsPicturePath(QStringLiteral("G1")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(PictureTest, OnlyPlainCodesNamePictures)
{
    // A backslash is refused as well as a slash, and x..y is refused although it holds no
    // separator. An empty code gives an empty path too.
    for (const char* code : {"../x", "a/b", "a\\b", ".", "..", "x..y", ""})
        EXPECT_TRUE(goodsPicturePath(QString::fromLatin1(code)).isEmpty()) << code;
    // The source is a good png, so only the name can be the cause of the refusal.
    EXPECT_FALSE(savePic(source("png"), QStringLiteral("../x.jpg")));
    EXPECT_FALSE(QFile::exists(dir->file(QStringLiteral("x.jpg"))));
    EXPECT_EQ(goodsPicturePath(QStringLiteral("20000001")), pictureDir() + QStringLiteral("/20000001.jpg"));
}

// A picture chosen by 浏览 from a file that cannot serve: said when it is chosen, and said after a
// save that the goods stand without it (the file may go between the choice and the save). Nothing
// is written into picture/.
struct BadSource {
    // Selects the branch that prepares the file and also becomes the last part of the test's name.
    const char* name;
    const char* said;  // %1 the file, %2 the system user
};
// googletest finds this by argument-dependent lookup and prints the case's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const BadSource& b, std::ostream* os) { *os << b.name; }

class PictureSourceTest : public PictureTest, public ::testing::WithParamInterface<BadSource> {};

TEST_P(PictureSourceTest, IsSaidWhenChosenAndAfterTheSave)
{
    const std::string name = GetParam().name;
    QString file;
    // Declared out here so that the reduced rights last beyond the branch that sets them, through
    // both saves, until the reset near the end.
    std::unique_ptr<test::WithoutOverride> asAClerk;
    if (name == "Gone") {
        file = dir->file(QStringLiteral("已删除.png"));
    } else if (name == "NotReadable") {
        file = source("png");
        // Leaves the file in place but takes away its read permission. The superuser could still
        // read it, hence the reduced rights that follow.
        ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
        asAClerk = std::make_unique<test::WithoutOverride>();
        if (!asAClerk->binding()) GTEST_SKIP() << "the superuser's rights cannot be given up here";
    } else if (name == "NotAPicture") {
        file = dir->file(QStringLiteral("坏.jpg"));
        test::writeFile(file, QByteArray("this is no picture at all"));
    } else {  // a picture of a kind the program does not store under a name it does not know
        file = dir->file(QStringLiteral("图.tif"));
        ASSERT_TRUE(QFile::copy(source("png"), file));
    }
    // One filled-in text serves three checks: the message at the choice and the notes after adding
    // and after modifying, which differ only in their first line.
    const QString said = QString::fromUtf8(GetParam().said)
                             .replace(QStringLiteral("%1"), QDir::toNativeSeparators(file))
                             .replace(QStringLiteral("%2"), win::systemUser());
    EXPECT_EQ(pictureSourceProblem(file, PictureChoice::Browsing), QStringLiteral("所选的文件不能作为商品图片。\r\n\r\n") + said);

    GoodsDraft d;
    d.className = QStringLiteral("默认类别");
    d.classSn = QStringLiteral("1000");
    d.classCid = QStringLiteral("2");
    d.code = QStringLiteral("20000001");
    d.name = QStringLiteral("pen-01");
    d.unit = QStringLiteral("支");
    d.browsedPicture = file;
    QString note;
    // The add must finish as done in spite of the bad picture; the problem comes back only through
    // note.
    ASSERT_TRUE(runWith([&](const cmd::Answers& a) { return addGoods(d, a, &note); }, {}).isDone());
    EXPECT_EQ(note, QStringLiteral("商品已保存，但商品图片没有保存。\r\n\r\n") + said);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goods where g_sn='20000001'")), 1);

    GoodsChange ch;
    ch.id = count(QStringLiteral("select id from jxc_goods where g_sn='20000001'"));
    ch.previousCode = d.code;
    // The draft is copied with browsedPicture still set, so the modification meets the same bad
    // file again.
    ch.draft = d;
    ch.draft.name = QStringLiteral("pen-02");
    // Without this, the note left by the add could pass for one from the modification.
    note.clear();
    ASSERT_TRUE(runWith([&](const cmd::Answers& a) { return modifyGoods(ch, a, &note); }, {}).isDone());
    EXPECT_EQ(text(QStringLiteral("select g_name from jxc_goods where g_sn='20000001'")), u"pen-02");
    EXPECT_EQ(note, QStringLiteral("商品已保存，但商品图片没有保存。\r\n\r\n") + said);
    // The rights come back before the directory is listed, because a directory that cannot be read
    // would also list as empty.
    asAClerk.reset();
    EXPECT_TRUE(QDir(pictureDir()).entryList(QDir::Files).isEmpty());
}

// The first two texts end in the system's own error message, for a missing file and for a denied
// one. The last two cases share one text, since both files are found and readable but refused as
// pictures.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureSourceTest,
    ::testing::Values(
        BadSource{"Gone", "图片文件 %1 不能读取。请确认文件还在，并且本工作站的系统用户 %2 有读取它的权限，再重新选择图片。"
                          "（No such file or directory）"},
        BadSource{"NotReadable", "图片文件 %1 不能读取。请确认文件还在，并且本工作站的系统用户 %2 有读取它的权限，"
                                 "再重新选择图片。（Permission denied）"},
        BadSource{"NotAPicture", "文件 %1 不是完好的 bmp、jpg、png 或 gif 图片，读不出其中的图像。请另选一个图片文件。"},
        BadSource{"KindNotStored", "文件 %1 不是完好的 bmp、jpg、png 或 gif 图片，读不出其中的图像。请另选一个图片文件。"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
