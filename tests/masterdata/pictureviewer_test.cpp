// The picture viewer, opened through the window registry as the catalogue and line editors do.

#include "masterdatafixture.h"

#include "core/handover.h"
#include "core/windowregistry.h"
#include "masterdata/forms/masterdatawindows.h"
#include "masterdata/forms/spxxgl_pic2.h"
#include "masterdata/goodspicture.h"

#include <QDir>
#include <QImage>
#include <QLabel>

using namespace jxc;

namespace {

class PictureViewerTest : public test::MasterdataTest {
protected:
    void SetUp() override
    {
        MasterdataTest::SetUp();
        registerMasterdataWindows();
        // QImage::save() creates no folders, so the picture folder is made first. The base must be
        // set up before the picture paths are asked for.
        QDir().mkpath(masterdata::pictureDir());
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        ASSERT_TRUE(img.save(masterdata::goodsPicturePath(QStringLiteral("G1")), "JPEG"));
    }
    void TearDown() override
    {
        picFileName.clear();
        MasterdataTest::TearDown();
    }
    // Opens the viewer as its callers do; returns whether a picture was shown.
    bool open(const QString& name)
    {
        // The viewer gets its picture through this global, so it is set before the window is
        // fetched and shown.
        picFileName = name;
        const WindowFactory* f = findWindow(QStringLiteral("TF_Spxxgl_Pic2"));
        EXPECT_NE(f, nullptr);
        // Stays false if the handler never runs. Capturing it by reference works because
        // showModal() returns only after the handler is done.
        bool shown = false;
        dialogs->onModal(QStringLiteral("TF_Spxxgl_Pic2"), [&shown](ui::Form* form) {
            auto* viewer = static_cast<TF_Spxxgl_Pic2*>(form);
            shown = !viewer->Image1->pixmap().isNull();
        });
        f->instance()->showModal();
        // Pairs with instance() above; the window must not be used after this.
        f->release();
        return shown;
    }
};

TEST_F(PictureViewerTest, NameWithOrWithoutJpg)
{
    EXPECT_TRUE(open(QStringLiteral("G1.jpg")));
    EXPECT_TRUE(open(QStringLiteral("G1")));
    // Checked before the missing picture is opened, as that adds a message.
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_FALSE(open(QStringLiteral("G2.jpg")));
    EXPECT_EQ(dialogs->lastText(), u"图片不存在！");
}

TEST_F(PictureViewerTest, NoPathOutsideThePictureFolder)
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::black);
    // The file is really written: without it the refusal below would prove nothing about the path.
    ASSERT_TRUE(img.save(dir->file(QStringLiteral("x.jpg")), "JPEG"));
    EXPECT_FALSE(open(QStringLiteral("../x.jpg")));
    EXPECT_EQ(dialogs->lastText(), u"图片不存在！");
}

}  // namespace
